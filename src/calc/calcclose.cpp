// The calculation's monitors, its cancel poll and close, and the graphic scale.
#include "calc/calcclose.h"

#include "calc/calcsettings.h"
#include "calc/occlusion.h"
#include "calc/refill.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/progdlg.h"
#include "support/unicode.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Steps of the progress window's bar.
constexpr int32_t kMonitorSteps = 1000;

// Shows nothing and never stops.
class SilentMonitor final : public CalcMonitor {
public:
    void Report(double, const std::string &) override {}
    bool StopRequested() override { return false; }
    int32_t StopChoice() override { return kCalcGoOn; }
    void Close(const std::string &, bool) override {}
};

SilentMonitor silentMonitor;
// Not owned. It starts at the silent monitor, so CalcEvent and CalcExit can use it without a null
// check.
CalcMonitor *currentMonitor = &silentMonitor;

// The model as it was before SetGScale scaled it, kept so that scaling back restores it exactly.
struct HeldModel {
    bool held = false;
    double factor = 1.0; // the product of the factors applied since
    std::vector<Point3D> points;
    std::vector<Sys3D> sorgs, faces, objts, minis, camrs;
};
HeldModel heldModel;

void scaleOrigin(Sys3D &s, double k) {
    s.OX = static_cast<float>(s.OX * k);
    s.OY = static_cast<float>(s.OY * k);
    s.OZ = static_cast<float>(s.OZ * k);
    UcsAllign(&s);
}

// The tables count from 1, so entry 0 stays unused and the size is n + 1, which heldMatchesModel
// relies on.
template <class Table, class Get> void keepFrames(std::vector<Sys3D> &out, Table &table, int32_t n, Get get) {
    out.resize(static_cast<std::size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i)
        out[static_cast<std::size_t>(i)] = get(table[i]);
}

template <class Table, class Get>
void restoreFrames(const std::vector<Sys3D> &in, Table &table, int32_t n, Get get) {
    for (int32_t i = 1; i <= n; ++i)
        get(table[i]) = in[static_cast<std::size_t>(i)];
}

// Only the counts are compared, since restoreModel copies by index; values edited while the model
// is held are overwritten by the copy.
bool heldMatchesModel() {
    const auto is = [](const std::vector<Sys3D> &v, int32_t n) {
        return v.size() == static_cast<std::size_t>(n) + 1;
    };
    return heldModel.points.size() == PtWd.size() && is(heldModel.sorgs, NSorg) &&
           is(heldModel.faces, NFace) && is(heldModel.objts, NObjt) && is(heldModel.minis, NMini) &&
           is(heldModel.camrs, NCamr);
}

// Has to run before scaleModel touches anything, or the copy would hold scaled coordinates.
void holdModel() {
    heldModel.points.assign(PtWd.begin(), PtWd.end());
    keepFrames(heldModel.sorgs, Sorg, NSorg, [](SORG &s) { return s.Bucs; });
    keepFrames(heldModel.faces, Face, NFace, [](FACE &f) { return f.ucs; });
    keepFrames(heldModel.objts, Objt, NObjt, [](OBJT &o) { return o.ucs; });
    keepFrames(heldModel.minis, Mini, NMini, [](MINI &m) { return m.ucs; });
    keepFrames(heldModel.camrs, Camr, NCamr, [](CAMR &c) { return c.ucs; });
    heldModel.held = true;
    heldModel.factor = 1.0;
}

// Call only when heldMatchesModel is true: the points are copied into PtWd without resizing it.
// Putting the saved floats back avoids the rounding that multiplying by the inverse factor would
// leave.
void restoreModel() {
    std::copy(heldModel.points.begin(), heldModel.points.end(), PtWd.begin());
    restoreFrames(heldModel.sorgs, Sorg, NSorg, [](SORG &s) -> Sys3D & { return s.Bucs; });
    restoreFrames(heldModel.faces, Face, NFace, [](FACE &f) -> Sys3D & { return f.ucs; });
    restoreFrames(heldModel.objts, Objt, NObjt, [](OBJT &o) -> Sys3D & { return o.ucs; });
    restoreFrames(heldModel.minis, Mini, NMini, [](MINI &m) -> Sys3D & { return m.ucs; });
    restoreFrames(heldModel.camrs, Camr, NCamr, [](CAMR &c) -> Sys3D & { return c.ucs; });
    WorldPointsMoved();
    heldModel = HeldModel{};
    CalcGridScale = 1.0f;
}

void scaleModel(double s) {
    for (int32_t i = 1; i <= NPunt && static_cast<std::size_t>(i) < PtWd.size(); ++i) {
        Point3D &p = PtWd[static_cast<std::size_t>(i)];
        p = Point3D{static_cast<float>(p.x * s), static_cast<float>(p.y * s), static_cast<float>(p.z * s)};
    }
    WorldPointsMoved();
    for (int32_t i = 1; i <= NSorg; ++i)
        scaleOrigin(Sorg[i].Bucs, s);
    for (int32_t i = 1; i <= NFace; ++i)
        scaleOrigin(Face[i].ucs, s);
    for (int32_t i = 1; i <= NObjt; ++i)
        scaleOrigin(Objt[i].ucs, s);
    for (int32_t i = 1; i <= NMini; ++i)
        scaleOrigin(Mini[i].ucs, s);
    // Bounded by the table size kCamrMax as well as by the camera count.
    for (int32_t i = 1; i <= NCamr && i <= kCamrMax; ++i)
        scaleOrigin(Camr[static_cast<std::size_t>(i)].ucs, s);
    // Accumulates over successive calls: 0.1 and then 0.1 again leaves 0.01.
    CalcGridScale = static_cast<float>(CalcGridScale * s);
}

} // namespace

void ProgressCalcMonitor::Report(double fraction, const std::string &stage) {
    progress_.setFraction(fraction);
    progress_.setStage(stage);
}

ProgDlgCalcMonitor::ProgDlgCalcMonitor() {
    ShowHideFloaters(0);
    ShowHideMenus(0);
    open_ =
        ProgDlgOpen(kMonitorSteps, Utf8ToMacRoman(platform::localizedString("Message22")).c_str()) == noErr;
}

// Harmless after an explicit Close, because open_ and hidden_ are already false by then.
ProgDlgCalcMonitor::~ProgDlgCalcMonitor() {
    Close(std::string(), false);
}

// Call at the start of every stage, with now in seconds. The finished stage is measured before its
// start time and kind are overwritten. With passes beginning at 10, 30 and 45, the call at 30
// records nothing, as only the first pass has ended, and the call at 45 sets lastPass_ to 15.
void CalcTimeLeft::Begin(double now, bool reflectionPass, int32_t laterPasses) {
    // The pass that ends here is a measure of those to come, unless it was the run's first.
    if (started_ && pass_ && passesBegun_ >= 2) lastPass_ = std::max(now - stageStart_, 0.0);
    started_ = true;
    stageStart_ = now;
    pass_ = reflectionPass;
    if (reflectionPass) ++passesBegun_;
    later_ = std::max(laterPasses, 0);
}

// Returns -1 while no estimate is possible. Otherwise it adds the rest of the running stage to the
// later passes: 12 s left in this stage, two passes to come and a last pass of 15 s give 12 + 2 *
// 15 = 42.
double CalcTimeLeft::Seconds(double now, double fraction) const {
    if (!started_) return -1;
    const double spent = std::max(now - stageStart_, 0.0);
    // The whole of the running stage at its own pace, once it has done enough to be timed.
    const double left = ProgressRemainingSeconds(fraction, spent);
    const double whole = left >= 0 ? spent + left : -1;
    double perPass = lastPass_;
    // While the second pass runs, no earlier pass has been measured, so its own projected length
    // stands in: 4 s spent and 16 s left make 20 s per pass.
    if (perPass < 0 && pass_ && passesBegun_ >= 2) perPass = whole;
    // The running stage: at its own pace, or at the last pass's when it is a pass too short to be
    // timed by itself.
    double stage = left;
    if (stage < 0 && pass_ && lastPass_ >= 0) stage = std::max(lastPass_ - spent, 0.0);
    if (stage < 0) return -1;
    if (later_ == 0) return stage;
    if (perPass < 0) return -1;
    return stage + later_ * perPass;
}

void ProgDlgCalcMonitor::Report(double fraction, const std::string &stage) {
    if (!open_) return;
    // Written so that a fraction that is not a number fails the first comparison and counts as 0.
    const double f = fraction > 0.0 ? (fraction < 1.0 ? fraction : 1.0) : 0.0;
    const auto target = static_cast<int32_t>(std::lround(f * kMonitorSteps));
    if (target != shownSteps_) {
        // The dialog is given the change, not the position: going from 0.25 to 0.3 passes 50
        // steps, so shownSteps_ must follow each update.
        ProgDlgUpdate(target - shownSteps_, -1);
        shownSteps_ = target;
    }
    ProgDlgSetStage(stage);
    if (staged_) {
        // Converts the overall fraction to one within the stage: with base 0.2 and span 0.4, 0.3
        // becomes 0.25. A stage without a span counts as finished.
        const double inStage = span_ > 0 ? (f - base_) / span_ : 1.0;
        ProgDlgSetTimeLeft(timeLeft_.Seconds(static_cast<double>(SteadyMilliseconds()) / 1000.0,
                                             std::clamp(inStage, 0.0, 1.0)));
    }
}

// Until this is first called, Report shows no remaining time.
void ProgDlgCalcMonitor::BeginStage(double base, double span, bool reflectionPass, int32_t laterPasses) {
    staged_ = true;
    base_ = base;
    span_ = span;
    timeLeft_.Begin(static_cast<double>(SteadyMilliseconds()) / 1000.0, reflectionPass, laterPasses);
}

bool ProgDlgCalcMonitor::StopRequested() {
    return open_ && ProgDlgEvent() == kProgCancel;
}

int32_t ProgDlgCalcMonitor::StopChoice() {
    switch (CautionAlertKey3("Message6", "SafeRefl", "No")) {
    case 1:
        return kCalcDiscardPass;
    case 2:
        return kCalcKeepPass;
    // Any answer but the first two buttons lets the calculation continue.
    default:
        return kCalcGoOn;
    }
}

// Can be called repeatedly: open_ guards the dialog and hidden_ the palettes and menus, so each is
// dealt with once.
void ProgDlgCalcMonitor::Close(const std::string &message, bool wait) {
    if (open_) ProgDlgClose(Utf8ToMacRoman(message).c_str(), wait ? 1 : 0);
    open_ = false;
    // Also when the progress window could not be opened: the palettes and menus come back.
    if (!hidden_) return;
    hidden_ = false;
    ShowHideFloaters(1);
    ShowHideMenus(1);
}

CalcMonitor &SilentCalcMonitor() {
    return silentMonitor;
}

CalcMonitor &CurrentCalcMonitor() {
    return *currentMonitor;
}

// The monitor must outlive the scope. Nested scopes each put back the one they replaced.
CalcMonitorScope::CalcMonitorScope(CalcMonitor &monitor) : previous_(currentMonitor) {
    currentMonitor = &monitor;
}

CalcMonitorScope::~CalcMonitorScope() {
    currentMonitor = previous_;
}

// The user is asked for a choice only after a stop request, and any answer other than keep or
// discard becomes kCalcGoOn.
int32_t CalcEvent() {
    if (!currentMonitor->StopRequested()) return kCalcGoOn;
    const int32_t choice = currentMonitor->StopChoice();
    return choice == kCalcKeepPass || choice == kCalcDiscardPass ? choice : kCalcGoOn;
}

int32_t CalcExit(const char *text, int32_t code) {
    if (code == kCalcKeepPass) {
        // Counted first, because the refill below is given the new pass number.
        ++NReflex;
        if (TresholdOK) RefillLux(NReflex);
        FileToSave(1);
    } else if (code == kCalcDiscardPass) {
        RefillLux(-1);
    }
    // Undoes the scaling before the view is drawn. With a scale of 0.01 the factor is 100, the
    // product returns to 1 and SetGScale restores the held model; with a scale of 1 nothing
    // happens.
    if (code > 0) SetGScale(1.0 / CalcScale());
    const std::string message = text != nullptr ? text : "";
    currentMonitor->Close(message, ConfirmON != 0 && !message.empty());
    DrawView(View, 1);
    FreeBoxes();
    return 0;
}

// Falls back to 1 for a zero, negative or non-finite GScale, so CalcExit can take the reciprocal.
float CalcScale() {
    return std::isfinite(GScale) && GScale > 0.0f ? GScale : 1.0f;
}

// The first effective factor saves the model before scaling it; later ones only multiply into the
// running product, so the copy stays the unscaled original. Zero, negative, non-finite and unit
// factors are ignored.
void SetGScale(double s) {
    if (!(std::isfinite(s) && s > 0.0) || s == 1.0) return;
    if (heldModel.held) {
        const double product = heldModel.factor * s;
        // The tolerance absorbs rounding in a factor times its reciprocal, which need not give
        // exactly 1.
        if (std::fabs(product - 1.0) < 1e-6) {
            if (heldMatchesModel()) {
                restoreModel();
                return;
            }
            // The tables changed meanwhile (no calculation does that): scale what is there.
            scaleModel(s);
            heldModel = HeldModel{};
            CalcGridScale = 1.0f;
            return;
        }
        heldModel.factor = product;
    } else {
        holdModel();
        heldModel.factor = s;
    }
    scaleModel(s);
}

bool ModelScaled() {
    return heldModel.held;
}

// Drops the saved copy without restoring it, so coordinates that are scaled at this moment stay
// scaled.
void CalcClose_Reset() {
    heldModel = HeldModel{};
    CalcGridScale = 1.0f;
    currentMonitor = &silentMonitor;
}
