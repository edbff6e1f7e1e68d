// The menu bar of the main window: set-up, the generated submenus, the toggles, and SetMenus.
// The bar itself is the platform's (platform/menubar.h); this module decides what it holds.
#include "shell/menus.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/menubar.h"
#include "results/modemap.h"
#include "shell/clipboard.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/mainwindow.h"
#include "support/palettemenu.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/unicode.h"
#include "view/symbols.h"
#include "view/view.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The items before the generated ones: two fixed items before the model files and before the
// six standard views.
constexpr int32_t kFixedModelItems = 2;
constexpr int32_t kFixedViewItems = 2;
constexpr int32_t kStandardViews = 6;
// The first user view's item in the saved-view submenu.
constexpr int32_t kFirstUserViewItem = kFixedViewItems + kStandardViews + 1;
// The menu the OpenGL view enables while it is open.
constexpr int32_t kOpenGLMenuID = 9;

constexpr char kPropertyKey = 'I';

int32_t submenuOf(const char (&code)[5]) {
    return platform::submenuOfCommand(FourCharCode(code));
}

// ---- the selection block of SetMenus ----

// Selection states: nothing, exactly one group, object, hole, face, luminaire, line, polyline or
// camera, or several elements.
enum SelectionState { kNone, kGroup, kObject, kHole, kFace, kSorg, kLine, kPlin, kCamera, kMany, kStates };

SelectionState selectionState() {
    const int32_t total = TotalSelected();
    if (total == 0) return kNone;
    if (total > 1) return kMany;
    // Exactly one: the kinds in this order.
    const std::pair<int32_t, SelectionState> order[] = {{8, kGroup}, {4, kObject}, {2, kHole}, {1, kFace},
                                                        {3, kSorg},  {6, kLine},   {7, kPlin}, {9, kCamera}};
    for (const auto &[kind, state] : order)
        if (ActiveCount(kind) == 1) return state;
    return kMany;
}

// One row of the selection table: the commands, and per state (N G O H F S L P C M) the effect:
// 'E' enable, 'D' disable, '-' leave, 'K' enable with the Command-I key, or a condition letter.
struct SelectionRow {
    const char *codes[2];
    const char cells[kStates + 1];
};

constexpr SelectionRow kSelectionTable[] = {
    {{"MSEL", "MSES"}, "E-EEEEEEEE"},  {{"PSTF", nullptr}, "E-EEEEEEDE"}, {{"PSTE", nullptr}, "aDbbbbbbDb"},
    {{"COPP", nullptr}, "EEEEEEEEDE"}, {{"MMOV", nullptr}, "DEEEEEEEEE"}, {{"MKIL", nullptr}, "DEEEEEEEEE"},
    {{"MDPL", "MSCA"}, "DEEEEEEEDE"},  {{"MROT", "MMIR"}, "DEEDEEEEDE"},  {{"MARR", nullptr}, "DEEDEEEEDE"},
    {{"MRSH", nullptr}, "DDDEEEEEDD"}, {{"MXTR", nullptr}, "DDDEEDEEDc"}, {{"MOFF", nullptr}, "DDDEEDEEDD"},
    {{"MTRM", nullptr}, "DDDDEDEDDd"}, {{"MXPL", nullptr}, "DDDDEDDEDe"}, {{"MJON", nullptr}, "DDDDDDDEDf"},
    {{"MSCH", nullptr}, "DDDDDDDEDD"}, {{"MDVD", nullptr}, "DDDDDDEDDg"}, {{"MGRP", nullptr}, "DDDDDDDDDh"},
    {{"MUNG", nullptr}, "DhDDDDDDDi"}, {{"MINF", nullptr}, "EEEEEEEEEE"}, {{"VPSR", nullptr}, "E-EDEEEEEE"},
    {{"VPST", nullptr}, "j-jjjjjjjj"}, {{"EHOL", nullptr}, "D-DDkDDDDD"}, {{"CMOD", nullptr}, "l--EE-----"},
    {{"MFAC", nullptr}, "E-DDKDDDDE"}, {{"MHOL", nullptr}, "E-DKDDDDDE"}, {{"MSOR", nullptr}, "E-DDDKDDDE"},
    {{"MOBJ", nullptr}, "E-KDDDDDDE"}, {{"MLIN", nullptr}, "E-DDDDKDDE"}, {{"MPLN", nullptr}, "E-DDDDDKDE"},
    {{"MPGN", nullptr}, "E-DDDDDDDE"}, {{"MCAM", nullptr}, "D-DDDDDDKE"}, {{"MDFL", nullptr}, "D-EEEEEEED"},
};

// The eight property commands: the one that owns the Command-I key loses it to no other.
bool isPropertyCommand(const char *code) {
    static const char *const kProperty[] = {"MFAC", "MHOL", "MSOR", "MOBJ", "MLIN", "MPLN", "MPGN", "MCAM"};
    return std::any_of(std::begin(kProperty), std::end(kProperty),
                       [code](const char *p) { return std::string_view(p) == code; });
}

// The conditions of the table's letter cells: 1 enable, 0 disable, -1 leave unchanged.
int condition(char letter, int32_t clipboardKind) {
    const int32_t nF = ActiveCount(1), nH = ActiveCount(2), nO = ActiveCount(4);
    const int32_t nL = ActiveCount(6), nP = ActiveCount(7), nG = ActiveCount(8);
    switch (letter) {
    case 'a':
        return clipboardKind == 1000 ? 1 : 0;
    case 'b':
        return clipboardKind != 0 ? 1 : -1;
    case 'c':
        return (nF > 0 || nL > 0 || nP > 0 || nH > 0) ? 1 : 0;
    case 'd':
        return nO == 1 ? 1 : 0;
    case 'e':
        return (nF > 0 || nP > 0) ? 1 : 0;
    case 'f':
        return ((nL > 0 && nP == 1) || nL == 2 || nP > 1 || nF > 1) ? 1 : 0;
    case 'g':
        return nL > 0 ? 1 : 0;
    case 'h':
        return grupON != 0 ? 1 : 0;
    case 'i':
        return (nG > 0 && grupON != 0) ? 1 : 0;
    case 'j':
        return clipboardKind == 2000 ? 1 : 0;
    case 'k':
        return (nF > 0 && Face[actF[1]].user == 0) ? 1 : 0;
    case 'l':
        return ucsN < 1 ? 1 : -1;
    default:
        return -1;
    }
}

void applySelectionTable(int32_t clipboardKind) {
    const SelectionState state = selectionState();
    for (const SelectionRow &row : kSelectionTable) {
        const char cell = row.cells[state];
        for (const char *code : row.codes) {
            if (code == nullptr) continue;
            const uint32_t command = FourCharCodeOf(code);
            int on = -1;
            if (cell == 'E' || cell == 'K')
                on = 1;
            else if (cell == 'D')
                on = 0;
            else if (cell != '-')
                on = condition(cell, clipboardKind);
            if (on >= 0) EnableCommand(command, on == 1);
            if (isPropertyCommand(code) && cell != '-')
                platform::setMenuCommandKey(command, cell == 'K' ? kPropertyKey : 0);
        }
    }
}

void enableAll(std::initializer_list<const char *> codes, bool on) {
    for (const char *code : codes)
        EnableCommand(FourCharCodeOf(code), on);
}

} // namespace

// ---- set-up ----

OSErr SetUpMenus() {
    if (const OSErr status = platform::loadMenuBar("MainMenuBar"); status != noErr) return status;
    if (const int32_t models = submenuOf("SIMP"); models != 0) {
        // The folder is made on the first start, so that the user finds where model files go: under
        // the application folder, and only once that is known (never in the current folder).
        MakeModelsFolder();
        SetUpMenuModel(models, 0);
        // Read again each time the menu opens: a file put in the folder meanwhile is listed, and a
        // folder removed meanwhile is made again.
        platform::setMenuOpening(models, [models] {
            MakeModelsFolder();
            RefreshMenuModel(models);
        });
    }
    BuildLayerMenu();
    BuildViewMenu();
    if (const int32_t views = submenuOf("VSVW"); views != 0)
        platform::checkMenuItem(views, kFirstUserViewItem, true);
    if (const int32_t colours = submenuOf("OCOL"); colours != 0) {
        for (int32_t i = 0; i < kPaletteColourCount; ++i) {
            const int32_t item = platform::appendMenuItem(colours, PaletteMenuInfo(i + 1),
                                                          static_cast<uint32_t>(kPaletteColourBase + i));
            platform::setMenuItemSwatch(colours, item, PaletR[i]);
        }
        PaletteMenu_Install(colours);
    }
    CheckCommand(FourCharCode("OGRD"), snapON != 0);
    CheckCommand(FourCharCode("OSNP"), AutoSnap != 0);
    CheckCommand(FourCharCode("OGRP"), grupON != 0);
    CheckCommand(FourCharCode("OHRS"), GridRes != 0);
    for (int32_t n = 1; n <= platform::menuBarMenus(); ++n)
        if (platform::menuDescriptionID(platform::menuBarMenu(n)) == kOpenGLMenuID)
            platform::enableAllMenuItems(platform::menuBarMenu(n), false);
    return noErr;
}

std::string ModelsFolder() {
    // Without an application folder there is no models folder: never one in the current folder.
    if (MainDirC[0] == '\0') return {};
    char folder[kPrefValueSize] = "models";
    (void)GetPrefString("F_model", folder); // a missing key keeps the default folder
    CPath_ColumnToSlash(folder);
    return PosixPathInFolder(MainDirC, CPath_SuppressRoot(folder));
}

bool MakeModelsFolder() {
    const std::string folder = ModelsFolder();
    if (folder.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error;
}

void SetUpMenuModel(int32_t menu, int32_t firstID) {
    const std::filesystem::path dir = ModelsFolder();
    if (dir.empty()) return;
    std::error_code error;
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue; // hidden files are not listed
        if (!entry.is_regular_file(error)) continue;
        if (FileKindFromName(name.c_str()) != FourCharCode("PRJT")) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    int32_t id = firstID + kModelFileFirstID;
    for (const std::string &name : names) {
        if (id > kModelFileLastID) break; // IDs from 100 on are the layer commands
        const int32_t item = platform::appendMenuItem(menu, name, static_cast<uint32_t>(id));
        platform::enableMenuItem(menu, item, true);
        ++id;
    }
}

void RefreshMenuModel(int32_t menu) {
    for (int32_t item = platform::countMenuItems(menu); item >= kModelFileFirstID; --item)
        platform::deleteMenuItem(menu, item);
    SetUpMenuModel(menu, 0);
}

// ---- layers and views ----

void ClearLayerMenu() {
    for (const char *code : {"LACT", "LSTA"}) {
        const int32_t menu = platform::submenuOfCommand(FourCharCodeOf(code));
        for (int32_t item = platform::countMenuItems(menu); item >= 1; --item)
            platform::deleteMenuItem(menu, item);
    }
}

// The layers the submenus list: at most kRangeSize, the IDs of one range.
int32_t listedLayers() {
    return std::clamp(NLyer, 0, kRangeSize);
}

void BuildLayerMenu() {
    const int32_t layers = listedLayers();
    if (const int32_t menu = submenuOf("LACT"); menu != 0) {
        for (int32_t n = 0; n < layers; ++n)
            platform::appendMenuItem(menu, MacRomanToUtf8(LyerName[n]),
                                     static_cast<uint32_t>(kLayerActiveBase + n));
        platform::checkMenuItem(menu, ALyer + 1, true);
    }
    if (const int32_t menu = submenuOf("LSTA"); menu != 0) {
        for (int32_t n = 0; n < layers; ++n) {
            const int32_t item = platform::appendMenuItem(menu, MacRomanToUtf8(LyerName[n]),
                                                          static_cast<uint32_t>(kLayerShowBase + n));
            platform::checkMenuItem(menu, item, LayerBitSet(n));
        }
    }
}

void UpdateLayerMenu() {
    const int32_t layers = listedLayers();
    if (const int32_t menu = submenuOf("LACT"); menu != 0) {
        for (int32_t item = 1; item <= layers; ++item)
            platform::checkMenuItem(menu, item, false);
        platform::checkMenuItem(menu, ALyer + 1, true);
    }
    if (const int32_t menu = submenuOf("LSTA"); menu != 0)
        for (int32_t n = 0; n < layers; ++n)
            platform::checkMenuItem(menu, n + 1, LayerBitSet(n));
}

void ClearViewMenu() {
    const int32_t menu = submenuOf("VSVW");
    while (menu != 0 && platform::countMenuItems(menu) > kFixedViewItems + kStandardViews)
        platform::deleteMenuItem(menu, platform::countMenuItems(menu));
}

void BuildViewMenu() {
    const int32_t menu = submenuOf("VSVW");
    if (menu == 0) return;
    const int32_t c = platform::countMenuItems(menu);
    for (int32_t item = kFixedViewItems + 1; item <= c; ++item)
        platform::setMenuItemCommand(menu, item, static_cast<uint32_t>(kSavedViewBase + item - 3));
    const int32_t views = std::clamp(NView, 0, kMaxViews);
    for (int32_t n = c - kFixedViewItems; n < std::min(views, kRangeSize); ++n)
        platform::appendMenuItem(menu, MacRomanToUtf8(ViewName[n]),
                                 static_cast<uint32_t>(kSavedViewBase + n));
    for (int32_t n = std::max(views, 0); n < kMaxViews; ++n)
        ViewName[n][0] = 0;
}

void Update4Layer(int32_t n) {
    if (n < 0 || n >= kMaxLayers) return;
    ALyer = n;
    SetLayerBit(n, true); // the active layer is always visible
    UpdateLayerMenu();
    if (!OpnFileRef.empty()) {
        const std::string name = std::filesystem::path(OpnFileRef).filename().string();
        SetWindTitle(Utf8ToMacRoman(name).c_str());
    }
    Camr[0].layer = n;
    Plin[0].layer = n;
    Lin_[0].layer = n;
    Objt[0].layer = n;
    Sorg[0].layer = n;
    Face[0].layer = n;
}

// ---- toggles ----

int32_t DoSnap2Grid() {
    snapON = snapON != 0 ? 0 : 1;
    CheckCommand(FourCharCode("OGRD"), snapON != 0);
    SetPaletteToggle(76, snapON != 0 ? 1 : 2);
    return 0;
}

int32_t DoSnap2Objects() {
    AutoSnap = AutoSnap != 0 ? 0 : 1;
    CheckCommand(FourCharCode("OSNP"), AutoSnap != 0);
    SetPaletteToggle(73, AutoSnap != 0 ? 1 : 2);
    return 0;
}

int32_t DoGrup() {
    grupON = grupON != 0 ? 0 : 1;
    CheckCommand(FourCharCode("OGRP"), grupON != 0);
    // Group and Ungroup follow the mode with the selection as it is.
    SetMenus();
    return 0;
}

// ---- commands ----

void EnableCommand(uint32_t command, bool on) {
    platform::enableMenuCommand(command, on);
}

void CheckCommand(uint32_t command, bool on) {
    platform::checkMenuCommand(command, on);
}

bool CommandEnabled(uint32_t command) {
    return platform::menuCommandEnabled(command);
}

bool CommandChecked(uint32_t command) {
    return platform::menuCommandChecked(command);
}

// ---- SetMenus ----

int32_t SetMenus() {
    const int32_t clipboardKind = ClipboardKind();
    const bool resultView = (View & 8) != 0;
    const bool traced = bpath != nullptr;

    EnableCommand(FourCharCode("ECAM"), NCamr < kCamrMax);

    CheckCommand(FourCharCode("VFAC"), (View & 2) != 0 && (View & 0x20) != 0);
    CheckCommand(FourCharCode("VHSR"), (View & 2) != 0);
    CheckCommand(FourCharCode("VHLN"), (View & 0x20) != 0);
    CheckCommand(FourCharCode("VPSR"), (View & 1) != 0);

    if (!resultView) {
        enableAll({"COOR", "ELEM", "MINF", "MODI", "VHSR"}, true);
        EnableCommand(FourCharCode("VZSC"), (View & 1) != 0);
        enableAll({"VSVW", "VRND", "VCPY", "OPZI", "ICAL"}, true);
        EnableCommand(FourCharCode("IPOL"), NSorg > 0);
        EnableCommand(FourCharCode("IPHA"), true);
        EnableCommand(FourCharCode("IPHS"), traced);
    }

    applySelectionTable(clipboardKind);

    EnableCommand(FourCharCode("IGLR"), NReflex > 0 && NCamr > 0 && ExistsRoad());
    EnableCommand(FourCharCode("ICAL"), NFace > 0 || NMini > 0);
    EnableCommand(FourCharCode("IPHA"), NFace > 0 || NMini > 0);
    EnableCommand(FourCharCode("IPHS"), traced);
    EnableCommand(FourCharCode("IRSU"), NReflex > 0 && ActiveCount(1) <= 2 && (View & 1) == 0);

    CheckCommand(FourCharCode("IRSU"), resultView);
    CheckCommand(FourCharCode("ISDE"), (View & 0x10) != 0);
    CheckCommand(FourCharCode("IPHV"), (beamViewFlag & kBeamShow) != 0);
    // The grid choice changes by its command, by a failed rebuild that puts the old one back and by
    // the project readers: the mark is set from it here so that it never stays behind.
    CheckCommand(FourCharCode("OHRS"), GridRes != 0);

    if (resultView) {
        enableAll({"MSEL", "MSES", "MMOV", "MRSH", "MXTR", "MKIL", "MDPL", "MSCA", "MROT",
                   "MMIR", "MTRM", "MXPL", "MSCH", "MARR", "MOFF", "MGRP", "MUNG", "MDVD",
                   "PSTE", "PSTF", "MINF", "ELEM", "COOR", "VHSR", "VRND", "VSVW", "VPSR",
                   "VCPY", "VPST", "OPZI", "ICAL", "IPOL", "IPHA", "IPHS"},
                  false);
        enableAll({"COPP", "VZSC"}, true);
    }

    CheckCommand(FourCharCode("CLOC"), ucsN >= 1);
    CheckCommand(FourCharCode("CGLB"), ucsN == 0);

    UpdateLayerMenu();
    return 0;
}

void Menus_Reset() {
    SetUpMenus();
}
