// Pictures of the main view as files: the redraw of the current model from a given view port into
// a raster (PNG) or a vector page (PDF) of a chosen size, through the same redraw as the window
// (the cached picture of the mode, replayed onto the file's canvas): the 3D view as lines or
// painted with the results, or the plan drawing of the selection. Files are written through a
// temporary file renamed over the target, so a failed write leaves an existing file whole. Used by
// the headless command `quorvel-cli render`.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <string>

enum class ViewFileKind { Png, Pdf };

// Largest side of a picture file, pixels (points for a PDF page).
inline constexpr int kMaxViewPictureSide = 8192;

// The kind of picture a file name asks for by its extension (".png" or ".pdf", any case); false
// for any other name.
bool ViewFileKindOf(const std::string &path, ViewFileKind *kind);

// True when a view port (from a project file or the view settings) can be drawn: every number
// finite, a positive perspective constant, a positive far depth and a viewing frame whose three
// axes have a length.
bool ViewPortUsable(const Port3D &port);

// Draws the 3D view of the current model seen through `port`, its view rectangle made width x
// height, and writes it to path as the kind its extension names. The port becomes the 3D view's
// port (thePort3D3, and thePort3D when the 3D view is the current mode) and View loses the plan,
// result and OpenGL bits. The model's visibility must be current (MaskLayerZone). True when the
// file was written; false with a message in *error otherwise: a bad name, size or port changes
// nothing, a failed write leaves any existing file whole, and a view in which nothing of a model
// that has elements could be drawn writes no file.
bool WriteViewPicture(const std::string &path, const Port3D &port, int width, int height, std::string *error);

// Redraws the main view in mode flags (DrawView, recorded) onto a raster or PDF canvas of width x
// height and writes it to path as kind; the ports and the model must be ready. False with a
// message in *error when the picture could not be made or written (an existing file stays whole).
bool WriteRedrawnPicture(const std::string &path, ViewFileKind kind, int width, int height, int32_t flags,
                         std::string *error);
// The same for the view mode `flags` (View bits: 0 the 3D line view, kViewPaintedResults and
// kViewOutlined the painted 3D view, kViewPlan the plan drawing of the selection). A plan's port
// becomes the plan port (thePort3D0) instead. At a size other than the port's own the framing
// stays: the perspective constant scales with the smaller of the two size ratios.
bool WriteViewPicture(const std::string &path, const Port3D &port, int width, int height, int32_t flags,
                      std::string *error);

// What the painted 3D view seen through `port` at width x height pixels shows, counted in pixels:
// the model (every painted patch) and, among those, the surfaces seen from their dark side (see
// PaintedClassesScope): the outside of a closed room lit from within. The port becomes the 3D
// view's port and View loses the plan and result bits, as with WriteViewPicture; a port that
// cannot be drawn counts nothing.
struct PaintedSideCount {
    int64_t model = 0;
    int64_t darkSides = 0;
};
PaintedSideCount CountPaintedSides(const Port3D &port, int width, int height);

// A perspective port that keeps `lens` (its view rectangle, perspective constant, far depth and
// the handedness of its frame) with the eye at `eye` looking straight at `target`, the model's z
// axis upwards on the screen. False, with *port unchanged, when the two points coincide, the
// look is straight up or down, or lens is a parallel projection.
bool AimViewPort(const Port3D &lens, const Point3D &eye, const Point3D &target, Port3D *port);

// The box of the visible points of the model (PtON), its lowest and highest corner; false when no
// point is visible.
bool VisiblePointsBox(Point3D *lo, Point3D *hi);

// Frames the model in a 3D view port: the eye moves sideways so that the middle of the visible
// points (PtON) lies at the centre of the view, back when the model would reach behind it, and the
// perspective constant makes the model fill nine tenths of the smaller side. A model without
// visible points leaves the port as it is. Returns false when the port cannot frame it (a
// parallel projection, or numbers that cannot be drawn).
bool FitViewToModel(Port3D *port);

// Frames the plan drawing of the selection (View bits `flags`, kViewPlan among them) in the plan
// port `port`: drawn once out of sight to measure it, then the eye moves so that the middle of the
// drawing lies at the centre of the view and the perspective constant makes it fill the view with
// room for the rulers and the scale text. An empty drawing leaves the port as it is. The port
// becomes the plan port (thePort3D0).
void FitPlanToDrawing(Port3D *port, int32_t flags);
