// The rendering dialog.
#include "dialogs/renderingdlg.h"

#include "dialogs/dialogframe.h"
#include "glview/glparams.h"
#include "shell/mainwindow.h"

#include <cmath>

namespace {

using platform::controlID;
using platform::ControlID;

// The sliders: control and setting, shown as value x 100 (truncated), read as value x 0.01.
struct SliderSetting {
    ControlID control;
    // Points at the live setting, so writing through it changes the OpenGL view's parameter
    // directly.
    float *value;
};

// The one table behind both directions: fill reads the settings through it and the OK branch
// writes them, so a slider added here is both shown and stored.
std::vector<SliderSetting> sliders() {
    return {{controlID("ambi", 3), &myGLdiffLight},  {controlID("dire", 4), &myGLdirLight},
            {controlID("punt", 5), &myGLptLight},    {controlID("spot", 6), &myGLspotLight},
            {controlID("dens", 9), &myGLfogDensity}, {controlID("star", 10), &myGLfogStart}};
}

// The options palette's buttons that mirror the body-model switch and the results mesh.
void setPaletteButtons() {
    // The two buttons take opposite states: a nonzero body-model switch gives 2, a nonzero mesh
    // setting gives 1.
    SetPaletteToggle(71, myGLparam[0] != 0 ? 2 : 1);
    SetPaletteToggle(72, myGLparam[3] != 0 ? 1 : 2);
}

void fill(platform::WindowRef w) {
    for (const SliderSetting &s : sliders())
        platform::setControlValue(w, s.control, static_cast<int32_t>(*s.value * 100.0f));
    // Pop-ups count their items from 1 and these settings from 0, hence the added 1; the
    // body-model switch is a plain 0 or 1.
    platform::setControlValue(w, controlID("mode", 20), myGLfogMode + 1);
    platform::setControlValue(w, controlID("modl", 15), myGLparam[0] != 0 ? 1 : 0);
    platform::setControlValue(w, controlID("shad", 8), myGLparam[1] + 1);
    platform::setControlValue(w, controlID("rest", 11), myGLparam[2] + 1);
    platform::setControlValue(w, controlID("mesh", 25), myGLparam[3] + 1);
}

// Turns a pop-up's value back into a setting counted from 0. The floor at 0 matters because a
// control value of 0 would otherwise give -1, which wraps to 255 in a byte.
uint8_t popupByte(platform::WindowRef w, ControlID c) {
    return static_cast<uint8_t>(std::max(0, platform::controlValue(w, c) - 1));
}

} // namespace

// Nothing is stored before OK, so a cancel has nothing to restore. The sliders come back in
// hundredths: 75 is stored as 0.75.
int32_t RenderingDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command || event.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    for (const SliderSetting &s : sliders())
        *s.value = static_cast<float>(platform::controlValue(w, s.control)) * 0.01f;
    myGLfogMode = std::max(0, platform::controlValue(w, controlID("mode", 20)) - 1);
    myGLparam[0] = static_cast<uint8_t>(platform::controlValue(w, controlID("modl", 15)));
    SetPaletteToggle(71, myGLparam[0] != 0 ? 2 : 1);
    myGLparam[1] = popupByte(w, controlID("shad", 8));
    myGLparam[2] = popupByte(w, controlID("rest", 11));
    myGLparam[3] = popupByte(w, controlID("mesh", 25));
    SetPaletteToggle(72, myGLparam[3] != 0 ? 1 : 2);
    DlgQuit(w, 1);
    return 0;
}

int32_t RenderingDlg() {
    DialogSpec spec;
    spec.windowName = "GLsetting";
    spec.remembered = &RenderingDlgR;
    spec.handler = RenderingDlg_EventHandle;
    spec.fill = fill;
    const int32_t exit = DlgRun(spec);
    if (exit == 1) setPaletteButtons();
    return exit;
}
