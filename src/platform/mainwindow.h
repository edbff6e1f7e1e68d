// The desktop program's main window, as far as the shell needs it today: showing it, its frame
// (dialogs are placed over it) and switching its menus on and off as a whole.
#pragma once

#include "platform/qdtypes.h"

#include <string>

namespace platform {

// Creates and shows the main window with the given UTF-8 title. Needs a Gui application.
void showMainWindow(const std::string &title);

// The main window's structure bounds in global coordinates; false when it is not shown.
bool mainWindowFrame(Rect *frame);

// Enables (true) or disables every menu of the main window's menu bar as a whole.
void setMenusEnabled(bool enabled);
// False while setMenusEnabled(false) is in force.
bool menusEnabled();

} // namespace platform
