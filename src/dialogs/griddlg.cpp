// The drawing-grid and graphic-scale dialogs (see griddlg.h).
#include "dialogs/griddlg.h"

#include "calc/calcsettings.h"
#include "dialogs/dialogframe.h"
#include "dialogs/settingsdlg.h"
#include "glview/glwindow.h"
#include "input/inputsettings.h"
#include "shell/globals.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/grid.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kShow = controlID("onof", 14), kStep = controlID("step", 9), kXMin = controlID("xmin", 5),
                kYMin = controlID("ymin", 6), kXMax = controlID("xmax", 7), kYMax = controlID("ymax", 8),
                kGridColour = controlID("clup", 3), kBackColour = controlID("cldn", 4),
                kGridSwatch = controlID("dwup", 18), kBackSwatch = controlID("dwdn", 19),
                kScaleSlider = controlID("gsca", 3);

// The grid step a step of 0 or less becomes, cm.
constexpr float kDefaultGridStep = 10.0f;
// The extents are held within the 16-bit range.
constexpr double kExtentMin = -32768, kExtentMax = 32767;

// The colours as the dialog found them: the pop-ups change the globals at once (the swatches draw
// from them) and Cancel puts them back.
int32_t keptGridColour = 0;
int32_t keptBackColour = 0;

void fill(WindowRef w) {
    platform::setControlValue(w, kShow, Grid != 0 ? 1 : 0);
    DlgSetFloat(w, kStep, static_cast<double>(snap[1]) * cm2unit, 2);
    const ControlID extents[] = {kXMin, kYMin, kXMax, kYMax};
    for (int k = 0; k < 4; ++k)
        DlgSetFloat(w, extents[k], static_cast<double>(GridR[k]) * cm2unit, 0);
    DlgFillColourPopup(w, kGridColour, GridColor);
    DlgFillColourPopup(w, kBackColour, BckgColor);
}

// Every typed value is read before anything is stored: a field without a number keeps the dialog
// open with that field selected and changes nothing.
void accept(WindowRef w) {
    const ControlID fields[] = {kStep, kXMin, kYMin, kXMax, kYMax};
    double typed[5] = {};
    for (int k = 0; k < 5; ++k) {
        const std::optional<double> v = DlgFieldNumber(w, fields[k]);
        if (!v) {
            DlgRefuseField(w, fields[k], true);
            return;
        }
        typed[k] = *v * static_cast<double>(unit2cm);
    }
    snap[1] = typed[0] > 0 ? static_cast<float>(typed[0]) : kDefaultGridStep;
    if (!(std::isfinite(snap[1]) && snap[1] > 0)) snap[1] = kDefaultGridStep; // beyond a float
    for (int k = 0; k < 4; ++k)
        GridR[k] = static_cast<float>(std::clamp(typed[k + 1], kExtentMin, kExtentMax));
    Grid = platform::controlValue(w, kShow) != 0 ? 1 : 0;
    GridColor = std::clamp(DlgGetColourPopup(w, kGridColour), 0, 254);
    BckgColor = std::clamp(DlgGetColourPopup(w, kBackColour), 0, 254);
    // Written on every OK, also when nothing changed; one rewrite, so the five settings of the
    // file always belong together.
    (void)SetPrefStrings({
        {"G_bound", FormatFixed(GridR[0], 6) + '\t' + FormatFixed(GridR[1], 6) + '\t' +
                        FormatFixed(GridR[2], 6) + '\t' + FormatFixed(GridR[3], 6)},
        {"G_color", std::to_string(GridColor)},
        {"G_backg", std::to_string(BckgColor)},
        {"G_snap_", FormatFixed(snap[1], 6)},
        {"G_visib", std::to_string(Grid)},
    });
    DlgQuit(w, 1);
}

} // namespace

void GridDlg_DrawHViews(int32_t view, platform::Canvas &canvas, const Rect &bounds) {
    DlgDrawColourSwatch(canvas, bounds, view == kGridSwatch.id ? GridColor : BckgColor, false);
}

int32_t GridDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (e.command == platform::fourCharCode("clup")) {
        GridColor = std::clamp(DlgGetColourPopup(w, kGridColour), 0, 254);
        platform::invalidateControl(w, kGridSwatch);
        return noErr;
    }
    if (e.command == platform::fourCharCode("cldn")) {
        BckgColor = std::clamp(DlgGetColourPopup(w, kBackColour), 0, 254);
        platform::invalidateControl(w, kBackSwatch);
        return noErr;
    }
    if (e.command == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

void GridDlg() {
    keptGridColour = GridColor;
    keptBackColour = BckgColor;
    DialogSpec dialog;
    dialog.windowName = "grid";
    dialog.remembered = &GridDlgR;
    dialog.handler = GridDlg_EventHandle;
    dialog.fill = fill;
    dialog.focus = kStep;
    for (const ControlID view : {kGridSwatch, kBackSwatch})
        dialog.views.emplace_back(
            view, [id = view.id](platform::Canvas &c, const Rect &b) { GridDlg_DrawHViews(id, c, b); });
    if (DlgRun(dialog) != 1) {
        GridColor = keptGridColour;
        BckgColor = keptBackColour;
        return;
    }
    if ((View & kViewOpenGL) != 0)
        OPGL_update();
    else
        DrawView(View, 1);
}

// ---- graphic scale ----

int32_t GScaleSliderValue(float scale) {
    const double v = 3.0 + std::log10(static_cast<double>(scale) + 0.001);
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), -1e6, 1e6));
}

int32_t GScaleDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    GScale = static_cast<float>(std::pow(10.0, platform::controlValue(w, kScaleSlider) - 3));
    DlgQuit(w, 1);
    return noErr;
}

int32_t GScaleDlg() {
    DialogSpec dialog;
    dialog.windowName = "gscale";
    dialog.remembered = &GScaleDlgR;
    dialog.handler = GScaleDlg_EventHandle;
    dialog.fill = [](WindowRef w) { platform::setControlValue(w, kScaleSlider, GScaleSliderValue(GScale)); };
    if (DlgRun(dialog) == 1) return DrawView(View, 1);
    return UpdateMainWindow();
}
