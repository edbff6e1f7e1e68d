// The object life cycle's building half: the builder table and BuildObjt, the shared build steps,
// the grid turn of new mini-faces, the rebuild of many objects at once and the new-object command.
#include "elementi/objt_build.h"

#include "calc/resultgrids.h"
#include "elementi/miniruns.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/hittest.h"
#include "input/pointinput.h"
#include "input/regions.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "view/view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

struct BuilderEntry {
    int32_t type;
    ObjtBuilder build;
};

// The builder of every type that has one; a type without an entry is refused by BuildObjt, and so
// are the transforms and rebuilds of such an object.
constexpr BuilderEntry kBuilders[] = {
    {kObjtFree, BuildObjt_free},       {kObjtTable, BuildObjt_table},   {kObjtChair, BuildObjt_chair},
    {kObjtBox, BuildObjt_box},         {kObjtBed, BuildObjt_bed},       {kObjtArmchair, BuildObjt_armch},
    {kObjtSphere, BuildObjt_spher},    {kObjtBarrel, BuildObjt_cylin},  {kObjtCone, BuildObjt_cylin},
    {kObjtAnnulus, BuildObjt_cylin},   {kObjtCross, BuildObjt_cross},   {kObjtCross2, BuildObjt_cross2},
    {kObjtQuadric, BuildObjt_quadr},   {kObjtFreeMesh, BuildObjt_free}, {kObjtDish, BuildObjt_dish},
    {kObjtPendentive, BuildObjt_nail}, {kObjtDome, BuildObjt_pdome},    {kObjtMeasuring, BuildObjt_cylin},
};

std::vector<std::pair<int32_t, ObjtBuilder>> plugged; // test hook: replacements by type

// Free-memory check of one build: the object record and its mini-faces, bytes.
constexpr std::size_t kObjtRecordBytes = sizeof(OBJT);
constexpr std::size_t kMiniRecordBytes = sizeof(MINI);
// Distance of the second and third defining points from the first, cm.
constexpr float kDefiningStep = 100.0f;
// Degrees to radians, as the grid turn converts its whole degrees.
constexpr double kRadPerDegree = 0.01745329252;
// Length of the local vectors whose images give the turned axes (large, so that the rebuilt
// frame keeps single-precision accuracy).
constexpr double kTurnArm = 10000.0;

bool isPoint(int32_t p) {
    return p >= 1 && p <= NPunt;
}

// Turns the X and Y axes of every mini-face of object o's run by the grid turn angle (clockwise as
// seen from the upper side); origin and normal stay.
void turnMiniAxes(const OBJT &o) {
    const auto a = static_cast<float>(ObjtTurnAngle(o) * kRadPerDegree);
    const auto s = static_cast<float>(kTurnArm * std::sin(static_cast<double>(a)));
    const auto c = static_cast<float>(kTurnArm * std::cos(static_cast<double>(a)));
    const Point3D A{s, c, 0.0f}, B{c, -s, 0.0f};
    for (int32_t m = o.mini; m <= o.mend; ++m) {
        Sys3D &f = Mini[m].ucs;
        Point3D PA, PB;
        PtToGlobal(&PA, &A, &f);
        PtToGlobal(&PB, &B, &f);
        const Point3D origin{f.OX, f.OY, f.OZ};
        SetLocUCS(&f, &origin, &PB, &PA);
    }
}

} // namespace

ObjtBuilder ObjtBuilderOf(int32_t type) {
    for (const auto &p : plugged)
        if (p.first == type) return p.second;
    for (const BuilderEntry &e : kBuilders)
        if (e.type == type) return e.build;
    return nullptr;
}

ObjtBuilder Objt_PlugBuilder(int32_t type, ObjtBuilder fn) {
    ObjtBuilder before = nullptr;
    for (auto it = plugged.begin(); it != plugged.end(); ++it)
        if (it->first == type) {
            before = it->second;
            plugged.erase(it);
            break;
        }
    if (fn) plugged.emplace_back(type, fn);
    return before;
}

bool ObjtLengthsUsable(std::initializer_list<float> values) {
    for (float v : values)
        if (!(std::fabs(v) <= kObjtMaxLength)) return false; // NaN fails too
    return true;
}

bool ObjtRunUsable(int32_t i) {
    if (i < 1 || i > NObjt) return false;
    const OBJT &o = Objt[i];
    if (o.mini < 1 || o.mend < o.mini || o.mend > NMini) return false;
    for (int32_t m = o.mini; m <= o.mend; ++m) {
        const MINI &r = Mini[m];
        if (r.n0 != 3 && r.n0 != 4) return false;
        if (!isPoint(r.n1) || !isPoint(r.n2) || !isPoint(r.n3) || (r.n0 == 4 && !isPoint(r.n4))) return false;
    }
    return true;
}

void WidenByMini(const MINI &m, Point3D *lo, Point3D *hi) {
    // A mini-face has at most four vertices, whatever its count word says.
    const uint16_t list[5] = {std::min<uint16_t>(m.n0, 4), m.n1, m.n2, m.n3, m.n4};
    MiniFaceGetLimits(list, lo, hi);
}

float ObjtInset(std::initializer_list<float> sizes) {
    constexpr double kInsetShare = 0.05;
    float t = std::numeric_limits<float>::max();
    for (float size : sizes)
        if (size < t) t = static_cast<float>(kInsetShare * size);
    return t;
}

int32_t &ObjtActiveGrid(OBJT &o) {
    return GridRes == 0 ? o.g0 : o.g1;
}

int64_t ObjtCount(double v) {
    constexpr double kLimit = 1099511627776.0; // 2^40
    if (!(v == v)) return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

int32_t ObjtRefuse() {
    SysBeep();
    return 0;
}

void EllipseRayPoint(float a, float b, float lon, float *x, float *y) {
    constexpr double kNearVertical = 0.0001;
    const auto c = static_cast<float>(std::cos(static_cast<double>(lon)));
    if (std::fabs(static_cast<double>(c)) > kNearVertical) {
        const auto tn =
            static_cast<float>(std::sin(static_cast<double>(lon)) / std::cos(static_cast<double>(lon)));
        const double A = a, B = b;
        const double tt = tn * tn; // the square in single precision
        // An ellipse whose b rounded to 0 (the top ring of a cone that shrinks to almost nothing)
        // is met along x at a: the quotient 0 / 0 would make the point NaN.
        const double slope = tt == 0.0 ? 0.0 : tt / (B * B);
        auto px = static_cast<float>(1.0 / std::sqrt(slope + 1.0 / (A * A)));
        if (c < 0.0f) px = -px;
        *x = px;
        *y = px * tn;
    } else {
        *x = static_cast<float>(a * std::cos(static_cast<double>(lon)));
        *y = static_cast<float>(b * std::sin(static_cast<double>(lon)));
    }
}

// ---- The shared steps ----

bool ObjtBuild::Begin(const Point3D *pts, int64_t points, int64_t minis) {
    if (!Frame(pts) || !Claim(points, minis)) return false;
    DefiningPoints();
    return true;
}

bool ObjtBuild::Frame(const Point3D *pts) {
    for (int k = 0; k < 3; ++k)
        if (!ObjtLengthsUsable({pts[k].x, pts[k].y, pts[k].z})) return false;
    return SetLocUCS(&o_.ucs, &pts[0], &pts[1], &pts[2]) != 0;
}

bool ObjtBuild::PointsFit(int64_t points) {
    // Vertex numbers are 16-bit: a build that would pass the last point number is refused before
    // anything is appended, never wrapped.
    if (static_cast<int64_t>(NPunt) + points > kMaxWorldPoints) {
        NoteAlertKey("Error10");
        return false;
    }
    return true;
}

bool ObjtBuild::Claim(int64_t points, int64_t minis) {
    if (points < 0 || minis < 1 || !PointsFit(points)) return false;
    if (SetPointHSize(NPunt + static_cast<int32_t>(points)) != noErr) {
        NoteAlertKey("Error10");
        return false;
    }
    if (NotEnoughMemory(kObjtRecordBytes + kMiniRecordBytes * static_cast<std::size_t>(minis))) return false;
    if (Mini.Resize(NMini + minis + 1) != noErr || Objt.Resize(NObjt + 2) != noErr) {
        SetPointHSize(NPunt);
        return false;
    }
    ++NObjt;
    Objt[NObjt] = OBJT{}; // spare shorts of a new record are zero
    base_ = NPunt;
    wantPoints_ = static_cast<int32_t>(points);
    wantMinis_ = static_cast<int32_t>(minis);
    o_.mini = NMini + 1;
    o_.mend = NMini;
    return true;
}

void ObjtBuild::DefiningPoints() {
    const Point3D p0 = Origin();
    o_.n0 = Global(Point(p0));
    o_.n1 = Global(Point(Ref(p0, AxisX(), kDefiningStep)));
    o_.n2 = Global(Point(Ref(p0, AxisY(), kDefiningStep)));
}

int32_t ObjtBuild::Point(const Point3D &p) {
    QRV_CHECK_MSG(NPunt < base_ + wantPoints_, "a builder appends more points than it reserved");
    return AppendPt3D(p) - base_;
}

void ObjtBuild::Face(std::initializer_list<int32_t> pts) {
    Face(pts.begin(), static_cast<int32_t>(pts.size()));
}

void ObjtBuild::Face(const int32_t *pts, int32_t count) {
    QRV_CHECK_MSG((count == 3 || count == 4) && NMini < o_.mini + wantMinis_ - 1,
                  "a mini-face of 3 or 4 vertices within the claimed run");
    int32_t idx[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < count; ++k)
        idx[k] = Global(pts[k]);
    BuildMini(&Mini[NMini + 1], idx, count, NObjt);
    ++NMini;
    o_.mend = NMini;
}

ObjtCorners ObjtBuild::Corners() const {
    ObjtCorners c{Origin(), AxisX(), AxisY(), AxisZ(), {}, {}, {}};
    c.A = Ref(c.P0, c.X, o_.sizeX);
    c.B = Ref(c.P0, c.Y, o_.sizeY);
    c.C = Ref(c.A, c.Y, o_.sizeY);
    return c;
}

int32_t ObjtBuild::LocalPoint(const Point3D &l) {
    Point3D world;
    return Point(*PtToGlobal(&world, &l, &o_.ucs));
}

void ObjtBuild::RingFaces(int32_t rings, int32_t perRing, bool apex) {
    const int32_t R = perRing + 1;
    auto p = [R](int32_t i, int32_t j) { return 4 + R * i + j; }; // points 1 to 3: the defining points
    for (int32_t i = 0; i < rings; ++i)
        for (int32_t j = 0; j < perRing; ++j) {
            if (i < rings - 1 || !apex)
                Face({p(i, j), p(i, j + 1), p(i + 1, j + 1), p(i + 1, j)});
            else
                Face({p(i, j), p(i, j + 1), p(rings, 0)});
        }
}

bool ObjtBuild::VaultProfile(const Point3D &centre, int32_t blocks,
                             const std::function<float(int32_t, int32_t, float)> &height,
                             std::vector<Point3D> &prof) {
    const int32_t g = ObjtActiveGrid(o_);
    if (!(o_.sizeX > 0) || !(o_.sizeY > 0) || g < 1) return ObjtRefuse();
    const Point3D O = Origin(), onX = Ref(O, AxisX(), kDefiningStep);
    // The diagonal frame: origin at the centre, X towards the origin, the object's Z.
    Sys3D diag;
    if (!SetLocUCS(&diag, &centre, &O, &onX)) return false;
    const float d = DistPt3D(&centre, &O);
    const int64_t n = ObjtCount(0.5 * static_cast<double>(Pi) * d / g);
    if (n < 2) return ObjtRefuse();
    if (!PointsFit(blocks * n * n + 3)) return false;
    try {
        prof.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc &) {
        return false;
    }
    const auto step = static_cast<float>(0.5 * static_cast<double>(Pi) / static_cast<double>(n - 1));
    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i) {
        const float t = static_cast<float>(i) * step;
        const Point3D onDiag{static_cast<float>(d * std::sin(static_cast<double>(t))), 0,
                             height(i, static_cast<int32_t>(n), t)};
        Point3D w;
        PtToGlobal(&w, &onDiag, &diag);
        PtToLocal(&prof[std::size_t(i)], &w, &o_.ucs);
    }
    return true;
}

bool ObjtBuild::QuarterGrid(const std::vector<Point3D> &prof, bool larger, std::vector<Point3D> &q) const {
    const std::size_t n = prof.size();
    try {
        q.resize(n * n);
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c) {
            const std::size_t h = larger ? std::max(r, c) : std::min(r, c);
            const Point3D local{prof[c].x, prof[r].y, prof[h].z};
            PtToGlobal(&q[r * n + c], &local, &o_.ucs);
        }
    return true;
}

void ObjtBuild::QuarterRaster(const std::vector<Point3D> &q, int32_t n, int32_t blocks,
                              const Point3D &centre) {
    // Block k mirrors the quarter across the planes through the centre: the signs of its x and y
    // relative to the centre, in the frame's axes.
    constexpr float kSign[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    Sys3D mirror = o_.ucs;
    mirror.OX = centre.x;
    mirror.OY = centre.y;
    mirror.OZ = centre.z;
    std::vector<int32_t> first(static_cast<std::size_t>(blocks));
    for (int32_t k = 0; k < blocks; ++k) {
        first[std::size_t(k)] = Point(q[0]);
        for (std::size_t p = 1; p < q.size(); ++p) {
            if (k == 0) {
                Point(q[p]);
                continue;
            }
            Point3D l, g;
            PtToLocal(&l, &q[p], &mirror);
            l.x *= kSign[k][0];
            l.y *= kSign[k][1];
            Point(*PtToGlobal(&g, &l, &mirror));
        }
    }
    // Point (r, c) of block k, and the n mini-faces of band R (between rows R and R + 1) of block k:
    // the cells c = 0 .. n - 2, the groin cell c = R split into its triangle towards the side y = 0
    // and then its triangle towards x = 0. Blocks 1 and 3 keep the quarter's orientation; the
    // mirrored blocks 2 and 4 take the reverse cycle, so that every normal points out of the vault.
    auto P = [&](int32_t k, int32_t r, int32_t c) { return first[std::size_t(k)] + r * n + c; };
    auto band = [&](int32_t k, int32_t R, bool forward) {
        const bool same = k == 0 || k == 2;
        for (int32_t s = 0; s < n; ++s) {
            const int32_t i = forward ? s : n - 1 - s; // position in the band's own order
            if (i < R || i > R + 1) {
                const int32_t c = i < R ? i : i - 1;
                if (same)
                    Face({P(k, R, c), P(k, R, c + 1), P(k, R + 1, c + 1), P(k, R + 1, c)});
                else
                    Face({P(k, R, c), P(k, R + 1, c), P(k, R + 1, c + 1), P(k, R, c + 1)});
            } else if (i == R) {
                if (same)
                    Face({P(k, R + 1, R + 1), P(k, R + 1, R), P(k, R, R)});
                else
                    Face({P(k, R + 1, R + 1), P(k, R, R), P(k, R + 1, R)});
            } else {
                if (same)
                    Face({P(k, R, R), P(k, R, R + 1), P(k, R + 1, R + 1)});
                else
                    Face({P(k, R, R), P(k, R + 1, R + 1), P(k, R, R + 1)});
            }
        }
    };
    // The raster: from the side y = 0 to the centre line in blocks 1 and 2, then on in blocks 4
    // and 3; in every row first the block at x = 0 (read backwards), then the one at x = sizeX.
    for (int32_t R = n - 2; R >= 0; --R) {
        band(0, R, false);
        band(1, R, true);
    }
    if (blocks == 4)
        for (int32_t R = 0; R <= n - 2; ++R) {
            band(3, R, false);
            band(2, R, true);
        }
}

void ObjtBuild::CopyRun(int32_t first, int32_t len, const std::vector<Point3D> &verts) {
    Point3D lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    std::size_t next = 0;
    for (int32_t m = first; m < first + len; ++m) {
        const int32_t count = Mini[m].n0;
        int32_t local[4];
        for (int32_t k = 0; k < count; ++k)
            local[k] = Point(verts[next++]);
        Face(local, count);
        WidenByMini(Mini[NMini], &lo, &hi);
    }
    CloseFreeForm(lo, hi);
}

void ObjtBuild::CloseFreeForm(const Point3D &min, const Point3D &max) {
    o_.sizeX = std::fabs(max.x - min.x);
    o_.sizeY = std::fabs(max.y - min.y);
    o_.sizeZ = std::fabs(max.z - min.z);
    const Point3D px{min.x + kDefiningStep, min.y, min.z}, py{min.x, min.y + kDefiningStep, min.z};
    o_.n0 = Global(Point(min));
    o_.n1 = Global(Point(px));
    o_.n2 = Global(Point(py));
    SetLocUCS(&o_.ucs, &min, &px, &py);
}

int32_t ObjtBuild::Store() {
    QRV_CHECK_MSG(NPunt == base_ + wantPoints_ && o_.mend == o_.mini + wantMinis_ - 1,
                  "a builder appends the points and mini-faces it claimed");
    ObjtToObjt(&o_, &Objt[NObjt], 1);
    Objt[NObjt].rgn = NewRgnHandle();
    SetPointHSize(NPunt);
    return 1;
}

// ---- Building ----

int32_t BuildObjt(OBJT o, const Point3D *pts) {
    const ObjtBuilder build = ObjtBuilderOf(o.type);
    if (!build || !build(o, pts)) return 0;
    const OBJT &made = Objt[NObjt];
    if (ObjtUseCode(made) != 0) turnMiniAxes(made);
    QRV_CHECK_MINI_RUNS();
    return 1;
}

int32_t RebuildObjts(bool (*which)(const OBJT &)) {
    const int32_t N = NObjt, M = NMini, P = NPunt;
    std::vector<int32_t> rebuilt;
    bool ok = true;
    try {
        for (int32_t i = 1; i <= N; ++i)
            if (which(Objt[i])) rebuilt.push_back(i);
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    // Every new object is appended after the old ones; nothing old changes until all are built.
    for (std::size_t k = 0; ok && k < rebuilt.size(); ++k) {
        const OBJT &o = Objt[rebuilt[k]];
        if (!isPoint(o.n0) || !isPoint(o.n1) || !isPoint(o.n2)) {
            ok = false;
            break;
        }
        const Point3D pts[3] = {PtWd[std::size_t(o.n0)], PtWd[std::size_t(o.n1)], PtWd[std::size_t(o.n2)]};
        ok = BuildObjt(o, pts) != 0;
    }
    if (!ok) {
        for (int32_t t = N + 1; t <= NObjt; ++t)
            DisposeRgnHandle(Objt[t].rgn);
        NObjt = N;
        NMini = M;
        NPunt = P;
        Objt.Resize(N + 1);
        Mini.Resize(M + 1);
        SetPointHSize(P);
        return 0;
    }
    // Each new object takes its old object's number, as KillObjt would move it there; the old runs,
    // now owned by nobody, leave the table in one pass and every later run moves down.
    for (std::size_t k = 0; k < rebuilt.size(); ++k) {
        OBJT &made = Objt[N + 1 + static_cast<int32_t>(k)];
        ObjtToObjt(&made, &Objt[rebuilt[k]], 1);
        DisposeRgnHandle(made.rgn);
        made.rgn = 0;
    }
    NObjt = N;
    Objt.Resize(N + 1);
    AdjustMiniIndex();
    QRV_CHECK_MINI_RUNS();
    return 1;
}

// ---- The new-object command ----

int32_t NewObjt() {
    if (EraseVectors() != 1) return 0;
    ShowModelViewForInput();
    SelectRgn(0, 0);
    Point3D pts[3];
    if (Get3Points(pts, 4) == 0) return 0;
    SaveUndoFile();
    if (BuildObjt(Objt[0], pts) == 0) return 0;
    DeletePts();
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    DrawObjt(NObjt);
    platform::currentCanvas().foreColor(RGBColor{0, 0, 0});
    UpdateOffscreen();
    FileToSave(1);
    if (NObjt == 1) SetMenus();
    return 0;
}
