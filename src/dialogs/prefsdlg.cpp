// The preferences dialog (see prefsdlg.h).
#include "dialogs/prefsdlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "dialogs/settingsdlg.h"
#include "fGraf3D/3d.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dTurn.h"
#include "input/inputsettings.h"
#include "platform/localized.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/prefkeys.h"
#include "shell/viewprefs.h"
#include "support/numeric.h"
#include "support/prefs.h"
#include "support/units.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kRotX = controlID("rotx", 3), kRotY = controlID("roty", 4), kRotZ = controlID("rotz", 5),
                kRelative = controlID("rota", 20), kEye = controlID("camv", 6), kScale = controlID("zomv", 7),
                kRotStep = controlID("roti", 8), kEyeStep = controlID("cami", 9),
                kZoomStep = controlID("zomi", 10), kScrollStep = controlID("scro", 11),
                kTextSize = controlID("txth", 12), kFloat = controlID("flot", 13),
                kRegen = controlID("regn", 23), kSnap = controlID("snap", 25),
                kSorgOff = controlID("sorg", 28), kBlackWhite = controlID("drwc", 26),
                kBlackWhiteValue = controlID("drwp", 27), kWizard = controlID("wzrd", 29),
                kConfirm = controlID("conf", 30), kMirror = controlID("ssym", 31),
                kUnit = controlID("udim", 32), kNumbers = controlID("enum", 24);

constexpr int32_t kEnumItems = 11;
constexpr int32_t kEnumNone = 1;
constexpr int32_t kEnumAll = 0x7FFFFFFE;
// The numbering items that toggle one kind, and their bits.
constexpr std::array<std::pair<int32_t, int32_t>, 6> kEnumToggles = {{{3, kEnumFaces},
                                                                      {4, kEnumHoles},
                                                                      {5, kEnumLuminaires},
                                                                      {6, kEnumObjects},
                                                                      {7, kEnumLines},
                                                                      {9, kEnumUsedFacesObjects}}};
// The pop-up's mark (a bullet) before a marked item.
constexpr const char *kEnumMark = "\u2022 ";

// Eye distance and drawing scale of the 3D view as the dialog holds them.
constexpr float kEyeDistanceMin = 50, kEyeDistanceMax = 32767;
constexpr double kZoomMin = 12, kZoomMax = 100000;
// The zoom step in percent: at most 90 %, so that a zoom out never shrinks the view to nothing.
constexpr double kZoomStepMin = 1, kZoomStepMax = 90;
// The label text size in pixels, the range start-up accepts.
constexpr double kTextSizeMin = 4, kTextSizeMax = 72;

// The numbering as it changes in the pop-up; applied on OK.
int32_t shownEnum = 0;
// SorgSymType when the dialog opened.
int32_t keptSymType = 0;

int32_t prefInt(const char *key, int32_t fallback) {
    char value[kPrefValueSize] = "";
    if (GetPrefString(key, value) != noErr) return fallback;
    const std::optional<long long> v = PrefParseInt(value);
    return v ? static_cast<int32_t>(std::clamp<long long>(*v, INT32_MIN, INT32_MAX)) : fallback;
}

void markNumbers(WindowRef w) {
    std::vector<std::string> items;
    int32_t last = 1;
    for (int32_t item = 1; item <= kEnumItems; ++item) {
        const std::string key = "PrefEnum" + std::to_string(item);
        if (!platform::hasLocalizedString(key.c_str())) {
            items.emplace_back("-");
            continue;
        }
        const bool marked = PrefEnumMarked(shownEnum, item);
        if (marked) last = item;
        items.push_back((marked ? kEnumMark : "") + platform::localizedString(key.c_str()));
    }
    platform::setPopupItems(w, kNumbers, items);
    for (int32_t item = 1; item <= kEnumItems; ++item)
        platform::setPopupItemEnabled(w, kNumbers, item, items[static_cast<std::size_t>(item - 1)] != "-");
    platform::setControlValue(w, kNumbers, last);
}

void fill(WindowRef w) {
    DlgSetFloat(w, kRotX, 0.0, 1);
    DlgSetFloat(w, kRotY, 0.0, 1);
    DlgSetFloat(w, kRotZ, 0.0, 1);
    platform::setControlValue(w, kRelative, 1);
    DlgSetFloat(w, kEye, static_cast<double>(thePort3D.eyeIN.z) * cm2unit, 0);
    DlgSetFloat(w, kScale, thePort3D.zoom != 0 ? kZoomScale / static_cast<double>(thePort3D.zoom) : 0.0, 0);
    DlgSetFloat(w, kRotStep, Delta_Rot, 1);
    DlgSetFloat(w, kEyeStep, static_cast<double>(Delta_Eye) * cm2unit, 1);
    DlgSetFloat(w, kZoomStep, 100.0 * static_cast<double>(DeltaZoom), 0);
    DlgSetFloat(w, kScrollStep, static_cast<double>(DeltaScrl) * cm2unit, 1);
    DlgSetInt(w, kTextSize, mapTxSize);
    platform::setControlValue(w, kFloat, FloatSnap != 0 ? 1 : 0);
    platform::setControlValue(w, kRegen, AutoRegen != 0 ? 1 : 0);
    platform::setControlValue(w, kSnap, AutoSnap != 0 ? 1 : 0);
    platform::setControlValue(w, kSorgOff, ProjectSorgOFF != 0 ? 1 : 0);
    platform::setControlValue(w, kBlackWhite, BWdrawing > 0 ? 1 : 0);
    platform::setControlValue(w, kBlackWhiteValue, std::min(std::abs(BWdrawing), 2));
    platform::setControlEnabled(w, kBlackWhiteValue, BWdrawing >= 1);
    platform::setControlValue(w, kWizard, prefInt("G_wizar", 1) != 0 ? 1 : 0);
    // The two switches as the preferences hold them (another program's run may have changed them).
    platform::setControlValue(w, kConfirm, prefInt("G_cnfrm", ConfirmON) != 0 ? 1 : 0);
    platform::setControlValue(w, kMirror, prefInt("S_symTp", SorgSymType) != 0 ? 1 : 0);
    platform::setControlValue(w, kUnit, unitActive + 1);
    shownEnum = EnumElements;
    markNumbers(w);
    dlg_Rot = cm2unit;
}

// The lengths shown again in the unit just chosen, as whole numbers.
void unitChanged(WindowRef w) {
    const float factor = platform::controlValue(w, kUnit) == 1 ? 1.0f : kInchPerCm;
    for (const ControlID c : {kEye, kEyeStep, kScrollStep}) {
        const std::optional<double> v = DlgFieldNumber(w, c);
        if (v && dlg_Rot != 0) DlgSetFloat(w, c, *v * factor / dlg_Rot, 0);
    }
    dlg_Rot = factor;
}

// The view turned by the three angles: from where it stands, about its own axes one after the
// other, or to the absolute rotation.
void rotateView(bool relative, const float angle[3]) {
    Sys3D &sys = thePort3D.sys;
    if (!relative) {
        thePort3D.rot = Point3D{angle[0], angle[1], angle[2]};
        Identity();
        Rotate(&sys, angle[0], angle[1], angle[2]);
    } else {
        for (int32_t axis = 1; axis <= 3; ++axis)
            if (angle[axis - 1] != 0) TurnSysAboutAxis(&sys, axis, angle[axis - 1]);
    }
    Set3DSpace(&thePort3D);
}

void accept(WindowRef w) {
    // Every number first: a field without one keeps the dialog open and nothing is applied.
    const ControlID numbers[] = {kRotX,    kRotY,    kRotZ,     kEye,        kScale,
                                 kRotStep, kEyeStep, kZoomStep, kScrollStep, kTextSize};
    double v[10] = {};
    for (int k = 0; k < 10; ++k) {
        const std::optional<double> n = DlgFieldNumber(w, numbers[k]);
        if (!n) {
            DlgRefuseField(w, numbers[k], true);
            return;
        }
        v[k] = *n;
    }
    // The unit first: the lengths are read in it.
    SetActiveUnit(static_cast<int16_t>(platform::controlValue(w, kUnit) == 2 ? 1 : 0));
    const double toCm = unit2cm;
    double eye = std::trunc(v[3] * toCm);
    eye = eye <= 49 ? kEyeDistanceMin : std::min<double>(eye, kEyeDistanceMax);
    thePort3D.eyeIN.z = static_cast<float>(eye);
    const double zoom = v[4] != 0 ? kZoomScale / v[4] : kZoomMax;
    thePort3D.zoom =
        static_cast<float>(std::clamp(std::isfinite(zoom) ? zoom : kZoomMax, kZoomMin, kZoomMax));
    Delta_Rot = static_cast<float>(v[5]);
    Delta_Eye = static_cast<float>(v[6] * toCm);
    DeltaZoom = static_cast<float>(std::clamp(std::trunc(v[7]), kZoomStepMin, kZoomStepMax) / 100.0);
    DeltaScrl = static_cast<float>(std::max(1.0, std::trunc(std::min(v[8] * toCm, 1e9))));
    mapTxSize = static_cast<int32_t>(std::clamp(std::trunc(v[9]), kTextSizeMin, kTextSizeMax));
    FloatSnap = platform::controlValue(w, kFloat) != 0 ? 1 : 0;
    AutoRegen = platform::controlValue(w, kRegen) != 0 ? 1 : 0;
    SetPaletteToggle(74, AutoRegen != 0 ? 1 : 2);
    ProjectSorgOFF = platform::controlValue(w, kSorgOff) != 0 ? 1 : 0;
    // 0 is "never switched on" (the menu's switch then does nothing); ticking the box switches on.
    const int32_t bw = std::clamp(platform::controlValue(w, kBlackWhiteValue), 0, 2);
    BWdrawing = platform::controlValue(w, kBlackWhite) != 0 ? std::max(bw, 1) : -bw;
    AutoSnap = platform::controlValue(w, kSnap) != 0 ? 1 : 0;
    const float angle[3] = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    rotateView(platform::controlValue(w, kRelative) != 0, angle);
    const int32_t wizard = platform::controlValue(w, kWizard) != 0 ? 1 : 0;
    ConfirmON = platform::controlValue(w, kConfirm) != 0 ? 1 : 0;
    SorgSymType = platform::controlValue(w, kMirror) != 0 ? 1 : 0;
    EnumElements = shownEnum;
    // The settings of the next start, together: the file holds all of them or none.
    (void)SetPrefStrings({
        {"G_unLen", std::to_string(unitActive)},
        {"3_flsnp", std::to_string(FloatSnap)},
        {"3_bwdrw", std::to_string(-std::abs(BWdrawing))},
        {"G_wizar", std::to_string(wizard)},
        {"G_cnfrm", std::to_string(ConfirmON)},
        {"S_symTp", std::to_string(SorgSymType)},
    });
    DlgQuit(w, 1);
}

} // namespace

int32_t PrefEnumChoose(int32_t enumElements, int32_t item) {
    if (item == 1) return kEnumNone;
    if (item == kEnumItems) return kEnumAll;
    for (const auto &[toggle, bit] : kEnumToggles)
        if (item == toggle) return enumElements ^ bit;
    return enumElements;
}

bool PrefEnumMarked(int32_t enumElements, int32_t item) {
    if (item == 1) return enumElements == kEnumNone;
    if (item == kEnumItems) return enumElements == kEnumAll;
    for (const auto &[toggle, bit] : kEnumToggles)
        if (item == toggle) return (enumElements & bit) != 0;
    return false;
}

int32_t PrefDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (e.command == fourCharCode("drwc")) {
        platform::setControlEnabled(w, kBlackWhiteValue, platform::controlValue(w, kBlackWhite) != 0);
        return noErr;
    }
    if (e.command == fourCharCode("enum")) {
        shownEnum = PrefEnumChoose(shownEnum, platform::controlValue(w, kNumbers));
        markNumbers(w);
        return noErr;
    }
    if (e.command == fourCharCode("udim")) {
        unitChanged(w);
        return noErr;
    }
    if (e.command == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

void PrefDlg() {
    keptSymType = SorgSymType;
    DialogSpec dialog;
    dialog.windowName = "preferences";
    dialog.remembered = &PrefDlgR;
    dialog.handler = PrefDlg_EventHandle;
    dialog.fill = fill;
    dialog.focus = kZoomStep;
    const int32_t exit = DlgRun(dialog);
    // A new placing of mirrored luminaires makes the results stale: the user may keep them, and
    // the old placing with them (the preference keeps the new choice for the next start).
    if (exit == 1 && SorgSymType != keptSymType && EraseVectors() != 1) SorgSymType = keptSymType;
    UpdateDrawer();
    if (exit == 1) DrawView(View, 1);
}
