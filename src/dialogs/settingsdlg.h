// What the settings dialogs (grid, layers, saved views, preferences) share: their remembered
// window rectangles, and the reading of typed numbers, where a field whose text does not begin
// with a finite number is refused, so that a slip of the keyboard never becomes a setting; numbers
// out of a setting's range are brought into it by the dialog itself.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <optional>

// The remembered structure bounds of the layer, saved-view and preferences dialogs.
extern Rect LayerDlgR;
extern Rect ViewDlgR;
extern Rect PrefDlgR;

// Every rectangle never placed.
void SettingsDlgs_Reset();

// The number at the start of the field's text (blanks before it allowed, a decimal comma or
// point); nothing when there is none or it is not finite.
std::optional<double> DlgFieldNumber(platform::WindowRef w, platform::ControlID c);
