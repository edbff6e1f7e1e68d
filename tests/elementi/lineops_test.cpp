// Line transforms and extrusion: the end computations in the current user coordinate system, the
// rule that an end moves by taking another point (never by moving a shared one), the copies of
// rotate, mirror and duplicate, the extruded face, and refusals that leave the model unchanged.
#include "model_state.h"

#include "elementi/vertexedit.h"
#include "support/numeric.h"

#include "../fGraf3D/geometry_testing.h"

namespace {

// Reads line ends as positions and places the user coordinate system for the tests below. An
// operation gives a line other point numbers instead of changing the points, so End has to look
// the position up again through the record after each call.
class LineOpsTest : public ModelTest {
protected:
    static const Point3D &End(int32_t line, int which) {
        return PtWd[static_cast<std::size_t>(which == 0 ? Lin_[line].n0 : Lin_[line].n1)];
    }
    // World: origin o, turned by deg about Z.
    static void SetWorld(Point3D o, float deg) {
        const double a = gra2rad(deg);
        // The first nine values are the X, Y and Z axes, the last three the origin. At 90 degrees
        // X is (0,1,0) and Y is (-1,0,0), so a step along world x is a step along user -y.
        World = Sys3D{float(std::cos(a)),
                      float(std::sin(a)),
                      0,
                      float(-std::sin(a)),
                      float(std::cos(a)),
                      0,
                      0,
                      0,
                      1,
                      0,
                      o.x,
                      o.y,
                      o.z};
        UcsAllign(&World);
    }
};

TEST_F(LineOpsTest, TransformsComputeTheEndsInTheUserCoordinateSystem) {
    struct Case {
        const char *what;
        Point3D origin;
        float turn; // degrees
        std::function<int32_t(int32_t)> op;
        Point3D end0, end1;
    };
    const Point3D v{10, 20, 30}, s{2, 3, 4};
    // The cases all start from (100,0,0)-(200,0,0). Scaling by (2,3,4) about (100,0,0) keeps the
    // first end, at distance 0, and takes the second from 100 to 200 away, to x 300. In the turned
    // system the ends lie at user y -100 and -200, so factor 3 applies and gives world x 300 and
    // 600. A half turn about x 150 swaps the ends. The mirror plane is the user XZ plane: through
    // y 50 it takes y 0 to 100.
    const Case cases[] = {
        {"move", {0, 0, 0}, 0, [&](int32_t i) { return MoveLine(i, &v); }, {110, 20, 30}, {210, 20, 30}},
        {"scale about (100,0,0)",
         {100, 0, 0},
         0,
         [&](int32_t i) { return ScaleLine(i, &s); },
         {100, 0, 0},
         {300, 0, 0}},
        // Along a UCS turned 90 degrees the world x is the UCS -y: the factors swap their axes.
        {"scale in a turned UCS",
         {0, 0, 0},
         90,
         [&](int32_t i) { return ScaleLine(i, &s); },
         {300, 0, 0},
         {600, 0, 0}},
        {"rotate 90 about the origin",
         {0, 0, 0},
         0,
         [](int32_t i) { return RotateLine(i, 0, Pi / 2); },
         {0, 100, 0},
         {0, 200, 0}},
        {"rotate 180 about (150,0,0)",
         {150, 0, 0},
         0,
         [](int32_t i) { return RotateLine(i, 0, Pi); },
         {200, 0, 0},
         {100, 0, 0}},
        {"mirror across the XZ plane through (0,50,0)",
         {0, 50, 0},
         0,
         [](int32_t i) { return MirrorLine(i, 0); },
         {100, 100, 0},
         {200, 100, 0}},
        {"mirror in a UCS turned 90: across the YZ plane",
         {0, 0, 0},
         90,
         [](int32_t i) { return MirrorLine(i, 0); },
         {-100, 0, 0},
         {-200, 0, 0}},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        SetWorld(c.origin, c.turn);
        const int32_t l = MakeLine(Pt(100, 0, 0), Pt(200, 0, 0));
        EXPECT_EQ(c.op(l), kTransformDone) << c.what;
        // Sine and cosine of a quarter turn are not exact in float, so the ends are compared
        // within 0.01.
        EXPECT_TRUE(PointNear(End(l, 0), c.end0, 0.01f)) << c.what;
        EXPECT_TRUE(PointNear(End(l, 1), c.end1, 0.01f)) << c.what;
        EXPECT_EQ(NLin_, 1) << c.what;
    }
}

// Both lines share b at x 100. Moving the first by -50 puts its ends at x -50 and 50, where target
// already lies. Were b itself moved to x 50, the second line would be dragged along.
TEST_F(LineOpsTest, AnEndMovesByTakingAnotherPointNeverByMovingAShared) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0), target = Pt(50, 0, 0);
    const int32_t first = MakeLine(a, b), second = MakeLine(b, c);
    const Point3D v{-50, 0, 0};
    ASSERT_EQ(MoveLine(first, &v), kTransformDone);
    EXPECT_EQ(Lin_[second].n0, b) << "the other line keeps the shared point";
    EXPECT_TRUE(PointNear(PtWd[std::size_t(b)], {100, 0, 0}, 0));
    EXPECT_EQ(Lin_[first].n1, target) << "an end that lands on an existing point takes its number";
    EXPECT_TRUE(PointNear(End(first, 0), {-50, 0, 0}, 0));

    // Transforms that change nothing keep both numbers.
    const int32_t inPlane = MakeLine(Pt(0, 0, 10), Pt(100, 0, 60)); // in the World XZ plane
    // Both ends have y 0, so the mirror maps each onto itself. NPunt is kept as well, to catch
    // equal points being appended for ends that do not move.
    const LINE before = Lin_[inPlane];
    const Point3D one{1, 1, 1}, zero{0, 0, 0};
    const int32_t points = NPunt;
    EXPECT_EQ(MirrorLine(inPlane, 0), kTransformDone);
    EXPECT_EQ(ScaleLine(inPlane, &one), kTransformDone);
    EXPECT_EQ(MoveLine(inPlane, &zero), kTransformDone);
    EXPECT_EQ(Lin_[inPlane].n0, before.n0);
    EXPECT_EQ(Lin_[inPlane].n1, before.n1);
    EXPECT_EQ(NPunt, points);
}

TEST_F(LineOpsTest, CopiesOfRotateMirrorAndDuplicate) {
    const int32_t l = MakeLine(Pt(100, 0, 0), Pt(200, 0, 0), 3, kLineTypeCable);
    Lin_[l].flag = 7;
    Lin_[l].col = 12;
    const LINE original = Lin_[l];

    ASSERT_EQ(RotateLine(l, 1, Pi / 2), kTransformDone);
    ASSERT_EQ(NLin_, 2);
    EXPECT_EQ(Lin_[2].n0, original.n0) << "the copy stays where the line was";
    EXPECT_EQ(Lin_[2].n1, original.n1);
    EXPECT_EQ(Lin_[2].flag, 7);
    EXPECT_EQ(Lin_[2].layer, 3);
    EXPECT_NE(Lin_[2].rgn, Lin_[l].rgn);
    EXPECT_TRUE(PointNear(End(l, 1), {0, 200, 0}, 0.01f)) << "the line itself turns";

    ASSERT_EQ(MirrorLine(2, 1), kTransformDone);
    ASSERT_EQ(NLin_, 3);
    EXPECT_EQ(Lin_[3].n0, original.n0);
    EXPECT_TRUE(PointNear(End(2, 1), {200, 0, 0}, 0.01f)) << "y 0 mirrors onto itself";

    const Point3D v{0, 0, 50};
    ASSERT_EQ(DuplicateLine(1, &v), kTransformDone);
    ASSERT_EQ(NLin_, 4);
    EXPECT_TRUE(PointNear(End(4, 0), {0, 100, 50}, 0.01f)) << "the duplicate is the new last line";
    EXPECT_EQ(Lin_[4].col, 12);
    EXPECT_EQ(Lin_[4].type, kLineTypeCable);
    EXPECT_TRUE(PointNear(End(1, 0), {0, 100, 0}, 0.01f)) << "the source stays";
}

TEST_F(LineOpsTest, ExtrusionSweepsAFaceAlongTheVectorInUserAxes) {
    SetWorld({0, 0, 0}, 90); // Extr (100, 0, 0) in the UCS is the world +y
    Extr = Point3D{100, 0, 0};
    Face[0].colUP = 17;
    Face[0].layer = 2;
    const int32_t a = Pt(0, 0, 0), b = Pt(200, 0, 0);
    const int32_t l = MakeLine(a, b);
    ASSERT_EQ(ExtrudeLine(l), kTransformDone);
    ASSERT_EQ(NFace, 1);
    const FACE &f = Face[1];
    // Entry 0 is the vertex count. The swept points follow in reverse, b's before a's, so that the
    // outline does not cross itself.
    ASSERT_EQ(f.vertices[0], 4);
    EXPECT_EQ(f.vertices[1], a);
    EXPECT_EQ(f.vertices[2], b);
    EXPECT_TRUE(PointNear(PtWd[f.vertices[3]], {200, 100, 0}, 0.01f));
    EXPECT_TRUE(PointNear(PtWd[f.vertices[4]], {0, 100, 0}, 0.01f));
    EXPECT_EQ(f.holes[0], 0);
    EXPECT_EQ(f.colUP, 17) << "from the face template";
    EXPECT_EQ(f.layer, 2);
    EXPECT_EQ(f.vis, 1);
    EXPECT_TRUE(RgnHandleLive(f.rgn));
    // Origin the first end, X towards the second, the sweep on the positive Y side.
    EXPECT_TRUE(PointNear({f.ucs.OX, f.ucs.OY, f.ucs.OZ}, {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(PointNear({f.ucs.XX, f.ucs.XY, f.ucs.XZ}, {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(PointNear({f.ucs.ZX, f.ucs.ZY, f.ucs.ZZ}, {0, 0, 1}, 1e-6f));
    EXPECT_EQ(Lin_[l].n0, a) << "the line itself is unchanged";
}

TEST_F(LineOpsTest, FlatExtrusionsAreRefusedWithTheModelUnchanged) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(200, 0, 0));
    // The line runs along x, so only the part of Extr across it can give the face a width. That
    // part is 0 for the first three vectors, whatever their length or sign, and 0.004 for the
    // last, which is refused as well.
    for (const Point3D e :
         {Point3D{0, 0, 0}, Point3D{50, 0, 0}, Point3D{-300, 0, 0}, Point3D{0.005f, 0, 0.004f}}) {
        Extr = e;
        Alerts_Reset();
        const ModelState before = CaptureModel();
        EXPECT_EQ(ExtrudeLine(l), kTransformFailed) << e;
        EXPECT_TRUE(CaptureModel() == before) << e;
        EXPECT_STREQ(LastAlertKey(), kExtrudeFlatAlert) << e;
    }
}

TEST_F(LineOpsTest, RefusalsLeaveTheModelAsItWas) {
    const Point3D v{1, 2, 3};
    const int32_t l = 1;
    const std::vector<std::pair<const char *, std::function<int32_t()>>> ops = {
        {"move", [&] { return MoveLine(l, &v); }},
        {"scale", [&] { return ScaleLine(l, &v); }},
        {"rotate with copy", [&] { return RotateLine(l, 1, 0.5f); }},
        {"mirror with copy", [&] { return MirrorLine(l, 1); }},
        {"duplicate", [&] { return DuplicateLine(l, &v); }},
        {"extrude", [&] { return ExtrudeLine(l); }},
    };
    for (const auto &[what, op] : ops) {
        // Each growth failing in turn.
        ResetAllModelState();
        ASSERT_EQ(MakeLine(Pt(0, 0, 0), Pt(100, 0, 0)), l);
        // A count of at least 1 shows that the operation did reach a growth that could fail; with
        // 0 the case would have tested nothing. The lambda tells the helper which result is a
        // success.
        EXPECT_GE(ForEachGrowthFailure(op, [](int32_t r) { return r == kTransformDone; }), 1) << what;
        // The free-memory check refusing.
        ResetAllModelState();
        MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
        const ModelState before = CaptureModel();
        Mem_SetLargestBlock(0);
        EXPECT_EQ(op(), kTransformFailed) << what;
        Mem_Reset();
        EXPECT_TRUE(CaptureModel() == before) << what;
        EXPECT_STREQ(LastAlertKey(), "Error3") << what;
        // A damaged record: an end that names no point; numbers out of range.
        Lin_[l].n1 = NPunt + 5;
        // Captured after the damage, so the comparison also shows that a refused call leaves the
        // bad number as it is.
        const ModelState damaged = CaptureModel();
        EXPECT_EQ(op(), kTransformFailed) << what;
        EXPECT_TRUE(CaptureModel() == damaged) << what;
    }
    // Lines are numbered 1 to NLin_, so these are the nearest numbers outside on either side.
    EXPECT_EQ(MoveLine(0, &v), kTransformFailed);
    EXPECT_EQ(MoveLine(NLin_ + 1, &v), kTransformFailed);
}

} // namespace
