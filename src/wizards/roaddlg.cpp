// The road wizard's dialog.
#include "wizards/roaddlg.h"

#include "calc/calcsettings.h"
#include "calc/roadglare.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "dialogs/sorgdlg.h"
#include "elementi/sources.h"
#include "persist/undo.h"
#include "photometry/catalogue.h"
#include "platform/listselection.h"
#include "shell/alerts.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "support/units.h"
#include "view/view.h"
#include "wizards/projecttexts.h"
#include "wizards/rdef.h"
#include "wizards/roadbuild.h"
#include "wizards/roadsweep.h"
#include "wizards/room.h"
#include "wizards/sweeplist.h"
#include "wizards/wizarddlg.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kLanes = controlID("ncor", 4);
const ControlID kSpacing = controlID("dist", 5);
const ControlID kHeight = controlID("alte", 6);
const ControlID kBandBeyond = controlID("mar1", 7); // walk2
const ControlID kBandEdge = controlID("mar2", 8);   // walk1
const ControlID kOverhang = controlID("sbra", 9);
const ControlID kTilt = controlID("tilt", 10);
const ControlID kLayout = controlID("disp", 11);
const ControlID kStandard = controlID("norm", 12);
const ControlID kCatName = controlID("catn", 14);
const ControlID kSurface = controlID("user", 15);
// The surface pop-up's item of reflection table 1 (road surface use 8); table 2 follows it.
constexpr int32_t kFirstRoadItem = 5;
const ControlID kGlare = controlID("glar", 16);
const ControlID kDriverAge = controlID("dage", 20);
const ControlID kLaneWidth = controlID("lcor", 21);
const ControlID kAgent = controlID("agnt", 22);
const ControlID kCustomer = controlID("cust", 23);
const ControlID kReference = controlID("refr", 24);
const ControlID kQ0 = controlID("qoet", 25);
const ControlID kList = controlID("list", 13);
const ControlID kPolar = controlID("road", 17);
const ControlID kPicture = controlID("road", 18);
const ControlID kLayoutView = controlID("road", 19);

// The q0 table entry a typed q0 is kept in.
constexpr int kTypedQoEntry = 2;
// Driver ages the glare age factor is defined for (as the preference accepts them).
constexpr int32_t kDriverAgeMin = 1;
constexpr int32_t kDriverAgeMax = 120;

// A swept parameter as minimum, maximum and step.
struct Triple {
    float min = 0, max = 0, step = 0;
};

std::string tripleText(float min, float max, float step, float scale) {
    return FormatFixed(static_cast<double>(min) * scale, 0) + "/" +
           FormatFixed(static_cast<double>(max) * scale, 0) + "/" +
           FormatFixed(static_cast<double>(step) * scale, 0);
}

// "min/max/step" with a decimal comma or point; parts that are missing stay 0. false when a part
// is not a finite number once scaled.
bool readTriple(WindowRef w, ControlID c, float scale, Triple *out) {
    const std::string text = platform::controlText(w, c);
    float *parts[] = {&out->min, &out->max, &out->step};
    *out = Triple{};
    std::size_t at = 0;
    for (float *part : parts) {
        if (at > text.size()) break;
        std::size_t end = text.find('/', at);
        if (end == std::string::npos) end = text.size();
        const float v = ChgVirgola(text.substr(at, end - at).c_str()) * scale;
        if (!std::isfinite(v)) return false;
        *part = v;
        at = end + 1;
    }
    return true;
}

// Control characters (a typed TAB or line end) would break the line of the preferences file the
// text is kept in.
bool hasControlCharacter(const std::string &text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

int32_t popupItem(WindowRef w, ControlID c) {
    return platform::controlValue(w, c);
}

void showPopup(WindowRef w, ControlID c, int32_t item) {
    const int32_t items = platform::controlMaximum(w, c);
    platform::setControlValue(w, c, std::clamp(item, 1, std::max(items, 1)));
}

void setPref(const char *key, const std::string &value) {
    (void)SetPrefString(key, value.c_str()); // without a preferences file nothing is kept
}

std::string prefNumber(float v) {
    return FormatGeneral(static_cast<double>(v), 7);
}

void storeTriple(const char *minKey, const char *maxKey, const char *stepKey, const Triple &t) {
    setPref(minKey, prefNumber(t.min));
    setPref(maxKey, prefNumber(t.max));
    setPref(stepKey, prefNumber(t.step));
}

// The sweep's luminaire choice at opening: flag k - 1 set for catalogue row k.
uint8_t chosen[sizeof dlg_listSel];

// The catalogue's luminaires, several selectable: the ones selected at OK are swept; the one
// clicked last is previewed and is the row the road is built with.
void showList(WindowRef w, const uint8_t *flags) {
    if (ListDB_items < 1) return;
    platform::setListData(
        w, kList, {platform::fourCharCode("item"), platform::fourCharCode("name")}, ListDB_items,
        [](int32_t item, uint32_t property, std::string *out) -> int32_t {
            if (item < 1 || item > ListDB_items) return kListPropertyNotFound;
            if (property == platform::fourCharCode("item"))
                *out = std::to_string(item);
            else if (property == platform::fourCharCode("name"))
                *out = MacRomanToUtf8(ListDB_Text(item));
            else
                return kListPropertyNotFound;
            return 0;
        },
        [](WindowRef win, ControlID, int32_t item, platform::ListMessage) {
            if (item < 1 || item > ListDB_items || item == ListDB_active) return;
            // The name is copied first: the load rewrites the record's catalogue name.
            char catalogue[sizeof tSorg.CATname];
            CopyTextField(catalogue, tSorg.CATname, sizeof catalogue);
            if (Sorg_Load(catalogue, item - 1, &tSorg) != noErr) {
                SysBeep();
                return;
            }
            ListDB_active = item;
            RDEF.catRow = item - 1;
            platform::invalidateControl(win, kPolar);
            platform::invalidateControl(win, kPicture);
        });
    platform::setListMultipleSelection(w, kList, true);
    std::vector<int32_t> items;
    const int32_t flagged = std::min<int32_t>(ListDB_items, static_cast<int32_t>(sizeof chosen));
    for (int32_t k = 1; flags != nullptr && k <= flagged; ++k)
        if (flags[k - 1] != 0) items.push_back(k);
    platform::selectListItems(w, kList, items);
}

// 'ccat': the list shows another catalogue, none of its luminaires selected; the luminaire
// previewed stays until a row is clicked.
void changeCatalogue(WindowRef w) {
    std::string relative;
    if (!WizardDlg_ChooseCatalogue(&relative, true)) return;
    CopyTextField(tSorg.CATname, relative.c_str(), sizeof tSorg.CATname);
    if (SorgCat_CFstrBuild(&tSorg) != noErr) return;
    if (ListDB_active > ListDB_items) ListDB_active = 1;
    showList(w, nullptr);
    DlgSetText(w, kCatName, tSorg.CATname);
    SorgDlg_RememberCatalogue(tSorg.CATname);
    CopyTextField(RDEF.catName, tSorg.CATname, sizeof RDEF.catName);
}

// What OK reads, checked whole before anything is stored.
struct Accepted {
    RoadDef def;
    std::string lanesText;
    Triple dist, height, shelf, tilt;
    int32_t listed = 0;                // the rows of the list, at most the flags kept
    uint8_t flags[sizeof dlg_listSel]; // flag k - 1 set when row k is selected
    char agent[kProjectTextSize], customer[kProjectTextSize], reference[kProjectTextSize];
};

// Reads and checks every field. The first field refused gets the focus with its text selected
// and a beep; nothing has been stored then.
bool readFields(WindowRef w, Accepted *a) {
    const auto refuse = [w](ControlID c) {
        DlgRefuseField(w, c, true);
        return false;
    };
    RoadDef &d = a->def;
    d = RDEF;
    DlgGetText(w, kAgent, a->agent, sizeof a->agent);
    DlgGetText(w, kCustomer, a->customer, sizeof a->customer);
    DlgGetText(w, kReference, a->reference, sizeof a->reference);

    a->lanesText = platform::controlText(w, kLanes);
    d.laneN = DlgGetInt(w, kLanes);
    if (d.laneN < 1 || hasControlCharacter(a->lanesText)) return refuse(kLanes);
    d.laneW = DlgGetLength(w, kLaneWidth);
    if (!(d.laneW > 0)) return refuse(kLaneWidth);
    if (!readTriple(w, kSpacing, unit2cm, &a->dist) || !(a->dist.min > 0)) return refuse(kSpacing);
    if (!readTriple(w, kHeight, unit2cm, &a->height) || !(a->height.min > 0)) return refuse(kHeight);
    d.walk2 = DlgGetLength(w, kBandBeyond);
    d.walk1 = DlgGetLength(w, kBandEdge);
    if (!std::isfinite(d.walk2)) return refuse(kBandBeyond);
    if (!std::isfinite(d.walk1)) return refuse(kBandEdge);
    if (!readTriple(w, kOverhang, unit2cm, &a->shelf) || a->shelf.min < 0) return refuse(kOverhang);
    if (!readTriple(w, kTilt, 1.0f, &a->tilt) || a->tilt.min < 0) return refuse(kTilt);
    d.layout = popupItem(w, kLayout) - 1;
    d.standard = popupItem(w, kStandard) - 1;
    d.type = std::clamp(popupItem(w, kSurface) - kFirstRoadItem, 0, 1);
    d.glare = popupItem(w, kGlare);
    d.driverAge = DlgGetInt(w, kDriverAge);
    if (d.driverAge < kDriverAgeMin || d.driverAge > kDriverAgeMax) return refuse(kDriverAge);
    d.qo = DlgGetFloat(w, kQ0);
    if (!(d.qo > 0)) return refuse(kQ0);

    d.distMin = d.dist = a->dist.min, d.distMax = a->dist.max, d.distStep = a->dist.step;
    d.heightMin = d.height = a->height.min, d.heightMax = a->height.max, d.heightStep = a->height.step;
    d.shelfMin = d.shelf = a->shelf.min, d.shelfMax = a->shelf.max, d.shelfStep = a->shelf.step;
    d.tiltMin = d.tilt = a->tilt.min, d.tiltMax = a->tilt.max, d.tiltStep = a->tilt.step;
    const char *why = nullptr;
    if (!Road_CheckDefinition(d, &why)) return refuse(kLaneWidth);
    // Every road the spacings give must fit the model before the project is cleared: the
    // luminaires chosen are not loaded yet, so each counts the most points a placement takes.
    std::string tooLarge;
    if (!RoadOptim_CheckSize(d, kPlacementMostPoints, &tooLarge)) {
        WizardDlg_RefuseSize(w, kSpacing, tooLarge);
        return false;
    }
    // The rows beyond the flags kept cannot be swept: only the first ones stay selected.
    a->listed = std::min<int32_t>(platform::listItemCount(w, kList), static_cast<int32_t>(sizeof a->flags));
    std::fill(std::begin(a->flags), std::end(a->flags), uint8_t{0});
    for (const int32_t item : platform::listSelectedItems(w, kList))
        if (item >= 1 && item <= a->listed) a->flags[item - 1] = 1;
    return true;
}

// The accepted values into the road definition, the q0 table, the project texts and the
// preferences.
void store(const Accepted &a) {
    RDEF = a.def;
    Qo[kTypedQoEntry] = a.def.qo;
    DriverAge = a.def.driverAge;
    ProjectTexts_Set(Agent, a.agent);
    ProjectTexts_Set(Customer, a.customer);
    ProjectTexts_Set(Reference, a.reference);
    setPref("R_lanen", a.lanesText);
    setPref("R_lanew", prefNumber(RDEF.laneW));
    storeTriple("R_dpmin", "R_dpmax", "R_dpstp", a.dist);
    storeTriple("R_hpmin", "R_hpmax", "R_hpstp", a.height);
    setPref("R_dpola", prefNumber(RDEF.walk2));
    setPref("R_dedpo", prefNumber(RDEF.walk1));
    storeTriple("R_shmin", "R_shmax", "R_shstp", a.shelf);
    setPref("R_tlmin", FormatFixed(a.tilt.min, 0));
    setPref("R_tlmax", FormatFixed(a.tilt.max, 0));
    setPref("R_tlstp", FormatFixed(a.tilt.step, 0));
    setPref("R_layou", std::to_string(RDEF.layout));
    setPref("R_norma", std::to_string(RDEF.standard));
    setPref("R_type_", std::to_string(RDEF.type));
    setPref("R_glare", std::to_string(RDEF.glare));
    setPref("R_drage", std::to_string(RDEF.driverAge));
    if (a.listed > 0) {
        std::memcpy(dlg_listSel, a.flags, sizeof dlg_listSel);
        dlg_listSelN = static_cast<int16_t>(a.listed);
    }
}

// OK: every field checked first, then the project cleared (the user may keep it at the question
// about unsaved changes: the dialog stays open and nothing is stored), then the values stored.
void accept(WindowRef w) {
    Accepted a{};
    if (!readFields(w, &a)) return;
    if (Wizard_NewProject() == 0) return;
    store(a);
    DlgQuit(w, 1);
}

// The working luminaire: the template's, or row 0 of the current catalogue when the template
// names none. false when its candela table cannot be allocated.
bool prepareLuminaire() {
    Sorg_Flush(&tSorg);
    if (Sorg_Init(&tSorg) != 1) return false;
    SorgToSorg(&Sorg[0], &tSorg, kSorgAll);
    if (tSorg.CATname[0] == 0) {
        char name[kPrefValueSize] = "";
        (void)GetPrefString("F_sgnam", name);
        if (name[0] == 0 || Sorg_Load(name, 0, &tSorg) != noErr)
            SysBeep();
        else
            CopyTextField(RDEF.catName, tSorg.CATname, sizeof RDEF.catName);
    }
    return true;
}

} // namespace

void RoadDlg_DrawHVRoad(platform::Canvas &c, const Rect &bounds) {
    const double w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (w < 20 || h < 20) return;
    const bool median = RDEF.layout == 4;
    // Across the view: a side band, the carriageway (two with the median between them), a side
    // band; the road runs from left to right.
    const int lanes = std::clamp(RDEF.laneN, 1, 6);
    const double band = h * 0.18, road = h - 2 * band;
    const double top = bounds.top + band, bottom = top + road, middle = top + road / 2;
    const double medianHalf = median ? road * 0.08 : 0;
    c.save();
    c.setFillColor(platform::FColor{0.80f, 0.88f, 0.76f, 1}); // verges
    c.beginPath();
    c.addRect(bounds.left, bounds.top, w, h);
    c.fillPath();
    c.setFillColor(platform::FColor{0.45f, 0.45f, 0.47f, 1}); // carriageway
    c.beginPath();
    c.addRect(bounds.left, top, w, road);
    c.fillPath();
    if (median) {
        c.setFillColor(platform::FColor{0.80f, 0.88f, 0.76f, 1});
        c.beginPath();
        c.addRect(bounds.left, middle - medianHalf, w, 2 * medianHalf);
        c.fillPath();
    }
    // Lane lines, dashed, within each carriageway.
    c.setStrokeColor(platform::FColor{1, 1, 1, 1});
    c.setLineWidth(1);
    c.setLineDash({6, 5});
    const auto laneLines = [&](double from, double to) {
        for (int k = 1; k < lanes; ++k) {
            const double y = from + (to - from) * k / lanes;
            c.beginPath();
            c.pathMoveTo(bounds.left, y);
            c.pathLineTo(bounds.right, y);
            c.strokePath();
        }
    };
    if (median) {
        laneLines(top, middle - medianHalf);
        laneLines(middle + medianHalf, bottom);
    } else {
        laneLines(top, bottom);
    }
    c.setLineDash({});
    // A pole at (x, pole) with its arm reaching towards the carriageway by `arm`, the luminaire at
    // the arm's end.
    const double spacing = w / 3, arm = road * 0.12, lamp = std::max(3.0, h * 0.05);
    c.setStrokeColor(platform::FColor{0.1f, 0.1f, 0.1f, 1});
    c.foreColor(RGBColor{0xFFFF, 0xD999, 0x3333});
    const auto luminaire = [&](double x, double pole, double reach) {
        c.setLineWidth(1.5);
        c.beginPath();
        c.pathMoveTo(x, pole);
        c.pathLineTo(x, pole + reach);
        c.strokePath();
        const Rect r{static_cast<int16_t>(pole + reach - lamp / 2), static_cast<int16_t>(x - lamp / 2),
                     static_cast<int16_t>(pole + reach + lamp / 2), static_cast<int16_t>(x + lamp / 2)};
        c.paintOval(r);
    };
    const double upper = top - band * 0.3, lower = bottom + band * 0.3;
    for (int k = 0; k < 3; ++k) {
        const double x = bounds.left + spacing * (k + 0.5);
        switch (RDEF.layout) {
        case 1:
            luminaire(x, lower, -arm);
            break;
        case 2: // staggered: the sides alternate, half a spacing apart
            luminaire(x, upper, arm);
            luminaire(x + spacing / 2 < bounds.right ? x + spacing / 2 : x - spacing / 2, lower, -arm);
            break;
        case 3:
            luminaire(x, upper, arm);
            luminaire(x, lower, -arm);
            break;
        case 4: // both arms of a pole on the median
            luminaire(x, middle, -medianHalf - arm);
            luminaire(x, middle, medianHalf + arm);
            break;
        default:
            luminaire(x, upper, arm);
            break;
        }
    }
    c.restore();
}

void RoadDlg_Fill(WindowRef w) {
    showPopup(w, kLayout, RDEF.layout + 1);
    showPopup(w, kStandard, RDEF.standard + 1);
    // The surface pop-up is the surface-use list with only its two road surfaces offered.
    for (const int32_t item : {1, 2, 3, 4, 7, 8})
        platform::setPopupItemEnabled(w, kSurface, item, false);
    showPopup(w, kSurface, RDEF.type + kFirstRoadItem);
    showPopup(w, kGlare, RDEF.glare);
    DlgSetInt(w, kLanes, RDEF.laneN);
    DlgSetLength(w, kLaneWidth, RDEF.laneW, 0);
    platform::setControlText(w, kSpacing, tripleText(RDEF.distMin, RDEF.distMax, RDEF.distStep, cm2unit));
    platform::setControlText(w, kHeight,
                             tripleText(RDEF.heightMin, RDEF.heightMax, RDEF.heightStep, cm2unit));
    DlgSetLength(w, kBandBeyond, RDEF.walk2, 0);
    DlgSetLength(w, kBandEdge, RDEF.walk1, 0);
    platform::setControlText(w, kOverhang, tripleText(RDEF.shelfMin, RDEF.shelfMax, RDEF.shelfStep, cm2unit));
    platform::setControlText(w, kTilt, tripleText(RDEF.tiltMin, RDEF.tiltMax, RDEF.tiltStep, 1.0f));
    DlgSetInt(w, kDriverAge, RDEF.driverAge);
    WizardDlg_ShowTexts(w, kAgent, kCustomer, kReference);
    DlgSetFloat(w, kQ0, RDEF.qo, 2);
    DlgSetText(w, kCatName, RDEF.catName);
    showList(w, chosen);
}

int32_t RoadDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = e.command;
    if (c == platform::fourCharCode("disp")) {
        RDEF.layout = popupItem(w, kLayout) - 1;
        platform::invalidateControl(w, kLayoutView);
        return noErr;
    }
    if (c == platform::fourCharCode("user")) {
        RDEF.type = popupItem(w, kSurface) == kFirstRoadItem + 1 ? 1 : 0;
        RDEF.qo = Qo[RDEF.type];
        DlgSetFloat(w, kQ0, RDEF.qo, 3);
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

int32_t RoadDlg_RunSweep() {
    return RoadOptim_Dialog();
}

int32_t RoadDlg() {
    if (!prepareLuminaire()) return 0;
    // The luminaires of the working luminaire's catalogue, the first previewed.
    ListDB_Free();
    if (tSorg.CATname[0] != 0 && SorgCat_CFstrBuild(&tSorg) == noErr) {
        ListDB_active = 1;
        CopyTextField(RDEF.catName, tSorg.CATname, sizeof RDEF.catName);
    }
    (void)RoadOptim_Choice(chosen);
    DialogSpec dialog;
    dialog.windowName = "ROAD";
    dialog.handler = RoadDlg_EventHandle;
    dialog.fill = RoadDlg_Fill;
    dialog.views = DlgLuminairePreviews(&tSorg, kPolar, kPicture);
    dialog.views.emplace_back(kLayoutView, RoadDlg_DrawHVRoad);
    dialog.focus = kLaneWidth;
    dialog.list = true;
    const int32_t exit = DlgRun(dialog);
    if (exit == 1) RoadDlg_RunSweep();
    Sorg_Flush(&tSorg);
    return exit == 1 ? 1 : 2;
}
