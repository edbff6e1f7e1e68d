// The tunnel wizard's dialog (see tunneldlg.h). The controls of a tab and their fields of TDEF are
// described once, in the tables below, and every fill and read goes through them.
#include "tunnel/tunneldlg.h"
#include "tunnel/tunnelreport.h"
#include "tunnel/tunnelreportprint.h"

#include "calc/calcsettings.h"
#include "calc/site.h"
#include "dialogs/dialogframe.h"
#include "dialogs/swatchbox.h"
#include "dialogs/listdb.h"
#include "elementi/sources.h"
#include "persist/servfiles.h"
#include "persist/undo.h"
#include "photometry/catalogue.h"
#include "photometry/sorg.h"
#include "platform/canvas.h"
#include "platform/colorpicker.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/localized.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/navdialogs.h"
#include "shell/progdlg.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "tunnel/tbuild.h"
#include "tunnel/tcalc.h"
#include "tunnel/tdef.h"
#include "tunnel/toptim.h"
#include "tunnel/tunnelplot.h"
#include "view/view.h"
#include "wizards/wizarddlg.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

int16_t actTab = -1;
int16_t actRnf = -1;
platform::WindowRef tunnelWindow = nullptr;
std::shared_ptr<const platform::ImagePixels> TREF;
float TinLat[256] = {};

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kTabs = controlID("tunl", 40);
// Panes.
const ControlID kGeoPicture = controlID("tGeo", 2);
const ControlID kVaultSwatch = controlID("tGeo", 14);
const ControlID kWallSwatch = controlID("tGeo", 16);
const ControlID kAdrian = controlID("tLeq", 1);
const ControlID kLumDiagram = controlID("tLum", 1);
const ControlID kPhotometry = controlID("tPRf", 36);
const ControlID kLuminairePicture = controlID("tPRf", 37);
// Controls the commands address.
const ControlID kLength = controlID("tGeo", 3);
const ControlID kType = controlID("tGeo", 1);
const ControlID kLanes = controlID("tGeo", 6);
const ControlID kShiftY = controlID("tLeq", 2);
const ControlID kShiftX = controlID("tLeq", 3);
const ControlID kZoom = controlID("tLeq", 4);
const ControlID kPictureName = controlID("tLeq", 6);
const ControlID kScale = controlID("tLeq", 7);
const ControlID kLseq = controlID("tLeq", 8);
const ControlID kKeepLseq = controlID("tLeq", 10);
const ControlID kSectorKind = controlID("tLeq", 11);
const ControlID kPavement = controlID("tPar", 4);
const ControlID kQ0 = controlID("tPar", 5);
const ControlID kGradient = controlID("tPar", 6);
const ControlID kSpeed = controlID("tPar", 7);
const ControlID kStoppingDistance = controlID("tPar", 8);
const ControlID kLin = controlID("tPar", 10);
const ControlID kLtrEnd = controlID("tPar", 11);
const ControlID kStepCount = controlID("tPar", 16);
const ControlID kThresholdSteps = controlID("tPar", 17);
const ControlID kDirection = controlID("tPar", 19);
const ControlID kPlace = controlID("tPar", 21);
const ControlID kLatitude = controlID("tPar", 22);
const ControlID kSystem = controlID("tPar", 23);
const ControlID kQc = controlID("tPar", 24);
const ControlID kLws = controlID("tPar", 26);
const ControlID kPermanentOnly = controlID("tPar", 27);
const ControlID kLogScale = controlID("tLum", 2);
const ControlID kLth = controlID("tLum", 3);
const ControlID kKeepLth = controlID("tLum", 4);
const ControlID kPermanentLayout = controlID("tPRf", 30);
const ControlID kSection = controlID("tPRf", 32);
const ControlID kCatalogueName = controlID("tPRf", 33);
const ControlID kList = controlID("tPRf", 35);
const ControlID kOffsetX = controlID("tPRf", 44);
const ControlID kCopyPrevious = controlID("tPRf", 60);

// The tab whose controls a field belongs to.
enum Tab : int16_t { kGeometry = 1, kVeil = 2, kParameters = 3, kLuminances = 4, kSections = 5 };
constexpr int16_t kTabCount = 5;

// Command codes of the luminance fields whose values are checked as soon as they are typed.
const uint32_t kTypedInterior = fourCharCode("lint");
const uint32_t kTypedTransitionEnd = fourCharCode("ltre");

// Command codes of the section shortcuts (Control with the arrow keys).
const uint32_t kNextSection = fourCharCode("tnxt");
const uint32_t kPreviousSection = fourCharCode("tprv");

// Points per metre of the veiling-luminance diagram at zoom 1.
constexpr float kAdrianPointsPerMetre = 475.66291415f;
// Items of the sector-kind popup before the kinds (both clear a sector).
constexpr int32_t kSectorKindFirstItem = 3;
// Items of the place popup before the first city.
constexpr int16_t kPlaceLeadingItems = 2;
// Longest picture path pictureRef holds, in bytes (it keeps a terminating zero).
constexpr std::size_t kPictureRefSize = sizeof(TunnelDef::pictureRef);
// Sections the section popup offers.
constexpr int32_t kSectionItems = kTunnelSteps;
// Items of the threshold-sections popup (0..18).
constexpr int32_t kThresholdItems = 19;
// Calculation-grid standards the standard popup offers: 0 (the square grid of no standard) to 3.
constexpr int16_t kGridStandards = 4;
// Bit of the isoline word of ModeMap that puts the luminance diagram on a logarithmic axis.
constexpr uint32_t kLogAxisBit = 0x80000000u;

// A real field of TDEF in a text field: shown as field x scale with `decimals` decimals, read back
// as value / scale.
struct RealField {
    int16_t tab;
    ControlID control;
    float TunnelDef::*field;
    int decimals;
    float scale;
};
const RealField kRealFields[] = {
    {kGeometry, controlID("tGeo", 3), &TunnelDef::length, 2, 1},
    {kGeometry, controlID("tGeo", 4), &TunnelDef::walkLeft, 2, 1},
    {kGeometry, controlID("tGeo", 5), &TunnelDef::laneWidth, 2, 1},
    {kGeometry, controlID("tGeo", 7), &TunnelDef::walkRight, 2, 1},
    {kGeometry, controlID("tGeo", 8), &TunnelDef::height, 2, 1},
    {kGeometry, controlID("tGeo", 9), &TunnelDef::width, 2, 1},
    {kGeometry, controlID("tGeo", 10), &TunnelDef::whiteWallHeight, 2, 1},
    {kGeometry, controlID("tGeo", 11), &TunnelDef::emergencyLeft, 2, 1},
    {kGeometry, controlID("tGeo", 12), &TunnelDef::emergencyRight, 2, 1},
    {kVeil, controlID("tLeq", 8), &TunnelDef::lseq, 0, 1},
    {kParameters, controlID("tPar", 5), &TunnelDef::q0, 2, 1},
    {kParameters, controlID("tPar", 6), &TunnelDef::gradient, 0, 100},
    {kParameters, controlID("tPar", 7), &TunnelDef::speed, 0, 1},
    {kParameters, controlID("tPar", 8), &TunnelDef::stoppingDistance, 0, 1},
    {kParameters, controlID("tPar", 9), &TunnelDef::latm, 2, 1},
    {kParameters, controlID("tPar", 10), &TunnelDef::lin, 1, 1},
    {kParameters, controlID("tPar", 11), &TunnelDef::ltrEnd, 1, 1},
    {kParameters, controlID("tPar", 12), &TunnelDef::uoRequired, 1, 100},
    {kParameters, controlID("tPar", 13), &TunnelDef::ulRequired, 1, 100},
    {kParameters, controlID("tPar", 15), &TunnelDef::minSpacing, 2, 1},
    {kParameters, controlID("tPar", 22), &TunnelDef::latitude, 2, 1},
    {kParameters, controlID("tPar", 24), &TunnelDef::qc, 2, 1},
    {kParameters, controlID("tPar", 25), &TunnelDef::firstStepExponent, 2, 1},
    {kLuminances, controlID("tLum", 3), &TunnelDef::lth, 1, 1},
    {kSections, controlID("tPRf", 47), &TunnelDef::maintenance, 0, 100},
};

// A code of TDEF in a popup or check box: the control's value is field + offset. A popup with
// nothing chosen (value 0) leaves the field as it is.
struct CodeField {
    int16_t tab;
    ControlID control;
    int16_t TunnelDef::*field;
    int16_t offset;
    int16_t lo, hi; // the values the field may take
};
const CodeField kCodeFields[] = {
    {kGeometry, controlID("tGeo", 1), &TunnelDef::tunnelType, 1, 0, 1},
    {kVeil, controlID("tLeq", 10), &TunnelDef::keepLseq, 0, 0, 1},
    {kParameters, controlID("tPar", 3), &TunnelDef::roadCondition, 1, 0, 1},
    {kParameters, controlID("tPar", 4), &TunnelDef::pavement, 1, 0, kPavements - 1},
    // The grid standards, item standard + 1: the first item is 0, the square grid of no standard.
    {kParameters, controlID("tPar", 14), &TunnelDef::standard, 1, 0, kGridStandards - 1},
    {kParameters, controlID("tPar", 16), &TunnelDef::stepCount, 0, 1, kTunnelSteps - 1},
    {kParameters, controlID("tPar", 17), &TunnelDef::thresholdSteps, 1, 0, kThresholdItems - 1},
    {kParameters, controlID("tPar", 20), &TunnelDef::visibility, 1, 0, kVisibilityClasses - 1},
    {kParameters, controlID("tPar", 21), &TunnelDef::placeIndex, 1, 0, 255},
    {kParameters, controlID("tPar", 23), &TunnelDef::lightingSystem, 1, 0, kLightingSystems - 1},
    {kParameters, controlID("tPar", 27), &TunnelDef::permanentOnly, 0, 0, 1},
    {kParameters, controlID("tPar", 55), &TunnelDef::keepQ0, 0, 0, 1},
    {kParameters, controlID("tPar", 57), &TunnelDef::keepQc, 0, 0, 1},
    {kParameters, controlID("tPar", 58), &TunnelDef::keepSd, 0, 0, 1},
    {kParameters, controlID("tPar", 59), &TunnelDef::keepLatm, 0, 0, 1},
    {kLuminances, controlID("tLum", 4), &TunnelDef::keepLth, 0, 0, 1},
    {kSections, controlID("tPRf", 30), &TunnelDef::permanentLayout, 0, 0, 2}, // 1 staggered, else opposite
};

// A real field of the current section; display fields are only filled.
struct StepField {
    ControlID control;
    float TunnelStep::*field;
    int decimals;
    float scale;
    bool display;
};
const StepField kStepFields[] = {
    {controlID("tPRf", 38), &TunnelStep::xEnd, 1, 1, false},
    {controlID("tPRf", 39), &TunnelStep::lReq, 1, 1, false},
    {controlID("tPRf", 40), &TunnelStep::uo, 1, 100, true},
    {controlID("tPRf", 41), &TunnelStep::ul, 1, 100, true},
    {controlID("tPRf", 42), &TunnelStep::spacing, 1, 1, false},
    {controlID("tPRf", 43), &TunnelStep::azimuth, 1, 1, false},
    {controlID("tPRf", 45), &TunnelStep::tilt, 1, 1, false},
    {controlID("tPRf", 46), &TunnelStep::lCalc, 1, 1, true},
};

WindowRef win() {
    return tunnelWindow;
}

// ---- reading controls ----

// The reason last given, with the field and text it was given for: the same reason for the same
// text (its field's editing ending while the message takes the focus, the tab being left right
// after, the interior typed and then the tab left) is not given twice.
struct Told {
    ControlID field{};
    std::string text;
    std::string why;
    bool open = false; // a message is on the screen
};
Told told;

bool sameControl(ControlID a, ControlID b) {
    return a.signature == b.signature && a.id == b.id;
}

// Says why the value of a field is refused and selects its text. A value already explained gets
// the beep alone.
void explainRefusal(ControlID field, const std::string &why) {
    // While a message is on the screen its answer comes first: the field it takes the focus from
    // is not given it back.
    if (told.open) return;
    WindowRef w = win();
    const bool again = told.why == why && platform::controlText(w, told.field) == told.text;
    if (!again) {
        told.field = field;
        told.text = platform::controlText(w, field);
        told.why = why;
        told.open = true;
        NoteAlertKeyParam("TunValueRefused", why);
        told.open = false;
    }
    DlgRefuseField(w, field, again);
}

// A field refused: the dialog goes back to the tab being read, says why and selects the field's
// text.
void refuse(ControlID field, const std::string &why) {
    if (actTab >= 1) platform::setControlValue(win(), kTabs, actTab);
    explainRefusal(field, why);
}

std::string notANumber() {
    return platform::localizedString("TunNotANumber");
}

// A typed number (decimal comma accepted); false when it is not finite.
bool readReal(ControlID c, float scale, float *out) {
    const float v = DlgGetFloat(win(), c) / scale;
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

void showReal(ControlID c, float value, int decimals, float scale) {
    DlgSetFloat(win(), c, static_cast<double>(value) * scale, decimals);
}

// The popup shows item `value`, nothing when it has no such item.
void showPopup(ControlID c, int32_t value) {
    platform::setControlValue(win(), c, value);
}

// The luminances and distances of t can be computed: the checks of the tab just read, as the
// calculation would refuse them. The field to blame in *field and the reason in *why when not.
bool methodAccepts(int16_t tab, const TunnelDef &t, ControlID *field, std::string *why) {
    const auto blame = [field, why](ControlID c, const char *reason) {
        *field = c;
        *why = reason;
        return false;
    };
    if (tab == kParameters) {
        if (!(t.speed > 0)) return blame(kSpeed, "the speed must be above 0 km/h");
        if (t.keepSd != 0 && !(t.stoppingDistance > 0))
            return blame(kStoppingDistance, "the stopping distance must be above 0 m");
        if (!(std::fabs(t.latitude) <= 90))
            return blame(kLatitude, "the latitude must be from -90 to 90 degrees");
        if (!(t.ltrEnd > 0))
            return blame(kLtrEnd, "the luminance at the end of the transition must be above 0");
        if (t.permanentOnly != 0 && !(t.lin > 0))
            return blame(kLin, "the interior luminance must be above 0 cd/m2");
    }
    if (tab == kVeil && t.keepLseq != 0 && !(t.lseq >= 0))
        return blame(kLseq, "the equivalent veiling luminance must not be negative");
    if (tab != kParameters && tab != kLuminances && tab != kVeil) return true;
    // A definition the calculation refuses before the values of this tab were read is not this
    // tab's fault.
    TunnelDef before = TDEF;
    if (tab != kParameters && Tunnel_CalcParametersOf(&before, nullptr) != 0) return true;
    TunnelDef probe = t;
    if (Tunnel_CalcParametersOf(&probe, why) == 0) return true;
    if (tab == kLuminances) return *field = kLth, false;
    if (tab == kVeil) return *field = kLseq, false;
    // On the parameters tab a stopping distance that is not positive comes from the gradient; the
    // rest from the transition end, which must lie from the interior level up to below 0.407 Lth.
    *field = why->find("stopping distance") != std::string::npos ? kGradient : kLtrEnd;
    return false;
}

// Reads the tab's controls into t; false with the refused control in *refused and the reason in
// *why.
bool readTab(int16_t tab, TunnelDef *t, ControlID *refused, std::string *why) {
    WindowRef w = win();
    const auto notNumber = [refused, why](ControlID c) {
        *refused = c;
        *why = notANumber();
        return false;
    };
    for (const RealField &f : kRealFields) {
        if (f.tab != tab || !platform::controlExists(w, f.control)) continue;
        if (!readReal(f.control, f.scale, &(t->*f.field))) return notNumber(f.control);
    }
    for (const CodeField &f : kCodeFields) {
        if (f.tab != tab || !platform::controlExists(w, f.control)) continue;
        const int32_t value = platform::controlValue(w, f.control) - f.offset;
        const bool popupUnset = f.offset > 0 && value < 0;
        if (!popupUnset && value >= f.lo && value <= f.hi) t->*f.field = static_cast<int16_t>(value);
    }
    if (tab == kGeometry) {
        const int32_t lanes = DlgGetInt(w, kLanes);
        if (lanes < 0 || lanes > INT16_MAX) {
            *refused = kLanes;
            *why = "the number of lanes must be from 0 to 32767";
            return false;
        }
        t->lanes = static_cast<int16_t>(lanes);
    } else if (tab == kVeil) {
        float zoom = 0;
        if (!readReal(kScale, 1, &zoom) || !(zoom > 0)) {
            *refused = kScale;
            *why = "the zoom must be above 0";
            return false;
        }
        t->pictureScale = 1 / zoom;
    } else if (tab == kParameters) {
        const int32_t exponent = platform::controlValue(w, controlID("tPar", 18));
        if (exponent >= 1) t->transitionExponent = static_cast<float>(exponent);
        // A new direction recomputes Lseq at once, also when it is kept.
        const int32_t direction = platform::controlValue(w, kDirection) - 1;
        if (direction >= 0 && direction < kDirections && direction != t->direction)
            Tunnel_CalcLseqOf(t, static_cast<int16_t>(direction));
    } else if (tab == kLuminances && platform::controlExists(w, kLogScale)) {
        if (platform::controlValue(w, kLogScale) != 0)
            ModeMap[kModeMapIsolines] |= kLogAxisBit;
        else
            ModeMap[kModeMapIsolines] &= ~kLogAxisBit;
    } else if (tab == kSections) {
        for (int i = 0; i < 9; ++i) {
            const ControlID y = controlID("tPRf", 2 * i + 1), z = controlID("tPRf", 2 * i + 2);
            if (platform::controlExists(w, y) && !readReal(y, 1, &t->rows[i].y)) return notNumber(y);
            if (platform::controlExists(w, z) && !readReal(z, 1, &t->rows[i].z)) return notNumber(z);
        }
    }
    return methodAccepts(tab, *t, refused, why);
}

// ---- the places popup ----

// The cities of the places file into the popup after its own items, their latitudes into TinLat;
// placeIndex points at the current site's city when the file names it.
void fillPlaces() {
    TDEF.placeIndex = 0;
    std::fill(std::begin(TinLat), std::end(TinLat), 0.0f);
    std::vector<std::string> items = platform::popupItems(win(), kPlace);
    items.resize(std::min<std::size_t>(items.size(), kPlaceLeadingItems));
    std::FILE *f = nullptr;
    if (OpenServFile(kServPlaces, &f) == noErr && f != nullptr) {
        char site[sizeof Place.Name];
        CopyTextField(site, Place.Name, sizeof site);
        std::string line;
        const int32_t cities = std::min<int32_t>(NCity, 256 - kPlaceLeadingItems);
        for (int32_t i = 0; i < cities; ++i) {
            if (std::fseek(f, cityOff[i + 1], SEEK_SET) != 0 ||
                ServFile_ReadLine(f, line, sizeof Place.Name - 1) != noErr)
                break;
            const std::string name(TrimBlanks(line));
            if (site[0] != 0 && name == site) TDEF.placeIndex = static_cast<int16_t>(i + kPlaceLeadingItems);
            items.push_back(MacRomanToUtf8(name));
            // The latitude is the first field of the next line.
            if (ServFile_ReadLine(f, line, kPlacesMaxLine) != noErr) break;
            const float latitude = ChgVirgola(line.c_str());
            TinLat[i + kPlaceLeadingItems] = std::fabs(latitude) <= 90 ? latitude : 0.0f;
        }
        std::fclose(f);
    }
    platform::setPopupItems(win(), kPlace, items);
}

// ---- the portal picture ----

std::string pictureRefPath() {
    const auto *p = reinterpret_cast<const char *>(TDEF.pictureRef);
    return std::string(p, strnlen(p, kPictureRefSize));
}

// TREF from the file of pictureRef; null when there is none or it cannot be read.
void loadPicture() {
    TREF.reset();
    const std::string path = pictureRefPath();
    if (path.empty()) return;
    auto image = std::make_shared<platform::ImagePixels>();
    if (platform::readImage(path, *image)) TREF = std::move(image);
}

// ---- the sections ----

// Every section without a catalogue of its own takes `name` (its row stays): a new tunnel lights
// every section from the current catalogue, and a catalogue chosen for one section serves the
// sections that had none.
void adoptCatalogue(const std::string &name) {
    if (name.empty()) return;
    for (TunnelStep &st : TDEF.steps)
        if (st.catalogue[0] == 0) CopyTextField(st.catalogue, name.c_str(), sizeof st.catalogue);
}

// The catalogue list of the section: its luminaires, `row` selected.
void showCatalogueList(WindowRef w) {
    ListDB_InitControl(w, kList, {fourCharCode("name")}, SorgCat_DataCallback,
                       [](WindowRef, ControlID, int32_t item, platform::ListMessage m) {
                           if (m == platform::ListMessage::SelectionChanged) TunnelDlg_ItemNotification(item);
                       });
}

// Items of the section popup and of the threshold popup offered for N sections.
void enableSectionItems(int16_t n) {
    WindowRef w = win();
    for (int32_t item = 1; item <= kThresholdItems; ++item)
        platform::setPopupItemEnabled(w, kThresholdSteps, item, item <= n);
    for (int32_t item = 1; item <= kSectionItems; ++item)
        platform::setPopupItemEnabled(w, kSection, item, item <= n + 1);
}

int16_t currentSection() {
    return static_cast<int16_t>(std::clamp<int32_t>(actRnf, 0, kTunnelSteps - 1));
}

// Moves to section k, the section being left stored first.
void goToSection(int16_t k) {
    if (TunnelDlg_GetRinf(currentSection()) != 0) return;
    actRnf = k;
    showPopup(kSection, actRnf + 1);
    TunnelDlg_SetRinf(actRnf);
}

// ---- drawing ----

// The required-luminance diagram: axes, zones, limit curve and the project's staircase, in the
// pane turned so that y grows upwards.
void drawLuminances(platform::Canvas &c, const Rect &b) {
    const float w = static_cast<float>(b.right - b.left), h = static_cast<float>(b.bottom - b.top);
    const float dmax = 1.2f * (TDEF.stoppingDistance + TDEF.transitionLength);
    const float ymax = 1.2f * TDEF.lth;
    if (!(dmax > 0) || !(ymax > 0) || !std::isfinite(dmax) || !std::isfinite(ymax)) return;
    constexpr int16_t kMargin = 10; // points, also the font size
    c.save();
    c.translate(b.left, b.bottom);
    c.scale(1, -1);
    c.setPathFont(platform::kSystemFont, kMargin, 0);
    const TunnelRect plot{0, 0, w, h};
    Tunnel_DrawAxes(plot, c, kMargin, dmax, ymax, 10, 10);
    Tunnel_DrawZones(plot, c, kMargin, dmax);
    Tunnel_DrawLimit(plot, c, kMargin, dmax, ymax);
    Tunnel_DrawProject(plot, c, kMargin, dmax, ymax);
    c.restore();
}

void drawAdrian(platform::Canvas &c, const Rect &b) {
    (void)Tunnel_DrawAdr(c, b.left, b.top, static_cast<float>(b.right - b.left),
                         static_cast<float>(b.bottom - b.top));
}

// A click in the diagram assigns the sector kind of the popup to the cell under it.
void adrianClick(WindowRef w, ControlID, Point where, platform::ViewMouse kind) {
    if (kind != platform::ViewMouse::Down || actTab != kVeil || TDEF.keepLseq != 0) return;
    const Rect b = platform::controlBounds(w, kAdrian);
    int sector = 0, ring = 0;
    if (!TunnelDlg_AdrianCell(where.h, where.v, static_cast<float>(b.right - b.left),
                              static_cast<float>(b.bottom - b.top), TDEF.pictureScale, TinRad, &sector,
                              &ring))
        return;
    TDEF.adrian[sector][ring] = TunnelDlg_SectorCode(platform::controlValue(w, kSectorKind));
    platform::invalidateControl(w, kAdrian);
    (void)Tunnel_CalcParameters();
    TunnelDlg_SetTab(actTab);
}

// ---- the commands ----

// The colour picker on one of TDEF's colours; true when a new colour was chosen.
bool pickColour(CGDC *colour) {
    const RGBColor current{static_cast<uint16_t>(colour->r * 65535), static_cast<uint16_t>(colour->g * 65535),
                           static_cast<uint16_t>(colour->b * 65535)};
    RGBColor picked{};
    if (!platform::pickColour("", current, &picked)) return false;
    constexpr float kPerUnit = 1.0f / 65535;
    *colour = CGDC{picked.red * kPerUnit, picked.green * kPerUnit, picked.blue * kPerUnit};
    return true;
}

void choosePicture(WindowRef w) {
    std::string path;
    if (Nav_OpenImage(&path) != 1) return;
    if (path.size() >= kPictureRefSize) {
        NoteAlertKey("TunPicturePathLong");
        return;
    }
    std::memset(TDEF.pictureRef, 0, kPictureRefSize);
    std::memcpy(TDEF.pictureRef, path.data(), path.size());
    loadPicture();
    TunnelDlg_SetTab(actTab);
    platform::invalidateControl(w, kAdrian);
}

void typedScale(WindowRef w) {
    float zoom = 0;
    if (!readReal(kScale, 1, &zoom) || !(zoom > 0)) {
        explainRefusal(kScale, "the zoom must be above 0");
        return;
    }
    TDEF.pictureScale = 1 / zoom;
    platform::setControlValue(w, kZoom, static_cast<int32_t>(1 / TDEF.pictureScale));
    platform::invalidateControl(w, kAdrian);
}

// The sliders: the picture's shift and the diagram's zoom, as they move.
void slider(WindowRef w, uint32_t c) {
    const int32_t value = platform::controlValue(w, c == fourCharCode("fscv")   ? kShiftY
                                                    : c == fourCharCode("fsco") ? kShiftX
                                                                                : kZoom);
    if (c == fourCharCode("fscv")) {
        TDEF.pictureShiftY = static_cast<float>(value) * 0.01f;
    } else if (c == fourCharCode("fsco")) {
        TDEF.pictureShiftX = static_cast<float>(value) * -0.01f;
    } else {
        if (value <= 0) return;
        TDEF.pictureScale = 1.0f / static_cast<float>(value);
        showReal(kScale, 1 / TDEF.pictureScale, 0, 1);
    }
    platform::invalidateControl(w, kAdrian);
}

void stepCountChosen(WindowRef w) {
    const int32_t n = platform::controlValue(w, kStepCount);
    if (n < 1 || n >= kTunnelSteps) return;
    TDEF.stepCount = static_cast<int16_t>(n);
    if (n <= TDEF.thresholdSteps) {
        TDEF.thresholdSteps = static_cast<int16_t>(n - 1);
        showPopup(kThresholdSteps, n);
    }
    enableSectionItems(TDEF.stepCount);
    if (actRnf > n) {
        actRnf = 0;
        showPopup(kSection, 1);
    }
}

void typedLatitude() {
    float latitude = 0;
    if (!readReal(kLatitude, 1, &latitude) || !(std::fabs(latitude) <= 90)) {
        explainRefusal(kLatitude, "the latitude must be from -90 to 90 degrees");
        return;
    }
    TDEF.latitude = latitude;
    TDEF.placeIndex = 0;
    showPopup(kPlace, 1);
}

// A typed Lth: the luminances and the sections computed again, so that the diagram shows it.
void typedLth(WindowRef w) {
    TunnelDef t = TDEF;
    ControlID field{};
    std::string why = notANumber();
    if (!readReal(kLth, 1, &t.lth) || !methodAccepts(kLuminances, t, &field, &why)) {
        explainRefusal(kLth, why);
        return;
    }
    TDEF.lth = t.lth;
    (void)Tunnel_CalcParameters();
    (void)Tunnel_CalcSteps();
    platform::invalidateControl(w, kLumDiagram);
}

// The interior or transition-end luminance typed: checked with the other values of the tab at
// once, so that a transition ending below the interior or at the start of the transition curve is
// explained when it is typed, not only when the tab is left. TDEF takes the values when the tab
// is read, as for every field of the tab.
void typedLuminance(ControlID field) {
    if (actTab != kParameters) return;
    TunnelDef probe = TDEF;
    ControlID refused{};
    std::string why;
    if (readTab(kParameters, &probe, &refused, &why)) {
        told = Told{};
        return;
    }
    if (sameControl(refused, kLtrEnd) || sameControl(refused, field)) explainRefusal(field, why);
}

void copyPreviousSection() {
    if (actRnf <= 0) return;
    const TunnelStep &from = TDEF.steps[actRnf - 1];
    TunnelStep &to = TDEF.steps[actRnf];
    to.row = from.row;
    std::memcpy(to.catalogue, from.catalogue, sizeof to.catalogue);
    to.azimuth = from.azimuth;
    to.spacing = from.spacing;
    to.rowsUsed = from.rowsUsed;
    std::memcpy(to.rowOn, from.rowOn, sizeof to.rowOn);
    TunnelDlg_SetRinf(actRnf);
}

// 'catb': the section's luminaires from another catalogue, its first row chosen.
void chooseCatalogue(WindowRef w) {
    std::string relative;
    SORG first{};
    if (Sorg_Init(&first) != 1) return;
    if (WizardDlg_ChooseCatalogueFirst(&relative, &first)) {
        SorgToSorg(&first, &tunnel::tSorg, kSorgAll);
        TunnelStep &st = TDEF.steps[currentSection()];
        CopyTextField(st.catalogue, relative.c_str(), sizeof st.catalogue);
        CopyTextField(tunnel::tSorg.CATname, relative.c_str(), sizeof tunnel::tSorg.CATname);
        st.row = 1;
        adoptCatalogue(relative);
        ListDB_active = 1;
        showCatalogueList(w);
        DlgSetText(w, kCatalogueName, st.catalogue);
        platform::invalidateControl(w, kPhotometry);
        platform::invalidateControl(w, kLuminairePicture);
    } else if (!relative.empty()) {
        SysBeep();
    }
    Sorg_Flush(&first);
}

std::string optimStatusText(TunnelOptimStatus s) {
    switch (s) {
    case TunnelOptimStatus::kAccepted:
        return "";
    case TunnelOptimStatus::kNoRoad:
        return "the test road gave no luminance";
    case TunnelOptimStatus::kCancelled:
        return "the search was stopped";
    case TunnelOptimStatus::kExhausted:
        return "the required luminance was not met in 20 trials";
    case TunnelOptimStatus::kRefused:
        return "the section needs luminaire rows, a spacing and a required luminance";
    case TunnelOptimStatus::kNoMemory:
        return "there is not enough memory for the test road";
    }
    return "";
}

// 'ottm': the current section's spacing searched on a test road; the user's project is put back
// by the search, so only the view is redrawn.
void optimise(WindowRef w) {
    if (TunnelDlg_GetTab(actTab) != 0) return; // the sections' tab ends with its section
    // The search lights the test road with the luminaire the build will place: the section's
    // own, whatever the list or the previous section left in the working record.
    std::string why;
    if (!Tunnel_LoadSectionSorg(currentSection(), &tunnel::tSorg, &why)) {
        NoteAlertKeyParam("TunOptimFailed", why);
        TunnelDlg_SetRinf(currentSection());
        return;
    }
    TunnelOptimHooks hooks;
    const bool progress = ProgDlgOpen(kTunnelOptimMaxIterations,
                                      platform::localizedString("TunOptimProgress").c_str()) == noErr;
    hooks.poll = [](int32_t iteration, float, const char *text) {
        ProgDlgSetStage(text);
        ProgDlgUpdate(1, iteration);
        return ProgDlgEvent() == -6;
    };
    const TunnelOptimResult r = Tunnel_RinfOptimize(currentSection(), hooks);
    if (progress) ProgDlgClose("", 0);
    if (r.status != TunnelOptimStatus::kAccepted && r.status != TunnelOptimStatus::kCancelled)
        NoteAlertKeyParam("TunOptimFailed", optimStatusText(r.status));
    TunnelDlg_SetRinf(currentSection());
    platform::invalidateControl(w, kLumDiagram);
    DrawView(View, 1);
}

// 'ok  ': the tunnel model on a new project. Nothing is cleared unless the tab's values are
// accepted and the definition can be built; the user may keep the project at the question about
// unsaved changes (the dialog stays open).
void accept(WindowRef w) {
    if (TunnelDlg_GetTab(actTab) != 0) return; // the sections' tab ends with its section
    std::string why;
    std::size_t field = kTunnelNoField;
    if (!Tunnel_CheckBuild(TDEF, &why, &field) || !Tunnel_CheckLuminaires(&why, &field)) {
        // A spacing of the section on show that gives more luminaires than the model holds is
        // refused on its field; any other reason is told.
        const auto spacingAt =
            reinterpret_cast<const unsigned char *>(&TDEF.steps[currentSection()].spacing) -
            reinterpret_cast<const unsigned char *>(&TDEF);
        if (field == static_cast<std::size_t>(spacingAt))
            refuse(controlID("tPRf", 42), why);
        else
            NoteAlertKeyParam("TunCannotBuild", why);
        return;
    }
    if (Wizard_NewProject() == 0) return;
    SaveUndoFile(); // undo returns to the empty project
    // The checks above count every luminaire with its own luminaire; the build counts once more
    // with the points the vault took, and refused it leaves the new project empty.
    if (Tunnel_Build(&why) == kTunnelRefused) NoteAlertKeyParam("TunCannotBuild", why);
    DlgQuit(w, 1);
}

void tabChosen(WindowRef w) {
    const int32_t chosen = platform::controlValue(w, kTabs);
    if (TunnelDlg_GetTab(actTab) != 0) return; // refused: back on the tab being left
    actTab = static_cast<int16_t>(std::clamp<int32_t>(chosen, 1, kTabCount));
    // The luminance diagram shows the values just left on the other tabs: the luminances and
    // then the sections are computed from them before the tab is filled and drawn.
    if (actTab == kLuminances) {
        (void)Tunnel_CalcParameters();
        (void)Tunnel_CalcSteps();
    }
    TunnelDlg_SetTab(actTab);
    TunnelDlg_ShowTab(actTab);
    if (actTab == kSections) TunnelDlg_SetRinf(currentSection());
}

void update(WindowRef w) {
    if (TunnelDlg_GetTab(actTab) != 0) return;
    std::string why;
    if (Tunnel_CalcParameters(&why) != 0) NoteAlertKeyParam("TunValueRefused", why);
    TunnelDlg_SetTab(actTab);
    if (actTab == kLuminances) {
        (void)Tunnel_CalcSteps();
        platform::invalidateControl(w, kLumDiagram);
    }
}

void keepLseqChanged(WindowRef w) {
    TDEF.keepLseq = static_cast<int16_t>(platform::controlValue(w, kKeepLseq) != 0);
    platform::setControlEnabled(w, kSectorKind, TDEF.keepLseq == 0);
    platform::setViewMouseHandler(w, kAdrian, adrianClick, TDEF.keepLseq == 0);
}

// The check boxes whose flag follows them at once.
struct Toggle {
    uint32_t command;
    ControlID control;
    int16_t TunnelDef::*field;
};
const Toggle kToggles[] = {
    {fourCharCode("lkds"), controlID("tPar", 58), &TunnelDef::keepSd},
    {fourCharCode("lkla"), controlID("tPar", 59), &TunnelDef::keepLatm},
    {fourCharCode("lkqo"), controlID("tPar", 55), &TunnelDef::keepQ0},
    {fourCharCode("lkto"), controlID("tLum", 4), &TunnelDef::keepLth},
};

// The commands that act on one control and redraw.
bool simpleCommand(WindowRef w, uint32_t c) {
    for (const Toggle &t : kToggles) {
        if (t.command != c) continue;
        TDEF.*t.field = static_cast<int16_t>(platform::controlValue(w, t.control) != 0);
        return true;
    }
    if (c == fourCharCode("type")) {
        const int32_t v = platform::controlValue(w, kType) - 1;
        if (v >= 0) TDEF.tunnelType = static_cast<int16_t>(v);
        platform::invalidateControl(w, kGeoPicture);
    } else if (c == fourCharCode("coup")) {
        if (pickColour(&TDEF.vaultColour)) platform::invalidateControl(w, kVaultSwatch);
    } else if (c == fourCharCode("cowl")) {
        if (pickColour(&TDEF.wallColour)) platform::invalidateControl(w, kWallSwatch);
    } else if (c == fourCharCode("adrc")) {
        if (pickColour(&TDEF.adrianColour)) platform::invalidateControl(w, kAdrian);
    } else if (c == fourCharCode("road")) {
        const int32_t v = platform::controlValue(w, kPavement) - 1;
        if (v < 0 || v >= kPavements) return true;
        TDEF.pavement = static_cast<int16_t>(v);
        if (TDEF.keepQ0 == 0) {
            TDEF.q0 = Qo[TDEF.pavement];
            showReal(kQ0, TDEF.q0, 2, 1);
        }
    } else if (c == fourCharCode("illu")) {
        const int32_t v = platform::controlValue(w, kSystem) - 1;
        if (v < 0 || v >= kLightingSystems) return true;
        TDEF.lightingSystem = static_cast<int16_t>(v);
        if (TDEF.keepQc == 0) {
            TDEF.qc = Tqc[TDEF.lightingSystem];
            showReal(kQc, TDEF.qc, 2, 1);
        }
    } else if (c == fourCharCode("city")) {
        const int32_t v = platform::controlValue(w, kPlace) - 1;
        if (v < 0 || v > 255) return true;
        TDEF.placeIndex = static_cast<int16_t>(v);
        if (TDEF.placeIndex >= kPlaceLeadingItems) TDEF.latitude = TinLat[TDEF.placeIndex];
        showReal(kLatitude, TDEF.latitude, 2, 1);
    } else if (c == fourCharCode("loga")) {
        if (platform::controlValue(w, kLogScale) != 0)
            ModeMap[kModeMapIsolines] |= kLogAxisBit;
        else
            ModeMap[kModeMapIsolines] &= ~kLogAxisBit;
        platform::invalidateControl(w, kLumDiagram);
    } else {
        return false;
    }
    return true;
}

} // namespace

// ---- the tabs ----

int16_t TunnelDlg_ShowTab(int16_t tab) {
    if (win() == nullptr) return paramErr;
    platform::setControlValue(win(), kTabs, tab);
    return noErr;
}

int16_t TunnelDlg_SetTab(int16_t tab) {
    WindowRef w = win();
    if (w == nullptr) return paramErr;
    int16_t status = 0;
    // Showing the parameters takes the permanent-only choice and the lighting system's qc first.
    if (tab == kParameters) {
        if (TDEF.permanentOnly != 0) {
            TDEF.keepLth = 1;
            TDEF.lth = TDEF.lin;
        } else {
            TDEF.keepLth = 0;
        }
        if (TDEF.keepQc == 0 && TDEF.lightingSystem >= 0 && TDEF.lightingSystem < kLightingSystems)
            TDEF.qc = Tqc[TDEF.lightingSystem];
    }
    for (const RealField &f : kRealFields)
        if (f.tab == tab) showReal(f.control, TDEF.*f.field, f.decimals, f.scale);
    for (const CodeField &f : kCodeFields)
        if (f.tab == tab) showPopup(f.control, TDEF.*f.field + f.offset);
    switch (tab) {
    case kGeometry:
        DlgSetInt(w, kLanes, TDEF.lanes);
        platform::setKeyboardFocus(w, kLength, true);
        break;
    case kVeil: {
        showReal(kScale, TDEF.pictureScale > 0 ? 1 / TDEF.pictureScale : 0, 0, 1);
        platform::setControlEnabled(w, kSectorKind, TDEF.keepLseq == 0);
        const std::string path = pictureRefPath();
        if (!path.empty()) {
            std::error_code e;
            if (std::filesystem::exists(path, e))
                platform::setControlText(w, kPictureName, std::filesystem::path(path).filename().string());
            else
                status = fnfErr;
        }
        break;
    }
    case kParameters:
        showPopup(controlID("tPar", 18), static_cast<int32_t>(TDEF.transitionExponent));
        showPopup(kDirection, TDEF.direction + 1);
        showReal(kLws, TDEF.lws, 2, 1);
        enableSectionItems(TDEF.stepCount);
        break;
    case kLuminances:
        if (platform::controlExists(w, kLogScale))
            platform::setControlValue(w, kLogScale, (ModeMap[kModeMapIsolines] & kLogAxisBit) != 0 ? 1 : 0);
        break;
    case kSections:
        for (int i = 0; i < 9; ++i) {
            showReal(controlID("tPRf", 2 * i + 1), TDEF.rows[i].y, 2, 1);
            showReal(controlID("tPRf", 2 * i + 2), TDEF.rows[i].z, 2, 1);
        }
        showPopup(kSection, currentSection() + 1);
        enableSectionItems(TDEF.stepCount);
        break;
    default:
        break;
    }
    return status;
}

int16_t TunnelDlg_GetTab(int16_t tab) {
    if (win() == nullptr || tab < 1 || tab > kTabCount) return 0;
    TunnelDef t = TDEF;
    ControlID refused{};
    std::string why;
    if (!readTab(tab, &t, &refused, &why)) {
        refuse(refused, why);
        return kTunnelDlgRefused;
    }
    told = Told{};
    TDEF = t;
    if (tab == kSections) {
        const int32_t section = platform::controlValue(win(), kSection) - 1;
        if (section >= 0 && section <= TDEF.stepCount) actRnf = static_cast<int16_t>(section);
        return TunnelDlg_GetRinf(currentSection());
    }
    return 0;
}

int16_t TunnelDlg_SetRinf(int16_t k) {
    WindowRef w = win();
    if (w == nullptr || k < 0 || k >= kTunnelSteps) return paramErr;
    TunnelStep &st = TDEF.steps[k];
    for (int j = 0; j < 9; ++j)
        platform::setControlValue(w, controlID("tPRf", 21 + j), st.rowOn[j] != 0 ? 1 : 0);
    int16_t status = noErr;
    const OSErr loaded = st.row >= 1 ? Sorg_Load(st.catalogue, st.row - 1, &tunnel::tSorg) : OSErr{paramErr};
    if (loaded == noErr && SorgCat_CFstrBuild(&tunnel::tSorg) == noErr) {
        ListDB_active = st.row;
    } else {
        // The section's own catalogue is named even when it cannot be read, and no luminaire of
        // the list is shown as the section's: what is shown is what the build and the optimiser
        // will use (or refuse).
        SysBeep();
        status = loaded != noErr ? loaded : OSErr{fnfErr};
        ListDB_active = 0;
    }
    DlgSetText(w, kCatalogueName, st.catalogue[0] != 0 ? st.catalogue : "-");
    showCatalogueList(w);
    platform::invalidateControl(w, kPhotometry);
    platform::invalidateControl(w, kLuminairePicture);
    platform::setControlEnabled(w, kPermanentLayout, k == 0);
    platform::setControlEnabled(w, kCopyPrevious, k != 0);
    platform::setControlEnabled(w, kOffsetX, k >= 1);
    for (const StepField &f : kStepFields)
        showReal(f.control, st.*f.field, f.decimals, f.scale);
    showReal(kOffsetX, TDEF.reinfOffsetX, 1, 1);
    return status;
}

int16_t TunnelDlg_GetRinf(int16_t k) {
    WindowRef w = win();
    if (w == nullptr || k < 0 || k >= kTunnelSteps) return 0;
    TunnelStep st = TDEF.steps[k];
    for (const StepField &f : kStepFields) {
        if (f.display || !platform::controlExists(w, f.control)) continue;
        if (!readReal(f.control, f.scale, &(st.*f.field))) {
            refuse(f.control, notANumber());
            return kTunnelDlgRefused;
        }
    }
    float offset = TDEF.reinfOffsetX;
    if (k >= 1 && !readReal(kOffsetX, 1, &offset)) {
        refuse(kOffsetX, notANumber());
        return kTunnelDlgRefused;
    }
    int16_t used = 0;
    for (int j = 0; j < 9; ++j) {
        const ControlID box = controlID("tPRf", 21 + j);
        st.rowOn[j] =
            static_cast<int16_t>(platform::controlExists(w, box) && platform::controlValue(w, box) != 0);
        used = static_cast<int16_t>(used + st.rowOn[j]);
    }
    st.rowsUsed = used;
    TDEF.steps[k] = st;
    TDEF.reinfOffsetX = offset;
    return 0;
}

// ---- the diagram's cells ----

bool TunnelDlg_AdrianCell(float x, float y, float w, float h, float pictureScale, const float radii[10],
                          int *sector, int *ring) {
    const float s = pictureScale * kAdrianPointsPerMetre;
    if (!(s > 0) || !std::isfinite(s)) return false;
    const double xm = (x - 0.5 * w) / s, ym = (y - 0.5 * h) / s;
    const double rho = std::sqrt(xm * xm + ym * ym);
    // Counterclockwise on the screen (y grows downwards) from the direction to the right.
    double alpha = -std::atan2(ym, xm) * 180.0 / 3.14159265358979323846;
    if (alpha < 0) alpha += 360;
    const int sec = std::min(static_cast<int>(alpha / 30), kAdrianSectors - 1);
    for (int k = 0; k < kAdrianRings; ++k) {
        if (radii[k] <= rho && rho <= radii[k + 1]) {
            *sector = sec;
            *ring = k;
            return true;
        }
    }
    return false;
}

int16_t TunnelDlg_SectorCode(int32_t item) {
    const int32_t m = item - (kSectorKindFirstItem - 1);
    if (m <= 0 || m > kSectorKinds) return kAdrianUnassigned;
    return static_cast<int16_t>(m - 1);
}

void TunnelDlg_DrawGeometry(platform::Canvas &c, const Rect &b) {
    const float w = static_cast<float>(b.right - b.left), h = static_cast<float>(b.bottom - b.top);
    if (!(w > 0) || !(h > 0)) return;
    const float s = std::min(w / kTunnelGeoWidth, h / kTunnelGeoHeight);
    c.save();
    c.translate(b.left + 0.5f * (w - s * kTunnelGeoWidth), b.bottom);
    c.scale(s, -s);
    (void)Tunnel_DrawGeo(c);
    c.restore();
}

void TunnelDlg_DrawSwatch(platform::Canvas &canvas, const Rect &bounds, const CGDC &colour) {
    const auto r = static_cast<long>(multLum * 100 * CGDCLuminance(colour.r, colour.g, colour.b) + 0.5f);
    DlgDrawSwatchBox(canvas, bounds, colour, "r=" + std::to_string(r) + "%", r, true);
}

// ---- the catalogue list ----

void TunnelDlg_ItemNotification(int32_t item) {
    WindowRef w = win();
    if (w == nullptr || item < 1 || item > ListDB_items || item == ListDB_active) return;
    char catalogue[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catalogue);
    if (Sorg_Load(catalogue, item - 1, &tunnel::tSorg) != noErr) {
        SysBeep();
        return;
    }
    ListDB_active = item;
    // The section takes the luminaire from the catalogue the list shows.
    TunnelStep &st = TDEF.steps[currentSection()];
    st.row = static_cast<int16_t>(item);
    CopyTextField(st.catalogue, catalogue, sizeof st.catalogue);
    platform::invalidateControl(w, kPhotometry);
    platform::invalidateControl(w, kLuminairePicture);
}

// ---- the handler ----

int32_t TunnelDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = e.command;
    if (c == fourCharCode("tabv")) {
        tabChosen(w);
    } else if (c == fourCharCode("tupd")) {
        update(w);
    } else if (simpleCommand(w, c)) {
    } else if (c == fourCharCode("fopn")) {
        choosePicture(w);
    } else if (c == fourCharCode("fscv") || c == fourCharCode("fsco") || c == fourCharCode("fzom")) {
        slider(w, c);
    } else if (c == fourCharCode("scal")) {
        typedScale(w);
    } else if (c == fourCharCode("lkls")) {
        keepLseqChanged(w);
    } else if (c == fourCharCode("lati")) {
        typedLatitude();
    } else if (c == fourCharCode("nstp")) {
        stepCountChosen(w);
    } else if (c == fourCharCode("ling")) {
        typedLth(w);
    } else if (c == kTypedInterior) {
        typedLuminance(kLin);
    } else if (c == kTypedTransitionEnd) {
        typedLuminance(kLtrEnd);
    } else if (c == fourCharCode("rinf")) {
        const int32_t chosen = platform::controlValue(w, kSection) - 1;
        if (TunnelDlg_GetRinf(currentSection()) != 0) {
            showPopup(kSection, currentSection() + 1);
        } else if (chosen >= 0 && chosen <= TDEF.stepCount) {
            actRnf = static_cast<int16_t>(chosen);
            TunnelDlg_SetRinf(actRnf);
        }
    } else if (c == kNextSection) {
        // Only while the sections are shown: the section fields hold a section only then.
        if (actTab == kSections && actRnf < TDEF.stepCount)
            goToSection(static_cast<int16_t>(currentSection() + 1));
    } else if (c == kPreviousSection) {
        if (actTab == kSections && actRnf > 0) goToSection(static_cast<int16_t>(currentSection() - 1));
    } else if (c == fourCharCode("cyup")) {
        copyPreviousSection();
    } else if (c == fourCharCode("catb")) {
        chooseCatalogue(w);
    } else if (c == fourCharCode("ottm")) {
        optimise(w);
    } else if (c == fourCharCode("copy")) {
        Tunnel_CopyToClipboard();
    } else if (c == fourCharCode("tprt")) {
        Tunnel_PrintStuff(w);
    } else if (c == platform::kCommandOK) {
        accept(w);
    } else {
        return platform::eventNotHandledErr;
    }
    return noErr;
}

// ---- opening ----

namespace {

void fill(WindowRef w) {
    tunnelWindow = w;
    platform::setViewMouseHandler(w, kAdrian, adrianClick, TDEF.keepLseq == 0);
    platform::setWindowShortcut(w, "Down", kNextSection);
    platform::setWindowShortcut(w, "Up", kPreviousSection);
    fillPlaces();
    if (actTab < 1 || actTab > kTabCount) actTab = 1;
    if (actRnf < 0 || actRnf > TDEF.stepCount) actRnf = 0;
    ListDB_active = TDEF.steps[actRnf].row;
    if (SorgCat_CFstrBuild(&tunnel::tSorg) == noErr) TunnelDlg_InitDBControl(w);
    // The current catalogue (the list's, remembered in the preferences) for the sections that
    // name none.
    char current[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", current);
    adoptCatalogue(current);
    loadPicture();
    told = Told{};
    // A definition whose values the method refuses (a project stored with a transition ending
    // below the interior, say) is shown as stored, with the reason, for the user to correct.
    std::string why;
    if (Tunnel_CalcParameters(&why) != 0 || Tunnel_CalcSteps(&why) != 0)
        NoteAlertKeyParam("TunStoredRefused", why);
    TunnelDlg_SetTab(actTab);
    TunnelDlg_ShowTab(actTab);
    if (actTab == kSections) TunnelDlg_SetRinf(actRnf);
}

} // namespace

int32_t TunnelDlg_InitDBControl(WindowRef w) {
    if (!platform::controlExists(w, kList)) return -30584;
    showCatalogueList(w);
    return noErr;
}

int32_t TunnelDlg() {
    Sorg_Flush(&tunnel::tSorg);
    if (Sorg_Init(&tunnel::tSorg) != 1) return -108;
    SorgToSorg(&Sorg[0], &tunnel::tSorg, kSorgAll);
    Tunnel_FillColours();
    ListDB_active = 1;

    DialogSpec dialog;
    dialog.windowName = "tunnelDlg";
    dialog.handler = TunnelDlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {
        {kGeoPicture, TunnelDlg_DrawGeometry},
        {kVaultSwatch,
         [](platform::Canvas &c, const Rect &b) { TunnelDlg_DrawSwatch(c, b, TDEF.vaultColour); }},
        {kWallSwatch,
         [](platform::Canvas &c, const Rect &b) { TunnelDlg_DrawSwatch(c, b, TDEF.wallColour); }},
        {kLumDiagram, drawLuminances},
        {kAdrian, drawAdrian},
    };
    for (auto &view : DlgLuminairePreviews(&tunnel::tSorg, kPhotometry, kLuminairePicture))
        dialog.views.push_back(view);
    dialog.focus = actTab == kGeometry || actTab < 1 ? kLength : ControlID{};
    dialog.list = true;
    const int32_t exit = DlgRun(dialog);
    tunnelWindow = nullptr;
    Sorg_Flush(&tunnel::tSorg);
    if (exit == 1) DrawView(View, 1);
    return 1;
}

void TunnelDlg_Reset() {
    actTab = -1;
    actRnf = -1;
    tunnelWindow = nullptr;
    // The dialog's working tables go with it.
    TREF.reset();
    std::fill(std::begin(TinRad), std::end(TinRad), 0.0f);
    std::fill(std::begin(TinLat), std::end(TinLat), 0.0f);
}
