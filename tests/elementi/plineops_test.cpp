// Polyline transforms, extrusion into faces and explosion into lines: vertex computations, arc
// values kept or cleared, copies, the faces and lines made, and refusals that leave the model as
// it was.
#include "model_state.h"

#include "elementi/vertexedit.h"

#include "../fGraf3D/geometry_testing.h"

namespace {

// Records, vertices and points count from 1. Slot 0 of a vertex list holds the number of vertices
// and the slots after it hold indices into PtWd, so an outline's shape lives in shared points and
// not in the record.
class PlinOpsTest : public ModelTest {
protected:
    // Resolves slot k through the point table at each call, so a check made after an operation
    // reads the moved coordinates. With ClosedSquare, k = 3 gives (100, 100, 0); k = 0 would
    // misread the count as a point index.
    static const Point3D &Vertex(int32_t p, int k) { return PtWd[Plin[p].vertices[k]]; }

    // The closed square (0,0,0), (100,0,0), (100,100,0), (0,100,0), back to the first point.
    static int32_t ClosedSquare() {
        const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0), d = Pt(0, 100, 0);
        // The first point's index is repeated, not its coordinates: five vertices name four points
        // and bound four segments.
        return MakePlin({a, b, c, d, a});
    }
};

TEST_F(PlinOpsTest, TransformsMoveEveryVertexAndKeepTheArcUnlessScaled) {
    struct Case {
        const char *what;
        std::function<int32_t(int32_t)> op;
        Point3D third; // where vertex 3, (100, 100, 0), goes
        bool arcKept;
    };
    // The scale doubles x only, so (100, 100, 0) goes to (200, 100, 0). A factor of one moves
    // nothing, yet it still has to clear the arc.
    const Point3D v{10, 0, 5}, s{2, 1, 1}, one{1, 1, 1};
    const Case cases[] = {
        {"move", [&](int32_t i) { return MovePlin(i, &v); }, {110, 100, 5}, true},
        {"scale", [&](int32_t i) { return ScalePlin(i, &s); }, {200, 100, 0}, false},
        {"scale by one", [&](int32_t i) { return ScalePlin(i, &one); }, {100, 100, 0}, false},
        {"rotate", [](int32_t i) { return RotatePlin(i, 0, Pi / 2); }, {-100, 100, 0}, true},
        {"mirror", [](int32_t i) { return MirrorPlin(i, 0); }, {100, -100, 0}, true},
    };
    for (const Case &c : cases) {
        // Each case moves the points, so each starts from an empty model and a new square;
        // otherwise the expected positions would build on the case before.
        ResetAllModelState();
        const int32_t p = ClosedSquare();
        // Nonzero arc values are needed here, or a cleared arc would look the same as a kept one.
        Plin[p].rx = 300;
        Plin[p].ry = 100;
        Plin[p].ang = 45;
        const PLIN before = Plin[p];
        ASSERT_EQ(c.op(p), kTransformDone) << c.what;
        EXPECT_TRUE(PointNear(Vertex(p, 3), c.third, 0.01f)) << c.what;
        // Slots 5 and 1 are compared as indices. Separate points at equal coordinates would not
        // pass, because the outline is closed by sharing one point.
        EXPECT_EQ(Plin[p].vertices[5], Plin[p].vertices[1]) << c.what << ": still closed";
        EXPECT_EQ(Plin[p].rx, c.arcKept ? 300.0f : 0.0f) << c.what;
        EXPECT_EQ(Plin[p].ang, c.arcKept ? 45.0f : 0.0f) << c.what;
        if (std::string(c.what) == "scale by one") {
            EXPECT_EQ(0, std::memcmp(Plin[p].vertices, before.vertices, sizeof before.vertices));
        }
    }
}

TEST_F(PlinOpsTest, CopiesStayAndTheDuplicateIsTheNewLast) {
    const int32_t p = ClosedSquare();
    Plin[p].col = 9;
    Plin[p].vis = 0;
    const PLIN original = Plin[p];
    // With the copy argument 1 the record that was passed in is the one that turns, half a turn
    // taking (100, 100, 0) to (-100, -100, 0). The new record 2 holds the old vertex indices and
    // stays in place.
    ASSERT_EQ(RotatePlin(p, 1, Pi), kTransformDone);
    ASSERT_EQ(NPlin, 2);
    EXPECT_EQ(0, std::memcmp(Plin[2].vertices, original.vertices, sizeof original.vertices));
    EXPECT_EQ(Plin[2].vis, 0) << "the copy keeps the polyline's visibility";
    EXPECT_TRUE(PointNear(Vertex(p, 3), {-100, -100, 0}, 0.01f));
    ASSERT_EQ(MirrorPlin(2, 1), kTransformDone);
    EXPECT_EQ(NPlin, 3);
    const Point3D v{0, 0, 300};
    // Duplicating moves the new record and not its source. Polyline 4 reaching (100, 100, 300)
    // also shows that polyline 3, the copy left by the mirror, still stood at (100, 100, 0).
    ASSERT_EQ(DuplicatePlin(3, &v), kTransformDone);
    ASSERT_EQ(NPlin, 4);
    EXPECT_TRUE(PointNear(Vertex(4, 3), {100, 100, 300}, 0.01f));
    EXPECT_EQ(Plin[4].col, 9);
    EXPECT_NE(Plin[4].rgn, Plin[3].rgn);
}

TEST_F(PlinOpsTest, ExtrusionMakesOneFacePerSegment) {
    const int32_t p = ClosedSquare();
    // ExtrudePlin takes no vector argument; it reads the global Extr, which therefore has to be
    // set before the call.
    Extr = Point3D{0, 0, 250};
    ASSERT_EQ(ExtrudePlin(p), kTransformDone);
    ASSERT_EQ(NFace, 4);
    for (int32_t f = 1; f <= 4; ++f) {
        const FACE &face = Face[f];
        ASSERT_EQ(face.vertices[0], 4);
        EXPECT_EQ(face.vertices[1], Plin[p].vertices[f]);
        EXPECT_EQ(face.vertices[2], Plin[p].vertices[f + 1]);
        // A face runs k, k + 1, then back over the swept edge, so slot 3 lies above the segment's
        // end and slot 4 above its start.
        const Point3D top1 = PtWd[face.vertices[3]], top0 = PtWd[face.vertices[4]];
        EXPECT_TRUE(PointNear(top1, MovedPt3D(Vertex(p, f + 1), Extr), 0.01f)) << f;
        EXPECT_TRUE(PointNear(top0, MovedPt3D(Vertex(p, f), Extr), 0.01f)) << f;
        // X from vertex k + 1 towards vertex k; origin the centroid; the normal looks outwards
        // for this counter-clockwise square.
        Point3D x;
        // For the first segment this is (0, 0, 0) minus (100, 0, 0), normalized to (-1, 0, 0). The
        // z part can be 0 because the square lies flat.
        NormalizePt3D(Point3D{Vertex(p, f).x - Vertex(p, f + 1).x, Vertex(p, f).y - Vertex(p, f + 1).y, 0},
                      &x);
        EXPECT_TRUE(PointNear({face.ucs.XX, face.ucs.XY, face.ucs.XZ}, x, 1e-5f)) << f;
        Point3D centre;
        const Point3D corners[4] = {Vertex(p, f), Vertex(p, f + 1), top1, top0};
        GravityPt3D(&centre, corners, 4);
        EXPECT_TRUE(PointNear({face.ucs.OX, face.ucs.OY, face.ucs.OZ}, centre, 1e-3f)) << f;
    }
    // Face 4 ends at the first vertex, so its slot 3 is the point that face 1 already made in slot
    // 4. With such sharing the four square points grow to 8.
    EXPECT_EQ(Face[4].vertices[3], Face[1].vertices[4]) << "the swept points are shared";
    EXPECT_EQ(NPunt, 8);
    // The swept points are appended in the order the faces' vertices ask for them: (k + 1) + E,
    // then k + E.
    const std::vector<uint16_t> order{Face[1].vertices[3], Face[1].vertices[4], Face[2].vertices[3],
                                      Face[3].vertices[3]};
    // Face 1 runs from point 1 to point 2 and so makes 2 + E as point 5, then 1 + E as point 6.
    // Faces 2 and 3 each add only their far end, 7 and 8.
    EXPECT_EQ(order, (std::vector<uint16_t>{5, 6, 7, 8}));

    // A repeated vertex is no segment; one vertex makes nothing and succeeds.
    ResetAllModelState();
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0);
    MakePlin({a, a, b});
    MakePlin({a});
    ASSERT_EQ(ExtrudePlin(1), kTransformDone);
    EXPECT_EQ(NFace, 1);
    ASSERT_EQ(ExtrudePlin(2), kTransformDone);
    EXPECT_EQ(NFace, 1);
}

TEST_F(PlinOpsTest, FlatExtrusionIsRefusedWhole) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 0, 100);
    const int32_t p = MakePlin({a, b, c}); // the second segment runs along z
    // The zero vector sweeps no area from either segment. (0, 0, 50) would give a good face on the
    // first segment but is parallel to the second, and that one flat face has to refuse the first
    // one too.
    for (const Point3D e : {Point3D{0, 0, 0}, Point3D{0, 0, 50}}) {
        Extr = e;
        const ModelState before = CaptureModel();
        EXPECT_EQ(ExtrudePlin(p), kTransformFailed) << e;
        EXPECT_TRUE(CaptureModel() == before) << e;
        EXPECT_STREQ(LastAlertKey(), kExtrudeFlatAlert);
    }
}

TEST_F(PlinOpsTest, ExplosionMakesOneLinePerSegment) {
    const int32_t p = ClosedSquare();
    Plin[p].col = 6;
    Plin[p].type = kLineTypeCable;
    Plin[p].thick = 3;
    Plin[p].layer = 2;
    // Record 0 is the template for new lines; the odd value 11 tells its flag word apart from a
    // default.
    Lin_[0].flag = 11;
    // The explosion removes the polyline, so its vertex list is copied first for the comparisons
    // below.
    const PLIN square = Plin[p];
    Select(kKindPlin, {p});
    ASSERT_EQ(ExplodePlin(p), 1);
    EXPECT_EQ(NPlin, 0);
    ASSERT_EQ(NLin_, 4);
    for (int32_t l = 1; l <= 4; ++l) {
        EXPECT_EQ(Lin_[l].n0, square.vertices[l]);
        EXPECT_EQ(Lin_[l].n1, square.vertices[l + 1]);
        EXPECT_EQ(Lin_[l].col, 6);
        EXPECT_EQ(Lin_[l].type, kLineTypeCable);
        EXPECT_EQ(Lin_[l].thick, 3);
        EXPECT_EQ(Lin_[l].layer, 2);
        EXPECT_EQ(Lin_[l].flag, 11) << "the flag word comes from the line template";
        EXPECT_EQ(Lin_[l].vis, 1);
    }
    EXPECT_EQ(Lin_[4].n1, square.vertices[1]) << "the last line ends at the first point";
    // One region for each line and none left over from the removed polyline.
    EXPECT_EQ(LiveRgnCount(), 4u);
}

TEST_F(PlinOpsTest, RefusalsLeaveTheModelAsItWas) {
    const Point3D v{1, 2, 3};
    // Every operation works on record 1, the index ClosedSquare gets after a reset. ExplodePlin
    // returns 1 on success, so its result is mapped to the transform codes to share the checks.
    const std::vector<std::pair<const char *, std::function<int32_t()>>> ops = {
        {"move", [&] { return MovePlin(1, &v); }},
        {"scale", [&] { return ScalePlin(1, &v); }},
        {"rotate with copy", [&] { return RotatePlin(1, 1, 0.5f); }},
        {"mirror with copy", [&] { return MirrorPlin(1, 1); }},
        {"duplicate", [&] { return DuplicatePlin(1, &v); }},
        {"extrude", [&] { return ExtrudePlin(1); }},
        {"explode", [&] { return ExplodePlin(1) ? kTransformDone : kTransformFailed; }},
    };
    for (const auto &[what, op] : ops) {
        ResetAllModelState();
        ClosedSquare();
        EXPECT_GE(ForEachGrowthFailure(op, [](int32_t r) { return r == kTransformDone; }), 1) << what;
        for (const std::size_t block : {0u, 300u, 3000u}) {
            ResetAllModelState();
            ClosedSquare();
            const ModelState before = CaptureModel();
            Mem_SetLargestBlock(block);
            const int32_t r = op();
            // The memory limit is lifted before the comparison, so it bears on the operation
            // alone.
            Mem_Reset();
            // Some operations may fit in the allowed block and succeed; only a refusal has to
            // leave the model unchanged.
            if (r != kTransformDone) {
                EXPECT_TRUE(CaptureModel() == before) << what << " " << block;
                EXPECT_STREQ(LastAlertKey(), "Error3") << what << " " << block;
            }
        }
        // Damaged records: a vertex that names no point, a count above the list.
        for (const uint16_t bad : {uint16_t(1000), uint16_t(0)}) {
            ResetAllModelState();
            ClosedSquare();
            Plin[1].vertices[3] = bad;
            // Captured after the damage, so a refusal must leave even the bad index as it found
            // it. 1000 lies beyond the four points and 0 lies below the first.
            const ModelState before = CaptureModel();
            EXPECT_EQ(op(), kTransformFailed) << what;
            EXPECT_TRUE(CaptureModel() == before) << what;
        }
        ResetAllModelState();
        ClosedSquare();
        Plin[1].vertices[0] = 200;
        EXPECT_EQ(op(), kTransformFailed) << what;
    }
}

} // namespace
