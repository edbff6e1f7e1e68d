// The selection commands of the Elements and Modify menus through the dispatcher: which elements
// each hands over and in which order, what is selected afterwards, the undo snapshot, and the
// commands that stop part way (extrusion) or do nothing (offset without a suitable selection).
#include "shell/modifycmds.h"

#include "../dialogs/elemdlg_fixture.h"
#include "dialogs/dialogframe.h"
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

// A click on a member of a group in group mode selects the member and the group. Every command
// that transforms the selection takes such a member once, with its group: face 1 (its corner at
// (100, 20, 0)) and a line grouped, face 1, a loose face 2 after it and the group selected. Worked
// by hand, about the world origin; a member taken twice would be moved, turned, scaled or mirrored
// twice, or copied once more on its own. Afterwards the member is selected where it was, unless
// the command leaves a copy of its group selected instead of the group.
struct GroupMemberCase {
    const char *code;
    void (*answer)();
    Point3D corner; // face 1's first corner afterwards
    int32_t faces, lines, groups;
    std::vector<int32_t> facesSelected;
};

void PrintTo(const GroupMemberCase &c, std::ostream *os) {
    *os << c.code;
}

void MoveUp10() {
    PointInput_AnswerMoves(Point3D{0, 0, 10});
}

void Rotate90() {
    platform::inject::choose("rotate", platform::controlID("dupl", 4), 0);
    platform::inject::type("rotate", platform::controlID("rota", 5), "90");
    platform::inject::command("rotate", platform::kCommandOK);
}

void ScaleBy2() {
    dlg_Lock = 0; // the click locks the three factors
    platform::inject::type("scale", platform::controlID("scaX", 3), "200");
    platform::inject::choose("scale", platform::controlID("lock", 12), 1);
    platform::inject::command("scale", platform::kCommandOK);
}

void MirrorInXz() {
    // The upright plane through the x axis: y changes sign.
    static const Point3D plane[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    PointInput_AnswerNext3Points(plane);
    platform::inject::choose("mirror", platform::controlID("dupl", 3), 0);
    platform::inject::command("mirror", platform::kCommandOK);
}

void PolarTwoBy90() {
    // The selection turns by 90 degrees and a copy stays where it was.
    platform::inject::type("arrayPolar", platform::controlID("ndup", 4), "2");
    platform::inject::type("arrayPolar", platform::controlID("astp", 6), "90");
    platform::inject::type("arrayPolar", platform::controlID("estp", 5), "0");
    platform::inject::command("arrayPolar", platform::kCommandOK);
}

void OneRowTwoColumns() {
    platform::inject::type("arrayRect", platform::controlID("nrow", 3), "1");
    platform::inject::type("arrayRect", platform::controlID("ncol", 4), "2");
    platform::inject::type("arrayRect", platform::controlID("drow", 5), "200");
    platform::inject::type("arrayRect", platform::controlID("dcol", 6), "100");
    platform::inject::command("arrayRect", platform::kCommandOK);
}

// clang-format off
const GroupMemberCase kGroupMemberCases[] = {
    //                        corner          faces lines groups selected faces
    {"MMOV", MoveUp10,         {100, 20, 10},  2,    1,    1,     {1, 2}},
    {"MDPL", MoveUp10,         {100, 20, 0},   4,    2,    2,     {3}}, // 2's copy; 1's copy is 4
    {"MROT", Rotate90,         {-20, 100, 0},  2,    1,    1,     {1, 2}},
    {"MSCA", ScaleBy2,         {200, 40, 0},   2,    1,    1,     {1, 2}},
    {"MMIR", MirrorInXz,       {100, -20, 0},  2,    1,    1,     {1, 2}},
    {"MMPL", PolarTwoBy90,     {-20, 100, 0},  4,    2,    2,     {1, 2}},
    {"MMRT", OneRowTwoColumns, {100, 20, 0},   4,    2,    2,     {1, 2}},
};
// clang-format on

class GroupMemberTransformTest : public ModifyCmdsTest,
                                 public testing::WithParamInterface<GroupMemberCase> {};

TEST_P(GroupMemberTransformTest, AMemberSelectedWithItsGroupIsTransformedOnce) {
    const GroupMemberCase &c = GetParam();
    const int32_t f = MakeSquareFace(100, 20, 50);
    const int32_t l = MakeLine(Pt(0, 500, 0), Pt(100, 500, 0));
    Select(kKindFace, {f});
    Select(kKindLine, {l});
    ASSERT_EQ(Run("MGRP"), kCommandNotHandled);
    ASSERT_EQ(NGrup, 1);
    const int32_t loose = MakeSquareFace(-300, -300, 10);
    ASSERT_EQ(f, 1);
    ASSERT_EQ(loose, 2);
    Select(kKindFace, {f, loose}); // the click on the member, then the loose face

    c.answer();
    EXPECT_EQ(Run(c.code), kCommandNotHandled);
    ExpectNear(P(Face[f].vertices[1]), c.corner);
    EXPECT_EQ(NFace, c.faces);
    EXPECT_EQ(NLin_, c.lines);
    EXPECT_EQ(NGrup, c.groups);
    EXPECT_EQ(Selected(kKindGrup).size(), 1u);
    EXPECT_EQ(Selected(kKindFace), c.facesSelected);
    EXPECT_TRUE(Selected(kKindLine).empty());
    // A copied group is copied as a whole: one face and one line.
    if (c.groups == 2) {
        EXPECT_EQ(Members(NGrup).size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, GroupMemberTransformTest, testing::ValuesIn(kGroupMemberCases),
                         [](const testing::TestParamInfo<GroupMemberCase> &info) { return info.param.code; });

} // namespace
