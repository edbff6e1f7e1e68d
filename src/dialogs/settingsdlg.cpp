// What the settings dialogs share (see settingsdlg.h).
#include "dialogs/settingsdlg.h"

#include "dialogs/dialogframe.h"
#include "shell/prefkeys.h"

// Keeps window rectangles for dialogs to remember their place in, and reads a field's number by
// passing its text to PrefParseNumber.
Rect LayerDlgR = kRectNeverPlaced;
Rect ViewDlgR = kRectNeverPlaced;
Rect PrefDlgR = kRectNeverPlaced;

void SettingsDlgs_Reset() {
    LayerDlgR = kRectNeverPlaced;
    ViewDlgR = kRectNeverPlaced;
    PrefDlgR = kRectNeverPlaced;
}

std::optional<double> DlgFieldNumber(platform::WindowRef w, platform::ControlID c) {
    return PrefParseNumber(platform::controlText(w, c).c_str());
}
