// Marks of the plan and result drawings: the calculation points of the selected face (centroid
// markers), the two rulers along the drawing and the scale text under it.
#include "view/viewparts.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/localized.h"
#include "platform/region.h"
#include "results/labelplacement.h"
#include "results/legend.h"
#include "shell/mainwindow.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr RGBColor kCyan{0, 0xFFFF, 0xFFFF};
// Largest grid drawn with markers: the rows and columns are 16-bit counts, and more markers than
// this would fill a view many times over.
constexpr int32_t kMaxGridSide = 32767;
constexpr int64_t kMaxMarkers = 1 << 22;

// Distance of the vertical ruler from the drawing, and the spacing of ticks on screen, pixels.
constexpr int kRulerOffset = 15;
constexpr float kTickSpacing = 15.0f;
// The room kept between two labels of a ruler beyond their own extent, so that neighbouring labels
// ("-1300", "-1200") read apart instead of running into one another; pixels (units of the page).
constexpr float kRulerLabelGap = 4.0f;
constexpr int kMarkHalf = 5;
// Where a tick pass's spacing reference starts: far from any tick.
constexpr float kFarReference = -32668.0f;
// Most ticks a ruler pass draws: a drawing of absurd extent gets its ruler lines only.
constexpr double kMaxTicks = 100000.0;
// The drawing scale: zoom = 41110 / s for a scale 1:s.
constexpr double kZoomAtScaleOne = 41110.0;

// A point of the drawing's plane through thePort3D to a float pixel position.
Point2Df projected(float x, float y, float z) {
    Point3D v;
    Transform(x, y, z, &v);
    float px[2];
    ClipPt3Df(&v, px);
    return Point2Df{px[0], px[1]};
}

int trunc16(float v) {
    return PixelToInt16(v);
}

// ---- Centroid markers ----

// The plan outline of face f in its own plane coordinates, as pixels.
std::vector<Point> faceOutline(const FACE &f) {
    std::vector<Point> outline;
    const int n = std::min<int>(f.vertices[0], 95);
    for (int k = 1; k <= n; ++k) {
        const uint16_t p = f.vertices[k];
        if (p < 1 || p > NPunt || p >= PtWd.size()) continue;
        Point3D local;
        PtToLocal(&local, &PtWd[p], &f.ucs);
        const Point2Df px = projected(local.x, local.y, local.z);
        outline.push_back(Point{static_cast<int16_t>(trunc16(px.y)), static_cast<int16_t>(trunc16(px.x))});
    }
    return outline;
}

void lineBetween(platform::Canvas &c, Point2Df a, Point2Df b) {
    c.moveTo(trunc16(a.x), trunc16(a.y));
    c.lineTo(trunc16(b.x), trunc16(b.y));
}

// ---- Ruler ----

// The tick step of the ruler (cm for metric units, inches for imperial) for the drawing's smaller
// side m in whole centimetres.
float tickStep(double m) {
    if (unitActive == 0) return m < 50 ? 10.0f : m < 100 ? 25.0f : m < 1000 ? 50.0f : 100.0f;
    return m < 20 ? 4.0f : m < 40 ? 10.0f : m < 400 ? 20.0f : 40.0f;
}

// A bound rounded out to the step: below (lower end) or above (upper end), at least about one
// step beyond it; the quotient in single precision, the half and the cut in double.
float roundedDown(float v, float d) {
    const float q = (v - d) / d;
    return d * static_cast<float>(std::trunc(static_cast<double>(q) - 0.5));
}
float roundedUp(float v, float d) {
    const float q = (v + d) / d;
    return d * static_cast<float>(std::trunc(static_cast<double>(q) + 0.5));
}

std::string rulerLabel(float t) {
    const double v = std::nearbyint(static_cast<double>(cm2unit) * t * GScale);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::clamp(v, -9.0e18, 9.0e18)));
    return buf;
}

struct Ruler {
    float x0, y0, x1, y1; // the rounded range, cm
    float d;              // the step, cm
    int off;              // distance of the vertical ruler left of the x0 edge (right when mirrored)
    bool rotated, mirroredView;
    float wy, wx; // widest labels of the vertical and the horizontal ruler
};

bool boundsDrawn(const Point3D *b) {
    return b && std::isfinite(b[0].x) && std::isfinite(b[0].y) && std::isfinite(b[1].x) &&
           std::isfinite(b[1].y) && b[0].x <= b[1].x && b[0].y <= b[1].y;
}

// In a result drawing, what follows the scale text: the side of the surface it shows (", upper
// side" or ", lower side"), for the same surface reads differently on its two sides, and, for
// results of the selected elements alone, that they are partial.
std::string resultNotes(int32_t mirrored) {
    if ((View & kViewResult) == 0) return std::string();
    std::string text = ", " + platform::localizedString(mirrored != 0 ? "ResSide1" : "ResSide0");
    if (const std::string partial = PartialResultsNote(); !partial.empty()) text += ", " + partial;
    return text;
}

// Draws the mark and label of one tick at P of the vertical (vertical true) or horizontal ruler.
void drawTick(platform::Canvas &c, const Ruler &r, bool vertical, bool side, Point2Df P, float t) {
    const std::string label = rulerLabel(t);
    const int w = c.textWidth(label.c_str());
    const int x = trunc16(P.x), y = trunc16(P.y);
    if (vertical && !r.rotated) {
        const int left = x - r.off - kMarkHalf;
        c.moveTo(left, y);
        c.lineTo(left + 2 * kMarkHalf, y);
        const int right = left + 2 * kMarkHalf;
        c.moveTo(side ? right + 1 : right - 6 - w, y - 1);
    } else if (vertical) {
        const int top = y + r.off - kMarkHalf;
        c.moveTo(x, top);
        c.lineTo(x, top + 2 * kMarkHalf);
        const int end = top + 2 * kMarkHalf;
        c.moveTo(x - w, r.mirroredView ? end - myTxSize : end + myTxSize);
    } else if (!r.rotated) {
        c.moveTo(x, y + kMarkHalf);
        c.lineTo(x, y - kMarkHalf);
        c.moveTo(x - w, y - 6);
    } else {
        c.moveTo(x + kMarkHalf, y);
        c.lineTo(x - kMarkHalf, y);
        c.moveTo(x - kMarkHalf - w, y - 1);
    }
    c.drawText(label);
}

// One pass of ticks from 0 in steps of `step` (its sign the direction) along a ruler; `plain` is
// the spacing threshold along an upright vertical or a turned horizontal ruler. In a downward pass
// the 0 tick is left to the upward one; zeroIsReference says whether it still becomes the spacing
// reference there. draw(P, t) draws one tick that passed the spacing test.
template <class DrawTick>
void tickPass(const Ruler &r, bool vertical, float step, float plain, bool zeroIsReference, DrawTick draw) {
    const bool up = step > 0;
    const float lo = vertical ? r.y0 : r.x0, hi = vertical ? r.y1 : r.x1;
    // Spacing along the ruler on screen: y for an upright vertical ruler or a turned horizontal one.
    const bool alongY = vertical != r.rotated;
    // A label's own extent along the ruler is no spacing: the ticks keep a gap beyond it.
    const float threshold =
        vertical ? (r.rotated ? r.wy + kRulerLabelGap : plain) : (r.rotated ? plain : r.wx + kRulerLabelGap);
    float reference = kFarReference;
    for (long k = 0;; ++k) {
        const float t = static_cast<float>(k) * step;
        if (vertical ? (up ? !(t <= hi) : !(t >= lo)) : (up ? !(t < hi) : !(t > lo))) break;
        if (up ? t < lo : t > hi) continue;
        if (!up && k == 0 && !zeroIsReference) continue;
        const Point2Df P = vertical ? projected(r.x0, t, 0.0f) : projected(t, r.y1, 0.0f);
        const float at = alongY ? P.y : P.x;
        if (!(std::fabs(at - reference) > threshold)) continue;
        reference = at;
        if (!up && k == 0) continue;
        draw(P, t);
    }
}

// The ruler of a drawing with bounds: the range rounded out to the step and the vertical ruler's
// offset; the label widths are left to the caller, which measures them in its own font.
bool makeRuler(int32_t mirrored, const Point3D *bounds, Ruler *r) {
    if (!boundsDrawn(bounds)) return false;
    const double m = std::min(std::trunc(std::fabs(static_cast<double>(bounds[1].x) - bounds[0].x)),
                              std::trunc(std::fabs(static_cast<double>(bounds[1].y) - bounds[0].y)));
    float d = tickStep(m);
    // The range in the displayed unit, rounded out to the step, and back to centimetres.
    const float toUnit = unitActive == 0 ? 1.0f : cm2unit;
    r->x0 = roundedDown(bounds[0].x * toUnit, d);
    r->y0 = roundedDown(bounds[0].y * toUnit, d);
    r->x1 = roundedUp(bounds[1].x * toUnit, d);
    r->y1 = roundedUp(bounds[1].y * toUnit, d);
    if (unitActive != 0) {
        r->x0 *= unit2cm, r->y0 *= unit2cm, r->x1 *= unit2cm, r->y1 *= unit2cm;
        d *= unit2cm;
    }
    r->d = d;
    r->off = mirrored ? -kRulerOffset : kRulerOffset;
    r->rotated = (View & kViewQuarterTurn) != 0;
    r->mirroredView = (View & kViewOtherSide) != 0;
    return true;
}

// The two ruler lines: along y at x0', set off from the drawing, then along x at y1' from its end.
std::array<Point2Df, 3> rulerLine(const Ruler &r, const Point3D *bounds) {
    Point2Df p1 = projected(r.x0, r.y0, bounds[0].z);
    Point2Df p2 = projected(r.x0, r.y1, 0.0f);
    if (!r.rotated) {
        p1.x -= static_cast<float>(r.off);
        p2.x -= static_cast<float>(r.off);
    } else {
        p1.y += static_cast<float>(r.off);
        p2.y += static_cast<float>(r.off);
    }
    return {p1, p2, projected(r.x1, r.y1, bounds[1].z)};
}

// Whether the ruler's ticks are few enough to draw.
bool tickable(const Ruler &r) {
    const double span = std::max(static_cast<double>(r.x1) - r.x0, static_cast<double>(r.y1) - r.y0);
    return r.d > 0.0f && span / r.d < kMaxTicks;
}

// The scale text's scale: the drawing scale times the enlargement and GScale, whole.
std::string scaleNumber(float enlargement) {
    const float scale =
        static_cast<float>(GScale * (static_cast<double>(enlargement) *
                                     (kZoomAtScaleOne / static_cast<double>(thePort3D.zoom))));
    return std::isfinite(scale) ? FormatFixed(scale, 0) : std::string("-");
}

// The drawing's lower left on screen: the left edge (not left of LeftEdge) and the lower side.
Point2Df scaleCorner(const Point3D *bounds) {
    const Point2Df a = projected(bounds[0].x, bounds[0].y, 0.0f);
    const Point2Df b = projected(bounds[1].x, bounds[1].y, 0.0f);
    return Point2Df{std::max(std::min(a.x, b.x), static_cast<float>(LeftEdge)), std::max(a.y, b.y)};
}

} // namespace

namespace {

// The face whose calculation points the markers show: the first selected one, with View bit 0x20.
FACE *centroidFace() {
    if (!(View & kViewOutlined) || ActiveCount(kKindFace) == 0) return nullptr;
    const int32_t f = actF[1];
    return f >= 1 && f <= NFace ? &Face[f] : nullptr;
}

// Walks the calculation grid of a face: marker(p) at the centre of every cell (when the grid is
// small enough to show them all) once the colour switch markers() was called, then lines() and
// line(a, b) for the near border of every row and column.
template <class Markers, class Marker, class Lines, class Line>
void centroidGrid(const FACE &face, Markers markers, Marker marker, Lines lines, Line line) {
    int32_t su = 0, sv = 0;
    const int32_t rows = std::min(face.rows, kMaxGridSide), columns = std::min(face.columns, kMaxGridSide);
    if (!FaceGridSteps(face, &su, &sv) || rows <= 0 || columns <= 0) return;
    const float u0 = face.limL, v0 = face.limT;
    if (static_cast<int64_t>(rows) * columns <= kMaxMarkers) {
        markers();
        for (int32_t i = 1; i <= rows; ++i)
            for (int32_t j = 1; j <= columns; ++j)
                marker(projected(u0 + (static_cast<float>(j) - 0.5f) * static_cast<float>(su),
                                 v0 + (static_cast<float>(i) - 0.5f) * static_cast<float>(sv), 0.0f));
    }
    lines();
    for (int32_t i = 1; i <= rows; ++i) {
        const float v = v0 + static_cast<float>(i - 1) * static_cast<float>(sv);
        line(projected(u0, v, 0.0f), projected(face.limR, v, 0.0f));
    }
    for (int32_t j = 1; j <= columns; ++j) {
        const float u = u0 + static_cast<float>(j - 1) * static_cast<float>(su);
        line(projected(u, v0, 0.0f), projected(u, face.limB, 0.0f));
    }
}

} // namespace

void DrawCentroids() {
    FACE *face = centroidFace();
    if (!face) return;
    platform::Canvas &c = platform::currentCanvas();

    // The outline becomes the face's screen region and the clip.
    const platform::Region outline = platform::Region::fromPolygon(faceOutline(*face));
    if (!platform::regionSet(face->rgn, outline)) face->rgn = platform::regionNew(outline);
    c.clipRegion(outline);
    centroidGrid(
        *face, [&c] { c.foreColor(kViewRed); },
        [&c](Point2Df p) {
            c.frameOval(Rect{static_cast<int16_t>(trunc16(p.y - 1)), static_cast<int16_t>(trunc16(p.x - 1)),
                             static_cast<int16_t>(trunc16(p.y + 1)), static_cast<int16_t>(trunc16(p.x + 1))});
        },
        [&c] { c.foreColor(kCyan); }, [&c](Point2Df a, Point2Df b) { lineBetween(c, a, b); });
    c.foreColor(kViewBlack);
    c.clipRect(thePort3D.vRect);
}

float RulerTickStep(const Point3D *bounds) {
    if (!boundsDrawn(bounds)) return 0.0f;
    const double m = std::min(std::trunc(std::fabs(static_cast<double>(bounds[1].x) - bounds[0].x)),
                              std::trunc(std::fabs(static_cast<double>(bounds[1].y) - bounds[0].y)));
    return tickStep(m) * (unitActive == 0 ? 1.0f : unit2cm);
}

bool RulerReach(const Point3D *bounds, Point3D *out, float *labelRoom) {
    Ruler r{};
    if (!makeRuler(0, bounds, &r)) return false;
    out[0] = Point3D{r.x0, r.y0, bounds[0].z};
    out[1] = Point3D{r.x1, r.y1, bounds[1].z};
    platform::Canvas &c = platform::currentCanvas();
    c.textFont(myTxFont);
    c.textSize(myTxSize);
    c.textFace(myTxFace);
    // The line stands kRulerOffset beyond the range's edge, its marks reach kMarkHalf further, and
    // a label ends 6 pixels short of the mark's inner end (drawTick).
    const int widest = std::max(c.textWidth(rulerLabel(r.y0).c_str()), c.textWidth(rulerLabel(r.y1).c_str()));
    *labelRoom =
        static_cast<float>(std::max(kRulerOffset + kMarkHalf, kRulerOffset - kMarkHalf + 6 + widest));
    return true;
}

void DrawRuler(int32_t mirrored, const Point3D *bounds) {
    Ruler r{};
    if (!makeRuler(mirrored, bounds, &r)) return;
    platform::Canvas &c = platform::currentCanvas();
    const auto width = [&c](float t) { return static_cast<float>(c.textWidth(rulerLabel(t).c_str())); };
    r.wy = std::max(width(r.y0), width(r.y1));
    r.wx = std::max(width(r.x0), width(r.x1));
    const std::array<Point2Df, 3> line = rulerLine(r, bounds);
    c.moveTo(trunc16(line[0].x), trunc16(line[0].y));
    c.lineTo(trunc16(line[1].x), trunc16(line[1].y));
    c.lineTo(trunc16(line[2].x), trunc16(line[2].y));
    if (!tickable(r)) return;
    const bool side = mirrored != 0;
    for (const bool vertical : {true, false})
        for (const float step : {r.d, -r.d})
            tickPass(r, vertical, step, kTickSpacing, vertical || !r.rotated,
                     [&](Point2Df P, float t) { drawTick(c, r, vertical, side, P, t); });
}

void DrawScale(int32_t mirrored, int32_t /*turned*/, const Point3D *bounds, float enlargement) {
    if (!boundsDrawn(bounds)) return;
    platform::Canvas &c = platform::currentCanvas();
    const std::string s = scaleNumber(enlargement);
    // The element shown: the first selected face, else the first selected object; a drawing of
    // other elements names none.
    std::string text;
    if (ActiveCount(kKindFace) > 0)
        text = "f#" + std::to_string(actF[1]) + "-sc.1:" + s + resultNotes(mirrored);
    else if (ActiveCount(kKindObjt) > 0)
        text = "o#" + std::to_string(static_cast<int16_t>(actO[1])) + "-sc.1:" + s + resultNotes(mirrored);
    else
        text = "sc.1:" + s;
    const Point2Df corner = scaleCorner(bounds);
    c.moveTo(trunc16(corner.x), trunc16(corner.y + 2.0f * static_cast<float>(myTxSize)));
    c.drawText(text);
    // In a result drawing the texts after it keep off it.
    if (LabelPlacement *placement = ResultLabelPlacement()) {
        const platform::FontMetrics m = platform::fontMetrics(c.font());
        const double x = trunc16(corner.x),
                     baseline = trunc16(corner.y + 2.0f * static_cast<float>(myTxSize));
        placement->add(TextBox{x, baseline - m.ascent, x + c.textWidth(text.c_str()), baseline + m.descent});
    }
}

// ---- Vector twins ----

namespace {

constexpr platform::FColor kRulerGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr platform::FColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::FColor kCyanF{0.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::FColor kBlackF{0.0f, 0.0f, 0.0f, 1.0f};
// The thin line of the vector drawings.
constexpr double kThinLine = 0.5;
// The vector markers: circles in a 3 x 3 box whose corner lies on the calculation point.
constexpr double kMarkerSide = 3.0;

enum class Flush { Left, Centre, Right };

// Text in the mini system font in the box (x, y, w, h), flush bottom and as `flush` says across.
void boxText(platform::Canvas &c, double x, double y, double w, double h, Flush flush,
             const std::string &text) {
    const double tw = platform::textWidthF(kMiniSystemFont, text.c_str());
    const double left = flush == Flush::Left ? x : flush == Flush::Right ? x + w - tw : x + (w - tw) / 2.0;
    c.showText(left, y + h - platform::fontMetrics(kMiniSystemFont).descent, text.c_str());
}

void strokeSegment(platform::Canvas &c, Point2Df a, Point2Df b) {
    ViewVectorLine(c, a.x, a.y, b.x, b.y);
}

// The mark and label of one tick of the vector ruler, h the labels' height.
void qzDrawTick(platform::Canvas &c, const Ruler &r, bool vertical, bool side, Point2Df P, float t, float h) {
    const std::string label = rulerLabel(t);
    const float k = static_cast<float>(kMarkHalf);
    if (vertical && !r.rotated) {
        const float left = P.x - static_cast<float>(r.off) - k;
        strokeSegment(c, {left, P.y}, {left + 2 * k, P.y});
        if (side)
            boxText(c, P.x + 22, P.y - h / 2, r.wy, h, Flush::Left, label);
        else
            boxText(c, P.x - 20 - r.wy, P.y - h / 2, r.wy, h, Flush::Right, label);
    } else if (vertical) {
        const float top = P.y + static_cast<float>(r.off) - k;
        strokeSegment(c, {P.x, top}, {P.x, top + 2 * k});
        boxText(c, P.x - r.wy / 2, top + (r.mirroredView ? -h : h), r.wy, h, Flush::Centre, label);
    } else if (!r.rotated) {
        strokeSegment(c, {P.x, P.y + k}, {P.x, P.y - k});
        boxText(c, P.x + 10 - r.wx, P.y - 7 - h, r.wx, h, Flush::Centre, label);
    } else {
        strokeSegment(c, {P.x + k, P.y}, {P.x - k, P.y});
        boxText(c, P.x - k - r.wx, P.y - h / 2, r.wx, h, Flush::Right, label);
    }
}

} // namespace

void qzDrawRuler(platform::Canvas &context, int32_t mirrored, const Point3D *bounds) {
    Ruler r{};
    if (!makeRuler(mirrored, bounds, &r)) return;
    const auto width = [](float t) {
        return static_cast<float>(platform::textWidthF(kMiniSystemFont, rulerLabel(t).c_str()));
    };
    r.wy = std::max(width(r.y0), width(r.y1));
    r.wx = std::max(width(r.x0), width(r.x1));
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const float h = static_cast<float>(m.ascent + m.descent);
    context.save();
    context.setFillColor(kRulerGrey);
    context.setStrokeColor(kRulerGrey);
    context.setLineWidth(kThinLine);
    context.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    const std::array<Point2Df, 3> line = rulerLine(r, bounds);
    context.beginPath();
    context.pathMoveTo(line[0].x, line[0].y);
    context.pathLineTo(line[1].x, line[1].y);
    context.pathLineTo(line[2].x, line[2].y);
    context.strokePath();
    if (tickable(r)) {
        const bool side = mirrored != 0;
        for (const bool vertical : {true, false})
            for (const float step : {r.d, -r.d})
                // The downward passes keep their distance from the 0 label as the pixel ruler's
                // do, so that the first negative label is not written over it.
                tickPass(r, vertical, step, h + kRulerLabelGap, vertical || !r.rotated,
                         [&](Point2Df P, float t) { qzDrawTick(context, r, vertical, side, P, t, h); });
    }
    context.restore();
}

void qzDrawScale(platform::Canvas &context, int32_t mirrored, int32_t /*turned*/, const Point3D *bounds,
                 float enlargement) {
    if (!boundsDrawn(bounds)) return;
    const std::string s = scaleNumber(enlargement);
    std::string text;
    if (ActiveCount(kKindFace) > 0)
        text = "n." + std::to_string(actF[1]) + "-sc.1:" + s + resultNotes(mirrored);
    else if (ActiveCount(kKindObjt) > 0)
        text = "n." + std::to_string(actO[1]) + "-sc.1:" + s + resultNotes(mirrored);
    else
        text = "sc.1:" + s;
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const double h = m.ascent + m.descent;
    const double w = platform::textWidthF(kMiniSystemFont, text.c_str());
    const Point2Df corner = scaleCorner(bounds);
    context.save();
    context.setFillColor(kBlackF);
    context.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    boxText(context, corner.x, corner.y + 2.0 * h, w, h, Flush::Right, text);
    context.restore();
    if (LabelPlacement *placement = ResultLabelPlacement())
        placement->add(TextBox{corner.x, corner.y + 2.0 * h, corner.x + w, corner.y + 3.0 * h});
}

void qzDrawCentroids(platform::Canvas &context) {
    const FACE *face = centroidFace();
    if (!face) return;
    // The face's outline clips the markers and lines (the path model obeys the pixel clip, which
    // is put back afterwards); the face's screen region stays as it is.
    const bool clipped = context.clipping();
    const platform::Region previous = context.clip();
    context.clipRegion(platform::Region::fromPolygon(faceOutline(*face)));
    context.save();
    context.setLineWidth(kThinLine);
    centroidGrid(
        *face, [&context] { context.setStrokeColor(kRed); },
        [&context](Point2Df p) {
            // A circle in the 3 x 3 box at p.
            context.beginPath();
            ViewVectorEllipse(context, p.x, p.y, kMarkerSide, kMarkerSide);
            context.strokePath();
        },
        [&context] { context.setStrokeColor(kCyanF); },
        [&context](Point2Df a, Point2Df b) { strokeSegment(context, a, b); });
    context.restore();
    if (clipped)
        context.clipRegion(previous);
    else
        context.noClip();
}
