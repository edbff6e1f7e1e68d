// The luminaire catalogue manager window.
#include "catalogue/sorgmgr.h"

#include "catalogue/candlist.h"
#include "catalogue/catexport.h"
#include "catalogue/datasheet.h"
#include "catalogue/diagpict.h"
#include "catalogue/lampdb.h"
#include "catalogue/photoviews.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "dialogs/sorgdlg.h"
#include "elementi/sources.h"
#include "persist/servfiles.h"
#include "photometry/candedit.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_import.h"
#include "photometry/catalogue_store.h"
#include "photometry/catalogue_text.h"
#include "photometry/digitise.h"
#include "platform/colorpicker.h"
#include "platform/keyboard.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/navdialogs.h"
#include "shell/progdlg.h"
#include "support/colour.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

PhotometricSummary pcalc{};
platform::WindowRef sorgmgrWind = nullptr;
Rect SorgMgrgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kList = controlID("list", 5);
const ControlID kCatMenu = controlID("mcat", 3);
const ControlID kSorMenu = controlID("msor", 4);
const ControlID kCatName = controlID("catn", 30);
const ControlID kModel = controlID("modl", 26);
const ControlID kCurves = controlID("show", 10);
const ControlID kViewMode = controlID("view", 49);
const ControlID kFoto = controlID("foto", 45);
const ControlID kCandela = controlID("cand", 28);
const ControlID kFluxChoice = controlID("flup", 54);
const ControlID kSpectrum = controlID("spet", 23);
const ControlID kKelvin = controlID("kelv", 16);
const ControlID kBody[3] = {controlID("ingx", 7), controlID("ingy", 8), controlID("ingz", 9)};
const ControlID kLuminous[3] = {controlID("volx", 38), controlID("voly", 39), controlID("volz", 40)};
const ControlID kLampCount = controlID("lnum", 14);
const ControlID kLumens = controlID("lumn", 15);
const ControlID kLampModel = controlID("lnam", 47);
const ControlID kSocket = controlID("lptl", 21);
const ControlID kWatts = controlID("watt", 17);
const ControlID kWattsTotal = controlID("wtot", 18);
const ControlID kMaint = controlID("util", 50);
const ControlID kGrid = controlID("sgrd", 42);
const ControlID kShade = controlID("hshd", 43);
const ControlID kPicturePane = controlID("sgmr", 35);
const ControlID kLampPane = controlID("sgmr", 25);
const ControlID kLegendPane = controlID("sgmr", 56);
const ControlID kDiagramPane = controlID("sgmr", 6);

// The spectrum codes 1 .. 10: their colour temperature.
constexpr int32_t kSpectrumKelvin[11] = {0, 3000, 3500, 3800, 2800, 4200, 2000, 2500, 4200, 5300, 2900};

// The items of the two menu buttons after their title (item 1).
constexpr const char *kCatalogueItems[] = {"cnew", "copn", "cmrg", "cimc", "cexp", "ccor", "cprn"};
constexpr const char *kLuminaireItems[] = {"ssav", "skil", "simp", "scor", "sexp", "sprn"};
// Items of the photometric edit pop-up that only separate groups.
constexpr int32_t kFotoSeparators[] = {4, 7, 10, 13, 15};
constexpr int32_t kFotoSum = 16;
constexpr int32_t kFluxSeparator = 2;

bool optionHeld() {
    return (platform::heldKeys() & platform::kHeldOption) != 0;
}

// A typed text as record text (Mac OS Roman) of at most 63 characters.
std::string typedName(WindowRef w, ControlID c) {
    std::string text = Utf8ToMacRoman(platform::controlText(w, c));
    if (text.size() > kSorgNameMax) text.resize(kSorgNameMax);
    return text;
}

void redrawPanes(WindowRef w) {
    for (const ControlID &c : {kPicturePane, kLampPane, kDiagramPane})
        platform::invalidateControl(w, c);
}

// The picture of the luminaire shown goes.
void forgetPicture() {
    SorgPic.clear();
    smSorg.PICname[0] = '\0';
}

// The candela list from smSorg (a beep when it cannot be built).
void candRebuild(WindowRef w) {
    if (Cand_CFstrBuild(smSorg) != 0) {
        SysBeep();
        return;
    }
    Cand_InitDBControl(w);
}

// ---- fields ----

void refreshLamp(WindowRef w) {
    SorgMgr_UpdateColors(0);
    platform::invalidateControl(w, kLampPane);
}

// The whole window from smSorg.
void refreshAll(WindowRef w) {
    SorgMgr_UpdateFields();
    SorgMgr_UpdateColors(1);
    redrawPanes(w);
}

// ---- the scale command ----

// Asks for the factor (photoScale) in the scale dialog's percent form; 1 when confirmed.
int32_t askScale() {
    return SorgMgr_DlgPhotoScale(1) == 0 ? 1 : 0;
}

void scaleIntensities(WindowRef w) {
    if (askScale() != 1) return;
    for (int32_t p = 0; p < kCandPlanes; ++p)
        if (float *row = Sorg_Row(&smSorg, p))
            for (int32_t g = 0; g < kCandGammas; ++g)
                row[g] = static_cast<float>(std::min<double>(row[g] * photoScale, kSorgMaxIntensity));
    Sorg_CalcData(&smSorg, &pcalc);
    SorgMgr_UpdateFields();
    candRebuild(w);
    platform::invalidateControl(w, kDiagramPane);
}

// ---- the imports ----

void importFile(WindowRef w) {
    std::string file;
    if (Nav_SMimport(&file) != 1) return;
    std::string why;
    const uint32_t kind = SorgMgr_ImportFile(file.c_str(), 0, &smSorg, &why);
    if (kind == 0) {
        // A drawing that could not be digitised still drops the picture shown.
        if (fType2load == kLoadPICT || fType2load == kLoadDXF) {
            SorgPic.clear();
            redrawPanes(w);
        }
        StopAlertKeyDetail("SMErr10", why);
        return;
    }
    SorgPic.clear();
    Sorg_CalcData(&smSorg, &pcalc);
    refreshAll(w);
    candRebuild(w);
    // The imported luminaire is in no row until it is stored: the list highlights the row of its
    // name (the one a store replaces) or none, never the row loaded before, whose selection the
    // export and print commands would load back over the import.
    char model[sizeof smSorg.model + 1] = {};
    std::memcpy(model, smSorg.model, sizeof smSorg.model);
    ListDB_active = 0;
    if (SorgCat_BuildList(FileIllum, model) != noErr) return;
    const int32_t named = ListDB_active;
    SorgMgr_InitDBControl(w);
    if (named == 0) {
        platform::selectListItem(w, kList, 0);
        ListDB_active = 0;
    }
}

// ---- the folder import's options ----

const ControlID kImportNaming[4] = {controlID("comp", 8), controlID("numb", 9), controlID("name", 10),
                                    controlID("lamp", 11)};
const ControlID kImportAngle = controlID("angl", 6);

void showImportAngle(WindowRef w) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(ImportDir_rot));
    DlgSetText(w, kImportAngle, text);
}

} // namespace

Rect SorgMgr_DlgImportDirR = kRectNeverPlaced;

int32_t SorgMgr_DlgImportDir_EventHandle(WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (event.command == fourCharCode("left") || event.command == fourCharCode("righ")) {
        // Ten degrees a step, within -180 .. 180.
        if (event.command == fourCharCode("left") && ImportDir_rot > -180.0f) ImportDir_rot -= 10.0f;
        if (event.command == fourCharCode("righ") && ImportDir_rot < 180.0f) ImportDir_rot += 10.0f;
        showImportAngle(w);
        return noErr;
    }
    if (event.command == platform::kCommandOK) {
        int32_t flag = 0;
        for (int bit = 0; bit < 4; ++bit)
            if (platform::controlValue(w, kImportNaming[bit]) != 0) flag |= 1 << bit;
        ImportDir_flag = flag;
        DlgQuit(w, 1);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t SorgMgr_DlgImportDir() {
    if (FileIllum[0] == 0) return 2;
    DialogSpec dialog;
    dialog.windowName = "SMimportDir";
    dialog.remembered = &SorgMgr_DlgImportDirR;
    dialog.handler = SorgMgr_DlgImportDir_EventHandle;
    dialog.fill = [](WindowRef w) {
        for (int bit = 0; bit < 4; ++bit)
            platform::setControlValue(w, kImportNaming[bit], (ImportDir_flag >> bit) & 1);
        showImportAngle(w);
    };
    return DlgRun(dialog);
}

std::string SorgMgr_ImportDirReport(int32_t imported) {
    // The strings table keeps no leading blank: the blank after the number is put here.
    return std::to_string(imported) + " " + Utf8ToMacRoman(platform::localizedString("SMMesg19"));
}

void SorgMgr_ImportFolder(const std::string &folder) {
    if (FileIllum[0] == '\0') return;
    if (SorgMgr_DlgImportDir() != 1) return;
    char catalogue[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
    // The progress bar takes one step per entry of the folder, files and folders alike.
    int32_t items = 0;
    {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            ++items;
    }
    ImportDirResult result;
    const std::string title = Utf8ToMacRoman(platform::localizedString("SMMesg12"));
    ShowHideFloaters(0);
    const bool progress = ProgDlgOpen(std::max(items, 1), title.c_str()) == noErr;
    const OSErr status = SorgMgr_ImportDir(folder.c_str(), FileIllum, catalogue, ImportDir_flag,
                                           ImportDir_rot, &result, [&](int32_t, int32_t) {
                                               if (!progress) return true;
                                               ProgDlgUpdate(1, -1);
                                               return ProgDlgEvent() != kProgCancel;
                                           });
    SysBeep();
    SysBeep();
    const std::string report = SorgMgr_ImportDirReport(result.imported);
    if (progress) ProgDlgClose(report.c_str(), ConfirmON);
    ShowHideFloaters(1);
    if (status != noErr && status != 1) StopAlertKey("SMErr17");
    // The files passed over follow the report, each with the reason its reader gave.
    if (!result.failed.empty()) {
        std::string names;
        for (const auto &failed : result.failed)
            names += (names.empty() ? "" : "\n") + failed.first + ": " + failed.second;
        StopAlertKeyDetail("SMMesg18", names);
    }
    // So do the names that were longer than a record keeps, as they were stored.
    if (!result.cutNames.empty()) {
        std::string names;
        for (const auto &cut : result.cutNames)
            names += (names.empty() ? "" : "\n") + cut.first + ": " + MacRomanToUtf8(cut.second);
        StopAlertKeyDetail("SMMesg20", names);
    }
    // And the names built without a text of their file that would have made them too long.
    if (!result.shortNames.empty()) {
        std::string names;
        for (const ImportDirResult::ShortName &n : result.shortNames) {
            names += (names.empty() ? "" : "\n") + n.file + ": " + MacRomanToUtf8(n.name) + " (";
            for (std::size_t k = 0; k < n.leftOut.size(); ++k)
                names += (k ? ", " : "") + ("\"" + MacRomanToUtf8(n.leftOut[k]) + "\"");
            names += ")";
        }
        StopAlertKeyDetail("SMMesg22", names);
    }
}

namespace {

void importFolder(WindowRef w) {
    std::string folder;
    if (NavStdGetFolder(&folder, "SMMesg1") != 1) return;
    SorgMgr_ImportFolder(folder);
    ListDB_Free();
    if (SorgCat_BuildList(FileIllum, nullptr) != noErr) return;
    SorgMgr_InitDBControl(w);
    forgetPicture();
    platform::selectWindow(w);
}

// ---- the catalogue commands ----

void openCatalogue(WindowRef w) {
    std::string file;
    if (Nav_SMopen(&file) != 1) return;
    if (fType2load == kLoadSORG) {
        int32_t recordSize = 0;
        if (CheckSorgCatalogResFork(file.c_str(), &recordSize) <= 0) {
            StopAlertKey("Error17");
            return;
        }
        std::string relative;
        if (SorgDlg_RelativeToLibrary(file, kDirSorg, &relative) != LibraryChoice::Chosen) return;
        char previous[sizeof smSorg.CATname];
        std::memcpy(previous, smSorg.CATname, sizeof previous);
        CopyTextField(smSorg.CATname, relative.c_str(), sizeof smSorg.CATname);
        if (SorgCat_CFstrBuild(&smSorg) != noErr) {
            std::memcpy(smSorg.CATname, previous, sizeof previous);
            return;
        }
        SorgDlg_RememberCatalogue(relative.c_str());
        CopyTextField(FileIllum, SorgCat_Path(relative.c_str()).c_str(), sizeof FileIllum);
        ListDB_active = 1;
        SorgMgr_InitDBControl(w);
        DlgSetText(w, kCatName, relative.c_str());
        forgetPicture();
    } else if (fType2load == kTextCatalogueType) {
        char catalogue[kPrefValueSize] = "";
        (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
        TextImportResult result;
        if (SorgMgr_CatImport(file.c_str(), FileIllum, catalogue, &result) != noErr) {
            SysBeep();
            return;
        }
        // Blocks that were not stored are told, with the reason for the first of them.
        if (result.refused > 0)
            NoteAlertKeyParamsDetail("SMTextRefused",
                                     {std::to_string(result.imported), std::to_string(result.refused)},
                                     result.firstRefusal.message());
        if (SorgCat_BuildList(FileIllum, nullptr) != noErr) return;
        ListDB_active = 1;
        SorgMgr_InitDBControl(w);
        forgetPicture();
    }
}

void mergeCatalogue(WindowRef w) {
    std::string file;
    if (Nav_SMopen(&file) != 1 || fType2load != kLoadSORG) return;
    (void)SorgMgr_CatMerge(file.c_str());
    char model[sizeof smSorg.model + 1] = {};
    std::memcpy(model, smSorg.model, sizeof smSorg.model);
    if (SorgCat_BuildList(FileIllum, model) != noErr) return;
    SorgMgr_InitDBControl(w);
    forgetPicture();
}

void exportCatalogueText() {
    std::string file;
    if (Nav_SMexportCat(&file) != 1) return;
    if (SorgMgr_CatExportFile(FileIllum, SorgMgr_SelectedRows(), file.c_str(), fType2save) != noErr)
        StopAlertKey("SMErr17");
}

// ---- the photometric edits ----

void photometricEdit(WindowRef w) {
    const int32_t v = platform::controlValue(w, kFoto);
    platform::setControlValue(w, kFoto, 1);
    if (v < 2) return;
    const std::vector<int32_t> rows = SorgMgr_SelectedRows();
    if (v == kFotoSum || rows.size() <= 1) {
        const SorgMgr_Selection selection{nullptr, rows.data(), static_cast<int>(rows.size())};
        if (SorgMgr_MenuMod(&smSorg, v - 2, &selection) != noErr) SysBeep();
    } else {
        (void)MultipleSelection_PhotoModify(v - 2);
        SorgMgr_InitDBControl(w);
        platform::selectListItems(w, kList, rows);
    }
    Sorg_CalcData(&smSorg, &pcalc);
    SorgMgr_UpdateFields();
    candRebuild(w);
    platform::invalidateControl(w, kDiagramPane);
}

// ---- the fields' own commands ----

void chooseSpectrum(WindowRef w) {
    smSorg.Lspet = platform::controlValue(w, kSpectrum);
    if (smSorg.Lspet >= 1 && smSorg.Lspet <= 10) {
        Sorg_SetLampKelvin(&smSorg, kSpectrumKelvin[smSorg.Lspet]);
        ScrolLamp2Spet(Lamp_SpetType(smSorg.Lspet));
    }
    refreshLamp(w);
    if (optionHeld())
        MultipleSelection_Save(10, "", smSorg.Lspet, static_cast<float>(smSorg.Ltcol), smSorg.Lred,
                               smSorg.Lgreen, smSorg.Lblue);
}

void typedKelvin(WindowRef w) {
    const int32_t kelvin = DlgGetInt(w, kKelvin);
    if (kelvin < kSorgKelvinLowest || kelvin > kSorgKelvinHighest) return;
    Sorg_SetLampKelvin(&smSorg, kelvin);
    refreshLamp(w);
    if (optionHeld()) MultipleSelection_Save(2, "", kelvin, 0, 0, 0, 0);
}

void pickLampColour(WindowRef w) {
    const RGBColor current{smSorg.Lred, smSorg.Lgreen, smSorg.Lblue};
    RGBColor picked{};
    if (!platform::pickColour("", current, &picked)) return;
    smSorg.Ltcol = 0;
    smSorg.Lred = picked.red, smSorg.Lgreen = picked.green, smSorg.Lblue = picked.blue;
    refreshLamp(w);
    if (optionHeld())
        MultipleSelection_Save(9, "", smSorg.Lspet, static_cast<float>(smSorg.Ltcol), smSorg.Lred,
                               smSorg.Lgreen, smSorg.Lblue);
}

void swapSizes(WindowRef w) {
    if (optionHeld()) {
        MultipleSelection_SwitchXY();
        return;
    }
    for (const ControlID *pair : {kBody, kLuminous}) {
        const std::string x = platform::controlText(w, pair[0]);
        platform::setControlText(w, pair[0], platform::controlText(w, pair[1]));
        platform::setControlText(w, pair[1], x);
    }
}

// A field committed with Option held: its value into every selected record.
void fieldToSelection(WindowRef w, uint32_t command) {
    if (!optionHeld()) return;
    const auto is = [command](const char(&code)[5]) { return command == fourCharCode(code); };
    if (is("ingx") || is("ingy") || is("ingz")) {
        MultipleSelection_Save(8, "", 0, 0, DlgGetLength(w, kBody[0]), DlgGetLength(w, kBody[1]),
                               DlgGetLength(w, kBody[2]));
    } else if (is("volx") || is("voly") || is("volz")) {
        MultipleSelection_Save(7, "", 0, 0, DlgGetLength(w, kLuminous[0]), DlgGetLength(w, kLuminous[1]),
                               DlgGetLength(w, kLuminous[2]));
    } else if (is("sgrd")) {
        MultipleSelection_Save(13, "", 0, 0, DlgGetLength(w, kGrid), 0, 0);
    } else if (is("hshd")) {
        MultipleSelection_Save(12, "", 0, 0, DlgGetLength(w, kShade), 0, 0);
    } else if (is("watt")) {
        if (const float v = DlgGetFloat(w, kWatts); v > 0) MultipleSelection_Save(14, "", 0, v, 0, 0, 0);
    } else if (is("wtot")) {
        if (const float v = DlgGetFloat(w, kWattsTotal); v > 0) MultipleSelection_Save(15, "", 0, v, 0, 0, 0);
    } else if (is("util")) {
        if (const float v = std::min(DlgGetFloat(w, kMaint) * 0.01f, 1.0f); v > 0)
            MultipleSelection_Save(4, "", 0, v, 0, 0, 0);
    } else if (is("lumn")) {
        if (const float v = DlgGetFloat(w, kLumens); v > 0) MultipleSelection_Save(3, "", 0, v, 0, 0, 0);
    } else if (is("lnam")) {
        MultipleSelection_Save(5, typedName(w, kLampModel).c_str(), 0, 0, 0, 0, 0);
    } else if (is("lptl")) {
        MultipleSelection_Save(6, typedName(w, kSocket).c_str(), 0, 0, 0, 0, 0);
    }
}

// ---- opening ----

// The window's Control shortcuts (Ctrl+S and Ctrl+K are the store and delete buttons' own).
void addShortcuts(WindowRef w) {
    static const struct {
        const char *key;
        uint32_t command;
    } kShortcuts[] = {
        {"Q", platform::kCommandCancel},   {"E", fourCharCode("sexp")}, {"Shift+E", fourCharCode("cexp")},
        {"O", fourCharCode("copn")},       {"U", fourCharCode("scor")}, {"I", fourCharCode("simp")},
        {"Shift+I", fourCharCode("cimc")}, {"P", fourCharCode("sprn")}, {"Shift+P", fourCharCode("cprn")},
        {"N", fourCharCode("cnew")},       {"M", fourCharCode("cmrg")},
    };
    for (const auto &s : kShortcuts)
        platform::setWindowShortcut(w, s.key, s.command);
}

void fill(WindowRef w) {
    sorgmgrWind = w;
    addShortcuts(w);
    platform::setControlValue(w, kCatMenu, 1);
    platform::setControlValue(w, kSorMenu, 1);
    platform::setControlValue(w, kCurves, SorgMgr_curvN);
    platform::setControlValue(w, kViewMode, PhotoViewMode);
    platform::setControlValue(w, kFluxChoice, zonalBut);
    platform::setPopupItemEnabled(w, kFluxChoice, kFluxSeparator, false);
    for (int32_t item : kFotoSeparators)
        platform::setPopupItemEnabled(w, kFoto, item, false);
    platform::setPopupItems(w, kSpectrum, SorgDlg_SpectrumNames());
    if (SorgCat_CFstrBuild(&smSorg) == noErr) {
        char catalogue[kPrefValueSize] = "";
        (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
        // The list shows the catalogue the record names: the current catalogue follows it.
        CopyTextField(FileIllum, SorgCat_Path(catalogue).c_str(), sizeof FileIllum);
        SorgMgr_InitDBControl(w);
        DlgSetText(w, kCatName, catalogue);
        DlgSetText(w, kModel, ListDB_Text(ListDB_active).c_str());
    } else {
        SysBeep();
    }
    candRebuild(w);
    platform::setControlVisible(w, kCandela, PhotoViewMode == kPhotoViewTable);
    if (Lamp_CFstrBuild() != 0)
        SysBeep();
    else
        (void)Lamp_InitDBControl(w);
    SorgMgr_UpdateFields();
    SorgMgr_UpdateColors(1);
}

} // namespace

std::vector<int32_t> SorgMgr_SelectedRows() {
    // The window by name too: the outputs also run on a manager window opened without SorgMgr.
    WindowRef w = sorgmgrWind != nullptr ? sorgmgrWind : platform::findWindow("sorgmgr");
    if (w == nullptr || !platform::controlExists(w, kList)) return {};
    const int32_t count = platform::listItemCount(w, kList);
    std::vector<int32_t> rows;
    for (int32_t row : platform::listSelectedItems(w, kList))
        if (row >= 1 && row <= count) rows.push_back(row);
    return rows;
}

void SorgMgr_InitDBControl(WindowRef w) {
    if (ListDB_active < 1 || ListDB_active > ListDB_items) ListDB_active = 1;
    ListDB_InitControl(w, kList, {fourCharCode("item"), fourCharCode("name")}, SorgCat_DataCallback,
                       [](WindowRef win, ControlID, int32_t item, platform::ListMessage message) {
                           SorgMgr_ItemNotification(win, item, message);
                       });
    platform::setListMultipleSelection(w, kList, true);
}

void SorgMgr_ItemNotification(WindowRef w, int32_t row, platform::ListMessage message) {
    if (message != platform::ListMessage::SelectionChanged || row < 1 || row > ListDB_items) return;
    ListDB_active = row;
    if (SorgMgr_GetSorg(row - 1) != 0) SysBeep();
    refreshAll(w);
    candRebuild(w);
}

// The fields a user may type in.
const ControlID kTypedFields[] = {kModel,       kBody[0],    kBody[1], kBody[2], kLuminous[0], kLuminous[1],
                                  kLuminous[2], kLampCount,  kLumens,  kKelvin,  kLampModel,   kSocket,
                                  kWatts,       kWattsTotal, kMaint,   kGrid,    kShade};

// The texts of the fields a user may type in, and the spectrum chosen last.
std::vector<std::string> editableTexts(WindowRef w) {
    std::vector<std::string> texts;
    for (ControlID c : kTypedFields)
        texts.push_back(platform::controlText(w, c));
    texts.push_back(std::to_string(platform::controlValue(w, kSpectrum)));
    return texts;
}

// Whether the fields still show the working luminaire as it was put in them: nothing typed. The
// fields show rounded values (a length to 0.1 cm, maintenance to whole percent), so reading them
// back unchanged would still change the luminaire.
bool fieldsUntouched(WindowRef w) {
    const std::vector<std::string> typed = editableTexts(w);
    SorgMgr_UpdateFields();
    SorgMgr_UpdateColors(1);
    const bool untouched = editableTexts(w) == typed;
    if (!untouched) {
        std::size_t k = 0;
        for (ControlID c : kTypedFields)
            platform::setControlText(w, c, typed[k++]);
        platform::setControlValue(w, kSpectrum, std::stoi(typed[k]));
    }
    return untouched;
}

// Above this multiple of its lamps' power, a luminaire's input power is stored only when the user
// confirms it.
constexpr float kMostGearShare = 2.0f;

bool SorgMgr_ReadFields(WindowRef w, bool unnamedKept) {
    if (w == nullptr) return true;
    const std::string name = Utf8ToMacRoman(platform::controlText(w, kModel));
    const bool stillUnnamed = unnamedKept && name.empty() && smSorg.model[0] == '\0';
    if (!stillUnnamed && (name.empty() || name.size() > kSorgNameMax)) {
        DlgRefuseField(w, kModel, true);
        return false;
    }
    SORG &s = smSorg;
    std::memset(s.model, 0, sizeof s.model);
    std::memcpy(s.model, name.data(), name.size());
    float *body[3] = {&s.BsizeX, &s.BsizeY, &s.BsizeZ};
    float *luminous[3] = {&s.lsizeX, &s.lsizeY, &s.lsizeZ};
    float typedBody[3], typedLuminous[3];
    for (int k = 0; k < 3; ++k) {
        typedBody[k] = DlgGetLength(w, kBody[k]);
        typedLuminous[k] = DlgGetLength(w, kLuminous[k]);
        // A luminous surface larger than any model is refused on its field, as the readers refuse it.
        if (!(std::fabs(typedLuminous[k]) <= kSorgMaxLuminousSize)) {
            DlgRefuseField(w, kLuminous[k], true);
            return false;
        }
    }
    // Negative sizes that stand for a round opening, a cylinder or a ball (as an IES file gives
    // them) are kept as they are, and so is a body given the same sizes (as the import gives it).
    const bool shaped = (typedLuminous[0] < 0 || typedLuminous[1] < 0 || typedLuminous[2] < 0) &&
                        Sorg_LuminousSizeKnown(typedLuminous[0], typedLuminous[1], typedLuminous[2]);
    const bool bodyShaped = shaped && std::equal(typedBody, typedBody + 3, typedLuminous);
    for (int k = 0; k < 3; ++k) {
        // Otherwise width and depth are at least 1 cm; the height may be 0.
        const float floor = k < 2 ? 1.0f : 0.0f;
        const float b = typedBody[k];
        *body[k] = bodyShaped ? b : k < 2 ? (b <= 0 ? 1.0f : b) : std::max(b, floor);
        const float l = typedLuminous[k];
        *luminous[k] = shaped ? l : k < 2 ? (l <= 0 ? 1.0f : l) : std::max(l, floor);
    }
    s.Lspet = platform::controlValue(w, kSpectrum);
    s.Lnum = std::clamp(DlgGetInt(w, kLampCount), 1, kSorgMaxLamps);
    s.lumen = std::max(DlgGetFloat(w, kLumens), 0.0f);
    // A flux no lamp gives is refused on its field: a catalogue holding such a record could not be
    // read again, and a luminaire made from it would give no light.
    if (!Sorg_LampFluxPossible(static_cast<double>(s.lumen) * s.Lnum)) {
        DlgRefuseField(w, kLumens, true);
        return false;
    }
    s.Ltcol = std::max(DlgGetInt(w, kKelvin), 0);
    if (s.Lspet < 10 && s.Ltcol > 0) Sorg_SetLampKelvin(&s, s.Ltcol);
    for (auto [field, control] : {std::pair{s.Lmodel, kLampModel}, std::pair{s.Lplug, kSocket}}) {
        const std::string text = typedName(w, control);
        std::memset(field, 0, sizeof s.Lmodel);
        std::memcpy(field, text.data(), text.size());
    }
    // A power below 0 is refused on its field, as every reader of luminaires refuses it.
    for (const ControlID field : {kWatts, kWattsTotal})
        if (DlgGetFloat(w, field) < 0) {
            DlgRefuseField(w, field, true);
            return false;
        }
    s.Ewatt = DlgGetFloat(w, kWatts);
    s.Ewtot = std::max(DlgGetFloat(w, kWattsTotal), s.Ewatt * static_cast<float>(s.Lnum));
    // The total covers the lamps' power (raised to it above). A total above kMostGearShare times it
    // may be a typing slip or a real low-power lamp with heavy gear: the user is asked, and the
    // value is stored as typed when they say so (otherwise the field is shown for correcting).
    if (s.Ewatt > 0 && s.Ewtot > kMostGearShare * s.Ewatt * static_cast<float>(s.Lnum)) {
        const std::string detail = FormatFixed(s.Ewtot, 1) + " W, lamps " +
                                   FormatFixed(s.Ewatt * static_cast<float>(s.Lnum), 1) + " W";
        if (CautionAlertKeyDetail("SMGearPower", detail, "No") != 1) {
            DlgRefuseField(w, kWattsTotal, false);
            return false;
        }
    }
    // A luminaire keeps some of its light in service (above 100 % counts as 100 %): a factor of 0
    // is refused on its field, as every reader of luminaires refuses it.
    const float maintenance =
        static_cast<float>(std::min(static_cast<double>(DlgGetFloat(w, kMaint)) * 0.01, 1.0));
    if (!(maintenance > 0.0f)) {
        DlgRefuseField(w, kMaint, true);
        return false;
    }
    s.manut = maintenance;
    s.Sgrid[0] = s.Sgrid[1] = DlgGetLength(w, kGrid);
    s.Sleft[1] = s.Stop[1] = s.Srigh[1] = s.Sbot[1] = DlgGetLength(w, kShade);
    return true;
}

void SorgMgr_MenuCat(uint32_t command) {
    WindowRef w = sorgmgrWind;
    if (w == nullptr) return;
    platform::setControlValue(w, kCatMenu, 1);
    const auto is = [command](const char(&code)[5]) { return command == fourCharCode(code); };
    if (is("copn")) {
        openCatalogue(w);
    } else if (is("cnew")) {
        SorgMgr_CatNew();
    } else if (is("cmrg")) {
        mergeCatalogue(w);
    } else if (is("cimc")) {
        importFolder(w);
    } else if (is("ccor")) {
        SorgMgr_CatTraslate2ASCII();
    } else if (is("cexp")) {
        exportCatalogueText();
    } else if (is("cprn")) {
        (void)SorgMgr_PrintStuff(1);
    }
}

void SorgMgr_MenuSor(uint32_t command) {
    WindowRef w = sorgmgrWind;
    if (w == nullptr) return;
    platform::setControlValue(w, kSorMenu, 1);
    const auto is = [command](const char(&code)[5]) { return command == fourCharCode(code); };
    if (is("simp")) {
        importFile(w);
    } else if (is("scor")) {
        scaleIntensities(w);
    } else if (is("ssav")) {
        const OSErr status = SorgMgr_Save(1, 0);
        if (status == noErr)
            SorgMgr_InitDBControl(w);
        else if (status != paramErr)
            StopAlertKey("SMErr17");
    } else if (is("skil")) {
        if (CautionAlertKey("Message13", "No") != 1) return;
        const OSErr status = SorgMgr_Delete(SorgMgr_SelectedRows());
        if (status != noErr && status != 1) StopAlertKey("SMErr17");
        SorgMgr_InitDBControl(w);
    } else if (is("sexp")) {
        SorgMgr_Export();
    } else if (is("sprn")) {
        (void)SorgMgr_PrintStuff(0);
    }
}

int32_t SorgMgr_EventHandle(WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = event.command;
    const auto is = [c](const char(&code)[5]) { return c == fourCharCode(code); };
    for (const char *code : kCatalogueItems)
        if (c == fourCharCode({code[0], code[1], code[2], code[3], '\0'})) return SorgMgr_MenuCat(c), noErr;
    for (const char *code : kLuminaireItems)
        if (c == fourCharCode({code[0], code[1], code[2], code[3], '\0'})) return SorgMgr_MenuSor(c), noErr;
    if (is("mcat") || is("msor")) {
        const bool catalogue = is("mcat");
        const int32_t item = platform::controlValue(w, catalogue ? kCatMenu : kSorMenu);
        platform::setControlValue(w, catalogue ? kCatMenu : kSorMenu, 1);
        const int32_t count = catalogue ? 7 : 6;
        if (item < 2 || item > count + 1) return noErr;
        const char *code = catalogue ? kCatalogueItems[item - 2] : kLuminaireItems[item - 2];
        const uint32_t command = fourCharCode({code[0], code[1], code[2], code[3], '\0'});
        catalogue ? SorgMgr_MenuCat(command) : SorgMgr_MenuSor(command);
    } else if (is("picb")) {
        SorgMgr_Ask4PICT();
    } else if (is("modb")) {
        SorgMgr_Ask4MD3D();
        if (optionHeld())
            MultipleSelection_Save(11, smSorg.f3Dname, smSorg.Lspet, static_cast<float>(smSorg.Ltcol),
                                   smSorg.Lred, smSorg.Lgreen, smSorg.Lblue);
    } else if (is("view")) {
        PhotoViewMode = platform::controlValue(w, kViewMode);
        platform::setControlVisible(w, kCandela, PhotoViewMode == kPhotoViewTable);
        platform::invalidateControl(w, kDiagramPane);
    } else if (is("show")) {
        platform::invalidateControl(w, kDiagramPane);
    } else if (is("flup")) {
        zonalBut = platform::controlValue(w, kFluxChoice);
        SorgMgr_UpdateFluxField();
    } else if (is("foto")) {
        photometricEdit(w);
    } else if (is("spet")) {
        chooseSpectrum(w);
    } else if (is("kelv")) {
        typedKelvin(w);
    } else if (is("colb")) {
        pickLampColour(w);
    } else if (is("dmsw")) {
        swapSizes(w);
    } else if (c == platform::kCommandOK) {
        // OK takes what the fields show into the working luminaire, which becomes the project's
        // template (a plain OK, nothing typed, leaves it exactly as it was): read and checked as a
        // store reads them, without writing the catalogue (a
        // template that never had a name may stay without one). A field refused keeps the window
        // open and the working luminaire as it was. Cancel and the close box leave typed values out.
        const SORG before = smSorg;
        if (fieldsUntouched(w)) return platform::eventNotHandledErr;
        if (!SorgMgr_ReadFields(w, true)) {
            smSorg = before;
            return noErr;
        }
        return platform::eventNotHandledErr;
    } else {
        fieldToSelection(w, c);
        return c == platform::kCommandOK || c == platform::kCommandCancel ? platform::eventNotHandledErr
                                                                          : noErr;
    }
    return noErr;
}

int32_t SorgMgr() {
    Sorg_Flush(&smSorg);
    if (Sorg_Init(&smSorg) == 0) return 0;
    Sorg_CopyContents(&Sorg[0], &smSorg);
    char catalogue[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
    CopyTextField(FileIllum, SorgCat_Path(catalogue).c_str(), sizeof FileIllum);
    SorgPic.clear();
    Sorg_CalcData(&smSorg, &pcalc);
    UpdateOffscreen();

    DialogSpec dialog;
    dialog.windowName = "sorgmgr";
    dialog.remembered = &SorgMgrgR;
    dialog.handler = SorgMgr_EventHandle;
    dialog.fill = fill;
    dialog.list = true;
    for (int32_t pane : {35, 25, 56})
        dialog.views.push_back({controlID("sgmr", pane), [pane](platform::Canvas &c, const Rect &b) {
                                    SorgMgr_DrawHViews(c, b, pane);
                                }});
    dialog.views.push_back({kDiagramPane, SorgMgr_DrawHVmain});
    SorgMgr_ReadWindow = [] { return SorgMgr_ReadFields(sorgmgrWind); };
    (void)DlgRun(dialog);
    SorgMgr_ReadWindow = nullptr;
    sorgmgrWind = nullptr;
    Lamp_ReleaseDB();
    SorgPic.clear();

    // Whichever way the window closed, the working luminaire is the project's default now.
    SorgToSorg(&smSorg, &Sorg[0], kSorgAll);
    Sorg[0].on = 1;
    Sorg_Flush(&smSorg);
    DrawView(View, 1);
    return 1;
}

void SorgMgr_Reset() {
    SorgMgrgR = kRectNeverPlaced;
    SorgMgr_DlgImportDirR = kRectNeverPlaced;
    sorgmgrWind = nullptr;
    SorgPic.clear();
    pcalc = PhotometricSummary{};
}
