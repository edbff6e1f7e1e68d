// The calculation settings dialog.
#include "calc/callightdlg.h"

#include "calc/calcsettings.h"
#include "calc/refill.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "calc/luminthreshold.h"
#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/sources.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "support/units.h"

#include <cmath>
#include <string>

Rect CalLightDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;

const ControlID kProgress = controlID("proc", 4);
const ControlID kSourceBox[4] = {controlID("aper", 5), controlID("skyc", 6), controlID("sunc", 7),
                                 controlID("sopb", 8)};
const ControlID kPasses = controlID("mure", 11);
const ControlID kSkyPatches = controlID("skyp", 12);
const ControlID kThreshold = controlID("trsh", 13);
const ControlID kThresholdLabel = controlID("inte", 14);
const ControlID kNearField = controlID("cdim", 15);
const ControlID kSave = controlID("save", 16);
const ControlID kAnalyse = controlID("anlz", 17);
const ControlID kBodyPrecision = controlID("sopp", 20);
const ControlID kNoShadows = controlID("shad", 21);
const ControlID kLimitLabel = controlID("effi", 22);
const ControlID kRestart = controlID("dire", 23);
const ControlID kSkyModel = controlID("skyt", 24);
const ControlID kReceivers = controlID("rcvr", 25);

// The text of the progress line as the interface file gives it, before the state is appended.
std::string progressCaption;

bool ticked(platform::WindowRef w, ControlID c) {
    return platform::controlValue(w, c) != 0;
}

// The influence limit as shown: Rmax in the user's squared short unit, 0 for unlimited.
void showLimit(platform::WindowRef w) {
    const double shown = Rmax == kRmaxUnlimited ? 0.0 : static_cast<double>(Rmax) * cm2unit * cm2unit;
    DlgSetFloat(w, kThreshold, shown, 0);
}

void showThreshold(platform::WindowRef w, double lmin) {
    DlgSetFloat(w, kThreshold, lmin * 0.0001, 3);
}

// Which elements the calculation updates: the whole model, or the selected faces and objects.
void showReceivers(platform::WindowRef w) {
    const int32_t selected = Shoot_SelectedReceivers();
    platform::setControlText(w, kReceivers,
                             selected == 0 ? platform::localizedString("CalcReceiversAll")
                                           : platform::localizedCount("CalcReceiversSelected", selected));
}

// Which label the field has: the influence limit (direct component) or the threshold.
void showLimitLabel(platform::WindowRef w, bool limit) {
    platform::setControlVisible(w, kLimitLabel, limit);
    platform::setControlVisible(w, kThresholdLabel, !limit);
}

void restartChanged(platform::WindowRef w);

// Partial results and the whole model to calculate (nothing selected): the restart from the direct
// component ticked (the elements left out have no direct component to go on from).
void startAgainForWholeModel(platform::WindowRef w) {
    platform::setControlValue(w, kRestart, 1);
    restartChanged(w);
}

} // namespace

void CalLightDlg_Fill(platform::WindowRef w) {
    CalcResidual(NReflex);
    if (progressCaption.empty()) progressCaption = platform::controlText(w, kProgress);
    std::string line = progressCaption;
    if (NReflex > 0) {
        // The reflection passes, as the command line and the report count them: the direct
        // component (pass 1 of NReflex) is not one of them.
        line += " " + platform::localizedCount("CalcPassesDone", NReflex - 1) + " " +
                FormatFixed(static_cast<double>(PMaxResid) * 100.0, 0) + "%";
    } else {
        line += " " + platform::localizedString("Message4");
    }
    platform::setControlText(w, kProgress, line);
    showLimitLabel(w, NReflex < 1);
    if (NReflex == 0) {
        // Which groups exist is worked out again: the sky, the sun and daylight through the
        // openings of ordinary faces present and off, the luminaires on when there are any.
        const bool sky = Sun.powSky != 0.0f, sun = Sun.powSun * Sun.effSun != 0.0f;
        bool openings = false;
        for (int32_t h = 1; h <= NHole && !openings; ++h) {
            const int32_t f = Hole[h].ownN;
            openings = f >= 1 && f <= NFace && Face[f].user == 0;
        }
        SorgON[kSorgONSky] = sky ? kSourceOff : kSourceAbsent;
        SorgON[kSorgONSun] = sun ? kSourceOff : kSourceAbsent;
        SorgON[kSorgONDaylight] = openings && (sky || sun) ? kSourceOff : kSourceAbsent;
        SorgON[kSorgONLuminaires] = NSorg > 0 ? kSourceOn : kSourceAbsent;
        platform::setControlEnabled(w, kRestart, false);
        platform::setControlEnabled(w, kAnalyse, NSorg > 0);
    }
    for (int i = 0; i < 4; ++i) {
        platform::setControlValue(w, kSourceBox[i], SorgON[i] == kSourceOn ? 1 : 0);
        platform::setControlEnabled(w, kSourceBox[i], SorgON[i] != kSourceAbsent && NReflex == 0);
    }
    platform::setControlValue(w, kSkyPatches, precSkyStep);
    platform::setControlEnabled(w, kSkyPatches, SorgON[kSorgONSky] == kSourceOn && NReflex == 0);
    // The passes proposed: none with no results (the direct component first), the passes of the
    // preferences after the direct component, one more after that.
    DlgSetInt(w, kPasses, NReflex == 0 ? 0 : (NReflex == 1 ? Calc_numeroRiflessioni : 1));
    if (NReflex == 0)
        showLimit(w);
    else
        showThreshold(w, Lmin == 0.0 ? static_cast<double>(Calc_sogliaLuminanza) * 10000.0 : Lmin);
    platform::setControlValue(w, kNearField, Calc_controllaDimensioni != 0);
    platform::setControlValue(w, kSave, Calc_conservaRisultati != 0);
    platform::setControlValue(w, kNoShadows, NoShadows != 0);
    platform::setControlValue(w, kBodyPrecision, Prec4Sorg[0] + 1);
    platform::setControlEnabled(w, kBodyPrecision, SorgON[kSorgONLuminaires] == kSourceOn && NReflex == 0);
    // The model the calculation uses: any value but 0 (a text project may hold one) is model 1.
    platform::setControlValue(w, kSkyModel, SkyModel != 0 ? 2 : 1);
    platform::setControlEnabled(w, kSkyModel, NReflex == 0);
    // The elements to calculate: with faces or objects selected only they, else the whole model.
    // Results that cover part of the model go on only for a selection: for the whole model the
    // calculation starts again from the direct component.
    showReceivers(w);
    if (CalcResults_Partial() && Shoot_SelectedReceivers() == 0) startAgainForWholeModel(w);
}

namespace {

// 'dire': start again from the direct component (v 1) or continue the passes (v 0).
void restartChanged(platform::WindowRef w) {
    const bool v = ticked(w, kRestart);
    for (int i = 0; i < 4; ++i)
        if (SorgON[i] != kSourceAbsent) platform::setControlEnabled(w, kSourceBox[i], v);
    platform::setControlEnabled(w, kSkyPatches, v && ticked(w, kSourceBox[kSorgONSky]));
    platform::setControlEnabled(w, kSkyModel, v);
    showLimitLabel(w, v);
    if (v)
        showLimit(w);
    else
        showThreshold(w, Lmin);
    platform::setControlEnabled(w, kAnalyse, NSorg > 0);
    platform::setControlValue(w, kBodyPrecision, Prec4Sorg[0] + 1);
    if (SorgON[kSorgONLuminaires] != kSourceAbsent) platform::setControlEnabled(w, kBodyPrecision, v);
    DlgSetInt(w, kPasses, v ? 0 : 1);
}

// OK and OK with the automatic threshold: the settings from the controls, then the grids when
// the calculation starts afresh.
void accept(platform::WindowRef w, int32_t code) {
    const int32_t passes = std::max(DlgGetInt(w, kPasses), 0);
    MaxNReflex = passes;
    precSkyStep = platform::controlValue(w, kSkyPatches);
    const bool restart = ticked(w, kRestart);
    if (restart) code = kCalLightRestart;
    const double typed = DlgGetFloat(w, kThreshold);
    if (NReflex == 0 || restart) {
        const double limit = typed * unit2cm * unit2cm;
        Rmax = limit > 0.0 && std::isfinite(limit) ? static_cast<float>(limit) : kRmaxUnlimited;
        Lmin = 0.0;
    } else {
        Lmin = std::max(typed, 0.0) * 10000.0;
    }
    Calc_controllaDimensioni = ticked(w, kNearField) ? 1 : 0;
    Calc_conservaRisultati = ticked(w, kSave) ? 1 : 0;
    Prec4Sorg[0] = std::max(platform::controlValue(w, kBodyPrecision) - 1, 0);
    NoShadows = ticked(w, kNoShadows) ? 1 : 0;
    SkyModel = std::max(platform::controlValue(w, kSkyModel) - 1, 0);
    if (code == kCalLightThreshold) {
        Calc_ottimizzaLuminanza = 1;
        code = 1;
    } else {
        Calc_ottimizzaLuminanza = 0;
    }
    if (code == kCalLightRestart || (code == 1 && NReflex == 0)) {
        if (EraseVectors() == 2) {
            code = 2;
        } else if (DimVectors(1) == 0) {
            code = 2; // DimVectors has shown its alert
        } else {
            for (int i = 0; i < 4; ++i)
                if (SorgON[i] != kSourceAbsent) SorgON[i] = ticked(w, kSourceBox[i]) ? kSourceOn : kSourceOff;
        }
        // Discarding the results asked for their passes again; the calculation runs those typed.
        MaxNReflex = passes;
    }
    DlgQuit(w, code);
}

} // namespace

int32_t CalLightDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind == platform::WindowEventKind::Close) {
        DlgQuit(w, 2);
        return noErr;
    }
    const uint32_t c = event.command;
    if (c == fourCharCode("aper") || c == fourCharCode("skyc")) {
        const ControlID self =
            c == fourCharCode("aper") ? kSourceBox[kSorgONDaylight] : kSourceBox[kSorgONSky];
        const ControlID other =
            c == fourCharCode("aper") ? kSourceBox[kSorgONSky] : kSourceBox[kSorgONDaylight];
        // Daylight through openings and the sky go together.
        if (!ticked(w, self)) platform::setControlValue(w, other, 0);
        platform::setControlEnabled(w, kSkyPatches, ticked(w, self));
        return noErr;
    }
    if (c == fourCharCode("dire")) {
        restartChanged(w);
        return noErr;
    }
    if (c == fourCharCode("anlz")) {
        if (NReflex == 0 || ticked(w, kRestart)) {
            Rmax = CalcMaxBeamEfficacy();
            showLimit(w);
        } else {
            LuminV = DlgGetFloat(w, kThreshold);
            DlgQuit(w, kCalLightThreshold);
        }
        return noErr;
    }
    if (c == platform::kCommandOK || c == fourCharCode("opti")) {
        accept(w, c == platform::kCommandOK ? 1 : kCalLightThreshold);
        return noErr;
    }
    if (c == platform::kCommandCancel) {
        DlgQuit(w, 2);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t CalLightDlg() {
    for (;;) {
        DialogSpec dialog;
        dialog.windowName = "calc";
        dialog.remembered = &CalLightDlgR;
        dialog.handler = CalLightDlg_EventHandle;
        dialog.fill = CalLightDlg_Fill;
        dialog.focus = kPasses;
        progressCaption.clear();
        const int32_t exit = DlgRun(dialog);
        if (exit != kCalLightThreshold) return exit;
        if (LuminDlg() == 1) Lmin = static_cast<double>(LuminV) * 10000.0;
    }
}

void CalLightDlg_Reset() {
    CalLightDlgR = kRectNeverPlaced;
}
