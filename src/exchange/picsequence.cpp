// The picture sequence (see picsequence.h).
#include "exchange/picsequence.h"

#include "dialogs/dialogframe.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "support/keys.h"
#include "platform/savefile.h"
#include "support/strings.h"
#include "shell/globals.h"
#include "view/view.h"

#include <cmath>
#include <cstdio>
#include <optional>

// Runs the turntable by alternating two steps: the view is drawn into an offscreen raster and
// saved, then the port's axes are turned and the window is redrawn. The dialog handler leaves the
// entered values in dialogStep and dialogSteps, and the export reads them once DlgRun has returned
// 1. The turn is made in thePort3D itself, so each frame starts from the axes the frame before it
// left.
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
    // O, X and Y are copies because SetLocUCS writes its result into the same sys they are read
    // from.
    const Point3D O{sys.OX, sys.OY, sys.OZ};
    const Point3D X{sys.XX, sys.XY, sys.XZ}, Y{sys.YX, sys.YY, sys.YZ};
    const Point3D P{float(O.x + s * X.x + c * Y.x), float(O.y + s * X.y + c * Y.y),
                    float(O.z + s * X.z + c * Y.z)};
    // Q is the point on the new X axis, P the one on the new Y axis. For a = 90 the sine is 1 and
    // the cosine 0, so X goes to -Y and Y goes to X.
    const Point3D Q{float(O.x + c * X.x - s * Y.x), float(O.y + c * X.y - s * Y.y),
                    float(O.z + c * X.z - s * Y.z)};
    SetLocUCS(&sys, &O, &Q, &P);
    if (!(View & (kViewPlan | kViewResult))) thePort3D3 = thePort3D;
}

} // namespace

std::string PicsFrameName(const std::string &path, int32_t k) {
    // Three digits are a minimum: 7 gives "007", 1000 gives "1000". Sixteen characters hold any
    // int32_t with its sign and the closing zero.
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
        // Declared before scope and so destroyed after it: the raster stops being the current
        // canvas first, then the selection comes back, both before the file is saved.
        std::optional<SelectionSetAside> withoutSelection;
        if (DrawViewHighlightsSelection(View)) withoutSelection.emplace();
        platform::CurrentCanvasScope scope(raster);
        DrawView(View, 1);
    }
    OSErr status = noErr;
    raster.saveJpeg(path, 100, &status);
    return status;
}

int32_t ExportPicsRun(const std::string &path, float angleStep, int32_t steps, int32_t *failed,
                      OSErr *firstError) {
    *failed = 0;
    if (firstError != nullptr) *firstError = noErr;
    if (!std::isfinite(angleStep)) return 0;
    int32_t written = 0;
    for (int32_t k = 0; k < steps; ++k) {
        const OSErr status = WriteViewJpeg(PicsFrameName(path, k));
        if (status == noErr) {
            ++written;
        } else {
            if (*failed == 0 && firstError != nullptr) *firstError = status;
            ++*failed;
        }
        // Runs after a failed frame too, so frame k shows the view turned by k steps whatever
        // happened to the frames before it.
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
    // The fields are read before DlgQuit ends the dialog with 1, the result ExportPics tests for.
    dialogStep = DlgGetFloat(w, kAngle);
    dialogSteps = DlgGetInt(w, kSteps);
    DlgQuit(w, 1);
    return noErr;
}

void ExportPics(const std::string &path) {
    // Each call starts from the defaults again; only the window rectangle is kept between calls.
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
    OSErr firstError = noErr;
    const int32_t written = ExportPicsRun(path, dialogStep, dialogSteps, &failed, &firstError);
    if (failed == 0) return;
    // The frames written stay; the user learns how many are missing and why the first was not
    // written (a full disk, a folder that cannot be written to).
    std::string count = platform::localizedString("PicsNotWrittenCount");
    // With 33 frames written and 3 failed, "^0" becomes 3 and "^1" becomes 36. After Esc the total
    // is the frames tried, not the steps asked for.
    for (const auto &[mark, value] : {std::pair<const char *, int32_t>{"^0", failed}, {"^1", written + failed}})
        if (const std::size_t at = count.find(mark); at != std::string::npos)
            count.replace(at, 2, std::to_string(value));
    StopAlertKeyDetail("PicsNotWritten", count + "\n" + SaveFile_Cause(firstError));
}

void PicSequence_Reset() {
    ExportPicsR = kRectNeverPlaced;
}
