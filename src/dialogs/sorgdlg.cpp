// The luminaire dialog and the lamp-set choice.
#include "dialogs/sorgdlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/listdb.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/servfiles.h"
#include "persist/undo.h"
#include "photometry/catalogue.h"
#include "platform/canvas.h"
#include "platform/colorpicker.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "shell/appinfo.h"
#include "shell/navdialogs.h"
#include "support/colour.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

Point3D symbeamP[3] = {};
// The lamp-set choice's last window bounds.
Rect SorgMgr_BulbDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kList = controlID("list", 8);
const ControlID kCatalogue = controlID("catn", 17);
const ControlID kModel = controlID("modl", 14);
const ControlID kNumber = controlID("num_", 54);
const ControlID kOn = controlID("on  ", 53);
const ControlID kInfo = controlID("info", 55);
const ControlID kLayer = controlID("lyer", 12);
const ControlID kSymX = controlID("symx", 38);
const ControlID kSymY = controlID("symy", 39);
// The offsets of the three mirror copies, x, y, z each.
const ControlID kOffsets[3][3] = {{controlID("smxx", 61), controlID("smxy", 62), controlID("smxz", 63)},
                                  {controlID("smyx", 64), controlID("smyy", 65), controlID("smyz", 66)},
                                  {controlID("smzx", 67), controlID("smzy", 68), controlID("smzz", 69)}};
const ControlID kBodyColour = controlID("clup", 3);
const ControlID kGroupColour = controlID("cldn", 4);
const ControlID kBodyModel = controlID("md3d", 72);
const ControlID kMaint = controlID("manu", 32);
const ControlID kSpectrum = controlID("ltyp", 25);
const ControlID kLumens = controlID("llum", 11);
const ControlID kWatts = controlID("lwat", 9);
const ControlID kWattsTotal = controlID("wtot", 23);
const ControlID kKelvin = controlID("lkel", 27);
const ControlID kLampCount = controlID("lnum", 28);
const ControlID kSize = controlID("size", 33);
const ControlID kLumSize = controlID("lsiz", 36);
const ControlID kGrid[3] = {controlID("grdx", 44), controlID("grdy", 45), controlID("grdh", 46)};
const ControlID kShadeHeight = controlID("gsht", 47);
const ControlID kShadeTop = controlID("gstp", 48);
const ControlID kShadeRight = controlID("gsrg", 49);
const ControlID kShadeBottom = controlID("gsbt", 50);
const ControlID kShadeLeft = controlID("gslf", 51);
const ControlID kBodySwatch = controlID("sord", 5);
const ControlID kGroupSwatch = controlID("sord", 6);
const ControlID kLampSwatch = controlID("sord", 7);
const ControlID kPolar = controlID("sord", 73);
const ControlID kPicture = controlID("sord", 74);

constexpr int32_t kLampSpectra = 11;

// The luminaire being edited (0 the template) and the offsets the OK button read; they are
// written only when the change is applied.
int32_t edited = 0;
Point3D typedOffsets[3] = {};

// A number for the dialog's texts: the locale's decimal separator.
std::string shown(double value, int decimals) {
    std::string text = FormatFixed(value, decimals);
    if (decimalPoint != '.' && decimalPoint != '\0')
        std::replace(text.begin(), text.end(), '.', decimalPoint);
    return text;
}

// Lamp data: two decimals when the value has a fraction, else none.
void setLampNumber(WindowRef w, ControlID c, float value) {
    DlgSetFloat(w, c, value, std::floor(value) != value ? 2 : 0);
}

std::string sizeText(float x, float y, float z) {
    return shown(static_cast<double>(x) * cm2unit, 1) + ", " + shown(static_cast<double>(y) * cm2unit, 1) +
           ", " + shown(static_cast<double>(z) * cm2unit, 1);
}

// Position in the user's coordinate system and units, rotation and tilt in degrees.
std::string placementSummary(const SORG &s) {
    const Point3D origin{s.Bucs.OX, s.Bucs.OY, s.Bucs.OZ};
    Point3D local;
    PtToLocal(&local, &origin, &World);
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    const double zx = s.Bucs.ZX, zy = s.Bucs.ZY, zz = s.Bucs.ZZ;
    const double zlen = std::sqrt(zx * zx + zy * zy + zz * zz);
    const double polar = zlen > 0 ? std::acos(std::clamp(zz / zlen, -1.0, 1.0)) * kDeg : 0.0;
    const double tilt = 180.0 - polar;
    const bool plumb = tilt == 0.0 || tilt == 180.0;
    double rotation =
        plumb ? std::atan2(double(s.Bucs.XY), double(s.Bucs.XX)) * kDeg : std::atan2(zy, zx) * kDeg;
    if (rotation < 0) rotation += 360.0;
    if (rotation >= 359.995) rotation = 0;
    return FormatFixed(static_cast<double>(local.x) * cm2unit, 0) + "," +
           FormatFixed(static_cast<double>(local.y) * cm2unit, 0) + "," +
           FormatFixed(static_cast<double>(local.z) * cm2unit, 0) + " / " + FormatFixed(rotation, 0) + "d," +
           FormatFixed(tilt, 0) + "d";
}

// The fields that follow a record: the model, the lamp data, the sizes, the grid and the shades.
void fillFromRecord(WindowRef w, const SORG &s) {
    char text[sizeof s.f3Dname + 1] = {};
    CopyTextField(text, s.model, sizeof s.model);
    DlgSetText(w, kModel, text);
    CopyTextField(text, s.f3Dname, sizeof s.f3Dname);
    DlgSetText(w, kBodyModel, text);
    DlgSetFloat(w, kMaint, 100.0 * static_cast<double>(s.manut), 0);
    platform::setControlValue(w, kSpectrum, s.Lspet);
    setLampNumber(w, kLumens, s.lumen);
    setLampNumber(w, kWatts, s.Ewatt);
    setLampNumber(w, kWattsTotal, s.Ewtot);
    platform::setControlText(w, kKelvin, s.Ltcol >= 1 ? std::to_string(s.Ltcol) : std::string("-"));
    DlgSetInt(w, kLampCount, s.Lnum);
    platform::setControlText(w, kSize, sizeText(s.BsizeX, s.BsizeY, s.BsizeZ));
    platform::setControlText(w, kLumSize, sizeText(s.lsizeX, s.lsizeY, s.lsizeZ));
    for (int k = 0; k < 3; ++k)
        DlgSetLength(w, kGrid[k], s.Sgrid[k], 1);
    DlgSetLength(w, kShadeHeight, s.Stop[1], 1);
    DlgSetFloat(w, kShadeTop, s.Stop[2], 1);
    DlgSetFloat(w, kShadeRight, s.Srigh[2], 1);
    DlgSetFloat(w, kShadeBottom, s.Sbot[2], 1);
    DlgSetFloat(w, kShadeLeft, s.Sleft[2], 1);
}

void redrawPreviews(WindowRef w) {
    for (const ControlID &c : {kLampSwatch, kPolar, kPicture})
        platform::invalidateControl(w, c);
}

// A double click on a catalogue entry: its lamp data and photometry into the working copy.
void loadEntry(WindowRef w, int32_t item) {
    SORG scratch{};
    if (Sorg_Init(&scratch) == 0) return;
    char catalogue[kPrefValueSize] = "";
    GetPrefString("F_sgnam", catalogue, sizeof catalogue);
    if (Sorg_Load(catalogue, item - 1, &scratch) == noErr) {
        ListDB_active = item;
        DlgSetText(w, kModel, ListDB_Text(item).c_str());
        platform::selectListItem(w, kList, item);
        SorgToSorg(&scratch, &tSorg, kSorgLamp | kSorgPhotometry);
        fillFromRecord(w, tSorg);
        redrawPreviews(w);
    }
    Sorg_Flush(&scratch);
}

// The catalogue list: its names, the active entry selected. The entry the user picks (a click, the
// arrow keys or a double click) is loaded, as the row highlighted is the luminaire the dialog shows.
void showList(WindowRef w) {
    ListDB_InitControl(w, kList, {platform::fourCharCode("item"), platform::fourCharCode("name")},
                       SorgCat_DataCallback,
                       [](WindowRef win, ControlID, int32_t item, platform::ListMessage m) {
                           // A double click takes the entry again, even the active one.
                           const bool again = m == platform::ListMessage::DoubleClick;
                           if (item >= 1 && (again || item != ListDB_active)) loadEntry(win, item);
                       });
}

// 'ccat': another catalogue for the list; the working copy's photometry stays as it is.
void changeCatalogue(WindowRef w) {
    std::string relative;
    const LibraryChoice choice = SorgDlg_ChooseCatalogue(&relative);
    if (choice == LibraryChoice::Ignored) return;
    if (choice == LibraryChoice::Outside) {
        SysBeep();
        return;
    }
    CopyTextField(tSorg.CATname, relative.c_str(), sizeof tSorg.CATname);
    if (SorgCat_CFstrBuild(&tSorg) != noErr) {
        SysBeep();
        return;
    }
    if (ListDB_items < ListDB_active) ListDB_active = 1;
    showList(w);
    DlgSetText(w, kCatalogue, tSorg.CATname);
    SorgDlg_RememberCatalogue(tSorg.CATname);
    redrawPreviews(w);
}

// 'md3d': the body model, by its name relative to the body-model folder (none when the file lies
// outside it).
void chooseBodyModel(WindowRef w) {
    std::string file;
    if (Nav_getSORGmodel(&file) != 1) return;
    tSorg.f3Dname[0] = '\0';
    std::string relative;
    if (SorgDlg_RelativeToLibrary(file, kDirSorg3D, &relative) == LibraryChoice::Chosen)
        CopyTextField(tSorg.f3Dname, relative.c_str(), sizeof tSorg.f3Dname);
    char text[sizeof tSorg.f3Dname + 1] = {};
    CopyTextField(text, tSorg.f3Dname, sizeof tSorg.f3Dname);
    DlgSetText(w, kBodyModel, text);
}

// 'lbcl': a lamp colour of the user's choice, which no colour temperature describes.
void pickLampColour(WindowRef w) {
    const RGBColor current{tSorg.Lred, tSorg.Lgreen, tSorg.Lblue};
    RGBColor picked{};
    if (!platform::pickColour("", current, &picked)) return;
    tSorg.Ltcol = 0;
    tSorg.Lred = picked.red;
    tSorg.Lgreen = picked.green;
    tSorg.Lblue = picked.blue;
    platform::setControlText(w, kKelvin, "-");
    platform::invalidateControl(w, kLampSwatch);
}

void fill(WindowRef w) {
    const SORG &s = Sorg[edited];
    if (SorgCat_CFstrBuild(&tSorg) == noErr) {
        char catalogue[kPrefValueSize] = "";
        GetPrefString("F_sgnam", catalogue, sizeof catalogue);
        DlgSetText(w, kCatalogue, catalogue);
    } else {
        SysBeep();
    }
    if (ListDB_active <= 0) ListDB_active = 1;
    DlgSetInt(w, kNumber, edited);
    platform::setControlValue(w, kOn, tSorg.on != 0 ? 1 : 0);
    platform::setControlText(w, kInfo, placementSummary(s));
    DlgFillLayerPopup(w, kLayer, tSorg.layer);
    showList(w);
    platform::setControlValue(w, kSymX, (tSorg.sym & kSymMirrorY) != 0 ? 1 : 0);
    platform::setControlValue(w, kSymY, (tSorg.sym & kSymMirrorX) != 0 ? 1 : 0);
    for (int k = 0; k < 3; ++k) {
        DlgSetFloat(w, kOffsets[k][0], symbeamP[k].x, 0);
        DlgSetFloat(w, kOffsets[k][1], symbeamP[k].y, 0);
        DlgSetFloat(w, kOffsets[k][2], symbeamP[k].z, 0);
    }
    DlgFillColourPopup(w, kBodyColour, tSorg.Bc0);
    DlgFillColourPopup(w, kGroupColour, tSorg.Bc1);
    platform::setPopupItems(w, kSpectrum, SorgDlg_SpectrumNames());
    fillFromRecord(w, tSorg);
}

// OK and OK for the colour group: every field into the working copy, the number into dlg_Num and
// the offsets aside until the change is applied.
void accept(WindowRef w, int32_t exitCode) {
    // A power below 0 is refused on its field, as every reader of luminaires refuses it.
    for (const ControlID field : {kWatts, kWattsTotal})
        if (DlgGetFloat(w, field) < 0) {
            DlgRefuseField(w, field, true);
            return;
        }
    // A luminaire keeps some of its light in service (above 100 % counts as 100 %), and a placed
    // one has a lamp flux in the range of a real lamp, as the project readers require of it. The
    // template may stay without lamps until it is given its photometry.
    if (const float percent = DlgGetFloat(w, kMaint);
        !(static_cast<float>(std::min(static_cast<double>(percent) / 100.0, 1.0)) > 0.0f)) {
        DlgRefuseField(w, kMaint, true);
        return;
    }
    if (edited >= 1 && !Sorg_LampFluxPossible(static_cast<double>(DlgGetFloat(w, kLumens)) *
                                              std::max<int32_t>(tSorg.Lnum, 1))) {
        DlgRefuseField(w, kLumens, true);
        return;
    }
    dlg_Num = DlgGetInt(w, kNumber);
    tSorg.on = platform::controlValue(w, kOn) != 0 ? 1 : 0;
    tSorg.sym = (platform::controlValue(w, kSymX) != 0 ? kSymMirrorY : 0) |
                (platform::controlValue(w, kSymY) != 0 ? kSymMirrorX : 0);
    for (int k = 0; k < 3; ++k)
        typedOffsets[k] = Point3D{DlgGetFloat(w, kOffsets[k][0]), DlgGetFloat(w, kOffsets[k][1]),
                                  DlgGetFloat(w, kOffsets[k][2])};
    // A layer pop-up without layers leaves the layer as it was.
    if (const int32_t layer = DlgGetLayerPopup(w, kLayer); layer >= 0) tSorg.layer = layer;
    tSorg.Ewatt = DlgGetFloat(w, kWatts);
    tSorg.Ewtot = DlgGetFloat(w, kWattsTotal);
    tSorg.lumen = DlgGetFloat(w, kLumens);
    // Percent to a factor in double, so that the factor shown comes back as it was.
    tSorg.manut = static_cast<float>(std::min(static_cast<double>(DlgGetFloat(w, kMaint)) / 100.0, 1.0));
    for (int k = 0; k < 3; ++k)
        tSorg.Sgrid[k] = DlgGetLength(w, kGrid[k]);
    const float shadeHeight = DlgGetLength(w, kShadeHeight);
    tSorg.Sbot[1] = tSorg.Srigh[1] = tSorg.Sleft[1] = tSorg.Stop[1] = shadeHeight;
    tSorg.Stop[2] = DlgGetFloat(w, kShadeTop);
    tSorg.Srigh[2] = DlgGetFloat(w, kShadeRight);
    tSorg.Sbot[2] = DlgGetFloat(w, kShadeBottom);
    tSorg.Sleft[2] = DlgGetFloat(w, kShadeLeft);
    DlgQuit(w, exitCode);
}

void drawLampColour(platform::Canvas &c, const Rect &b) {
    const double k = 1.0 / 65535.0;
    c.save();
    c.setFillColor(platform::FColor{static_cast<float>(tSorg.Lred * k), static_cast<float>(tSorg.Lgreen * k),
                                    static_cast<float>(tSorg.Lblue * k), 1});
    c.beginPath();
    c.addRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
    c.fillPath();
    c.setStrokeColor(platform::FColor{0, 0, 0, 1});
    c.setLineWidth(1);
    c.beginPath();
    c.addRect(b.left + 0.5, b.top + 0.5, b.right - b.left - 1, b.bottom - b.top - 1);
    c.strokePath();
    c.restore();
}

// ---- applying the result ----

bool offsetsTyped() {
    for (int k = 0; k < 3; ++k)
        if (std::memcmp(&typedOffsets[k], &symbeamP[k], sizeof(Point3D)) != 0) return true;
    return false;
}
void writeOffsets() {
    std::copy(std::begin(typedOffsets), std::end(typedOffsets), std::begin(symbeamP));
}

bool shadesOrGridDiffer(const SORG &a, const SORG &b) {
    return std::memcmp(a.Sleft, b.Sleft, sizeof a.Sleft) != 0 ||
           std::memcmp(a.Stop, b.Stop, sizeof a.Stop) != 0 ||
           std::memcmp(a.Srigh, b.Srigh, sizeof a.Srigh) != 0 ||
           std::memcmp(a.Sbot, b.Sbot, sizeof a.Sbot) != 0 ||
           std::memcmp(a.Sgrid, b.Sgrid, sizeof a.Sgrid) != 0;
}

// The offsets alone changed: they move the mirror copies, which light the model.
void applyOffsetsOnly() {
    DlgApplyElement(writeOffsets, false, false);
}

// A change in place: the groups of mask into the edited luminaire, or with the colour group into
// every luminaire of its group colour. A change of the light (askFirst) asks to discard the
// results first; a descriptive one does not.
void applyInPlace(int32_t mask, bool group, bool askFirst) {
    const bool layerChanged = tSorg.layer != Sorg[edited].layer;
    const bool offsets = offsetsTyped();
    auto copyBack = [mask, group, offsets] {
        if (offsets) writeOffsets();
        if (!group) {
            SorgToSorg(&tSorg, &Sorg[edited], mask);
            return;
        }
        for (int32_t i = 1; i <= NSorg; ++i)
            if (Sorg[i].Bc1 == tSorg.Bc1) SorgToSorg(&tSorg, &Sorg[i], mask);
    };
    if (askFirst || offsets) {
        DlgApplyElement(copyBack, false, layerChanged);
        return;
    }
    SaveUndoFile();
    copyBack();
    FileToSave(1);
    DrawView(View, 1);
}

// A new model or number: the luminaire is rebuilt in place, and so is every other luminaire of the
// same model (or, with the colour group, of the same group colour). Returns whether it was applied.
bool applyStructural(bool group) {
    if (EraseVectors() != 1) return false;
    SaveUndoFile();
    if (offsetsTyped()) writeOffsets();
    int32_t n = edited;
    SorgToSorg(&tSorg, &Sorg[n], kSorgLamp | kSorgPlacement | kSorgLayer);
    if (dlg_Num >= 1 && dlg_Num <= NSorg && dlg_Num != n && ExchangeSorg(n, dlg_Num) == 1) n = dlg_Num;
    RebuildSorg(n, tSorg);
    for (int32_t i = 1; i <= NSorg; ++i) {
        if (i == n) continue;
        const SORG &other = Sorg[i];
        const bool sameGroup = group && other.Bc1 == tSorg.Bc1;
        if (!sameGroup && std::strncmp(other.model, tSorg.model, sizeof other.model) != 0) continue;
        SORG record = tSorg;
        record.Bc0 = other.Bc0;
        record.on = other.on;
        record.layer = other.layer;
        record.sym = other.sym;
        if (!sameGroup) record.Bc1 = other.Bc1;
        if (RebuildSorg(i, record) == 0 && sameGroup) SysBeep();
    }
    FileToSave(1);
    SetMenus();
    return true;
}

} // namespace

int32_t SorgDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = e.command;
    if (c == platform::fourCharCode("clup")) {
        tSorg.Bc0 = DlgGetColourPopup(w, kBodyColour);
        platform::invalidateControl(w, kBodySwatch);
        return noErr;
    }
    if (c == platform::fourCharCode("cldn")) {
        tSorg.Bc1 = DlgGetColourPopup(w, kGroupColour);
        platform::invalidateControl(w, kGroupSwatch);
        return noErr;
    }
    if (c == platform::fourCharCode("lkel")) {
        const int32_t kelvin = DlgGetInt(w, kKelvin);
        if (kelvin >= kSorgKelvinLowest && kelvin <= kSorgKelvinHighest) {
            Sorg_SetLampKelvin(&tSorg, kelvin);
            platform::invalidateControl(w, kLampSwatch);
        }
        return noErr;
    }
    if (c == platform::fourCharCode("lbcl")) {
        pickLampColour(w);
        return noErr;
    }
    if (c == platform::fourCharCode("ccat")) {
        changeCatalogue(w);
        return noErr;
    }
    if (c == platform::fourCharCode("md3d")) {
        chooseBodyModel(w);
        return noErr;
    }
    if (c == platform::kCommandOK) {
        accept(w, 1);
        return noErr;
    }
    if (c == platform::fourCharCode("okgr")) {
        accept(w, 3);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t SorgDlg() {
    Sorg_Flush(&tSorg);
    if (Sorg_Init(&tSorg) == 0) return 0;
    edited = DlgChooseElement(kKindSorg);
    if (edited < 0 || edited > NSorg) edited = 0;
    Sorg_CopyContents(&Sorg[edited], &tSorg);
    std::copy(std::begin(symbeamP), std::end(symbeamP), std::begin(typedOffsets));

    DialogSpec dialog;
    dialog.windowName = "sorg";
    dialog.remembered = &SorgDlgR;
    dialog.handler = SorgDlg_EventHandle;
    dialog.fill = fill;
    dialog.list = true;
    dialog.views = {
        {kBodySwatch,
         [](platform::Canvas &c, const Rect &b) { DlgDrawColourSwatch(c, b, tSorg.Bc0, false); }},
        {kGroupSwatch,
         [](platform::Canvas &c, const Rect &b) { DlgDrawColourSwatch(c, b, tSorg.Bc1, false); }},
        {kLampSwatch, drawLampColour},
    };
    for (auto &view : DlgLuminairePreviews(&tSorg, kPolar, kPicture))
        dialog.views.push_back(std::move(view));
    const int32_t exitCode = DlgRun(dialog);

    // Visibility is refreshed after a rebuild, and after a template edit while the active layer
    // was hidden; either redraws the view.
    bool rebuilt = false;
    bool redraw = false;
    if (exitCode == 1 || exitCode == 3) {
        const bool group = exitCode == 3;
        if (edited == 0) {
            redraw = !LayerBitSet(ALyer);
            DlgApplyTemplate(tSorg.layer, [] { SorgToSorg(&tSorg, &Sorg[0], kSorgAll); });
            if (offsetsTyped()) applyOffsetsOnly();
        } else {
            int32_t change = dlg_Num != edited ? 0 : EqualSorg(&tSorg, &Sorg[edited]);
            // The shades and the grid shape the light as much as the lamp data do.
            if (change >= 2 && shadesOrGridDiffer(tSorg, Sorg[edited])) change = 1;
            if (change == 0)
                rebuilt = redraw = applyStructural(group);
            else if (change == 1)
                applyInPlace(kSorgLamp | kSorgLayer, group, true);
            else if (change == 2)
                applyInPlace(kSorgDescr, group, false);
            else if (offsetsTyped())
                applyOffsetsOnly();
        }
    }
    Sorg_Flush(&tSorg);
    if (rebuilt) {
        DeletePts();
        ResizeActiveH(kKindSorg, 0);
        MaskLayerZone();
    }
    if ((exitCode == 1 && redraw) || exitCode == 3) DrawView(View, 1);
    return 1;
}

std::vector<std::string> SorgDlg_SpectrumNames() {
    const char *lang = platform::currentLanguage() == platform::Language::Italian ? "L1" : "L0";
    std::vector<std::string> items;
    for (int32_t k = 1; k <= kLampSpectra; ++k)
        items.push_back(platform::localizedString(std::string("Spettro") + lang + "N" + std::to_string(k)));
    return items;
}

// ---- library files ----

LibraryChoice SorgDlg_RelativeToLibrary(const std::string &path, int32_t kind, std::string *relative) {
    const std::string file = std::filesystem::path(path).lexically_normal().string();
    for (bool asked = false;; asked = true) {
        std::string folder = std::string(MainDirC) + SorgDirC;
        if (kind == kDirSorg3D) folder += QD3D_SorgLibC;
        if (kind == kDirSorgPictures) folder += PICT_SorgLibC;
        char rel[kPathSize] = "";
        if (folder.size() < kPathSize && PathAfterMainDirC(folder.c_str(), file.c_str(), rel) == 1 &&
            rel[0] != '\0') {
            *relative = rel;
            return LibraryChoice::Chosen;
        }
        if (asked || AssignDIR(kind) != 1) return LibraryChoice::Outside;
    }
}

LibraryChoice SorgDlg_ChooseCatalogue(std::string *relative) {
    std::string file;
    if (Nav_SMopen(&file) != 1) return LibraryChoice::Ignored;
    int32_t recordSize = 0;
    if (CheckSorgCatalogResFork(file.c_str(), &recordSize) <= 0) return LibraryChoice::Ignored;
    return SorgDlg_RelativeToLibrary(file, kDirSorg, relative);
}

namespace {
// A preference holding a library path: with '/' for ':' as the file system names it.
void setPathPref(const char *key, const char *path) {
    char value[kPrefValueSize] = "";
    CopyTextField(value, path, sizeof value);
    CPath_ColumnToSlash(value);
    (void)SetPrefString(key, value); // without a preferences file nothing is kept
}
} // namespace

void SorgDlg_RememberCatalogue(const char *catName) {
    setPathPref("F_sgdir", SorgDirC);
    setPathPref("F_sgnam", catName);
}

// ---- the lamp-set choice ----

namespace {
const ControlID kLampSet = controlID("bulb", 3);
} // namespace

int SorgDlg_LampSetChoice(int count, const std::vector<std::string> &types) {
    if (count < 1) return 0;
    int chosen = 0;
    DialogSpec dialog;
    dialog.windowName = "LDTbulbs";
    dialog.remembered = &SorgMgr_BulbDlgR;
    dialog.fill = [count, &types](WindowRef w) {
        std::vector<std::string> items;
        for (int k = 0; k < count; ++k)
            items.push_back(k < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(k)]
                                                               : std::string());
        platform::setPopupItems(w, kLampSet, items);
        platform::setControlValue(w, kLampSet, 1);
    };
    dialog.handler = [&chosen](WindowRef w, const platform::WindowEvent &e) -> int32_t {
        if (e.kind == platform::WindowEventKind::Command && e.command == platform::kCommandOK) {
            chosen = platform::controlValue(w, kLampSet);
            dlg_Num = chosen;
            DlgQuit(w, 1);
            return noErr;
        }
        return platform::eventNotHandledErr;
    };
    return DlgRun(dialog) == 1 ? chosen : 0;
}

void SorgDlg_Reset() {
    for (Point3D &p : symbeamP)
        p = Point3D{0, 0, 0};
    SorgMgr_BulbDlgR = kRectNeverPlaced;
}
