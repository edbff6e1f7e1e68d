// The selection filter: the dialog "select" adds elements to the selection by typed numbers
// instead of clicks, per element kind a list of numbers and ranges ("2-4,9") or "*" for every
// visible element of the kind; a check box replaces the luminaire selection by the colour group
// (equal Bc1) of the first selected luminaire. Only the selection lists change.
#pragma once

#include "input/selection.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The dialog's remembered window rectangle.
extern Rect FilterSelectionR;
void FilterSelection_Reset();

// Runs the dialog, then redraws the view and re-enables the menus whatever it ended with.
int32_t FilterSelection();
int32_t FilterSelectionDlgEventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Appends to list (one of the selection lists, which names the kind) the visible elements 1..count
// that text names and that are not in it yet: every one for a text holding "*", else the numbers
// and ranges a-b (either order) of its comma-separated tokens, clamped to 1..count. A token
// without a digit (or a range whose second number has none) names nothing. An element the list
// cannot grow for is left out.
void FillSelectionSet(const char *text, ActiveList *list, int32_t count);
