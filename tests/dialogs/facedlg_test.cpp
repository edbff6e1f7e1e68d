// The face dialog, offscreen through the test injector: the fields typed and the record written,
// the transmittance and q0 checks that keep the dialog open, Cancel leaving the project as it was,
// the transmittance shown being the one OK stores, the renumbering that groups and the selection
// follow, the single playing field, a virtual face losing its holes, and the template with its
// preferences.
#include "dialogs/facedlg.h"

#include "elemdlg_fixture.h"

#include "../support/test_tempdir.h"

#include "calc/calcsettings.h"
#include "support/prefs.h"
#include "support/units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "face";
const ControlID kUpper = controlID("clup", 3), kUse = controlID("user", 5), kNumber = controlID("num_", 7),
                kQ0 = controlID("qoet", 8), kAcross = controlID("gret", 9), kLowStep = controlID("gret", 10),
                kHighStep = controlID("gfet", 11), kLayer = controlID("lyer", 12),
                kTrans = controlID("rfet", 14), kLanes = controlID("lann", 22),
                kWidth = controlID("lanw", 23);

// Use pop-up items.
constexpr int32_t kItemPlay = 4, kItemRoadI = 5, kItemRoadII = 6, kItemGlazing = 7, kItemVirtual = 2;

class FaceDlgTest : public ElemDlgTest {
protected:
    static void Ok() { platform::inject::command(kWindow, platform::kCommandOK); }
    static void Cancel() { platform::inject::command(kWindow, platform::kCommandCancel); }
};

TEST_F(FaceDlgTest, TheFieldsTypedAreTheRecordWritten) {
    const int32_t glass8 = PaletteIndexOfReflectance(8);
    ASSERT_GE(glass8, 0);
    const struct Case {
        const char *name;
        std::function<void()> type;
        std::function<void(const FACE &)> expect;
    } cases[] = {
        {"grid steps",
         [] {
             platform::inject::type(kWindow, kLowStep, "25,7");
             platform::inject::type(kWindow, kHighStep, "0");
         },
         [](const FACE &f) {
             EXPECT_EQ(f.grid0, 25);
             EXPECT_EQ(f.grid1, 1); // below 1 cm is raised to 1
         }},
        {"rectangular cells",
         [] {
             platform::inject::type(kWindow, kHighStep, "0");
             platform::inject::choose(kWindow, kAcross, 1);
         },
         [](const FACE &f) { EXPECT_EQ(f.grid1, -1); }},
        {"layer", [] { platform::inject::choose(kWindow, kLayer, 3); },
         [](const FACE &f) { EXPECT_EQ(f.layer, 2); }},
        {"road surface I with its default q0",
         [] {
             platform::inject::choose(kWindow, kUse, kItemRoadI);
             platform::inject::type(kWindow, kLanes, "3");
             platform::inject::type(kWindow, kWidth, "350");
         },
         [](const FACE &f) {
             EXPECT_EQ(f.user, 8);
             EXPECT_FLOAT_EQ(f.qo, 0.1f);
             EXPECT_EQ(f.laneN, 3);
             EXPECT_FLOAT_EQ(f.laneW, 350.0f);
         }},
        {"road surface II, q0 typed with a comma",
         [] {
             platform::inject::choose(kWindow, kUse, kItemRoadII);
             platform::inject::type(kWindow, kQ0, "0,085");
         },
         [](const FACE &f) {
             EXPECT_EQ(f.user, 16);
             EXPECT_FLOAT_EQ(f.qo, 0.085f);
         }},
        {"glazing of 8 % reflectance takes 92 %",
         [glass8] {
             platform::inject::choose(kWindow, kUpper, glass8 + 1);
             platform::inject::choose(kWindow, kUse, kItemGlazing);
             platform::inject::type(kWindow, kTrans, "92");
         },
         [glass8](const FACE &f) {
             EXPECT_EQ(f.user, 32);
             EXPECT_EQ(f.colUP, glass8);
             EXPECT_EQ(f.colDN, 92);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh model for each case
        const int32_t f = MakeSquareFace(0, 0, 100);
        Face[f].grid0 = 50;
        Face[f].grid1 = 100;
        Select(kKindFace, {f});
        c.type();
        Ok();
        EXPECT_EQ(FaceDlg(), 0);
        EXPECT_EQ(dlg_Exit, 1);
        c.expect(Face[f]);
        EXPECT_EQ(UndoSnapshotCount(), 1);
        EXPECT_EQ(Changed, 1);
        EXPECT_EQ(platform::inject::starved(), 0);
    }
}

TEST_F(FaceDlgTest, ARefusedTransmittanceKeepsTheDialogOpenAtTheHighestAllowed) {
    const int32_t glass8 = PaletteIndexOfReflectance(8);
    ASSERT_GE(glass8, 0);
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].user = 32;
    Face[f].colUP = glass8;
    Face[f].colDN = 50;
    Select(kKindFace, {f});
    std::string shown;
    platform::inject::type(kWindow, kTrans, "93");
    Ok(); // refused: the field is reset to 92 and the dialog stays open
    Ok(); // the value shown is accepted
    EXPECT_EQ(FaceDlg(), 0);
    EXPECT_EQ(dlg_Exit, 1);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(Face[f].colDN, 92);

    platform::inject::type(kWindow, kTrans, "-1");
    Ok();
    Cancel();
    FaceDlg();
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(Face[f].colDN, 92);
}

TEST_F(FaceDlgTest, AQ0OfZeroIsRefused) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].user = 8;
    Face[f].qo = 0.07f;
    Select(kKindFace, {f});
    platform::inject::type(kWindow, kQ0, "0");
    Ok();
    platform::inject::type(kWindow, kQ0, "0.09");
    Ok();
    FaceDlg();
    EXPECT_EQ(dlg_Exit, 1);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_FLOAT_EQ(Face[f].qo, 0.09f);
}

// The transmittance field of a transmitting face opened with the lane width in it, so that an OK
// without typing refused the face's own value or stored the width as a transmittance.
TEST_F(FaceDlgTest, TheTransmittanceShownIsTheOneOkStores) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t glass8 = PaletteIndexOfReflectance(8);
    ASSERT_GE(glass8, 0);
    Face[f].user = 64;
    Face[f].colUP = glass8; // up to 92 %
    Face[f].colDN = 40;
    Face[f].refl = 0.3f;
    Face[f].laneW = 75;
    Select(kKindFace, {f});
    Ok();
    FaceDlg();
    EXPECT_EQ(dlg_Exit, 1);
    EXPECT_EQ(BeepCount(), 0);
    EXPECT_EQ(Face[f].colDN, 40);
}

TEST_F(FaceDlgTest, CancelLeavesTheProjectAsItWas) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    MakeSquareFace(200, 0, 100);
    Select(kKindFace, {f});
    const std::vector<uint8_t> before = DocumentBytes();
    platform::inject::type(kWindow, kLowStep, "7");
    platform::inject::choose(kWindow, kUse, kItemPlay);
    platform::inject::type(kWindow, kNumber, "2");
    Cancel();
    FaceDlg();
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
}

// Typing another face's number exchanged the records and the holes' owners only, so groups and
// the selection went on naming the old numbers, now other faces.
TEST_F(FaceDlgTest, RenumberingKeepsHolesGroupsAndSelectionOnTheirFaces) {
    const int32_t a = MakeSquareFace(0, 0, 100);
    const int32_t b = MakeSquareFace(200, 0, 100);
    const int32_t c = MakeSquareFace(400, 0, 100);
    const int32_t hole = MakeHole(a, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    const int32_t firstCorner = Face[a].vertices[1];
    const int32_t g = MakeGroup({{kKindFace, a}, {kKindFace, c}});
    const int32_t h = MakeGroup({{kKindFace, b}});
    Select(kKindFace, {a, c});
    platform::inject::type(kWindow, kNumber, "2");
    Ok();
    FaceDlg();
    ASSERT_EQ(dlg_Exit, 1);
    // The edited face is number 2 now, with its hole; the other one is number 1.
    EXPECT_EQ(Face[b].vertices[1], firstCorner);
    EXPECT_EQ(Face[b].holes[0], 1);
    EXPECT_EQ(Hole[hole].ownN, b);
    EXPECT_EQ(Face[a].holes[0], 0);
    EXPECT_EQ(Members(g), (std::vector<GrupMember>{{kKindFace, b}, {kKindFace, c}}));
    EXPECT_EQ(Members(h), (std::vector<GrupMember>{{kKindFace, a}}));
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{b, c}));
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

TEST_F(FaceDlgTest, OnePlayingFieldAndVirtualFacesWithoutHoles) {
    const int32_t a = MakeSquareFace(0, 0, 100);
    const int32_t b = MakeSquareFace(200, 0, 100);
    const int32_t road = MakeSquareFace(400, 0, 100);
    Face[b].user = 4;
    Face[road].user = 8;
    Select(kKindFace, {a});
    platform::inject::choose(kWindow, kUse, kItemPlay);
    Ok();
    FaceDlg();
    EXPECT_EQ(Face[a].user, 4);
    EXPECT_EQ(Face[b].user, 0);
    EXPECT_EQ(Face[road].user, 8);

    MakeHole(b, {Pt(210, 10, 0), Pt(220, 10, 0), Pt(220, 20, 0)});
    MakeHole(b, {Pt(230, 10, 0), Pt(240, 10, 0), Pt(240, 20, 0)});
    MakeHole(a, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    ResizeActiveH(kKindFace, 0);
    Select(kKindFace, {b});
    Select(kKindHole, {1});
    platform::inject::choose(kWindow, kUse, kItemVirtual);
    Ok();
    FaceDlg();
    EXPECT_EQ(Face[b].user, 1);
    EXPECT_EQ(Face[b].holes[0], 0);
    ASSERT_EQ(NHole, 1); // face a keeps its hole
    EXPECT_EQ(Hole[1].ownN, a);
    EXPECT_EQ(ActiveCount(kKindHole), 0);
}

// With several faces selected, OK gives every selected face what the user changed, and each keeps
// the rest of its own properties; a face outside the selection is left alone.
TEST_F(FaceDlgTest, SeveralSelectedFacesAllTakeWhatWasChanged) {
    std::vector<int32_t> faces;
    for (int32_t k = 0; k < 5; ++k) {
        faces.push_back(MakeSquareFace(200.0f * static_cast<float>(k), 0, 100));
        Face[faces.back()].colUP = Face[faces.back()].colDN = 10 + k;
        Face[faces.back()].grid1 = 40 + k;
    }
    Face[faces[3]].user = 32; // a glazing keeps its use and transmittance
    Face[faces[3]].colDN = 50;
    Select(kKindFace, {faces[1], faces[2], faces[3], faces[4]});
    platform::inject::choose(kWindow, kUpper, 71); // palette colour 70, the lower one locked to it
    platform::inject::type(kWindow, kLowStep, "33");
    Ok();
    FaceDlg();
    ASSERT_EQ(dlg_Exit, 1);
    for (int32_t k = 1; k < 5; ++k) {
        const FACE &f = Face[faces[static_cast<std::size_t>(k)]];
        EXPECT_EQ(f.colUP, 70) << "face " << faces[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.grid0, 33) << "face " << faces[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.grid1, 40 + k) << "face " << faces[static_cast<std::size_t>(k)] << " keeps its own high step";
    }
    EXPECT_EQ(Face[faces[1]].colDN, 70) << "the locked lower colour went along";
    EXPECT_EQ(Face[faces[3]].user, 32);
    EXPECT_EQ(Face[faces[3]].colDN, 50) << "a glazing's transmittance is no colour";
    EXPECT_EQ(Face[faces[0]].colUP, 10) << "not selected";
    EXPECT_EQ(Face[faces[0]].grid0, Face[0].grid0);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

TEST_F(FaceDlgTest, TheTemplateWritesTheDefaultsAndTheActiveLayer) {
    TestDir dir("facedlg");
    ASSERT_EQ(SetPrefFolder(dir.path().string()), noErr);
    std::ofstream(dir.path() / kPrefFileName, std::ios::binary) << "F_grhig\t100\n";
    Face[0].qo = 0.07f;
    Face[0].laneW = 350;
    platform::inject::type(kWindow, kLowStep, "40");
    platform::inject::type(kWindow, kHighStep, "0");
    platform::inject::choose(kWindow, kAcross, 1);
    platform::inject::choose(kWindow, kLayer, 2);
    Ok();
    FaceDlg();
    EXPECT_EQ(Face[0].grid0, 40);
    EXPECT_EQ(Face[0].grid1, -1);
    EXPECT_EQ(ALyer, 1);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
    char value[kPrefValueSize] = {};
    ASSERT_EQ(GetPrefString("F_grhig", value), noErr);
    EXPECT_STREQ(value, "-1");
    ASSERT_EQ(GetPrefString("F_qo___", value), noErr);
    EXPECT_STREQ(value, "0.070");
    ASSERT_EQ(GetPrefString("F_lanew", value), noErr);
    EXPECT_STREQ(value, "350.0");
    ResetPrefs();
}

} // namespace
