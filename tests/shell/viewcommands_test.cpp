// The view and option commands of the dispatcher: the result-patch and plan toggles, the settings
// dialogs opened from their menu items, and the project clean-up.
#include "shell/commands.h"

#include "../elementi/model_fixture.h"
#include "calc/calcsettings.h"
#include "platform/injector.h"
#include "platform/menubar.h"
#include "support/paths.h"

#include <gtest/gtest.h>

namespace {

// Each test sets global state such as View, BWdrawing or the model, sends a command code straight
// to the dispatcher or through the menu, and compares the state afterwards. The menu route needs
// the handler that SetUp installs; TearDown takes it out again.
class ViewCommandsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        InstallAppCommandHandler();
    }
    void TearDown() override {
        // Counted before the reset, so that a step no window took up still fails the test.
        EXPECT_EQ(platform::inject::pending(), 0);
        platform::inject::reset();
        platform::setMenuCommandHandler({});
        ModelTest::TearDown();
    }
};

// VFAC clears the patches only when both bits are set: from painted alone it adds the outline.
// VHSR flips painted and outlined together, judged by the painted bit, while VHLN flips just the
// outline.
TEST_F(ViewCommandsTest, ResultPatchToggles) {
    const struct {
        const char *code;
        int32_t before, after;
    } cases[] = {
        {"VFAC", 0, kViewPaintedResults | kViewOutlined},
        {"VFAC", kViewPaintedResults, kViewPaintedResults | kViewOutlined},
        {"VFAC", kViewPaintedResults | kViewOutlined, 0},
        {"VHSR", kViewOutlined, kViewPaintedResults | kViewOutlined},
        {"VHSR", kViewPaintedResults, 0},
        {"VHLN", 0, kViewOutlined},
        {"VHLN", kViewOutlined | kViewPaintedResults, kViewPaintedResults},
        {"VPSR", 0, kViewPlan},
        {"VPSR", kViewPlan, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.code);
        // Sets the start state anew, so no row builds on the result of the one before.
        DrawView(k.before, 1);
        EXPECT_EQ(AppCommandHandler(FourCharCodeOf(k.code), 0, 0), kCommandNotHandled);
        EXPECT_EQ(View, k.after);
    }
}

// The command negates the value: 0 stays 0, 1 becomes -1 and -2 becomes 2, keeping the magnitude.
TEST_F(ViewCommandsTest, BlackAndWhiteSwitchesOnlyWhenSet) {
    for (const int32_t bw : {0, 1, -2}) {
        BWdrawing = bw;
        AppCommandHandler(FourCharCode("VBAW"), 0, 0);
        EXPECT_EQ(BWdrawing, -bw);
    }
}

TEST_F(ViewCommandsTest, TheSettingsDialogsOpenFromTheirMenuItems) {
    const struct {
        const char *code, *window;
    } dialogs[] = {
        {"OSGR", "grid"}, {"OSCD", "gscale"}, {"OPRF", "preferences"}, {"LDLG", "layers"}, {"VSST", "views"}};
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.code);
        bool opened = false;
        // Both steps are queued ahead of the command because the dialog opens and closes within
        // it; the look precedes the close.
        platform::inject::look(d.window, [&opened](platform::WindowRef) { opened = true; });
        platform::inject::closeBox(d.window);
        platform::enableMenuCommand(FourCharCodeOf(d.code), true);
        EXPECT_TRUE(platform::injectMenuCommand(FourCharCodeOf(d.code)));
        EXPECT_TRUE(opened);
        EXPECT_EQ(platform::inject::starved(), 0);
        EXPECT_EQ(AlertCount(), 0);
    }
}

TEST_F(ViewCommandsTest, ProjectCleanUpRemovesUnreferencedPoints) {
    MakeSquareFace(0, 0, 100);
    Pt(500, 500, 500); // used by nothing
    // Counted with the stray point included, so one less means the face's four corners survived.
    const int32_t points = NPunt;
    AppCommandHandler(FourCharCode("OCPR"), 0, 0);
    EXPECT_EQ(NPunt, points - 1);
    EXPECT_EQ(NFace, 1);
}

} // namespace
