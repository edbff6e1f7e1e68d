// Operations on curved objects: refusals of parameters without a subdivision (and of the point
// limit) that leave the model unchanged, the mirror image of every curved type, and the rebuild of
// curved objects by the grid-resolution command against fresh builds at the new step.
#include "objt_testing.h"

#include "elementi/sources.h"
#include "input/gridres.h"
#include "input/ucs.h"
#include "input/visibility.h"

#include <cmath>

namespace {

class ObjtCurvedOpsTest : public ModelTest {};

OBJT With(OBJT o, void (*edit)(OBJT &)) {
    edit(o);
    return o;
}

TEST_F(ObjtCurvedOpsTest, ParametersWithoutASubdivisionAreRefusedWithABeep) {
    struct Case {
        const char *what;
        OBJT rec;
    } cases[] = {
        {"a quadric narrower than its grid step", CurvedRecord(kObjtQuadric, 0, 0, 0, 0, 40, 200, 0, 0)},
        {"a quadric with grid step 0", CurvedRecord(kObjtQuadric, 0, 0, 0, 0, 400, 200, 0, 0, 0)},
        {"a sphere of radius 0", CurvedRecord(kObjtSphere, 0, 0, 0, 0, 100, 100, 0, 360)},
        {"a sphere with a negative opening", CurvedRecord(kObjtSphere, 0, 0, 0, 100, 100, 100, -20, 360)},
        {"a sphere zone above its rim", CurvedRecord(kObjtSphere, 0, -30, 0, 100, 100, 100, 99, 360, 30)},
        {"a sphere sector too narrow for any step", CurvedRecord(kObjtSphere, 0, 0, 0, 20, 20, 20, 0, 1)},
        {"a sphere with grid step 0", CurvedRecord(kObjtSphere, 0, 0, 0, 100, 100, 100, 0, 360, 0)},
        {"a dome without a sector", CurvedRecord(kObjtDome, 0, 0.5f, 0, 100, 100, 100, 0, 360)},
        {"a dome with grid step -5", CurvedRecord(kObjtDome, 0, 4, 0, 100, 100, 100, 0, 360, -5)},
        {"a dome of radius 0", CurvedRecord(kObjtDome, 0, 4, 0, 100, 0, 100, 0, 360)},
        {"a pendentive under its grid step", CurvedRecord(kObjtPendentive, 10, 10, 10, 0, 0, 0, 0, 0, 500)},
        {"a pendentive without a span", CurvedRecord(kObjtPendentive, 0, 100, 10, 0, 0, 0, 0, 0)},
        {"a barrel vault without an aperture", CurvedRecord(kObjtBarrel, 0, 0, 300, 100, 100, 0, 1, 0)},
        {"a barrel vault with factor 0", CurvedRecord(kObjtBarrel, 0, 0, 300, 100, 100, 0, 0, 90)},
        {"a barrel vault without height", CurvedRecord(kObjtBarrel, 0, 0, 0, 100, 100, 0, 1, 90)},
        {"a cone of radius 0", CurvedRecord(kObjtCone, 0, 0, 300, 0, 100, 0, 0, 90)},
        {"a measuring object with grid step 0",
         CurvedRecord(kObjtMeasuring, 0, 0, 300, 100, 100, 0, 1, 90, 0)},
        {"a cross vault of one groin point",
         With(ObjtRecord(kObjtCross, 100, 100, 50), [](OBJT &o) { o.g0 = 100; })},
        {"a cross vault of no groin point",
         With(ObjtRecord(kObjtCross, 100, 60, 50), [](OBJT &o) { o.g0 = 100; })},
        {"a half vault without depth", ObjtRecord(kObjtCross2, 400, 0, 50)},
        {"a dish of one profile point",
         With(ObjtRecord(kObjtDish, 100, 100, 50), [](OBJT &o) { o.g0 = 100; })},
        {"a dish with grid step 0", With(ObjtRecord(kObjtDish, 400, 300, 50), [](OBJT &o) { o.g0 = 0; })},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        ASSERT_NE(BuildAt(ObjtRecord(kObjtBox, 50, 50, 50)), 0);
        MakeSorg(2);
        const ModelSnapshot before = ModelSnapshot::Take();
        EXPECT_EQ(BuildAt(c.rec, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0) << c.what;
        EXPECT_EQ(BeepCount(), 1) << c.what;
        EXPECT_EQ(AlertCount(), 0) << c.what;
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtCurvedOpsTest, ThePointLimitIsRefusedNeverWrapped) {
    const int32_t box = BuildAt(ObjtRecord(kObjtBox, 50, 50, 50));
    ASSERT_NE(box, 0);
    struct Case {
        const char *what;
        OBJT rec;
    } cases[] = {
        {"a sphere at a 1 cm step", CurvedRecord(kObjtSphere, 0, 0, 0, 1000, 1000, 1000, 0, 360, 1)},
        {"a cross vault at a 1 cm step",
         With(ObjtRecord(kObjtCross, 2000, 2000, 50), [](OBJT &o) { o.g0 = 1; })},
        {"a quadric of 10 million cells", CurvedRecord(kObjtQuadric, 0, 0, 0, 0, 1e7f, 1e7f, 0, 0, 1)},
        {"a dome of 10 m at a 1 cm step", CurvedRecord(kObjtDome, 0, 4, 0, 1000, 1000, 1000, 0, 360, 1)},
        // The largest numbers a record may hold: rings and points per ring whose product would
        // not fit in 64 bits.
        {"a sphere of 100 km over 10 million degrees",
         CurvedRecord(kObjtSphere, 0, 0, 0, 1e7f, 1e7f, 1, 0, 1e7f, 1)},
        {"a dome of 100 km over 10 million degrees",
         CurvedRecord(kObjtDome, 0, 1, 0, 1e7f, 1e7f, 1, 0, 1e7f, 1)},
        {"a barrel vault of 100 km over 10 million degrees",
         CurvedRecord(kObjtBarrel, 0, 0, 1e7f, 1e7f, 1e7f, 0, 1, 1e7f, 1)},
    };
    for (const Case &c : cases) {
        Alerts_Reset();
        const ModelSnapshot before = ModelSnapshot::Take();
        EXPECT_EQ(BuildAt(c.rec), 0) << c.what;
        EXPECT_STREQ(LastAlertKey(), "Error10") << c.what;
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
    }
    EXPECT_RUNS_HOLD();
}

// Records of every curved type with parameters that no symmetry of the frame hides: elliptic
// bases, start angles off the axes, all five quadric coefficients, unequal pendentive spans.
std::vector<OBJT> CurvedSamples() {
    return {
        CurvedRecord(kObjtSphere, 0, 10, 30, 200, 120, 150, 60, 200, 40),
        CurvedRecord(kObjtBarrel, 0, 0, 300, 250, 150, 20, 1, 140, 60),
        CurvedRecord(kObjtCone, 0, 0, 200, 250, 150, 200, 80, 300, 60),
        CurvedRecord(kObjtAnnulus, 0, 0, 0, 250, 150, 45, 100, 90, 60),
        CurvedRecord(kObjtMeasuring, 0, 0, 300, 250, 250, 10, 1, 120, 60),
        ObjtRecord(kObjtCross, 400, 300, 100),
        ObjtRecord(kObjtCross2, 400, 200, 100),
        CurvedRecord(kObjtQuadric, 0.002f, -0.001f, 0.003f, 0.25f, 400, 300, 0, 0.5f, 50),
        With(ObjtRecord(kObjtDish, 400, 300, 100), [](OBJT &o) { o.Rd = 80; }),
        CurvedRecord(kObjtPendentive, 200, 120, 150, 0, 0, 0, 0, 0, 40),
        CurvedRecord(kObjtDome, 0, 6, 15, 300, 200, 250, 60, 270, 60),
    };
}

Point3D MirroredInWorld(const Point3D &p) {
    Point3D l, out;
    PtToLocal(&l, &p, &World);
    l.y = -l.y;
    return *PtToGlobal(&out, &l, &World);
}

std::vector<Point3D> WorldVertices(int32_t i) {
    std::vector<Point3D> out;
    for (int32_t m = Objt[i].mini; m <= Objt[i].mend; ++m)
        for (int k = 1; k <= Mini[m].n0; ++k)
            out.push_back(PtWd[VertexOf(m, k)]);
    return out;
}

// "" when the two lists have the same length and every point of each is within 0.02 cm of a point
// of the other; otherwise the first point without a partner.
std::string UnmatchedVertex(const std::vector<Point3D> &a, const std::vector<Point3D> &b) {
    if (a.size() != b.size()) return "the counts differ";
    for (const auto &[from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (const Point3D &p : *from) {
            bool found = false;
            for (const Point3D &q : *to)
                found = found || Near(p, q, 0.02f);
            if (!found) return Str(p);
        }
    return "";
}

// In an empty model, a World frame that is not the world's (turned about a tilted axis and moved)
// and rec built in an oblique frame of its own; the object's number.
int32_t BuildInOwnWorld(const OBJT &rec) {
    ResetAllModelState();
    const Point3D w0{30, -20, 5}, w1{130, 40, 5}, w2{0, 60, 80};
    SetLocUCS(&World, &w0, &w1, &w2);
    return BuildAt(rec, {10, 20, 0}, {80, 60, 0}, {0, 100, 30});
}

TEST_F(ObjtCurvedOpsTest, MirrorGivesTheMirrorImage) {
    for (const OBJT &rec : CurvedSamples()) {
        const int32_t i = BuildInOwnWorld(rec);
        ASSERT_NE(i, 0) << rec.type;
        std::vector<Point3D> want = WorldVertices(i);
        for (Point3D &p : want)
            p = MirroredInWorld(p);
        Select(kKindObjt, {i});
        ASSERT_EQ(MirrorObjt(i, 1), -4) << rec.type;
        const int32_t copy = NObjt;
        EXPECT_EQ(Selected(kKindObjt), std::vector<int32_t>{copy});
        EXPECT_EQ(Objt[copy].mend - Objt[copy].mini, Objt[i].mend - Objt[i].mini) << rec.type;
        EXPECT_EQ(UnmatchedVertex(want, WorldVertices(copy)), "") << "type " << rec.type;
        // Mirrored back, the copy covers the original again.
        const std::vector<Point3D> original = WorldVertices(i);
        ASSERT_EQ(MirrorObjt(copy, 0), -4) << rec.type;
        EXPECT_EQ(UnmatchedVertex(original, WorldVertices(copy)), "") << "type " << rec.type;
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtCurvedOpsTest, ScalingGivesTheScaledShape) {
    // Scaled by 2 about a World frame of its own, every curved object is its old shape scaled:
    // angles, counts and factors stay, lengths and the grid step double.
    for (const OBJT &rec : CurvedSamples()) {
        const int32_t i = BuildInOwnWorld(rec);
        ASSERT_NE(i, 0) << rec.type;
        std::vector<Point3D> want = WorldVertices(i);
        for (Point3D &p : want) {
            Point3D l;
            PtToLocal(&l, &p, &World);
            l = Point3D{2 * l.x, 2 * l.y, 2 * l.z};
            PtToGlobal(&p, &l, &World);
        }
        const OBJT old = Objt[i];
        const Point3D two{2, 2, 2};
        ASSERT_EQ(ScaleObjt(i, &two), -4) << rec.type;
        EXPECT_EQ(Objt[i].nxy, old.nxy) << rec.type;
        EXPECT_EQ(Objt[i].nz, old.nz) << rec.type;
        EXPECT_EQ(UnmatchedVertex(want, WorldVertices(i)), "") << "type " << rec.type;
        EXPECT_RUNS_HOLD();
    }
    // Unequal factors along the object's own axes: a quadric stays on the stretched surface, a
    // sphere on the stretched ellipsoid.
    ResetAllModelState();
    const Point3D f{2, 0.5f, 3};
    const OBJT q = CurvedSamples()[7];
    ASSERT_EQ(q.type, kObjtQuadric);
    const int32_t i = BuildAt(q);
    ASSERT_EQ(ScaleObjt(i, &f), -4);
    for (const Point3D &l : LocalVertices(i)) {
        const double x = l.x / f.x, y = l.y / f.y;
        const double z = q.sizeX * x * x + q.sizeY * y * y + q.sizeZ * x * y + q.Axy * x + q.Rx * y;
        EXPECT_NEAR(l.z, f.z * z, 1e-2) << Str(l);
    }
    const OBJT s = CurvedSamples()[0];
    const int32_t e = BuildAt(s);
    ASSERT_EQ(ScaleObjt(e, &f), -4);
    for (const Point3D &l : LocalVertices(e)) {
        const double x = l.x / (f.x * s.Rx), y = l.y / (f.y * s.Ry), z = l.z / (f.z * s.Rz);
        EXPECT_NEAR(x * x + y * y + z * z, 1, 1e-4) << Str(l);
    }
}

TEST_F(ObjtCurvedOpsTest, UnequalFactorsStretchTheBoundingBoxOfEveryType) {
    // Built along the world's axes at the origin and scaled by three different factors, every type
    // of object fills the box of its old vertices stretched by the same factors: no length
    // parameter takes the factor of another axis. The factors average 1, so the grid step (10 cm,
    // fine beside the sizes) stays and the mesh differs from the stretched one only by where its
    // cells fall: within a step. Arcs start and end on the axes, so that the extreme points of the
    // stretched shape are points of the mesh.
    std::vector<OBJT> records = {
        CurvedRecord(kObjtSphere, 0, 0, 0, 200, 120, 150, 0, 360),
        CurvedRecord(kObjtBarrel, 0, 0, 300, 250, 150, 0, 1, 180),
        CurvedRecord(kObjtCone, 0, 0, 200, 250, 150, 0, 80, 180),
        CurvedRecord(kObjtAnnulus, 0, 0, 0, 250, 150, 0, 100, 180),
        CurvedRecord(kObjtMeasuring, 0, 0, 300, 250, 150, 0, 1, 180),
        CurvedRecord(kObjtDome, 0, 4, 0, 300, 200, 250, 0, 360),
    };
    for (const OBJT &rec : CurvedSamples())
        if (rec.type == kObjtCross || rec.type == kObjtCross2 || rec.type == kObjtQuadric ||
            rec.type == kObjtDish || rec.type == kObjtPendentive)
            records.push_back(rec);
    for (int16_t type : {kObjtTable, kObjtChair, kObjtBox, kObjtBed, kObjtArmchair})
        records.push_back(ObjtRecord(type, 160, 90, 75));
    constexpr float kStep = 10.0f;
    const Point3D f{0.5f, 1.0f, 1.5f};
    const auto box = [](const std::vector<Point3D> &pts) {
        Point3D lo = pts.front(), hi = pts.front();
        for (const Point3D &p : pts) {
            lo = Point3D{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = Point3D{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        return std::pair{lo, hi};
    };
    for (OBJT rec : records) {
        ResetAllModelState();
        rec.g0 = rec.g1 = static_cast<int32_t>(kStep);
        const int32_t i = BuildAt(rec);
        ASSERT_NE(i, 0) << "type " << rec.type;
        const auto [lo, hi] = box(WorldVertices(i));
        ASSERT_EQ(ScaleObjt(i, &f), -4) << "type " << rec.type;
        const auto [slo, shi] = box(WorldVertices(i));
        const Point3D wantLo{lo.x * f.x, lo.y * f.y, lo.z * f.z}, wantHi{hi.x * f.x, hi.y * f.y, hi.z * f.z};
        EXPECT_TRUE(Near(slo, wantLo, kStep))
            << "type " << rec.type << ": " << Str(slo) << " for " << Str(wantLo);
        EXPECT_TRUE(Near(shi, wantHi, kStep))
            << "type " << rec.type << ": " << Str(shi) << " for " << Str(wantHi);
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtCurvedOpsTest, GridChangeRebuildsCurvedObjectsAsFreshBuildsAtTheNewStep) {
    // The model: every curved sample beside a box and a luminaire body, at the low step.
    auto model = [] {
        float x = 0;
        for (const OBJT &rec : CurvedSamples()) {
            BuildAt(rec, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
            x += 1000;
        }
        BuildAt(ObjtRecord(kObjtBox, 50, 50, 50));
        MakeSorg(2);
        DeletePts();
        MaskLayerZone();
    };
    model();
    ASSERT_EQ(NObjt, static_cast<int32_t>(CurvedSamples().size()) + 1);
    EXPECT_EQ(ChangeGridResolution(1), 0);
    ASSERT_EQ(GridRes, 1);
    EXPECT_RUNS_HOLD();
    std::vector<OBJT> rebuilt;
    std::vector<std::vector<Point3D>> shapes;
    for (int32_t i = 1; i <= NObjt; ++i) {
        rebuilt.push_back(Objt[i]);
        shapes.push_back(LocalVertices(i));
    }

    // The plain way: the same records built afresh at the high step.
    ResetAllModelState();
    GridRes = 1;
    model();
    for (int32_t i = 1; i <= NObjt; ++i) {
        EXPECT_EQ(Objt[i].nxy, rebuilt[std::size_t(i - 1)].nxy) << i;
        EXPECT_EQ(Objt[i].nz, rebuilt[std::size_t(i - 1)].nz) << i;
        EXPECT_EQ(Objt[i].g1, rebuilt[std::size_t(i - 1)].g1) << i;
        const std::vector<Point3D> fresh = LocalVertices(i);
        ASSERT_EQ(fresh.size(), shapes[std::size_t(i - 1)].size()) << i;
        for (std::size_t k = 0; k < fresh.size(); ++k)
            EXPECT_TRUE(Near(fresh[k], shapes[std::size_t(i - 1)][k], 1e-3f)) << i << " " << k;
    }
}

} // namespace
