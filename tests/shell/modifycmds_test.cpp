// The selection commands of the Elements and Modify menus through the dispatcher: which elements
// each hands over and in which order, what is selected afterwards, the undo snapshot, and the
// commands that stop part way (extrusion) or do nothing (offset without a suitable selection).
#include "shell/modifycmds.h"

#include "../dialogs/elemdlg_fixture.h"
#include "dialogs/dialogsettings.h"
#include "input/pointinput_testhooks.h"
#include "shell/commands.h"
#include "support/paths.h"

#include <gtest/gtest.h>

namespace {

uint32_t C(const char *code) {
    return FourCharCodeOf(code);
}

class ModifyCmdsTest : public ElemDlgTest {
protected:
    void SetUp() override {
        ElemDlgTest::SetUp();
        PointInput_Reset();
    }
    void TearDown() override {
        PointInput_Reset();
        ElemDlgTest::TearDown();
    }
    static int32_t Run(const char *code) { return AppCommandHandler(C(code), 0, 0); }
    // A face, a line and a camera, all selected.
    struct Three {
        int32_t face, line, camera;
    };
    Three SelectThreeKinds() {
        const Three t{MakeSquareFace(0, 0, 100), MakeLine(Pt(0, 500, 0), Pt(100, 500, 0)),
                      MakeCamr(Pt(0, 0, 150))};
        Select(kKindFace, {t.face});
        Select(kKindLine, {t.line});
        Select(kKindCamr, {t.camera});
        return t;
    }
};

TEST_F(ModifyCmdsTest, ExtrudeStopsAtTheFirstElementThatCannotBeExtrudedAndSaysWhich) {
    const int32_t f1 = MakeSquareFace(0, 0, 100);
    const int32_t f2 = MakeSquareFace(200, 0, 100);
    const int32_t l = MakeLine(Pt(0, 500, 0), Pt(100, 500, 0));
    Select(kKindFace, {f1, f2});
    Select(kKindLine, {l});

    Extr = Point3D{0, 0, 0}; // nothing can be extruded by a zero vector
    const int alerts = AlertCount();
    EXPECT_EQ(Run("MXTR"), 6);
    EXPECT_EQ(NFace, 2) << "no face made, and the line was not tried";
    EXPECT_EQ(AlertCount(), alerts + 1);
    EXPECT_STREQ(LastAlertKey(), "ExtrudeStopped");
    EXPECT_EQ(UndoSnapshotCount(), 1);

    Extr = Point3D{0, 0, 300};
    EXPECT_EQ(Run("MXTR"), 6);
    EXPECT_EQ(NFace, 2 + 4 + 4 + 1) << "four sides of each face and one of the line";
    EXPECT_EQ(Changed, 1);
}

TEST_F(ModifyCmdsTest, DuplicateLeavesTheCopiesSelectedAndIgnoresCameras) {
    const int32_t c = SelectThreeKinds().camera;
    PointInput_AnswerMoves(Point3D{0, 0, 50});
    EXPECT_EQ(Run("MDPL"), kCommandNotHandled);
    ASSERT_EQ(NFace, 2);
    ASSERT_EQ(NLin_, 2);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{2});
    EXPECT_EQ(Selected(kKindLine), std::vector<int32_t>{2});
    EXPECT_FLOAT_EQ(P(Face[2].vertices[1]).z, 50);
    EXPECT_EQ(NCamr, 1);
    EXPECT_EQ(Selected(kKindCamr), std::vector<int32_t>{c});

    // A cancelled move input: nothing more.
    PointInput_CancelMoves();
    EXPECT_EQ(Run("MDPL"), 0);
    EXPECT_EQ(NFace, 2);
}

TEST_F(ModifyCmdsTest, MoveAppliesOneVectorToEveryKind) {
    const Three t = SelectThreeKinds();
    PointInput_AnswerMoves(Point3D{10, 20, 30});
    EXPECT_EQ(Run("MMOV"), kCommandNotHandled);
    EXPECT_FLOAT_EQ(P(Face[t.face].vertices[1]).x, 10);
    EXPECT_FLOAT_EQ(P(Lin_[t.line].n0).y, 520);
    EXPECT_FLOAT_EQ(P(Camr[1].eye).z, 180);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

TEST_F(ModifyCmdsTest, ExplodeSelectsThePieces) {
    const int32_t p = MakePlin({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0)});
    Select(kKindPlin, {p});
    EXPECT_EQ(Run("MXPL"), kCommandNotHandled);
    EXPECT_EQ(NPlin, 0);
    ASSERT_EQ(NLin_, 2);
    EXPECT_EQ(Selected(kKindLine), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Selected(kKindPlin).empty());

    const int32_t f = MakeSquareFace(0, 0, 100);
    Select(kKindFace, {f});
    EXPECT_EQ(Run("MXPL"), kCommandNotHandled);
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(Selected(kKindPlin), std::vector<int32_t>{NPlin});
}

TEST_F(ModifyCmdsTest, JoinOfTwoFacesMakesAHole) {
    const int32_t host = MakeSquareFace(0, 0, 300);
    const int32_t inner = MakeSquareFace(100, 100, 50);
    Select(kKindFace, {host, inner});
    EXPECT_EQ(Run("MJON"), kCommandNotHandled);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NHole, 1);

    // Two lines that meet: one polyline, selected.
    const int32_t a = MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    const int32_t b = MakeLine(Pt(100, 0, 0), Pt(100, 100, 0));
    ResizeActiveH(kKindFace, 0);
    Select(kKindLine, {a, b});
    EXPECT_EQ(Run("MJON"), kCommandNotHandled);
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(Selected(kKindPlin), std::vector<int32_t>{NPlin});
}

TEST_F(ModifyCmdsTest, AGroupLeavesTheHolesOutAndUngroupDissolvesIt) {
    const int32_t f = MakeSquareFace(0, 0, 300);
    const int32_t h = MakeHole(f, {Pt(40, 40, 0), Pt(60, 40, 0), Pt(60, 60, 0), Pt(40, 60, 0)});
    const int32_t l = MakeLine(Pt(0, 500, 0), Pt(100, 500, 0));
    Select(kKindFace, {f});
    Select(kKindHole, {h});
    Select(kKindLine, {l});
    EXPECT_EQ(Run("MGRP"), kCommandNotHandled);
    ASSERT_EQ(NGrup, 1);
    EXPECT_EQ(Members(1).size(), 2u);
    EXPECT_EQ(Selected(kKindGrup), std::vector<int32_t>{1});
    EXPECT_TRUE(Selected(kKindFace).empty());
    EXPECT_EQ(Selected(kKindHole), std::vector<int32_t>{h}) << "holes stay selected";
    EXPECT_EQ(UndoSnapshotCount(), 0);

    EXPECT_EQ(Run("MUNG"), kCommandNotHandled);
    EXPECT_EQ(NGrup, 0);
    EXPECT_EQ(NFace, 1);
    EXPECT_TRUE(Selected(kKindGrup).empty());
}

TEST_F(ModifyCmdsTest, MakeDefaultKeepsTheTemplateTypeOfAFreeFormObject) {
    const int32_t o = MakeObjt(2, 1, 13);
    Objt[o].cDN = 42;
    Objt[0].type = 3;
    Select(kKindObjt, {o});
    EXPECT_EQ(Run("MDFL"), kCommandNotHandled);
    EXPECT_EQ(Objt[0].type, 3);
    EXPECT_EQ(Objt[0].cDN, 42);
    EXPECT_EQ(ALyer, 1);

    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(1, 0, 0), 2, kLineTypeCable);
    ResizeActiveH(kKindObjt, 0);
    Select(kKindLine, {l});
    EXPECT_EQ(Run("MDFL"), kCommandNotHandled);
    EXPECT_EQ(Lin_[0].type, kLineTypeCable);
    EXPECT_EQ(ALyer, 2);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(ModifyCmdsTest, OffsetWithNothingSuitableSelectedDoesNothing) {
    MakeCamr(Pt(0, 0, 0));
    Select(kKindCamr, {1});
    const std::vector<uint8_t> before = DocumentBytes();
    EXPECT_EQ(Run("MOFF"), kCommandNotHandled);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(platform::inject::starved(), 0) << "no dialog was opened";
}

TEST_F(ModifyCmdsTest, ScaleOfALoneHoleChangesNothingButWritesTheSnapshot) {
    const int32_t f = MakeSquareFace(0, 0, 300);
    const int32_t h = MakeHole(f, {Pt(40, 40, 0), Pt(60, 40, 0), Pt(60, 60, 0), Pt(40, 60, 0)});
    Select(kKindHole, {h});
    const std::vector<uint8_t> before = DocumentBytes();
    EXPECT_EQ(Run("MSCA"), kCommandNotHandled);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(platform::inject::starved(), 0) << "no dialog was opened";
}

} // namespace
