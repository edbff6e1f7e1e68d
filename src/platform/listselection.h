// Lists of the windows (platform/windows.h) with several selected items, items shown inactive, and
// the width limits of their columns.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Lets the person select several items (Ctrl and Shift clicks); setListData makes a list of one.
void setListMultipleSelection(WindowRef w, ControlID c, bool multiple);
// The selected items (from 1), in item order.
std::vector<int32_t> listSelectedItems(WindowRef w, ControlID c);
// Makes the selection exactly the items given (items outside the list are passed over), without
// notifying the list's owner and without scrolling.
void selectListItems(WindowRef w, ControlID c, const std::vector<int32_t> &items);
// Calls changed, with the current item (the one the person clicked last; 0 when none), each time
// the selection of the person changes, once it has changed. Set it again after setListData.
using ListSelectionCallback = std::function<void(WindowRef, int32_t current)>;
void setListSelectionChanged(WindowRef w, ControlID c, ListSelectionCallback changed);
// Shows the items for which active answers false greyed out (inactive); they can still be
// selected. Stays with the list when its data is set up again.
using ListItemActiveCallback = std::function<bool(int32_t item)>;
void setListItemActive(WindowRef w, ControlID c, ListItemActiveCallback active);
// Whether the list shows the item active.
bool listItemActive(WindowRef w, ControlID c, int32_t item);
// Keeps the width of a column (from 0) between minimum and maximum pixels: fitted to its contents
// within them now, and held within them when the person drags its divider.
void setListColumnWidthLimits(WindowRef w, ControlID c, int32_t column, int32_t minimum, int32_t maximum);
int32_t listColumnWidth(WindowRef w, ControlID c, int32_t column);

// A Ctrl click on a list item (the test injector acts through it): adds the item to the selection
// of a multiple-selection list, or takes it out when it was selected; the item becomes the current
// one. In a list of one selected item it selects the item.
void userToggleListItem(WindowRef w, ControlID c, int32_t item);

} // namespace platform
