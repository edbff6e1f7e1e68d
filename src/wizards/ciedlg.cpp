// The utilisation-factor room wizard's dialog.
#include "wizards/ciedlg.h"

#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "dialogs/sorgdlg.h"
#include "elementi/sources.h"
#include "persist/undo.h"
#include "photometry/catalogue.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "results/cellvalues.h"
#include "shell/alerts.h"
#include "shell/navdialogs.h"
#include "support/strings.h"
#include "view/view.h"
#include "wizards/cie.h"
#include "wizards/lattice.h"
#include "wizards/projecttexts.h"
#include "wizards/roadgrid.h"
#include "wizards/room.h"
#include "wizards/roombuild.h"
#include "wizards/uftable.h"
#include "wizards/wizarddlg.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <string>

Rect CIE_dlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kUtil = controlID("util", 5);
const ControlID kCount = controlID("nsor", 6);
const ControlID kPower = controlID("wsor", 6);
const ControlID kCatName = controlID("catn", 7);
const ControlID kList = controlID("list", 8);
const ControlID kPolar = controlID("cied", 41);
const ControlID kPicture = controlID("cied", 42);
const ControlID kLength = controlID("leng", 9);
const ControlID kWidth = controlID("widt", 10);
const ControlID kHeight = controlID("htot", 11);
const ControlID kWall = controlID("hwal", 12);
const ControlID kMount = controlID("hsor", 13);
const ControlID kWorkPlane = controlID("husr", 14);
const ControlID kRows = controlID("nrow", 15);
const ControlID kFloorPopup = controlID("cflp", 16);
const ControlID kFloorSwatch = controlID("cied", 17);
const ControlID kWallPopup = controlID("cwlp", 19);
const ControlID kWallSwatch = controlID("cied", 20);
const ControlID kCeilingPopup = controlID("cclp", 22);
const ControlID kCeilingSwatch = controlID("cied", 23);
const ControlID kEfficiency = controlID("effi", 26);
const ControlID kAgent = controlID("agnt", 27);
const ControlID kFluxClass = controlID("ctyp", 29);
const ControlID kCustomer = controlID("cust", 31);
const ControlID kGrid = controlID("grid", 37);
const ControlID kRoof = controlID("roof", 38);
const ControlID kLux = controlID("lux_", 39);
const ControlID kReference = controlID("refr", 45);

constexpr const char *kNoEstimate = "N.D.";
// RoomCWF's order: ceiling, walls, floor.
constexpr int kCeiling = 0, kWalls = 1, kFloor = 2;

// The catalogue the list shows and the types are loaded from.
std::string catalogueName;
// True while the dialog is open: the estimate stops once it has ended.
bool open = false;

bool loadType(int t, int32_t row) {
    return row >= 1 && Sorg_Load(catalogueName.c_str(), row - 1, &tSor[t]) == noErr;
}

std::string fluxClassText(const PhotometricSummary &p) {
    return platform::localizedString("CIEtype" + std::to_string(p.cieClass + 1));
}

// The selection changed: the row clicked, when it is selected now, becomes type A and the previous
// type A type B; when one row alone is selected both types are that luminaire. A row taken out of
// the selection (a Ctrl click) changes no type unless one row is left.
void selectionChanged(WindowRef w, int32_t item) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    const bool isSelected = std::find(selected.begin(), selected.end(), item) != selected.end();
    if (item >= 1 && isSelected && item != RoomSor[0]) {
        SORG previous{};
        const bool kept = Sorg_Init(&previous) == 1;
        if (kept) SorgToSorg(&tSor[0], &previous, kSorgAll);
        if (!loadType(0, item)) {
            SysBeep();
            Sorg_Flush(&previous);
            return;
        }
        if (kept) SorgToSorg(&previous, &tSor[1], kSorgAll);
        Sorg_Flush(&previous);
        RoomSor[1] = RoomSor[0];
        RoomSor[0] = ListDB_active = item;
    }
    if (selected.size() == 1 && selected[0] == RoomSor[1] && RoomSor[1] != RoomSor[0]) {
        // Type A taken out of the selection: type B is left alone.
        SorgToSorg(&tSor[1], &tSor[0], kSorgAll);
        RoomSor[0] = ListDB_active = RoomSor[1];
    } else if (selected.size() == 1) {
        SorgToSorg(&tSor[0], &tSor[1], kSorgAll);
        RoomSor[1] = RoomSor[0];
    }
    platform::invalidateControl(w, kPolar);
    platform::invalidateControl(w, kPicture);
    CIE_dlg_Update(w);
}

// The list with several rows selectable, types A and B selected.
void showList(WindowRef w) {
    ListDB_InitControl(w, kList, {platform::fourCharCode("name")}, SorgCat_DataCallback, nullptr);
    platform::setListMultipleSelection(w, kList, true);
    platform::setListSelectionChanged(w, kList, selectionChanged);
    platform::selectListItems(w, kList, {RoomSor[0], RoomSor[1]});
}

// 'ccat': both types become the first luminaire of another catalogue. Nothing changes unless that
// luminaire and the catalogue's list can both be read.
void changeCatalogue(WindowRef w) {
    std::string relative;
    if (!WizardDlg_ChooseCatalogueFirst(&relative, &tSor[0])) return;
    SorgToSorg(&tSor[0], &tSor[1], kSorgAll);
    catalogueName = relative;
    RoomSor[0] = RoomSor[1] = ListDB_active = 1;
    SorgDlg_RememberCatalogue(catalogueName.c_str());
    showList(w);
    platform::invalidateControl(w, kPolar);
    platform::invalidateControl(w, kPicture);
    CIE_dlg_Update(w);
}

void fill(WindowRef w) {
    platform::setControlValue(w, kRoof, RoomShape + 1);
    DlgSetLength(w, kLength, RoomDim.x, 0);
    DlgSetLength(w, kWidth, RoomDim.y, 0);
    DlgSetLength(w, kHeight, RoomDim.z, 0);
    DlgSetLength(w, kWall, RoomUSH.z, 0);
    DlgSetLength(w, kMount, RoomUSH.y, 0);
    DlgSetLength(w, kWorkPlane, RoomUSH.x, 0);
    WizardDlg_ShowTexts(w, kAgent, kCustomer, kReference);
    DlgSetLength(w, kGrid, static_cast<float>(ChooseGrid_Proposal(RoomDim.x, RoomDim.y, RoomDim.z)), 0);
    DlgSetInt(w, kLux, RoomLux);
    DlgFillColourPopup(w, kFloorPopup, static_cast<int32_t>(RoomCWF[kFloor]), false);
    DlgFillColourPopup(w, kWallPopup, static_cast<int32_t>(RoomCWF[kWalls]), false);
    DlgFillColourPopup(w, kCeilingPopup, static_cast<int32_t>(RoomCWF[kCeiling]), false);
    showList(w);
    open = true;
    CIE_dlg_Update(w);
}

int32_t colourCommand(WindowRef w, int slot, ControlID popup, ControlID swatch) {
    RoomCWF[slot] = static_cast<float>(DlgGetColourPopup(w, popup));
    platform::invalidateControl(w, swatch);
    CIE_dlg_Update(w);
    return noErr;
}

// 'tabl': the utilisation-factor table of type A into a file the user chooses.
void writeTable() {
    std::string path;
    if (Nav_CIEtableSave(&path) != 1 || CIE_TableWrite(path, tSor[0], &CIE_pcal[0]) != noErr) SysBeep();
}

// OK: the room checked whole before the room globals change; a refused field keeps the dialog
// open with its text selected.
void accept(WindowRef w) {
    const Point3D size{DlgGetLength(w, kLength), DlgGetLength(w, kWidth), DlgGetLength(w, kHeight)};
    const int32_t shape = platform::controlValue(w, kRoof) - 1;
    const float wall = shape == kRoofFlat ? size.z : DlgGetLength(w, kWall);
    const char *why = nullptr;
    if (!Room_CheckSize(shape, size.x, size.y, size.z, wall, &why)) {
        const ControlID field = !(size.x > 0)   ? kLength
                                : !(size.y > 0) ? kWidth
                                : !(size.z > 0) ? kHeight
                                                : kWall;
        return DlgRefuseField(w, field, true);
    }
    const int32_t rows = DlgGetInt(w, kRows);
    const int32_t count = DlgGetInt(w, kCount); // "N.D." reads as 0: the room without luminaires
    if (!WizardDlg_CheckRows(w, kRows, count, rows, true)) return;
    // A lattice past the model's points is refused here, before the project is cleared (against
    // the lattice's own points: the build checks it again with the room's).
    std::string latticeWhy;
    if (!WizardDlg_CheckLattice(w, kCount, CIE_CheckLattice(count, rows, 0, &latticeWhy), latticeWhy)) return;
    const float grid = DlgGetLength(w, kGrid);
    if (!WizardDlg_CheckGrid(w, kGrid, grid, kRoomMinGrid)) return;
    RoomDim = size;
    RoomUSH = Point3D{DlgGetLength(w, kWorkPlane), DlgGetLength(w, kMount), wall};
    WizardDlg_ReadTexts(w, kAgent, kCustomer, kReference);
    RoomGrid = static_cast<int32_t>(grid);
    RoomShape = shape;
    const float lux = DlgGetFloat(w, kLux);
    RoomLux = std::isfinite(lux) && std::fabs(lux) < 1.0e9f ? static_cast<int32_t>(lux) : 0;
    dlg_Nrow = rows;
    dlg_Num = count;
    open = false;
    DlgQuit(w, 1);
}

// The room of the room globals with its lattice, on a new project: one undo step.
void build() {
    if (Wizard_NewProject() == 0) return;
    SaveUndoFile();
    if (!loadType(0, RoomSor[0])) SysBeep();
    if (!loadType(1, RoomSor[1])) SysBeep();
    std::string why;
    if (!CIE_Build(dlg_Num, dlg_Nrow, &why)) WizardDlg_BuildFailed(why); // the new project stays empty
    Wizard_FinishModel();
    DrawView(View, 1);
}

} // namespace

int16_t CIE_dlg_Update(WindowRef w) {
    if (!open) return 0;
    Sorg_CalcData(&tSor[1], &CIE_pcal[1]);
    Sorg_CalcData(&tSor[0], &CIE_pcal[0]);
    DlgSetText(w, kCatName, catalogueName.c_str());
    // One type, or both with the lower catalogue row first.
    const bool one = RoomSor[0] == RoomSor[1];
    const int first = RoomSor[1] < RoomSor[0] ? 1 : 0;
    const PhotometricSummary &p = CIE_pcal[first], &q = CIE_pcal[1 - first];
    platform::setControlText(w, kEfficiency,
                             one ? FormatFixed(CIE_pcal[0].efficiency, 2)
                                 : FormatFixed(p.efficiency, 2) + "/" + FormatFixed(q.efficiency, 2));
    platform::setControlText(w, kFluxClass,
                             one ? fluxClassText(CIE_pcal[0]) : fluxClassText(p) + "/" + fluxClassText(q));
    CIEInput in{};
    in.L = DlgGetLength(w, kLength) * 0.01f;
    in.W = DlgGetLength(w, kWidth) * 0.01f;
    in.H = DlgGetLength(w, kHeight) * 0.01f;
    in.hl = DlgGetLength(w, kMount) * 0.01f;
    in.hw = DlgGetLength(w, kWorkPlane) * 0.01f;
    in.rc = PaletteReflectance(static_cast<int32_t>(RoomCWF[kCeiling]));
    in.rw = PaletteReflectance(static_cast<int32_t>(RoomCWF[kWalls]));
    in.rf = PaletteReflectance(static_cast<int32_t>(RoomCWF[kFloor]));
    RoomLux = DlgGetInt(w, kLux);
    in.lux = static_cast<float>(RoomLux);
    const CIEEstimate e = CIE_Estimate(in, tSor[0], CIE_pcal[0], tSor[1], CIE_pcal[1]);
    if (e.hlCorrected) {
        DlgSetLength(w, kMount, e.hl * 100, 2);
        platform::setKeyboardFocus(w, kMount, true);
    }
    if (e.hwCorrected) {
        DlgSetLength(w, kWorkPlane, e.hw * 100, 0);
        platform::setKeyboardFocus(w, kWorkPlane, true);
    }
    if (e.valid) {
        DlgSetFloat(w, kUtil, e.util, 1);
        DlgSetFloat(w, kCount, e.count, 0);
        DlgSetFloat(w, kPower, e.power, 0);
        DlgSetInt(w, kRows, e.rows);
    } else {
        for (const ControlID &c : {kUtil, kCount, kPower, kRows})
            platform::setControlText(w, c, kNoEstimate);
    }
    return e.hlCorrected || e.hwCorrected ? 1 : 0;
}

int32_t CIE_dlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = e.command;
    if (c == platform::fourCharCode("leng") || c == platform::fourCharCode("widt") ||
        c == platform::fourCharCode("htot") || c == platform::fourCharCode("hsor") ||
        c == platform::fourCharCode("husr") || c == platform::fourCharCode("lux_")) {
        if (c != platform::fourCharCode("lux_")) {
            const int32_t g = ChooseGrid_Proposal(DlgGetLength(w, kLength), DlgGetLength(w, kWidth),
                                                  DlgGetLength(w, kHeight));
            DlgSetLength(w, kGrid, static_cast<float>(g), 0);
        }
        // A corrected height takes the focus to show itself; otherwise the focus stays where the
        // user put it (the field's editing may have ended because the user went to another one).
        (void)CIE_dlg_Update(w);
        return noErr;
    }
    if (c == platform::fourCharCode("cflp")) return colourCommand(w, kFloor, kFloorPopup, kFloorSwatch);
    if (c == platform::fourCharCode("cwlp")) return colourCommand(w, kWalls, kWallPopup, kWallSwatch);
    if (c == platform::fourCharCode("cclp")) return colourCommand(w, kCeiling, kCeilingPopup, kCeilingSwatch);
    if (c == platform::fourCharCode("ccat")) {
        changeCatalogue(w);
        return noErr;
    }
    if (c == platform::fourCharCode("tabl")) {
        writeTable();
        return noErr;
    }
    if (c == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t CIE_dlg(const char *catalogue) {
    Sorg_Flush(&tSor[1]);
    Sorg_Flush(&tSor[0]);
    if (Sorg_Init(&tSor[0]) != 1) return 0;
    if (Sorg_Init(&tSor[1]) != 1) {
        Sorg_Flush(&tSor[0]);
        return 0;
    }
    catalogueName = catalogue != nullptr ? catalogue : "";
    ListDB_Free();
    if (SorgCat_BuildList(SorgCat_Path(catalogueName.c_str()).c_str(), "") == noErr) {
        for (int t = 0; t < 2; ++t)
            if (RoomSor[t] < 1 || RoomSor[t] > ListDB_items || !loadType(t, RoomSor[t])) {
                RoomSor[t] = 1;
                (void)loadType(t, 1);
            }
        ListDB_active = RoomSor[0];
    }
    DialogSpec dialog;
    dialog.windowName = "CIE";
    dialog.remembered = &CIE_dlgR;
    dialog.handler = CIE_dlg_EventHandle;
    dialog.fill = fill;
    const auto swatch = [](int slot) {
        return [slot](platform::Canvas &cv, const Rect &b) {
            DlgDrawWizardSwatch(cv, b, static_cast<int32_t>(RoomCWF[slot]), WizardSwatch::kReflectanceSwatch);
        };
    };
    dialog.views = {
        {kFloorSwatch, swatch(kFloor)}, {kWallSwatch, swatch(kWalls)}, {kCeilingSwatch, swatch(kCeiling)}};
    for (auto &view : DlgLuminairePreviews(&tSor[0], kPolar, kPicture))
        dialog.views.push_back(std::move(view));
    dialog.focus = kLength;
    dialog.list = true;
    const int32_t exit = DlgRun(dialog);
    open = false;
    if (exit == 1) build();
    Sorg_Flush(&tSor[1]);
    Sorg_Flush(&tSor[0]);
    return 1;
}

void CIE_dlg_Reset() {
    CIE_dlgR = kRectNeverPlaced;
    open = false;
    catalogueName.clear();
}
