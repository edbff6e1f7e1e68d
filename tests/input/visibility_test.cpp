// Visibility from layers: visible flags and the point marks, on the fast path (every layer on)
// and with hidden layers.
#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"

#include "input/layerchange.h"
#include "input/visibility.h"

namespace {

class VisibilityTest : public ModelTest {};

TEST_F(VisibilityTest, AllLayersOnMarksEveryPointButObjectAndLuminaireBodies) {
    const int32_t f = MakeSquareFace(0, 0, 100, 3);
    Face[f].vis = 0;
    const int32_t o = MakeObjt(1, 2);
    const int32_t s = MakeSorg(1, 4);
    const int32_t lonely = Pt(9, 9, 9); // referenced by nothing
    MaskLayerZone();
    EXPECT_EQ(Face[f].vis, 1);
    EXPECT_EQ(PtON[Face[f].vertices[1]], kPtSnap);
    EXPECT_EQ(PtON[std::size_t(Objt[o].n0)], kPtNoSnap);
    EXPECT_EQ(PtON[Mini[Objt[o].mini].n1], kPtSnap);
    EXPECT_EQ(PtON[Mini[Sorg[s].Bmini].n1], kPtNoSnap);
    EXPECT_EQ(PtON[std::size_t(Sorg[s].Bn0)], kPtSnap);
    EXPECT_EQ(PtON[std::size_t(lonely)], kPtSnap);
}

TEST_F(VisibilityTest, HiddenLayerHidesItsElementsAndTheirPoints) {
    const int32_t f = MakeSquareFace(0, 0, 100, 2);
    const int32_t shared = Pt(50, 50, 0);
    const int32_t hp = Pt(10, 10, 0);
    MakeHole(f, {shared, hp, Pt(20, 10, 0)});
    const int32_t l = MakeLine(shared, Pt(500, 500, 0), 1); // shares a point with the hole
    const int32_t c = MakeCamr(Pt(1, 2, 3), 2);
    SetLayerBit(2, false);
    MaskLayerZone();
    EXPECT_EQ(Face[f].vis, 0);
    EXPECT_EQ(Camr[std::size_t(c)].vis, 0);
    EXPECT_EQ(Lin_[l].vis, 1);
    EXPECT_EQ(PtON[Face[f].vertices[1]], kPtHidden);
    EXPECT_EQ(PtON[std::size_t(hp)], kPtHidden);
    EXPECT_EQ(PtON[std::size_t(shared)], kPtSnap) << "kept by the visible line";
    EXPECT_EQ(PtON[std::size_t(Camr[std::size_t(c)].eye)], kPtHidden);
}

// With a layer hidden, the corners of a hole can be snapped to while its face is shown, whichever
// face it is (the first one too), and are hidden with a hidden face.
TEST_F(VisibilityTest, WithALayerHiddenTheHolesOfEveryShownFaceCanBeSnappedTo) {
    const int32_t shown = MakeSquareFace(0, 0, 100, 1);
    const int32_t hidden = MakeSquareFace(200, 0, 100, 2);
    ASSERT_EQ(shown, 1);
    const int32_t a = Pt(10, 10, 0), b = Pt(210, 10, 0);
    MakeHole(shown, {a, Pt(20, 10, 0), Pt(20, 20, 0)});
    MakeHole(hidden, {b, Pt(220, 10, 0), Pt(220, 20, 0)});
    SetLayerBit(2, false);
    MaskLayerZone();
    EXPECT_EQ(PtON[std::size_t(a)], kPtSnap);
    EXPECT_EQ(PtON[std::size_t(b)], kPtHidden);
}

// The count a calculation gives of what it leaves out takes every element of a hidden layer, the
// first of each kind too.
TEST_F(VisibilityTest, TheHiddenCountTakesEveryElementOfAHiddenLayer) {
    MakeSquareFace(0, 0, 100, 2);
    MakeSquareFace(200, 0, 100, 1);
    MakeSquareFace(400, 0, 100, 2);
    MakeObjt(1, 2);
    MakeObjt(1, 1);
    MakeSorg(1, 2);
    SetLayerBit(2, false);
    const HiddenCalcElements hidden = CountHiddenCalcElements();
    EXPECT_EQ(hidden.faces, 2);
    EXPECT_EQ(hidden.objects, 1);
    EXPECT_EQ(hidden.luminaires, 1);
}

TEST_F(VisibilityTest, SharedPointTakesTheMarkOfTheLastKind) {
    // A point that is both an object's defining point and a visible line's end.
    struct Case {
        const char *what;
        bool hideSomeLayer;
        unsigned char expected;
    } cases[] = {
        {"all layers on: objects are marked last", false, kPtNoSnap},
        {"a layer hidden: lines come after objects", true, kPtSnap},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = MakeObjt(1, 0);
        MakeLine(Objt[o].n0, Pt(7, 7, 7), 0);
        const int32_t f = MakeFace({Objt[o].n1, Pt(500, 0, 0), Pt(500, 500, 0)}, 0);
        if (c.hideSomeLayer) SetLayerBit(5, false);
        MaskLayerZone();
        EXPECT_EQ(PtON[std::size_t(Objt[o].n0)], c.expected) << c.what;
        EXPECT_EQ(PtON[Face[f].vertices[1]], kPtNoSnap) << c.what << ": objects come after faces";
    }
}

TEST_F(VisibilityTest, OnlyLayersInUseDecideWhetherAnyIsHidden) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(1, 0, 0), 7);
    SetLayerBit(7, false); // NLyer is 6: layer 7 is not in use
    MaskLayerZone();
    EXPECT_EQ(Lin_[l].vis, 1);
    SetLayerBit(0, false);
    MaskLayerZone();
    EXPECT_EQ(Lin_[l].vis, 0) << "now the line follows its own bit";
}

TEST_F(VisibilityTest, LuminaireWithEmptyRunMarksOnlyItsPoints) {
    const int32_t s = MakeSorg(0);
    SetLayerBit(5, false);
    MaskLayerZone();
    EXPECT_EQ(Sorg[s].vis, 1);
    EXPECT_EQ(PtON[std::size_t(Sorg[s].Bn1)], kPtSnap);
}

TEST_F(VisibilityTest, MeshWalkStaysInsideTheRun) {
    // Subdivision counts far larger than the run must not walk past it.
    const int32_t o = MakeObjt(4, 0, 7);
    Objt[o].nxy = 1000000;
    Objt[o].nz = 1000000;
    const int32_t other = MakeObjt(2, 1, 12);
    Objt[other].nxy = 1 << 30;
    Objt[other].nz = 3;
    SetLayerBit(1, false);
    MaskLayerZone();
    EXPECT_EQ(PtON[Mini[Objt[o].mini].n1], kPtSnap);
    EXPECT_EQ(PtON[Mini[Objt[other].mini].n1], kPtHidden);
}

// With a layer hidden the marks are set element by element: every corner of the mesh of a visible
// curved object stays a point to snap to, whatever the order its type walks its mesh in.
TEST_F(VisibilityTest, WithALayerHiddenEveryCornerOfAVisibleCurvedObjectCanBeSnappedTo) {
    const struct {
        const char *what;
        OBJT record;
    } cases[] = {
        {"a flat quadric", CurvedRecord(kObjtQuadric, 0, 0, 0, 0, 400, 200, 0, 0, 100)},
        {"a curved quadric", CurvedRecord(kObjtQuadric, 0.001f, 0.002f, 0, 0, 400, 300, 0, 0, 100)},
    };
    for (const auto &c : cases) {
        ResetAllModelState();
        const int32_t o = BuildAt(c.record);
        ASSERT_NE(o, 0) << c.what;
        MakeSquareFace(1000, 1000, 50, 5);
        SetLayerBit(5, false);
        MaskLayerZone();
        int corners = 0;
        for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
            for (int k = 1; k <= Mini[m].n0; ++k, ++corners)
                EXPECT_EQ(PtON[VertexOf(m, k)], kPtSnap) << c.what << ": mini-face " << m << ", corner " << k;
        EXPECT_GT(corners, 8) << c.what;
    }
}

} // namespace
