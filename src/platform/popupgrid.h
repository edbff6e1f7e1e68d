// Pop-ups of a dialog shown as one drawing when they open (the palette of colours): the same grid
// as a grid menu of the menu bar (MenuGrid), with the pop-up's value as the marked item.
#pragma once

#include "platform/menubar.h"
#include "platform/windows.h"

#include <cstdint>

namespace platform {

// Makes the pop-up c of window w open its grid in place of its list of items: a press on the
// pop-up (or Space, F4, Alt+Down while it has the keyboard) pops the grid up below it, the grid
// tracks the mouse, and releasing the button over item n (1 .. number of items) closes it, makes
// n the pop-up's value and sends the pop-up's command, as choosing from its list would. The grid
// draws with the pop-up's value as the marked item (marked(n) is true for it).
void setPopupGrid(WindowRef w, ControlID c, MenuGrid grid);
bool popupIsGrid(WindowRef w, ControlID c);
// The grid of a pop-up as a person uses it, once it was opened (openPopupGrid): the mouse moved
// to a point of the drawing (the item highlighted afterwards), the button released there (true
// when an item was chosen) and what the drawing shows. Nothing happens (0, false) while it is
// closed.
bool openPopupGrid(WindowRef w, ControlID c);
int32_t userMoveInPopupGrid(WindowRef w, ControlID c, Point where);
bool userReleaseInPopupGrid(WindowRef w, ControlID c, Point where);
bool drawShownPopupGrid(WindowRef w, ControlID c, Canvas &canvas);

} // namespace platform
