// The polygon dialog (see polydlg.h).
#include "dialogs/polydlg.h"

#include "dialogs/dialogframe.h"
#include "dialogs/linedlg.h"
#include "elementi/arcs.h"
#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/tables.h"
#include "support/units.h"

#include <algorithm>
#include <cmath>

// Edits one polyline, or the polyline template, through the working copy tPlin, together with the
// arc tool's mode and edge count. PgonDlg picks the element, copies it into tPlin and runs the
// dialog; fill shows that copy, the handler changes it, and accept reads the controls back before
// closing. Plin itself is written only after an exit with 1. The mode and the edge count have no
// working copy: accept stores them straight into the tool's globals.
Rect PgonDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kRx = controlID("rxet", 3), kRxFixed = controlID("rxch", 4), kRy = controlID("ryet", 5),
                kRyFixed = controlID("rych", 6), kAngle = controlID("anet", 7),
                kAngleFixed = controlID("anch", 8), kLayer = controlID("lyer", 10),
                kColour = controlID("clup", 11), kThickness = controlID("thic", 12),
                kElement = controlID("elem", 13), kMode = controlID("mode", 14),
                kEdges = controlID("edge", 16), kSwatch = controlID("pold", 18);

constexpr int32_t kEdgesMin = 3, kEdgesMax = 92; // 92: the polyline's vertex capacity less margin

// Index in Plin of the edited element, 0 for the template; PgonDlg sets it before DlgRun because
// fill receives only the window.
int32_t editedPlin = 0;

// Splits a signed setting into a magnitude and a box for its sign, the reverse of readSigned: an
// angle of -30 shows as 30 with the box off and reads back as -30.
void fillSigned(WindowRef w, ControlID text, ControlID box, float value, bool length, int decimals) {
    const float magnitude = std::fabs(value);
    if (length)
        DlgSetLength(w, text, magnitude, decimals);
    else
        DlgSetFloat(w, text, magnitude, decimals);
    platform::setControlValue(w, box, value > 0.0f ? 1 : 0);
}

// A typed radius or angle with its box: false when the typed value is not above 0 (the field
// is then left as it was in the working copy).
bool readSigned(WindowRef w, ControlID text, ControlID box, bool length, float *value) {
    if (!platform::controlExists(w, text)) return true;
    const float typed = length ? DlgGetLength(w, text) : DlgGetFloat(w, text);
    // The negated comparison refuses NaN as well as 0 and negatives; infinity passes it and needs
    // the second test.
    if (!(typed > 0.0f) || !std::isfinite(typed)) return false;
    *value = platform::controlValue(w, box) != 0 ? typed : -typed;
    return true;
}

void fill(WindowRef w) {
    if (editedPlin > 0)
        platform::setControlText(w, kElement,
                                 DlgElementLengthText(NLin_ + editedPlin, PlinLength(Plin[editedPlin])));
    platform::setControlValue(w, kMode, PolygonMode);
    DlgFillLayerPopup(w, kLayer, tPlin.layer);
    platform::setControlValue(w, kThickness, tPlin.thick);
    DlgSetInt(w, kEdges, PolygonEdgeNum);
    fillSigned(w, kRx, kRxFixed, tPlin.rx, true, 1);
    fillSigned(w, kRy, kRyFixed, tPlin.ry, true, 1);
    fillSigned(w, kAngle, kAngleFixed, tPlin.ang, false, 2);
    // tPlin.col counts colours from 1 but the filler takes an index from 0; accept stores the
    // control's value unshifted.
    DlgFillColourPopup(w, kColour, tPlin.col - 1);
}

// 'ok  ': every control is read in turn; the first refused value keeps the dialog open on it.
void accept(WindowRef w) {
    if (platform::controlExists(w, kMode)) PolygonMode = platform::controlValue(w, kMode);
    if (platform::controlExists(w, kThickness)) tPlin.thick = platform::controlValue(w, kThickness);
    if (platform::controlExists(w, kLayer)) tPlin.layer = DlgGetLayerPopup(w, kLayer);
    ControlID refused{};
    if (!readSigned(w, kRx, kRxFixed, true, &tPlin.rx)) refused = kRx;
    // readSigned stands first in the condition so that it runs even after an earlier refusal; a
    // zero signature means that nothing has been refused yet.
    if (!readSigned(w, kRy, kRyFixed, true, &tPlin.ry) && refused.signature == 0) refused = kRy;
    if (!readSigned(w, kAngle, kAngleFixed, false, &tPlin.ang) && refused.signature == 0) refused = kAngle;
    // An edge count out of range is corrected, not refused: 2 becomes 3 and 200 becomes 92.
    if (platform::controlExists(w, kEdges))
        PolygonEdgeNum = std::clamp(DlgGetInt(w, kEdges), kEdgesMin, kEdgesMax);
    if (platform::controlExists(w, kColour)) tPlin.col = platform::controlValue(w, kColour);
    if (refused.signature != 0) {
        DlgRefuseField(w, refused, true);
        return;
    }
    DlgQuit(w, 1);
}

} // namespace

int32_t PgonDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.command == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    if (e.command == fourCharCode("clup")) {
        // The swatch is painted from tPlin, so the new colour must be there before the redraw is
        // requested.
        tPlin.col = platform::controlValue(w, kColour);
        platform::invalidateControl(w, kSwatch);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t PgonDlg() {
    editedPlin = DlgChooseElement(kKindPlin);
    const int32_t n = editedPlin;
    PlinToPlin(&Plin[n], &tPlin);
    PLIN opening{};
    PlinToPlin(&tPlin, &opening);
    DialogSpec dialog;
    dialog.windowName = "polygon";
    dialog.remembered = &PgonDlgR;
    dialog.handler = PgonDlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {{kSwatch, [](platform::Canvas &cv, const Rect &b) {
                         DlgDrawColourSwatch(cv, b, std::max(tPlin.col - 1, 0), false);
                     }}};
    dialog.focus = kEdges;
    if (DlgRun(dialog) != 1) return 0;
    // Changed radii or a changed angle raise neither flag; the copy function alone carries them
    // into Plin[n].
    DlgLineApply(kKindPlin, n, tPlin.layer != opening.layer,
                 tPlin.thick != opening.thick || tPlin.col != opening.col, tPlin.layer,
                 [n] { PlinToPlin(&tPlin, &Plin[n]); });
    return 1;
}

void PgonDlg_Reset() {
    PgonDlgR = kRectNeverPlaced;
}
