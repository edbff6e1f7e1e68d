// Parallel offsets: the line's frame through the line and the world origin (the side of a positive
// distance is the origin's side), mitred polyline corners, closed outlines, the error and refusal cases, and the user
// coordinate system left behind.
#include "model_state.h"

#include "elementi/offsets.h"

#include "../fGraf3D/geometry_testing.h"

#include <vector>

namespace {

// Writes polylines into the model and reads them back as coordinates, so that the tests can
// compare shapes without regard to point numbers. A polyline keeps its vertex count in vertices[0]
// and its point numbers from vertices[1] on. OffsetLineBy and OffsetPlinBy return 1 when they have
// made the new element and 0 when they have refused.
class OffsetTest : public ModelTest {
protected:
    static std::vector<Point3D> Coords(int32_t p) {
        std::vector<Point3D> out;
        for (int k = 1; k <= Plin[p].vertices[0]; ++k)
            out.push_back(PtWd[Plin[p].vertices[k]]);
        return out;
    }
    static int32_t MakePlinAt(std::initializer_list<Point3D> pts) {
        PLIN p{};
        for (const Point3D &q : pts)
            p.vertices[++p.vertices[0]] = static_cast<uint16_t>(AddPt3D2List(q));
        // AddPlin2List returns 0 on success, and the new polyline is then the last one. A failure
        // gives 0 here, which is no polyline number, as the table is used from 1.
        return AddPlin2List(&p) == 0 ? NPlin : 0;
    }
    static ::testing::AssertionResult SameChain(const std::vector<Point3D> &got,
                                                const std::vector<Point3D> &want) {
        // The lengths are compared first, since the loop indexes want by the size of got. The
        // messages number the vertices from 1, as the polyline does.
        if (got.size() != want.size())
            return ::testing::AssertionFailure() << got.size() << " vertices instead of " << want.size();
        for (std::size_t k = 0; k < got.size(); ++k)
            if (!PointNear(got[k], want[k], 0.01f))
                return ::testing::AssertionFailure()
                       << "vertex " << k + 1 << ": " << got[k] << " instead of " << want[k];
        return ::testing::AssertionSuccess();
    }
};

TEST_F(OffsetTest, LinesOffsetToTheLeftInTheirOwnPlane) {
    struct Case {
        const char *what;
        Point3D a, b;
        float d;
        Point3D a2, b2;
    };
    // A distance of 50 moves the line at y = 100 to y = 50, nearer the origin, and -50 moves it to
    // y = 150. The vertical line at x = 100 moves by 10 to x = 90 in the same way.
    const Case cases[] = {
        // From the origin the third point is (a.y, b.x, 0) = (0, 100, 0).
        {"along x from the origin", {0, 0, 0}, {100, 0, 0}, 50, {0, 50, 0}, {100, 50, 0}},
        // A positive distance goes towards the world origin.
        {"along x away from the origin", {100, 100, 0}, {200, 100, 0}, 50, {100, 50, 0}, {200, 50, 0}},
        {"negative distance", {100, 100, 0}, {200, 100, 0}, -50, {100, 150, 0}, {200, 150, 0}},
        {"sloping line: in the vertical plane through it",
         {0, 0, 0},
         {100, 0, 100},
         10,
         {0, 10, 0},
         {100, 10, 100}},
        {"vertical line: in the plane through the origin", {100, 0, 0}, {100, 0, 100}, 10, {90, 0, 0}, {90, 0, 100}},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        // Layer 4 and the cable type are set so that they can be looked for on the new line.
        const int32_t l = MakeLine(AddPt3D2List(c.a), AddPt3D2List(c.b), 4, kLineTypeCable);
        ASSERT_EQ(OffsetLineBy(l, c.d), 1) << c.what;
        ASSERT_EQ(NLin_, 2) << c.what;
        EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[2].n0)], c.a2, 0.01f)) << c.what;
        EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[2].n1)], c.b2, 0.01f)) << c.what;
        EXPECT_EQ(Lin_[2].layer, 4) << c.what;
        EXPECT_EQ(Lin_[2].type, kLineTypeCable) << c.what;
        EXPECT_EQ(Lin_[2].vis, 1) << c.what;
        EXPECT_EQ(UndoSnapshotCount(), 1) << c.what;
        EXPECT_EQ(Changed, 1) << c.what;
        // The line's frame stays the user coordinate system, following no element.
        EXPECT_EQ(ucsN, -1) << c.what;
        EXPECT_TRUE(PointNear({World.OX, World.OY, World.OZ}, c.a, 1e-4f)) << c.what;
    }
}

TEST_F(OffsetTest, TheFrameDoesNotDependOnTheUserCoordinateSystem) {
    // The same line offset from two user systems that differ only by their origin.
    for (const Point3D origin : {Point3D{0, 0, 0}, Point3D{500, -300, 40}}) {
        ResetAllModelState();
        // The axes are turned a quarter about Z and only the origin varies. If the side were taken
        // from the second origin, (500, -300, 40), the plane would tilt and the new line would
        // rise to about z = 2, far outside the tolerance of 0.01.
        World = Sys3D{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, origin.x, origin.y, origin.z};
        UcsAllign(&World);
        const int32_t l = MakeLine(Pt(100, 100, 0), Pt(200, 100, 0));
        ASSERT_EQ(OffsetLineBy(l, 20), 1);
        EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[2].n0)], {100, 80, 0}, 0.01f)) << origin;
    }
}

TEST_F(OffsetTest, LineRefusals) {
    const int32_t p = Pt(10, 10, 0);
    const int32_t zero = MakeLine(p, p);
    // A line without length must leave the user system alone, whereas a refused distance further
    // down comes after the frame has been set.
    const Sys3D world = World;
    ModelState before = CaptureModel();
    EXPECT_EQ(OffsetLineBy(zero, 10), 0);
    EXPECT_EQ(BeepCount(), 1) << "a line without length has no frame";
    EXPECT_EQ(0, std::memcmp(&World, &world, sizeof world)) << "and the user system stays";
    EXPECT_EQ(OffsetLineBy(NLin_ + 1, 10), 0);
    EXPECT_TRUE(CaptureModel() == before);
    // A line through the world origin lies in one line with its third point: no frame, a beep.
    for (const auto &[a, b] : {std::pair{Point3D{-100, 0, 0}, Point3D{100, 0, 0}},
                               std::pair{Point3D{0, 0, 0}, Point3D{0, 0, 100}}}) {
        ResetAllModelState();
        // In the first pair the origin lies between the ends. In the second the line starts at the
        // origin, and the third point (a.y, b.x, 0) is (0, 0, 0), the start itself, so neither
        // pair spans a plane.
        const int32_t through = MakeLine(Pt(a.x, a.y, a.z), Pt(b.x, b.y, b.z));
        const ModelState was = CaptureModel();
        // Beeps are counted from here, so the check does not depend on whether the reset clears
        // the counter.
        const int beeps = BeepCount();
        EXPECT_EQ(OffsetLineBy(through, 10), 0) << a;
        EXPECT_EQ(BeepCount(), beeps + 1) << a;
        EXPECT_TRUE(CaptureModel() == was) << a;
    }
    ResetAllModelState();
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    before = CaptureModel();

    for (const float d : {0.0f, NAN, INFINITY}) {
        EXPECT_EQ(OffsetLineBy(l, d), 0) << d;
        EXPECT_TRUE(CaptureModel() == before) << d;
        EXPECT_EQ(ucsN, -1) << "the frame is the user system already";
    }
    // The offset is run under failing growth, with 1 as the result that means success. Asking for
    // at least 1 keeps the check from passing without a failure having been tried.
    EXPECT_GE(ForEachGrowthFailure([&] { return OffsetLineBy(l, 25); }, [](int32_t r) { return r == 1; }), 1);
}

TEST_F(OffsetTest, PolylineCornersAreMitred) {
    struct Case {
        const char *what;
        std::vector<Point3D> pts;
        float d;
        std::vector<Point3D> want;
    };
    // In the L the side y = 0 moves to y = 10 and the side x = 100 to x = 90; they meet at (90,
    // 10), while the open ends shift square to their segments. At the acute corner the moved side
    // x + y = 85.858 meets y = 10 at x = 75.858.
    const std::vector<Case> cases = {
        {"an L", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 10, {{0, 10, 0}, {90, 10, 0}, {90, 100, 0}}},
        {"a straight run keeps its middle vertex",
         {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {100, 100, 0}},
         10,
         {{0, 10, 0}, {90, 10, 0}, {90, 50, 0}, {90, 100, 0}}},
        {"outwards",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}},
         -10,
         {{0, -10, 0}, {110, -10, 0}, {110, 100, 0}}},
        {"a closed square gets a closing corner",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}},
         10,
         {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}, {10, 10, 0}}},
        // The slanted side x + y = 100 moves in to x + y = 100 - 10 * sqrt(2) = 85.858.
        {"a closed triangle gets a closing corner",
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 0}},
         10,
         {{10, 10, 0}, {75.858f, 10, 0}, {10, 75.858f, 0}, {10, 10, 0}}},
        {"an acute corner is mitred beyond the segments",
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}},
         10,
         {{0, 10, 0}, {75.858f, 10, 0}, {-7.071f, 92.929f, 0}}},
        {"a repeated vertex is no segment",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100, 0}, {0, 100, 0}},
         10,
         {{0, 10, 0}, {90, 10, 0}, {90, 90, 0}, {0, 90, 0}}},
        {"two vertices: the segment's own frame", {{0, 0, 0}, {100, 0, 0}}, 10, {{0, 10, 0}, {100, 10, 0}}},
        // The crossing test takes lines less than 1 cm apart across as parallel; these still meet.
        {"a nearly straight bend still meets",
         {{0, 0, 0}, {100, 0, 0}, {200, 0.5f, 0}, {200, 100, 0}},
         10,
         {{0, 10, 0}, {99.975f, 10, 0}, {190, 10.45f, 0}, {190, 100, 0}}},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        PLIN t{};
        for (const Point3D &q : c.pts)
            t.vertices[++t.vertices[0]] = static_cast<uint16_t>(AddPt3D2List(q));
        // The two attributes fare differently: rx is 0 on the new polyline, while col is carried
        // over.
        t.rx = 30;
        t.col = 5;
        ASSERT_EQ(AddPlin2List(&t), 0);
        ASSERT_EQ(OffsetPlinBy(1, c.d), 1) << c.what;
        ASSERT_EQ(NPlin, 2) << c.what;
        EXPECT_TRUE(SameChain(Coords(2), c.want)) << c.what;
        EXPECT_EQ(Plin[2].rx, 0.0f) << c.what;
        EXPECT_EQ(Plin[2].col, 5) << c.what;
        // A closed result must end on the very point number it starts with; two separate points in
        // one place would pass the coordinate comparison above but not this one. Comparing x and y
        // is enough, as the cases lie in z = 0.
        if (c.pts.front().x == c.pts.back().x && c.pts.front().y == c.pts.back().y) {
            EXPECT_EQ(Plin[2].vertices[1], Plin[2].vertices[Plin[2].vertices[0]]) << c.what << ": closed";
        }
        EXPECT_EQ(UndoSnapshotCount(), 1) << c.what;
    }
}

TEST_F(OffsetTest, PolylineRefusals) {
    // Turning back on itself: the stop alert, nothing made, no snapshot (the previous undo stays).
    const int32_t back = MakePlinAt({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {100, 0, 0}});
    ModelState before = CaptureModel();
    EXPECT_EQ(OffsetPlinBy(back, 10), 0);
    EXPECT_STREQ(LastAlertKey(), "Error21");
    EXPECT_TRUE(CaptureModel() == before);

    // First three vertices collinear: the beep.
    const int32_t straight = MakePlinAt({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    before = CaptureModel();
    EXPECT_EQ(OffsetPlinBy(straight, 10), 0);
    // The count covers the whole test, so 1 also shows that the polyline turning back on itself
    // gave no beep.
    EXPECT_EQ(BeepCount(), 1);
    // A later vertex 1.5 cm off the plane: refused without a message.
    const int32_t bent = MakePlinAt({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 1.5f}});
    before = CaptureModel();
    const int alerts = AlertCount();
    EXPECT_EQ(OffsetPlinBy(bent, 10), 0);
    EXPECT_EQ(AlertCount(), alerts);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_TRUE(CaptureModel() == before);
    // 0.9 cm off is still planar.
    const int32_t nearly = MakePlinAt({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0.9f}});
    // With the case before it, this puts the planarity limit between 0.9 and 1.5 cm. The offset
    // succeeds and adds a polyline, so the model has to be captured again below.
    EXPECT_EQ(OffsetPlinBy(nearly, 10), 1);

    // A closed 68 cm square offset inwards by 34: every corner is its centre.
    const int32_t square = MakePlinAt({{0, 0, 0}, {68, 0, 0}, {68, 68, 0}, {0, 68, 0}, {0, 0, 0}});
    before = CaptureModel();
    // 68 - 2 x 34 leaves a side of 0, which is refused with a beep; 33 leaves a side of 2.
    EXPECT_EQ(OffsetPlinBy(square, 34), 0);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_TRUE(CaptureModel() == before);
    EXPECT_EQ(OffsetPlinBy(square, 33), 1) << "a 2 cm square is still one";

    const int32_t l = MakePlinAt({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    EXPECT_EQ(OffsetPlinBy(l, 0), 0);
    EXPECT_GE(ForEachGrowthFailure([&] { return OffsetPlinBy(l, 5); }, [](int32_t r) { return r == 1; }), 1);
}

} // namespace
