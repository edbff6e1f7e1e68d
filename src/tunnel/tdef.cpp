// The tunnel definition, its default and its byte-order conversion.
#include "tunnel/tdef.h"

#include <cstring>

namespace {
// Returns the record by value, so each of the two records below gets its own copy during static
// initialisation.
TunnelDef startupTunnel() {
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    return t;
}
// Built from startupTunnel and not from TDEF, which is defined further down and initialised later.
TunnelDef keptDefault = startupTunnel();
} // namespace

TunnelDef TDEF = startupTunnel();

const float Tfi[2][kSpeedClasses] = {{0.60f, 0.56f, 0.50f, 0.44f, 0.40f, 0.36f, 0.34f},
                                     {0.45f, 0.43f, 0.35f, 0.30f, 0.25f, 0.21f, 0.17f}};
const float Tqc[kLightingSystems] = {0.1f, 0.2f, 0.6f};
const float TinLum[kDirections][kSectorKinds] = {
    {8, 3, 3, 8, 15, 15, 2}, {12, 4, 2, 6, 10, 15, 2}, {16, 5, 1, 4, 5, 15, 2}};
const float TinVis[kVisibilityClasses] = {50, 20, 10, 5};
const float TinTan[10] = {1.0f, 1.5f, 2.0f, 2.9f, 4.0f, 5.8f, 8.3f, 12.0f, 18.0f, 28.4f};

namespace {
bool inRange(int value, int lo, int hi, const char *name, std::string *why) {
    // why is left alone on success but written without a null test on failure, so callers must
    // pass a real string.
    if (value >= lo && value <= hi) return true;
    *why = std::string(name) + " " + std::to_string(value) + " is not from " + std::to_string(lo) + " to " +
           std::to_string(hi);
    return false;
}
} // namespace

bool TunnelDef_CheckIndices(const TunnelDef &t, std::string *why) {
    // stepCount comes first because the next bound and the section loop rely on it. With 5
    // sections thresholdSteps may be 0 to 4; with 0 sections the bound is held at 0 instead of -1,
    // so a start-up record passes.
    if (!inRange(t.stepCount, 0, kTunnelSteps - 1, "the number of sections", why) ||
        !inRange(t.thresholdSteps, 0, t.stepCount > 0 ? t.stepCount - 1 : 0, "the threshold sections", why) ||
        !inRange(t.direction, 0, kDirections - 1, "the driving direction", why) ||
        !inRange(t.visibility, 0, kVisibilityClasses - 1, "the visibility class", why) ||
        !inRange(t.lightingSystem, 0, kLightingSystems - 1, "the lighting system", why) ||
        !inRange(t.pavement, 0, kPavements - 1, "the road surface", why) ||
        !inRange(t.placeIndex, 0, 255, "the place", why))
        return false;
    // Covers all 12 stored ring slots, including those beyond kAdrianRings.
    for (const auto &sector : t.adrian)
        for (int16_t code : sector)
            if (code != kAdrianUnassigned && !inRange(code, 0, kSectorKinds - 1, "the sector code", why))
                return false;
    // Section 0 is always checked; the cap on stepCount above keeps k within the 21 entries of
    // steps.
    for (int k = 0; k <= t.stepCount; ++k) {
        const TunnelStep &s = t.steps[k];
        if (!inRange(s.row, 1, 32767, "the catalogue row of a section", why) ||
            !inRange(s.rowsUsed, 0, 9, "the luminaire rows of a section", why))
            return false;
        for (int16_t on : s.rowOn)
            if (!inRange(on, 0, 1, "a row flag of a section", why)) return false;
    }
    return true;
}

void EndianCheck_TSP(TunnelStep *s) {
    EndianCheck_Map(s, kTunnelStepEndianMap);
}

void EndianCheck_TNL(TunnelDef *t) {
    EndianCheck_Map(t, kTunnelHeadEndianMap);
    for (TunnelStep &s : t->steps)
        EndianCheck_TSP(&s);
    EndianCheck_Map(t, kTunnelTailEndianMap);
}

void TunnelDef_StartupValues(TunnelDef *t) {
    // Clears the padding too, so a record stored whole carries no stray bytes.
    std::memset(t, 0, sizeof *t);
    // Catalogue rows count from 1; the 0 left by memset would fail TunnelDef_CheckIndices.
    for (TunnelStep &s : t->steps)
        s.row = 1;
    // 0 is itself a sector kind, so a cleared diagram would count as assigned.
    for (auto &sector : t->adrian)
        for (int16_t &code : sector)
            code = 255;
}

void TDEF_KeepAsDefault() {
    keptDefault = TDEF;
}

void TDEF_Reset() {
    TDEF = keptDefault;
}
