// The DXF options dialog (see dxfiodlg.h).
#include "exchange/dxfiodlg.h"

#include "dialogs/dialogframe.h"
#include "exchange/dxfsettings.h"

#include <cmath>

Rect DXFioDlgR = kRectNeverPlaced;

namespace {

const platform::ControlID kConv = platform::controlID("conv", 7);
const platform::ControlID kDirection = platform::controlID("inou", 5);
const platform::ControlID kOneObject = platform::controlID("objt", 3);
const platform::ControlID kExplode = platform::controlID("expl", 4);

// The factor shown for an import, 1 / DXFsca; 1 for a scale that has none.
float importFactor() {
    const float f = 1.0f / DXFsca;
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

} // namespace

int32_t DXFioDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e) {
    int32_t exit = 0;
    if (e.command == platform::kCommandOK) exit = kDxfIoAccepted;
    if (e.command == platform::fourCharCode("objt")) exit = kDxfIoOneObject;
    if (e.command == platform::fourCharCode("expl")) exit = kDxfIoExplode;
    if (exit == 0) return platform::eventNotHandledErr;
    const float v = DlgGetFloat(w, kConv);
    DXFsca = v > 0 ? v : 1.0f;
    DlgQuit(w, exit);
    return noErr;
}

int32_t DXFioDlg(int32_t import) {
    DialogSpec dialog;
    dialog.windowName = "dxf_io";
    dialog.remembered = &DXFioDlgR;
    dialog.handler = DXFioDlg_EventHandle;
    dialog.fill = [import](platform::WindowRef w) {
        DlgSetFloat(w, kConv, import ? importFactor() : DXFsca, 4);
        platform::setControlVisible(w, kOneObject, import != 0);
        platform::setControlVisible(w, kExplode, import == 0);
        platform::setControlText(w, kDirection, import ? "DXF --> PRJT" : "PRJT --> DXF");
    };
    dialog.focus = kConv;
    const float before = DXFsca;
    const int32_t exit = DlgRun(dialog);
    if (exit == kDxfIoCancelled) {
        DXFsca = before;
    } else if (import) {
        DXFsca = 1.0f / DXFsca;
    }
    return exit;
}
