// Conversions of faces: into a closed polyline, from a planar polyline, and into a hole of the
// face that contains it, with the colour and layer rules and the refusals that change nothing.
#include "model_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class FaceConvTest : public ModelTest {
protected:
};

// ---- Face to polyline ----

TEST_F(FaceConvTest, ExplodeGivesAClosedPolylineAndDeletesTheFaceWithItsHoles) {
    Plin[0].type = 1;
    Plin[0].thick = 3;
    const int32_t other = MakeSquareFace(500, 0, 50);
    MakeHole(other, {Pt(510, 10, 0), Pt(520, 10, 0), Pt(520, 20, 0)});
    const int32_t f = MakeSquareFace(0, 0, 200);
    MakeHole(f, {Pt(20, 20, 0), Pt(60, 20, 0), Pt(40, 60, 0)});
    MakeHole(f, {Pt(120, 120, 0), Pt(160, 120, 0), Pt(140, 160, 0)});
    Face[f].colUP = 9;
    Face[f].layer = 5;
    const FACE face = Face[f];

    ASSERT_EQ(ExplodeFace(f), 1);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NHole, 1);
    EXPECT_EQ(Hole[1].ownN, 1) << "the other face keeps its hole";
    ASSERT_EQ(NPlin, 1);
    const PLIN &p = Plin[1];
    ASSERT_EQ(p.vertices[0], 5);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(p.vertices[k], face.vertices[k]);
    EXPECT_EQ(p.vertices[5], face.vertices[1]);
    EXPECT_EQ(p.col, 10);
    EXPECT_EQ(p.layer, 5);
    EXPECT_EQ(p.vis, 1);
    EXPECT_EQ(p.type, 1);
    EXPECT_EQ(p.thick, 3);
    EXPECT_NE(p.rgn, 0u);
}

TEST_F(FaceConvTest, ExplodingA95VertexFaceLeavesThePolylineOpen) {
    FACE r{};
    r.vertices[0] = kFaceMaxVertices;
    for (int k = 1; k <= kFaceMaxVertices; ++k) {
        const double a = 2 * 3.141592653589793 * k / kFaceMaxVertices;
        r.vertices[k] = uint16_t(Pt(float(500 * std::cos(a)), float(500 * std::sin(a)), 0));
    }
    ASSERT_EQ(AddFace2List(&r), kFaceAdded);
    ASSERT_EQ(ExplodeFace(1), 1);
    ASSERT_EQ(Plin[1].vertices[0], kFaceMaxVertices);
    EXPECT_EQ(Plin[1].vertices[kFaceMaxVertices], r.vertices[kFaceMaxVertices]);
}

TEST_F(FaceConvTest, ExplodeRefusals) {
    MakeSquareFace(0, 0, 100);
    const FACE before = Face[1];
    Mem_SetLargestBlock(sizeof(PLIN) - 1);
    EXPECT_EQ(ExplodeFace(1), 0);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    Mem_Reset();
    Mem_FailResizesAfter(0);
    EXPECT_EQ(ExplodeFace(1), 0);
    Mem_Reset();
    EXPECT_EQ(ExplodeFace(2), 0);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NPlin, 0);
    EXPECT_EQ(Plin.Records(), 1);
    EXPECT_EQ(std::memcmp(&Face[1], &before, sizeof(FACE)), 0);
}

// ---- Polyline to face ----

TEST_F(FaceConvTest, JoinAClosedSquare) {
    Face[0].grid0 = 40;
    const int32_t a = Pt(0, 0, 100), b = Pt(200, 0, 100), c = Pt(200, 100, 100), d = Pt(0, 100, 100);
    const int32_t p = MakePlin({a, b, c, d, a}, 6);
    Plin[p].col = 5;
    ASSERT_EQ(JoinFace(&Plin[p]), 1);
    EXPECT_EQ(Plin[p].vertices[0], 4) << "the closing entry left the polyline's list";
    ASSERT_EQ(NFace, 1);
    const FACE &f = Face[1];
    ASSERT_EQ(f.vertices[0], 4);
    EXPECT_EQ(f.vertices[1], a);
    EXPECT_EQ(f.vertices[4], d);
    EXPECT_EQ(f.holes[0], 0);
    EXPECT_EQ(f.colUP, 4);
    EXPECT_EQ(f.colDN, 4);
    EXPECT_EQ(f.layer, 6);
    EXPECT_EQ(f.vis, 1);
    EXPECT_EQ(f.grid0, 40);
    EXPECT_NE(f.rgn, 0u);
    EXPECT_NEAR(f.ucs.OX, 100, 1e-4);
    EXPECT_NEAR(f.ucs.OY, 50, 1e-4);
    EXPECT_NEAR(f.ucs.OZ, 100, 1e-4);
    EXPECT_NEAR(f.ucs.ZZ, 1, 1e-6);
    EXPECT_NEAR(f.ucs.ZD, -100, 1e-4);
}

TEST_F(FaceConvTest, JoinColoursAndRefusals) {
    struct Case {
        const char *what;
        std::vector<Point3D> pts;
        int32_t col;
        int32_t expected; // result; colour when 1
        int32_t colour;
        void (*fault)();
    } cases[] = {
        {"open triangle", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, 5, 1, 4, [] {}},
        {"negative colour", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, -8, 1, 7, [] {}},
        {"colour 0 held to the palette", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, 0, 1, 0, [] {}},
        {"first three collinear", {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {0, 100, 0}}, 5, 0, 0, [] {}},
        {"a vertex 1.5 cm off the plane",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 1.5f}, {0, 100, 0}},
         5,
         0,
         0,
         [] {}},
        {"two vertices", {{0, 0, 0}, {100, 0, 0}}, 5, 0, 0, [] {}},
        {"closed over three entries", {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}}, 5, 0, 0, [] {}},
        {"the face table cannot grow",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}},
         5,
         0,
         0,
         [] { Mem_FailResizesAfter(0); }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        PLIN p{};
        p.col = c.col;
        p.vertices[0] = uint16_t(c.pts.size());
        for (std::size_t k = 0; k < c.pts.size(); ++k)
            p.vertices[k + 1] = uint16_t(Pt(c.pts[k].x, c.pts[k].y, c.pts[k].z));
        const PLIN before = p;
        c.fault();
        EXPECT_EQ(JoinFace(&p), c.expected) << c.what;
        Mem_Reset();
        if (c.expected) {
            EXPECT_EQ(Face[1].colUP, c.colour) << c.what;
        } else {
            EXPECT_EQ(NFace, 0) << c.what;
            EXPECT_EQ(Face.Records(), 1) << c.what;
            EXPECT_EQ(std::memcmp(&p, &before, sizeof(PLIN)), 0) << c.what;
        }
    }
    EXPECT_EQ(JoinFace(nullptr), 0);
}

// ---- Face to hole ----

TEST_F(FaceConvTest, FaceToHoleWhicheverFaceIsNamedFirst) {
    for (bool largerFirst : {true, false}) {
        ResetAllModelState();
        const int32_t big = MakeSquareFace(0, 0, 1000);
        const int32_t small = MakeSquareFace(100, 100, 200);
        Face[small].colUP = 9;
        const FACE smallFace = Face[small];
        Select(kKindFace, {small, big});
        ASSERT_EQ(largerFirst ? FaceToHole(big, small) : FaceToHole(small, big), 1);
        ASSERT_EQ(NFace, 1);
        ASSERT_EQ(NHole, 1);
        EXPECT_EQ(Face[1].holes[0], 1);
        EXPECT_EQ(Hole[1].ownN, 1);
        EXPECT_EQ(Hole[1].ownT, kKindFace);
        EXPECT_EQ(Hole[1].col, 10) << "glazed in the inner face's upper colour";
        for (int k = 0; k <= 4; ++k)
            EXPECT_EQ(Hole[1].vertices[k], smallFace.vertices[k]) << "the points lie on the plane already";
        EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{1});
    }
}

TEST_F(FaceConvTest, FaceToHoleProjectsOntoTheHost) {
    // The inner face lies 30 cm in front of the host, which is the last face: after the inner
    // face's deletion the host takes its number.
    MakeSquareFace(2000, 0, 10);
    const int32_t inner = MakeFace({Pt(100, 100, 30), Pt(300, 100, 30), Pt(300, 300, 30), Pt(100, 300, 30)});
    MakeHole(inner, {Pt(150, 150, 30), Pt(200, 150, 30), Pt(200, 200, 30)});
    const int32_t host = MakeSquareFace(0, 0, 1000);
    Face[host].user = 8;
    Face[inner].colUP = 3;
    ASSERT_EQ(FaceToHole(inner, host), 1);
    ASSERT_EQ(NFace, 2);
    EXPECT_EQ(NHole, 1) << "the inner face's own hole went with it";
    EXPECT_EQ(Face[inner].user, 8) << "the host moved into the freed slot";
    EXPECT_EQ(Face[inner].holes[1], 1);
    EXPECT_EQ(Hole[1].ownN, inner);
    EXPECT_EQ(Hole[1].col, -4) << "a road face's openings are opaque";
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(P(Hole[1].vertices[k]).z, 0, 1e-4);
    EXPECT_NEAR(P(Hole[1].vertices[3]).x, 300, 1e-4);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{inner});
}

// A face made a hole of a road face, of either road use, becomes an opaque patch in its own upper
// colour (the code -(colour + 1)): light crosses no road surface. In any other face it is glazed in
// that colour.
TEST_F(FaceConvTest, AFaceMadeAHoleOfARoadFaceIsOpaqueInItsColour) {
    const struct { int32_t use, expected; } cases[] = {{8, -6}, {16, -6}, {0, 6}};
    for (const auto &c : cases) {
        ResetAllModelState();
        const int32_t host = MakeSquareFace(0, 0, 1000);
        const int32_t inner = MakeFace({Pt(100, 100, 0), Pt(300, 100, 0), Pt(300, 300, 0), Pt(100, 300, 0)});
        Face[host].user = c.use;
        Face[inner].colUP = 5;
        ASSERT_EQ(FaceToHole(inner, host), 1) << c.use;
        ASSERT_EQ(NHole, 1) << c.use;
        EXPECT_EQ(Hole[1].col, c.expected) << "use " << c.use;
    }
}

TEST_F(FaceConvTest, FaceToHoleRefusals) {
    struct Case {
        const char *what;
        int32_t h, g;
        int32_t hostHoles;
        void (*fault)();
    } cases[] = {
        {"neither inside the other", 1, 3, 0, [] {}},
        {"the same face", 1, 1, 0, [] {}},
        {"no such face", 1, 9, 0, [] {}},
        {"the host lists 23 holes", 1, 2, kFaceMaxHoles, [] {}},
        {"no room for points", 1, 2, 0, [] { Mem_SetLargestBlock(40); }},
        {"the hole table cannot grow", 1, 2, 0, [] { Mem_FailResizesAfter(1); }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t host = MakeSquareFace(0, 0, 1000);
        MakeSquareFace(100, 100, 200);
        MakeSquareFace(900, 900, 200); // across the host's edge
        for (int k = 0; k < c.hostHoles; ++k)
            MakeHole(host, {Pt(500, 10.0f * k, 0), Pt(505, 10.0f * k, 0), Pt(505, 10.0f * k + 5, 0)});
        Select(kKindFace, {2, 1});
        SetPointHSize(NPunt);
        const int32_t points = NPunt, holes = NHole, holeRecs = Hole.Records();
        const FACE inner = Face[2];
        c.fault();
        EXPECT_EQ(FaceToHole(c.h, c.g), 0) << c.what;
        Mem_Reset();
        EXPECT_EQ(NFace, 3) << c.what;
        EXPECT_EQ(NHole, holes) << c.what;
        EXPECT_EQ(Hole.Records(), holeRecs) << c.what;
        EXPECT_EQ(NPunt, points) << c.what;
        EXPECT_EQ(std::memcmp(&Face[2], &inner, sizeof(FACE)), 0) << c.what;
        EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{2, 1})) << c.what;
    }
}

} // namespace
