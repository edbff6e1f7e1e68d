// The 3D-view settings and the standard views (see viewprefs.h).
#include "shell/viewprefs.h"

#include "dialogs/dialogsettings.h"
#include "fGraf3D/3d.h"
#include "fGraf3D/3dSystems.h"
#include "glview/glparams.h"
#include "input/inputsettings.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <cstring>

// The navigation steps, the redraw after navigation and the enlargement of copied pictures
// (view/viewsettings.h), with their start-up values until the preferences are read.
float DeltaScrl = 20.0f;
float Delta_Rot = 15.0f;
float DeltaZoom = 1.25f;
float Delta_Eye = 100.0f;
float DeltaTime = 0.0f;
int32_t AutoRegen = 1;
float scale4copy = 1.0f;

void ViewSettings_Reset() {
    DeltaScrl = 20.0f;
    Delta_Rot = 15.0f;
    DeltaZoom = 1.25f;
    Delta_Eye = 100.0f;
    DeltaTime = 0.0f;
    AutoRegen = 1;
    scale4copy = 1.0f;
}

namespace {

// What the keys of the ports go through before they reach the ports.
Point3D rotation{};
float scaleDenominator = 100; // the drawing scale 1 : s
Point3D eyeIn{};

constexpr double kBig = 1e7;

// The ports' keys, then the display and viewer settings (the result display settings are read by
// the result display's own ModeMap_InitFromPrefs). The default view looks down on the model
// from the south-west, 30 degrees above the horizon.
std::vector<PrefKey> buildTable() {
    return {
        PREF_F32("3_rotax", rotation.x, "-120", -360, 360),
        PREF_F32("3_rotay", rotation.y, "0", -360, 360),
        PREF_F32("3_rotaz", rotation.z, "-30", -360, 360),
        PREF_STEP("3_zoomv", scaleDenominator, "100", 0, 1e6),
        PREF_F32("3_eye_x", eyeIn.x, "0", -kBig, kBig),
        PREF_F32("3_eye_y", eyeIn.y, "0", -kBig, kBig),
        PREF_STEP("3_eye_z", eyeIn.z, "3000", 0, kBig),
        PREF_F32("3_near_", ClipNear, "-32767", -kBig, kBig),
        PREF_F32("G_fogdc", myGLfogDensity, "0.0005", 0, 1),
        PREF_STEP("3_zoomp", DeltaZoom, "0.2", 0, 0.9),
        PREF_STEP("3_eye_p", Delta_Eye, "100", 0, kBig),
        PREF_STEP("3_rotap", Delta_Rot, "5", 0, 180),
        PREF_F32("3_delyp", DeltaTime, "10", 0, 600),
        PREF_STEP("3_scrlp", DeltaScrl, "20", 0, 10000),
        PREF_F32("G_diffv", myGLdiffLight, "0.3", 0, 10),
        PREF_F32("G_direv", myGLdirLight, "0.6", 0, 10),
        PREF_F32("G_puntv", myGLptLight, "0.5", 0, 10),
        PREF_F32("G_spotv", myGLspotLight, "0.5", 0, 10),
        PREF_I32("3_regen", AutoRegen, "1", 0, 1),
        PREF_I32("3_flsnp", FloatSnap, "1", 0, 1),
        PREF_BYTE("G_modof", myGLparam[0], "1", 0, 1),
        PREF_BYTE("G_shadr", myGLparam[1], "1", 0, 1),
        PREF_BYTE("G_pymod", myGLparam[2], "0", 0, 1),
        PREF_BYTE("G_pymsh", myGLparam[3], "0", 0, 1),
        PREF_F32("G_fogst", myGLfogStart, "2000", 0, kBig),
        // Bits of the numbered kinds; every bit but the lowest numbers everything.
        PREF_I32("3_enume", EnumElements, "0", 0, 0x7FFFFFFE),
        // Black and white at level 1 or 2; the preferences dialog keeps a level switched off as
        // its negative, so the next start is in colour and remembers it.
        PREF_I32("3_bwdrw", BWdrawing, "0", -2, 2),
        PREF_I32("3_txthp", mapTxSize, "9", 4, 72),
        PREF_I32("3_asnap", AutoSnap, "1", 0, 1),
        PREF_STEP("3_pctsc", scale4copy, "2", 0, 100),
        PREF_STEP("3_scale", GScale, "1", 0, 1e6),
        PREF_I32("G_fogmd", myGLfogMode, "0", 0, 2),
        PrefKey{"G_spotd", PrefParse::IntFloat, PREF_AT(float, myGLdecayLight), "1", 0, 128},
    };
}

// The standard views: their names and axes (X, Y, Z).
struct StandardView {
    const char *name;
    float axes[9];
};
constexpr StandardView kStandardViews[6] = {
    {"Top", {1, 0, 0, 0, -1, 0, 0, 0, -1}},   {"Sud", {1, 0, 0, 0, 0, 1, 0, -1, 0}},
    {"West", {0, 0, 1, -1, 0, 0, 0, -1, 0}},  {"Bottom", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"Nord", {-1, 0, 0, 0, 0, -1, 0, -1, 0}}, {"Est", {0, 0, -1, 1, 0, 0, 0, -1, 0}},
};

} // namespace

const std::vector<PrefKey> &ViewPrefKeys() {
    static const std::vector<PrefKey> table = buildTable();
    return table;
}

std::vector<std::pair<std::string, std::string>> ViewPrefDefaults() {
    return PrefDefaults(ViewPrefKeys());
}

void GetSpc3DString() {
    PrefReadAll(ViewPrefKeys());

    // 1. The 3D view's rotation, applied about Z, then X, then Y.
    thePort3D3.rot = rotation;
    Rotate(&thePort3D3.sys, 0, 0, rotation.z);
    Rotate(&thePort3D3.sys, rotation.x, 0, 0);
    Rotate(&thePort3D3.sys, 0, rotation.y, 0);
    // 2. The plan and result port is not rotated.
    thePort3D0.rot = Point3D{0, 0, 0};
    // 3. The drawing scale 1 : s as a zoom, the same in both ports.
    thePort3D3.zoom = kZoomScale / scaleDenominator;
    thePort3D0.zoom = thePort3D3.zoom;
    // 4. Pan and eye distance.
    thePort3D3.eyeIN = eyeIn;
    thePort3D0.eyeIN = eyeIn;
    // 5. The plan orientation: looking down with north up.
    thePort3D0.sys.XX = 1;
    thePort3D0.sys.YY = -1;
    thePort3D0.sys.ZZ = -1;
    // 6. The section depth.
    thePort3D.near = ClipNear;

    // 8. The standard views: orientation, eye and zoom of the 3D view; then the 3D view itself.
    for (int v = 0; v < 6; ++v) {
        Port3D &p = ViewSet[v];
        p = Port3D{};
        const float *a = kStandardViews[v].axes;
        p.sys.XX = a[0], p.sys.XY = a[1], p.sys.XZ = a[2];
        p.sys.YX = a[3], p.sys.YY = a[4], p.sys.YZ = a[5];
        p.sys.ZX = a[6], p.sys.ZY = a[7], p.sys.ZZ = a[8];
        p.eyeIN = thePort3D3.eyeIN;
        p.eye = thePort3D3.eye;
        p.zoom = thePort3D3.zoom;
        std::strcpy(ViewName[v], kStandardViews[v].name);
    }
    ViewSet[6] = thePort3D3;
    std::strcpy(ViewName[6], "1");
    for (int v = 7; v < 256; ++v)
        std::memset(ViewName[v], 0, sizeof ViewName[v]);
    NView = 7;
}

void Startup_ViewPorts(int16_t width, int16_t height) {
    const Rect bounds{0, 0, height, width};
    InitGraf3D(&thePort3D, &bounds);
    thePort3D0 = thePort3D;
    thePort3D3 = thePort3D;
    View = 0;
    GetSpc3DString();
    // The program starts in the 3D view: its port becomes the current one, so the first redraw,
    // which parks the current port in the 3D view's, keeps the view the preferences describe.
    const float nearDepth = thePort3D.near;
    thePort3D = thePort3D3;
    thePort3D.near = nearDepth;
}
