// The road wizard's dialog: the definition shown at opening, OK storing the definition and running
// the sweep (one combination built at once in one undo step), every refused field keeping the
// dialog open on that field with the project, the road definition and the q0 table untouched,
// Cancel keeping the project, the rows selected in the catalogue list choosing the luminaires of
// the sweep, and another catalogue listed.
#include "wizards/roaddlg.h"

#include "../elementi/model_fixture.h"
#include "calc/calcsettings.h"
#include "platform/injector.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "shell/navdialogs_testhooks.h"
#include "shell/alerts.h"
#include "wizards/projecttexts.h"
#include "wizards/rdef.h"
#include "wizards/room.h"
#include "wizard_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "ROAD";
const ControlID kLanes = controlID("ncor", 4);
const ControlID kSpacing = controlID("dist", 5);
const ControlID kHeight = controlID("alte", 6);
const ControlID kOverhang = controlID("sbra", 9);
const ControlID kTilt = controlID("tilt", 10);
const ControlID kSurface = controlID("user", 15);
const ControlID kDriverAge = controlID("dage", 20);
const ControlID kLaneWidth = controlID("lcor", 21);
const ControlID kQ0 = controlID("qoet", 25);

class RoadDlgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        RDEF = RoadDef{};
        RDEF.type = 1;
        RDEF.layout = 0;
        RDEF.glare = 1;
        RDEF.laneN = 2;
        RDEF.laneW = 350;
        RDEF.walk1 = 100;
        RDEF.walk2 = 150;
        RDEF.driverAge = 23;
        RDEF.qo = 0.07f;
        RDEF.distMin = RDEF.dist = 3000;
        RDEF.heightMin = RDEF.height = 1000;
        RDEF.tiltMax = 15, RDEF.tiltStep = 5;
    }
    // A preferences file beside the catalogue: the catalogue the dialog lists is remembered there
    // for the sweep, which reads its rows from it.
    static void WithPreferences(const WizardCatalogue &c) {
        std::ofstream(c.folder() / kPrefFileName) << "";
        ASSERT_EQ(SetPrefFolder(c.folder().string()), noErr);
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ModelTest::TearDown();
    }
};

TEST_F(RoadDlgTest, TheDefinitionIsShownAtOpening) {
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    RoadDlg_Fill(w);
    EXPECT_EQ(platform::controlText(w, kLanes), "2");
    EXPECT_EQ(platform::controlText(w, kLaneWidth), "350");
    EXPECT_EQ(platform::controlText(w, kSpacing), "3000/0/0");
    EXPECT_EQ(platform::controlText(w, kHeight), "1000/0/0");
    EXPECT_EQ(platform::controlText(w, kTilt), "0/15/5");
    EXPECT_EQ(platform::controlText(w, kDriverAge), "23");
    EXPECT_EQ(platform::controlText(w, kQ0), "0.07");
    // The surface-use list with only the two road surfaces offered: item type + 5.
    EXPECT_EQ(platform::controlValue(w, kSurface), 6);
    for (int32_t item = 1; item <= 8; ++item)
        EXPECT_EQ(platform::popupItemEnabled(w, kSurface, item), item == 5 || item == 6) << item;
    platform::disposeWindow(w);
}

TEST_F(RoadDlgTest, OKStoresTheDefinitionAndRunsTheSweep) {
    // No catalogue: the sweep runs and finds no luminaire to build with.
    platform::inject::type(kWindow, kSpacing, "1500/3500/500");
    platform::inject::type(kWindow, kOverhang, "0/100/25");
    platform::inject::type(kWindow, kQ0, "0,08");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoadDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_FLOAT_EQ(RDEF.distMin, 1500);
    EXPECT_FLOAT_EQ(RDEF.distMax, 3500);
    EXPECT_FLOAT_EQ(RDEF.distStep, 500);
    EXPECT_FLOAT_EQ(RDEF.shelfMax, 100);
    EXPECT_FLOAT_EQ(RDEF.qo, 0.08f);
    EXPECT_FLOAT_EQ(Qo[2], 0.08f);
    EXPECT_STREQ(LastAlertKey(), "RoadOptimNothing");
    EXPECT_EQ(NSorg, 0);
}

TEST_F(RoadDlgTest, OKWithOneCombinationBuildsTheRoadInOneUndoStep) {
    WizardCatalogue catalogue("road.srg", {"POLE ONE", "POLE TWO"});
    ASSERT_TRUE(catalogue.ok());
    WithPreferences(catalogue);
    ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
    std::strcpy(Sorg[0].CATname, "road.srg");
    platform::inject::type(kWindow, kSpacing, "1500");
    platform::inject::type(kWindow, kTilt, "0");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoadDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_FLOAT_EQ(RDEF.dist, 1500);
    EXPECT_GE(NFace, 1);
    ASSERT_GE(NSorg, 1);
    EXPECT_STREQ(Sorg[1].model, "POLE ONE");
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

// Each refused value: the dialog stays open with the field's whole text selected; the project is
// not cleared, and neither the road definition nor the q0 table takes any value of this OK.
TEST_F(RoadDlgTest, ARefusedFieldChangesNothingAndKeepsItsFocus) {
    const struct Case {
        ControlID field;
        const char *text;
    } cases[] = {
        {kLanes, "0"},        {kLanes, "3\tlanes"}, {kLanes, "3\rx"},        {kLaneWidth, "0"},
        {kSpacing, "0/10/2"}, {kHeight, "-1/0/0"},  {kOverhang, "-50/0/25"}, {kTilt, "-5/10/5"},
        {kDriverAge, "0"},    {kQ0, "0"},           {kQ0, "-0,1"},
    };
    for (const Case &c : cases) {
        SetUp();
        ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
        const RoadDef before = RDEF;
        const float typedQo = Qo[2];
        platform::WindowRef w = platform::createWindow(kWindow);
        ASSERT_NE(w, nullptr);
        RoadDlg_Fill(w);
        platform::setControlText(w, kLaneWidth, "420"); // a valid change that must not be kept
        platform::setControlText(w, c.field, c.text);
        platform::WindowEvent ok;
        ok.command = platform::kCommandOK;
        RoadDlg_EventHandle(w, ok);
        int32_t start = -1, end = -1;
        platform::textSelection(w, c.field, &start, &end);
        EXPECT_EQ(start, 0) << c.text;
        EXPECT_EQ(end, static_cast<int32_t>(platform::controlText(w, c.field).size())) << c.text;
        EXPECT_EQ(NFace, 1) << c.text;
        EXPECT_EQ(std::memcmp(&before, &RDEF, sizeof RDEF), 0) << c.text;
        EXPECT_EQ(Qo[2], typedQo) << c.text;
        platform::disposeWindow(w);
        TearDown();
    }
}

TEST_F(RoadDlgTest, ARefusedValueCanBeMendedInTheOpenDialog) {
    platform::inject::type(kWindow, kTilt, "-5/10/5");
    platform::inject::command(kWindow, platform::kCommandOK); // refused: beep, stays open
    platform::inject::type(kWindow, kTilt, "0/10/2");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoadDlg(), 1);
    EXPECT_EQ(BeepCount(), 2); // no catalogue to preview at opening, then the refused tilt
    EXPECT_FLOAT_EQ(RDEF.tiltMin, 0);
    EXPECT_FLOAT_EQ(RDEF.tiltMax, 10);
    EXPECT_FLOAT_EQ(RDEF.tiltStep, 2);
    EXPECT_STREQ(LastAlertKey(), "RoadOptimNothing"); // accepted: the sweep ran, with no catalogue
}

TEST_F(RoadDlgTest, CancelKeepsTheProject) {
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    const RoadDef before = RDEF;
    platform::inject::type(kWindow, kLaneWidth, "900");
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(RoadDlg(), 2);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(std::memcmp(&before, &RDEF, sizeof RDEF), 0);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(RoadDlgTest, ChoosingTheSurfaceShowsItsQ0) {
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    RoadDlg_Fill(w);
    platform::WindowEvent surface;
    surface.command = platform::fourCharCode("user");
    platform::setControlValue(w, kSurface, 6);
    RoadDlg_EventHandle(w, surface);
    EXPECT_EQ(platform::controlText(w, kQ0), "0.070");
    EXPECT_EQ(RDEF.type, 1);
    platform::setControlValue(w, kSurface, 5);
    RoadDlg_EventHandle(w, surface);
    EXPECT_EQ(platform::controlText(w, kQ0), "0.100");
    EXPECT_EQ(RDEF.type, 0);
    platform::disposeWindow(w);
}

TEST_F(RoadDlgTest, TheRowsSelectedAreTheLuminairesOfTheSweep) {
    WizardCatalogue catalogue("road.srg", {"POLE ONE", "POLE TWO", "POLE THREE"});
    ASSERT_TRUE(catalogue.ok());
    WithPreferences(catalogue);
    ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
    std::strcpy(Sorg[0].CATname, "road.srg");
    // Without a choice the first row is selected; rows 3 and 2 are added and row 1 taken out: the
    // two luminaires are swept, each at the one spacing, and listed.
    const ControlID list = controlID("list", 13);
    platform::inject::look(kWindow, [list](platform::WindowRef w) {
        EXPECT_EQ(platform::listSelectedItems(w, list), std::vector<int32_t>{1});
        platform::userToggleListItem(w, list, 3);
        platform::userToggleListItem(w, list, 1);
        platform::userToggleListItem(w, list, 2);
        EXPECT_EQ(platform::listSelectedItems(w, list), (std::vector<int32_t>{2, 3}));
    });
    platform::inject::type(kWindow, kTilt, "0");
    platform::inject::command(kWindow, platform::kCommandOK);
    int listed = 0;
    platform::inject::look("road_optim", [&listed](platform::WindowRef w) {
        listed = platform::listItemCount(w, controlID("list", 13));
    });
    platform::inject::closeBox("road_optim");
    EXPECT_EQ(RoadDlg(), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(dlg_listSelN, 3);
    EXPECT_EQ(dlg_listSel[0], 0);
    EXPECT_EQ(dlg_listSel[1], 1);
    EXPECT_EQ(dlg_listSel[2], 1);
    EXPECT_EQ(NSorg, 0); // the list closed: the project stays empty
    // The next opening selects them again.
    platform::inject::look(kWindow, [list](platform::WindowRef w) {
        EXPECT_EQ(platform::listSelectedItems(w, list), (std::vector<int32_t>{2, 3}));
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(RoadDlg(), 2);
}

// The plan of each layout: one row of luminaires on either side, or two rows (staggered, opposite
// or on the median), each layout drawn its own way; the dialog shows the one chosen.
TEST_F(RoadDlgTest, TheLayoutViewDrawsTheLayoutChosen) {
    const int lamps[] = {3, 3, 6, 6, 6};
    std::vector<std::string> drawn;
    for (int layout = 0; layout < 5; ++layout) {
        RDEF.layout = layout;
        platform::DisplayList list(Rect{0, 0, 120, 180});
        RoadDlg_DrawHVRoad(list, Rect{0, 0, 120, 180});
        const auto n = std::count_if(list.ops().begin(), list.ops().end(), [](const platform::DrawOp &op) {
            return op.kind == platform::OpKind::PaintOval;
        });
        EXPECT_EQ(n, lamps[layout]) << layout;
        for (const std::string &other : drawn)
            EXPECT_NE(list.dump(), other) << layout;
        drawn.push_back(list.dump());
    }
    RDEF.layout = 0;
    std::string shown;
    platform::inject::choose(kWindow, controlID("disp", 11), 4); // opposite pairs
    platform::inject::look(kWindow, [&shown](platform::WindowRef w) {
        platform::DisplayList list(Rect{0, 0, 120, 180});
        EXPECT_TRUE(platform::drawControlInto(w, controlID("road", 19), list));
        shown = list.dump();
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(RoadDlg(), 2);
    EXPECT_EQ(RDEF.layout, 3);
    EXPECT_FALSE(shown.empty());
}

TEST_F(RoadDlgTest, AnotherCatalogueIsListed) {
    WizardCatalogue catalogue("road.srg", {"POLE ONE"});
    ASSERT_TRUE(catalogue.ok());
    namespace fs = std::filesystem;
    fs::create_directories(catalogue.folder() / "lib" / "b");
    fs::copy_file(catalogue.folder() / "lib" / "road.srg", catalogue.folder() / "lib" / "b" / "two.srg");
    fs::copy_file(catalogue.folder() / "lib" / "road.srg", catalogue.folder() / "far.srg");
    ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
    std::strcpy(Sorg[0].CATname, "road.srg");
    NavTest_Reset();
    Alerts_Reset();
    // Outside the luminaire folder and no folder given: a beep, nothing changes.
    NavTest_Queue("Nav_SMopen", (catalogue.folder() / "far.srg").string());
    NavTest_QueueFolder("");
    NavTest_Queue("Nav_SMopen", (catalogue.folder() / "lib" / "b" / "two.srg").string());
    const ControlID list = controlID("list", 13);
    platform::inject::press(kWindow, controlID("ccat", 1));
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("catn", 14)), "road.srg");
        EXPECT_EQ(BeepCount(), 1);
    });
    platform::inject::press(kWindow, controlID("ccat", 1));
    platform::inject::look(kWindow, [list](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("catn", 14)), "b/two.srg");
        EXPECT_EQ(platform::listItemCount(w, list), 1);
        EXPECT_TRUE(platform::listSelectedItems(w, list).empty());
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(RoadDlg(), 2);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_STREQ(RDEF.catName, "b/two.srg");
    NavTest_Reset();
}

TEST_F(RoadDlgTest, ThePreviewsFollowTheLuminaireClicked) {
    WizardCatalogue catalogue("road.srg", {"POLE ONE", "POLE TWO"});
    ASSERT_TRUE(catalogue.ok());
    ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
    std::strcpy(Sorg[0].CATname, "road.srg");
    const ControlID list = controlID("list", 13);
    const ControlID polarView = controlID("road", 17);
    const ControlID pictureView = controlID("road", 18);
    // At opening the template luminaire (its table all zero), after the click row 2.
    PreviewLook before, after, picture;
    platform::inject::look(kWindow, [&](platform::WindowRef w) { before.take(w, polarView); });
    platform::inject::selectItem(kWindow, list, 2);
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        after.take(w, polarView);
        picture.take(w, pictureView);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(RoadDlg(), 2);
    ASSERT_TRUE(after.isView);
    EXPECT_NE(before.drawn, after.drawn);
    EXPECT_EQ(after.drawn, after.polarOfRow("road.srg", 2));
    EXPECT_TRUE(picture.isView);
}

} // namespace
