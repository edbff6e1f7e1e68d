// The reference grid and the axes of the 3D view, in the pixel model (Griglia) and the vector
// model (qzDrawGrid): one drawing, with the vector differences (unrounded coordinates, line widths,
// float colours, labels in the mini system font, no clip, nothing restored) chosen by a flag.
#include "view/grid.h"

#include "fGraf3D/3d.h"
#include "input/inputsettings.h"
#include "input/ucs.h"
#include "shell/globals.h"
#include "support/units.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <cmath>

int32_t Grid = 0;
float GridR[4] = {-1000.0f, -1000.0f, 1000.0f, 1000.0f};
int32_t GridColor = 250;

namespace {

// Axis lengths: the global axes at the origin and the corner icons (pixels), the user axes (cm).
constexpr float kOriginAxisPixels = 50.0f;
constexpr float kIconAxisPixels = 25.0f;
constexpr float kUserAxisLength = 200.0f;
// Offset of the corner icon's origin from the view's top-left corner (pixels).
constexpr int kIconOffset = 30;
// Distance along the global axes to the points that give the global frame in view space (cm).
constexpr float kFrameAxisLength = 32000.0f;
// A grid of this step draws every fifth line.
constexpr int32_t kCoarseFactor = 5;
// Vector drawing: line widths and the greys of black-and-white drawing.
constexpr double kVectorGridWidth = 0.5;
constexpr double kVectorAxisWidth = 1.5;
constexpr float kVectorGridGrey = 0.5f;
constexpr float kVectorGlobalGrey = 0.5f;
constexpr float kVectorUserGrey = 0.7f;

const char *const kGlobalLabels[3] = {"X", "Y", "Z"};
const char *const kLocalLabels[3] = {"x", "y", "z"};

// The drawing surface with the vector flag: pixel lines cut to whole pixels, or float paths.
struct GridPen {
    platform::Canvas &canvas;
    bool vector;

    void line(float x0, float y0, float x1, float y1) const {
        if (vector) {
            ViewVectorLine(canvas, x0, y0, x1, y1);
        } else {
            canvas.moveTo(PixelToInt16(x0), PixelToInt16(y0));
            canvas.lineTo(PixelToInt16(x1), PixelToInt16(y1));
        }
    }
    // The label of an axis whose line ended at (x, y).
    void label(const char *text, float x, float y) const {
        if (vector)
            ViewVectorLabel(canvas, text, x, y, true);
        else
            ViewOpaqueLabel(canvas, text);
    }
    // Axes pen: 2 x 2 at the origins, 1 pixel in the icons; 1.5 wide in every vector axis.
    void axisPen(bool icon) const {
        if (vector) {
            canvas.setLineWidth(kVectorAxisWidth);
        } else {
            canvas.penNormal();
            if (!icon) canvas.penSize(2, 2);
        }
    }
    void colour(const RGBColor &pixel, const platform::FColor &vectorColour) const {
        if (vector) {
            canvas.setStrokeColor(vectorColour);
            canvas.setFillColor(vectorColour);
        } else {
            canvas.foreColor(pixel);
        }
    }
};

// Grid bounds along one axis: each end cut towards zero to a multiple of the spacing; in the pixel
// drawing the quotient is taken in the display unit.
float gridBound(float cm, float spacing, bool displayUnits) {
    if (!displayUnits) return std::trunc(cm / spacing) * spacing;
    const float unitSpacing = spacing * cm2unit;
    return std::trunc(cm * cm2unit / unitSpacing) * unitSpacing * unit2cm;
}

// Lines from lo to hi (inclusive) in steps of t by floating-point accumulation; none when the
// count would pass kMaxGridLines.
template <class Draw> void gridLines(float lo, float hi, float t, Draw draw) {
    if (!(hi >= lo)) return;
    const double count = std::floor((static_cast<double>(hi) - lo) / t) + 1.0;
    if (!(count <= kMaxGridLines)) return;
    int32_t n = 0;
    for (float v = lo; v <= hi && n <= count; v += t, ++n)
        draw(v);
}

// One grid segment between two world points, clipped to the view volume.
void gridSegment(const GridPen &pen, const Point3D &a, const Point3D &b) {
    Point3D va, vb;
    myTransform(&a, &va);
    myTransform(&b, &vb);
    float pa[2], pb[2];
    if (ClipLine3Df(&va, &vb, pa, pb) == 0) pen.line(pa[0], pa[1], pb[0], pb[1]);
}

void drawGridLines(const GridPen &pen, int32_t grid) {
    const float s = snap[1];
    if (grid == 0 || !(s > 0.0f) || !std::isfinite(s)) return;
    for (float r : GridR)
        if (!std::isfinite(r)) return;
    const bool units = !pen.vector;
    const float xmin = gridBound(GridR[0], s, units), ymin = gridBound(GridR[1], s, units);
    const float xmax = gridBound(GridR[2], s, units), ymax = gridBound(GridR[3], s, units);
    const float t = grid >= 1 ? s : s * kCoarseFactor;

    const Sys3D &w = World;
    const auto at = [&w](float x, float y) {
        Point3D p;
        ApplyTransform(x, y, 0.0f, &p, &w);
        return p;
    };
    gridLines(xmin, xmax, t, [&](float x) { gridSegment(pen, at(x, ymin), at(x, ymax)); });
    gridLines(ymin, ymax, t, [&](float y) { gridSegment(pen, at(xmin, y), at(xmax, y)); });
}

// Three axes from the pixel point b along the x and y of the view-space directions axes[k], each
// `length` pixels per unit of direction, labelled at their ends.
void axesFrom(const GridPen &pen, float bx, float by, const Point3D axes[3], float length,
              const char *const labels[3]) {
    for (int k = 0; k < 3; ++k) {
        const float ex = bx + length * axes[k].x, ey = by + length * axes[k].y;
        pen.line(bx, by, ex, ey);
        pen.label(labels[k], ex, ey);
    }
}

void axesOf(const Sys3D &s, Point3D axes[3]) {
    axes[0] = Point3D{s.XX, s.XY, s.XZ};
    axes[1] = Point3D{s.YX, s.YY, s.YZ};
    axes[2] = Point3D{s.ZX, s.ZY, s.ZZ};
}

// True when the port's 3D window does not contain the point (0, 0): the global origin projects
// outside the view.
bool originOutsideWindow() {
    const Port3D &p = thePort3D;
    return p.xLeft > 0.0f || p.xRight < 0.0f || p.yTop > 0.0f || p.yBottom < 0.0f;
}

void drawCornerIcon(const GridPen &pen, const Sys3D &frame) {
    Point3D axes[3];
    axesOf(frame, axes);
    pen.axisPen(true);
    const float bx = static_cast<float>(thePort3D.vRect.left + kIconOffset);
    const float by = static_cast<float>(thePort3D.vRect.top + kIconOffset);
    axesFrom(pen, bx, by, axes, kIconAxisPixels, kLocalLabels);
}

// The global frame as seen in the view, its origin at the eye distance's depth left out.
void globalFrameInView(Sys3D *out) {
    Point3D p[3] = {{0, 0, 0}, {kFrameAxisLength, 0, 0}, {0, kFrameAxisLength, 0}};
    const float keepDepth = thePort3D.sys.OZ;
    thePort3D.sys.OZ = 0.0f;
    for (Point3D &q : p)
        Transform(q.x, q.y, q.z, &q);
    thePort3D.sys.OZ = keepDepth;
    SetLocUCS(out, &p[0], &p[1], &p[2]);
}

void drawGlobalAxes(const GridPen &pen) {
    const bool bw = BWdrawing >= 1;
    pen.colour(bw ? kViewBlack : kViewGreen, bw ? ViewGrey(kVectorGlobalGrey) : platform::FColor{0, 1, 0, 1});
    pen.axisPen(false);

    const Sys3D keep = ViewUCS;
    globalFrameInView(&ViewUCS);
    Point3D axes[3];
    axesOf(ViewUCS, axes);
    const Point3D origin{0, 0, 0};
    Point3D o;
    myTransform(&origin, &o);
    float b[2];
    if (ClipPt3Df(&o, b) == 0) axesFrom(pen, b[0], b[1], axes, kOriginAxisPixels, kGlobalLabels);
    if (originOutsideWindow()) drawCornerIcon(pen, ViewUCS);
    ViewUCS = keep;
}

void drawUserAxes(const GridPen &pen) {
    const bool bw = BWdrawing >= 1;
    pen.colour(bw ? kViewBlack : kViewRed, bw ? ViewGrey(kVectorUserGrey) : platform::FColor{1, 0, 0, 1});
    if (originOutsideWindow()) drawCornerIcon(pen, ViewUCS);

    pen.axisPen(false);
    const Point3D origin{World.OX, World.OY, World.OZ};
    Point3D o;
    myTransform(&origin, &o);
    Point3D axes[3];
    axesOf(World, axes);
    for (int k = 0; k < 3; ++k) {
        Point3D end, e;
        RefPt3D(&end, &origin, &axes[k], kUserAxisLength);
        myTransform(&end, &e);
        Point3D a = o;
        float pa[2], pe[2];
        if (ClipLine3Df(&a, &e, pa, pe) != 0) continue;
        pen.line(pa[0], pa[1], pe[0], pe[1]);
        pen.label(kLocalLabels[k], pe[0], pe[1]);
    }
}

void drawGrid(platform::Canvas &canvas, int32_t grid, bool vector) {
    const GridPen pen{canvas, vector};
    const RGBColor lines = PaletR[GridColor >= 0 && GridColor <= 255 ? GridColor : 0];
    if (vector) {
        canvas.setLineWidth(kVectorGridWidth);
        pen.colour(lines, BWdrawing >= 1 ? ViewGrey(kVectorGridGrey) : ViewFColor(lines));
    } else {
        canvas.penNormal();
        canvas.clipRect(thePort3D.vRect);
        pen.colour(BWdrawing >= 1 ? kViewBlack : lines, {});
    }
    drawGridLines(pen, grid);
    drawGlobalAxes(pen);
    if (ucsN != 0) drawUserAxes(pen);
    if (!vector) {
        canvas.backColor(kViewWhite);
        canvas.foreColor(kViewBlack);
    }
}

} // namespace

void Griglia(int32_t grid) {
    drawGrid(platform::currentCanvas(), grid, false);
}

void qzDrawGrid(platform::Canvas &context, int32_t grid) {
    drawGrid(context, grid, true);
}

void Grid_Reset() {
    Grid = 0;
    GridR[0] = GridR[1] = -1000.0f;
    GridR[2] = GridR[3] = 1000.0f;
    GridColor = 250;
}
