// The result view of one face as a picture file: the surface's results drawn through the same
// redraw as the window's result view, framed to fill the picture, written as a PNG raster or a
// vector PDF page through a temporary file renamed over the target. Used by the headless command
// `quorvel-cli render --picture result`.
#pragma once

#include <cstdint>
#include <string>

// Draws the result view of face `face` (its results as the project's display settings show them)
// at width x height and writes it to path as the kind its extension names. The face becomes the
// selection and the view the result view. False with a message in *error when the name, size or
// face is refused, when the project holds no results, or when the file could not be written (an
// existing file then stays whole).
bool WriteResultPicture(const std::string &path, int32_t face, int width, int height, std::string *error);

// Frames the plan-and-result port (thePort3D0) on the selected face at the port's own size, so that
// the face's result view fills the view with room for the ruler, the scale and the legend below
// it. False, with the port unchanged, when no face with results is selected, the view is turned a
// quarter or the face draws nothing.
bool FrameResultPort();
