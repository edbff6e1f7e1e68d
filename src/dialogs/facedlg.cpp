// The face dialog (see facedlg.h).
#include "dialogs/facedlg.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "results/cellvalues.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kUpper = controlID("clup", 3), kLower = controlID("cldn", 4), kUse = controlID("user", 5),
                kArea = controlID("info", 6), kNumber = controlID("num_", 7), kQ0 = controlID("qoet", 8),
                kAcross = controlID("gret", 9), kLowStep = controlID("gret", 10),
                kHighStep = controlID("gfet", 11), kLayer = controlID("lyer", 12),
                kTransLabel = controlID("rfst", 13), kTrans = controlID("rfet", 14),
                kNumberLabel = controlID("pian", 15), kQ0Label = controlID("qost", 15),
                kLocked = controlID("lock", 16), kUnlocked = controlID("unlk", 17),
                kUpperSwatch = controlID("dwup", 18), kLowerSwatch = controlID("dwdn", 19),
                kWidthLabel = controlID("lanw", 20), kLanesLabel = controlID("lann", 21),
                kLanes = controlID("lann", 22), kWidth = controlID("lanw", 23);

// Use codes in the order of the use pop-up's items.
constexpr std::array<int32_t, 8> kUseOfItem = {0, 1, 2, 4, 8, 16, 32, 64};
constexpr int32_t kItemVirtualLower = 3; // the second virtual kind: offered by the object dialog only
constexpr int32_t kUsePlayingField = 4;

bool isRoad(int32_t use) {
    return use == 8 || use == 16;
}
bool isTransmitting(int32_t use) {
    return use == 32 || use == 64;
}

// The reflectance of a palette colour in whole percent, truncated.
int32_t reflectancePercent(int32_t paletteIndex) {
    return static_cast<int32_t>(PaletteReflectance(std::clamp(paletteIndex, 0, 255)) * 100.0f);
}

// The transmittance the field shows: the stored one, held to what the upper colour allows (the
// value OK would store unchanged).
int32_t shownTransmittance(const FACE &f) {
    return std::clamp(f.colDN, 0, std::max(100 - reflectancePercent(f.colUP), 0));
}

// The value Dlg_SetUser shows in the width-dependent field: the lane width of road faces, the
// transmittance of transmitting ones.
float widthShown(const FACE &f) {
    return isTransmitting(f.user) ? static_cast<float>(shownTransmittance(f)) : f.laneW * cm2unit;
}

void setActive(WindowRef w, ControlID c, bool on) {
    platform::setControlVisible(w, c, true);
    platform::setControlEnabled(w, c, on);
}

void showLock(WindowRef w) {
    platform::setControlVisible(w, kLocked, dlg_Lock != 0);
    platform::setControlVisible(w, kUnlocked, dlg_Lock == 0);
}

void redrawSwatches(WindowRef w) {
    platform::invalidateControl(w, kUpperSwatch);
    platform::invalidateControl(w, kLowerSwatch);
}

// The state of the face when the dialog opened and the face it edits.
FACE openingCopy = {};
int32_t editedFace = 0;

// Faces a and b exchange their numbers: the records (with their regions, which follow the
// outlines), the owners of their holes, and every group member and selection entry that names
// one of them, so that groups and the selection go on naming the same faces.
void exchangeFaces(int32_t a, int32_t b) {
    std::swap(Face[a], Face[b]);
    Hole_RewriteOwners();
    constexpr int32_t kUnused = 0; // no element has number 0
    Grup_RenameMember(kKindFace, a, kUnused);
    Grup_RenameMember(kKindFace, b, a);
    Grup_RenameMember(kKindFace, kUnused, b);
    ActiveList &sel = actF;
    for (int32_t k = 1; k <= ActiveCount(kKindFace); ++k) {
        int32_t &entry = sel[static_cast<std::size_t>(k)];
        if (entry == a)
            entry = b;
        else if (entry == b)
            entry = a;
    }
}

// The face defaults of the preferences, from the template.
void writeFaceDefaults() {
    const FACE &t = Face[0];
    SetPrefString("F_colup", std::to_string(t.colUP).c_str());
    SetPrefString("F_coldn", std::to_string(t.colDN).c_str());
    SetPrefString("F_grlow", std::to_string(t.grid0).c_str());
    SetPrefString("F_grhig", std::to_string(t.grid1).c_str());
    SetPrefString("F_lanen", std::to_string(t.laneN).c_str());
    SetPrefString("F_lanew", FormatFixed(t.laneW, 1).c_str());
    SetPrefString("F_walkl", FormatFixed(t.walkL, 1).c_str());
    SetPrefString("F_walkr", FormatFixed(t.walkR, 1).c_str());
    SetPrefString("F_qo___", FormatFixed(t.qo, 3).c_str());
}

// The working copy for face m of a selection of several: face m's own record with what the user
// changed in the dialog (each property that differs from the edited face's opening state).
FACE changedCopyOf(int32_t m) {
    FACE out{};
    FaceToFace(&Face[m], &out, 1);
    if (tFace.user != openingCopy.user) {
        out.user = tFace.user;
        out.laneN = tFace.laneN;
        out.laneW = tFace.laneW;
        out.qo = tFace.qo;
    }
    if (tFace.layer != openingCopy.layer) out.layer = tFace.layer;
    if (tFace.colUP != openingCopy.colUP) out.colUP = tFace.colUP;
    // The lower colour of a transmitting face holds its transmittance: a colour does not go there,
    // nor a transmittance to a face that has a lower colour.
    if (tFace.colDN != openingCopy.colDN && isTransmitting(out.user) == isTransmitting(tFace.user))
        out.colDN = tFace.colDN;
    if (tFace.grid0 != openingCopy.grid0) out.grid0 = tFace.grid0;
    if (tFace.grid1 != openingCopy.grid1) out.grid1 = tFace.grid1;
    if (tFace.laneN != openingCopy.laneN) out.laneN = tFace.laneN;
    if (tFace.laneW != openingCopy.laneW) out.laneW = tFace.laneW;
    if (tFace.qo != openingCopy.qo) out.qo = tFace.qo;
    return out;
}

// Writes rec into face n (a real face) with the use rules: at most one playing field in the
// model (the face written last keeps it), and a virtual face has no holes.
void writeFace(int32_t n, FACE &rec) {
    if (rec.user == kUsePlayingField)
        for (int32_t k = 1; k <= NFace; ++k)
            if (k != n && Face[k].user == kUsePlayingField) Face[k].user = 0;
    FaceToFace(&rec, &Face[n], 1);
    if (Face[n].user == 1 && Face[n].holes[0] > 0) {
        while (Face[n].holes[0] > 0) {
            const int32_t before = Face[n].holes[0];
            KillHole(Face[n].holes[before]);
            if (Face[n].holes[0] >= before) break; // a damaged hole list: do not loop for ever
        }
        ResizeActiveH(kKindHole, 0);
    }
}

// Writes the working copy into face n (a real face), with the renumbering and the use rules; the
// other faces of the selection take what the user changed, each keeping the rest of its own.
void storeFace(int32_t n) {
    std::vector<int32_t> others;
    for (int32_t k = 2; k <= ActiveCount(kKindFace); ++k) {
        const int32_t m = actF[static_cast<std::size_t>(k)];
        if (m >= 1 && m <= NFace && m != n) others.push_back(m);
    }
    std::vector<FACE> changed;
    for (int32_t m : others)
        changed.push_back(changedCopyOf(m));
    if (dlg_Num >= 1 && dlg_Num <= NFace && dlg_Num != n) {
        FaceUserColor(&tFace);
        exchangeFaces(n, dlg_Num);
        // The other faces follow their records through the exchange.
        for (int32_t &m : others)
            m = m == dlg_Num ? n : m;
        n = dlg_Num;
    }
    for (std::size_t k = 0; k < others.size(); ++k)
        writeFace(others[k], changed[k]);
    writeFace(n, tFace);
}

void fill(WindowRef w) {
    DlgFillLayerPopup(w, kLayer, tFace.layer);
    DlgSetLength(w, kHighStep, static_cast<float>(std::abs(tFace.grid1)), 0);
    DlgSetLength(w, kLowStep, static_cast<float>(tFace.grid0), 0);
    platform::setControlValue(w, kAcross, tFace.grid1 < 0 ? 1 : 0);
    if (editedFace < 1) {
        for (ControlID c : {kArea, kNumber, kNumberLabel})
            platform::setControlVisible(w, c, false);
    } else {
        const FACE &f = Face[editedFace];
        DlgSetArea(w, kArea, CalcArea(f.vertices, &f.ucs), 2, true);
        platform::setControlText(w, kArea, " A = " + platform::controlText(w, kArea));
        DlgSetInt(w, kNumber, editedFace);
    }
    DlgSetFloat(w, kTrans, tFace.refl, 2);
    platform::setPopupItemEnabled(w, kUse, kItemVirtualLower, false);
    dlg_Lock = tFace.colUP == tFace.colDN ? 1 : 0;
    Dlg_SetUser(w, tFace.user, tFace.laneN, widthShown(tFace), tFace.qo);
    DlgSetFloat(w, kQ0, tFace.qo, 3);
    DlgFillColourPopup(w, kUpper, tFace.colUP);
    DlgFillColourPopup(w, kLower, tFace.colDN);
}

// 'ok  ': reads and checks the controls; true when every check passed.
bool accept(WindowRef w) {
    dlg_Num = DlgGetInt(w, kNumber);
    const auto step = [](float cm) { return cm < 1.0f ? 1 : static_cast<int32_t>(std::min(cm, 1e9f)); };
    tFace.grid0 = step(DlgGetLength(w, kLowStep));
    tFace.grid1 = step(DlgGetLength(w, kHighStep));
    if (platform::controlValue(w, kAcross) != 0) tFace.grid1 = -tFace.grid1;
    tFace.layer = DlgGetLayerPopup(w, kLayer);
    tFace.user = Dlg_GetUser(platform::controlValue(w, kUse));
    if (isTransmitting(tFace.user)) {
        const float typed = std::clamp(DlgGetFloat(w, kTrans), -1e6f, 1e6f);
        const auto t = static_cast<int32_t>(typed); // whole percent, truncated
        const int32_t highest = 100 - reflectancePercent(tFace.colUP);
        if (t > highest || t < 0) {
            DlgSetInt(w, kTrans, highest);
            DlgRefuseField(w, kTrans, true);
            return false;
        }
        tFace.colDN = t;
    }
    if (isRoad(tFace.user)) {
        const float q0 = DlgGetFloat(w, kQ0);
        const bool good = q0 > 0.0f;
        if (good) tFace.qo = q0;
        tFace.laneN = DlgGetInt(w, kLanes);
        tFace.laneW = DlgGetLength(w, kWidth);
        if (!good) {
            DlgRefuseField(w, kQ0, true);
            return false;
        }
    }
    return true;
}

} // namespace

int32_t Dlg_GetUser(int32_t item) {
    return item >= 2 && item <= static_cast<int32_t>(kUseOfItem.size())
               ? kUseOfItem[static_cast<std::size_t>(item - 1)]
               : 0;
}

void Dlg_SetUser(WindowRef w, int32_t use, int32_t count, float width, float q0) {
    const auto item = std::find(kUseOfItem.begin(), kUseOfItem.end(), use);
    platform::setControlValue(
        w, kUse, item == kUseOfItem.end() ? 1 : static_cast<int32_t>(item - kUseOfItem.begin()) + 1);
    const bool ordinary = item == kUseOfItem.end() || use == 0;
    const bool isVirtual = use == 1 || use == 2;
    const bool road = isRoad(use);
    const bool trans = isTransmitting(use);
    // Upper colour and its swatch.
    if (isVirtual || road) {
        platform::setControlEnabled(w, kUpper, false);
        platform::setControlVisible(w, kUpper, true);
        platform::setControlVisible(w, kUpperSwatch, false);
    } else {
        setActive(w, kUpper, true);
        platform::setControlVisible(w, kUpperSwatch, true);
    }
    // Lower colour, its swatch and the lock.
    platform::setControlVisible(w, kLower, !road);
    platform::setControlEnabled(w, kLower, ordinary);
    platform::setControlVisible(w, kLowerSwatch, ordinary);
    if (ordinary) {
        showLock(w);
    } else {
        platform::setControlVisible(w, kLocked, false);
        platform::setControlVisible(w, kUnlocked, false);
    }
    // q0.
    setActive(w, kQ0Label, road);
    setActive(w, kQ0, road);
    if (road) DlgSetFloat(w, kQ0, q0, 3);
    // Transmittance.
    platform::setControlVisible(w, kTransLabel, !road);
    platform::setControlVisible(w, kTrans, !road);
    platform::setControlEnabled(w, kTransLabel, trans);
    platform::setControlEnabled(w, kTrans, trans);
    if (trans) DlgSetFloat(w, kTrans, width, 2);
    // Lanes.
    for (ControlID c : {kWidthLabel, kLanesLabel, kLanes, kWidth})
        platform::setControlVisible(w, c, road);
    if (road) {
        DlgSetInt(w, kLanes, count);
        DlgSetFloat(w, kWidth, width, 2);
    }
}

bool Dlg_ColourCommand(WindowRef w, uint32_t command, int32_t *upper, int32_t *lower) {
    if (command == fourCharCode("clup")) {
        *upper = DlgGetColourPopup(w, kUpper);
        if (dlg_Lock != 0) {
            *lower = *upper;
            platform::setControlValue(w, kLower, *lower + 1);
        }
    } else if (command == fourCharCode("cldn")) {
        *lower = DlgGetColourPopup(w, kLower);
        if (dlg_Lock != 0) {
            *upper = *lower;
            platform::setControlValue(w, kUpper, *upper + 1);
        }
    } else if (command == fourCharCode("lock")) {
        dlg_Lock = 0;
        showLock(w);
    } else if (command == fourCharCode("unlk")) {
        *lower = *upper;
        platform::setControlValue(w, kLower, *lower + 1);
        dlg_Lock = 1;
        showLock(w);
    } else {
        return false;
    }
    redrawSwatches(w);
    return true;
}

int32_t FaceDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    const uint32_t c = e.command;
    if (c == platform::kCommandOK) {
        if (accept(w)) DlgQuit(w, 1);
        return noErr;
    }
    if (c == fourCharCode("user")) {
        const int32_t use = Dlg_GetUser(platform::controlValue(w, kUse));
        tFace.user = use;
        Dlg_SetUser(w, use, tFace.laneN, widthShown(tFace), tFace.qo);
        if (use == 8 || use == 16) DlgSetFloat(w, kQ0, Qo[use == 8 ? 0 : 1], 3);
        redrawSwatches(w);
        return noErr;
    }
    return Dlg_ColourCommand(w, c, &tFace.colUP, &tFace.colDN) ? noErr : platform::eventNotHandledErr;
}

int32_t FaceDlg() {
    editedFace = DlgChooseElement(kKindFace);
    const int32_t n = editedFace;
    FaceToFace(&Face[n], &tFace, 1);
    FaceToFace(&tFace, &openingCopy, 1);
    DialogSpec dialog;
    dialog.windowName = "face";
    dialog.remembered = &FaceDlgR;
    dialog.handler = FaceDlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {{kUpperSwatch, [](platform::Canvas &cv,
                                      const Rect &b) { DlgDrawColourSwatch(cv, b, tFace.colUP, true); }},
                    {kLowerSwatch, [](platform::Canvas &cv, const Rect &b) {
                         DlgDrawColourSwatch(cv, b, tFace.colDN, true);
                     }}};
    dialog.focus = kLowStep;
    if (DlgRun(dialog) != 1) return 0;

    bool colours = tFace.colUP != openingCopy.colUP || tFace.colDN != openingCopy.colDN ||
                   tFace.grid0 != openingCopy.grid0 || tFace.grid1 != openingCopy.grid1 ||
                   tFace.user != openingCopy.user;
    bool layer = tFace.layer != openingCopy.layer;
    bool results = false;
    if (n == 0) {
        colours = false;
        layer = !LayerBitSet(ALyer);
        DlgApplyTemplate(tFace.layer, [] {
            FaceToFace(&tFace, &Face[0], 1);
            writeFaceDefaults();
        });
    } else {
        results = NReflex > 0;
        if (dlg_Num >= 1 && dlg_Num <= NFace && dlg_Num != n) results = true;
        if (EraseVectors() == 1) {
            SaveUndoFile();
            storeFace(n);
            FileToSave(1);
            SetMenus();
        }
    }
    if (layer) {
        ResizeActiveH(kKindFace, 0);
        MaskLayerZone();
    }
    if (layer || colours || results) DrawView(View, 1);
    return 0;
}
