// Tunnel definition files (see tdeffile.h).
#include "tunnel/tdeffile.h"

#include "support/strings.h"
#include "tunnel/tcalc.h"

#include <cstring>
#include <sstream>

namespace {

enum class Field { I16, F32 };

struct TunnelKey {
    const char *name;
    Field field;
    std::size_t offset;
    double lo, hi;
    bool loOpen;
};

#define TKEY_I16(name, member, lo, hi)                                                                       \
    { name, Field::I16, offsetof(TunnelDef, member), lo, hi, false }
#define TKEY_F32(name, member, lo, hi, open)                                                                 \
    { name, Field::F32, offsetof(TunnelDef, member), lo, hi, open }

constexpr TunnelKey kKeys[] = {
    TKEY_I16("road_condition", roadCondition, 0, 1),
    TKEY_F32("gradient", gradient, -1, 1, false),
    TKEY_F32("speed", speed, 0, 300, true),
    TKEY_I16("keep_sd", keepSd, 0, 1),
    TKEY_F32("stopping_distance", stoppingDistance, 0, 1e4, true),
    TKEY_F32("latitude", latitude, -90, 90, false),
    TKEY_I16("visibility", visibility, 0, kVisibilityClasses - 1),
    TKEY_I16("direction", direction, 0, kDirections - 1),
    TKEY_I16("lighting_system", lightingSystem, 0, kLightingSystems - 1),
    TKEY_I16("keep_qc", keepQc, 0, 1),
    TKEY_F32("qc", qc, 0, 10, true),
    TKEY_I16("keep_lseq", keepLseq, 0, 1),
    TKEY_F32("lseq", lseq, 0, 1e5, false),
    TKEY_I16("keep_latm", keepLatm, 0, 1),
    TKEY_F32("latm", latm, 0, 1e5, false),
    TKEY_I16("keep_lth", keepLth, 0, 1),
    TKEY_F32("lth", lth, 0, 1e5, true),
    TKEY_F32("transition_end", ltrEnd, 0, 1e5, true),
    TKEY_F32("interior", lin, 0, 1e5, false),
    TKEY_I16("sections", stepCount, 1, kTunnelSteps - 1),
    TKEY_I16("threshold_sections", thresholdSteps, 0, kTunnelSteps - 2),
    TKEY_F32("transition_exponent", transitionExponent, 1, 100, false),
    TKEY_F32("first_step_exponent", firstStepExponent, -100, 100, false),
    TKEY_I16("permanent_only", permanentOnly, 0, 1),
};

#undef TKEY_I16
#undef TKEY_F32

constexpr const char *kSectorKey = "sector_"; // sector_0 .. sector_11

const TunnelKey *keyNamed(const std::string &name) {
    for (const TunnelKey &k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// The sector number of a "sector_S" key, or -1.
int sectorOf(const std::string &key) {
    for (int s = 0; s < kAdrianSectors; ++s)
        if (key == kSectorKey + std::to_string(s)) return s;
    return -1;
}

// Nine ring codes, blank-separated: 0..6 a sector kind, '-' unassigned.
bool readSector(const WizardParams &p, const std::string &key, const std::string &value, int16_t *rings,
                std::string *error) {
    std::istringstream in(value);
    std::string word;
    int r = 0;
    while (in >> word) {
        if (r == kAdrianRings) return WizardParams_Fail(p, key, "has more than 9 ring codes", error);
        if (word == "-") {
            rings[r++] = kAdrianUnassigned;
        } else if (word.size() == 1 && word[0] >= '0' && word[0] < '0' + kSectorKinds) {
            rings[r++] = static_cast<int16_t>(word[0] - '0');
        } else {
            return WizardParams_Fail(p, key, "\"" + word + "\" is not a sector kind 0 to 6 or -", error);
        }
    }
    if (r != kAdrianRings) return WizardParams_Fail(p, key, "needs 9 ring codes", error);
    return true;
}

std::string fixed(double v, int decimals = 2) {
    return FormatFixed(v, decimals);
}

} // namespace

bool TunnelDef_ReadParams(const WizardParams &p, TunnelDef *def, std::string *error) {
    TunnelDef t = *def;
    auto *bytes = reinterpret_cast<unsigned char *>(&t);
    for (const auto &[key, value] : p.values) {
        if (const int s = sectorOf(key); s >= 0) {
            if (!readSector(p, key, value, t.adrian[s], error)) return false;
            continue;
        }
        const TunnelKey *k = keyNamed(key);
        if (!k) return WizardParams_Fail(p, key, "is not a key of a tunnel definition", error);
        double v = 0;
        if (!WizardParams_Number(p, key, k->lo, k->hi, k->loOpen, k->field == Field::I16, &v, error))
            return false;
        if (k->field == Field::I16) {
            const auto i = static_cast<int16_t>(v);
            std::memcpy(bytes + k->offset, &i, sizeof i);
        } else {
            const auto f = static_cast<float>(v);
            std::memcpy(bytes + k->offset, &f, sizeof f);
        }
    }
    if (t.thresholdSteps > t.stepCount - 1)
        return WizardParams_Fail(p, "threshold_sections", "must be below the number of sections", error);
    std::string why;
    if (Tunnel_CalcParametersOf(&t, &why) != 0 || Tunnel_CalcStepsOf(&t, &why) != 0) {
        *error = p.file + ": " + why;
        return false;
    }
    *def = t;
    return true;
}

std::string TunnelDef_Summary(const TunnelDef &t) {
    const float sd = t.stoppingDistance, tl = t.transitionLength;
    std::string out;
    auto line = [&out](const std::string &key, const std::string &value) {
        out += key + ": " + value + "\n";
    };
    line("stopping_distance_m", fixed(sd));
    line("lseq_cd_m2", fixed(t.lseq));
    line("latm_cd_m2", fixed(t.latm));
    line("lws_cd_m2", fixed(t.lws));
    line("lv_cd_m2", fixed(t.lv));
    line("qc", fixed(t.qc, 3));
    line("lth_cd_m2", fixed(t.lth));
    line("lin_cd_m2", fixed(t.lin));
    line("transition_end_cd_m2", fixed(t.ltrEnd));
    line("transition_length_m", fixed(tl));
    line("threshold_slope_cd_m2_per_m", fixed(t.thresholdSlope, 4));
    line("zone threshold", "from 0.00 m to " + fixed(sd) + " m");
    line("zone transition", "from " + fixed(sd) + " m to " + fixed(sd + tl) + " m");
    line("zone interior", "from " + fixed(sd + tl) + " m");
    float from = 0;
    for (int k = t.stepCount; k >= 1; --k) {
        const TunnelStep &s = t.steps[k];
        line("section " + std::to_string(k),
             "from " + fixed(from) + " m to " + fixed(s.xEnd) + " m required_cd_m2 " + fixed(s.lReq));
        from = s.xEnd;
    }
    line("section 0", "from " + fixed(from) + " m required_cd_m2 " + fixed(t.steps[0].lReq));
    for (const auto &[d, l] : Tunnel_LimitCurve(t))
        line("curve", fixed(d) + " m " + fixed(l) + " cd_m2");
    return out;
}
