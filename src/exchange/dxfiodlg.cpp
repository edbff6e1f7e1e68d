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

// The field holds centimetres per drawing unit in both directions (100 for a drawing in metres,
// 0.1 in millimetres, 2.54 in inches: every usual unit is a short exact decimal), while DXFsca and
// its preference hold drawing units per centimetre; each is the other's reciprocal. 1 for a
// factor that has none.
float reciprocal(float f) {
    const float r = 1.0f / f;
    return std::isfinite(r) && r > 0 ? r : 1.0f;
}

} // namespace

int32_t DXFioDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e) {
    int32_t exit = 0;
    if (e.command == platform::kCommandOK) exit = kDxfIoAccepted;
    if (e.command == platform::fourCharCode("objt")) exit = kDxfIoOneObject;
    if (e.command == platform::fourCharCode("expl")) exit = kDxfIoExplode;
    if (exit == 0) return platform::eventNotHandledErr;
    const float v = DlgGetFloat(w, kConv);
    DXFsca = v > 0 ? reciprocal(v) : 1.0f;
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
        DlgSetFloat(w, kConv, reciprocal(DXFsca), 4);
        platform::setControlVisible(w, kOneObject, import != 0);
        platform::setControlVisible(w, kExplode, import == 0);
        platform::setControlText(w, kDirection,
                                 platform::localizedString(import ? "DxfIoImport" : "DxfIoExport"));
        platform::setControlText(w, kLabel, platform::localizedString("DxfIoScale"));
        const bool declared = import && !declaredUnit.empty();
        std::string unit = platform::localizedString("DxfIoDeclared");
        if (const auto at = unit.find("^0"); at != std::string::npos) unit.replace(at, 2, declaredUnit);
        platform::setControlText(w, kDeclared, declared ? unit : std::string());
        platform::setControlVisible(w, kDeclared, declared);
    };
    dialog.focus = kConv;
    const float before = DXFsca;
    const int32_t exit = DlgRun(dialog);
    if (exit == kDxfIoCancelled) DXFsca = before;
    return exit;
}
