// The object dialog and the field sets of the object types (see objectdlg.h).
#include "dialogs/objectdlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "dialogs/facedlg.h"
#include "dialogs/objecticons.h"
#include "elementi/objt_build.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "platform/popupicons.h"
#include "results/cellvalues.h"
#include "shell/alerts.h"
#include "shell/menus.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

Rect ObjtDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kUpper = controlID("clup", 3), kLower = controlID("cldn", 4), kUse = controlID("user", 5),
                kType = controlID("type", 7), kLayer = controlID("lyer", 12), kTrans = controlID("rfet", 14),
                kUpperSwatch = controlID("dwup", 18), kLowerSwatch = controlID("dwdn", 19),
                kNumber = controlID("objn", 28);

constexpr int kFields = 10;
constexpr ControlID field(int k) { // 'ef01' 47 .. 'ef10' 56, k = 1..10
    const uint32_t sig = (static_cast<uint32_t>('e') << 24) | (static_cast<uint32_t>('f') << 16) |
                         (static_cast<uint32_t>('0' + k / 10) << 8) | static_cast<uint32_t>('0' + k % 10);
    return ControlID{sig, 46 + k};
}

constexpr double kCdnPerUnit = 21474836.47;                       // (2^31 - 1) / 100
constexpr int32_t kItemPlay = 4, kItemRoadI = 5, kItemRoadII = 6; // uses an object cannot take

// ---- field sets ----

// The columns of the layout table: which field set a type uses (-1: none).
int column(int32_t type) {
    switch (type) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
    case 3:
    case 4:
    case 5:
        return 2;
    case 6:
        return 3;
    case 7:
    case kObjtMeasuring:
        return 4;
    case 8:
        return 5;
    case 9:
        return 6;
    case 10:
    case 11:
    case 14:
        return 7;
    case 12:
        return 8;
    case 13:
        return 9;
    case 15:
        return 10;
    case 16:
        return 11;
    default:
        return -1;
    }
}

struct Shown {
    ControlID control;
    const char *columns; // 'x' where the column shows the control
};

// Columns: 0, 1, 2-5, 6, 7 and 32767, 8, 9, 10-11-14, 12, 13, 15, 16.
// The labels 'labl' 2 and 4 of the type and use pop-ups come and go with their pop-ups.
const std::array<Shown, 16> kLayout = {{
    {controlID("user", 5), "...xxxxxxxxx"},
    {controlID("labl", 4), "...xxxxxxxxx"},
    {controlID("type", 7), ".xxxxxxxxxxx"},
    {controlID("labl", 2), ".xxxxxxxxxxx"},
    {controlID("rfst", 13), "...xxxxxxxxx"},
    {controlID("rfet", 14), "...xxxxxxxxx"},
    {field(1), ".xx.x..xx.x."},
    {field(2), ".xxxx..xx.xx"},
    {field(3), ".xxxxx.xx.xx"},
    {field(4), "...xxxxxx.xx"},
    {field(5), "...xxxxxx.xx"},
    {field(6), ".x.xxxx.x..x"},
    {field(7), "...xxxx.x..x"},
    {field(8), "...xxxx.x..x"},
    {field(9), "...xxxx.x..x"},
    {field(10), "...xxxxx...x"},
}};

// The label of field k's row, 'fldl' k.
ControlID rowLabel(int k) {
    return ControlID{fourCharCode("fldl"), k};
}

// What field k means for the types of a column: the key of its label's text, nullptr where the
// column does not use the field. Each label stands in the row of its own field, so a label is
// never shown without its field nor a field without its label.
const char *rowLabelKey(int col, int k) {
    static const char *const kKeys[12][kFields] = {
        // 0: free form, nothing typed
        {},
        // 1: table
        {"ObjtDlgWidth", "ObjtDlgLength", "ObjtDlgHeight", nullptr, nullptr, "ObjtDlgSkirt"},
        // 2-5: chair, box, bed, armchair
        {"ObjtDlgWidth", "ObjtDlgLength", "ObjtDlgHeight"},
        // 6: sphere
        {nullptr, "ObjtDlgCutAngle", "ObjtDlgStartAngle", "ObjtDlgGridLow", "ObjtDlgGridHigh",
         "ObjtDlgAperture", "ObjtDlgRadiusX", "ObjtDlgRadiusY", "ObjtDlgRadiusZ", "ObjtDlgOpening"},
        // 7, 32767: vault of elliptic section
        {"ObjtDlgSpan", "ObjtDlgRise", "ObjtDlgLength", "ObjtDlgGridLow", "ObjtDlgGridHigh",
         "ObjtDlgAperture", "ObjtDlgRadiusX", "ObjtDlgRadiusY", "ObjtDlgStartAngle", "ObjtDlgSubdivision"},
        // 8: frustum
        {nullptr, nullptr, "ObjtDlgHeight", "ObjtDlgGridLow", "ObjtDlgGridHigh", "ObjtDlgAperture",
         "ObjtDlgRadiusX", "ObjtDlgRadiusY", "ObjtDlgStartAngle", "ObjtDlgTopRadius"},
        // 9: annulus sector
        {nullptr, nullptr, nullptr, "ObjtDlgGridLow", "ObjtDlgGridHigh", "ObjtDlgAperture", "ObjtDlgRadiusX",
         "ObjtDlgRadiusY", "ObjtDlgStartAngle", "ObjtDlgRadiusOpening"},
        // 10, 11, 14: cross vaults and dish
        {"ObjtDlgWidth", "ObjtDlgLength", "ObjtDlgHeight", "ObjtDlgGridLow", "ObjtDlgGridHigh", nullptr,
         nullptr, nullptr, nullptr, "ObjtDlgSpringing"},
        // 12: quadric surface
        {"ObjtDlgCoefA", "ObjtDlgCoefB", "ObjtDlgCoefC", "ObjtDlgGridLow", "ObjtDlgGridHigh", "ObjtDlgCoefD",
         "ObjtDlgCoefE", "ObjtDlgExtentX", "ObjtDlgExtentY"},
        // 13: free mesh, nothing typed
        {},
        // 15: nail
        {"ObjtDlgWidth", "ObjtDlgLength", "ObjtDlgHeight", "ObjtDlgGridLow", "ObjtDlgGridHigh"},
        // 16: dome
        {nullptr, "ObjtDlgSides", "ObjtDlgStartAngle", "ObjtDlgGridLow", "ObjtDlgGridHigh", "ObjtDlgAperture",
         "ObjtDlgRadiusX", "ObjtDlgRadiusY", "ObjtDlgRadiusZ", "ObjtDlgOpening"},
    };
    return col >= 0 && col < 12 && k >= 1 && k <= kFields ? kKeys[col][k - 1] : nullptr;
}

// The fields a type reads as lengths (bit k - 1 for 'ef0k'); the grid steps 4 and 5 are apart.
uint32_t lengthFields(int32_t type) {
    constexpr auto bits = [](std::initializer_list<int> ks) {
        uint32_t m = 0;
        for (int k : ks)
            m |= 1u << (k - 1);
        return m;
    };
    switch (column(type)) {
    case 1:
        return bits({1, 2, 3, 6});
    case 2:
    case 10:
        return bits({1, 2, 3});
    case 3:
    case 11:
        return bits({7, 8, 9, 10});
    case 4:
        return bits({1, 2, 3, 7, 8});
    case 5:
        return bits({3, 7, 8, 10});
    case 6:
        return bits({7, 8, 10});
    case 7:
        return bits({1, 2, 3, 10});
    case 8:
        return bits({8, 9});
    default:
        return 0;
    }
}

float storedValue(const OBJT &o, int k) {
    const float values[kFields] = {
        o.sizeX, o.sizeY, o.sizeZ, static_cast<float>(o.g0), static_cast<float>(o.g1), o.Axy, o.Rx,
        o.Ry,    o.Rz,    o.Rd};
    return values[k - 1];
}

// ---- the dialog ----

int32_t editedObjt = 0;

bool isTransmitting(int32_t use) {
    return use == 32 || use == 64;
}

int32_t useOf(const OBJT &o) {
    return ObjtUseCode(o);
}

// The transmittance in percent the transmittance field shows: the stored one.
float shownTransmittance(const OBJT &o) {
    return isTransmitting(useOf(o)) ? static_cast<float>(ObjtCdnToTransmittance(o.cDN) * 100.0) : 0.0f;
}

std::string transShownAtOpening;

void setUse(WindowRef w, int32_t use) {
    Dlg_SetUser(w, use, tObjt.cDN, shownTransmittance(tObjt), 0);
}

// A table's skirt field shows at most the height field's value: the one field of the record that
// a table reads as its skirt holds an angle for other types (the template's aperture of 180), and
// a skirt deeper than the table would hang through the floor. The table built is the one shown.
// Another type chosen afterwards gets the field's number back, unless it was typed over.
std::string skirtBefore, skirtFitted;

void fitSkirt(WindowRef w, int32_t type) {
    const ControlID skirt = field(6);
    if (type != kObjtTable) {
        if (!skirtFitted.empty() && platform::controlText(w, skirt) == skirtFitted)
            platform::setControlText(w, skirt, skirtBefore);
        skirtFitted.clear();
        return;
    }
    const float height = DlgGetLength(w, field(3));
    if (DlgGetLength(w, skirt) <= height || height < 1.0f) return;
    if (skirtFitted.empty()) skirtBefore = platform::controlText(w, skirt);
    DlgSetLength(w, skirt, height, height > 9.0f ? 2 : 6);
    skirtFitted = platform::controlText(w, skirt);
}

void fill(WindowRef w) {
    skirtFitted.clear();
    platform::setPopupIcons(w, kType, ObjtDlg_TypeIcons(platform::controlMaximum(w, kType)));
    if (tObjt.type > 32766) {
        platform::setControlEnabled(w, kType, false);
    } else {
        platform::setControlValue(w, kType, tObjt.type);
    }
    if (editedObjt == 0) platform::setPopupItemEnabled(w, kType, kObjtFreeMesh, false);
    DlgFillLayerPopup(w, kLayer, tObjt.layer);
    if (editedObjt > 0) DlgSetInt(w, kNumber, editedObjt);
    ObjtDlg_FillFields(w, tObjt);
    for (int32_t item : {kItemPlay, kItemRoadI, kItemRoadII})
        platform::setPopupItemEnabled(w, kUse, item, false);
    dlg_Lock = tObjt.cUP == tObjt.cDN ? 1 : 0;
    setUse(w, useOf(tObjt));
    transShownAtOpening = platform::controlText(w, kTrans);
    DlgFillColourPopup(w, kUpper, tObjt.cUP);
    DlgFillColourPopup(w, kLower, tObjt.cDN);
    ObjtDlg_FieldSet(w, tObjt.type);
    fitSkirt(w, tObjt.type);
}

void setLowHalf(int32_t *user, int32_t use) {
    *user = static_cast<int32_t>((static_cast<uint32_t>(*user) & 0xFFFF0000u) |
                                 (static_cast<uint32_t>(use) & 0xFFFFu));
}

// 'ok  ': the layer, use, transmittance, type and the type's fields.
bool accept(WindowRef w) {
    tObjt.layer = DlgGetLayerPopup(w, kLayer);
    const int32_t use = platform::controlExists(w, kUse) ? Dlg_GetUser(platform::controlValue(w, kUse)) : 0;
    if (isTransmitting(use) && platform::controlText(w, kTrans) != transShownAtOpening) {
        double t = DlgGetFloat(w, kTrans) * 0.01;
        const double highest = 1.0 - PaletteReflectance(std::clamp(tObjt.cUP, 0, 255));
        if (t > highest) {
            SysBeep();
            t = highest;
        }
        if (t < 0) {
            SysBeep();
            t = 0;
        }
        tObjt.cDN = ObjtTransmittanceToCdn(t);
    }
    setLowHalf(&tObjt.user, use);
    if (tObjt.type != kObjtFree && tObjt.type != kObjtMeasuring)
        tObjt.type = platform::controlValue(w, kType);
    if (!ObjtDlg_ReadFields(w, tObjt.type, &tObjt)) {
        DlgRefuseField(w, field(6), true);
        return false;
    }
    return true;
}

// Object n rebuilt from the working copy at its defining points, or, for a free-form object, its
// record rewritten. A build that fails leaves object n as it was, record and mini-faces.
void storeObjt(int32_t n) {
    if (tObjt.type == kObjtFree) {
        ObjtToObjt(&tObjt, &Objt[n], 1);
        return;
    }
    const OBJT &old = Objt[n];
    const Point3D pts[3] = {WorldPointOrOrigin(old.n0), WorldPointOrOrigin(old.n1),
                            WorldPointOrOrigin(old.n2)};
    OBJT rec{};
    ObjtToObjt(&tObjt, &rec, 1);
    if (BuildObjt(rec, pts) == 1)
        ReplaceObjt(n);
    else
        SysBeep();
    DeletePts();
    ResizeActiveH(kKindObjt, 0);
    MaskLayerZone();
}

} // namespace

int32_t ObjtTransmittanceToCdn(double t) {
    return static_cast<int32_t>(std::clamp(t, 0.0, 1.0) * kCdnPerUnit);
}

double ObjtCdnToTransmittance(int32_t cDN) {
    return static_cast<double>(cDN) / kCdnPerUnit;
}

void ObjtDlg_FieldSet(WindowRef w, int32_t type) {
    const int col = column(type);
    if (col < 0) return;
    for (const Shown &s : kLayout)
        platform::setControlVisible(w, s.control, s.columns[col] == 'x');
    for (int k = 1; k <= kFields; ++k) {
        const char *key = rowLabelKey(col, k);
        if (key != nullptr) platform::setControlText(w, rowLabel(k), platform::localizedString(key));
        platform::setControlVisible(w, rowLabel(k), key != nullptr);
    }
}

void ObjtDlg_FillFields(WindowRef w, const OBJT &o) {
    const uint32_t lengths = lengthFields(o.type);
    const bool vault = column(o.type) == 4;
    for (int k = 1; k <= kFields; ++k) {
        if (k == 4 || k == 5) {
            DlgSetLength(w, field(k), storedValue(o, k), 0);
            continue;
        }
        float v = storedValue(o, k);
        if (vault && (k == 1 || k == 2)) v = 0; // span and rise are not kept
        const int decimals = v > 9.0f ? 2 : 6;
        if (lengths & (1u << (k - 1)))
            DlgSetLength(w, field(k), v, decimals);
        else
            DlgSetFloat(w, field(k), v, decimals);
    }
}

bool ObjtDlg_ReadFields(WindowRef w, int32_t type, OBJT *o) {
    const auto len = [w](int k) { return DlgGetLength(w, field(k)); };
    const auto num = [w](int k) { return DlgGetFloat(w, field(k)); };
    const auto atLeast1 = [](float v) { return v < 1.0f ? 1.0f : v; };
    const auto aperture = [](float v) { return std::clamp(v, 1.0f, 360.0f); };
    // A grid step: whole centimetres, at most `most`, at least 1.
    const auto grid = [&](int k, float most) {
        float cm = std::min(len(k), most);
        cm = std::clamp(cm, -2e9f, 2e9f);
        const auto step = static_cast<int32_t>(cm);
        return step < 1 ? 1 : step;
    };
    const auto grids = [&](float most) {
        o->g0 = grid(4, most);
        o->g1 = grid(5, most);
    };
    constexpr float kNoLimit = 2e9f;
    switch (column(type)) {
    case 1:
    case 2:
        if (type == kObjtTable) o->Axy = atLeast1(len(6));
        o->sizeX = atLeast1(len(1));
        o->sizeY = atLeast1(len(2));
        o->sizeZ = atLeast1(len(3));
        // The skirt hangs from the top at most down to the floor.
        if (type == kObjtTable) o->Axy = std::min(o->Axy, o->sizeZ);
        return true;
    case 3:
    case 11:
        if (type == kObjtDome)
            o->sizeY = atLeast1(num(2));
        else
            o->sizeY = num(2);
        o->sizeZ = num(3);
        grids(kNoLimit);
        o->Axy = aperture(num(6));
        o->Rx = atLeast1(len(7));
        o->Ry = atLeast1(len(8));
        o->Rz = atLeast1(len(9));
        o->Rd = len(10);
        if (o->Rd >= o->Rx) o->Rd = 0;
        return true;
    case 4: {
        o->sizeZ = atLeast1(len(3));
        grids(2 * o->sizeZ);
        o->Axy = std::clamp(num(6), 0.0f, 360.0f);
        o->Rx = std::max(len(7), 0.0f);
        o->Ry = std::max(len(8), 0.0f);
        o->Rz = num(9);
        o->Rd = num(10);
        if (o->Rd < 0.05f || o->Rd > 20.0f) o->Rd = 1.0f;
        const auto usable = [o] { return o->Axy != 0 && o->Rx != 0 && o->Ry != 0; };
        if (usable()) return true;
        o->sizeX = len(1);
        o->sizeY = len(2);
        Objt_cylinFromSize(o, 0);
        return usable();
    }
    case 5:
    case 6:
        if (column(type) == 5) o->sizeZ = atLeast1(len(3));
        if (column(type) == 6) grids(kNoLimit);
        o->Axy = aperture(num(6));
        o->Rx = atLeast1(len(7));
        o->Ry = atLeast1(len(8));
        o->Rz = num(9);
        if (o->Rz < 0 || o->Rz > o->Axy) o->Rz = 0;
        o->Rd = len(10);
        if (o->Rd >= o->Rx) o->Rd = 0;
        if (column(type) == 5) {
            const float run = o->Rx - o->Rd;
            grids(2 * std::sqrt(run * run + o->sizeZ * o->sizeZ));
        }
        return true;
    case 7:
        o->sizeX = atLeast1(len(1));
        o->sizeY = atLeast1(len(2));
        o->sizeZ = atLeast1(len(3));
        grids(kNoLimit);
        o->Rd = len(10);
        if (o->Rd >= o->sizeZ) o->Rd = 0;
        return true;
    case 8:
        o->sizeX = num(1);
        o->sizeY = num(2);
        o->sizeZ = num(3);
        o->Axy = num(6);
        o->Rx = num(7);
        grids(kNoLimit);
        o->Ry = atLeast1(len(8));
        o->Rz = atLeast1(len(9));
        return true;
    case 10:
        o->sizeX = atLeast1(len(1));
        o->sizeY = atLeast1(len(2));
        o->sizeZ = atLeast1(len(3));
        grids(kNoLimit);
        return true;
    default:
        return true; // free forms: nothing read
    }
}

int32_t ObjtDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    const uint32_t c = e.command;
    if (c == platform::kCommandOK) {
        if (accept(w)) DlgQuit(w, 1);
        return noErr;
    }
    if (c == fourCharCode("type")) {
        ObjtDlg_FieldSet(w, platform::controlValue(w, kType));
        fitSkirt(w, platform::controlValue(w, kType));
        return noErr;
    }
    if (c == fourCharCode("user")) {
        const int32_t use = Dlg_GetUser(platform::controlValue(w, kUse));
        setLowHalf(&tObjt.user, use);
        setUse(w, use);
        platform::invalidateControl(w, kUpperSwatch);
        platform::invalidateControl(w, kLowerSwatch);
        return noErr;
    }
    return Dlg_ColourCommand(w, c, &tObjt.cUP, &tObjt.cDN) ? noErr : platform::eventNotHandledErr;
}

int32_t ObjtDlg() {
    editedObjt = DlgChooseElement(kKindObjt);
    const int32_t n = editedObjt;
    ObjtToObjt(&Objt[n], &tObjt, 1);
    // The template is never free-form; a cancelled dialog leaves it as it is.
    if (n == 0 && tObjt.type == kObjtFree) tObjt.type = kObjtTable;
    DialogSpec dialog;
    dialog.windowName = "objt";
    dialog.remembered = &ObjtDlgR;
    dialog.handler = ObjtDlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {{kUpperSwatch, [](platform::Canvas &cv,
                                      const Rect &b) { DlgDrawColourSwatch(cv, b, tObjt.cUP, true); }},
                    {kLowerSwatch, [](platform::Canvas &cv, const Rect &b) {
                         DlgDrawColourSwatch(cv, b, tObjt.cDN, true);
                     }}};
    dialog.focus = field(4);
    if (DlgRun(dialog) != 1) return 0;
    if (n == 0) {
        DlgApplyTemplate(tObjt.layer, [] { ObjtToObjt(&tObjt, &Objt[0], 1); });
        return 0;
    }
    const OBJT &old = Objt[n];
    if (EqualObjt(&tObjt, &old) != 0 && tObjt.layer == old.layer && useOf(tObjt) == useOf(old)) return 0;
    DlgApplyElement([n] { storeObjt(n); }, true, false);
    return 0;
}

void ObjtDlg_Reset() {
    ObjtDlgR = kRectNeverPlaced;
}
