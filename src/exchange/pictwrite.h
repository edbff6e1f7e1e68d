// Writing QuickDraw pictures (PICT version 2) from a recorded display list: pen size, colours,
// text font, size and style, lines, rectangles, ovals, polygons, texts and clip rectangles of
// the pixel model. The float path model has no picture form and is left out.
#pragma once

#include <string>

namespace platform {
class DisplayList;
}

// The picture data of the display list, framed by its port rectangle (no 512-byte file header).
// Coordinates are clamped to the 16-bit range and texts converted to Mac OS Roman (at most 255
// bytes each).
std::string PictWrite(const platform::DisplayList &picture);
