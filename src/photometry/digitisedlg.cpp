// The scale dialog of digitised diagrams and of the catalogue manager's scale command.
#include "dialogs/dialogframe.h"
#include "photometry/digitise.h"
#include "shell/alerts.h"

#include <cmath>

// Lets the user edit photoScale as a percentage: the fill step shows the current value, the
// handler stores an accepted entry and ends the dialog, and the return value tells the caller
// whether that happened.
Rect SorgMgr_DlgPhotoScaleR = kRectNeverPlaced;

namespace {

using platform::controlID;

const platform::ControlID kAbsolute = controlID("asso", 3), kPercent = controlID("perc", 6),
                          kScale = controlID("scal", 4);

} // namespace

int32_t SorgMgr_DlgPhotoScale_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command || event.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    // The field holds a hundred times the factor, so 250 typed gives 2.5.
    const double typed = static_cast<double>(DlgGetFloat(w, kScale)) * 0.01;
    // A refused entry leaves photoScale as it was and does not reach DlgQuit.
    if (std::isfinite(typed) && typed > 0 && typed <= 1.0e9) {
        photoScale = static_cast<float>(typed);
        DlgQuit(w, 1);
    } else {
        DlgRefuseField(w, kScale, true);
    }
    return noErr;
}

int32_t SorgMgr_DlgPhotoScale(int32_t mode) {
    DialogSpec dialog;
    dialog.windowName = "SMphotoScale";
    dialog.remembered = &SorgMgr_DlgPhotoScaleR;
    dialog.handler = SorgMgr_DlgPhotoScale_EventHandle;
    dialog.fill = [mode](platform::WindowRef w) {
        // Mode 0 hides kPercent and any other mode hides kAbsolute, so one of the two stays.
        platform::setControlVisible(w, mode == 0 ? kPercent : kAbsolute, false);
        DlgSetFloat(w, kScale, static_cast<double>(photoScale) * 100.0, 3);
    };
    dialog.focus = kScale;
    // The 1 is what the handler passes to DlgQuit after storing.
    return DlgRun(dialog) == 1 ? 0 : 1;
}

void Digitise_Reset() {
    photoScale = 1.0f;
    Digitise_ClearLists();
    SorgMgr_DlgPhotoScaleR = kRectNeverPlaced;
}
