// Element screen regions: near-plane clipping, the float polygon kit, the polygon area, and the
// regions MakeRgns builds for each element kind from a simple perspective view.
#include "../elementi/model_fixture.h"

#include "fGraf3D/3dClipping.h"
#include "input/regions.h"
#include "platform/region.h"

#include <limits>

namespace {

class RegionsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // A 600 x 400 pixel perspective view looking along +z from 1000 cm in front of the model
        // plane z = 0: model (x, y, 0) is at depth 1000 and on pixel (300 + x / 2, 200 + y / 2).
        const Rect bounds{0, 0, 400, 600};
        thePort3D.eyeIN = Point3D{0, 0, 1000};
        InitGraf3D(&thePort3D, &bounds);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
    }

    // What the view preparation does for every point.
    static void PrepareView() {
        for (int32_t i = 1; i <= NPunt; ++i) {
            const Point3D &w = PtWd[std::size_t(i)];
            Transform(w.x, w.y, w.z, &PtTr[std::size_t(i)]);
            ClipPt3D(&PtTr[std::size_t(i)], &Pt2D[std::size_t(i)]);
        }
    }

    static const platform::Region &Rgn(uint32_t h) {
        static const platform::Region none;
        const platform::Region *r = platform::regionGet(h);
        return r ? *r : none;
    }

    // Pixel of model point (x, y, z).
    static Point Pixel(float x, float y, float z) {
        Point3D e;
        Transform(x, y, z, &e);
        Point p;
        ClipPt3D(&e, &p);
        return p;
    }
};

TEST_F(RegionsTest, NearPlaneClipping) {
    ClipNear = 10;
    struct Case {
        Point3D a, b;
        int32_t expected;
        Point3D outA, outB;
    } cases[] = {
        {{0, 0, 5}, {0, 0, 8}, 3, {0, 0, 5}, {0, 0, 8}},
        {{0, 0, 10}, {4, 0, 10}, 3, {0, 0, 10}, {4, 0, 10}}, // lying in the plane: hidden
        {{0, 0, 10}, {0, 0, 20}, 0, {0, 0, 10}, {0, 0, 20}},
        {{0, 0, 0}, {20, 40, 20}, 1, {10, 20, 10}, {20, 40, 20}},
        {{20, 40, 20}, {0, 0, 0}, 2, {20, 40, 20}, {10, 20, 10}},
    };
    for (const Case &c : cases) {
        Point3D a, b;
        EXPECT_EQ(Clip_Line(&c.a, &c.b, &a, &b), c.expected);
        EXPECT_FLOAT_EQ(a.x, c.outA.x);
        EXPECT_FLOAT_EQ(a.y, c.outA.y);
        EXPECT_FLOAT_EQ(a.z, c.outA.z);
        EXPECT_FLOAT_EQ(b.x, c.outB.x);
        EXPECT_FLOAT_EQ(b.y, c.outB.y);
        EXPECT_FLOAT_EQ(b.z, c.outB.z);
    }
}

TEST_F(RegionsTest, PointInPolygonFollowsTheHalfOpenRule) {
    const Point3D square[5] = {{4, 4, 4}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        Point3D p;
        int32_t inside;
    } cases[] = {
        {{0.5f, 0.5f, 0}, 1}, {{0.5f, 1, 0}, 1}, {{0.5f, 0, 0}, 0},  {{0, 0.5f, 0}, 0},
        {{1, 0.5f, 0}, 1},    {{2, 0.5f, 0}, 0}, {{0.5f, -1, 0}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(_PtInRgn3(&c.p, square), c.inside) << c.p.x << "," << c.p.y;

    const FRect3 around{-1, -1, 2, 2}, inside{0.25f, 0.25f, 0.5f, 0.5f}, apart{5, 5, 6, 6};
    EXPECT_EQ(_RectInRgn3(&around, square), 0) << "no corner inside";
    EXPECT_EQ(_RectInRgn3(&inside, square), 1);
    EXPECT_EQ(_RgnInRect3(square, &around), 1);
    EXPECT_EQ(_RgnInRect3(square, &apart), 0);
    FRect3 b;
    _GetRegionBounds3(square, &b);
    EXPECT_EQ(b.x0, 0.0f);
    EXPECT_EQ(b.y1, 1.0f);
    const Point3D none[1] = {{0, 0, 0}};
    EXPECT_EQ(_PtInRgn3(&cases[0].p, none), 0);

    // A damaged count (more vertices than a polygon buffer holds, infinite, NaN) reads as an empty
    // polygon: nothing is read past the four vertices that are there.
    for (const float bad : {200.0f, 1.0e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), -4.0f}) {
        Point3D damaged[5] = {square[0], square[1], square[2], square[3], square[4]};
        damaged[0] = Point3D{bad, bad, bad};
        EXPECT_EQ(_PtInRgn3(&cases[0].p, damaged), 0) << bad;
        EXPECT_EQ(_RgnInRect3(damaged, &around), 0) << bad;
        _GetRegionBounds3(damaged, &b);
        EXPECT_GT(b.x0, b.x1) << bad << ": the bounds of no vertex stay inverted";
    }
}

TEST_F(RegionsTest, AreaIgnoresTheWinding) {
    const int32_t a = Pt(0, 0, 50), b = Pt(100, 0, 50), c = Pt(100, 100, 50), d = Pt(0, 100, 50);
    Sys3D sys;
    UcsToIdentity(&sys);
    sys.OZ = 50;
    const uint16_t ccw[] = {4, uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(d)};
    const uint16_t cw[] = {4, uint16_t(d), uint16_t(c), uint16_t(b), uint16_t(a)};
    EXPECT_FLOAT_EQ(CalcArea(ccw, &sys), 10000.0f);
    EXPECT_FLOAT_EQ(CalcArea(cw, &sys), 10000.0f);
    PtsRgn3 poly;
    _CreatePtsRgn3(ccw, &sys, poly);
    EXPECT_EQ(poly[0].x, 4.0f);
    EXPECT_EQ(poly[3].x, 100.0f);
    EXPECT_EQ(poly[3].z, 0.0f);
}

TEST_F(RegionsTest, LineBandAroundScreenSegment) {
    const int32_t a = Pt(0, 0, 0), b = Pt(0, 200, 0), same = Pt(0, 0.001f, 0);
    PrepareView();
    const Point pa = Pt2D[std::size_t(a)];
    struct Case {
        Point3D p;
        int32_t inside;
    } cases[] = {
        {{float(pa.h) + 1, float(pa.v) + 50, 0}, 1},
        {{float(pa.h) - 1.5f, float(pa.v) + 50, 0}, 1},
        {{float(pa.h) + 3, float(pa.v) + 50, 0}, 0},
        {{float(pa.h), float(pa.v) + 120, 0}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(_PtInRgnLineView(&c.p, a, b), c.inside) << c.p.x << "," << c.p.y;
    Point3D band[5];
    _CreatePtsRgnLineView(a, same, band);
    EXPECT_EQ(band[0].x, 4.0f);
    EXPECT_GT(band[2].x, band[1].x - 2) << "equal ends: the second moves by (1, 1)";
}

TEST_F(RegionsTest, RegionsOfFacesHolesLinesAndGroups) {
    const int32_t f = MakeSquareFace(-100, -100, 200);
    const int32_t hidden = MakeSquareFace(300, 0, 50);
    MakeHole(f, {Pt(-50, -50, 0), Pt(50, -50, 0), Pt(0, 50, 0)});
    MakeHole(hidden, {Pt(310, 10, 0), Pt(320, 10, 0), Pt(320, 20, 0)});
    Face[hidden].vis = 0;
    const int32_t edgeOn = MakeFace({Pt(-200, 150, -100), Pt(200, 150, -100), Pt(200, 150, 100)});
    const int32_t l = MakeLine(Pt(400, -300, 0), Pt(400, 300, 0));
    const int32_t behind = MakeLine(Pt(0, 0, -2000), Pt(10, 0, -2000));
    MakeGroup({{kKindFace, f}, {kKindLine, l}});
    PrepareView();
    ASSERT_EQ(MakeRgns(), 0);

    const Point centre = Pixel(0, 0, 0);
    EXPECT_TRUE(Rgn(Face[f].rgn).contains(centre));
    EXPECT_FALSE(Rgn(Face[f].rgn).contains(Pixel(150, 0, 0)));
    EXPECT_TRUE(Rgn(Face[hidden].rgn).isEmpty());
    EXPECT_TRUE(Rgn(Hole[1].rgn).contains(Pixel(0, -20, 0)));
    EXPECT_TRUE(Rgn(Hole[2].rgn).isEmpty()) << "the hole of a hidden face";
    // Edge-on: the outline encloses nothing, the marker square at the first vertex remains.
    EXPECT_FALSE(Rgn(Face[edgeOn].rgn).isEmpty());
    EXPECT_TRUE(Rgn(Face[edgeOn].rgn).contains(Pt2D[Face[edgeOn].vertices[1]]));
    EXPECT_TRUE(Rgn(Lin_[l].rgn).contains(Pixel(400, 0, 0)));
    EXPECT_TRUE(Rgn(Lin_[behind].rgn).isEmpty());
    EXPECT_TRUE(Rgn(Grup[1].rgn).contains(centre));
    EXPECT_TRUE(Rgn(Grup[1].rgn).contains(Pixel(400, 0, 0)));

    PurgeRgns();
    EXPECT_TRUE(Rgn(Face[f].rgn).isEmpty());
    EXPECT_TRUE(Rgn(Lin_[l].rgn).isEmpty());
    EXPECT_TRUE(Rgn(Grup[1].rgn).isEmpty());
}

TEST_F(RegionsTest, FaceCutByTheNearPlane) {
    // A face across the near plane: only its part in front (model z > 0) is in the 3D region; the
    // plan and result views use the polygon through the screen points.
    const int32_t f =
        MakeFace({Pt(100, -100, -500), Pt(100, 100, -500), Pt(100, 100, 500), Pt(100, -100, 500)});
    ClipNear = 1000;
    PrepareView();
    MakeRgns();
    const Point front = Pixel(100, 0, 250), back = Pixel(100, 0, -250);
    EXPECT_TRUE(Rgn(Face[f].rgn).contains(front));
    EXPECT_FALSE(Rgn(Face[f].rgn).contains(back));
    View = kViewPlan;
    MakeRgns();
    EXPECT_TRUE(Rgn(Face[f].rgn).contains(back));
}

TEST_F(RegionsTest, RegionsOfObjectsLuminairesAndCameras) {
    const int32_t o = MakeObjt(2);
    const int32_t far = MakeObjt(1);
    for (int32_t m = Objt[far].mini; m <= Objt[far].mend; ++m)
        for (uint16_t v : {Mini[m].n1, Mini[m].n2, Mini[m].n3})
            PtWd[v].z = -5000; // behind the eye
    PtWd[std::size_t(Objt[far].n0)] = Point3D{200, 100, 0};
    const int32_t s = MakeSorg(1);
    const int32_t c = MakeCamr(Pt(-200, 50, 0));
    Camr[std::size_t(c)].ucs.OX = -200;
    Camr[std::size_t(c)].ucs.OY = 50;
    Objt[o].vis = Objt[far].vis = Sorg[s].vis = 1;
    PrepareView();
    MakeRgns();
    EXPECT_TRUE(
        Rgn(Objt[o].rgn).contains(Pt2D[Mini[Objt[o].mini].n1].h + 1, Pt2D[Mini[Objt[o].mini].n1].v + 1));
    EXPECT_TRUE(Rgn(Objt[far].rgn).contains(Pixel(200, 100, 0))) << "the square around its first point";
    EXPECT_TRUE(Rgn(Sorg[s].rgn).contains(Pt2D[std::size_t(Sorg[s].Bn1)]));
    EXPECT_TRUE(Rgn(Camr[std::size_t(c)].rgn).contains(Pixel(-200, 50, 0)));

    // A damaged vertex count in the object's last mini-face: the outline still takes its four
    // vertices and nothing behind the record.
    const platform::Region before = Rgn(Objt[o].rgn);
    Mini[Objt[o].mend].n0 = 500;
    MakeRgns();
    EXPECT_TRUE(Rgn(Objt[o].rgn) == before);
    Mini[Objt[o].mend].n0 = 4;

    // A camera whose eye leaves the view keeps its former region.
    Camr[std::size_t(c)].ucs.OX = 5000;
    MakeRgns();
    EXPECT_TRUE(Rgn(Camr[std::size_t(c)].rgn).contains(Pixel(-200, 50, 0)));
}

} // namespace
