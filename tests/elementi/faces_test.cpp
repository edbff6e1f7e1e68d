// Face record operations: copy with and without the full flag, comparison, forced colours and the
// lane width of road faces.
#include "model_fixture.h"

#include <cstring>

namespace {

class FacesTest : public ModelTest {};

// Builds a record whose values mostly depend on the seed, so records from two seeds show which one
// a copied field came from. Fields with fixed values, such as refl and the grid, cannot tell them
// apart, and rgn stays zero.
FACE Filled(int32_t seed) {
    FACE f{};
    f.user = seed;
    f.side = 1;
    f.layer = seed + 1;
    f.spare12 = 1.5f * seed;
    f.refl = 0.25f;
    f.vis = 1;
    f.spare24 = seed * 3;
    f.colUP = seed + 10;
    f.colDN = seed + 11;
    f.grid0 = 50;
    f.grid1 = -25;
    f.vertices[0] = 3;
    // All 95 entries are filled although the count is 3, so a test can see whether a copy touches
    // the entries past the count.
    for (int k = 1; k <= 95; ++k)
        f.vertices[k] = static_cast<uint16_t>(seed * 100 + k);
    f.holes[0] = 2;
    for (int k = 1; k <= 23; ++k)
        f.holes[k] = static_cast<uint16_t>(seed * 10 + k);
    f.limT = -5;
    f.columns = 7;
    f.offset = 99;
    f.ucs.OX = float(seed);
    f.laneN = 2;
    f.laneW = 350;
    f.qo = 0.07f;
    std::strcpy(f.shortText, "x");
    std::strcpy(f.longText, "a long text");
    f.spare880 = 4.0f;
    return f;
}

TEST_F(FacesTest, CopyKeepsTheDestinationSlotUnlessFull) {
    for (int32_t full : {0, 1}) {
        const FACE a = Filled(1);
        FACE b = Filled(2);
        // The source has rgn 0 and vis 1, so these differing values show what the copy leaves
        // alone: rgn in both modes, vis only without the full flag.
        b.rgn = 77;
        b.vis = 0;
        FaceToFace(&a, &b, full);
        // Seed 2 gave the destination layer 3, while the source has layer 2.
        EXPECT_EQ(b.layer, full ? a.layer : 3);
        EXPECT_EQ(b.vis, full ? 1 : 0);
        EXPECT_EQ(b.rgn, 77u);
        EXPECT_EQ(b.user, a.user);
        EXPECT_EQ(b.spare12, a.spare12);
        EXPECT_EQ(b.spare24, a.spare24);
        EXPECT_EQ(b.colDN, a.colDN);
        EXPECT_EQ(b.offset, a.offset);
        EXPECT_EQ(b.ucs.OX, a.ucs.OX);
        EXPECT_EQ(b.qo, a.qo);
        EXPECT_STREQ(b.longText, a.longText);
        EXPECT_EQ(b.spare880, a.spare880);
        // Lists: counts and entries 1..count come from the source, the rest stays.
        EXPECT_EQ(b.vertices[0], 3);
        EXPECT_EQ(b.vertices[3], a.vertices[3]);
        // 204 is the destination's own entry, 2 * 100 + 4; the source holds 104 there, past its
        // count of 3.
        EXPECT_EQ(b.vertices[4], 204);
        EXPECT_EQ(b.holes[2], a.holes[2]);
        EXPECT_EQ(b.holes[3], 23);
    }
}

TEST_F(FacesTest, TemplateCopyClearsTheFullLists) {
    Face[0].vertices[0] = kFaceMaxVertices;
    Face[0].holes[0] = kFaceMaxHoles;
    // The destination starts with nonzero entries throughout, so the zeros checked below can only
    // come from copying the whole lists of Face[0].
    FACE b = Filled(2);
    FaceToFace(&Face[0], &b, 1);
    EXPECT_EQ(b.vertices[0], kFaceMaxVertices);
    EXPECT_EQ(b.holes[0], kFaceMaxHoles);
    for (int k = 1; k <= kFaceMaxVertices; ++k)
        ASSERT_EQ(b.vertices[k], 0);
    for (int k = 1; k <= kFaceMaxHoles; ++k)
        ASSERT_EQ(b.holes[k], 0);
}

TEST_F(FacesTest, CopyNeverRunsPastAFieldOrAList) {
    FACE a = Filled(1);
    std::memset(a.longText, 'z', sizeof a.longText); // no terminator
    a.vertices[0] = 500;                             // more than the list holds
    a.holes[0] = 60;
    FACE b{};
    FaceToFace(&a, &b, 1);
    // The text is cut one character short of the field, which leaves the last byte for the
    // terminator.
    EXPECT_EQ(std::strlen(b.longText), sizeof b.longText - 1);
    // The destination began zeroed, so the source's 195 here shows that the copy reaches the last
    // entry despite the count of 500.
    EXPECT_EQ(b.vertices[95], a.vertices[95]);
    EXPECT_EQ(b.holes[23], a.holes[23]);
}

TEST_F(FacesTest, EqualFaceComparesColoursAndGridOnly) {
    const FACE a = Filled(1);
    struct Case {
        const char *what;
        void (*change)(FACE &);
        int32_t expected;
    } cases[] = {
        {"use code", [](FACE &f) { f.user = 64; }, 1},
        {"layer and vertices", [](FACE &f) { f.layer = 9, f.vertices[1] = 1; }, 1},
        {"colUP", [](FACE &f) { f.colUP = 0; }, 0},
        {"colDN", [](FACE &f) { f.colDN = 0; }, 0},
        {"grid0", [](FACE &f) { f.grid0 = 1; }, 0},
        {"grid1", [](FACE &f) { f.grid1 = 1; }, 0},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh equal copy, so its one change alone decides the result.
        FACE b = a;
        c.change(b);
        EXPECT_EQ(EqualFace(&a, &b), c.expected) << c.what;
    }
}

TEST_F(FacesTest, ForcedColoursOfCalculationAndRoadFaces) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)}, 5);
    MakeHole(f, {Pt(30, 10, 0), Pt(40, 10, 0), Pt(40, 20, 0)}, -3);
    for (int32_t use : {0, 1, 2, 4, 8, 16, 32, 64}) {
        // The colours are set again for every use code, because a forced pass leaves 254 in the
        // face and both holes; without this, code 4 would inherit the result of code 2.
        Face[f].user = use;
        Face[f].colUP = 7;
        Face[f].colDN = 8;
        Hole[1].col = 5;
        Hole[2].col = -3;
        FaceUserColor(&Face[f]);
        const bool forced = use == 1 || use == 2 || use == 8 || use == 16;
        EXPECT_EQ(Face[f].colUP, forced ? 254 : 7) << use;
        EXPECT_EQ(Face[f].colDN, forced ? 254 : 8) << use;
        EXPECT_EQ(Hole[1].col, forced ? 254 : 5) << use;
        // A negative hole colour loses its sign when forced: -3 becomes 254, just like 5.
        EXPECT_EQ(Hole[2].col, forced ? 254 : -3) << use;
    }
}

TEST_F(FacesTest, LaneWidthOfRoadFaces) {
    // A road 1000 x 400 cm in the plane z = 0; its plane system has the world axes, so local y is
    // world y. Vertices 2 and 3 are 400 cm apart in y.
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(1000, 0, 0), Pt(1000, 400, 0), Pt(0, 400, 0)});
    ASSERT_EQ(f, 1);
    // A width already given is kept and the lines are not counted. Otherwise the lines at 0, 350
    // and 100 give the smallest gap, 100, whatever their order, and two lines both at 50 give no
    // usable gap, so the 400 between vertices 2 and 3 stands in.
    struct Case {
        const char *what;
        int32_t user;
        float laneW;
        std::vector<float> laneLineY; // first points of lane lines, in line order
        float expected;
        int32_t expectedLaneN;
    } cases[] = {
        {"not a road", 4, 0, {0, 350}, 0, 0},
        {"width given", 8, 350, {0, 100}, 350, 0},
        {"no lane lines", 8, 0, {}, 400, 0},
        {"lines at 0, 350, 700", 16, 0, {0, 350, 700}, 350, 3},
        {"a closer pair later", 8, 0, {0, 350, 100}, 100, 3},
        {"lines on one y", 8, 0, {50, 50}, 400, 2},
    };
    for (const Case &c : cases) {
        // Lines left from the previous case would add to the count and could narrow the gap.
        Line_Reset();
        MakeLine(Pt(5, 5, 5), Pt(6, 6, 6), 0, 1); // a cable: not a lane line
        for (float y : c.laneLineY)
            MakeLine(Pt(0, y, 0), Pt(1000, y, 0), 0, 3);
        Face[f].user = c.user;
        Face[f].laneW = c.laneW;
        // Starting from 0 makes an expected count of 0 mean that the call stored no count.
        Face[f].laneN = 0;
        EXPECT_FLOAT_EQ(UpdateFaceLaneSize(f), c.expected) << c.what;
        EXPECT_EQ(Face[f].laneN, c.expectedLaneN) << c.what;
        if (c.user == 8 || c.user == 16) {
            EXPECT_FLOAT_EQ(Face[f].laneW, c.expected) << c.what;
        }
    }
    // Index 0 and an index past the last face both give 0.
    EXPECT_EQ(UpdateFaceLaneSize(0), 0.0f);
    EXPECT_EQ(UpdateFaceLaneSize(NFace + 1), 0.0f);
}

} // namespace
