// Tests of the menu bar's set-up and enabling: SetMenus over the selection states, the Command-I
// key of the property commands, the layer and saved-view submenus, the model-file submenu and its
// bound, and the toggles with their check marks.
#include "shell/menus.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "elementi/tables.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "shell/alerts.h"
#include "platform/canvas.h"
#include "persist/projectfile.h"
#include "persist/undo.h"
#include "platform/menubar.h"
#include "shell/commands.h"
#include "shell/document.h"
#include "shell/navdialogs_testhooks.h"
#include "support/palettemenu.h"
#include "shell/mainwindow.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/unicode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

uint32_t C(const char *code) {
    return FourCharCodeOf(code);
}

enum class State {
    Nothing,
    OneFace,
    FacesAndHoles,
    Luminaire,
    OnePolyline,
    AGroupAndAFace,
    ResultsPresent,
    ResultView
};

// What SetMenus makes of some commands in one selection state: "E" enabled, "D" disabled, and the
// property command that owns Command-I ("" for none).
struct StateCase {
    State state;
    const char *name;
    std::vector<std::pair<const char *, char>> commands;
    const char *keyOwner;
};

class MenusTest : public ModelTest {
protected:
    static int32_t Submenu(const char *code) { return platform::submenuOfCommand(C(code)); }

    void Build(State state) {
        switch (state) {
        case State::Nothing:
            break;
        case State::OneFace:
            Select(kKindFace, {MakeSquareFace(0, 0, 100)});
            break;
        case State::FacesAndHoles: {
            const int32_t f = MakeSquareFace(0, 0, 100);
            MakeSquareFace(200, 0, 100);
            const int32_t h = MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
            Select(kKindFace, {1, 2});
            Select(kKindHole, {h});
            break;
        }
        case State::Luminaire:
            Select(kKindSorg, {MakeSorg(2)});
            break;
        case State::OnePolyline:
            Select(kKindPlin, {MakePlin({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0)})});
            break;
        case State::AGroupAndAFace: {
            const int32_t g = MakeGroup({{kKindFace, MakeSquareFace(0, 0, 100)}});
            Select(kKindGrup, {g});
            Select(kKindFace, {MakeSquareFace(200, 0, 100)});
            grupON = 1;
            break;
        }
        case State::ResultsPresent:
            MakeSquareFace(0, 0, 100);
            NReflex = 1;
            break;
        case State::ResultView:
            Select(kKindFace, {MakeSquareFace(0, 0, 100)});
            NReflex = 1;
            View |= 8;
            break;
        }
    }
};

TEST_F(MenusTest, SetMenusFollowsEverySelectionState) {
    const StateCase cases[] = {
        {State::Nothing,
         "nothing",
         {{"MSEL", 'E'},
          {"MMOV", 'D'},
          {"MKIL", 'D'},
          {"MGRP", 'D'},
          {"MFAC", 'E'},
          {"MCAM", 'D'}, // cameras have no template to edit
          {"MDFL", 'D'},
          {"EHOL", 'D'},
          {"ICAL", 'D'},
          {"IRSU", 'D'},
          {"IPOL", 'D'},
          {"ECAM", 'E'}},
         ""},
        {State::OneFace,
         "one face",
         {{"MFAC", 'E'},
          {"MHOL", 'D'},
          {"MSOR", 'D'},
          {"MCAM", 'D'},
          {"EHOL", 'E'},
          {"MXTR", 'E'},
          {"MTRM", 'E'},
          {"MJON", 'D'},
          {"MROT", 'E'},
          {"MDFL", 'E'},
          {"ICAL", 'E'},
          {"IRSU", 'D'}},
         "MFAC"},
        {State::FacesAndHoles,
         "faces and holes",
         {{"MFAC", 'E'},
          {"MHOL", 'E'},
          {"MSOR", 'E'},
          {"MCAM", 'E'},
          {"MJON", 'E'},
          {"MXTR", 'E'},
          {"MXPL", 'E'},
          {"MDFL", 'D'},
          {"MRSH", 'D'},
          {"EHOL", 'D'},
          {"MTRM", 'D'}},
         ""},
        {State::Luminaire,
         "a luminaire",
         {{"MSOR", 'E'},
          {"MFAC", 'D'},
          {"MROT", 'E'},
          {"MXTR", 'D'},
          {"MOFF", 'D'},
          {"IPOL", 'E'},
          {"MKIL", 'E'}},
         "MSOR"},
        {State::OnePolyline,
         "one polyline",
         {{"MPLN", 'E'}, {"MSCH", 'E'}, {"MJON", 'E'}, {"MXPL", 'E'}, {"MDVD", 'D'}, {"MFAC", 'D'}},
         "MPLN"},
        // Several elements, a group among them, in group mode: the group can be undone.
        {State::AGroupAndAFace, "a group and a face", {{"MUNG", 'E'}, {"MGRP", 'E'}}, ""},
        {State::ResultsPresent,
         "results present",
         {{"IRSU", 'E'}, {"ICAL", 'E'}, {"IGLR", 'D'}, {"MMOV", 'D'}},
         ""},
        {State::ResultView,
         "result view",
         {{"MMOV", 'D'},
          {"MKIL", 'D'},
          {"MSEL", 'D'},
          {"ICAL", 'D'},
          {"VSVW", 'D'},
          {"COPP", 'E'},
          {"VZSC", 'E'},
          {"IRSU", 'E'},
          {"MFAC", 'E'}},
         "MFAC"},
    };
    for (const StateCase &c : cases) {
        ResetAllModelState();
        Build(c.state);
        SetMenus();
        for (const auto &[code, expected] : c.commands)
            EXPECT_EQ(CommandEnabled(C(code)), expected == 'E') << c.name << ": " << code;
        for (const char *p : {"MFAC", "MHOL", "MSOR", "MOBJ", "MLIN", "MPLN", "MPGN", "MCAM"})
            EXPECT_EQ(platform::menuCommandKey(C(p)), std::string(c.keyOwner) == p ? "Ctrl+I" : "")
                << c.name << ": " << p;
    }
}

TEST_F(MenusTest, CheckMarksFollowTheViewAndTheCoordinateSystem) {
    View = 8 | 0x10;
    ucsN = 2;
    beamViewFlag = kBeamShow;
    SetMenus();
    EXPECT_TRUE(CommandChecked(C("IRSU")));
    EXPECT_TRUE(CommandChecked(C("ISDE")));
    EXPECT_TRUE(CommandChecked(C("IPHV")));
    EXPECT_TRUE(CommandChecked(C("CLOC")));
    EXPECT_FALSE(CommandChecked(C("CGLB")));
    View = 2;
    ucsN = 0;
    beamViewFlag = 0;
    SetMenus();
    EXPECT_TRUE(CommandChecked(C("VHSR")));
    EXPECT_FALSE(CommandChecked(C("VFAC")));
    EXPECT_FALSE(CommandChecked(C("IRSU")));
    EXPECT_TRUE(CommandChecked(C("CGLB")));
}

TEST_F(MenusTest, SixCamerasDisableTheNewCameraCommand) {
    for (int k = 0; k < kCamrMax; ++k)
        MakeCamr(Pt(0, 0, static_cast<float>(k)));
    SetMenus();
    EXPECT_FALSE(CommandEnabled(C("ECAM")));
}

TEST_F(MenusTest, JoinNeedsTwoLinesOrPolylinesOrFaces) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0);
    const int32_t l1 = MakeLine(a, b), l2 = MakeLine(b, c);
    const int32_t f = MakeSquareFace(300, 0, 50);
    Select(kKindLine, {l1, l2});
    SetMenus();
    EXPECT_TRUE(CommandEnabled(C("MJON"))) << "two lines";
    ClearSelection();
    Select(kKindLine, {l1});
    Select(kKindFace, {f});
    SetMenus();
    EXPECT_FALSE(CommandEnabled(C("MJON"))) << "a line and a face";
}

TEST_F(MenusTest, AFaceOfAnotherUseCannotTakeANewHole) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].user = 4;
    Select(kKindFace, {f});
    SetMenus();
    EXPECT_FALSE(CommandEnabled(C("EHOL")));
}

TEST_F(MenusTest, TheLayerSubmenusListTheLayersWithTheirMarks) {
    SetLayerBit(3, false);
    ALyer = 2;
    ClearLayerMenu();
    BuildLayerMenu();
    const int32_t active = Submenu("LACT"), shown = Submenu("LSTA");
    ASSERT_EQ(platform::countMenuItems(active), NLyer);
    ASSERT_EQ(platform::countMenuItems(shown), NLyer);
    for (int32_t n = 0; n < NLyer; ++n) {
        EXPECT_EQ(platform::menuItemCommand(active, n + 1), static_cast<uint32_t>(100 + n));
        EXPECT_EQ(platform::menuItemCommand(shown, n + 1), static_cast<uint32_t>(200 + n));
        EXPECT_EQ(platform::menuItemChecked(active, n + 1), n == 2);
        EXPECT_EQ(platform::menuItemChecked(shown, n + 1), n != 3);
        EXPECT_EQ(platform::menuItemText(active, n + 1), MacRomanToUtf8(LyerName[n]));
    }
}

TEST_F(MenusTest, UpdateForLayerMakesAHiddenLayerActiveAndVisible) {
    SetLayerBit(4, false);
    Update4Layer(4);
    EXPECT_EQ(ALyer, 4);
    EXPECT_TRUE(LayerBitSet(4));
    EXPECT_EQ(Face[0].layer, 4);
    EXPECT_EQ(Sorg[0].layer, 4);
    EXPECT_EQ(Camr[0].layer, 4);
    EXPECT_TRUE(platform::menuItemChecked(Submenu("LACT"), 5));
    EXPECT_TRUE(platform::menuItemChecked(Submenu("LSTA"), 5));
}

TEST_F(MenusTest, TheViewSubmenuNumbersTheStandardAndSavedViews) {
    const int32_t menu = Submenu("VSVW");
    ASSERT_NE(menu, 0);
    NView = 10;
    for (int n = 6; n < 10; ++n)
        std::snprintf(ViewName[n], sizeof ViewName[n], "view %d", n);
    ClearViewMenu();
    BuildViewMenu();
    ASSERT_EQ(platform::countMenuItems(menu), 12);
    for (int32_t item = 3; item <= 12; ++item)
        EXPECT_EQ(platform::menuItemCommand(menu, item), static_cast<uint32_t>(300 + item - 3));
    EXPECT_EQ(platform::menuItemText(menu, 12), "view 9");
    EXPECT_EQ(ViewName[10][0], 0);
    NView = 7;
    ClearViewMenu();
    EXPECT_EQ(platform::countMenuItems(menu), 8);
}

// More layers or saved views than one range of IDs holds: the submenus stop at number 99, so that
// layer 100 is not listed as "show layer 0" nor view 100 as palette colour 0.
TEST_F(MenusTest, TheLayerAndViewSubmenusStayInsideTheirRanges) {
    NLyer = 120;
    NView = 150;
    ClearLayerMenu();
    BuildLayerMenu();
    ClearViewMenu();
    BuildViewMenu();
    const int32_t active = Submenu("LACT"), shown = Submenu("LSTA"), views = Submenu("VSVW");
    ASSERT_EQ(platform::countMenuItems(active), 100);
    ASSERT_EQ(platform::countMenuItems(shown), 100);
    ASSERT_EQ(platform::countMenuItems(views), 2 + 100);
    EXPECT_EQ(platform::menuItemCommand(active, 100), 199u);
    EXPECT_EQ(platform::menuItemCommand(shown, 100), 299u);
    EXPECT_EQ(platform::menuItemCommand(views, 102), 399u);
    ALyer = 110;
    UpdateLayerMenu();
    for (int32_t item = 1; item <= 100; ++item)
        EXPECT_FALSE(platform::menuItemChecked(active, item)) << item;
}

TEST_F(MenusTest, TogglesInvertTheirFlagAndCheckMark) {
    const bool grid = snapON != 0, points = AutoSnap != 0, group = grupON != 0;
    EXPECT_EQ(DoSnap2Grid(), 0);
    EXPECT_EQ(DoSnap2Objects(), 0);
    EXPECT_EQ(DoGrup(), 0);
    EXPECT_EQ(CommandChecked(C("OGRD")), !grid);
    EXPECT_EQ(CommandChecked(C("OSNP")), !points);
    EXPECT_EQ(CommandChecked(C("OGRP")), !group);
    EXPECT_EQ(PaletteToggle(76), !grid ? 1 : 2);
    EXPECT_EQ(PaletteToggle(73), !points ? 1 : 2);
    DoGrup();
    EXPECT_EQ(grupON != 0, group);
    EXPECT_EQ(CommandChecked(C("OGRP")), group);
}

// An option toggled with elements selected leaves the menus as SetMenus makes them from the new
// state: group mode switched on with several elements and a group selected enables Group and
// Ungroup at once, and switched off disables them at once, not at the next change of the selection.
TEST_F(MenusTest, EveryToggleLeavesTheMenusEnabledFromTheNewState) {
    const char *const commands[] = {"MGRP", "MUNG", "MMOV", "MKIL", "MDPL", "MROT", "MARR", "MJON",
                                    "MXPL", "MXTR", "MFAC", "MHOL", "MSOR", "EHOL", "MDFL", "MINF"};
    for (const char *toggle : {"OGRD", "OSNP", "OGRP"})
        for (const int32_t groupMode : {0, 1}) {
            SCOPED_TRACE(std::string(toggle) + (groupMode != 0 ? " in group mode" : " outside group mode"));
            ResetAllModelState();
            const int32_t g = MakeGroup({{kKindFace, MakeSquareFace(0, 0, 100)}});
            Select(kKindGrup, {g});
            Select(kKindFace, {MakeSquareFace(200, 0, 100), MakeSquareFace(400, 0, 100)});
            grupON = groupMode;
            SetMenus();
            AppCommandHandler(C(toggle), 0, 0);
            std::vector<bool> chosen;
            for (const char *code : commands)
                chosen.push_back(CommandEnabled(C(code)));
            SetMenus();
            for (std::size_t k = 0; k < std::size(commands); ++k)
                EXPECT_EQ(chosen[k], CommandEnabled(C(commands[k]))) << commands[k];
        }
}

// Options > Fine Calculation Grid, chosen in the shown menus: its check mark shows the grid in
// force after every choice, after a refused question and after a failed rebuild that put the
// grid before it back.
TEST_F(MenusTest, TheFineGridMarkShowsTheGridInForce) {
    struct SheetBuilder {
        SheetBuilder() { Objt_PlugBuilder(kObjtSphere, BuildGridSheet); }
        ~SheetBuilder() { Objt_PlugBuilder(kObjtSphere, nullptr); }
    } sheets;
    ASSERT_GE(BuildAt(ObjtRecord(kObjtSphere, 100, 50, 0)), 1); // an object laid out on the grid
    InstallAppCommandHandler();
    ASSERT_TRUE(platform::showMenuBar());
    const uint32_t fine = C("OHRS");
    const struct {
        const char *what;
        int answer;      // to the question
        bool failBuild;  // the first growth of a table fails
        int32_t gridRes; // afterwards
    } steps[] = {
        {"the fine grid chosen", 1, false, 1},   {"the question refused", 2, false, 1},
        {"the coarse grid chosen", 1, false, 0}, {"a failed rebuild towards the fine grid", 1, true, 0},
        {"the fine grid again", 1, false, 1},    {"a failed rebuild towards the coarse grid", 1, true, 1},
    };
    for (const auto &s : steps) {
        Alerts_SetCautionAnswer(s.answer);
        if (s.failBuild) Mem_FailResizesAfter(0);
        EXPECT_TRUE(platform::triggerShownMenuCommand(fine)) << s.what;
        Mem_Reset();
        EXPECT_EQ(GridRes, s.gridRes) << s.what;
        bool enabled = false, checked = !s.gridRes;
        std::string key;
        ASSERT_TRUE(platform::shownMenuCommand(fine, &enabled, &checked, &key)) << s.what;
        EXPECT_EQ(checked, s.gridRes != 0) << s.what;
        EXPECT_EQ(CommandChecked(fine), s.gridRes != 0) << s.what;
    }
    Alerts_SetCautionAnswer(0);
}

TEST_F(MenusTest, ThePaletteSubmenuHoldsEveryColour) {
    const int32_t menu = Submenu("OCOL");
    ASSERT_EQ(platform::countMenuItems(menu), 256);
    EXPECT_EQ(platform::menuItemCommand(menu, 1), 400u);
    EXPECT_EQ(platform::menuItemCommand(menu, 256), 655u);
}

// The colour menu is the grid of swatches: the mouse over a cell highlights it and names its
// colour in the strip, the strip itself chooses nothing, a click sends the colour's command, and
// the grid pops up moved back onto the screen.
TEST_F(MenusTest, ThePaletteSubmenuIsTheGridOfSwatches) {
    const int32_t menu = Submenu("OCOL");
    EXPECT_TRUE(platform::menuIsGrid(menu));
    ASSERT_TRUE(platform::showMenuBar());
    std::vector<uint32_t> chosen;
    platform::setMenuCommandHandler(
        [&chosen](uint32_t command, int32_t, int32_t) { chosen.push_back(command); });
    EXPECT_EQ(platform::userMoveInMenuGrid(menu, Point{25, 53}), 78);
    platform::DisplayList list(Rect{0, 0, kPaletteMenuHeight, kPaletteMenuWidth});
    ASSERT_TRUE(platform::drawShownMenuGrid(menu, list));
    const std::string dump = list.dump();
    EXPECT_NE(dump.find(PaletteMenuInfo(78)), std::string::npos);
    EXPECT_EQ(platform::userMoveInMenuGrid(menu, Point{kPaletteMenuHeight - 2, 100}), 0);
    EXPECT_FALSE(platform::userClickInMenuGrid(menu, Point{kPaletteMenuHeight - 2, 100}));
    EXPECT_TRUE(platform::userClickInMenuGrid(menu, Point{25, 53}));
    EXPECT_EQ(chosen, (std::vector<uint32_t>{400 + 77}));
    const Rect placed = platform::menuGridPopUpRect(menu, Point{994, 10}, Rect{0, 0, 1024, 1280});
    EXPECT_EQ(placed.top, 994 - 49);
    EXPECT_EQ(placed.left, 10);
    InstallAppCommandHandler();
}

// The model folder with `count` project files and a few that are not listed.
class ModelFilesTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("qrv-models-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "models" / "sub.qrv");
        ASSERT_EQ(SetPrefFolder(folder.string()), noErr);
        std::ofstream(folder / kPrefFileName) << "F_model\tmodels\n";
        std::ofstream(folder / "models" / ".hidden.qrv") << "x";
        std::ofstream(folder / "models" / "notes.txt") << "x";
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ResetPrefs();
        MenusTest::TearDown();
    }
    void MakeProjects(int count) {
        for (int k = 0; k < count; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "m%03d.qrv", k);
            std::ofstream(folder / "models" / name) << "x";
        }
    }
    std::filesystem::path folder;
};

TEST_F(ModelFilesTest, OnlyProjectFilesAreListedInNameOrder) {
    MakeProjects(3);
    SetUpMenus();
    const int32_t menu = Submenu("SIMP");
    ASSERT_EQ(platform::countMenuItems(menu), 5);
    EXPECT_EQ(platform::menuItemText(menu, 3), "m000.qrv");
    EXPECT_EQ(platform::menuItemCommand(menu, 3), 3u);
    EXPECT_EQ(platform::menuItemCommand(menu, 5), 5u);
}

// A folder of more project files than the model-file IDs 3..99 can number: the list stops at 97
// files, so that no file is given an ID of the layer commands.
TEST_F(ModelFilesTest, AtMost97ModelFilesAreListed) {
    MakeProjects(120);
    SetUpMenus();
    const int32_t menu = Submenu("SIMP");
    ASSERT_EQ(platform::countMenuItems(menu), 2 + 97);
    EXPECT_EQ(platform::menuItemCommand(menu, platform::countMenuItems(menu)), 99u);
}

// The list is read again each time the menu opens: a file added or removed while the program runs
// shows at once.
TEST_F(ModelFilesTest, TheListIsReadWhenTheMenuOpens) {
    MakeProjects(1);
    SetUpMenus();
    const int32_t menu = Submenu("SIMP");
    ASSERT_EQ(platform::countMenuItems(menu), 3);
    std::ofstream(folder / "models" / "added.qrv") << "x";
    platform::menuOpening(menu);
    ASSERT_EQ(platform::countMenuItems(menu), 4);
    EXPECT_EQ(platform::menuItemText(menu, 3), "added.qrv");
    EXPECT_EQ(platform::menuItemText(menu, 4), "m000.qrv");
    EXPECT_EQ(platform::menuItemCommand(menu, 4), 4u);
    std::filesystem::remove(folder / "models" / "m000.qrv");
    platform::menuOpening(menu);
    ASSERT_EQ(platform::countMenuItems(menu), 3);
    EXPECT_EQ(platform::menuItemText(menu, 3), "added.qrv");
}

// The models folder is made on the first start; its first item lets the user merge a project
// chosen anywhere.
TEST_F(ModelFilesTest, TheFolderIsMadeAndOtherProjectMergesAChosenFile) {
    std::filesystem::remove_all(folder / "models");
    SetUpMenus();
    EXPECT_TRUE(std::filesystem::is_directory(folder / "models"));
    const int32_t menu = Submenu("SIMP");
    ASSERT_EQ(platform::countMenuItems(menu), 2);
    EXPECT_EQ(platform::menuItemCommand(menu, 1), FourCharCode("SIMO"));
    EXPECT_TRUE(platform::menuItemEnabled(menu, 1));

    MakeSquareFace(0, 0, 100);
    MakeSquareFace(200, 0, 100);
    OpnFileRef = (folder / "two.qrv").string();
    ASSERT_EQ(Save(), noErr);
    ResetAllModelState();
    ASSERT_EQ(SetPrefFolder(folder.string()), noErr); // the application folder again, with its models
    OpnFileRef.clear();
    MakeSquareFace(0, 500, 50);
    Changed = 0;
    NavTest_Reset();
    NavTest_QueueMerge("");
    AppCommandHandler(FourCharCode("SIMO"), menu, 1);
    EXPECT_EQ(NFace, 1) << "cancelled: nothing merged";
    EXPECT_EQ(Changed, 0);
    NavTest_QueueMerge((folder / "two.qrv").string());
    AppCommandHandler(FourCharCode("SIMO"), menu, 1);
    EXPECT_EQ(NFace, 3);
    EXPECT_EQ(Changed, 1) << "a merged model is a change to save";
    EXPECT_EQ(NavTest_Asked(), (std::vector<std::string>{"merge", "merge"}));
    NavTest_Reset();

    // A project of the models folder, chosen in the list, is a change to save too.
    std::filesystem::copy_file(folder / "two.qrv", folder / "models" / "two.qrv");
    platform::menuOpening(menu);
    ASSERT_EQ(platform::countMenuItems(menu), 3);
    Changed = 0;
    AppCommandHandler(platform::menuItemCommand(menu, 3), menu, 3);
    EXPECT_EQ(NFace, 5);
    EXPECT_EQ(Changed, 1);
}

} // namespace
