// The reinforcement optimisation (see toptim.h).
#include "tunnel/toptim.h"

#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "calc/resultgrids_hold.h"
#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/rgnhandles.h"
#include "persist/undo.h"
#include "results/road.h"
#include "shell/alerts.h"
#include "shell/layers.h"
#include "support/strings.h"
#include "tunnel/tbuild.h"
#include "tunnel/tdef.h"
#include "wizards/roadgrid.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kTestRoadColour = 252;

// The calculation settings a trial depends on besides the body precision: the sources switched
// on, the graphic scale and the influence limit. The trials set their own and put the project's
// back.
struct TrialSettings {
    int32_t sources[kSorgONPartial + 1]; // the source groups and the mark of partial results
    float scale;
    float limit;
    int32_t passes; // the passes the project asks for: each trial stores its own 0
    TrialSettings() : scale(GScale), limit(Rmax), passes(MaxNReflex) {
        std::copy(SorgON, SorgON + kSorgONPartial + 1, sources);
    }
    static void forTrials() {
        SorgON[kSorgONDaylight] = SorgON[kSorgONSky] = SorgON[kSorgONSun] = kSourceAbsent;
        SorgON[kSorgONLuminaires] = kSourceOn;
        GScale = 1;
        Rmax = kRmaxUnlimited;
    }
    void restore() const {
        std::copy(std::begin(sources), std::end(sources), SorgON);
        GScale = scale;
        Rmax = limit;
        MaxNReflex = passes;
    }
};

int32_t evaluateDirect(float *Lm, float *Uo, float *Ul) {
    CalcRunOptions options;
    options.passes = 0;
    options.allowSave = false;
    if (CalLight(SilentCalcMonitor(), options).status != CalcRunStatus::kDone) return 1;
    float lm[kRoadObserversMax + 1] = {}, uo[kRoadObserversMax + 1] = {}, ul[kRoadObserversMax + 1] = {};
    const int32_t r =
        ResultValue_RoadCalc(1, nullptr, nullptr, nullptr, lm, nullptr, nullptr, uo, ul, nullptr);
    *Lm = lm[0];
    *Uo = uo[0];
    *Ul = ul[0];
    return r;
}

// The test road one spacing long lit by seven luminaires per row used, on a cleared model.
bool buildTestModel(const TunnelDef &t, int16_t s, float sp) {
    Wizard_ClearModel();
    if (Face.Resize(2) != noErr || SetPointHSize(5) != noErr) return false;
    const double W = 100.0 * (t.walkLeft + t.walkRight + t.lanes * static_cast<double>(t.laneWidth));
    const auto yLo = static_cast<float>(100.0 * t.walkLeft - 0.5 * W);
    const auto yHi = static_cast<float>(0.5 * W - 100.0 * t.walkRight);
    const float h = -0.5f * sp, e = 0.5f * sp;
    const Point3D corners[4] = {{h, yLo, 0}, {e, yLo, 0}, {e, yHi, 0}, {h, yHi, 0}};
    for (const Point3D &c : corners)
        (void)AppendPt3D(c);
    ++NFace;
    FACE &f = Face[1];
    FaceToFace(&Face[0], &f, 1);
    ChooseGrid(sp, static_cast<float>(100.0 * t.lanes * t.laneWidth), 0, t.standard, t.lanes, &f);
    f.laneW = 100 * t.laneWidth;
    f.laneN = t.lanes;
    f.walkL = 100 * t.walkLeft;
    f.walkR = 100 * t.walkRight;
    f.qo = t.q0;
    f.user = t.pavement == 0 ? 8 : 16;
    f.colUP = f.colDN = kTestRoadColour;
    f.layer = 0;
    f.vertices[0] = 4;
    for (uint16_t k = 1; k <= 4; ++k)
        f.vertices[k] = k;
    f.holes[0] = 0;
    f.vis = 1;
    SetLocUCS(&f.ucs, &PtWd[1], &PtWd[2], &PtWd[3]);
    Point3D centre{};
    GravityPt3D(&centre, &PtWd[1], 4);
    if (t.standard == 3) centre.x -= 0.5f * static_cast<float>(std::abs(f.grid0));
    f.ucs.OX = centre.x;
    f.ucs.OY = centre.y;
    f.ucs.OZ = centre.z;
    UcsAllign(&f.ucs);
    f.rgn = NewRgnHandle();
    (void)Tunnel_BuildSorgRinf(s, -3 * sp, 3 * sp, sp);
    return true;
}

bool canOptimise(const TunnelDef &t, int16_t s) {
    std::string why;
    if (!TunnelDef_CheckIndices(t, &why) || s < 0 || s > t.stepCount) return false;
    const TunnelStep &st = t.steps[s];
    return std::isfinite(st.spacing) && st.spacing > 0 && st.spacing < 1e3f && std::isfinite(st.lReq) &&
           st.lReq > 0 && st.rowsUsed >= 1 && t.lanes >= 1 && t.lanes <= 100 && t.laneWidth > 0 &&
           t.laneWidth < 1e2f && t.walkLeft >= 0 && t.walkRight >= 0 && t.walkLeft < 1e3f &&
           t.walkRight < 1e3f && std::isfinite(t.steps[0].lCalc);
}

} // namespace

std::string Tunnel_OptimProgressText(float spacingCm, int32_t rows) {
    const double m = 0.01 * static_cast<double>(spacingCm);
    std::string text = FormatFixed(m, spacingCm < 100 ? 2 : 0);
    while (text.size() < 3)
        text.insert(text.begin(), ' ');
    text += "m ";
    text.append(static_cast<std::size_t>(std::max(rows, 0)), '|');
    return text;
}

TunnelOptimResult Tunnel_RinfOptimize(int16_t s, const TunnelOptimHooks &hooks) {
    TunnelOptimResult out;
    if (!canOptimise(TDEF, s)) return out;
    const auto evaluate = hooks.evaluate ? hooks.evaluate : evaluateDirect;
    // The trials rebuild the model and calculate it: keep the user's project and its results to
    // put them back. The results go aside with the model they belong to, so that the project never
    // holds the grids of a trial's road with its own faces (a save then writes cells its results
    // do not have).
    std::vector<uint8_t> project;
    const int32_t changed = Changed;
    if (Undo_WriteSnapshot(&project) != noErr) {
        out.status = TunnelOptimStatus::kNoMemory;
        return out;
    }
    HeldResults results;
    ResultGrids_Hold(&results);
    const TunnelDef t = TDEF;
    const TunnelStep &st = t.steps[s];
    out.before = st;
    tunnel::tSorg.on = 1;
    tunnel::tSorg.vis = 1;
    tunnel::tSorg.layer = NLyer >= 4 ? 4 : 1;
    tunnel::tSorg.manut = t.maintenance;

    float sp = 100 * st.spacing;
    float delta = sp * static_cast<float>(st.rowsUsed + 10) * 0.025f;
    std::minstd_rand restart(12345);
    const TrialSettings settings;
    TrialSettings::forTrials();
    bool accepted = false;
    float keepSpacing = 0, keepLm = 0, keepUo = 0, keepUl = 0;
    out.status = TunnelOptimStatus::kExhausted;
    for (int32_t iteration = 1; iteration <= kTunnelOptimMaxIterations; ++iteration) {
        out.iterations = iteration;
        out.spacing = sp;
        if (!buildTestModel(t, s, sp)) {
            out.status = TunnelOptimStatus::kNoMemory;
            break;
        }
        float Lm = 0, Uo = 0, Ul = 0;
        if (evaluate(&Lm, &Uo, &Ul) != 0) {
            out.status = TunnelOptimStatus::kNoRoad;
            break;
        }
        if (s > 0) Lm += t.steps[0].lCalc;
        const float ratio = Lm / st.lReq;
        if (ratio >= 1 && ratio <= 1.01f) {
            keepSpacing = 10 * std::floor(0.1f * sp);
            keepLm = Lm, keepUo = 0.01f * Uo, keepUl = 0.01f * Ul;
            accepted = true;
            out.status = TunnelOptimStatus::kAccepted;
            break;
        }
        if ((ratio < 1 && delta > 0) || (ratio > 1 && delta < 0)) delta = -0.5f * delta;
        sp += delta;
        if (!(sp > 0)) {
            const auto r = static_cast<float>(restart() % 9000 + 1000); // four digits: 10 to 100 m
            sp = r;
        }
        if (hooks.poll && hooks.poll(iteration, sp, Tunnel_OptimProgressText(sp, st.rowsUsed).c_str())) {
            out.status = TunnelOptimStatus::kCancelled;
            break;
        }
    }
    settings.restore();
    UndoRedo_Load(project);
    ResultGrids_Restore(std::move(results));
    Changed = changed;
    if (accepted) {
        TunnelStep &dst = TDEF.steps[s];
        dst.spacing = 0.01f * keepSpacing;
        dst.lCalc = keepLm;
        dst.uo = keepUo;
        dst.ul = keepUl;
        FileToSave(1);
    }
    return out;
}

namespace {

// The symmetric row patterns: for 1..9 rows used, the rows (0..8, row 4 the middle) that carry
// luminaires.
constexpr int16_t kRowPatterns[9][9] = {
    {0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 1, 0, 0},
    {0, 1, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 1, 1, 0, 1, 1, 1, 0},
    {1, 1, 1, 0, 1, 0, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1},
};

} // namespace

int16_t Tunnel_RinfCheckStep(int16_t section, float ratio, const float *spacing, int16_t *status) {
    if (section < 0 || section >= kTunnelSteps || spacing == nullptr || status == nullptr) return 0;
    TunnelStep &step = TDEF.steps[section];
    const int32_t rows = step.rowsUsed;
    const bool wide = 100.0f * TDEF.minSpacing <= *spacing;
    int16_t result = 0;
    if (wide && ratio > 1.5f)
        result = -1;
    else if (!wide)
        result = 1;
    else
        return 0;
    *status = 0;
    const int32_t target = rows + result;
    if (target < 1 || target > 9) {
        SysBeep();
        *status = 21;
        return static_cast<int16_t>(2 * result);
    }
    if (*status == 0) {
        for (int j = 0; j < 9; ++j)
            step.rowOn[j] = kRowPatterns[target - 1][j];
        step.rowsUsed = static_cast<int16_t>(target);
    }
    return result;
}
