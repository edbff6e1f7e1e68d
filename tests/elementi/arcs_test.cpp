// Arcs: the points of CreateArc_ (circle and ellipse, the right-angle case), the sector polyline
// of the arc tool from picked points and template values, the vertex limit, and the undo snapshot
// that comes before the arc so that undo removes it.
#include "model_state.h"

#include "elementi/arcs.h"
#include "support/numeric.h"

#include "../fGraf3D/geometry_testing.h"

#include <cmath>

namespace {

class ArcTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Plin[0].rx = Plin[0].ry = Plin[0].ang = 0; // values from the picked points
    }
    static const Point3D &Vertex(int32_t p, int k) { return PtWd[Plin[p].vertices[k]]; }
};

TEST_F(ArcTest, QuarterCircleFromThreePoints) {
    PolygonEdgeNum = 4;
    const Point3D p[3] = {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}};
    ASSERT_EQ(BuildArc_(p, 3), 1);
    ASSERT_EQ(NPlin, 1);
    const PLIN &arc = Plin[1];
    EXPECT_EQ(arc.rx, 100.0f);
    EXPECT_EQ(arc.ry, 100.0f);
    EXPECT_FLOAT_EQ(arc.ang, 90.0f);
    EXPECT_EQ(arc.vertices[0], 7);
    const Point3D expected[8] = {{},
                                 {0, 0, 0},
                                 {100, 0, 0},
                                 {92.388f, 38.268f, 0},
                                 {70.711f, 70.711f, 0},
                                 {38.268f, 92.388f, 0},
                                 {0, 100, 0},
                                 {0, 0, 0}};
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(PointNear(Vertex(1, k), expected[k], 0.01f)) << k;
    EXPECT_EQ(arc.vertices[7], arc.vertices[1]) << "a closed sector";
    // The point at the right angle comes from (a cos t, b sin t): exactly on the Y axis.
    EXPECT_LT(std::fabs(Vertex(1, 6).x), 1e-4f);
    EXPECT_EQ(arc.vis, 1);
    EXPECT_EQ(Changed, 1);
}

TEST_F(ArcTest, FullCircleInTheUserPlaneAndTemplateEllipse) {
    // Two points: a full circle in the plane of the current user coordinate system (here the
    // world XZ plane), ending on its own first arc point.
    World = Sys3D{1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 0};
    PolygonEdgeNum = 8;
    const Point3D p[3] = {{10, 20, 30}, {60, 20, 30}, {0, 0, 0}};
    ASSERT_EQ(BuildArc_(p, 2), 1);
    const PLIN &circle = Plin[1];
    ASSERT_EQ(circle.vertices[0], 8 + 3);
    EXPECT_FLOAT_EQ(circle.ang, 360.0f);
    EXPECT_EQ(circle.vertices[10], circle.vertices[2]) << "the last arc point is the first";
    for (int k = 2; k <= 10; ++k) {
        EXPECT_NEAR(Vertex(1, k).y, 20.0f, 0.01f) << k;
        EXPECT_NEAR(DistPt3D(&Vertex(1, k), &p[0]), 50.0f, 0.01f) << k;
    }

    // Template radii 300 and 100 make an ellipse whatever the picked distance.
    ResetAllModelState();
    Plin[0].rx = 300;
    Plin[0].ry = 100;
    Plin[0].ang = 180;
    const Point3D q[3] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
    ASSERT_EQ(BuildArc_(q, 3), 1);
    const int n = Plin[1].vertices[0];
    ASSERT_EQ(n, 36 + 3);
    for (int k = 2; k < n; ++k) {
        const Point3D &v = Vertex(1, k);
        EXPECT_NEAR(v.x * v.x / 90000.0f + v.y * v.y / 10000.0f, 1.0f, 1e-3f) << k;
    }
    EXPECT_TRUE(PointNear(Vertex(1, n - 1), {-300, 0, 0}, 0.01f)) << "half a turn ends on -X";
}

TEST_F(ArcTest, RefusedArcsChangeNothing) {
    struct Case {
        const char *what;
        Point3D p[3];
        int32_t given;
        int32_t mode;
    };
    const Case cases[] = {
        {"collinear points", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, 3, 1},
        {"no radius", {{5, 5, 0}, {5, 5, 0}, {0, 50, 0}}, 3, 1},
        {"no radius, two points", {{5, 5, 0}, {5, 5, 0}, {0, 50, 0}}, 2, 1},
        {"cancelled", {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}}, 0, 1},
        {"another mode", {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}}, 3, 2},
        {"not finite", {{0, 0, 0}, {INFINITY, 0, 0}, {0, 50, 0}}, 3, 1},
    };
    for (const Case &c : cases) {
        PolygonMode = c.mode;
        const ModelState before = CaptureModel();
        EXPECT_EQ(BuildArc_(c.p, c.given), 0) << c.what;
        EXPECT_TRUE(CaptureModel() == before) << c.what << ": no arc, no snapshot";
        EXPECT_EQ(Changed, 0) << c.what;
    }
}

TEST_F(ArcTest, UndoSnapshotOnlyForAnArcAndMemoryRefusals) {
    const Point3D p[3] = {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}};
    const int failures =
        ForEachGrowthFailure([&] { return BuildArc_(p, 3); }, [](int32_t r) { return r == 1; });
    EXPECT_GE(failures, 2) << "the point reserve and the table growth";
    EXPECT_EQ(UndoSnapshotCount(), 1) << "one snapshot, written for the arc that was made";
    EXPECT_EQ(NPlin, 1);
}

TEST_F(ArcTest, TheVertexLimitIsNeverPassed) {
    // A setting beyond the dialog's range (a damaged project) is held to 92 segments: 95 vertices.
    PolygonEdgeNum = 500;
    const Point3D p[3] = {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}};
    ASSERT_EQ(BuildArc_(p, 3), 1);
    EXPECT_EQ(Plin[1].vertices[0], kPlinMaxVertices);

    // CreateArc_ refuses a list that would not fit, appending nothing.
    PLIN start = Plin[0];
    start.rx = start.ry = 50;
    start.ang = 90;
    start.vertices[0] = 1;
    start.vertices[1] = static_cast<uint16_t>(Pt(0, 0, 0));
    ASSERT_EQ(AddPlin2List(&start), 0);
    Sys3D frame;
    UcsToIdentity(&frame);
    const ModelState before = CaptureModel();
    EXPECT_EQ(CreateArc_(NPlin, frame, 93), 0);
    EXPECT_EQ(CreateArc_(NPlin, frame, 0), 0);
    EXPECT_EQ(CreateArc_(NPlin + 1, frame, 4), 0);
    Plin[NPlin].ry = 0;
    EXPECT_EQ(CreateArc_(NPlin, frame, 4), 0) << "a zero radius";
    Plin[NPlin].ry = 50;
    EXPECT_TRUE(CaptureModel() == before);
    EXPECT_EQ(CreateArc_(NPlin, frame, 92), 1);
    EXPECT_EQ(Plin[NPlin].vertices[0], kPlinMaxVertices);
}

} // namespace
