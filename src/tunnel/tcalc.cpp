// The tunnel luminance calculation (see tcalc.h). The arithmetic keeps the precision of the
// method's reference figures: single precision where a value is stored, double where it says so.
#include "tunnel/tcalc.h"

#include "support/strings.h"

#include <cmath>

namespace {

constexpr float kPiF = 3.1415927f;
constexpr double kTransitionPower = -1.4;              // L(t) = Lth (1.9 + t)^-1.4
constexpr double kTransitionRoot = 0.7142857142857143; // 1 / 1.4
constexpr double kTransitionOffset = 1.9;              // s
constexpr double kAirDrag = 1250.0;                    // divisor of the air-drag term v^2 k
constexpr float kTwoG = 19.6f;                         // 9.8 + 9.8, m/s2
constexpr double kVeilConstant = 0.51; // polar-diagram constant with the unit of TinLum folded in
constexpr double kWindscreenShare = 0.4;

bool refuse(std::string *why, const std::string &text) {
    if (why) *why = text;
    return false;
}

int32_t refused(std::string *why, const std::string &text) {
    refuse(why, text);
    return kTunnelCalcRefused;
}

bool finiteAll(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

int speedClass(float v) {
    const float limits[kSpeedClasses - 1] = {40, 60, 80, 100, 120, 140};
    int c = 0;
    while (c < kSpeedClasses - 1 && !(v < limits[c]))
        ++c;
    return c;
}

float stoppingDistance(const TunnelDef &t) {
    const double v = t.speed / 3.6;
    const double k = double(1.15f) * 0.5 * double(0.35f) * double(2.1f);
    const float a = static_cast<float>(v * v * k);
    const float reaction = static_cast<float>(2.8 - 0.01 * t.speed);
    const float friction = Tfi[t.roadCondition == 0 ? 0 : 1][speedClass(t.speed)];
    const float d = static_cast<float>(a / kAirDrag) + kTwoG * (t.gradient + friction);
    return static_cast<float>(v * v / d + v * reaction);
}

bool parametersInRange(const TunnelDef &t, std::string *why) {
    std::string reason;
    if (!TunnelDef_CheckIndices(t, &reason)) return refuse(why, reason);
    if (!(t.speed > 0) || !std::isfinite(t.speed)) return refuse(why, "the speed must be above 0 km/h");
    if (t.keepSd && !(t.stoppingDistance > 0)) return refuse(why, "the stopping distance must be above 0 m");
    if (!(std::fabs(t.latitude) <= 90)) return refuse(why, "the latitude must be from -90 to 90 degrees");
    if (!(t.ltrEnd > 0)) return refuse(why, "the luminance at the end of the transition must be above 0");
    // Lit by the permanent lighting alone, the tunnel needs its interior level; the dialog makes Lth
    // equal to it.
    if (t.permanentOnly != 0 && !(t.lin > 0))
        return refuse(why, "the interior luminance must be above 0 cd/m2");
    // The transition falls from the threshold zone to the interior: ending it below the interior
    // level would make the required curve dip under the interior and jump back up to it.
    if (t.permanentOnly == 0 && t.ltrEnd < t.lin)
        return refuse(why, "the luminance at the end of the transition (" + FormatGeneral(t.ltrEnd, 6) +
                               " cd/m2) must not be below the interior luminance (" +
                               FormatGeneral(t.lin, 6) + " cd/m2)");
    if (!finiteAll({t.gradient, t.lseq, t.latm, t.qc, t.lth, t.stoppingDistance, t.lin, t.ltrEnd}))
        return refuse(why, "a value of the tunnel is not a number");
    return true;
}

} // namespace

void Tunnel_CalcLseqOf(TunnelDef *t, int16_t direction) {
    if (direction < 0 || direction >= kDirections) return;
    t->direction = direction;
    float sum = 0;
    for (int s = 0; s < kAdrianSectors; ++s)
        for (int r = 0; r < kAdrianRings; ++r) {
            const int16_t code = t->adrian[s][r];
            // Codes outside the table count as unassigned (the readers refuse them).
            if (code < 0 || code >= kSectorKinds) continue;
            sum = static_cast<float>(sum + kVeilConstant * TinLum[direction][code]);
        }
    t->lseq = sum;
}

void Tunnel_CalcLseq(int16_t direction) {
    Tunnel_CalcLseqOf(&TDEF, direction);
}

int32_t Tunnel_CalcParametersOf(TunnelDef *def, std::string *why) {
    if (!parametersInRange(*def, why)) return kTunnelCalcRefused;
    TunnelDef t = *def;
    const double v = t.speed / 3.6;
    if (!t.keepSd) t.stoppingDistance = stoppingDistance(t);
    if (!t.keepLseq) Tunnel_CalcLseqOf(&t, t.direction);
    t.lws = static_cast<float>(kWindscreenShare * t.lseq);
    if (!t.keepLatm)
        t.latm = static_cast<float>(t.stoppingDistance * 1.3 * (95.6 - 0.885714286 * t.latitude) /
                                    (kPiF * TinVis[t.visibility]));
    t.lv = (t.lseq + t.latm) + t.lws;
    if (!t.keepQc || !(t.qc > 0)) t.qc = Tqc[t.lightingSystem];
    if (!t.keepLth) {
        const float contrast = std::fabs(0.1f / (t.qc * kPiF) - 1.0f);
        t.lth = static_cast<float>(t.lv / (contrast * 6.0 - 1.0));
    }
    const float ratio = t.lth / t.ltrEnd;
    t.transitionLength =
        static_cast<float>((std::pow(double(ratio), kTransitionRoot) - kTransitionOffset) * v);
    t.thresholdSlope = static_cast<float>((1.0 - std::pow(kTransitionOffset, kTransitionPower)) * t.lth /
                                          (0.5 * t.stoppingDistance));
    // Lit by the permanent lighting alone there is no transition to lay out: with Lth at the
    // interior level (as the dialog sets it) the curve would end before it starts, so the
    // transition zone is then empty instead of refused.
    if (t.permanentOnly != 0 && !(t.transitionLength > 0 && std::isfinite(t.transitionLength)))
        t.transitionLength = 0;

    if (!(t.stoppingDistance > 0) || !std::isfinite(t.stoppingDistance))
        return refused(why, "the stopping distance of this speed and gradient is not above 0 m");
    if (!(t.lth > 0) || !std::isfinite(t.lth))
        return refused(why, "the threshold luminance is not above 0 cd/m2");
    if (!finiteAll({t.transitionLength, t.thresholdSlope, t.lv, t.latm}) ||
        (t.permanentOnly == 0 && !(t.transitionLength > 0)))
        return refused(why, "the luminance at the end of the transition (" + FormatGeneral(t.ltrEnd, 6) +
                                " cd/m2) must be below the start of the transition curve, " +
                                FormatGeneral(kTransitionStart * t.lth, 6) + " cd/m2 (0.407 x Lth)");
    *def = t;
    return 0;
}

int32_t Tunnel_CalcParameters(std::string *why) {
    return Tunnel_CalcParametersOf(&TDEF, why);
}

int32_t Tunnel_CalcStepsOf(TunnelDef *def, std::string *why) {
    TunnelDef t = *def;
    const int n = t.thresholdSteps, count = t.stepCount;
    std::string reason;
    if (!TunnelDef_CheckIndices(t, &reason)) return refused(why, reason);
    if (count < 1) return refused(why, "the tunnel needs from 1 to 20 sections");
    // Lit by the permanent lighting alone and without a transition zone, only the interior section
    // is used: it takes the interior level and the reinforcement sections keep their values.
    if (t.permanentOnly != 0 && t.transitionLength == 0) {
        if (!(t.lin >= 0) || !std::isfinite(t.lin))
            return refused(why, "the interior luminance is not a number");
        def->steps[0].xEnd = 0;
        def->steps[0].lReq = t.lin;
        return 0;
    }
    if (!(t.speed > 0) || !(t.stoppingDistance > 0) || !(t.transitionLength > 0) || !(t.lth > 0) ||
        !finiteAll({t.speed, t.stoppingDistance, t.transitionLength, t.lth, t.thresholdSlope, t.lin}))
        return refused(why,
                       "the tunnel's speed, stopping distance, transition or threshold luminance are not "
                       "computed");
    if (!(t.transitionExponent >= 1) || !std::isfinite(t.transitionExponent) ||
        !std::isfinite(t.firstStepExponent))
        return refused(why, "the transition exponent must be 1 or more");

    const float sd = t.stoppingDistance, tl = t.transitionLength, a = t.transitionExponent;
    TunnelStep *steps = t.steps;
    if (n > 0) {
        const float d = (sd * 0.5f) / static_cast<float>(n);
        steps[count].xEnd = d + 0.5f * sd;
        steps[count].lReq = t.lth;
        for (int i = count - 1; i >= count - n + 1; --i) {
            steps[i].lReq = steps[i + 1].lReq - t.thresholdSlope * d;
            steps[i].xEnd = steps[i + 1].xEnd + d;
        }
        steps[count - n].xEnd = sd;
    }
    const float p0 = static_cast<float>(std::pow(double(a), double(t.firstStepExponent)));
    const float dt = tl / (static_cast<float>(count - n - 1) + p0);
    const float r = static_cast<float>(1.0 / std::pow(double(tl), double(a) - 1.0));
    float s = 0;
    float u = static_cast<float>(r * std::pow(double(s), double(a)));
    for (int i = count - n; i >= 1; --i) {
        steps[i].lReq =
            static_cast<float>(t.lth * std::pow(u * 3.6 / t.speed + kTransitionOffset, kTransitionPower));
        s += i == count - n ? p0 * dt : dt;
        u = static_cast<float>(r * std::pow(double(s), double(a)));
        steps[i].xEnd = sd + u;
    }
    steps[1].xEnd = (sd + tl) + 1.0f;
    steps[0].xEnd = 0;
    steps[0].lReq = t.lin;
    for (int i = 0; i <= count; ++i)
        if (!finiteAll({steps[i].lReq, steps[i].xEnd}))
            return refused(why, "the sections of this transition are not finite");
    *def = t;
    return 0;
}

int32_t Tunnel_CalcSteps(std::string *why) {
    return Tunnel_CalcStepsOf(&TDEF, why);
}

std::vector<std::pair<float, float>> Tunnel_LimitCurve(const TunnelDef &t) {
    std::vector<std::pair<float, float>> curve;
    if (t.permanentOnly) return curve;
    const float sd = t.stoppingDistance, tl = t.transitionLength;
    curve.emplace_back(0.0f, t.lth);
    for (int i = 0; i < 10; ++i) {
        const float d = sd / 2 + static_cast<float>(i) * sd / 20;
        curve.emplace_back(d, t.lth - t.thresholdSlope * (d - sd / 2));
    }
    for (int i = 0; i <= 30; ++i) {
        const float time = static_cast<float>(i) * tl / 30;
        curve.emplace_back(
            sd + time,
            static_cast<float>(t.lth * std::pow(kTransitionOffset + 3.6 * time / t.speed, kTransitionPower)));
    }
    curve.emplace_back(sd + tl, t.lin);
    return curve;
}
