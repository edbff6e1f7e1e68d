// The keyboard focus between the main window's docked drawer and the view.
#pragma once

#include "platform/windows.h"

namespace platform {

// Makes the window the one that takes the keys: its field that had the keyboard last, or its
// first text field, gets the focus again (its text as it was, nothing selected anew).
void makeFocusWindow(WindowRef w);
// True when one of the window's fields holds the keyboard focus.
bool holdsFieldFocus(WindowRef w);

} // namespace platform
