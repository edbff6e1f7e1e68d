// View navigation on the current view port.
#include "view/navigation.h"

#include "fGraf3D/3d.h"
#include "fGraf3D/3dSystems.h"
#include "input/regions.h"
#include "input/ucs.h"
#include "platform/menubar.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/numeric.h"
#include "support/paths.h"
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

// The end of a step: the regions emptied, the full redraw when AutoRegen is on.
int32_t finishStep() {
    PurgeRgns();
    if (AutoRegen != 0) DrawView(View, 1);
    return kViewChanged;
}

// The view items of the saved-view submenu lose their check marks: the view matches none now.
void uncheckSavedViews() {
    const int32_t menu = platform::submenuOfCommand(FourCharCode("VSVW"));
    if (menu == 0) return;
    for (int32_t item = 3; item <= NView + 2; ++item)
        platform::checkMenuItem(menu, item, false);
}

} // namespace

int32_t DoZoom(float factor) {
    if (thePort3D.parallel == 0)
        thePort3D.zoom = std::clamp(thePort3D.zoom * factor, kZoomMin, kZoomMax);
    else
        Scale(&thePort3D.sys, factor, factor, factor);
    Set3DSpace(&thePort3D);
    return finishStep();
}

int32_t DoEye(float step) {
    if (flatView()) {
        SysBeep();
        return 0;
    }
    thePort3D.eyeIN.z = std::max(thePort3D.eyeIN.z - step, kEyeMin);
    Set3DSpace(&thePort3D);
    return finishStep();
}

int32_t DoRot(int32_t axis, float degrees) {
    if (flatView()) {
        View ^= axis == 3 ? 0x80 : 0x10;
        DrawView(View, 1);
        return kRedrawnFlat;
    }
    const float a = gra2rad(degrees);
    const float s = 10000.0f * std::sin(a);
    const float c = 10000.0f * std::cos(a);
    Point3D p{}, q{};
    switch (axis) {
    case 1:
        p = Point3D{1000, 0, 0};
        q = Point3D{0, c, -s};
        break;
    case 2:
        p = Point3D{c, 0, s};
        q = Point3D{0, 1000, 0};
        break;
    default:
        p = Point3D{c, -s, 0};
        q = Point3D{s, c, 0};
        break;
    }
    Sys3D &sys = thePort3D.sys;
    const Point3D origin{sys.OX, sys.OY, sys.OZ};
    Point3D gp{}, gq{};
    PtToGlobal(&gp, &p, &sys);
    PtToGlobal(&gq, &q, &sys);
    SetLocUCS(&sys, &origin, &gp, &gq);
    Set3DSpace(&thePort3D);
    PurgeRgns();
    uncheckSavedViews();
    SetViewUCS(&ViewUCS);
    if (AutoRegen != 0) DrawView(View, 1);
    return kViewChanged;
}

int32_t DoCenter() {
    thePort3D.eyeIN.x = 0;
    thePort3D.eyeIN.y = 0;
    Hscr.value = 0;
    Vscr.value = 0;
    DrawControls();
    Set3DSpace(&thePort3D);
    PurgeRgns();
    if (AutoRegen != 0 && (View & 0x8) == 0) DrawView(View, 1);
    return kViewChanged;
}

int32_t DoFixedZoom(float scale) {
    thePort3D.zoom = 41110.0f / scale;
    Set3DSpace(&thePort3D);
    PurgeRgns();
    return DrawView(View, 1);
}
