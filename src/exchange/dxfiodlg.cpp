// The DXF options dialog (see dxfiodlg.h).
#include "exchange/dxfiodlg.h"

#include "dialogs/dialogframe.h"
#include "exchange/dxfsettings.h"
#include "platform/localized.h"

#include <cmath>

Rect DXFioDlgR = kRectNeverPlaced;

namespace {

const platform::ControlID kConv = platform::controlID("conv", 7);
const platform::ControlID kDirection = platform::controlID("inou", 5);
const platform::ControlID kOneObject = platform::controlID("objt", 3);
const platform::ControlID kExplode = platform::controlID("expl", 4);
const platform::ControlID kLabel = platform::controlID("labl", 1);
const platform::ControlID kDeclared = platform::controlID("unit", 8);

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
    return DXFioDlg(import, std::string());
}

int32_t DXFioDlg(int32_t import, const std::string &declaredUnit) {
    DialogSpec dialog;
    dialog.windowName = "dxf_io";
    dialog.remembered = &DXFioDlgR;
    dialog.handler = DXFioDlg_EventHandle;
    dialog.fill = [import, &declaredUnit](platform::WindowRef w) {
        DlgSetFloat(w, kConv, import ? importFactor() : DXFsca, 4);
        platform::setControlVisible(w, kOneObject, import != 0);
        platform::setControlVisible(w, kExplode, import == 0);
        platform::setControlText(w, kDirection, import ? "DXF --> PRJT" : "PRJT --> DXF");
        platform::setControlText(w, kLabel,
                                 platform::localizedString(import ? "DxfIoScaleIn" : "DxfIoScale"));
        const bool declared = import && !declaredUnit.empty();
        std::string unit = platform::localizedString("DxfIoDeclared");
        if (const auto at = unit.find("^0"); at != std::string::npos) unit.replace(at, 2, declaredUnit);
        platform::setControlText(w, kDeclared, declared ? unit : std::string());
        platform::setControlVisible(w, kDeclared, declared);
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
