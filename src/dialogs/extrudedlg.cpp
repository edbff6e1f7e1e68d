// The extrude dialog (see extrudedlg.h).
#include "dialogs/extrudedlg.h"

#include "dialogs/dialogframe.h"

Point3D Extr = {0, 0, 100};

namespace {

using platform::controlID;
using platform::ControlID;

const ControlID kX = controlID("extX", 3), kY = controlID("extY", 4), kZ = controlID("extZ", 5);

void fill(platform::WindowRef w) {
    DlgSetFloat(w, kX, Extr.x, 1);
    DlgSetFloat(w, kY, Extr.y, 1);
    DlgSetFloat(w, kZ, Extr.z, 1);
}

} // namespace

int32_t ExtrDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    Extr = Point3D{DlgGetFloat(w, kX), DlgGetFloat(w, kY), DlgGetFloat(w, kZ)};
    // The vector is stored: callers do not look at the exit code.
    DlgQuit(w, 2);
    return noErr;
}

int32_t ExtrDlg() {
    DialogSpec spec;
    spec.windowName = "extrude";
    spec.remembered = &ExtrDlgR;
    spec.handler = ExtrDlg_EventHandle;
    spec.fill = fill;
    spec.focus = kZ;
    DlgRun(spec);
    return 0;
}

void ExtrDlg_Reset() {
    Extr = Point3D{0, 0, 100};
}
