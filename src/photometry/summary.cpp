// Photometric summary: zonal flux, cumulative fluxes, light output ratio, CIE flux class and the
// IES zonal-cavity utilisation factors of a luminaire's candela table.
#include "photometry/summary.h"

#include "support/numeric.h"

#include <cmath>
#include <cstring>

const double IE_A[9] = {0, 0.041, 0.070, 0.100, 0.136, 0.190, 0.315, 0.640, 2.100};
const double IE_B[9] = {0, 0.98, 1.05, 1.12, 1.16, 1.25, 1.25, 1.25, 0.80};

const double IE_Cosine[37] = {1.000000,  0.996195,  0.984808,  0.965926,  0.939693,  0.906308,  0.866025,
                              0.819152,  0.766044,  0.707107,  0.642788,  0.573576,  0.500000,  0.422618,
                              0.342020,  0.258819,  0.173648,  0.087156,  0.000000,  -0.087156, -0.173648,
                              -0.258819, -0.342020, -0.422618, -0.500000, -0.573576, -0.642788, -0.707107,
                              -0.766044, -0.819152, -0.866025, -0.906308, -0.939693, -0.965926, -0.984808,
                              -0.996195, -1.000000};

const float rI[kRoomIndexes] = {0.6f, 0.8f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f};

const float Cr[kReflectanceSets] = {0.7f, 0.8f, 0.8f, 0.5f, 0.5f, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f, 0.3f, 0.0f};
const float Wr[kReflectanceSets] = {0.5f, 0.5f, 0.3f, 0.5f, 0.3f, 0.8f, 0.5f, 0.3f, 0.5f, 0.3f, 0.3f, 0.0f};
const float Fr[kReflectanceSets] = {0.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.0f};

namespace {

constexpr int kGammasPerZone = 10;           // one-degree steps of the table in a 10-degree zone
constexpr double kTwoPi = 6.283185307179586; // the full circle of C-planes, radians
constexpr double kDegree = kTwoPi / 360.0;   // radians
constexpr double kPerKilolumen = 0.001;      // candela table values are per 1000 lamp lumens
constexpr double kReflectanceLimit = 0.999;  // a reflectance above this gives no factor
constexpr double kRoomCavityNumerator = 5.0; // RCR = 5 / RI
constexpr double kRCRClosedForm = 0.001;     // below this RCR the room has no walls to speak of
constexpr double kDownwardShareMin = 0.001;  // below this share D is left unnormalised
constexpr double kUFPercentLimit = 1e9;      // factors x 100 beyond this are not stored

// Upper bounds of the upward share (percent of luminaire flux) of CIE classes 0..3.
constexpr float kCIEUpwardBound[4] = {10.0f, 40.0f, 60.0f, 90.0f};

// Weights of the exact integral of I(t) sin t dt over each one-degree step [g, g + 1] of the
// table, the intensity running linearly from I(g) to I(g + 1):
// I(g) (cos a - cos b) + (I(g + 1) - I(g)) (sin b - sin a - h cos b) / h, with h one degree.
struct StepWeights {
    double atStart[kCandGammas - 1];
    double atEnd[kCandGammas - 1];
    StepWeights() {
        for (int g = 0; g + 1 < kCandGammas; ++g) {
            const double a = g * kDegree, b = (g + 1) * kDegree;
            const double slope = (std::sin(b) - std::sin(a) - kDegree * std::cos(b)) / kDegree;
            atStart[g] = std::cos(a) - std::cos(b) - slope;
            atEnd[g] = slope;
        }
    }
};

const StepWeights &stepWeights() {
    static const StepWeights weights;
    return weights;
}

} // namespace

int Sorg_CalcData(const SORG *s, PhotometricSummary *p) {
    std::memset(p, 0, sizeof *p);

    // Mean intensity over the 36 C-planes at every gamma degree, candela for the real lamps. The
    // planes are 10 degrees apart and the intensity runs linearly between them, so the plain mean
    // is the exact average over the circle.
    double meanI[kCandGammas] = {};
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(s, c);
        if (!row) break;
        for (int g = 0; g < kCandGammas; ++g)
            meanI[g] += row[g];
    }
    const double scale = static_cast<double>(s->lumen) * kPerKilolumen * s->Lnum / kCandPlanes;
    for (double &v : meanI)
        v *= scale;

    // Flux of each zone: the whole one-degree table integrated over the zone (exact for the
    // intensity linear between degrees) and over the circle. The intensity at the zone's middle
    // alone misread sharp beams by several per cent.
    const StepWeights &w = stepWeights();
    double zone[kZones];
    double total = 0.0;
    for (int z = 0; z < kZones; ++z) {
        double sum = 0.0;
        for (int g = z * kGammasPerZone; g < (z + 1) * kGammasPerZone; ++g)
            sum += w.atStart[g] * meanI[g] + w.atEnd[g] * meanI[g + 1];
        zone[z] = sum * kTwoPi;
        p->zoneFlux[z] = FloatOrInfinity(zone[z]);
        total += zone[z];
    }

    p->lampFlux = static_cast<double>(s->lumen) * s->Lnum;
    p->efficiency = p->lampFlux > 0.0 ? total * 100.0 / p->lampFlux : 0.0;

    const double *f = zone;
    double cum[kCumulativeFluxes];
    cum[kCum0to30] = f[0] + f[1] + f[2];
    cum[kCum0to40] = cum[kCum0to30] + f[3];
    cum[kCum0to60] = cum[kCum0to40] + f[4] + f[5];
    cum[kCum0to90] = cum[kCum0to60] + f[6] + f[7] + f[8];
    cum[kCum90to120] = f[9] + f[10] + f[11];
    cum[kCum90to130] = cum[kCum90to120] + f[12];
    cum[kCum90to150] = cum[kCum90to130] + f[13] + f[14];
    cum[kCum90to180] = cum[kCum90to150] + f[15] + f[16] + f[17];
    cum[kCum0to180] = cum[kCum90to180] + cum[kCum0to90];
    for (int k = 0; k < kCumulativeFluxes; ++k) {
        p->cumFlux[k] = FloatOrInfinity(cum[k]);
        p->pctLampFlux[k] = p->lampFlux > 0.0 ? FloatOrInfinity(cum[k] * 100.0 / p->lampFlux) : 0.0f;
        p->pctLumFlux[k] = total != 0.0 ? FloatOrInfinity(cum[k] * 100.0 / total) : 0.0f;
    }

    // A luminaire that emits nothing has no upward share and counts as direct.
    const float upward = p->pctLumFlux[kCum90to180];
    p->cieClass = kCIEIndirect;
    for (int32_t k = 0; k < 4; ++k) {
        if (upward < kCIEUpwardBound[k]) {
            p->cieClass = k;
            break;
        }
    }

    Sorg_CalcCU_Array(p);
    return 1;
}

void Sorg_CalcCU_Array(PhotometricSummary *p) {
    for (int r = 0; r < kRoomIndexes; ++r) {
        for (int c = 0; c < kReflectanceSets; ++c) {
            const double percent = Sorg_CalcCU(p, rI[r], Wr[c], Cr[c], Fr[c]) * 100.0;
            // A table of non-finite values (a damaged file) gives no factor rather than an
            // undefined conversion.
            p->uf[r][c] = std::isfinite(percent) && std::fabs(percent) < kUFPercentLimit
                              ? static_cast<int32_t>(percent)
                              : 0;
        }
    }
}

float Sorg_CalcCU(const PhotometricSummary *p, double RI, double rw, double rcc, double rfc) {
    if (rw > kReflectanceLimit || rcc > kReflectanceLimit || rfc > kReflectanceLimit) return 0.0f;
    const double lamp = p->lampFlux;
    if (!(lamp > 0.0) || !(RI > 0.0)) return 0.0f;

    double down = 0.0, up = 0.0;
    for (int z = 0; z < 9; ++z)
        down += p->zoneFlux[z];
    for (int z = 9; z < kZones; ++z)
        up += p->zoneFlux[z];
    const double phiD = down / lamp;
    const double phiU = up / lamp;

    const double rcr = kRoomCavityNumerator / RI;
    double cu;
    if (rcr < kRCRClosedForm) {
        cu = (rcc * phiU + phiD) / (1.0 - rcc * rfc);
    } else {
        // Share of the downward flux that reaches the work plane directly.
        double d = 0.0;
        for (int n = 0; n < 9; ++n)
            d += std::exp(-IE_A[n] * std::pow(rcr, IE_B[n])) * p->zoneFlux[n];
        if (phiD > kDownwardShareMin) d /= lamp * phiD;

        const double f = 0.026 + 0.503 * std::exp(-0.27 * rcr) + 0.47 * std::exp(-0.119 * rcr);
        const double c1 =
            (1.0 - f * f) * (1.0 - rw) * rcr / ((1.0 - rw) * rcr * f + 2.5 * rw * (1.0 - f * f));
        const double c2 = (1.0 - rcc) * (1.0 + f) / (1.0 + rcc * f);
        const double c3 = (1.0 - rfc) * (1.0 + f) / (1.0 + rfc * f);
        const double c0 = c1 + c2 + c3;
        cu = 2.5 * rw * c1 * c3 * (1.0 - d) * phiD / ((1.0 - rfc) * (1.0 - rw) * rcr * c0) +
             rcc * c2 * c3 * phiU / ((1.0 - rfc) * (1.0 - rcc) * c0) +
             (1.0 - rfc * c3 * (c1 + c2) / ((1.0 - rfc) * c0)) * d * phiD / (1.0 - rfc);
    }
    return static_cast<float>(cu);
}
