// The desktop program's main window, as far as the shell needs it today.
#pragma once

#include <string>

namespace platform {

// Creates and shows the main window with the given UTF-8 title. Needs a Gui application.
void showMainWindow(const std::string &title);

} // namespace platform
