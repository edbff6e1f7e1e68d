// View navigation on the current view port.
#include "view/navigation.h"

#include "fGraf3D/3dTurn.h"
#include "fGraf3D/3d.h"
#include "fGraf3D/3dSystems.h"
#include "input/regions.h"
#include "input/ucs.h"
#include "input/cursor3d.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "platform/menubar.h"
#include "platform/mousehold.h"
#include "platform/windows.h"
#include "shell/alerts.h"
#include "shell/eventpump.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/numeric.h"
#include "support/paths.h"
#include "support/uihelpers.h"
#include "view/previews.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kViewChanged = -4;
constexpr int32_t kRedrawnFlat = -6;

bool flatView() {
    return (View & 0x1) != 0 || (View & 0x8) != 0;
}

// The cursor shown while waiting for the first corner of a zoom band.
constexpr int32_t kZoomBandCursor = 11;
// Page parts and arrow keys step by this many scroll steps.
constexpr float kPageSteps = 10.0f;

// The pen mode in which the main loop draws the 3D cursor.
void xorPen() {
    platform::currentCanvas().penMode(platform::PenMode::Xor);
}

// A step's view port and its preview.
void preview() {
    Set3DSpace(&thePort3D);
    SpeedView();
}

// The end of a sequence of steps: the regions emptied, the full redraw when AutoRegen is on.
int32_t finishStep() {
    PurgeRgns();
    if (AutoRegen != 0) DrawView(View, 1);
    xorPen();
    return kViewChanged;
}

// After one step of a held button: more follow while it is held, the last one finishes.
int32_t stepDone() {
    if (platform::buttonStillDown()) return kViewChanged;
    return finishStep();
}

// The view items of the saved-view submenu lose their check marks: the view matches none now.
void uncheckSavedViews() {
    const int32_t menu = platform::submenuOfCommand(FourCharCode("VSVW"));
    if (menu == 0) return;
    for (int32_t item = 3; item <= NView + 2; ++item)
        platform::checkMenuItem(menu, item, false);
}

// A control moved to value by d: the scroll bars pan the view, the slider places the section
// plane; the control shows the value and the preview the view.
void applyMove(ScrollControl &control, int32_t value, int32_t d) {
    if (&control == &Sscr) {
        const int32_t span = control.maximum - control.minimum;
        const float share =
            span > 0 ? static_cast<float>(value - control.minimum) / static_cast<float>(span) : 1.0f;
        ClipNear = SezMax - (SezMax - SezMin) * share;
        thePort3D.near = ClipNear;
    } else {
        float &pan = &control == &Hscr ? thePort3D.eyeIN.x : thePort3D.eyeIN.y;
        pan += thePort3D.eyeIN.z > 0 ? static_cast<float>(-d) : static_cast<float>(d);
    }
    control.value = value;
    DrawControls();
    preview();
}

} // namespace

int32_t DoZoom(float factor) {
    if (thePort3D.parallel == 0)
        thePort3D.zoom = std::clamp(thePort3D.zoom * factor, kZoomMin, kZoomMax);
    else
        Scale(&thePort3D.sys, factor, factor, factor);
    preview();
    return stepDone();
}

int32_t DoEye(float step) {
    if (flatView()) {
        SysBeep();
        return 0;
    }
    thePort3D.eyeIN.z = std::max(thePort3D.eyeIN.z - step, kEyeMin);
    preview();
    return stepDone();
}

int32_t DoRot(int32_t axis, float degrees) {
    if (flatView()) {
        // The turn is made once, when the button comes up.
        if (platform::buttonStillDown()) return 0;
        View ^= axis == 3 ? 0x80 : 0x10;
        DrawView(View, 1);
        return kRedrawnFlat;
    }
    TurnSysAboutAxis(&thePort3D.sys, axis, degrees);
    preview();
    if (platform::buttonStillDown()) return kViewChanged;
    PurgeRgns();
    uncheckSavedViews();
    SetViewUCS(&ViewUCS);
    if (AutoRegen != 0) DrawView(View, 1);
    xorPen();
    return kViewChanged;
}

int32_t DoCenter() {
    thePort3D.eyeIN.x = 0;
    thePort3D.eyeIN.y = 0;
    Hscr.value = 0;
    Vscr.value = 0;
    DrawControls();
    preview();
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    canvas.foreColor(RGBColor{0, 0, 0});
    PurgeRgns();
    if (AutoRegen != 0 && (View & 0x8) == 0) DrawView(View, 1);
    xorPen();
    return kViewChanged;
}

int32_t DoFixedZoom(float scale) {
    thePort3D.zoom = 41110.0f / scale;
    Set3DSpace(&thePort3D);
    PurgeRgns();
    return DrawView(View, 1);
}

int32_t DoZoomWindow() {
    // 1. The first corner: a click in the view; Esc abandons.
    int32_t code = kEventNothing;
    for (;;) {
        // Without a window, or with nobody to click and nothing scripted or queued, there is no
        // band.
        if (!platform::mainWindowExists() ||
            (!platform::interactive() && platform::inject::pending() == 0 && !platform::mainEventQueued()))
            return kRedrawnFlat;
        if (code == kEventViewChanged) {
            SetViewUCS(&ViewUCS);
        } else {
            Point3D p;
            Point m;
            Mouse3D(&p, &m);
        }
        code = MainEvent(kZoomBandCursor);
        if (code == kEventCancel) return kRedrawnFlat;
        if (code == kEventClick) break;
    }

    // 2. The band follows the mouse inside the view while the button is held.
    platform::Canvas &canvas = platform::currentCanvas();
    const Rect &vr = thePort3D.vRect;
    const Point start = LastClickPoint();
    Point corner = start;
    const auto band = [](Point a, Point b) {
        return Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
    };
    canvas.penMode(platform::PenMode::Xor);
    Point m;
    while (platform::trackViewButton(&m)) {
        Point3D p;
        Mouse3D(&p, &m);
        if ((m.h == corner.h && m.v == corner.v) || m.h < vr.left || m.h >= vr.right || m.v < vr.top ||
            m.v >= vr.bottom)
            continue;
        canvas.clipRect(vr);
        canvas.frameRect(band(start, corner));
        canvas.frameRect(band(start, m));
        corner = m;
    }
    canvas.frameRect(band(start, corner));
    canvas.penNormal();

    // 3. A band of no size changes nothing.
    const Rect r = band(start, corner);
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    if (width == 0 && height == 0) return 0;

    // 4. The band's centre to the centre of the view.
    const Point centre{static_cast<int16_t>((r.top + r.bottom) / 2),
                       static_cast<int16_t>((r.left + r.right) / 2)};
    const Point3D c = GetMouse3D(&centre);
    thePort3D.eyeIN.x -= c.x;
    thePort3D.eyeIN.y -= c.y;

    // 5. The band fitted into the view by the side that fits; a band of no width by its height
    // and one of no height by its width.
    const float rh = width > 0 ? static_cast<float>(vr.right - vr.left) / static_cast<float>(width) : 0.0f;
    const float rv = height > 0 ? static_cast<float>(vr.bottom - vr.top) / static_cast<float>(height) : 0.0f;
    thePort3D.zoom *= width == 0 ? rv : height == 0 ? rh : std::min(rh, rv);

    // 6.
    SetViewUCS(&ViewUCS);
    DrawView(View, 1);
    return 0;
}

void UpdateMyControls(ScrollControl &control, int32_t d) {
    const int32_t value = control.value + d;
    if (value <= control.minimum || value >= control.maximum) return;
    applyMove(control, value, d);
}

int32_t DoScroll(ScrollControl &control, int32_t part, int32_t thumbValue) {
    int32_t d = 0;
    switch (part) {
    case kPartUpArrow:
        d = static_cast<int32_t>(-DeltaScrl);
        break;
    case kPartDownArrow:
        d = static_cast<int32_t>(DeltaScrl);
        break;
    case kPartPageUp:
        d = static_cast<int32_t>(-kPageSteps * DeltaScrl);
        break;
    case kPartPageDown:
        d = static_cast<int32_t>(kPageSteps * DeltaScrl);
        break;
    case kPartThumb:
    case kPartThumb2: {
        // The platform has tracked the thumb: its move is applied once.
        const int32_t value = std::clamp(thumbValue, control.minimum, control.maximum);
        applyMove(control, value, value - control.value);
        Wait(static_cast<int32_t>(DeltaTime));
        break;
    }
    default:
        break;
    }
    // Arrows and pages: one step now; the platform repeats the press while it is held and
    // reports the release, which ends the sequence.
    if (part >= kPartUpArrow && part <= kPartPageDown) {
        UpdateMyControls(control, d);
        return kViewChanged;
    }
    platform::Canvas &canvas = platform::currentCanvas();
    PurgeRgns();
    canvas.penNormal();
    canvas.foreColor(RGBColor{0, 0, 0});
    if (AutoRegen != 0 && (View & 0x8) == 0) DrawView(View, 1);
    xorPen();
    return kViewChanged;
}
