// The hole dialog (see holedlg.h).
#include "dialogs/holedlg.h"

#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "input/regions.h"
#include "results/cellvalues.h"
#include "support/units.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kColour = controlID("clup", 3), kExcoLabel = controlID("exco", 3),
                kExco = controlID("exco", 4), kThickness = controlID("thic", 5), kVoid = controlID("empy", 6),
                kOpaque = controlID("opaq", 12), kInfo = controlID("info", 15),
                kSwatch = controlID("dwup", 18);

constexpr int32_t kOpaqueProposal = 250;           // the colour proposed when 'opaque' is switched on
constexpr int32_t kGlassProposal = 151;            // the glass colour proposed when 'void' is switched off
constexpr float kExcoMin = 4.0f, kExcoMax = 32.0f; // per metre
constexpr float kThinnest = 0.1f;                  // cm

int32_t editedHole = 0;

// The glass as the dialog found it: its colour, transmittance and extinction, and the extinction's
// text as shown. What the user leaves alone is written back as it was, so that a file's own values
// (a transmittance that is not the colour's, an extinction below the dialog's range) survive an OK
// and ticking Void then unticking it restores the hole's glass.
struct FoundGlass {
    int32_t col = 0;
    float trsp = 0.0f, exco = 0.0f;
    std::string excoText;
} found;
// Whether Opaque was ticked when Void was switched on (which clears it); switched off again, Void
// gives it back.
bool opaqueBeforeVoid = false;

// The use of the face that owns the hole being edited; -1 for the template or a hole without a
// face.
int32_t ownerUse() {
    if (editedHole < 1) return -1;
    const int32_t f = tHole.ownN;
    return f >= 1 && f <= NFace ? Face[f].user : -1;
}

bool ticked(WindowRef w, ControlID c) {
    return platform::controlValue(w, c) != 0;
}

// The glazing transmittance of colour c (1-based palette index).
float glassTransmittance(int32_t c) {
    return PaletteReflectance(std::clamp(c - 1, 0, 255));
}

void fill(WindowRef w) {
    platform::setControlText(w, kExcoLabel,
                             platform::controlText(w, kExcoLabel) + (unitActive == 1 ? " [1/ft]" : " [1/m]"));
    DlgSetPerMetre(w, kExco, tHole.exco, 1);
    found = FoundGlass{tHole.col, tHole.trsp, tHole.exco, platform::controlText(w, kExco)};
    opaqueBeforeVoid = false;
    DlgSetLength(w, kThickness, tHole.thic, 2);
    if (editedHole != 0) {
        const int32_t f = tHole.ownN;
        const float area = f >= 1 && f <= NFace ? CalcArea(Hole[editedHole].vertices, &Face[f].ucs) : 0.0f;
        DlgSetArea(w, kInfo, area, 2, true);
        platform::setControlText(w, kInfo,
                                 std::to_string(editedHole) + " - A = " + platform::controlText(w, kInfo));
    }
    const int32_t use = ownerUse();
    // A hole in a face of use 1 is always void: the box says so and cannot be switched off.
    platform::setControlValue(w, kVoid, tHole.col == 0 || use == 1 ? 1 : 0);
    platform::setControlEnabled(w, kVoid, use != 1);
    platform::setControlEnabled(w, kColour, tHole.col != 0 && use != 1 && use != 2);
    platform::setControlValue(w, kOpaque, tHole.col < 0 ? 1 : 0);
    DlgFillColourPopup(w, kColour, std::abs(tHole.col) - 1);
}

} // namespace

int32_t HoleDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    const uint32_t c = e.command;
    if (c == platform::kCommandOK) {
        tHole.col = platform::controlValue(w, kColour);
        // Not void and no colour chosen: glazed with the proposed glass, never void in silence.
        if (tHole.col == 0 && !ticked(w, kVoid)) tHole.col = kGlassProposal;
        // The glass the hole had keeps its transmittance when that is a glazing's; another colour
        // gets its own.
        const bool sameGlass =
            tHole.col > 0 && tHole.col == found.col && found.trsp > 0.0f && found.trsp <= 1.0f;
        tHole.trsp = tHole.col == 0 ? 1.0f : sameGlass ? found.trsp : glassTransmittance(tHole.col);
        tHole.exco = platform::controlText(w, kExco) == found.excoText
                         ? found.exco
                         : std::clamp(DlgGetPerMetre(w, kExco), kExcoMin, kExcoMax);
        const float thic = DlgGetLength(w, kThickness);
        tHole.thic = thic > 0.0f ? thic : kThinnest;
        if (ticked(w, kVoid)) {
            tHole.col = 0;
            tHole.trsp = 1.0f;
        }
        if (ticked(w, kOpaque)) {
            tHole.col = -tHole.col;
            tHole.trsp = 0.0f;
        }
        DlgQuit(w, 1);
        return noErr;
    }
    if (c == fourCharCode("clup")) {
        tHole.col = platform::controlValue(w, kColour);
    } else if (c == fourCharCode("empy")) {
        const bool on = ticked(w, kVoid);
        platform::setControlEnabled(w, kColour, !on);
        platform::setControlVisible(w, kSwatch, !on);
        if (on) {
            opaqueBeforeVoid = ticked(w, kOpaque);
            platform::setControlValue(w, kOpaque, 0);
        } else if (opaqueBeforeVoid) {
            platform::setControlValue(w, kOpaque, 1);
        }
        // A void hole has no colour: switched off, it is glazed with the proposed glass until
        // the user chooses another.
        if (!on && platform::controlValue(w, kColour) == 0) {
            tHole.col = kGlassProposal;
            platform::setControlValue(w, kColour, kGlassProposal);
        }
    } else if (c == fourCharCode("opaq")) {
        if (ticked(w, kOpaque)) {
            platform::setControlValue(w, kVoid, 0);
            platform::setControlEnabled(w, kColour, true);
            tHole.col = kOpaqueProposal;
            platform::setControlValue(w, kColour, kOpaqueProposal);
        } else {
            const int32_t use = ownerUse();
            if (use == 0) platform::setControlEnabled(w, kColour, true);
            if (use == 8 || use == 16) {
                tHole.col = -Face[tHole.ownN].colUP;
                tHole.trsp = 0.0f;
            }
        }
        platform::setControlVisible(w, kSwatch, true);
    } else {
        return platform::eventNotHandledErr;
    }
    platform::invalidateControl(w, kSwatch);
    return noErr;
}

int32_t HoleDlg() {
    editedHole = DlgChooseElement(kKindHole);
    const int32_t n = editedHole;
    HoleToHole(&Hole[n], &tHole, 1);
    DialogSpec dialog;
    dialog.windowName = "hole";
    dialog.remembered = &HoleDlgR;
    dialog.handler = HoleDlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {{kSwatch, [](platform::Canvas &cv, const Rect &b) {
                         DlgDrawColourSwatch(cv, b, std::max(std::abs(tHole.col) - 1, 0), true);
                     }}};
    dialog.focus = kThickness;
    if (DlgRun(dialog) != 1) return 0;
    if (n == 0) {
        DlgApplyTemplate(-1, [] { HoleToHole(&tHole, &Hole[0], 0); });
        return 0;
    }
    DlgApplyElement(
        [n] {
            const int32_t use = ownerUse();
            if (use == 1) {
                tHole.col = 0;
                tHole.trsp = 1.0f;
            }
            if (tHole.col != 0 && (use == 8 || use == 16)) {
                tHole.col = -Face[tHole.ownN].colUP;
                tHole.trsp = 0.0f;
            }
            HoleToHole(&tHole, &Hole[n], 1);
        },
        false, false);
    return 0;
}
