// Parts of the view rendering beside the redraw pipeline: the painted 3D view (viewall.cpp), the
// plan drawing of the selected elements with their perimeters (plandraw.cpp), the centroid
// markers, the ruler and the scale text (planmarks.cpp). All draw in the pixel model on the
// current canvas through thePort3D, which the caller has made the port of the mode shown.
#pragma once

#include "fGraf3D/3d.h"

namespace platform {
class Canvas;
}

#include <cstdint>
#include <vector>

// Paints every calculation cell of the visible faces and every mini-face of the visible objects
// and luminaires as a filled polygon, farthest first, in the colour of the results (true or false
// colour as ModeMap word 0 says; the surfaces' palette colours without results), when View has
// the painted (0x02) or outlined (0x20) bit; outlined patches are framed in black, and with 0x20
// alone filled with the background colour. Builds the grids when there are none. Returns 1 when
// it painted (also when stopped with Esc), 0 when the line drawing must follow.
int32_t ViewAll();

// While one of these lives, ViewAll paints what kind of surface each pixel shows instead of its
// colour: the background in kPaintedClassBackground, the patches of a surface seen from its dark
// side (below) in kPaintedClassDark and every other patch in kPaintedClassLit, without outlines,
// glazing or legend. A dark side is the side of a reflecting face or object (uses 0, 4 and 32)
// that holds less than a hundredth of the light of its other side, which is lit: the outside of a
// closed room lit from within. Without results no side is dark.
class PaintedClassesScope {
public:
    PaintedClassesScope();
    ~PaintedClassesScope();
    PaintedClassesScope(const PaintedClassesScope &) = delete;
    PaintedClassesScope &operator=(const PaintedClassesScope &) = delete;

private:
    bool was_;
};
inline constexpr RGBColor kPaintedClassBackground{0x0000, 0x0000, 0xFFFF};
inline constexpr RGBColor kPaintedClassDark{0xFFFF, 0x0000, 0x0000};
inline constexpr RGBColor kPaintedClassLit{0x0000, 0xFFFF, 0x0000};

// The calculation points of the first selected face when View has bit 0x20: a red circle at the
// centre of every cell and the near border of every row and column in cyan, clipped to the face's
// plan outline, which also becomes the face's screen region.
void DrawCentroids();

// Plan drawing of the selected elements in the plan frame (the first selected face's plane, else
// the first selected object's frame, else World): face perimeters, object outlines, camera eyes,
// luminaire symbols with their labels and mirror copies, lines and polylines with their labels,
// and the lines and polylines of the selected groups. bounds (minimum and maximum corner) widen
// by every point drawn, in plan-frame centimetres.
void ProjectElements(Point3D *bounds);

// The labels of one plan drawing, each the anchor at which it was drawn (pixels): a new label
// that would overlap an earlier one moves down.
using PlanLabels = std::vector<Point2Df>;
// One line, polyline or object of the plan drawing (called by ProjectElements).
void ProjectLine(int32_t line, const Sys3D &frame, PlanLabels *labels, Point3D *bounds);
void ProjectPlin(int32_t polyline, const Sys3D &frame, PlanLabels *labels, Point3D *bounds);
void ProjectObjt(int32_t object, const Sys3D &frame, Point3D *bounds);

// The perimeter of face or object `index` (kind 1 or 4) in the plan: a face's outline with its
// holes (and its number with EnumElements flag 2), an object's developed calculation surface.
// side: the plan seen from the other side. Face vertices widen bounds in the frame's coordinates,
// object outlines in the object's own plane coordinates.
void DrawPerimeter(int32_t kind, int32_t index, int32_t side, Point3D *bounds, const Sys3D *frame);

// The rulers along the left and top edge of a plan or result drawing with bounds (minimum and
// maximum corner, cm), ticked at whole multiples of a step in the displayed length unit.
// mirrored: the plan seen from the other side. An empty drawing gets no ruler.
void DrawRuler(int32_t mirrored, const Point3D *bounds);
// The rulers' tick step for a drawing with bounds, in centimetres (an inch step for imperial units
// taken into centimetres); 0 for an empty drawing.
float RulerTickStep(const Point3D *bounds);
// What the rulers of a drawing with bounds take beyond it: out (minimum and maximum corner, cm)
// the ruled range, which runs one to two steps past the drawing; *labelRoom the pixels the
// vertical ruler's line, marks and widest label take beyond that range's edge, measured on the
// current canvas in the view's text settings. False (nothing written) for an empty drawing.
bool RulerReach(const Point3D *bounds, Point3D *out, float *labelRoom);
// The scale text under the drawing's left edge: "f#N-sc.1:S" for the first selected face (or
// "o#N-sc.1:S" for the first selected object), S the drawing scale times enlargement and GScale;
// in a result drawing followed by the side shown, ", upper side" or (mirrored) ", lower side".
void DrawScale(int32_t mirrored, int32_t turned, const Point3D *bounds, float enlargement);

// Vector twins of the plan layers for a page drawn on a canvas's path model: the same positions
// as the pixel drawing, in floats, with their own pens (0.5 wide strokes) and the mini system font
// for texts; each leaves the canvas's path state as it found it.
void qzDrawCentroids(platform::Canvas &context);
void qzProjectElements(platform::Canvas &context, Point3D *bounds);
void qzProjectLine(platform::Canvas &context, int32_t line, const Sys3D &frame, PlanLabels *labels,
                   Point3D *bounds);
void qzProjectPlin(platform::Canvas &context, int32_t polyline, const Sys3D &frame, PlanLabels *labels,
                   Point3D *bounds);
void qzProjectObjt(platform::Canvas &context, int32_t object, const Sys3D &frame, Point3D *bounds);
void qzDrawPerimeter(platform::Canvas &context, int32_t kind, int32_t index, int32_t side, Point3D *bounds,
                     const Sys3D *frame);
// The ruler with grey marks and labels; the scale text "n.N-sc.1:S" in black.
void qzDrawRuler(platform::Canvas &context, int32_t mirrored, const Point3D *bounds);
void qzDrawScale(platform::Canvas &context, int32_t mirrored, int32_t turned, const Point3D *bounds,
                 float enlargement);
