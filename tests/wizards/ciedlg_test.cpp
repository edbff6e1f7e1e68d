// The utilisation-factor room wizard's dialog through the test injector: the defaults building the
// room with the estimated lattice in one undo step, two types told apart by their aiming colour,
// the mounting and working-plane heights corrected in the open window, refused values keeping the
// dialog open, Cancel keeping the project, and the utilisation-factor table written to the file
// chosen.
#include "wizards/ciedlg.h"

#include "../elementi/model_fixture.h"
#include "platform/injector.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "results/cellvalues.h"
#include "shell/alerts.h"
#include "shell/navdialogs_testhooks.h"
#include "support/prefs.h"
#include "wizards/cie.h"
#include "wizards/roadgrid.h"
#include "wizards/room.h"
#include "wizard_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "CIE";
const ControlID kCount = controlID("nsor", 6);
const ControlID kList = controlID("list", 8);
const ControlID kPolar = controlID("cied", 41);
const ControlID kPicture = controlID("cied", 42);
const ControlID kHeight = controlID("htot", 11);
const ControlID kWall = controlID("hwal", 12);
const ControlID kMount = controlID("hsor", 13);
const ControlID kWorkPlane = controlID("husr", 14);
const ControlID kRows = controlID("nrow", 15);
const ControlID kRoof = controlID("roof", 38);
const ControlID kGrid = controlID("grid", 37);

class CIEDlgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        catalogue = std::make_unique<WizardCatalogue>(
            "room.srg", std::vector<std::string>{"DOWN ONE", "DOWN TWO", "DOWN THREE"});
        ASSERT_TRUE(catalogue->ok());
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        catalogue.reset();
        ModelTest::TearDown();
    }
    // The luminaires of the model with their aiming colours.
    static std::vector<int32_t> aimingColours() {
        std::vector<int32_t> v;
        for (int32_t s = 1; s <= NSorg; ++s)
            v.push_back(Sorg[s].Bc1);
        return v;
    }
    std::unique_ptr<WizardCatalogue> catalogue;
};

TEST_F(CIEDlgTest, TheDefaultsBuildTheRoomWithTheEstimatedLattice) {
    // The estimate the window makes for the default room, worked out from the same luminaire.
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    ASSERT_EQ(Sorg_Load("room.srg", 0, &s), noErr);
    PhotometricSummary p{};
    Sorg_CalcData(&s, &p);
    const CIEInput in{5,
                      4,
                      3,
                      2.7f,
                      0.85f,
                      300,
                      PaletteReflectance(static_cast<int32_t>(RoomCWF[0])),
                      PaletteReflectance(static_cast<int32_t>(RoomCWF[1])),
                      PaletteReflectance(static_cast<int32_t>(RoomCWF[2]))};
    const CIEEstimate e = CIE_Estimate(in, s, p, s, p);
    Sorg_Flush(&s);
    ASSERT_TRUE(e.valid);

    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(dlg_Num, static_cast<int32_t>(e.count));
    EXPECT_EQ(dlg_Nrow, e.rows);
    EXPECT_GE(NSorg, dlg_Num);
    EXPECT_STREQ(Sorg[1].model, "DOWN ONE");
    EXPECT_EQ(RoomGrid, 40); // the proposal for 500 x 400 x 300, not the stored 50
    EXPECT_EQ(NFace, 7);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
}

// A corridor 10 m by 1 m at 50 lx needs one luminaire, whose row suggestion trunc(0.5 + sqrt(1 /
// 10)) rounded to 0: the window suggests one row and OK builds the luminaire in it.
TEST_F(CIEDlgTest, ACorridorBuildsItsLuminaireInOneRow) {
    const struct {
        ControlID field;
        const char *typed;
        uint32_t command;
    } typing[] = {{controlID("leng", 9), "1000", platform::fourCharCode("leng")},
                  {controlID("widt", 10), "100", platform::fourCharCode("widt")},
                  {controlID("lux_", 39), "50", platform::fourCharCode("lux_")}};
    for (const auto &t : typing) {
        platform::inject::type(kWindow, t.field, t.typed);
        platform::inject::command(kWindow, t.command);
    }
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, kCount), "1");
        EXPECT_EQ(platform::controlText(w, kRows), "1");
    });
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(dlg_Num, 1);
    EXPECT_EQ(dlg_Nrow, 1);
    EXPECT_EQ(NSorg, 1);
}

TEST_F(CIEDlgTest, ASecondTypeTakesItsOwnAimingColour) {
    // Row 2 added to the selection: type A row 2, type B the previous row 1.
    platform::inject::look(kWindow, [](platform::WindowRef w) { platform::userToggleListItem(w, kList, 2); });
    platform::inject::type(kWindow, kCount, "10");
    platform::inject::type(kWindow, kRows, "3");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_EQ(RoomSor[0], 2);
    EXPECT_EQ(RoomSor[1], 1);
    ASSERT_EQ(NSorg, 12); // 10 in 3 rows: 3 x 4
    std::vector<int32_t> colours = aimingColours();
    EXPECT_EQ(std::count(colours.begin(), colours.end(), kCIETypeBColour), 6);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), redPalCol), 6);
}

// One row selected makes both types that luminaire; a row added to the selection becomes type A
// and the previous type A type B (the type B before it goes); taking type A out leaves type B
// alone.
TEST_F(CIEDlgTest, TheSelectionChoosesTheTwoTypes) {
    struct Step {
        const char *what;
        int32_t item;
        bool add; // a Ctrl click
        std::vector<int32_t> selected;
        int32_t typeA, typeB;
    };
    const Step steps[] = {
        {"at opening", 0, false, {1}, 1, 1},          {"row 2 clicked", 2, false, {2}, 2, 2},
        {"row 1 added", 1, true, {1, 2}, 1, 2},       {"row 1 taken out", 1, true, {2}, 2, 2},
        {"row 1 added again", 1, true, {1, 2}, 1, 2}, {"row 2 taken out", 2, true, {1}, 1, 1},
        {"row 2 added", 2, true, {1, 2}, 2, 1},       {"row 3 added", 3, true, {1, 2, 3}, 3, 2},
    };
    static const char *const kModels[] = {"", "DOWN ONE", "DOWN TWO", "DOWN THREE"};
    for (const Step &s : steps)
        platform::inject::look(kWindow, [&s](platform::WindowRef w) {
            SCOPED_TRACE(s.what);
            if (s.item > 0 && s.add) platform::userToggleListItem(w, kList, s.item);
            if (s.item > 0 && !s.add) platform::userSelectListItem(w, kList, s.item, false);
            EXPECT_EQ(platform::listSelectedItems(w, kList), s.selected);
            EXPECT_EQ(RoomSor[0], s.typeA);
            EXPECT_EQ(RoomSor[1], s.typeB);
            EXPECT_STREQ(tSor[0].model, kModels[s.typeA]);
            EXPECT_STREQ(tSor[1].model, kModels[s.typeB]);
        });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
}

TEST_F(CIEDlgTest, AnotherCatalogueMakesBothTypesItsFirstLuminaire) {
    namespace fs = std::filesystem;
    fs::copy_file(catalogue->folder() / "lib" / "room.srg", catalogue->folder() / "lib" / "more.srg");
    NavTest_Queue("Nav_SMopen", (catalogue->folder() / "lib" / "notes.txt").string()); // no catalogue
    NavTest_Queue("Nav_SMopen", (catalogue->folder() / "lib" / "more.srg").string());
    platform::inject::look(kWindow, [](platform::WindowRef w) { platform::userToggleListItem(w, kList, 2); });
    platform::inject::press(kWindow, controlID("ccat", 1));
    platform::inject::look(kWindow, [](platform::WindowRef) { EXPECT_EQ(RoomSor[0], 2); });
    platform::inject::press(kWindow, controlID("ccat", 1));
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("catn", 7)), "more.srg");
        EXPECT_EQ(platform::listSelectedItems(w, kList), std::vector<int32_t>{1});
        EXPECT_EQ(RoomSor[0], 1);
        EXPECT_EQ(RoomSor[1], 1);
        EXPECT_STREQ(tSor[1].model, "DOWN ONE");
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(BeepCount(), 0);
    NavTest_Reset();
}

TEST_F(CIEDlgTest, HeightsAreCorrectedInTheOpenWindow) {
    platform::inject::type(kWindow, kMount, "400"); // above the 300 cm room
    platform::inject::command(kWindow, platform::fourCharCode("hsor"));
    platform::inject::type(kWindow, kWorkPlane, "300"); // not below the luminaires
    platform::inject::command(kWindow, platform::fourCharCode("husr"));
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_FLOAT_EQ(RoomUSH.y, 300);
    EXPECT_FLOAT_EQ(RoomUSH.x, 295);
}

TEST_F(CIEDlgTest, RefusedValuesKeepTheDialogOpenAndChangeNothing) {
    struct Case {
        ControlID field;
        const char *typed;
        int32_t roof;
        int alerts;
        const char *says; // in the alert, when there is one
    };
    const Case cases[] = {
        {kHeight, "0", 1, 0, ""},                  // no room
        {kWall, "300", 6, 0, ""},                  // walls as high as the vault
        {kRows, "50", 1, 1, "more rows"},          // more rows than luminaires would place none
        {kCount, "40000", 1, 1, "65535"},          // more luminaires than the model's points can hold
        {kGrid, "1", 1, 1, "from 4 to 32767"},     // a step that leaves the working plane a step of 0
        {kGrid, "40000", 1, 1, "from 4 to 32767"}, // a step no face's limits can hold
    };
    for (const Case &c : cases) {
        Alerts_Reset();
        platform::inject::reset();
        platform::inject::choose(kWindow, kRoof, c.roof);
        platform::inject::type(kWindow, kCount, "12");
        platform::inject::type(kWindow, c.field, c.typed);
        platform::inject::command(kWindow, platform::kCommandOK); // refused
        platform::inject::command(kWindow, platform::kCommandCancel);
        ASSERT_EQ(CIE_dlg("room.srg"), 1);
        EXPECT_EQ(AlertCount(), c.alerts) << c.typed;
        EXPECT_NE(LastAlertText().find(c.says), std::string::npos) << LastAlertText();
        EXPECT_EQ(NFace, 0) << c.typed;
        EXPECT_EQ(UndoSnapshotCount(), 0) << c.typed;
        EXPECT_FLOAT_EQ(RoomDim.z, 300) << c.typed;
        EXPECT_EQ(RoomShape, 0) << c.typed;
    }
}

TEST_F(CIEDlgTest, ThePreviewsShowTypeA) {
    PreviewLook polar, picture;
    platform::inject::selectItem(kWindow, kList, 2);
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        polar.take(w, kPolar);
        picture.take(w, kPicture);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    ASSERT_TRUE(polar.isView);
    EXPECT_EQ(polar.drawn, polar.polarOfRow("room.srg", 2));
    EXPECT_NE(polar.drawn, polar.polarOfRow("room.srg", 0));
    EXPECT_TRUE(picture.isView);
}

TEST_F(CIEDlgTest, CancelKeepsTheProject) {
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    platform::inject::type(kWindow, kHeight, "900");
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    EXPECT_EQ(NFace, 1);
    EXPECT_FLOAT_EQ(RoomDim.z, 300);
}

TEST_F(CIEDlgTest, TheTableGoesToTheFileChosen) {
    const std::string path = (catalogue->folder() / "table.txt").string();
    NavTest_Queue("Nav_CIEtableSave", path);
    NavTest_Queue("Nav_CIEtableSave", ""); // the second time the user cancels: a beep
    platform::inject::press(kWindow, controlID("tabl", 1));
    platform::inject::press(kWindow, controlID("tabl", 1));
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(CIE_dlg("room.srg"), 1);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 15);
    EXPECT_EQ(text.rfind("Luminaire:DOWN ONE\r", 0), 0u);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(NavTest_Asked(), (std::vector<std::string>{"Nav_CIEtableSave", "Nav_CIEtableSave"}));
    EXPECT_EQ(NavTest_LastProposedName(), "table.txt");
}

} // namespace
