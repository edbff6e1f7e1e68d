// The result display settings dialog.
#include "results/displaydlg.h"

#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "dialogs/dialogframe.h"
#include "elementi/maincam.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "results/cellcolour.h"
#include "results/isolinebounds.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "view/view.h"

#include <algorithm>
#include <initializer_list>
#include <string>

// Shows the display settings in a dialog and stores them back. IResultDlg first fits ModeMap to
// the selected use and the saturation to the results, then DlgRun is given IResultDlg_Fill to load
// the controls and IResultDlg_EventHandle to take the commands. Most settings stay in the controls
// until accept checks and stores them on OK. The three colour pop-ups and the "maxb" command write
// their globals at once, so Cancel does not bring the old values back. dlg_Lock hands the selected
// use to the event handler, which needs it to decide which controls are enabled.
Rect IResultDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;

const ControlID kMult = controlID("mult", 18);
const ControlID kSatu = controlID("satu", 5);
const ControlID kTrsh = controlID("trsh", 6);
const ControlID kTextSize = controlID("txth", 12);
const ControlID kLevels = controlID("curn", 7);
const ControlID kLevelMin = controlID("curm", 42);
const ControlID kLevelMax = controlID("curx", 43);
const ControlID kFilter = controlID("filt", 46);
const ControlID kSpectrum = controlID("spet", 47);
// The two spline controls share their signature and differ only in the number, so neither part
// alone identifies a control.
const ControlID kSplineOrder = controlID("spln", 53);
const ControlID kSplinePoints = controlID("spln", 54);
const ControlID kLimitCurve = controlID("clim", 8);
const ControlID kColourOn = controlID("colc", 13);
const ControlID kFromLuminance = controlID("cand", 50);
const ControlID kFalse = controlID("falb", 51);
const ControlID kTrue = controlID("trub", 52);
const ControlID kIsoOn = controlID("curc", 14);
const ControlID kLog = controlID("loga", 4);
const ControlID kAuto = controlID("auto", 41);
const ControlID kIsoQty = controlID("curp", 15);
const ControlID kLabelsOn = controlID("valc", 40);
const ControlID kLabelQty = controlID("valp", 16);
const ControlID kTrshColour = controlID("rslt", 19);
const ControlID kCurvColour = controlID("rslt", 22);
const ControlID kValuColour = controlID("rslt", 25);
const ControlID kTrshSwatch = controlID("rslt", 20);
const ControlID kCurvSwatch = controlID("rslt", 23);
const ControlID kValuSwatch = controlID("rslt", 26);
const ControlID kMass = controlID("mass", 3);

// The drawer's result boxes that follow the three overlay boxes.
constexpr int32_t kDrawerBox[3] = {8, 9, 10};

// Pop-up items count from 1, so this is also the number of the last item.
constexpr int32_t kQuantityItems = 26;
constexpr int32_t kTunnelItem = 16;

bool on(platform::WindowRef w, ControlID c) {
    return platform::controlValue(w, c) != 0;
}

void enable(platform::WindowRef w, std::initializer_list<ControlID> controls, bool active) {
    for (ControlID c : controls)
        platform::setControlEnabled(w, c, active);
}

// The level shown as "%.2f" below 999 and as a whole number from there.
void showLevel(platform::WindowRef w, ControlID c, float level) {
    DlgSetFloat(w, c, level, level < 999.0f ? 2 : 0);
}

// The item that shows a word's quantity: the first bit found in the pop-up's order.
int32_t itemOfWord(uint32_t word, bool labels) {
    // A word can carry several quantity bits, so the order of this table decides which one is
    // shown, not the position of the bit.
    static constexpr uint32_t kOrder[] = {kQtyVyPlus,
                                          kQtyVxPlus,
                                          kQtyVxMinus,
                                          kQtyVyMinus,
                                          kQtyLuminance,
                                          kQtyTunnel,
                                          kQtyDaylightFactor,
                                          kQtySemicylindrical,
                                          kQtyCGI,
                                          kQtyUGR,
                                          kQtyCRF,
                                          kQtyColourShares,
                                          kQtyGR,
                                          kQtyObserverE,
                                          RoadObserverQuantity(1),
                                          RoadObserverQuantity(2),
                                          RoadObserverQuantity(3),
                                          RoadObserverQuantity(4),
                                          RoadObserverQuantity(5),
                                          RoadObserverQuantity(6),
                                          kQtyRoadRatio};
    for (uint32_t bit : kOrder) {
        // Isolines skip the colour shares, so an isoline word with that bit and no other quantity
        // ends at item 1.
        if (bit == kQtyColourShares && !labels) continue;
        if ((word & bit) != 0) return ResultItemOfQuantity(bit);
    }
    // A word with no quantity bit, such as 0, shows the first item.
    return 1;
}

// Whether a quantity item is offered for a face use (0: every item).
bool itemOffered(int32_t item, int32_t use, bool isolines) {
    const bool sunOrLuminaires = SorgON[kSorgONSun] == kSourceOn || SorgON[kSorgONLuminaires] == kSourceOn;
    // Tested before the use, so item 24 can be disabled even when no single face or object is
    // selected.
    if (item == 24 && sunOrLuminaires) return false;
    if (use == 0) return true;
    const bool observers = item >= 10 && item <= 15;
    if (IsCalcGridUse(use)) {
        if (item == 9 || item == 16 || observers || item == 22) return false;
        if (isolines && item == 7) return false;
        // Item 21 needs a non-zero LumVeloPLAY; whatever passed the tests above is offered.
        return !(item == 21 && LumVeloPLAY == 0.0f);
    }
    if (IsRoadUse(use)) {
        if ((item >= 2 && item <= 6) || (item >= 18 && item <= 21)) return false;
        if ((item == 7 || item == 10) && NCamr < 1) return false;
        // Each observer item needs its own camera: item 11 needs at least 2 cameras and item 15
        // needs 6. Item 10, which needs 1, is settled by the line above.
        return !(item > 10 && item <= 15 && NCamr < item - 9);
    }
    // For any other use this leaves items 1, 8, 9, 17 and 23 to 26, with item 24 still subject to
    // the source test at the top.
    return !((item >= 2 && item <= 7) || (item >= 10 && item <= 16) || (item >= 18 && item <= 22));
}

void fillQuantityPopup(platform::WindowRef w, ControlID c, uint32_t word, int32_t use, bool labels) {
    // The item shown comes from the word alone; itemOffered only decides which items can be picked
    // afterwards.
    platform::setControlValue(w, c, itemOfWord(word, labels));
    platform::setControlEnabled(w, c, (word & kModeMapOn) != 0);
    for (int32_t item = 1; item <= kQuantityItems; ++item)
        platform::setPopupItemEnabled(w, c, item, itemOffered(item, use, !labels));
}

// Reads an integer field within [lo, hi]; a value outside refuses the field and returns false.
bool readBounded(platform::WindowRef w, ControlID c, int32_t lo, int32_t hi, int32_t *out) {
    const int32_t v = DlgGetInt(w, c);
    if (v < lo || v > hi) {
        // The output is left untouched on refusal, and the caller must stop there so that nothing
        // gets stored.
        DlgRefuseField(w, c, true);
        return false;
    }
    *out = v;
    return true;
}

// The same check for controls that hold their number as the control value instead of as text.
bool readBoundedValue(platform::WindowRef w, ControlID c, int32_t lo, int32_t hi, int32_t *out) {
    const int32_t v = platform::controlValue(w, c);
    if (v < lo || v > hi) {
        DlgRefuseField(w, c, true);
        return false;
    }
    *out = v;
    return true;
}

// The saturation as the field shows it, kept to tell a typed scale from the one shown. A scale
// under 10 (a road lit to a few lux) keeps two decimals, so that the field holds the scale the
// colours use rather than a number cut to 0 or 1.
std::string shownSaturation;

void showSaturation(platform::WindowRef w) {
    constexpr float kWholeNumbersFrom = 10.0f;
    DlgSetFloat(w, kSatu, Saturation, Saturation < kWholeNumbersFrom ? 2 : 0);
    // The text is read back from the field instead of being formatted a second time, because
    // accept compares strings and any difference in format would pass for a typed scale.
    char text[64] = "";
    DlgGetText(w, kSatu, text, sizeof text);
    shownSaturation = text;
}

// OK: every field is checked before any is stored, so a refused field changes nothing.
void accept(platform::WindowRef w) {
    const float saturation = DlgGetFloat(w, kSatu);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers.
    if (!(saturation > 0.0f)) {
        DlgRefuseField(w, kSatu, true);
        return;
    }
    int32_t levels = 0, order = 0, points = 0;
    // Each early return comes before DlgQuit, so the dialog stays open, and only the first field
    // out of range is refused.
    if (!readBounded(w, kLevels, 1, kMaxCurveLevels, &levels)) return;
    if (!readBoundedValue(w, kSplineOrder, 2, kMaxSplineOrder, &order)) return;
    if (!readBoundedValue(w, kSplinePoints, 1, kMaxSplinePoints, &points)) return;
    const float mult = DlgGetFloat(w, kMult);
    // A multiplier that is zero, negative or NaN is not refused but stored as 1.
    resultMULT = mult > 0.0f ? mult : 1.0f;
    // A scale typed over the one shown is the user's: it stays whatever the results.
    char typed[64] = "";
    DlgGetText(w, kSatu, typed, sizeof typed);
    // The texts are compared, not the numbers: retyping the same characters leaves SaturationAuto
    // as it was, while 250.0 typed over 250 switches it off.
    if (shownSaturation != typed) SaturationAuto = false;
    SetSaturation(saturation);
    Treshold = DlgGetFloat(w, kTrsh);
    mapTxSize = DlgGetInt(w, kTextSize);
    curveNume = levels;
    curveMin = DlgGetFloat(w, kLevelMin);
    curveMax = DlgGetFloat(w, kLevelMax);
    // Pop-up items count from 1 and EyeFilter from 0; IResultDlg_Fill adds the 1 back.
    EyeFilter = platform::controlValue(w, kFilter) - 1;
    // spectreMap moves in steps of 22: item 1 stores 0 and item 3 stores 44, which IResultDlg_Fill
    // turns back into 44 / 22 + 1 = 3. Both formulas must change together.
    spectreMap = 22 * platform::controlValue(w, kSpectrum) - 22;
    CurvSpOrd = static_cast<int16_t>(order);
    CurvSpPts = static_cast<int16_t>(points);
    IResultDlg_PopMenusGet(w, ModeMap);
    // Exit code 1 is what IResultDlg tests before it redraws the view; Cancel and Close use 2.
    DlgQuit(w, 1);
}

// 'colc', 'curc', 'valc': the last overlay on stays on; otherwise the drawer follows the box.
void overlayClicked(platform::WindowRef w, int word) {
    const ControlID boxes[3] = {kColourOn, kIsoOn, kLabelsOn};
    // The modulo picks the other two boxes: for word 1 they are 2 and 0. With both off, the
    // clicked box is set on again and the drawer is left alone.
    if (!on(w, boxes[(word + 1) % 3]) && !on(w, boxes[(word + 2) % 3])) {
        platform::setControlValue(w, boxes[word], 1);
    } else if (WinDrawer != nullptr) {
        // Only the drawer's box follows: ModeMap changes on OK, and the drawer is set from it again
        // when the dialog closes.
        const ControlID box = controlID("drwr", kDrawerBox[word]);
        // The drawer's box is flipped from its own state, not copied from the dialog, so the two
        // keep step only if they agreed before the click.
        platform::setControlValue(WinDrawer, box, platform::controlValue(WinDrawer, box) == 0);
    }
}

// Stores the colour straight into the global behind the pointer, then invalidates the swatch,
// because drawSwatch reads that same global when it paints. accept therefore has no colours to
// store.
void colourChanged(platform::WindowRef w, ControlID popup, ControlID swatch, int32_t *colour) {
    *colour = DlgGetColourPopup(w, popup);
    platform::invalidateControl(w, swatch);
}

void drawSwatch(platform::Canvas &canvas, const Rect &bounds, const int32_t *colour) {
    DlgDrawColourSwatch(canvas, bounds, *colour, false);
}

// The use of the one selected face or object, 0 when the selection is anything else.
int32_t selectedUse() {
    // Faces and objects are counted together, so one face plus one object also gives 0. The active
    // lists are read from index 1.
    if (ActiveCount(1) + ActiveCount(4) != 1) return 0;
    if (ActiveCount(1) == 1) return Face[actF[1]].user;
    // Only the low 16 bits count, and they are taken as signed: 0x0001FFFF gives -1.
    return static_cast<int16_t>(Objt[actO[1]].user & 0xFFFF);
}

} // namespace

void IResultDlg_PopMenusSet(platform::WindowRef w, const uint32_t *words, int32_t use) {
    fillQuantityPopup(w, kIsoQty, words[kModeMapIsolines], use, false);
    fillQuantityPopup(w, kLabelQty, words[kModeMapLabels], use, true);
}

// Builds the three words from the controls and writes them together at the end. An overlay whose
// box is off gets a word of 0, which drops its quantity and options as well; itemOfWord then shows
// item 1 for it.
void IResultDlg_PopMenusGet(platform::WindowRef w, uint32_t *words) {
    uint32_t colour = 0, isolines = 0, labels = 0;
    if (on(w, kColourOn)) {
        colour = kModeMapOn;
        if (on(w, kFromLuminance)) colour |= kMapFromLuminance;
        if (on(w, kFalse)) colour |= kMapFalseColour;
    }
    if (on(w, kIsoOn)) {
        isolines = kModeMapOn | ResultQuantityOfItem(platform::controlValue(w, kIsoQty));
        if (on(w, kLog)) isolines |= kIsoLogarithmic;
        if (on(w, kAuto)) isolines |= kIsoAutoRange;
        // Read only while isolines are on, so switching them off keeps the previous CurvaLimiteON.
        CurvaLimiteON = platform::controlValue(w, kLimitCurve);
    }
    if (on(w, kLabelsOn)) labels = kModeMapOn | ResultQuantityOfItem(platform::controlValue(w, kLabelQty));
    words[kModeMapColour] = colour;
    words[kModeMapIsolines] = isolines;
    words[kModeMapLabels] = labels;
}

// Works from the current state of the controls, not from ModeMap, so it must run after every
// change to a box or to the isoline quantity that it depends on.
void IResultDlg_SetButtons(platform::WindowRef w, int32_t use) {
    const bool c = on(w, kColourOn), t = on(w, kTrue), f = on(w, kFalse), i = on(w, kIsoOn),
               v = on(w, kLabelsOn);
    const bool q = platform::controlValue(w, kIsoQty) == kTunnelItem;
    enable(w, {kTrshColour, kTrue, kMass, kSatu, kTrsh, kFalse}, c);
    enable(w, {kFilter}, c && t);
    enable(w, {kSpectrum}, c && f);
    // Needs the colour map on, false colour chosen and a use that is not a calculation grid.
    enable(w, {kFromLuminance}, c && f && !IsCalcGridUse(use));
    enable(w, {kCurvColour, kLog, kAuto, kSplineOrder, kSplinePoints, kLevels, kLevelMin, kLevelMax, kIsoQty},
           i);
    // The limit curve goes with the tunnel quantity only, which is why a new choice in the isoline
    // pop-up has to lead back here.
    enable(w, {kLimitCurve}, i && q);
    enable(w, {kLabelQty, kValuColour}, v);
}

void IResultDlg_Fill(platform::WindowRef w, int32_t use) {
    DlgSetFloat(w, kMult, resultMULT, 2);
    showSaturation(w);
    DlgSetFloat(w, kTrsh, Treshold, 0);
    DlgSetInt(w, kTextSize, mapTxSize);
    DlgSetInt(w, kLevels, curveNume);
    showLevel(w, kLevelMin, curveMin);
    showLevel(w, kLevelMax, curveMax);
    platform::setControlValue(w, kFilter, EyeFilter + 1);
    platform::setControlValue(w, kSpectrum, spectreMap / 22 + 1);
    platform::setControlValue(w, kSplineOrder, CurvSpOrd);
    platform::setControlValue(w, kSplinePoints, CurvSpPts);
    platform::setControlValue(w, kLimitCurve, CurvaLimiteON);
    const uint32_t colour = ModeMap[kModeMapColour];
    platform::setControlValue(w, kColourOn, (colour & kModeMapOn) != 0);
    platform::setControlValue(w, kFromLuminance, (colour & kMapFromLuminance) != 0);
    platform::setControlValue(w, kFalse, (colour & kMapFalseColour) != 0);
    // The true and false colour boxes are kept opposite; IResultDlg_PopMenusGet reads only the
    // false one.
    platform::setControlValue(w, kTrue, (colour & kMapFalseColour) == 0);
    const uint32_t isolines = ModeMap[kModeMapIsolines];
    platform::setControlValue(w, kIsoOn, (isolines & kModeMapOn) != 0);
    platform::setControlValue(w, kLog, (isolines & kIsoLogarithmic) != 0);
    platform::setControlValue(w, kAuto, (isolines & kIsoAutoRange) != 0);
    platform::setControlValue(w, kLabelsOn, (ModeMap[kModeMapLabels] & kModeMapOn) != 0);
    IResultDlg_PopMenusSet(w, ModeMap, use);
    DlgFillColourPopup(w, kTrshColour, TrshColor);
    DlgFillColourPopup(w, kCurvColour, CurvColor);
    DlgFillColourPopup(w, kValuColour, ValuColor);
    // Must come last, since it reads the boxes and the isoline pop-up set above.
    IResultDlg_SetButtons(w, use);
}

// Returns noErr for Close, OK and Cancel only; every other command reports not handled, even when
// it has been acted on here. Commands that can change which controls are available fall through to
// IResultDlg_SetButtons at the end.
int32_t IResultDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind == platform::WindowEventKind::Close) {
        DlgQuit(w, 2);
        return noErr;
    }
    const uint32_t c = event.command;
    if (c == fourCharCode("colc") || c == fourCharCode("curc") || c == fourCharCode("valc")) {
        overlayClicked(w, c == fourCharCode("colc") ? 0 : (c == fourCharCode("curc") ? 1 : 2));
    } else if (c == fourCharCode("falb")) {
        // Clicking either colour box sets the other to its opposite, so exactly one of the two is
        // on.
        platform::setControlValue(w, kTrue, !on(w, kFalse));
    } else if (c == fourCharCode("trub")) {
        platform::setControlValue(w, kFalse, !on(w, kTrue));
    } else if (c == fourCharCode("maxb")) {
        // The scale of the results, and from now on it follows them.
        CalcSaturation();
        SaturationAuto = true;
        // Shows the new scale and records its text, so that a following OK does not take it for a
        // typed one and switch SaturationAuto off.
        showSaturation(w);
        return platform::eventNotHandledErr;
    } else if (c == fourCharCode("cflp")) {
        colourChanged(w, kTrshColour, kTrshSwatch, &TrshColor);
        return platform::eventNotHandledErr;
    } else if (c == fourCharCode("cwlp")) {
        colourChanged(w, kCurvColour, kCurvSwatch, &CurvColor);
        return platform::eventNotHandledErr;
    } else if (c == fourCharCode("cclp")) {
        colourChanged(w, kValuColour, kValuSwatch, &ValuColor);
        return platform::eventNotHandledErr;
    } else if (c == platform::kCommandOK) {
        accept(w);
        return noErr;
    } else if (c == platform::kCommandCancel) {
        DlgQuit(w, 2);
        return noErr;
    } else if (c != fourCharCode("curp")) {
        // "curp", the isoline quantity, is the one command that needs no work of its own but still
        // goes on to update the buttons.
        return platform::eventNotHandledErr;
    }
    IResultDlg_SetButtons(w, dlg_Lock);
    return platform::eventNotHandledErr;
}

void IResultDlg() {
    // Cleared first so that the use from an earlier run does not stay in force when nothing
    // suitable is selected.
    dlg_Lock = 0;
    const int32_t use = selectedUse();
    if (use != 0) {
        dlg_Lock = use;
        AdjustModeMap(ModeMap, dlg_Lock); // stays even when the dialog is cancelled
    }
    FitSaturationToResults(); // the field shows the scale the views use
    DialogSpec dialog;
    dialog.windowName = "results";
    dialog.remembered = &IResultDlgR;
    dialog.handler = IResultDlg_EventHandle;
    dialog.fill = [use](platform::WindowRef w) { IResultDlg_Fill(w, use); };
    dialog.views = {
        {kTrshSwatch, [](platform::Canvas &cv, const Rect &b) { drawSwatch(cv, b, &TrshColor); }},
        {kCurvSwatch, [](platform::Canvas &cv, const Rect &b) { drawSwatch(cv, b, &CurvColor); }},
        {kValuSwatch, [](platform::Canvas &cv, const Rect &b) { drawSwatch(cv, b, &ValuColor); }},
    };
    dialog.focus = kSatu;
    const int32_t exit = DlgRun(dialog);
    // Runs after Cancel too, because clicks on the overlay boxes may have flipped the drawer's
    // boxes without changing ModeMap.
    UpdateDrawer();
    // Redraws only after OK, and only while bit 0x40 of View is clear.
    if (exit == 1 && (View & 0x40) == 0) DrawView(View, 1);
}

// DlgRun is given the address of this rectangle, so resetting it discards the remembered
// placement.
void IResultDlg_Reset() {
    IResultDlgR = kRectNeverPlaced;
}
