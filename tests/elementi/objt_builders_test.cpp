// The object builders of the flat types (box, bed, table, chair, armchair) and the free-form
// builder, through BuildObjt: point and mini-face counts, every point's place in the frame,
// normals, the worked examples, a table's skirt stopping at the floor, the grid turn of the axes
// and every refusal.
#include "objt_testing.h"

#include <cfloat>
#include <cmath>
#include <functional>

namespace {

class ObjtBuildersTest : public ModelTest {};

// A builder's points in their order as local positions (L, W, H the sizes, a = Axy) and its
// mini-faces as lists of those points.
struct BuilderShape {
    const char *what;
    OBJT rec;
    std::vector<Point3D> local; // points 4.. (1 to 3 are the defining points)
    std::vector<std::vector<int32_t>> faces;
    std::vector<Point3D> normals;
};

std::vector<BuilderShape> Shapes() {
    const float L = 160, W = 80, H = 75, a = 10, t = 8, h = H / 2;
    const float ct = ObjtInset({L, W, H});
    // The bed's lying surface and end panels, and the armchair's seat and side panels, have the
    // same points in the same order.
    const std::vector<Point3D> seatAndSidePanels = {{0, 0, h}, {L, 0, h}, {L, W, h}, {0, W, h},
                                                    {0, 0, 0}, {0, W, 0}, {0, W, H}, {0, 0, H},
                                                    {L, 0, 0}, {L, W, 0}, {L, W, H}, {L, 0, H}};
    return {
        {"box",
         ObjtRecord(kObjtBox, L, W, H),
         {{0, 0, 0}, {0, W, 0}, {L, W, 0}, {L, 0, 0}, {0, 0, H}, {L, 0, H}, {L, W, H}, {0, W, H}},
         {{4, 5, 6, 7}, {8, 9, 10, 11}, {5, 4, 8, 11}, {7, 6, 10, 9}, {4, 7, 9, 8}, {6, 5, 11, 10}},
         {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}}},
        {"bed",
         ObjtRecord(kObjtBed, L, W, H),
         seatAndSidePanels,
         {{4, 5, 6, 7}, {8, 11, 10, 9}, {12, 13, 14, 15}},
         {{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}}},
        {"table",
         ObjtRecord(kObjtTable, L, W, H, a),
         {{0, 0, H},
          {L, 0, H},
          {L, W, H},
          {0, W, H},
          {t, t, H},
          {L - t, t, H},
          {L - t, t, H - a},
          {t, t, H - a},
          {L - t, t, H},
          {L - t, W - t, H},
          {L - t, W - t, H - a},
          {L - t, t, H - a},
          {L - t, W - t, H},
          {t, W - t, H},
          {t, W - t, H - a},
          {L - t, W - t, H - a},
          {t, W - t, H},
          {t, t, H},
          {t, t, H - a},
          {t, W - t, H - a}},
         {{4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}, {16, 17, 18, 19}, {20, 21, 22, 23}},
         // The skirt panels run counter-clockwise seen from above, top edge first: their upper
         // sides face the inside of the skirt.
         {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}}},
        {"chair",
         ObjtRecord(kObjtChair, L, W, H),
         {{0, 0, h},  {L, 0, h},      {L, W, h},      {0, W, h},      {0, 0, 2 * h},  {L, 0, 2 * h},
          {0, ct, 0}, {ct, 0, 0},     {ct, 0, h},     {0, ct, h},     {L - ct, 0, 0}, {L, ct, 0},
          {L, ct, h}, {L - ct, 0, h}, {L, W - ct, 0}, {L - ct, W, 0}, {L - ct, W, h}, {L, W - ct, h},
          {ct, W, 0}, {0, W - ct, 0}, {0, W - ct, h}, {ct, W, h}},
         {{4, 5, 6, 7}, {5, 4, 8, 9}, {10, 11, 12, 13}, {14, 15, 16, 17}, {18, 19, 20, 21}, {22, 23, 24, 25}},
         {}},
        {"armchair",
         ObjtRecord(kObjtArmchair, L, W, H),
         seatAndSidePanels,
         {{4, 5, 6, 7}, {8, 11, 10, 9}, {12, 13, 14, 15}, {8, 12, 15, 11}},
         {{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}}},
    };
}

TEST_F(ObjtBuildersTest, EveryPointAndMiniFaceInItsPlaceInATiltedFrame) {
    // A frame far from the world axes: origin off the origin, X along (3, 4, 0) / 5, the plane
    // tilted; P1 and P2 at distances other than 100 cm.
    const Point3D P0{120, -40, 35}, P1{120 + 30, -40 + 40, 35}, P2{120 - 8, -40 + 6, 35 + 10};
    for (const BuilderShape &s : Shapes()) {
        ResetAllModelState();
        MakeObjt(2); // an earlier object: the new run starts after it
        const int32_t p = NPunt, q = NMini;
        const int32_t o = BuildAt(s.rec, P0, P1, P2);
        ASSERT_EQ(o, 2) << s.what;
        const int32_t k = 3 + static_cast<int32_t>(s.local.size());
        EXPECT_EQ(NPunt, p + k) << s.what;
        EXPECT_EQ(Objt[o].mini, q + 1) << s.what;
        EXPECT_EQ(Objt[o].mend, q + static_cast<int32_t>(s.faces.size())) << s.what;
        EXPECT_RUNS_HOLD();
        // Defining points: P0 and 100 cm along X and Y, whatever the distances of P1 and P2.
        EXPECT_EQ(Objt[o].n0, p + 1);
        EXPECT_TRUE(Near(PtWd[std::size_t(p + 1)], P0)) << s.what;
        EXPECT_TRUE(Near(LocalOf(o, p + 2), {100, 0, 0})) << s.what;
        EXPECT_TRUE(Near(LocalOf(o, p + 3), {0, 100, 0})) << s.what;
        for (std::size_t j = 0; j < s.local.size(); ++j) {
            const int32_t n = p + 4 + static_cast<int32_t>(j);
            EXPECT_TRUE(Near(LocalOf(o, n), s.local[j], 2e-3f))
                << s.what << " point " << j + 4 << " at " << Str(LocalOf(o, n)) << ", wanted "
                << Str(s.local[j]);
        }
        for (std::size_t f = 0; f < s.faces.size(); ++f) {
            const int32_t m = q + 1 + static_cast<int32_t>(f);
            ASSERT_EQ(Mini[m].n0, 4) << s.what;
            for (int v = 0; v < 4; ++v)
                EXPECT_EQ(VertexOf(m, v + 1), p + s.faces[f][std::size_t(v)]) << s.what << " face " << f + 1;
            if (!s.normals.empty()) {
                const Point3D d = LocalDirOf(o, NormalOf(m));
                EXPECT_TRUE(Near(d, s.normals[f], 1e-4f))
                    << s.what << " face " << f + 1 << " normal " << Str(d);
            }
            EXPECT_EQ(Mini[m].ownT, kKindObjt);
            EXPECT_EQ(Mini[m].ownN, o);
            EXPECT_EQ(Mini[m].col, 0);
        }
        // The stored record keeps its sizes; points are never shared with another object.
        EXPECT_EQ(Objt[o].sizeX, s.rec.sizeX);
        EXPECT_EQ(Objt[o].Axy, s.rec.Axy);
        EXPECT_NE(Objt[o].rgn, 0u);
    }
}

TEST_F(ObjtBuildersTest, WorkedExamples) {
    // A 100 x 50 x 30 box: the bottom's vertices and normal; points 1 and 4 equal, separate.
    const int32_t box = BuildAt(ObjtRecord(kObjtBox, 100, 50, 30));
    const int32_t m = Objt[box].mini;
    const Point3D bottom[4] = {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Near(PtWd[VertexOf(m, k + 1)], bottom[k]));
    EXPECT_TRUE(Near(NormalOf(m), {0, 0, -1}));
    EXPECT_TRUE(Near(NormalOf(m + 1), {0, 0, 1}));
    EXPECT_NE(Objt[box].n0, int32_t(VertexOf(m, 1)));
    EXPECT_TRUE(Near(PtWd[std::size_t(Objt[box].n0)], PtWd[VertexOf(m, 1)]));

    // A 200 x 90 x 80 bed: the lying surface at z 40, the panels from 0 to 80 at x 0 and 200.
    const int32_t bed = BuildAt(ObjtRecord(kObjtBed, 200, 90, 80));
    const int32_t b = Objt[bed].mini;
    EXPECT_TRUE(Near(PtWd[VertexOf(b, 1)], {0, 0, 40}));
    EXPECT_TRUE(Near(PtWd[VertexOf(b, 3)], {200, 90, 40}));
    EXPECT_TRUE(Near(PtWd[VertexOf(b + 1, 3)], {0, 90, 80}));
    EXPECT_TRUE(Near(PtWd[VertexOf(b + 2, 3)], {200, 90, 80}));

    // A 160 x 80 x 75 table with a 10 cm skirt: panels on x 8, 152 and y 8, 72 between z 65 and 75.
    const int32_t table = BuildAt(ObjtRecord(kObjtTable, 160, 80, 75, 10));
    const int32_t tm = Objt[table].mini;
    EXPECT_TRUE(Near(PtWd[VertexOf(tm + 1, 1)], {8, 8, 75}));
    EXPECT_TRUE(Near(PtWd[VertexOf(tm + 2, 3)], {152, 72, 65}));
    EXPECT_TRUE(Near(PtWd[VertexOf(tm + 3, 2)], {8, 72, 75}));
    // The panels meet at the inset corners through separate points (9 and 12 ...).
    EXPECT_NE(VertexOf(tm + 1, 2), VertexOf(tm + 2, 1));
    EXPECT_TRUE(Near(PtWd[VertexOf(tm + 1, 2)], PtWd[VertexOf(tm + 2, 1)]));

    // A 45 x 45 x 90 chair: t 2.25, the leg at P0 from (0, 2.25, 0) to (2.25, 0, 0), up to 45.
    const int32_t chair = BuildAt(ObjtRecord(kObjtChair, 45, 45, 90));
    const int32_t cm = Objt[chair].mini;
    EXPECT_TRUE(Near(PtWd[VertexOf(cm + 2, 1)], {0, 2.25f, 0}));
    EXPECT_TRUE(Near(PtWd[VertexOf(cm + 2, 2)], {2.25f, 0, 0}));
    EXPECT_TRUE(Near(PtWd[VertexOf(cm + 2, 3)], {2.25f, 0, 45}));
    EXPECT_TRUE(Near(PtWd[VertexOf(cm + 1, 3)], {0, 0, 90})) << "the back reaches the full height";

    // An 80 x 70 x 90 armchair: the back panel shares all four vertices with the side panels.
    const int32_t arm = BuildAt(ObjtRecord(kObjtArmchair, 80, 70, 90));
    const int32_t am = Objt[arm].mini;
    EXPECT_EQ(VertexOf(am + 3, 1), VertexOf(am + 1, 1));
    EXPECT_EQ(VertexOf(am + 3, 2), VertexOf(am + 2, 1));
    EXPECT_EQ(VertexOf(am + 3, 3), VertexOf(am + 2, 4));
    EXPECT_EQ(VertexOf(am + 3, 4), VertexOf(am + 1, 2));
    EXPECT_RUNS_HOLD();
}

TEST_F(ObjtBuildersTest, InsetOfTheTableAndTheChair) {
    struct Case {
        std::initializer_list<float> sizes;
        float t;
    } cases[] = {
        {{160, 80}, 8},        // not 4: the depth is compared with 8, not with the length
        {{200, 5}, 0.25f},     // 5 is below 10
        {{100, 100}, 5},       // square
        {{160, 80, 100}, 8},   // chair: neither 80 nor 100 is below 8
        {{100, 100, 4}, 0.2f}, // chair: 4 is below 5
        {{45, 45, 90}, 2.25f}, // chair of the worked example
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(ObjtInset(c.sizes), c.t);
}

// The skirt hangs at most down to the base: a depth beyond the height (an aperture of 180 left in
// the record's shared field) gives panels from the top down to P0, never below; the record keeps
// its value.
TEST_F(ObjtBuildersTest, ATableSkirtDeeperThanTheTableStopsAtTheFloor) {
    for (const float skirt : {75.0f, 180.0f, 1e6f}) {
        SCOPED_TRACE(skirt);
        const int32_t table = BuildAt(ObjtRecord(kObjtTable, 160, 80, 75, skirt));
        ASSERT_NE(table, 0);
        Point3D lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (int32_t m = Objt[table].mini; m <= Objt[table].mend; ++m)
            WidenByMini(Mini[m], &lo, &hi);
        EXPECT_FLOAT_EQ(lo.z, 0.0f);
        EXPECT_FLOAT_EQ(hi.z, 75.0f);
        EXPECT_FLOAT_EQ(Objt[table].Axy, skirt);
    }
}

TEST_F(ObjtBuildersTest, GridTurnOfTheNewMiniFacesAxes) {
    struct Case {
        const char *what;
        int16_t use, angle;
    } cases[] = {{"use 1, 90 degrees", 1, 90}, {"use 0: no turn", 0, 90}, {"use 2, 45 degrees", 2, 45}};
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t plain = BuildAt(ObjtRecord(kObjtBox, 100, 50, 30));
        OBJT r = ObjtRecord(kObjtBox, 100, 50, 30);
        r.user = int32_t(uint32_t(uint16_t(c.angle)) << 16 | uint16_t(c.use));
        const int32_t turned = BuildAt(r);
        ASSERT_NE(turned, 0);
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t a = Objt[plain].mini + k, b = Objt[turned].mini + k;
            const double rad = c.use ? c.angle * 3.14159265358979 / 180.0 : 0.0;
            const Point3D X = AxisXOf(a), Y = AxisYOf(a);
            const Point3D wantX{float(std::cos(rad) * X.x - std::sin(rad) * Y.x),
                                float(std::cos(rad) * X.y - std::sin(rad) * Y.y),
                                float(std::cos(rad) * X.z - std::sin(rad) * Y.z)};
            const Point3D wantY{float(std::sin(rad) * X.x + std::cos(rad) * Y.x),
                                float(std::sin(rad) * X.y + std::cos(rad) * Y.y),
                                float(std::sin(rad) * X.z + std::cos(rad) * Y.z)};
            EXPECT_TRUE(Near(AxisXOf(b), wantX, 1e-4f)) << c.what << " face " << k;
            EXPECT_TRUE(Near(AxisYOf(b), wantY, 1e-4f)) << c.what << " face " << k;
            EXPECT_TRUE(Near(NormalOf(b), NormalOf(a), 1e-5f)) << c.what;
            EXPECT_FLOAT_EQ(Mini[b].ucs.OX, Mini[a].ucs.OX) << c.what << ": the origin stays";
        }
        if (c.angle == 90 && c.use) {
            // X becomes the builder's -Y and Y the builder's X.
            const int32_t a = Objt[plain].mini, b = Objt[turned].mini;
            EXPECT_TRUE(Near(AxisXOf(b), {-AxisYOf(a).x, -AxisYOf(a).y, -AxisYOf(a).z}, 1e-4f));
            EXPECT_TRUE(Near(AxisYOf(b), AxisXOf(a), 1e-4f));
        }
    }
}

TEST_F(ObjtBuildersTest, RefusedBuildsChangeNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *what;
        OBJT rec;
        Point3D p1;
        std::function<void()> fault;
        const char *alert; // "" none
    } cases[] = {
        {"collinear points", ObjtRecord(kObjtBox, 10, 10, 10), {0, 5, 0}, [] {}, ""},
        {"a type without a builder", ObjtRecord(17, 10, 10, 10), {1, 0, 0}, [] {}, ""},
        {"a sphere without radii", ObjtRecord(kObjtSphere, 10, 10, 10), {1, 0, 0}, [] {}, ""},
        {"a NaN size", ObjtRecord(kObjtTable, 10, NAN, 10), {1, 0, 0}, [] {}, ""},
        {"an infinite skirt", ObjtRecord(kObjtTable, 10, 10, 10, inf), {1, 0, 0}, [] {}, ""},
        {"a size beyond any model", ObjtRecord(kObjtBox, 3e38f, 10, 10), {1, 0, 0}, [] {}, ""},
        {"an infinite point", ObjtRecord(kObjtBox, 10, 10, 10), {inf, 0, 0}, [] {}, ""},
        {"no memory for the points",
         ObjtRecord(kObjtChair, 10, 10, 10),
         {1, 0, 0},
         [] { Mem_FailResizesAfter(0); },
         "Error10"},
        {"the mini-face table cannot grow",
         ObjtRecord(kObjtBed, 10, 10, 10),
         {1, 0, 0},
         [] { Mem_FailResizesAfter(1); },
         ""},
        {"the object table cannot grow",
         ObjtRecord(kObjtArmchair, 10, 10, 10),
         {1, 0, 0},
         [] { Mem_FailResizesAfter(2); },
         ""},
        {"the free-memory check",
         ObjtRecord(kObjtTable, 10, 10, 10),
         {1, 0, 0},
         // Room for the 23 points (29 bytes each) but not for the record and 5 mini-faces.
         [] { Mem_SetLargestBlock(1400); },
         "Error3"},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        // The last object turns its axes: a refused build must leave them alone.
        OBJT turned = ObjtRecord(kObjtBox, 50, 50, 50);
        turned.user = (30 << 16) | 1;
        ASSERT_NE(BuildAt(turned), 0);
        MakeSorg(2);
        Select(kKindObjt, {1});
        const ModelSnapshot before = ModelSnapshot::Take();
        const std::size_t arrays = PtWd.size();
        c.fault();
        EXPECT_EQ(BuildAt(c.rec, {0, 0, 0}, c.p1, {0, 1, 0}), 0) << c.what;
        Mem_Reset();
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
        EXPECT_LE(PtWd.size(), arrays + 1) << c.what << ": the point reserve is released";
        EXPECT_STREQ(LastAlertKey(), c.alert) << c.what;
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtBuildersTest, PointNumbersNeverPassTheLimit) {
    // Point numbers are 16-bit: a box needs 11 new points.
    ASSERT_EQ(SetPointHSize(kMaxWorldPoints - 11), noErr);
    while (NPunt < kMaxWorldPoints - 12)
        AppendPt3D({float(NPunt), 0, 0});
    ASSERT_NE(BuildAt(ObjtRecord(kObjtBox, 10, 10, 10)), 0) << "one short of the limit: 11 points fit";
    EXPECT_EQ(NPunt, kMaxWorldPoints - 1);
    const ModelSnapshot before = ModelSnapshot::Take();
    EXPECT_EQ(BuildAt(ObjtRecord(kObjtBox, 10, 10, 10)), 0);
    EXPECT_STREQ(LastAlertKey(), "Error10");
    EXPECT_EQ(AlertCount(), 1) << "one alert, not one per refusing layer";
    EXPECT_EQ(ModelSnapshot::Take().Diff(before), "");
    EXPECT_RUNS_HOLD();
}

// ---- The free-form builder ----

class FreeFormBuilderTest : public ModelTest {
protected:
    // A free-form object of three triangles and one quadrilateral, horizontal (sizeZ 0) when flat,
    // made world-aligned through a vertex copy.
    static int32_t MakeFreeForm(bool flat) {
        const float z = flat ? 0.0f : 40.0f;
        EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
        EXPECT_EQ(Mini.Resize(NMini + 5), noErr);
        const int32_t o = ++NObjt;
        Objt[o] = ObjtRecord(kObjtFree, 0, 0, 0);
        Objt[o].mini = NMini + 1;
        const Point3D tri[3][3] = {{{10, 10, 0}, {60, 10, 0}, {10, 40, z}},
                                   {{60, 10, 0}, {60, 40, z}, {10, 40, z}},
                                   {{10, 40, z}, {60, 40, z}, {35, 70, 0}}};
        for (const auto &t : tri) {
            const int32_t idx[4] = {Pt(t[0].x, t[0].y, t[0].z), Pt(t[1].x, t[1].y, t[1].z),
                                    Pt(t[2].x, t[2].y, t[2].z), 0};
            BuildMini(&Mini[++NMini], idx, 3, o);
        }
        const int32_t quad[4] = {Pt(10, 10, -5), Pt(60, 10, -5), Pt(60, 40, -5), Pt(10, 40, -5)};
        BuildMini(&Mini[++NMini], quad, 4, o);
        Objt[o].mend = NMini;
        Objt[o].n0 = Pt(0, 0, 0);
        Objt[o].n1 = Pt(100, 0, 0);
        Objt[o].n2 = Pt(0, 100, 0);
        Objt[o].rgn = NewRgnHandle();
        const Point3D none{0, 0, 0};
        EXPECT_EQ(MoveObjt_free(o, &none, 0), -4); // world-aligned frame, sizes and defining points
        return o;
    }

    static std::vector<Point3D> Vertices(int32_t o) {
        std::vector<Point3D> v;
        for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
            for (int k = 1; k <= Mini[m].n0; ++k)
                v.push_back(PtWd[VertexOf(m, k)]);
        return v;
    }

    static int32_t Rebuild(int32_t o, const Point3D &shift, float sx = 0, float sy = 0) {
        OBJT r = Objt[o];
        if (sx) r.sizeX = sx;
        if (sy) r.sizeY = sy;
        const Point3D pts[3] = {PtWd[std::size_t(r.n0)], PtWd[std::size_t(r.n1)], PtWd[std::size_t(r.n2)]};
        Point3D moved[3];
        for (int k = 0; k < 3; ++k)
            moved[k] = Point3D{pts[k].x + shift.x, pts[k].y + shift.y, pts[k].z + shift.z};
        return BuildObjt(r, moved) ? NObjt : 0;
    }
};

TEST_F(FreeFormBuilderTest, CopiesTheSourceRunMovedAndStretched) {
    const int32_t o = MakeFreeForm(false);
    EXPECT_TRUE(Near(PtWd[std::size_t(Objt[o].n0)], {10, 10, -5})) << "frame at the lowest corner";
    EXPECT_FLOAT_EQ(Objt[o].sizeX, 50);
    EXPECT_FLOAT_EQ(Objt[o].sizeZ, 45);
    const std::vector<Point3D> source = Vertices(o);

    // At its own points and sizes: the same vertices, frame and sizes.
    const int32_t p = NPunt;
    const int32_t same = Rebuild(o, {0, 0, 0});
    ASSERT_NE(same, 0);
    EXPECT_EQ(NPunt, p + 3 * 3 + 4 + 6) << "the vertices plus the provisional and final defining points";
    const std::vector<Point3D> copy = Vertices(same);
    ASSERT_EQ(copy.size(), source.size());
    for (std::size_t k = 0; k < copy.size(); ++k)
        EXPECT_TRUE(Near(copy[k], source[k])) << k;
    EXPECT_FLOAT_EQ(Objt[same].sizeX, Objt[o].sizeX);
    EXPECT_FLOAT_EQ(Objt[same].ucs.OZ, Objt[o].ucs.OZ);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(Mini[Objt[same].mini + k].n0, Mini[Objt[o].mini + k].n0) << "triangles stay triangles";

    // Moved by (100, 0, 0): every vertex and the frame's origin with them.
    const int32_t moved = Rebuild(o, {100, 0, 0});
    const std::vector<Point3D> mv = Vertices(moved);
    for (std::size_t k = 0; k < mv.size(); ++k)
        EXPECT_TRUE(Near(mv[k], {source[k].x + 100, source[k].y, source[k].z})) << k;
    EXPECT_FLOAT_EQ(Objt[moved].ucs.OX, Objt[o].ucs.OX + 100);
    EXPECT_RUNS_HOLD();
}

TEST_F(FreeFormBuilderTest, AFlatObjectStretchedAlongX) {
    const int32_t o = MakeFreeForm(true);
    EXPECT_FLOAT_EQ(Objt[o].sizeZ, 5) << "the quadrilateral lies 5 cm lower";
    const std::vector<Point3D> source = Vertices(o);
    const Point3D lo = PtWd[std::size_t(Objt[o].n0)];
    const int32_t wide = Rebuild(o, {0, 0, 0}, 2 * Objt[o].sizeX);
    ASSERT_NE(wide, 0);
    const std::vector<Point3D> v = Vertices(wide);
    for (std::size_t k = 0; k < v.size(); ++k) {
        EXPECT_NEAR(v[k].x - lo.x, 2 * (source[k].x - lo.x), 1e-3) << k;
        EXPECT_FLOAT_EQ(v[k].z, source[k].z) << k;
        EXPECT_TRUE(std::isfinite(v[k].y));
    }
    EXPECT_FLOAT_EQ(Objt[wide].sizeX, 2 * Objt[o].sizeX);
}

TEST_F(FreeFormBuilderTest, ARecordThatNamesNoUsableSourceIsRefused) {
    const int32_t o = MakeFreeForm(false);
    const int32_t s = MakeSorg(2);
    struct Case {
        const char *what;
        std::function<void(OBJT &)> damage;
    } cases[] = {
        {"no run (the template)", [](OBJT &r) { r.mini = 0; }},
        {"a run beyond the table", [](OBJT &r) { r.mini = NMini + 1; }},
        {"a luminaire's mini-face", [s](OBJT &r) { r.mini = Sorg[s].Bmini; }},
        {"a source with a broken vertex", [](OBJT &r) { Mini[r.mini].n2 = uint16_t(NPunt + 1); }},
    };
    for (const Case &c : cases) {
        OBJT r = Objt[o];
        const MINI keep = Mini[Objt[o].mini];
        c.damage(r);
        const ModelSnapshot before = ModelSnapshot::Take();
        const Point3D pts[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
        EXPECT_EQ(BuildObjt(r, pts), 0) << c.what;
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
        Mini[Objt[o].mini] = keep;
    }
}

} // namespace
