// The object life cycle's building half: the builder table and BuildObjt, the shared build steps,
// the grid turn of new mini-faces, the rebuild of many objects at once and the new-object command.
#include "elementi/objt_build.h"

#include "calc/resultgrids.h"
#include "elementi/miniruns.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/pointinput_standin.h"
#include "input/regions.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "shell/menus_standin.h"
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

// The builder of every type that has one. The curved types (the sphere 6, the cylinder family 7, 8,
// 9 with the measuring object 32767, the cross vaults 10 and 11, the quadric 12, the dish 14, the
// pendentive 15 and the dome 16) plug in here with their builders, one entry each; a type without
// an entry is refused by BuildObjt, and so are the transforms and rebuilds of such an object.
constexpr BuilderEntry kBuilders[] = {
    {kObjtFree, BuildObjt_free},     {kObjtTable, BuildObjt_table}, {kObjtChair, BuildObjt_chair},
    {kObjtBox, BuildObjt_box},       {kObjtBed, BuildObjt_bed},     {kObjtArmchair, BuildObjt_armch},
    {kObjtFreeMesh, BuildObjt_free},
};

std::vector<std::pair<int32_t, ObjtBuilder>> plugged; // test hook: replacements by type

// Free-memory check of one build: the object record and its mini-faces, bytes.
constexpr std::size_t kObjtRecordBytes = sizeof(OBJT);
constexpr std::size_t kMiniRecordBytes = sizeof(MINI);
// The View bit of the painted result patches: the new-object command shows the model without them.
constexpr int32_t kViewPaintedResults = 2;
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

// ---- The shared steps ----

bool ObjtBuild::Begin(const Point3D *pts, int32_t points, int32_t minis) {
    if (!Frame(pts) || !Claim(points, minis)) return false;
    DefiningPoints();
    return true;
}

bool ObjtBuild::Frame(const Point3D *pts) {
    for (int k = 0; k < 3; ++k)
        if (!ObjtLengthsUsable({pts[k].x, pts[k].y, pts[k].z})) return false;
    return SetLocUCS(&o_.ucs, &pts[0], &pts[1], &pts[2]) != 0;
}

bool ObjtBuild::Claim(int32_t points, int32_t minis) {
    if (points < 0 || minis < 1) return false;
    // Vertex numbers are 16-bit: a build that would pass the last point number is refused here,
    // before anything is appended, never wrapped.
    if (static_cast<int64_t>(NPunt) + points > kMaxWorldPoints || SetPointHSize(NPunt + points) != noErr) {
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
    wantPoints_ = points;
    wantMinis_ = minis;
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
    if (View & kViewPaintedResults) {
        DrawView(View & ~kViewPaintedResults, 0);
    } else if (View & kViewPlan) {
        DrawView(View & ~kViewPlan, 0);
        PrepareView();
    } else {
        PrepareView();
    }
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
