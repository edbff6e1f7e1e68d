// The outdoor area wizard's dialog.
#include "wizards/areadlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "elementi/sources.h"
#include "persist/undo.h"
#include "photometry/catalogue.h"
#include "results/cellvalues.h"
#include "shell/alerts.h"
#include "shell/startdefaults.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "view/view.h"
#include "wizards/adef.h"
#include "wizards/area.h"
#include "wizards/cie.h"
#include "wizards/lattice.h"
#include "wizards/projecttexts.h"
#include "wizards/roadgrid.h"
#include "wizards/wizarddlg.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

Rect AREAdlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kLength = controlID("leng", 9);
const ControlID kWidth = controlID("widt", 10);
const ControlID kHeight = controlID("htot", 11);
const ControlID kLux = controlID("lux_", 39);
const ControlID kGrid = controlID("grid", 37);
const ControlID kRows = controlID("nrow", 15);
const ControlID kCount = controlID("nsor", 6);
const ControlID kPower = controlID("wsor", 6);
const ControlID kEfficiency = controlID("effi", 26);
const ControlID kGround = controlID("cflp", 16);
const ControlID kSwatch = controlID("area", 17);
const ControlID kSurface = controlID("crea", 18);
const ControlID kAgent = controlID("agnt", 27);
const ControlID kCustomer = controlID("cust", 31);
const ControlID kReference = controlID("refr", 45);
const ControlID kList = controlID("list", 8);
const ControlID kPolar = controlID("area", 41);
const ControlID kPicture = controlID("area", 42);
const ControlID kCatName = controlID("catn", 7);

// What a field of no estimate shows.
constexpr const char *kNoEstimate = "N.D.";
// Lengths OK puts in place of a typed 0 or less (cm).
constexpr float kShortestSide = 10.0f;
constexpr float kLowestMount = 5.0f;
constexpr float kLongestSide = 1.0e7f;

// True while the dialog is open: the estimate stops once it has ended.
bool open = false;
// Set once OK has taken a count, rows and grid step in this run of the program: the next opening
// shows what was typed then (the rows and step in ADEF, the count here) in place of the estimate.
bool typedKept = false;
int32_t keptCount = 0;

void showGridProposal(WindowRef w) {
    const int32_t g =
        ChooseGrid_Proposal(DlgGetLength(w, kLength), DlgGetLength(w, kWidth), DlgGetLength(w, kHeight));
    DlgSetLength(w, kGrid, static_cast<float>(g), 0);
}

// The installed power of what OK builds: the lattice of the count and rows shown (the count may
// grow to fill the last column or row), each luminaire at the luminaire's total power. "N.D."
// without a count, or when more rows than luminaires would place none.
void showPower(WindowRef w) {
    if (platform::controlText(w, kCount) == kNoEstimate) {
        platform::setControlText(w, kPower, kNoEstimate);
        return;
    }
    const Lattice l = Wizard_Lattice(std::max(0, DlgGetInt(w, kCount)), std::max(1, DlgGetInt(w, kRows)),
                                     LatticeStart::Truncated);
    if (l.result == LatticeResult::TooManyRows) {
        platform::setControlText(w, kPower, kNoEstimate);
        return;
    }
    const double built = l.result == LatticeResult::Placed ? static_cast<double>(l.columns) * l.rows : 0.0;
    DlgSetFloat(w, kPower, built * tSor[0].Ewtot, 0);
}

void setPref(const char *key, const std::string &value) {
    (void)SetPrefString(key, value.c_str()); // without a preferences file nothing is kept
}

std::string prefNumber(float v) {
    return FormatGeneral(static_cast<double>(v), 7);
}

// Row item - 1 of the area catalogue into the working luminaire.
bool loadRow(int32_t item) {
    return item >= 1 && Sorg_Load(ADEF.catName, item - 1, &tSor[0]) == noErr;
}

void listNotify(WindowRef w, ControlID, int32_t item, platform::ListMessage) {
    if (item < 1 || item == ADEF.sorgN) return;
    if (!loadRow(item)) {
        SysBeep();
        return;
    }
    ListDB_active = ADEF.sorgN = item;
    setPref("A_sorgn", std::to_string(ADEF.sorgN));
    platform::invalidateControl(w, kPolar);
    platform::invalidateControl(w, kPicture);
    AREAdlg_Update(w);
}

void showList(WindowRef w) {
    ListDB_InitControl(w, kList, {platform::fourCharCode("name")}, SorgCat_DataCallback, listNotify);
}

// 'ccat': the area's luminaires from another catalogue, its first row chosen. Nothing changes
// unless the catalogue's first row and its list can both be read.
void changeCatalogue(WindowRef w) {
    std::string relative;
    if (!WizardDlg_ChooseCatalogueFirst(&relative, &tSor[0])) return;
    CopyTextField(ADEF.catName, relative.c_str(), sizeof ADEF.catName);
    ADEF.sorgN = ListDB_active = 1;
    setPref("A_sorhg", ADEF.catName);
    setPref("A_sorgn", std::to_string(ADEF.sorgN));
    showList(w);
    DlgSetText(w, kCatName, ADEF.catName);
    platform::invalidateControl(w, kPolar);
    platform::invalidateControl(w, kPicture);
    AREAdlg_Update(w);
}

void fill(WindowRef w) {
    DlgSetLength(w, kLength, ADEF.dimX, 0);
    DlgSetLength(w, kWidth, ADEF.dimY, 0);
    DlgSetLength(w, kHeight, ADEF.sorgH, 0);
    WizardDlg_ShowTexts(w, kAgent, kCustomer, kReference);
    DlgSetInt(w, kRows, ADEF.sorgR);
    showGridProposal(w);
    DlgSetFloat(w, kLux, ADEF.lux, 0);
    platform::setControlValue(w, kSurface, createSurface != 0 ? 1 : 0);
    DlgFillColourPopup(w, kGround, ADEF.color, false);
    DlgSetText(w, kCatName, ADEF.catName);
    showList(w);
    open = true;
    const int32_t typedRows = ADEF.sorgR;
    AREAdlg_Update(w);
    if (typedKept) {
        // What was typed at the last OK, not the estimate for it.
        ADEF.sorgR = typedRows;
        DlgSetInt(w, kRows, typedRows);
        DlgSetInt(w, kCount, keptCount);
        if (ADEF.grid > 0) DlgSetLength(w, kGrid, ADEF.grid, 0);
        showPower(w);
    }
}

// A length OK reads: a typed 0 or less becomes `least`; false when it is no usable length.
bool readLength(WindowRef w, ControlID c, float least, float *cm) {
    float v = DlgGetLength(w, c);
    if (!std::isfinite(v) || v > kLongestSide) return false;
    if (!(v > 0)) v = least;
    *cm = v;
    return true;
}

// OK: every field checked before ADEF, the texts and the preferences change; a refused field
// keeps the dialog open with its text selected.
void accept(WindowRef w) {
    AreaDef a = ADEF;
    float grid = 0;
    if (!readLength(w, kLength, kShortestSide, &a.dimX)) return DlgRefuseField(w, kLength, true);
    if (!readLength(w, kWidth, kShortestSide, &a.dimY)) return DlgRefuseField(w, kWidth, true);
    if (!readLength(w, kHeight, kLowestMount, &a.sorgH)) return DlgRefuseField(w, kHeight, true);
    if (!readLength(w, kGrid, kShortestSide, &grid)) return DlgRefuseField(w, kGrid, true);
    if (!WizardDlg_CheckGrid(w, kGrid, grid, kAreaMinGrid)) return;
    a.grid = std::trunc(grid);
    a.sorgR = DlgGetInt(w, kRows);
    if (a.sorgR < 1) a.sorgR = 1;
    int32_t count = DlgGetInt(w, kCount); // "N.D." reads as 0: the ground face alone
    if (count < 0) count = 0;
    if (!WizardDlg_CheckRows(w, kRows, count, a.sorgR, false)) return;
    // The area is added to the model as it stands: its lattice must fit beside the points in use.
    std::string why;
    if (!WizardDlg_CheckLattice(w, kCount, AREA_CheckLattice(count, a.sorgR, &why), why)) return;
    ADEF = a;
    dlg_Num = count;
    typedKept = true;
    keptCount = count;
    createSurface = static_cast<int16_t>(platform::controlValue(w, kSurface) != 0 ? 1 : 0);
    WizardDlg_ReadTexts(w, kAgent, kCustomer, kReference);
    setPref("A_dim_x", prefNumber(ADEF.dimX));
    setPref("A_dim_y", prefNumber(ADEF.dimY));
    setPref("A_sorgh", prefNumber(ADEF.sorgH));
    setPref("A_grid_", prefNumber(ADEF.grid));
    setPref("A_sorgr", std::to_string(ADEF.sorgR));
    open = false;
    DlgQuit(w, 1);
}

// The area of ADEF added to the project: one undo step. The project's results were computed
// without it: they are discarded with the question of every edit, and "No" adds nothing.
void build() {
    if (!loadRow(ADEF.sorgN)) {
        SysBeep();
        return;
    }
    if (Wizard_AskToSaveChanges() == 0) return;
    if (EraseVectors() == 2) return;
    SaveUndoFile();
    // The area's surface is a plain face, whatever another wizard left in the face template.
    Startup_ReadFaceTemplate();
    std::string why;
    if (!AREA_Build(dlg_Num, &why)) {
        WizardDlg_BuildFailed(why);
        return;
    }
    setPref("A_sorgc", std::to_string(ADEF.sorgC));
    Wizard_FinishModel();
    DrawView(View, 1);
}

} // namespace

int32_t AREAdlg_Update(WindowRef w) {
    if (!open) return 0;
    const float L = DlgGetLength(w, kLength) * 0.01f;
    const float W = DlgGetLength(w, kWidth) * 0.01f;
    const float H = DlgGetLength(w, kHeight) * 0.01f;
    ADEF.lux = DlgGetFloat(w, kLux);
    const AreaEstimate e =
        Area_Estimate(L, W, H, ADEF.lux, PaletteReflectance(ADEF.color), tSor[0], &AREApcal);
    DlgSetText(w, kCatName, ADEF.catName);
    DlgSetFloat(w, kEfficiency, AREApcal.efficiency, 2);
    if (!e.valid) {
        for (const ControlID &c : {kCount, kPower, kRows})
            platform::setControlText(w, c, kNoEstimate);
        return 0;
    }
    ADEF.sorgR = e.rows;
    DlgSetFloat(w, kCount, e.count, 0);
    DlgSetInt(w, kRows, e.rows);
    showPower(w);
    return 0;
}

int32_t AREAdlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = e.command;
    if (c == platform::fourCharCode("leng") || c == platform::fourCharCode("widt") ||
        c == platform::fourCharCode("htot") || c == platform::fourCharCode("lux_")) {
        if (c != platform::fourCharCode("lux_")) showGridProposal(w);
        // The focus stays where the user put it: the field's editing may have ended because the
        // user went to another one.
        AREAdlg_Update(w);
        return noErr;
    }
    if (c == platform::fourCharCode("nsor") || c == platform::fourCharCode("nrow")) {
        showPower(w); // a count or rows typed: the power of what will be built
        return noErr;
    }
    if (c == platform::fourCharCode("cflp")) {
        ADEF.color = DlgGetColourPopup(w, kGround);
        setPref("A_color", std::to_string(ADEF.color));
        platform::invalidateControl(w, kSwatch);
        AREAdlg_Update(w);
        return noErr;
    }
    if (c == platform::fourCharCode("ccat")) {
        changeCatalogue(w);
        return noErr;
    }
    if (c == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t AREAdlg(const char *catalogue) {
    Sorg_Flush(&tSor[0]);
    if (Sorg_Init(&tSor[0]) != 1) return 0;
    // The list shows the area catalogue; the catalogue passed in becomes it when none is set yet.
    if (ADEF.catName[0] == 0 && catalogue != nullptr)
        std::snprintf(ADEF.catName, sizeof ADEF.catName, "%s", catalogue);
    ListDB_Free();
    if (SorgCat_BuildList(SorgCat_Path(ADEF.catName).c_str(), "") == noErr) {
        if (ADEF.sorgN < 1 || ADEF.sorgN > ListDB_items || !loadRow(ADEF.sorgN)) {
            ADEF.sorgN = 1;
            (void)loadRow(1);
        }
        ListDB_active = ADEF.sorgN;
    }
    DialogSpec dialog;
    dialog.windowName = "AREA";
    dialog.remembered = &AREAdlgR;
    dialog.handler = AREAdlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {{kSwatch, [](platform::Canvas &cv, const Rect &b) {
                         DlgDrawWizardSwatch(cv, b, ADEF.color, WizardSwatch::kReflectanceSwatch);
                     }}};
    for (auto &view : DlgLuminairePreviews(&tSor[0], kPolar, kPicture))
        dialog.views.push_back(std::move(view));
    dialog.focus = kLength;
    dialog.list = true;
    const int32_t exit = DlgRun(dialog);
    open = false;
    if (exit == 1) build();
    Sorg_Flush(&tSor[0]);
    return 1;
}

void AREAdlg_Reset() {
    AREAdlgR = kRectNeverPlaced;
    createSurface = 1;
    open = false;
    typedKept = false;
    keptCount = 0;
}
