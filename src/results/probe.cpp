// The result probe: the command, the picks and the evaluation of faces and objects.
#include "results/probe.h"
#include "results/resultpicture.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/mousehold.h"
#include "platform/region.h"
#include "results/cellaccess.h"
#include "results/cellvalues.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "results/road.h"
#include "results/surfaceview.h"
#include "shell/alerts.h"
#include "shell/eventpump.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "support/numeric.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

ResultTable lastTable;
int32_t lastCount = 0;

// The result patches of the 3D view (painted, outlined) when the result view was entered: the
// result view of a calculation grid shows its points with the outlined bit in place of the
// painted one, and leaving it gives the 3D view its patches back. -1 outside the result view.
int32_t patchesOnEntry = -1;
constexpr int32_t kPatchBits = kViewPaintedResults | kViewOutlined;
// The side-of-plan bit when the result view was entered (which then chose the side facing the
// eye): leaving gives the plan back the side it was shown from. -1 outside the result view.
int32_t otherSideOnEntry = -1;

// Leaves the result view for the view it was entered from, with the patches it showed then.
void leaveResultView() {
    int32_t flags = View & ~kViewResult;
    // Without results the patches have nothing to show: the bits the calculation cleared stay clear.
    if (patchesOnEntry >= 0 && FaceMaskDim >= 0) flags = (flags & ~kPatchBits) | patchesOnEntry;
    if (otherSideOnEntry >= 0) flags = (flags & ~kViewOtherSide) | otherSideOnEntry;
    patchesOnEntry = -1;
    otherSideOnEntry = -1;
    DrawView(flags, 1);
}

// Below this many pixels from the centre, a sector pick starts at the centre.
constexpr double kCentreRadius = 10.0;

int32_t sideShown() {
    return (View & kViewOtherSide) ? 1 : 0;
}

int32_t sideOffset() {
    return sideShown() ? DownSideOffset() : 0;
}

// Exactly one element selected (holes not counted), and it is an object.
int32_t singleObject() {
    int32_t total = 0;
    for (int32_t kind : {1, 3, 4, 5, 6, 7, 8, 9})
        total += ActiveCount(kind);
    if (total != 1 || ActiveCount(kKindObjt) != 1) return 0;
    const int32_t o = actO[1];
    return o >= 1 && o <= NObjt ? o : 0;
}

bool withoutGrid(int32_t type) {
    switch (type) {
    case kObjtFree:
    case kObjtChair:
    case kObjtBox:
    case kObjtBed:
    case kObjtArmchair:
    case kObjtPendentive:
        return true;
    default:
        return false;
    }
}

// A value truncated toward zero and held to the 32-bit range (a NaN gives 0).
int32_t truncated(double v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

int16_t short16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// An ordered pair: the lower end raised to lo, the upper end lowered to hi.
void orderAndClamp(int32_t *a, int32_t *b, int32_t lo, int32_t hi) {
    if (*a > *b) std::swap(*a, *b);
    *a = std::max(*a, lo);
    *b = std::min(*b, hi);
}

Rect screenRect(Point a, Point b) {
    return Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// The cells gathered by one evaluation: the record, the count (32-bit: a pick may hold any number
// of cells) and the union of their outlines.
struct Gathering {
    int32_t use = 0;
    ResultArray stats{};
    int32_t count = 0;
    platform::Region outline;

    explicit Gathering(int32_t u) : use(u) { ResetResultArray(u, &stats); }

    void add(int32_t cell, int32_t offset) {
        CGDC value;
        ResultValue_Set(use, cell, offset, &value, &stats);
        ++count;
    }
    void outlineOf(const Point3D *corners, int n) { outline = outline.united(ResultPlaneRegion(corners, n)); }
};

// The table of a gathering (under the caption, when one is given), drawn, then its union framed
// in XOR.
void showGathering(const Gathering &g, float reflectance, const std::vector<RoadLaneAxis> *axes,
                   const std::string &caption = std::string()) {
    lastCount = g.count;
    lastTable = ResultTable{};
    if (g.count < 1) return;
    BuildResultTable(g.use, g.stats, g.count, reflectance, axes, &lastTable);
    if (!caption.empty()) AddResultTableCaption(&lastTable, caption);
    platform::Canvas &c = platform::currentCanvas();
    DrawResultTable(lastTable);
    c.clipRect(thePort3D.vRect);
    c.penMode(platform::PenMode::Xor);
    c.frameRegion(g.outline);
    c.penNormal();
}

bool objectMini(const OBJT &o, int64_t index) {
    return index >= static_cast<int64_t>(FaceMaskDim) + o.mini &&
           index <= static_cast<int64_t>(FaceMaskDim) + o.mend;
}

float objectReflectance(const OBJT &o) {
    return PaletteReflectance(sideShown() ? o.cDN : o.cUP);
}

} // namespace

const ResultTable &ProbeLastTable() {
    return lastTable;
}

int32_t ProbeLastCount() {
    return lastCount;
}

void Probe_Reset() {
    lastTable = ResultTable{};
    lastCount = 0;
    patchesOnEntry = -1;
    otherSideOnEntry = -1;
}

Point3D ResultPlanePointAt(Point pixel) {
    // The view maps the plane affinely: its images of the origin and of the two unit points.
    const Point2Df o = ResultViewPointF(0.0f, 0.0f);
    const Point2Df ex = ResultViewPointF(1.0f, 0.0f);
    const Point2Df ey = ResultViewPointF(0.0f, 1.0f);
    const double a = double(ex.x) - o.x, b = double(ey.x) - o.x;
    const double c = double(ex.y) - o.y, d = double(ey.y) - o.y;
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12)) return Point3D{0, 0, 0};
    const double px = double(pixel.h) - o.x, py = double(pixel.v) - o.y;
    return Point3D{static_cast<float>((d * px - b * py) / det), static_cast<float>((a * py - c * px) / det),
                   0.0f};
}

int32_t ProbeFace(int32_t face, Point3D p1, Point3D p2) {
    lastCount = 0;
    lastTable = ResultTable{};
    if (face < 1 || face > NFace || FaceMaskDim < 0) return 0;
    const FACE &f = Face[face];
    int32_t cx = 0, cy = 0;
    if (!FaceGridSteps(f, &cx, &cy) || f.columns < 1 || f.rows < 1) return 0;
    const int64_t last = static_cast<int64_t>(f.offset) + static_cast<int64_t>(f.columns) * f.rows;
    if (f.offset < 0 || last > FaceMaskDim || static_cast<uint64_t>(last) >= FaceMask.size()) return 0;

    int32_t c0 = truncated(1.0 + (double(p1.x) - f.limL) / cx),
            r0 = truncated(1.0 + (double(p1.y) - f.limT) / cy);
    int32_t c1 = truncated(1.0 + (double(p2.x) - f.limL) / cx),
            r1 = truncated(1.0 + (double(p2.y) - f.limT) / cy);
    orderAndClamp(&c0, &c1, 1, f.columns);
    orderAndClamp(&r0, &r1, 1, f.rows);
    resultR[0] = short16(c0), resultR[1] = short16(r0), resultR[2] = short16(c1), resultR[3] = short16(r1);
    if (c0 > c1 || r0 > r1) return 0; // wholly beyond an edge of the grid

    // The cell-aligned frame of the pick.
    platform::Canvas &canvas = platform::currentCanvas();
    const Point a = ResultViewPoint(static_cast<float>(f.limL + double(c0 - 1) * cx),
                                    static_cast<float>(f.limT + double(r0 - 1) * cy));
    const Point b = ResultViewPoint(static_cast<float>(f.limL + double(c1) * cx),
                                    static_cast<float>(f.limT + double(r1) * cy));
    const Rect frame = screenRect(a, b);
    canvas.penNormal();
    canvas.frameRect(frame);

    // The whole road: every cell the road figures count lies in the pick.
    int32_t rc0 = 0, rr0 = 0, rc1 = 0, rr1 = 0;
    const bool road = IsRoadUse(f.user);
    const int32_t roadCells = road ? ResultValue_RoadCells(face, &rc0, &rr0, &rc1, &rr1) : 0;
    if (road && ((c0 == 1 && r0 == 1 && c1 == f.columns && r1 == f.rows) ||
                 (roadCells > 0 && c0 <= rc0 && r0 <= rr0 && c1 >= rc1 && r1 >= rr1))) {
        if (BuildWholeRoadTable(face, &lastTable)) {
            DrawResultTable(lastTable);
            // The cells the figures are of.
            lastCount = roadCells > 0 ? roadCells
                                      : static_cast<int32_t>(std::min<int64_t>(
                                            static_cast<int64_t>(f.columns) * f.rows, INT32_MAX));
        }
        return lastCount;
    }

    std::vector<RoadLaneAxis> axes;
    int32_t lanes = 0;
    if (road) ResultValue_GetRectRoadAxis(&frame, face, &lanes, &axes);
    resultE[0] = kKindFace, resultE[1] = face, resultE[2] = sideShown();
    Gathering g(f.user);
    const int32_t offset = sideOffset();
    for (int32_t r = r0; r <= r1; ++r) {
        // Consecutive counted cells of a row make one outline.
        int32_t runStart = 0;
        const auto closeRun = [&](int32_t endColumn) {
            if (runStart == 0) return;
            const float x0 = static_cast<float>(f.limL + double(runStart - 1) * cx);
            const float x1 = static_cast<float>(f.limL + double(endColumn) * cx);
            const float y0 = static_cast<float>(f.limT + double(r - 1) * cy);
            const float y1 = static_cast<float>(f.limT + double(r) * cy);
            const Point3D corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
            g.outlineOf(corners, 4);
            runStart = 0;
        };
        for (int32_t col = c0; col <= c1; ++col) {
            const int32_t cell = f.offset + f.columns * (r - 1) + col;
            if (!ResultCellCounts(FaceMask[static_cast<std::size_t>(cell)], kHoleCellsWhenClosed)) {
                closeRun(col - 1);
                continue;
            }
            if (runStart == 0) runStart = col;
            g.add(cell, offset);
        }
        closeRun(c1);
    }
    showGathering(g, PaletteReflectance(sideShown() ? f.colDN : f.colUP), axes.empty() ? nullptr : &axes,
                  road ? RoadPickCaption(g.count) : std::string());
    return g.count;
}

int32_t ProbeObjectRect(int32_t objt, Point3D p1, Point3D p2) {
    lastCount = 0;
    lastTable = ResultTable{};
    if (objt < 1 || objt > NObjt || FaceMaskDim < 0) return 0;
    const OBJT &o = Objt[objt];
    resultE[0] = kKindObjt, resultE[1] = objt, resultE[2] = sideShown();
    const int32_t type = o.type;
    const int32_t nxy = o.nxy, nz = o.nz;
    const int64_t b = static_cast<int64_t>(o.mini) + FaceMaskDim - 1;
    double cellX = GridRes == 0 ? o.g0 : o.g1;
    double cellY = cellX;
    if (type == kObjtDish) {
        if (nxy <= 2) return 0;
        cellX = o.sizeX / (nxy - 2);
        cellY = o.sizeY / (nxy - 2);
    }
    if (!(cellX > 0.0) || !(cellY > 0.0) || nxy < 1 || nz < 1) return 0;
    double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    if (type == kObjtQuadric) {
        x1 += cellX * nxy / 2.0, x2 += cellX * nxy / 2.0;
        y1 += cellY * nz / 2.0, y2 += cellY * nz / 2.0;
    }
    int32_t c0 = truncated(1.0 + x1 / cellX), r0 = truncated(1.0 + y1 / cellY);
    int32_t c1 = truncated(1.0 + x2 / cellX), r1 = truncated(1.0 + y2 / cellY);
    Gathering g(ObjtUseCode(o));
    const int32_t offset = sideOffset();
    const auto set = [&](int64_t index) {
        if (!objectMini(o, index)) return;
        g.add(static_cast<int32_t>(index), offset);
    };
    switch (type) {
    case kObjtFreeMesh:
    case kObjtBarrel:
    case kObjtMeasuring:
    case kObjtQuadric: {
        orderAndClamp(&c0, &c1, 1, nxy);
        orderAndClamp(&r0, &r1, 1, nz);
        // A free mesh's rows are nxy - 1 mini-faces long: its last column has none.
        const int32_t lastColumn = type == kObjtFreeMesh ? std::min(c1, nxy - 1) : c1;
        const double shiftX = type == kObjtQuadric ? nxy / 2.0 : 0.0;
        const double shiftY = type == kObjtQuadric ? nz / 2.0 : 0.0;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t col = c0; col <= lastColumn; ++col) {
                const float xa = static_cast<float>(cellX * (col - 1 - shiftX)),
                            xb = static_cast<float>(cellX * (col - shiftX));
                const float ya = static_cast<float>(cellY * (r - 1 - shiftY)),
                            yb = static_cast<float>(cellY * (r - shiftY));
                const Point3D corners[4] = {{xa, ya, 0}, {xa, yb, 0}, {xb, yb, 0}, {xb, ya, 0}};
                const int32_t before = g.count;
                if (type == kObjtFreeMesh)
                    set(int64_t(r - 1) * (nxy - 1) + b + col);
                else if (type == kObjtQuadric) {
                    set(2 * int64_t(r - 1) * nxy + 2 * col - 1 + b);
                    set(2 * int64_t(r - 1) * nxy + 2 * col + b);
                } else
                    set(int64_t(r - 1) * nxy + b + col);
                if (g.count > before) g.outlineOf(corners, 4);
            }
        break;
    }
    case kObjtCross:
    case kObjtCross2:
    case kObjtDish: {
        const int32_t rows = type == kObjtCross ? nz - 2 : type == kObjtCross2 ? nz - 1 : nxy - 2;
        const int32_t columns = nxy - 2;
        orderAndClamp(&c0, &c1, 1, columns);
        orderAndClamp(&r0, &r1, 1, rows);
        int64_t base = b;
        for (int32_t r = 1; r <= rows; ++r) {
            int32_t diagonal = 0;
            for (int32_t col = 1; col <= columns; ++col) {
                const bool onDiagonal = col == r || col == nxy - 1 - r;
                if (r >= r0 && r <= r1 && col >= c0 && col <= c1) {
                    set(base + diagonal + 1);
                    if (onDiagonal) set(base + diagonal + 2);
                }
                if (onDiagonal) ++diagonal;
                ++base;
            }
            base += 2;
        }
        break;
    }
    default:
        SysBeep();
        return 0;
    }
    resultR[0] = short16(c0), resultR[1] = short16(r0), resultR[2] = short16(c1), resultR[3] = short16(r1);
    showGathering(g, objectReflectance(o), nullptr);
    return g.count;
}

namespace {

// The ring step and outer radius of an object of circular plan; false when they cannot be formed.
bool ringsOf(const OBJT &o, double *step, double *outer) {
    if (o.nz < 1) return false;
    if (o.type == kObjtCone) {
        const double phi = std::atan2(double(o.sizeZ), double(o.Rx));
        const double s = std::sin(phi);
        if (!(std::fabs(s) > 1e-12)) return false;
        *step = o.sizeZ / (o.nz * s);
        *outer = o.Rd + o.nz * *step;
    } else {
        *step = (double(o.Rx) - o.Rd) / o.nz;
        *outer = o.Rx;
    }
    return std::isfinite(*step) && std::fabs(*step) > 1e-12 && std::isfinite(*outer);
}

// The angle of screen point p around c, degrees clockwise from straight up, 0..360.
double pointAngle(Point c, Point p) {
    const double dx = double(p.h) - c.h, dy = double(p.v) - c.v;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    double a = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    if (a < 0.0) a += 360.0;
    return a;
}

double screenDistance(Point a, Point b) {
    return std::hypot(double(a.h) - b.h, double(a.v) - b.v);
}

} // namespace

int32_t ProbeObjectSector(int32_t objt, Point anchor, Point end) {
    lastCount = 0;
    lastTable = ResultTable{};
    if (objt < 1 || objt > NObjt) return 0;
    const OBJT &o = Objt[objt];
    if (o.nxy < 1 || o.nz < 1) return 0;
    resultE[0] = kKindObjt, resultE[1] = objt, resultE[2] = sideShown();
    const Point c = ResultViewPoint(0.0f, 0.0f);
    if (sideShown()) {
        anchor.h = short16(2 * c.h - anchor.h);
        end.h = short16(2 * c.h - end.h);
    }
    const double r1 = screenDistance(c, anchor) < kCentreRadius ? 0.0 : screenDistance(c, anchor);
    const double a1 = r1 == 0.0 ? 0.0 : pointAngle(c, anchor);
    const double a2 = r1 == 0.0 ? 360.0 : pointAngle(c, end);

    const double dA = double(o.Axy) / o.nxy;
    if (!(std::fabs(dA) > 1e-12)) return 0;
    double start = r1 == 0.0 ? 0.0 : 90.0 - a1;
    double stop = r1 == 0.0 ? double(o.Axy) : 90.0 - a2;
    if (start < 0.0) start += 360.0;
    if (stop < 0.0) stop += 360.0;
    if (start > stop) std::swap(start, stop);
    int32_t s0 = truncated(1.0 + start / dA), s1 = truncated(1.0 + stop / dA);

    double step = 0.0, outer = 0.0;
    if (!ringsOf(o, &step, &outer)) return 0;
    const Point3D q1 = ResultPlanePointAt(anchor), q2 = ResultPlanePointAt(end);
    double first = r1 == 0.0 ? double(o.Rd) : std::hypot(double(q1.x), double(q1.y));
    double second = std::hypot(double(q2.x), double(q2.y));
    if (second > first) std::swap(first, second);
    int32_t k0 = truncated(1.0 + (outer - first) / step), k1 = truncated(1.0 + (outer - second) / step);

    const auto outside = [](int32_t a, int32_t b, int32_t n) { return (a < 1 && b < 1) || (a > n && b > n); };
    if (outside(s0, s1, o.nxy) || outside(k0, k1, o.nz)) return 0;
    s0 = std::clamp(s0, 1, o.nxy), s1 = std::clamp(s1, 1, o.nxy);
    k0 = std::clamp(k0, 1, o.nz), k1 = std::clamp(k1, 1, o.nz);
    resultR[0] = short16(k0), resultR[1] = short16(s0), resultR[2] = short16(k1), resultR[3] = short16(s1);
    DrawObjtLux(objt, short16(k0), short16(s0), short16(k1), short16(s1));
    return lastCount;
}

int32_t DrawObjtLux(int32_t objt, int16_t ring0, int16_t sector0, int16_t ring1, int16_t sector1) {
    lastCount = 0;
    lastTable = ResultTable{};
    if (objt < 1 || objt > NObjt || FaceMaskDim < 0) return 1;
    const OBJT &o = Objt[objt];
    double step = 0.0, outer = 0.0;
    if (o.nxy < 1 || !ringsOf(o, &step, &outer)) return 1;
    const double dA = double(o.Axy) * std::numbers::pi / 180.0 / o.nxy;
    const int64_t b = static_cast<int64_t>(o.mini) + FaceMaskDim - 1;
    Gathering g(ObjtUseCode(o));
    const int32_t offset = sideOffset();
    const int32_t i0 = std::min(ring0, ring1), i1 = std::max(ring0, ring1);
    const int32_t j0 = std::min(sector0, sector1), j1 = std::max(sector0, sector1);
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j) {
            const int64_t index = int64_t(i - 1) * o.nxy + b + j;
            if (!objectMini(o, index)) continue;
            const double ri = outer - i * step, ro = ri + step;
            const double t0 = (j - 1) * dA, t1 = j * dA;
            const Point3D corners[4] = {
                {static_cast<float>(ro * std::cos(t0)), static_cast<float>(ro * std::sin(t0)), 0},
                {static_cast<float>(ro * std::cos(t1)), static_cast<float>(ro * std::sin(t1)), 0},
                {static_cast<float>(ri * std::cos(t1)), static_cast<float>(ri * std::sin(t1)), 0},
                {static_cast<float>(ri * std::cos(t0)), static_cast<float>(ri * std::sin(t0)), 0}};
            g.outlineOf(corners, 4);
            g.add(static_cast<int32_t>(index), offset);
        }
    showGathering(g, objectReflectance(o), nullptr);
    return 1;
}

int32_t ResultValue_GetTable() {
    const int32_t o = singleObject();
    if (o == 0 || Objt[o].type != kObjtTable || FaceMaskDim < 0) return 0;
    const OBJT &objt = Objt[o];
    const int64_t cell = static_cast<int64_t>(FaceMaskDim) + objt.mini;
    if (!LuxIndexValid(cell) || objt.mini < 1) return 0;
    const int32_t use = ObjtUseCode(objt);
    ResultArray stats;
    ResetResultArray(use, &stats);
    CGDC value;
    ResultValue_Set(use, static_cast<int32_t>(cell), 0, &value, &stats);
    WPic2.reset();
    lastCount = 1;
    BuildResultTable(use, stats, 1, PaletteReflectance(objt.cUP), nullptr, &lastTable);
    DrawResultTable(lastTable);
    return 1;
}

int32_t ResultValue_GetObjt() {
    const int32_t o = singleObject();
    if (o == 0 || !withoutGrid(Objt[o].type)) return 0;
    SysBeep();
    return 1;
}

namespace {

// The probe's drawings go into the layer over the result view's picture, which the window shows.
class ProbeLayer {
public:
    ProbeLayer()
        : list_(std::make_unique<platform::DisplayList>(thePort3D.vRect)),
          scope_(std::make_unique<platform::CurrentCanvasScope>(*list_)) {}
    ~ProbeLayer() {
        scope_.reset();
        WPic2Probe = std::move(list_);
        platform::invalidateMainView();
    }
    ProbeLayer(const ProbeLayer &) = delete;
    ProbeLayer &operator=(const ProbeLayer &) = delete;

private:
    std::unique_ptr<platform::DisplayList> list_;
    std::unique_ptr<platform::CurrentCanvasScope> scope_;
};

// A press whose button comes up within this many pixels (either way) of where it went down is a
// click; farther away, a drag whose release is the second corner of the pick.
constexpr int kClickSlop = 3;

bool dragged(Point from, Point to) {
    return std::abs(to.h - from.h) > kClickSlop || std::abs(to.v - from.v) > kClickSlop;
}

// The probe's prompt in the strip at the bottom of the view: its layer over the result picture,
// in place of what the layer showed (a table, the frame of an empty pick, another prompt).
void showPrompt(const char *key) {
    ProbeLayer layer;
    DrawResultPrompt(platform::localizedString(key));
}

// What a wait for a pick gave: a point of the view, and whether a press of the button gave it
// (Return gives the anchor back without one).
struct Pick {
    Point at;
    bool pressed = true;
};

// Waits for a click in the view while the result view lasts: its point, or nothing when the
// result view was left, the program is quitting or (closing) Esc dropped the pick. Return or
// Enter while closing a pick gives the anchor itself. The prompt of the wait stands at the foot
// of the view while nothing else is shown over it (a command drew the view anew meanwhile).
std::optional<Pick> waitClick(bool closing, Point anchor) {
    while ((View & kViewResult) && RUNNING != 0 && platform::mainWindowExists()) {
        if (!WPic2Probe) showPrompt(closing ? "ProbePromptCorner" : "ProbePrompt");
        const int32_t code = MainEvent(0);
        if (RUNNING == 0) break; // quitting: nothing more is drawn
        if (code == kEventClick || code == kEventDoubleClick) {
            return Pick{LastClickPoint(), true};
        }
        if (code == kEventViewChanged) {
            PrepareView();
            SetViewUCS(&ViewUCS);
            DrawView(View, 1);
            if (closing) return std::nullopt;
        } else if (closing && code == kEventFinish) {
            return Pick{anchor, false};
        } else if (code == kEventCancel) {
            if (closing) return std::nullopt;
            leaveResultView(); // Esc with no pick begun leaves the result view
        }
    }
    return std::nullopt;
}

// The rubber band of a pick from the anchor to a point of the view, drawn on the canvas (which
// draws in XOR: drawn again, it is gone).
using BandFigure = void (*)(platform::Canvas &canvas, Point anchor, Point to);

// The rectangle of faces and of objects of rectangular layout.
void rectangleBand(platform::Canvas &canvas, Point anchor, Point to) {
    canvas.frameRect(screenRect(anchor, to));
}

// The sector of objects of circular plan, around the view's origin: the arcs from the anchor's
// angle to the point's on the anchor's and the point's circles (whole circles from the centre),
// and the two radial strokes that close the block of rings.
void sectorBand(platform::Canvas &canvas, Point anchor, Point to) {
    const Point c = ResultViewPoint(0.0f, 0.0f);
    const double r1 = screenDistance(c, anchor) < kCentreRadius ? 0.0 : screenDistance(c, anchor);
    const double r2 = screenDistance(c, to);
    const double a1 = r1 == 0.0 ? 0.0 : pointAngle(c, anchor);
    const double a2 = r1 == 0.0 ? 360.0 : pointAngle(c, to);
    const int sweep = static_cast<int>(std::lround(a2 - a1));
    for (const double r : {r1, r2}) {
        if (r < 1.0) continue;
        const int half = static_cast<int>(std::lround(r));
        canvas.frameArc(
            Rect{short16(c.v - half), short16(c.h - half), short16(c.v + half), short16(c.h + half)},
            static_cast<int>(std::lround(a1)), sweep);
    }
    if (r1 == 0.0) return;
    const auto stroke = [&](Point from, double angle, double length) {
        const double t = (450.0 - angle) * std::numbers::pi / 180.0;
        canvas.moveTo(from.h, from.v);
        canvas.lineTo(static_cast<int>(std::lround(from.h + length * std::cos(t))),
                      static_cast<int>(std::lround(from.v - length * std::sin(t))));
    };
    stroke(anchor, a1, r2 - r1);
    stroke(to, a2, r1 - r2);
}

// Follows the button held since the press at `anchor` with the rubber band: its figure from the
// anchor to the mouse drawn in XOR over the view while the mouse moves inside it, and taken away
// once the button is up. Returns where the button came up (the window system tells it exactly,
// even of a press read late), else the mouse's last place.
Point followDrag(Point anchor, BandFigure figure) {
    platform::Canvas &canvas = platform::currentCanvas();
    const Rect &vr = thePort3D.vRect;
    const platform::PenMode mode = canvas.mode();
    canvas.penMode(platform::PenMode::Xor);
    canvas.clipRect(vr);
    Point corner = anchor, mouse = anchor;
    bool drawn = false;
    while (platform::trackViewButton(&mouse)) {
        if ((mouse.h == corner.h && mouse.v == corner.v) || mouse.h < vr.left || mouse.h >= vr.right ||
            mouse.v < vr.top || mouse.v >= vr.bottom)
            continue;
        if (drawn) figure(canvas, anchor, corner);
        figure(canvas, anchor, mouse);
        corner = mouse;
        drawn = true;
    }
    if (drawn) figure(canvas, anchor, corner);
    canvas.noClip();
    canvas.penMode(mode);
    Point released;
    return LastClickReleasePoint(&released) ? released : mouse;
}

// The object of circular plan the probe picks sectors of, or 0 (a face, or another object).
int32_t roundObject() {
    if (ActiveCount(kKindFace) > 0 || ActiveCount(kKindObjt) < 1) return 0;
    const int32_t o = actO[1];
    if (o < 1 || o > NObjt) return 0;
    switch (Objt[o].type) {
    case kObjtSphere:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtDome:
        return o;
    default:
        return 0;
    }
}

} // namespace

int32_t ResultValue_Get() {
    const std::optional<Pick> first = waitClick(false, Point{0, 0});
    if (!first) {
        if (RUNNING == 0) View &= ~kViewResult;
        return 0;
    }
    // A drag picks from the press to the release; a click anchors the pick, and the next click (or
    // the release of a drag from it) ends it.
    const int32_t round = roundObject();
    const BandFigure band = round != 0 ? sectorBand : rectangleBand;
    Point second = followDrag(first->at, band);
    if (!dragged(first->at, second)) {
        showPrompt("ProbePromptCorner");
        const std::optional<Pick> closing = waitClick(true, first->at);
        if (!closing) {
            if ((View & kViewResult) && RUNNING != 0 && platform::mainWindowExists())
                showPrompt("ProbePrompt");
            return 0;
        }
        second = closing->pressed ? followDrag(closing->at, band) : closing->at;
    }
    ProbeLayer layer;
    platform::currentCanvas().clipRect(thePort3D.vRect);
    if (ActiveCount(kKindFace) > 0)
        ProbeFace(actF[1], ResultPlanePointAt(first->at), ResultPlanePointAt(second));
    else if (round != 0)
        ProbeObjectSector(round, first->at, second);
    else if (ActiveCount(kKindObjt) > 0 && actO[1] >= 1 && actO[1] <= NObjt)
        ProbeObjectRect(actO[1], ResultPlanePointAt(first->at), ResultPlanePointAt(second));
    // No cell under the pick: its frame stays, and how to pick again.
    if (lastCount == 0) DrawResultPrompt(platform::localizedString("ProbePrompt"));
    return 0;
}

void ShowSideFacingTheEye() {
    if (ActiveCount(kKindFace) < 1) return;
    const int32_t f = actF[1];
    if (f < 1 || f > NFace) return;
    if (Face[f].side < 0)
        View |= kViewOtherSide;
    else if (Face[f].side > 0)
        View &= ~kViewOtherSide;
}

int32_t ResultCommand() {
    if (ResultValue_GetTable() != 0 || ResultValue_GetObjt() != 0) return 1;
    IndexSorg();
    // Entering the result view frames the surface in the window's room as it stands (a project
    // brings the view rectangle of the window it was saved from), whatever the plan's scale.
    if ((View & kViewResult) != 0) {
        leaveResultView();
        return 0;
    }
    FitViewToWindow();
    FrameResultPort();
    otherSideOnEntry = View & kViewOtherSide;
    ShowSideFacingTheEye();
    patchesOnEntry = View & kPatchBits;
    DrawView(View | kViewResult, 1);
    // Without a window nobody can pick: the result view is shown and the command ends.
    while ((View & kViewResult) && RUNNING != 0 && platform::mainWindowExists())
        ResultValue_Get();
    return 0;
}
