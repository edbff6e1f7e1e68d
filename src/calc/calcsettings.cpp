// Settings and run state of the lighting calculation, their defaults and start-up preferences,
// and the basis of the proposed influence limit.
#include "calc/calcsettings.h"

#include "calc/direct.h"
#include "calc/resultgrids.h"
#include "calc/roadglare.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "support/prefs.h"
#include "support/strings.h"

#include <charconv>
#include <cmath>
#include <cstring>

int32_t MaxNReflex = 0;
double Lmin = 0.0;
int32_t TresholdOK = 0;
float PMaxResid = 1.0f;
int32_t SorgON[10] = {};
int32_t Prec4Sorg[5] = {};
float Step4Sorg[3] = {50.0f, 25.0f, 10.0f}; // cm; kept equal to kDefaultStep4Sorg
int32_t precSkyStep = 0;
int32_t SkyModel = 0;
float Rmax = kRmaxUnlimited;
float RmaxSpare = 0.0f;
int32_t NoShadows = 0;
int16_t Calc_controllaDimensioni = 1;
int16_t Calc_conservaRisultati = 1;
int32_t Calc_numeroRiflessioni = 4;
float Calc_sogliaLuminanza = 0.5f;
int32_t Calc_ottimizzaLuminanza = 0;
float LuminF[kLuminBins + 1] = {};
uint8_t MLyer4calc[32] = {};
float GScale = 1.0f;
float GRmult = 1.0f;
float Qo[8] = {0.10f, 0.07f, 0.07f, 0, 0, 0, 0, 0}; // kept equal to kDefaultQo

namespace {

// Body sample steps of precisions 0, 1 and 2 before the preferences are read (the shipped
// preferences' values), cm.
constexpr float kDefaultStep4Sorg[3] = {50.0f, 25.0f, 10.0f};
// q0 of the road reflection tables before the preferences are read: C1, C2, and the R table.
constexpr float kDefaultQo[8] = {0.10f, 0.07f, 0.07f, 0, 0, 0, 0, 0};

} // namespace

float CalcMaxBeamEfficacy() {
    double best = 0.0;
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        const double flux = static_cast<double>(s.lumen) * s.manut * 1000.0 * s.Lnum;
        if (!(flux > 0.0) || !std::isfinite(flux)) continue;
        const auto inTable = [](int32_t p) { return p >= 0 && static_cast<std::size_t>(p) < PtWd.size(); };
        if (!inTable(s.Bn0) || !inTable(s.Bn1)) continue;
        const Point3D &a = PtWd[static_cast<std::size_t>(s.Bn0)];
        const Point3D &b = PtWd[static_cast<std::size_t>(s.Bn1)];
        const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
        const double v = (dx * dx + dy * dy + dz * dz) / flux;
        if (v > best) best = v;
    }
    return static_cast<float>(best);
}

void CalcSettings_PassesDiscarded() {
    if (NReflex > 0) MaxNReflex = MaxNReflex > 0 ? MaxNReflex - 1 : 0;
    NReflex = 0;
    SorgON[kSorgONPartial] = 0;
}

bool CalcResults_Partial() {
    return NReflex > 0 && SorgON[kSorgONPartial] == 1;
}

void CalcSettings_NoResultsRead() {
    CalcSettings_PassesDiscarded();
}

void CalcSettings_Reset() {
    MaxNReflex = 0;
    Lmin = 0.0;
    TresholdOK = 0;
    PMaxResid = 1.0f;
    for (int32_t &w : SorgON)
        w = kSourceAbsent;
    for (int32_t &w : Prec4Sorg)
        w = 0;
    for (int p = 0; p < 3; ++p)
        Step4Sorg[p] = kDefaultStep4Sorg[p];
    precSkyStep = 0;
    SkyModel = 0;
    Rmax = kRmaxUnlimited;
    RmaxSpare = 0.0f;
    NoShadows = 0;
    Calc_controllaDimensioni = 1;
    Calc_conservaRisultati = 1;
    Calc_numeroRiflessioni = 4;
    Calc_sogliaLuminanza = 0.5f;
    Calc_ottimizzaLuminanza = 0;
    for (float &f : LuminF)
        f = 0.0f;
    std::memset(MLyer4calc, 0, sizeof MLyer4calc);
    GScale = 1.0f;
}

void CalcStartValues_Reset() {
    GRmult = 1.0f;
    RoadGlare_Reset();
    Direct_Reset();
    std::memcpy(Qo, kDefaultQo, sizeof Qo);
    BPath_Free();
}
