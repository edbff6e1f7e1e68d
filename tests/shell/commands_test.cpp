// Tests of the command dispatcher: the layer, saved-view and palette-colour ranges, the refusal of
// the stale-result question, the toggles, and every command of the menu bar reaching the
// dispatcher through the menu injector with either its action or the "not available yet" note.
#include "shell/commands.h"

#include "../elementi/model_fixture.h"
#include "platform/keyboard.h"
#include "platform/localized.h"
#include "platform/menubar.h"
#include "view/view.h"
#include "shell/eventpump.h"
#include "shell/menus.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

uint32_t C(const char *code) {
    return FourCharCodeOf(code);
}

class CommandsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        InstallAppCommandHandler();
        SetMenus();
    }
    void TearDown() override {
        platform::setMenuCommandHandler({});
        ModelTest::TearDown();
    }
};

TEST_F(CommandsTest, AnUnknownIDChangesNothing) {
    for (uint32_t id : {0u, 656u, C("zzzz")}) {
        EXPECT_EQ(AppCommandHandler(id, 0, 0), kCommandNotHandled);
        EXPECT_EQ(AlertCount(), 0) << id;
    }
}

TEST_F(CommandsTest, ALayerItemWithNothingSelectedMakesTheLayerActive) {
    SetLayerBit(3, false);
    FileToSave(0);
    EXPECT_EQ(AppCommandHandler(103, 0, 0), kCommandNotHandled);
    EXPECT_EQ(ALyer, 3);
    EXPECT_TRUE(LayerBitSet(3));
    EXPECT_EQ(Face[0].layer, 3);
    EXPECT_EQ(Changed, 1);
}

TEST_F(CommandsTest, ALayerItemMovesTheSelectionButNotHolesCamerasOrGroups) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t h = MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    const int32_t s = MakeSorg(1);
    const int32_t l = MakeLine(Pt(0, 0, 5), Pt(50, 0, 5));
    const int32_t c = MakeCamr(Pt(0, 0, 170));
    Select(kKindFace, {f});
    Select(kKindHole, {h});
    Select(kKindSorg, {s});
    Select(kKindLine, {l});
    Select(kKindCamr, {c});
    ASSERT_TRUE(platform::injectMenuCommand(100 + 4)) << "layer 4's item in the active-layer submenu";
    EXPECT_EQ(Face[f].layer, 4);
    EXPECT_EQ(Sorg[s].layer, 4);
    EXPECT_EQ(Lin_[l].layer, 4);
    EXPECT_EQ(Camr[c].layer, 0);
    EXPECT_EQ(ALyer, 0) << "a selection keeps the active layer";
}

TEST_F(CommandsTest, MovingToAHiddenLayerEmptiesTheSelectionButGroupsAndCameras) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t c = MakeCamr(Pt(0, 0, 170));
    Select(kKindFace, {f});
    Select(kKindCamr, {c});
    SetLayerBit(5, false);
    AppCommandHandler(105, 0, 0);
    EXPECT_EQ(Face[f].layer, 5);
    EXPECT_EQ(ActiveCount(kKindFace), 0);
    EXPECT_EQ(ActiveCount(kKindCamr), 1);
}

// Faces moved to a hidden layer leave the calculation: results computed with them are discarded
// with the usual question, and "No" leaves the faces where they were. Making a hidden layer holding
// a face the active one shows it: the same question.
TEST_F(CommandsTest, MovingFacesToAHiddenLayerOrShowingItAsksToDiscardTheResults) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    SetLayerBit(5, false);
    ConfirmON = 1;
    for (const int answer : {2, 1}) {
        Alerts_Reset();
        NReflex = 2;
        Select(kKindFace, {f});
        Alerts_SetCautionAnswer(answer);
        AppCommandHandler(105, 0, 0);
        EXPECT_STREQ(LastAlertKey(), "Error2");
        EXPECT_EQ(Face[f].layer, answer == 1 ? 5 : 0);
        EXPECT_EQ(NReflex, answer == 1 ? 0 : 2);
    }
    ClearSelection();
    for (const int answer : {2, 1}) {
        Alerts_Reset();
        NReflex = 2;
        Alerts_SetCautionAnswer(answer);
        AppCommandHandler(105, 0, 0);
        EXPECT_STREQ(LastAlertKey(), "Error2");
        EXPECT_EQ(LayerBitSet(5), answer == 1);
        EXPECT_EQ(ALyer, answer == 1 ? 5 : 0);
        EXPECT_EQ(NReflex, answer == 1 ? 0 : 2);
    }
}

TEST_F(CommandsTest, HidingTheActiveLayerBeepsAndStillMarksTheDocument) {
    ALyer = 1;
    FileToSave(0);
    AppCommandHandler(201, 0, 0);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_TRUE(LayerBitSet(1));
    EXPECT_EQ(Changed, 1);
    AppCommandHandler(202, 0, 0);
    EXPECT_FALSE(LayerBitSet(2));
    AppCommandHandler(202, 0, 0);
    EXPECT_TRUE(LayerBitSet(2));
    EXPECT_EQ(BeepCount(), 1);
}

TEST_F(CommandsTest, APaletteColourWithNothingSelectedSetsTheBackground) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t h = MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)}, 3);
    Select(kKindHole, {h});
    EXPECT_EQ(AppCommandHandler(400 + 17, 0, 0), 0);
    EXPECT_EQ(BckgColor, 17);
    EXPECT_EQ(Hole[h].col, 3) << "holes never take the colour";
}

TEST_F(CommandsTest, APaletteColourPaintsTheSelection) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t s = MakeSorg(1);
    const int32_t l = MakeLine(Pt(0, 0, 5), Pt(50, 0, 5));
    Select(kKindFace, {f});
    Select(kKindSorg, {s});
    Select(kKindLine, {l});
    const int32_t background = BckgColor;
    EXPECT_EQ(AppCommandHandler(400 + 20, 0, 0), kCommandNotHandled);
    EXPECT_EQ(Face[f].colUP, 20);
    EXPECT_EQ(Face[f].colDN, 20);
    EXPECT_EQ(Sorg[s].Bc1, 20);
    EXPECT_EQ(Lin_[l].col, 21) << "lines hold the palette index + 1";
    EXPECT_EQ(BckgColor, background);
    ClearSelection();
    Select(kKindLine, {l});
    AppCommandHandler(400, 0, 0);
    EXPECT_EQ(Lin_[l].col, 1);
}

TEST_F(CommandsTest, RefusingToDiscardResultsAbandonsTheColour) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].colUP = Face[f].colDN = 5;
    Select(kKindFace, {f});
    NReflex = 1;
    ConfirmON = 1;
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(AppCommandHandler(400 + 9, 0, 0), 0);
    EXPECT_EQ(Face[f].colUP, 5);
    EXPECT_EQ(NReflex, 1);
}

TEST_F(CommandsTest, AStandardViewGivesItsOrientationAndFramesTheModel) {
    LookAtPlaneZ0(1000.0f);
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(600, 0, 0), Pt(600, 0, 300), Pt(0, 0, 300)});
    ASSERT_GT(f, 0);
    MakeSquareFace(0, 0, 600);
    for (int32_t i = 1; i <= NPunt; ++i)
        PtON[std::size_t(i)] = 1;
    // The eye of the current view stands inside the model, where another orientation sees nothing
    // of it whole.
    thePort3D.eyeIN = Point3D{-300, -150, 20};
    thePort3D.zoom = 5000;
    Set3DSpace(&thePort3D);
    // View 3 looks along x: its axes are a quarter turn of the current ones.
    ViewSet[3].sys = Sys3D{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    AppCommandHandler(300 + 3, 0, 0);
    EXPECT_EQ(thePort3D.sys.XY, 1);
    EXPECT_EQ(thePort3D.sys.ZX, 1);
    // Every point of the model lies in front of the eye and inside the view.
    const Rect &r = thePort3D.vRect;
    for (int32_t i = 1; i <= NPunt; ++i) {
        Point3D eye{}, pixel{};
        Transform(PtWd[i].x, PtWd[i].y, PtWd[i].z, &eye);
        ASSERT_GT(eye.z, 1.0f) << i;
        Project(&eye, &pixel);
        EXPECT_GE(pixel.x, r.left) << i;
        EXPECT_LE(pixel.x, r.right) << i;
        EXPECT_GE(pixel.y, r.top) << i;
        EXPECT_LE(pixel.y, r.bottom) << i;
    }
    EXPECT_TRUE(platform::menuItemChecked(platform::submenuOfCommand(C("VSVW")), 6));
}

// The plan drawing keeps its own fixed orientation: a saved view chosen there shows the 3D view
// with the view's orientation, and the plan comes back as it was.
TEST_F(CommandsTest, AViewChosenInThePlanDrawingShowsThe3DView) {
    LookAtPlaneZ0(1000.0f);
    MakeSquareFace(0, 0, 600);
    for (int32_t i = 1; i <= NPunt; ++i)
        PtON[std::size_t(i)] = 1;
    DrawView(kViewPlan, 1);
    const Port3D plan = thePort3D;
    ViewSet[0].sys = Sys3D{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    AppCommandHandler(300 + 0, 0, 0);
    EXPECT_EQ(View & kViewPlan, 0);
    EXPECT_EQ(thePort3D.sys.XY, 1);
    EXPECT_EQ(thePort3D.sys.ZX, 1);
    EXPECT_TRUE(platform::menuItemChecked(platform::submenuOfCommand(C("VSVW")), 3));
    AppCommandHandler(C("VPSR"), 0, 0);
    EXPECT_NE(View & kViewPlan, 0);
    EXPECT_EQ(thePort3D.sys.XX, plan.sys.XX);
    EXPECT_EQ(thePort3D.sys.ZZ, plan.sys.ZZ);
    EXPECT_EQ(thePort3D.zoom, plan.zoom);
    EXPECT_EQ(thePort3D.eyeIN.z, plan.eyeIN.z);
}

// Select and the selection filter answer with the cancel code: chosen from the menu while a tool
// runs, the tool's next step of the event pump returns it, as Esc would.
TEST_F(CommandsTest, SelectFromTheMenuEndsTheRunningTool) {
    ReturnKeyed = 0;
    ASSERT_TRUE(platform::injectMenuCommand(C("MSEL")));
    EXPECT_EQ(MainEvent(0), kEventCancel);
    EXPECT_EQ(ReturnKeyed, 0);
    // A command with another answer leaves nothing for the tool.
    ASSERT_TRUE(platform::injectMenuCommand(C("VBAW")));
    EXPECT_EQ(ReturnKeyed, 0);
}

TEST_F(CommandsTest, StoringAViewNeedsOptionAndAUserView) {
    NView = 8;
    thePort3D.zoom = 1234;
    platform::inject::holdKeys(platform::kHeldOption);
    AppCommandHandler(300 + 7, 0, 0);
    platform::inject::holdKeys(0);
    EXPECT_EQ(ViewSet[7].zoom, 1234);
    thePort3D.zoom = 1;
    AppCommandHandler(300 + 7, 0, 0);
    EXPECT_EQ(thePort3D.zoom, 1234) << "without Option the saved view comes back";
}

TEST_F(CommandsTest, UndoAndRedoSwapTheModelAndTheirCommands) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("qrv-cmd-undo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(Undo_Startup(folder.string()), noErr);
    SaveUndoFile();
    MakeSquareFace(0, 0, 100);
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(AppCommandHandler(C("undo"), 0, 0), -6);
    EXPECT_EQ(NFace, 0);
    EXPECT_FALSE(CommandEnabled(C("undo")));
    EXPECT_TRUE(CommandEnabled(C("redo")));
    EXPECT_EQ(AppCommandHandler(C("redo"), 0, 0), kCommandNotHandled);
    EXPECT_EQ(NFace, 1);
    EXPECT_TRUE(CommandEnabled(C("undo")));
    EXPECT_FALSE(CommandEnabled(C("redo")));
    Undo_Quit();
    std::filesystem::remove_all(folder);
}

TEST_F(CommandsTest, DeleteRemovesTheSelectionWithItsHoles) {
    const int32_t f1 = MakeSquareFace(0, 0, 100);
    MakeHole(f1, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    const int32_t f2 = MakeSquareFace(200, 0, 100);
    const int32_t keep = MakeSquareFace(400, 0, 100);
    const int32_t l = MakeLine(Pt(0, 0, 5), Pt(50, 0, 5));
    Face[keep].colUP = 77;
    Select(kKindFace, {f1, f2});
    Select(kKindLine, {l});
    EXPECT_EQ(AppCommandHandler(C("MKIL"), 0, 0), -4);
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(Face[1].colUP, 77) << "the unselected face stays";
    EXPECT_EQ(NHole, 0);
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(TotalSelected(), 0);
    EXPECT_EQ(Changed, 1);
}

TEST_F(CommandsTest, RefusingToDiscardResultsAbandonsTheDelete) {
    Select(kKindFace, {MakeSquareFace(0, 0, 100)});
    NReflex = 1;
    ConfirmON = 1;
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(AppCommandHandler(C("MKIL"), 0, 0), 0);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(ActiveCount(kKindFace), 1);
}

// Quit with unsaved changes asks first: Cancel keeps the program and the changes.
TEST_F(CommandsTest, QuitWithChangesAsksFirst) {
    FileToSave(1);
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(AppCommandHandler(C("quit"), 0, 0), 0);
    EXPECT_STREQ(LastAlertKey(), "SaveChangesQuit");
    EXPECT_EQ(LastAlertButtons(), (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
    EXPECT_EQ(Changed, 1);
    Alerts_SetCautionAnswer(3); // "Don't Save"
    EXPECT_EQ(AppCommandHandler(C("quit"), 0, 0), kCommandNotHandled);
    Alerts_Reset();
    FileToSave(0);
    EXPECT_EQ(AppCommandHandler(C("quit"), 0, 0), kCommandNotHandled);
    EXPECT_EQ(AlertCount(), 0) << "nothing to save: no question";
}

TEST_F(CommandsTest, TheTogglesGoThroughTheMenu) {
    const int32_t group = grupON;
    EXPECT_TRUE(platform::injectMenuCommand(C("OGRP")));
    EXPECT_NE(grupON, group);
    EXPECT_EQ(CommandChecked(C("OGRP")), grupON != 0);
}

TEST_F(CommandsTest, ADisabledItemIsNotChosen) {
    EnableCommand(C("OGRP"), false);
    const int32_t group = grupON;
    EXPECT_FALSE(platform::injectMenuCommand(C("OGRP")));
    EXPECT_EQ(grupON, group);
}

// Every command of the menu bar, chosen through the injector, reaches the dispatcher: a command
// carried out today raises no "not available" note; every other one raises exactly that note.
TEST_F(CommandsTest, EveryMenuCommandGetsItsActionOrTheNotAvailableNote) {
    // Commands whose run needs a person (quit ends the program's loop; calculate opens its
    // progress window) are checked by the dispatcher's table only.
    const std::set<uint32_t> skipped = {C("quit"), C("ICAL")};
    int chosen = 0;
    for (const uint32_t code : platform::menuCommands()) {
        if (skipped.count(code) != 0 || platform::submenuOfCommand(code) != 0) continue;
        ResetAllModelState();
        InstallAppCommandHandler();
        platform::enableMenuCommand(code, true);
        int32_t menu = 0, item = 0;
        ASSERT_TRUE(platform::findMenuCommand(code, &menu, &item));
        // The submenus above the item are enabled too.
        ASSERT_TRUE(platform::injectMenuCommand(code)) << platform::fourCharText(code);
        ++chosen;
        const bool noted = std::string(LastAlertKey()) == "CmdNotYet";
        EXPECT_EQ(noted, !CommandAvailable(code)) << platform::fourCharText(code);
    }
    EXPECT_GT(chosen, 100);
}

// Every command of the menu bar and of the floating palettes (their interface files) is carried
// out today: none of them reaches the note that it is not available yet.
TEST_F(CommandsTest, EveryMenuAndPaletteCommandIsCarriedOut) {
    std::vector<uint32_t> codes;
    for (const uint32_t code : platform::menuCommands())
        if (platform::submenuOfCommand(code) == 0) codes.push_back(code);
    const std::string mark = "<property name=\"command\" stdset=\"0\"><string>";
    std::size_t palette = 0;
    for (const char *ui : {"FloatWinSpace.ui", "FloatWinOption.ui", "FloatWinElem.ui"}) {
        std::ifstream in(std::filesystem::path(QRV_SOURCE_DIR) / "resources/ui" / ui);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            codes.push_back(C(text.substr(at + mark.size(), 4).c_str()));
            ++palette;
        }
    }
    EXPECT_GT(codes.size(), 100u + palette);
    EXPECT_GT(palette, 30u);
    for (const uint32_t code : codes)
        EXPECT_TRUE(CommandAvailable(code)) << platform::fourCharText(code);
}

TEST_F(CommandsTest, TheNoteNamesTheMenuItem) {
    platform::setLanguage(platform::Language::English);
    CommandNotAvailable(C("MROT"));
    EXPECT_STREQ(LastAlertKey(), "CmdNotYet");
}

} // namespace
