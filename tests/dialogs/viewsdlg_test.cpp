// The saved-view dialog through the injector: storing the current view as a user view (named from
// 1, added to the saved-view submenu and checked there), recalling it from that submenu, renaming
// and deleting user views, the standard views and the last user view kept; the menu command.
#include "dialogs/viewsdlg.h"

#include "elemdlg_fixture.h"
#include "platform/localized.h"
#include "platform/menubar.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "views";
const ControlID kList = controlID("list", 8), kKill = controlID("kill", 3), kNew = controlID("new_", 4);

class ViewDlgTest : public ElemDlgTest {
protected:
    void SetUp() override {
        ElemDlgTest::SetUp();
        LookAtPlaneZ0(1000);
        // The six standard views and the user views named.
        Views({});
    }
    static void Views(std::vector<const char *> user) {
        ClearViewMenu();
        NView = 6 + static_cast<int32_t>(user.size());
        for (int32_t n = 0; n < 6; ++n)
            std::snprintf(ViewName[n], sizeof ViewName[n], "Std%d", n);
        for (std::size_t k = 0; k < user.size(); ++k)
            std::snprintf(ViewName[6 + k], sizeof ViewName[0], "%s", user[k]);
        BuildViewMenu();
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int32_t n = 6; n < NView; ++n)
            names.emplace_back(ViewName[n]);
        return names;
    }
    static int32_t Menu() { return platform::submenuOfCommand(FourCharCode("VSVW")); }
};

// The standard views have one name in the dialog and in the View menu, whatever name an old
// project stored for them.
TEST_F(ViewDlgTest, TheStandardViewsAreNamedAsInTheMenu) {
    platform::setLanguage(platform::Language::English);
    std::vector<std::string> listed, menu;
    platform::inject::look(kWindow, [&listed](platform::WindowRef w) {
        for (int32_t n = 1; n <= 6; ++n)
            listed.push_back(platform::listCellText(w, kList, n, 0));
    });
    platform::inject::closeBox(kWindow);
    ViewDlg();
    ASSERT_NE(Menu(), 0);
    for (int32_t item = 3; item <= 8; ++item)
        menu.push_back(platform::menuItemText(Menu(), item));
    const std::vector<std::string> names = {"Top", "Front", "Left", "Bottom", "Back", "Right"};
    EXPECT_EQ(listed, names);
    EXPECT_EQ(menu, names);
}

TEST_F(ViewDlgTest, StoresTheViewAndTheSubmenuRecallsIt) {
    thePort3D.zoom = 777;
    thePort3D.eyeIN = Point3D{10, 20, 1500};
    Set3DSpace(&thePort3D);
    const Sys3D stored = thePort3D.sys;
    platform::inject::press(kWindow, kNew);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::listItemCount(w, kList), 7);
        EXPECT_EQ(platform::listCellText(w, kList, 7, 0), "1");
    });
    platform::inject::closeBox(kWindow);
    ViewDlg();
    ASSERT_EQ(NView, 7);
    EXPECT_STREQ(ViewName[6], "1");
    EXPECT_FLOAT_EQ(ViewSet[6].zoom, 777.0f);
    EXPECT_FLOAT_EQ(ViewSet[6].eyeIN.z, 1500.0f);
    EXPECT_EQ(Changed, 1) << "the views belong to the project";
    const int32_t menu = Menu();
    ASSERT_NE(menu, 0);
    EXPECT_EQ(platform::countMenuItems(menu), 9);
    EXPECT_EQ(platform::menuItemText(menu, 9), "1");
    EXPECT_EQ(platform::menuItemCommand(menu, 9), 306u);
    for (int32_t item = 3; item <= 9; ++item)
        EXPECT_EQ(platform::menuItemChecked(menu, item), item == 9) << item;

    // The view moves on; the saved view brings it back.
    thePort3D.zoom = 100;
    thePort3D.eyeIN = Point3D{0, 0, 400};
    Rotate(&thePort3D.sys, 30, 0, 0);
    AppCommandHandler(306, menu, 9);
    EXPECT_FLOAT_EQ(thePort3D.zoom, 777.0f);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, 10.0f);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, 1500.0f);
    EXPECT_FLOAT_EQ(thePort3D.sys.XX, stored.XX);
    EXPECT_FLOAT_EQ(thePort3D.sys.YZ, stored.YZ);
}

TEST_F(ViewDlgTest, DeletingAUserViewRenumbersTheSubmenu) {
    Views({"1", "2", "3"});
    platform::inject::selectItem(kWindow, kList, 8); // "2"
    platform::inject::press(kWindow, kKill);
    platform::inject::closeBox(kWindow);
    ViewDlg();
    EXPECT_EQ(Names(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(ViewName[8][0], '\0');
    const int32_t menu = Menu();
    ASSERT_NE(menu, 0);
    EXPECT_EQ(platform::countMenuItems(menu), 10);
    EXPECT_EQ(platform::menuItemText(menu, 10), "3");
    EXPECT_EQ(platform::menuItemCommand(menu, 9), 306u);
    EXPECT_EQ(platform::menuItemCommand(menu, 10), 307u);
}

TEST_F(ViewDlgTest, StandardViewsAndTheLastUserViewStay) {
    Views({"1"});
    platform::inject::selectItem(kWindow, kList, 7);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_FALSE(platform::controlEnabled(w, kKill)) << "the last user view";
    });
    platform::inject::press(kWindow, kKill);
    platform::inject::press(kWindow, kNew);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        platform::userSelectListItems(w, kList, {2, 3});
        EXPECT_FALSE(platform::controlEnabled(w, kKill)) << "standard views only";
        platform::userSelectListItems(w, kList, {1, 7, 8});
        EXPECT_TRUE(platform::controlEnabled(w, kKill));
        EXPECT_FALSE(platform::userEditListCell(w, kList, 1, 0, "Mine")) << "a standard view's name";
        EXPECT_TRUE(platform::userEditListCell(w, kList, 8, 0, "Ingresso"));
    });
    platform::inject::closeBox(kWindow);
    ViewDlg();
    EXPECT_STREQ(ViewName[0], "Std0");
    EXPECT_EQ(Names(), (std::vector<std::string>{"1", "Ingresso"}));
    EXPECT_EQ(platform::menuItemText(Menu(), 10), "Ingresso") << "the submenu item is renamed at once";

    // Deleting both user views keeps the first of them.
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        platform::userSelectListItems(w, kList, {7, 8});
    });
    platform::inject::press(kWindow, kKill);
    platform::inject::closeBox(kWindow);
    ViewDlg();
    EXPECT_EQ(Names(), (std::vector<std::string>{"1"}));
}

TEST_F(ViewDlgTest, NoViewBeyond255) {
    std::vector<const char *> user(249, "v");
    Views(user);
    platform::inject::look(kWindow,
                           [](platform::WindowRef w) { EXPECT_FALSE(platform::controlEnabled(w, kNew)); });
    platform::inject::press(kWindow, kNew);
    platform::inject::closeBox(kWindow);
    ViewDlg();
    EXPECT_EQ(NView, 255);
}

TEST_F(ViewDlgTest, OpensFromItsMenuCommand) {
    platform::inject::look(kWindow,
                           [](platform::WindowRef w) { EXPECT_EQ(platform::listItemCount(w, kList), 6); });
    platform::inject::closeBox(kWindow);
    AppCommandHandler(FourCharCode("VSST"), 0, 0);
    EXPECT_EQ(NView, 6);
    EXPECT_EQ(Changed, 0);
}

} // namespace
