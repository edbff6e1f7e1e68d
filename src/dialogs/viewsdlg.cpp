// The saved-view dialog (see viewsdlg.h).
#include "dialogs/viewsdlg.h"

#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "dialogs/settingsdlg.h"
#include "fGraf3D/3d.h"
#include "persist/undo.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "platform/menubar.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "support/unicode.h"
#include "view/view.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kList = controlID("list", 8), kKill = controlID("kill", 3), kNew = controlID("new_", 4);

// Views 0..5 are the standard views; 6 and up the user views.
constexpr int32_t kStandardViews = 6;
// The submenu's first two items are fixed; view n is item n + 3.
constexpr int32_t kFirstViewItem = 3;

int32_t viewMenu() {
    return platform::submenuOfCommand(fourCharCode("VSVW"));
}

void updateButtons(WindowRef w) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    const bool userView =
        std::any_of(selected.begin(), selected.end(), [](int32_t r) { return r > kStandardViews; });
    platform::setControlEnabled(w, kKill,
                                userView && platform::listItemCount(w, kList) != kStandardViews + 1);
    platform::setControlEnabled(w, kNew, NView < kViewDlgMaxViews);
}

void nameEdited(int32_t item, uint32_t property, const std::string &utf8) {
    if (property != fourCharCode("name") || item <= kStandardViews || item > NView) return;
    Utf8ToMacRomanC(utf8, ViewName[item - 1], sizeof ViewName[0]);
    if (const int32_t menu = viewMenu(); menu != 0 && item + 2 <= platform::countMenuItems(menu))
        platform::setMenuItemText(menu, item + 2, MacRomanToUtf8(ViewName[item - 1]));
    FileToSave(1);
}

void initList(WindowRef w) {
    platform::setListData(w, kList, {fourCharCode("name")}, NView, ViewDlg_DataCallback,
                          ViewDlg_ItemNotification);
    platform::setListEditing(
        w, kList,
        [](int32_t item, uint32_t property) {
            return property == fourCharCode("name") && item > kStandardViews;
        },
        nameEdited);
    platform::setListMultipleSelection(w, kList, true);
    platform::setListSelectionChanged(w, kList, [](WindowRef win, int32_t current) {
        ViewDlg_ItemNotification(win, kList, current, platform::ListMessage::SelectionChanged);
    });
    updateButtons(w);
}

// Stores the current view as the next saved view and checks its submenu item.
void storeView(WindowRef w) {
    if (NView >= kViewDlgMaxViews || NView < 0) return;
    const int32_t n = NView;
    Port3D &slot = ViewSet[n];
    slot.sys = thePort3D.sys;
    slot.eyeIN = thePort3D.eyeIN;
    slot.eye = thePort3D.eye;
    slot.zoom = thePort3D.zoom;
    const std::string name = std::to_string(NView - 5);
    std::memset(ViewName[n], 0, sizeof ViewName[0]);
    std::memcpy(ViewName[n], name.data(), std::min(name.size(), sizeof ViewName[0] - 1));
    ++NView;
    FileToSave(1);
    initList(w);
    const int32_t menu = viewMenu();
    // The submenu lists the views whose command IDs stay in the saved-view range.
    if (menu == 0 || n >= kRangeSize) return;
    platform::appendMenuItem(menu, MacRomanToUtf8(ViewName[n]), static_cast<uint32_t>(kSavedViewBase + n));
    for (int32_t item = kFirstViewItem; item <= n + kFirstViewItem; ++item)
        platform::checkMenuItem(menu, item, false);
    platform::checkMenuItem(menu, n + kFirstViewItem, true);
}

// Deletes the selected user views, last first; the last user view always stays.
void deleteViews(WindowRef w) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    bool deleted = false;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int32_t r = *it;
        if (r <= kStandardViews || r > NView || NView < kStandardViews + 2) continue;
        for (int32_t k = r; k < NView; ++k) {
            ViewSet[k - 1] = ViewSet[k];
            std::memcpy(ViewName[k - 1], ViewName[k], sizeof ViewName[0]);
        }
        --NView;
        deleted = true;
    }
    if (!deleted) return;
    FileToSave(1);
    initList(w);
    ClearViewMenu();
    BuildViewMenu(); // also clears the names past the last view
}

} // namespace

int32_t ViewDlg_DataCallback(int32_t item, uint32_t property, std::string *out) {
    if (property != fourCharCode("name") || item < 1 || item > NView) return kListPropertyNotFound;
    // The standard views under the names the View menu gives them (their stored names are the
    // compass names of old project files).
    if (item <= kStandardViews) {
        *out = platform::localizedString("MnuStdView" + std::to_string(item - 1));
        return 0;
    }
    char name[sizeof ViewName[0] + 1] = {};
    std::memcpy(name, ViewName[item - 1], sizeof ViewName[0]);
    *out = MacRomanToUtf8(name);
    return 0;
}

void ViewDlg_ItemNotification(WindowRef w, ControlID, int32_t, platform::ListMessage message) {
    if (message == platform::ListMessage::SelectionChanged) updateButtons(w);
}

int32_t ViewDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind == platform::WindowEventKind::Close) return platform::eventNotHandledErr; // exit code 2
    if (e.command == fourCharCode("new_"))
        storeView(w);
    else if (e.command == fourCharCode("kill"))
        deleteViews(w);
    else
        return platform::eventNotHandledErr;
    return noErr;
}

void ViewDlg() {
    UpdateOffscreen();
    DialogSpec dialog;
    dialog.windowName = "views";
    dialog.remembered = &ViewDlgR;
    dialog.handler = ViewDlg_EventHandle;
    dialog.list = true;
    dialog.fill = initList;
    DlgRun(dialog);
}
