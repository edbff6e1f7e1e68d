// Photometric summary: published shares of standard distributions, CIE flux classes, the
// zonal-cavity utilisation factors and the degenerate luminaires.
#include "photometry/summary.h"

#include "phot_testing.h"
#include "photometry/ies.h"
#include "photometry/photalert.h"
#include "photometry/photconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;

class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Sorg_Init(&s), 1); }
    void TearDown() override { Sorg_Flush(&s); }

    // Sets every value of the table from its C-plane (degrees) and gamma (degrees).
    void fill(const std::function<float(int, int)> &f) {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s, c)[g] = f(c * 10, g);
    }
    PhotometricSummary calc() {
        PhotometricSummary p;
        EXPECT_EQ(Sorg_CalcData(&s, &p), 1);
        return p;
    }

    SORG s{};
};

// Luminous flux (lm) of each 10-degree zone of a type C IES record whose C-planes cover the full
// circle, integrated on the file's own grid and nothing else: the intensity linear between the
// file's vertical angles (0 beyond the last), the midpoint rule on 0.01-degree steps in gamma, the
// trapezoidal rule between the file's C-planes.
std::vector<double> fileZoneFlux(const IesRecord &r) {
    const double deg = kPi / 180.0;
    const auto &V = r.vAngles;
    std::vector<double> zones(kZones, 0.0);
    for (int z = 0; z < kZones; ++z) {
        std::vector<double> plane;
        for (const std::vector<float> &row : r.cand) {
            double sum = 0.0;
            const double h = 0.01;
            for (double t = z * 10.0 + h / 2; t < (z + 1) * 10.0; t += h) {
                double v = 0.0;
                for (std::size_t k = 0; k + 1 < V.size(); ++k)
                    if (V[k] <= t && t <= V[k + 1]) {
                        v = row[k] + (row[k + 1] - row[k]) * (t - V[k]) / (V[k + 1] - V[k]);
                        break;
                    }
                sum += v * std::sin(t * deg) * h * deg;
            }
            plane.push_back(sum);
        }
        for (std::size_t k = 0; k + 1 < plane.size(); ++k)
            zones[z] += 0.5 * (plane[k] + plane[k + 1]) * (r.hAngles[k + 1] - r.hAngles[k]) * deg;
        zones[z] *= r.multiplier * r.ballastLampFactor;
    }
    return zones;
}

TEST_F(SummaryTest, ZonalFluxAgreesWithAFineIntegrationOfTheFile) {
    // A narrow beam, a batwing peaking at 30 degrees and a peak at 20 degrees: each lies between
    // the zones' middle angles, where the intensity at the middle alone misreads the flux.
    for (const char *file : {"zonal-spot.ies", "zonal-batwing.ies", "zonal-edge-peak.ies"}) {
        SCOPED_TRACE(file);
        IesRecord rec;
        ASSERT_EQ(IE_ReadFile(photFixture(file).c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        ASSERT_EQ(rec.hAngles.back(), 360.0f);
        const std::vector<double> want = fileZoneFlux(rec);
        IESNA2Sorg(&rec, &s, 15);
        const PhotometricSummary p = calc();
        double total = 0.0;
        for (double z : want)
            total += z;
        EXPECT_NEAR(p.cumFlux[kCum0to180], total, total * 0.005);
        for (int z = 0; z < kZones; ++z)
            EXPECT_NEAR(p.zoneFlux[z], want[static_cast<std::size_t>(z)], total * 0.005) << "zone " << z;
        EXPECT_NEAR(p.efficiency, total * 100.0 / p.lampFlux, total * 0.005 * 100.0 / p.lampFlux);
        IE_Flush(&rec);
    }
}

TEST_F(SummaryTest, IsotropicSourceHalfDownHalfUpGeneralDiffuse) {
    const float v = 100.0f; // cd/klm
    fill([&](int, int) { return v; });
    s.Lnum = 2;
    s.lumen = 1500.0f;
    const PhotometricSummary p = calc();

    EXPECT_DOUBLE_EQ(p.lampFlux, 3000.0);
    const double meanI = v * 3000.0 / 1000.0;
    const double total = 4.0 * kPi * meanI;
    EXPECT_NEAR(p.cumFlux[kCum0to180], total, total * 0.005); // midpoint rule on 10-degree zones
    EXPECT_NEAR(p.pctLumFlux[kCum0to90], 50.0, 1e-3);
    EXPECT_NEAR(p.pctLumFlux[kCum90to180], 50.0, 1e-3);
    EXPECT_EQ(p.cieClass, kCIEGeneralDiffuse);
    EXPECT_NEAR(p.efficiency, total * 100.0 / 3000.0, 0.01);
    EXPECT_NEAR(p.pctLampFlux[kCum0to180], p.efficiency, 1e-3);
    // Zonal flux follows the solid angle of the zone: 2 pi (cos a - cos b) times the intensity.
    for (int z = 0; z < kZones; ++z) {
        const double a = z * 10.0 * kPi / 180.0, b = (z + 1) * 10.0 * kPi / 180.0;
        EXPECT_NEAR(p.zoneFlux[z], 2.0 * kPi * (std::cos(a) - std::cos(b)) * meanI, 0.01) << "zone " << z;
    }
}

TEST_F(SummaryTest, LambertianDownlightShares) {
    // cos 90 degrees in floating point is not quite 0: the table says 0 there, as a file would.
    fill([](int, int g) { return g < 90 ? static_cast<float>(300.0 * std::cos(g * kPi / 180.0)) : 0.0f; });
    const PhotometricSummary p = calc();
    EXPECT_NEAR(p.pctLumFlux[kCum0to30], 25.0, 0.05);
    EXPECT_NEAR(p.pctLumFlux[kCum0to60], 75.0, 0.05);
    EXPECT_NEAR(p.pctLumFlux[kCum0to90], 100.0, 1e-4);
    EXPECT_EQ(p.cumFlux[kCum90to180], 0.0f);
    EXPECT_EQ(p.pctLumFlux[kCum90to180], 0.0f);
    EXPECT_EQ(p.cieClass, kCIEDirect);
    // Flux pi I0 for the real lamps (1 x 1000 lm): I0 = 300 cd.
    EXPECT_NEAR(p.cumFlux[kCum0to180], kPi * 300.0, kPi * 300.0 * 0.005);
}

TEST_F(SummaryTest, CumulativeFluxesAddUpTheirZones) {
    fill([](int c, int g) { return static_cast<float>(1 + c / 10 + g); });
    const PhotometricSummary p = calc();
    const float *f = p.zoneFlux;
    const struct {
        int index, from, to;
    } cases[] = {{kCum0to30, 0, 3},    {kCum0to40, 0, 4},    {kCum0to60, 0, 6},
                 {kCum0to90, 0, 9},    {kCum90to120, 9, 12}, {kCum90to130, 9, 13},
                 {kCum90to150, 9, 15}, {kCum90to180, 9, 18}, {kCum0to180, 0, 18}};
    for (const auto &c : cases) {
        double sum = 0.0;
        for (int z = c.from; z < c.to; ++z)
            sum += f[z];
        EXPECT_NEAR(p.cumFlux[c.index], sum, sum * 1e-5) << "cumulative " << c.index;
        EXPECT_NEAR(p.pctLampFlux[c.index], p.cumFlux[c.index] * 100.0 / 1000.0, 1e-2);
    }
}

TEST_F(SummaryTest, FluxClassFollowsUpwardShare) {
    // Constant down and up halves: the upward share is up / (down + up).
    const struct {
        float up; // percent of the luminaire flux emitted upward
        int32_t cls;
    } cases[] = {{0.0f, kCIEDirect},          {5.0f, kCIEDirect},        {9.5f, kCIEDirect},
                 {10.5f, kCIESemiDirect},     {39.5f, kCIESemiDirect},   {40.5f, kCIEGeneralDiffuse},
                 {59.5f, kCIEGeneralDiffuse}, {60.5f, kCIESemiIndirect}, {89.5f, kCIESemiIndirect},
                 {90.5f, kCIEIndirect},       {100.0f, kCIEIndirect}};
    for (const auto &c : cases) {
        fill([&](int, int g) { return g < 90 ? 100.0f - c.up : (g > 90 ? c.up : 50.0f); });
        const PhotometricSummary p = calc();
        // The table runs linearly over the degrees either side of 90, through 50: that moves
        // (50 - up) x 0.0087 points of the share across the horizontal, never a whole class.
        EXPECT_NEAR(p.pctLumFlux[kCum90to180], c.up + (50.0f - c.up) * 0.0087f, 0.01) << c.up;
        EXPECT_EQ(p.cieClass, c.cls) << "upward " << c.up << "%";
    }
}

TEST_F(SummaryTest, DarkOrLamplessLuminaireGivesZerosNotNaN) {
    const struct {
        const char *what;
        float value;
        float lumen;
    } cases[] = {{"fresh record", 0.0f, 1000.0f}, {"no lamp flux", 100.0f, 0.0f}, {"both", 0.0f, 0.0f}};
    for (const auto &c : cases) {
        fill([&](int, int) { return c.value; });
        s.lumen = c.lumen;
        const PhotometricSummary p = calc();
        EXPECT_EQ(p.efficiency, 0.0) << c.what;
        EXPECT_EQ(p.cieClass, kCIEDirect) << c.what;
        for (int k = 0; k < kCumulativeFluxes; ++k) {
            EXPECT_EQ(p.cumFlux[k], 0.0f) << c.what;
            EXPECT_EQ(p.pctLampFlux[k], 0.0f) << c.what;
            EXPECT_EQ(p.pctLumFlux[k], 0.0f) << c.what;
        }
        for (int r = 0; r < kRoomIndexes; ++r)
            for (int col = 0; col < kReflectanceSets; ++col)
                EXPECT_EQ(p.uf[r][col], 0) << c.what;
    }
}

TEST_F(SummaryTest, NonFiniteTableGivesNoFactors) {
    const float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {kInf, -kInf, kNaN}) {
        fill([&](int, int g) { return g <= 90 ? bad : 10.0f; });
        const PhotometricSummary p = calc();
        for (int r = 0; r < kRoomIndexes; ++r)
            for (int c = 0; c < kReflectanceSets; ++c)
                EXPECT_EQ(p.uf[r][c], 0) << bad;
    }
}

TEST_F(SummaryTest, RecordWithoutTableGivesZeros) {
    SORG bare{};
    PhotometricSummary p;
    EXPECT_EQ(Sorg_CalcData(&bare, &p), 1);
    EXPECT_EQ(p.cumFlux[kCum0to180], 0.0f);
}

TEST_F(SummaryTest, NarrowBeamWithBlackRoomPutsItsDownwardFluxOnTheFloor) {
    // All light within 9 degrees of the nadir falls in zone 0, which no room cavity obstructs:
    // with black surfaces the factor is the downward share at every room index.
    fill([](int, int g) { return g <= 9 ? 5000.0f : 0.0f; });
    const PhotometricSummary p = calc();
    const double down = p.cumFlux[kCum0to90] / p.lampFlux;
    for (int r = 0; r < kRoomIndexes; ++r) {
        EXPECT_NEAR(Sorg_CalcCU(&p, rI[r], 0.0, 0.0, 0.0), down, 1e-6) << rI[r];
        EXPECT_EQ(p.uf[r][11], static_cast<int32_t>(static_cast<float>(down) * 100.0)) << rI[r];
    }
}

TEST_F(SummaryTest, UtilisationFactorsAreTruncatedHundredthsAndGrowWithRoomIndex) {
    fill([](int, int g) { return g <= 90 ? static_cast<float>(250.0 * std::cos(g * kPi / 180.0)) : 20.0f; });
    const PhotometricSummary p = calc();
    for (int c = 0; c < kReflectanceSets; ++c) {
        for (int r = 0; r < kRoomIndexes; ++r) {
            const float cu = Sorg_CalcCU(&p, rI[r], Wr[c], Cr[c], Fr[c]);
            EXPECT_EQ(p.uf[r][c], static_cast<int32_t>(cu * 100.0)) << r << "," << c;
            EXPECT_GT(cu, 0.0f);
            EXPECT_LT(cu, 1.5f);
            if (r > 0) {
                EXPECT_GE(p.uf[r][c], p.uf[r - 1][c]) << "row " << r << " column " << c;
            }
        }
    }
    // Lighter surfaces give more: column 5 (0.8/0.8/0.1) above column 10 (0.3/0.3/0.1).
    for (int r = 0; r < kRoomIndexes; ++r)
        EXPECT_GT(p.uf[r][5], p.uf[r][10]);
}

TEST_F(SummaryTest, UtilisationFactorRefusesPerfectReflectorsAndEmptyRooms) {
    fill([](int, int g) { return g <= 90 ? 200.0f : 50.0f; });
    const PhotometricSummary p = calc();
    const struct {
        double ri, rw, rcc, rfc;
    } zeroCases[] = {{2.0, 1.0, 0.5, 0.2},    {2.0, 0.5, 1.0, 0.2}, {2.0, 0.5, 0.5, 1.0},
                     {2.0, 0.9995, 0.5, 0.2}, {0.0, 0.5, 0.5, 0.2}, {-1.0, 0.5, 0.5, 0.2}};
    for (const auto &c : zeroCases)
        EXPECT_EQ(Sorg_CalcCU(&p, c.ri, c.rw, c.rcc, c.rfc), 0.0f) << c.ri << " " << c.rw;
    EXPECT_GT(Sorg_CalcCU(&p, 2.0, 0.999, 0.5, 0.2), 0.0f);
}

TEST_F(SummaryTest, HugeRoomTakesTheClosedForm) {
    fill([](int, int g) { return g <= 90 ? 200.0f : 50.0f; });
    const PhotometricSummary p = calc();
    const double down = p.cumFlux[kCum0to90] / p.lampFlux, up = p.cumFlux[kCum90to180] / p.lampFlux;
    const double rcc = 0.7, rfc = 0.2;
    const float cu = Sorg_CalcCU(&p, 1e4, 0.5, rcc, rfc); // RCR = 5e-4
    EXPECT_NEAR(cu, (rcc * up + down) / (1.0 - rcc * rfc), 1e-6);
}

TEST(SummaryTables, ConstantsAsPublished) {
    // The zonal-cavity and table constants, entry by entry, as the data sheets print them.
    const double a[9] = {0, 0.041, 0.070, 0.100, 0.136, 0.190, 0.315, 0.640, 2.100};
    const double b[9] = {0, 0.98, 1.05, 1.12, 1.16, 1.25, 1.25, 1.25, 0.80};
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(IE_A[n], a[n]) << n;
        EXPECT_EQ(IE_B[n], b[n]) << n;
    }
    const float ri[kRoomIndexes] = {0.6f, 0.8f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f};
    for (int r = 0; r < kRoomIndexes; ++r)
        EXPECT_EQ(rI[r], ri[r]) << r;
    const struct {
        float ceiling, walls, floor;
    } columns[kReflectanceSets] = {{0.7f, 0.5f, 0.2f}, {0.8f, 0.5f, 0.3f}, {0.8f, 0.3f, 0.3f},
                                   {0.5f, 0.5f, 0.3f}, {0.5f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.1f},
                                   {0.8f, 0.5f, 0.1f}, {0.8f, 0.3f, 0.1f}, {0.5f, 0.5f, 0.1f},
                                   {0.5f, 0.3f, 0.1f}, {0.3f, 0.3f, 0.1f}, {0.0f, 0.0f, 0.0f}};
    for (int c = 0; c < kReflectanceSets; ++c) {
        EXPECT_EQ(Cr[c], columns[c].ceiling) << c;
        EXPECT_EQ(Wr[c], columns[c].walls) << c;
        EXPECT_EQ(Fr[c], columns[c].floor) << c;
    }
    // Cosines of 5-degree steps to six decimals: symmetric about 90 degrees, 0 there.
    for (int k = 0; k <= 36; ++k) {
        EXPECT_EQ(IE_Cosine[k], std::round(std::cos(5.0 * k * kPi / 180.0) * 1e6) / 1e6) << k;
        EXPECT_EQ(IE_Cosine[k], -IE_Cosine[36 - k]) << k;
    }
    EXPECT_EQ(IE_Cosine[18], 0.0);
}

// Utilisation factors of a luminaire given by its zonal fluxes, worked out by hand from the
// zonal-cavity formulas (room cavity ratio 5 / RI, the three cavity coefficients, the
// direct-ratio attenuation of each downward zone).
TEST(SummaryUtilisation, ReferenceValuesOfTheZonalCavityMethod) {
    PhotometricSummary p{};
    const float zones[kZones] = {20, 55, 80, 95, 100, 90, 70, 40, 10, 8, 12, 15, 15, 12, 9, 6, 3, 1};
    std::copy(std::begin(zones), std::end(zones), p.zoneFlux);
    p.lampFlux = 1000.0;
    const struct {
        double ri, rw, rcc, rfc, cu;
    } cases[] = {{0.6, 0.5, 0.7, 0.2, 0.2750176535893432}, {1.25, 0.3, 0.8, 0.3, 0.39633135821047216},
                 {2.5, 0.8, 0.8, 0.1, 0.5991203675262002}, {6.0, 0.5, 0.5, 0.1, 0.570768479375698},
                 {3.0, 0.0, 0.0, 0.0, 0.413829188152498},  {1.0, 0.3, 0.3, 0.1, 0.29378993536718795}};
    for (const auto &c : cases)
        EXPECT_NEAR(Sorg_CalcCU(&p, c.ri, c.rw, c.rcc, c.rfc), c.cu, 2e-7)
            << "RI " << c.ri << " walls " << c.rw << " ceiling " << c.rcc << " floor " << c.rfc;
}

// The table of a luminaire given by its zonal fluxes: each entry is the factor of its room index
// and its column's ceiling, wall and floor reflectances, in hundredths, truncated (27.50 gives 27).
TEST(SummaryUtilisation, TableRowsOfHandWorkedFactors) {
    PhotometricSummary p{};
    const float zones[kZones] = {20, 55, 80, 95, 100, 90, 70, 40, 10, 8, 12, 15, 15, 12, 9, 6, 3, 1};
    std::copy(std::begin(zones), std::end(zones), p.zoneFlux);
    p.lampFlux = 1000.0;
    Sorg_CalcCU_Array(&p);
    const struct {
        int row; // room index 0.6, 1.0 and 6.0
        int32_t uf[kReflectanceSets];
    } rows[] = {{0, {27, 28, 23, 26, 21, 41, 27, 22, 25, 21, 20, 16}},
                {2, {37, 40, 34, 36, 31, 49, 37, 32, 34, 30, 29, 24}},
                {10, {64, 72, 69, 62, 60, 64, 61, 59, 57, 55, 53, 48}}};
    for (const auto &r : rows)
        for (int c = 0; c < kReflectanceSets; ++c)
            EXPECT_EQ(p.uf[r.row][c], r.uf[c]) << "row " << r.row << " column " << c;
}

// In a black room only the direct light of the downward zones reaches the work plane, each zone
// attenuated by exp(-A RCR^B) with its own constants.
TEST(SummaryUtilisation, EachDownwardZoneTakesItsOwnAttenuation) {
    const double a[9] = {0, 0.041, 0.070, 0.100, 0.136, 0.190, 0.315, 0.640, 2.100};
    const double b[9] = {0, 0.98, 1.05, 1.12, 1.16, 1.25, 1.25, 1.25, 0.80};
    for (int n = 0; n < 9; ++n) {
        PhotometricSummary p{};
        p.zoneFlux[n] = 500.0f;
        p.zoneFlux[12] = 100.0f; // upward light, lost on a black ceiling
        p.lampFlux = 1000.0;
        for (double ri : {0.6, 1.0, 2.5, 6.0}) {
            const double want = std::exp(-a[n] * std::pow(5.0 / ri, b[n])) * 0.5;
            EXPECT_NEAR(Sorg_CalcCU(&p, ri, 0.0, 0.0, 0.0), want, 1e-7) << "zone " << n << " RI " << ri;
        }
    }
}

} // namespace
