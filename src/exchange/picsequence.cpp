// The picture sequence (see picsequence.h).
#include "exchange/picsequence.h"

#include "dialogs/dialogframe.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "support/keys.h"
#include "support/strings.h"
#include "shell/globals.h"
#include "view/view.h"

#include <cmath>
#include <cstdio>
#include <optional>

Rect ExportPicsR = kRectNeverPlaced;

namespace {

const platform::ControlID kAngle = platform::controlID("ango", 3);
const platform::ControlID kSteps = platform::controlID("step", 4);
// The length of the turned axes before they are made unit again.
constexpr double kAxisLength = 10000.0;

float dialogStep = 10.0f;
int32_t dialogSteps = 36;

// Turns the view port's system about its own Z axis by a degrees.
void turnView(float a) {
    Sys3D &sys = thePort3D.sys;
    const double r = a * M_PI / 180.0, s = kAxisLength * std::sin(r), c = kAxisLength * std::cos(r);
    const Point3D O{sys.OX, sys.OY, sys.OZ};
    const Point3D X{sys.XX, sys.XY, sys.XZ}, Y{sys.YX, sys.YY, sys.YZ};
    const Point3D P{float(O.x + s * X.x + c * Y.x), float(O.y + s * X.y + c * Y.y),
                    float(O.z + s * X.z + c * Y.z)};
    const Point3D Q{float(O.x + c * X.x - s * Y.x), float(O.y + c * X.y - s * Y.y),
                    float(O.z + c * X.z - s * Y.z)};
    SetLocUCS(&sys, &O, &Q, &P);
    if (!(View & (kViewPlan | kViewResult))) thePort3D3 = thePort3D;
}

} // namespace

std::string PicsFrameName(const std::string &path, int32_t k) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", k);
    return path + number + ".jpg";
}

OSErr WriteViewJpeg(const std::string &path) {
    const Rect &r = thePort3D.vRect;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width < 1 || height < 1) return paramErr;
    platform::RasterCanvas raster(width, height);
    {
        std::optional<SelectionSetAside> withoutSelection;
        if (DrawViewHighlightsSelection(View)) withoutSelection.emplace();
        platform::CurrentCanvasScope scope(raster);
        DrawView(View, 1);
    }
    OSErr status = noErr;
    raster.saveJpeg(path, 100, &status);
    return status;
}

int32_t ExportPicsRun(const std::string &path, float angleStep, int32_t steps, int32_t *failed) {
    *failed = 0;
    if (!std::isfinite(angleStep)) return 0;
    int32_t written = 0;
    for (int32_t k = 0; k < steps; ++k) {
        if (WriteViewJpeg(PicsFrameName(path, k)) == noErr)
            ++written;
        else
            ++*failed;
        turnView(angleStep);
        DrawView(View, 1);
        KeyMap keys;
        GetKeys(keys);
        if (KeyControl(keys, kKeyMaskEsc)) break;
    }
    return written;
}

int32_t ExportPics_EventHandle(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.command != platform::kCommandOK) return platform::eventNotHandledErr;
    dialogStep = DlgGetFloat(w, kAngle);
    dialogSteps = DlgGetInt(w, kSteps);
    DlgQuit(w, 1);
    return noErr;
}

void ExportPics(const std::string &path) {
    dialogStep = 10.0f;
    dialogSteps = 36;
    DialogSpec dialog;
    dialog.windowName = "PICS";
    dialog.remembered = &ExportPicsR;
    dialog.handler = ExportPics_EventHandle;
    dialog.fill = [](platform::WindowRef w) {
        DlgSetFloat(w, kAngle, dialogStep, 2);
        DlgSetInt(w, kSteps, dialogSteps);
    };
    dialog.focus = kAngle;
    if (DlgRun(dialog) != 1) return;
    int32_t failed = 0;
    ExportPicsRun(path, dialogStep, dialogSteps, &failed);
}

void PicSequence_Reset() {
    ExportPicsR = kRectNeverPlaced;
}
