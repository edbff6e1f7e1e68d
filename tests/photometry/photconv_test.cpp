// Conversion of IES, TM14 and EULUMDAT records into luminaire records: total flux against an
// independent integration of each file's own grid, symmetry completion, sizes, names, lamp
// data and absolute photometry.
#include "photometry/photconv.h"

#include "photometry/photfile.h"
#include "phot_testing.h"
#include "photometry/photalert.h"
#include "table_flux.h"
#include "photometry/summary.h"
#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kFluxTolerance = 0.01; // relative

// ---- Independent integration of a file's own grid (no use of the converters' resampling) ----

// Integral of I(t) sin t dt (t in radians) over a profile linear between its angles (degrees),
// by the midpoint rule on steps of at most 0.05 degrees.
double profileIntegral(const std::vector<float> &ang, const std::vector<float> &val) {
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < ang.size(); ++k) {
        const double a = ang[k], b = ang[k + 1];
        if (b <= a) continue;
        const int steps = std::max(1, static_cast<int>(std::ceil((b - a) / 0.05)));
        const double h = (b - a) / steps;
        for (int s = 0; s < steps; ++s) {
            const double t = a + (s + 0.5) * h;
            const double v = val[k] + (val[k + 1] - val[k]) * (t - a) / (b - a);
            sum += v * std::sin(t * kRad) * h * kRad;
        }
    }
    return sum;
}

// Trapezoidal integral over C (degrees) of per-plane values, scaled up to the full circle.
double aroundCircle(const std::vector<float> &c, const std::vector<double> &p) {
    if (c.size() == 1) return 2 * kPi * p[0];
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < c.size(); ++k)
        sum += 0.5 * (p[k] + p[k + 1]) * (c[k + 1] - c[k]) * kRad;
    return sum * 360.0 / (c.back() - c.front());
}

// Luminous flux (lm) of an IES or TM14 record's grid.
double iesFileFlux(const IesRecord &r) {
    const double k = r.multiplier * r.ballastLampFactor;
    if (r.photoType == kPhotTypeC) {
        std::vector<double> p;
        for (const auto &row : r.cand)
            p.push_back(profileIntegral(r.vAngles, row));
        return k * aroundCircle(r.hAngles, p);
    }
    // Type B: vertical angle V turns the plane about the horizontal axis, horizontal angle H is
    // the lateral angle: dOmega = cos H dH dV. Bilinear in the grid, midpoint rule.
    auto at = [&](double v, double h) {
        const auto &V = r.vAngles;
        const auto &H = r.hAngles;
        const int iv = std::clamp(static_cast<int>(std::upper_bound(V.begin(), V.end(), v) - V.begin()) - 1,
                                  0, static_cast<int>(V.size()) - 2);
        const int ih = std::clamp(static_cast<int>(std::upper_bound(H.begin(), H.end(), h) - H.begin()) - 1,
                                  0, static_cast<int>(H.size()) - 2);
        const double tv = (v - V[iv]) / (V[iv + 1] - V[iv]), th = (h - H[ih]) / (H[ih + 1] - H[ih]);
        const double a = r.cand[ih][iv] * (1 - tv) + r.cand[ih][iv + 1] * tv;
        const double b = r.cand[ih + 1][iv] * (1 - tv) + r.cand[ih + 1][iv + 1] * tv;
        return a * (1 - th) + b * th;
    };
    const double step = 0.25;
    double sum = 0.0;
    for (double v = r.vAngles.front() + step / 2; v < r.vAngles.back(); v += step)
        for (double h = r.hAngles.front() + step / 2; h < r.hAngles.back(); h += step)
            sum += at(v, h) * std::cos(h * kRad) * step * kRad * step * kRad;
    if (r.hAngles.front() >= 0) sum *= 2;
    if (r.vAngles.front() >= 0) sum *= 2;
    return k * sum;
}

// Luminous flux (lm) of a EULUMDAT record's stored planes with lamp set `set`.
double ldtFileFlux(const EulumdatRecord &r, int set) {
    std::vector<double> p;
    for (const auto &row : r.intens)
        p.push_back(profileIntegral(r.gAngles, row));
    double total;
    if (r.Isym == 1 || r.Ityp == 1) {
        total = 2 * kPi * p[0];
    } else if (r.Isym == 0) {
        std::vector<float> c(r.cAngles.begin(), r.cAngles.begin() + static_cast<long>(r.intens.size()));
        c.push_back(360.0f); // the circle closes on the first plane
        p.push_back(p[0]);
        total = aroundCircle(c, p);
    } else {
        std::vector<float> c(r.cAngles.begin() + r.firstPlane, r.cAngles.begin() + r.lastPlane + 1);
        total = aroundCircle(c, p);
    }
    return total * r.convFactor * r.sets[static_cast<std::size_t>(set)].flux / 1000.0;
}

class PhotConvTest : public ::testing::Test {
protected:
    void SetUp() override {
        Photometry_Reset();
        ASSERT_EQ(Sorg_Init(&s), 1);
    }
    void TearDown() override {
        Sorg_Flush(&s);
        Photometry_Reset();
    }
    // Real intensity (cd) of the converted luminaire at plane c, gamma g.
    double cd(int c, int g) const { return Sorg_Row(&s, c)[g] * s.lumen * s.Lnum / 1000.0; }
    void loadIes(const char *file, int naming = 15) {
        const std::string path = photFixture(file);
        const bool tm14 = std::strstr(file, ".tml") != nullptr;
        ASSERT_EQ(tm14 ? TM_ReadFile(path.c_str(), &rec, 0) : IE_ReadFile(path.c_str(), &rec, 0, naming), 1)
            << PhotLastAlert.text;
        fileFlux = iesFileFlux(rec);
        IESNA2Sorg(&rec, &s, naming);
    }
    void loadLdt(const char *file, int set = 0, int naming = 7) {
        ASSERT_EQ(ED_ReadFile(photFixture(file).c_str(), &ldt, 1), 1) << PhotLastAlert.text;
        fileFlux = ldtFileFlux(ldt, set);
        EULUM2Sorg(&ldt, set, &s, naming);
    }
    bool planesEqual(int a, int b) const {
        return std::memcmp(Sorg_Row(&s, a), Sorg_Row(&s, b), sizeof(float) * kCandGammas) == 0;
    }
    SORG s{};
    IesRecord rec;
    EulumdatRecord ldt;
    double fileFlux = 0.0;
};

TEST_F(PhotConvTest, IesFilesKeepTheirTotalFlux) {
    const char *files[] = {"lm63-1995-quadrant.ies", "lm63-1986.ies", "iesna91-include.ies",
                           "lm63-2002-absolute.ies", "lm63-2019.ies", "nonstandard-c90-270.ies",
                           "tilt-file.ies",          "uplight.ies",   "typeB-negative.ies",
                           "typeB-half.ies",         "batten.tml"};
    for (const char *f : files) {
        SCOPED_TRACE(f);
        loadIes(f);
        ASSERT_GT(fileFlux, 0.0);
        EXPECT_NEAR(Sorg_LuminaireFlux(&s) / fileFlux, 1.0, kFluxTolerance) << "file flux " << fileFlux;
        IE_Flush(&rec);
    }
}

// The ballast-lamp photometric factor of an LM-63-1995 file scales the luminaire's flux: the same
// file with a factor of 0.8 gives 0.8 of the flux, with the same shape.
TEST_F(PhotConvTest, TheBallastLampFactorScalesTheFlux) {
    loadIes("lm63-1995-quadrant.ies");
    const double plain = Sorg_LuminaireFlux(&s);
    const double plainPeak = cd(0, 0);
    IE_Flush(&rec);

    std::ifstream in(photFixture("lm63-1995-quadrant.ies"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    const std::string plainFactors = "\n1.0 1.0 30\n";
    const std::size_t at = file.find(plainFactors);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, plainFactors.size(), "\n1.0 0.8 30\n");
    TestDir dir("blf");
    const std::string path = (dir.path() / "blf.ies").string();
    std::ofstream(path, std::ios::binary) << file;
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    ASSERT_FLOAT_EQ(rec.ballastLampFactor, 0.8f);
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_NEAR(Sorg_LuminaireFlux(&s) / plain, 0.8, 1e-4);
    EXPECT_NEAR(cd(0, 0) / plainPeak, 0.8, 1e-4);
    EXPECT_NEAR(Sorg_LuminaireFlux(&s) / iesFileFlux(rec), 1.0, kFluxTolerance);
    IE_Flush(&rec);
}

// The power of one lamp is the luminaire's input watts shared among its lamps, times the ballast
// factor: 2 lamps, 100 W and a factor of 0.9 give 45 W a lamp; the luminaire's power stays the
// input watts.
TEST_F(PhotConvTest, TheBallastFactorSharesTheInputWattsAmongTheLamps) {
    const struct {
        int lamps;
        const char *factor;
        const char *watts;
        float perLamp;
    } cases[] = {{2, "0.9", "100", 45.0f},
                 {2, "1.0", "100", 50.0f},
                 {1, "1.0", "64", 64.0f},
                 {4, "0.95", "120", 28.5f}};
    TestDir dir("ballast");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.lamps) + " lamps, factor " + c.factor);
        const std::string text = "IESNA:LM-63-2002\r\n[MANUFAC] Acme\r\nTILT=NONE\r\n" +
                                 std::to_string(c.lamps) + " 1000 1 3 1 1 2 0.6 0.6 0\r\n" + c.factor +
                                 " 1 " + c.watts + "\r\n0 45 90\r\n0\r\n300 200 0\r\n";
        const std::string path = (dir.path() / "ballast.ies").string();
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        IESNA2Sorg(&rec, &s, 15);
        EXPECT_EQ(s.Lnum, c.lamps);
        EXPECT_FLOAT_EQ(s.Ewatt, c.perLamp);
        EXPECT_FLOAT_EQ(s.Ewtot, std::stof(c.watts));
        IE_Flush(&rec);
    }
}

// The lamp power and colour temperature this program writes under its own keywords are taken
// back; values that are no number, no possible lamp power (above the luminaire's input watts, or
// negative) or no colour temperature leave what the input watts and the lamp text give. With two
// lamps the input watts cover both: 50 W a lamp is possible under 100 W, 60 W (120 W in all) is not.
TEST_F(PhotConvTest, OwnLampKeywordsAreTakenBackWhenPossible) {
    const struct {
        const char *keywords;
        float watts;
        int32_t kelvin;
        int lamps = 1;
    } cases[] = {
        {"", 100.0f, 3500},
        {"[_LAMPWATTS] 36\r\n[_LAMPKELVIN] 4000\r\n", 36.0f, 4000},
        {"[_LAMPWATTS] 100.04\r\n", 100.04f, 3500}, // the input watts as written, to a tenth
        {"[_LAMPWATTS] 101\r\n[_LAMPKELVIN] 9400\r\n", 100.0f, 3500},
        {"[_LAMPWATTS] -3\r\n[_LAMPKELVIN] 999\r\n", 100.0f, 3500},
        {"[_LAMPWATTS] abc\r\n[_LAMPKELVIN] 1e400\r\n", 100.0f, 3500},
        {"[_LAMPWATTS] nan\r\n[_LAMPKELVIN] 3000 K\r\n", 100.0f, 3500},
        {"[_LAMPWATTS] 40\r\n", 40.0f, 3500, 2},
        {"[_LAMPWATTS] 50\r\n", 50.0f, 3500, 2},
        {"[_LAMPWATTS] 60\r\n", 50.0f, 3500, 2},
    };
    TestDir dir("ownlamp");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keywords);
        const std::string text = std::string("IESNA:LM-63-2002\r\n[LAMP] T26 58W\r\n") + c.keywords +
                                 "TILT=NONE\r\n" + std::to_string(c.lamps) +
                                 " 1000 1 3 1 1 2 0.6 0.6 0\r\n1 1 100\r\n0 45 90\r\n0\r\n300 200 0\r\n";
        const std::string path = (dir.path() / "own.ies").string();
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        IESNA2Sorg(&rec, &s, 15);
        EXPECT_EQ(s.Lnum, c.lamps);
        EXPECT_FLOAT_EQ(s.Ewatt, c.watts);
        EXPECT_FLOAT_EQ(s.Ewtot, 100.0f);
        EXPECT_EQ(s.Ltcol, c.kelvin);
        IE_Flush(&rec);
    }
}

TEST_F(PhotConvTest, EulumdatFilesKeepTheirTotalFlux) {
    const struct {
        const char *file;
        int set;
    } cases[] = {{"isym0.ldt", 0},      {"isym1.ldt", 0},    {"isym1-mc36.ldt", 0}, {"isym2.ldt", 0},
                 {"isym3.ldt", 0},      {"isym4.ldt", 0},    {"uneven.ldt", 0},     {"three-sets.ldt", 0},
                 {"three-sets.ldt", 2}, {"absolute.ldt", 0}, {"upper-only.ldt", 0}, {"ng-plus-one.ldt", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        loadLdt(c.file, c.set);
        ASSERT_GT(fileFlux, 0.0);
        EXPECT_NEAR(Sorg_LuminaireFlux(&s) / fileFlux, 1.0, kFluxTolerance) << "file flux " << fileFlux;
        ED_Flush(&ldt);
    }
}

TEST_F(PhotConvTest, SeveralLampsKeepTheFileIntensities) {
    // Two lamps of 2500 lm: the file's candela values are the whole luminaire's.
    loadIes("nonstandard-c90-270.ies");
    EXPECT_EQ(s.Lnum, 2);
    EXPECT_FLOAT_EQ(s.lumen, 2500.0f);
    EXPECT_NEAR(cd(0, 0), 960.0, 0.5); // 800 x (0.6 + 0.4) x 1.2 at the file's C90
    loadIes("iesna91-include.ies");
    EXPECT_NEAR(cd(0, 0), 1200.0, 0.5);
}

TEST_F(PhotConvTest, HorizontalRangesAreCompleted) {
    loadIes("iesna91-include.ies"); // one plane
    for (int c = 1; c < kCandPlanes; ++c)
        EXPECT_TRUE(planesEqual(c, 0)) << c;

    loadIes("lm63-1995-quadrant.ies"); // C0..C90
    for (int i = 1; i < kCandPlanes; ++i) {
        EXPECT_TRUE(planesEqual(i, kCandPlanes - i)) << i;
        EXPECT_TRUE(planesEqual(i % 18 == 0 ? i : (i < 18 ? 18 - i : 54 - i), i)) << i;
    }
    EXPECT_NEAR(cd(0, 0), 1250.0, 0.5);
    EXPECT_NEAR(cd(9, 0), 1250.0, 0.5); // the poles follow plane 0
    EXPECT_NEAR(cd(9, 10), 750.0 * std::cos(10 * kRad), 0.5);

    loadIes("lm63-1986.ies"); // C0..C180
    for (int i = 1; i < 18; ++i)
        EXPECT_TRUE(planesEqual(i, kCandPlanes - i)) << i;
    EXPECT_FALSE(planesEqual(0, 18));

    loadIes("lm63-2002-absolute.ies"); // full circle: the data as they are
    const double c30 = cd(3, 40), file30 = rec.cand[2][4] * rec.multiplier;
    EXPECT_NEAR(c30 / file30, 1.0, 1e-4);
    EXPECT_FALSE(planesEqual(1, 35));

    loadIes("nonstandard-c90-270.ies"); // C90..C270 lands on planes 0..18, mirrored about plane 0
    EXPECT_FLOAT_EQ(rec.hAngles[0], 0.0f);
    EXPECT_NEAR(cd(0, 50), rec.cand[0][5] * rec.multiplier, 0.05);
    for (int i = 1; i < 18; ++i)
        EXPECT_TRUE(planesEqual(i, kCandPlanes - i)) << i;
}

TEST_F(PhotConvTest, DataEndingAtC270BlendTowardsPlaneZero) {
    const std::string path =
        photTempFile("c270.ies", "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 4 1 2 0 0 0\n1 1 10\n"
                                 "0 90\n0 90 180 270\n100 0\n200 0\n300 0\n400 0\n");
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1);
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_NEAR(Sorg_Row(&s, 27)[0], 100.0f, 1e-3);  // poles come from plane 0
    EXPECT_NEAR(Sorg_Row(&s, 27)[45], 200.0f, 1e-3); // 400 at gamma 0 falling to 0 at 90
    EXPECT_NEAR(Sorg_Row(&s, 18)[45], 150.0f, 1e-3);
    // Planes 28..35 move from plane 27 towards plane 0 in nine steps.
    EXPECT_NEAR(Sorg_Row(&s, 30)[45], 200.0f + (50.0f - 200.0f) * 3.0f / 9.0f, 1e-3);
}

TEST_F(PhotConvTest, NegativeFirstHorizontalAngleKeepsEachPlaneAtItsAngle) {
    // C-90, C0, C90 at gamma 0 (100, 200, 300), nothing at gamma 90: C-90 is the table's C270,
    // and the half from C270 through C0 to C90 is mirrored about the C90-C270 plane, so C180
    // holds the file's C0. (Shifting by the first angle turned the luminaire by 90 degrees.)
    const std::string path =
        photTempFile("c-90.ies", "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 3 1 2 0 0 0\n1 1 10\n"
                                 "0 90\n-90 0 90\n100 0\n200 0\n300 0\n");
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    IESNA2Sorg(&rec, &s, 15);
    const struct {
        int plane;
        float atGamma45; // half the value at gamma 0
    } cases[] = {{27, 50.0f},
                 {0, 100.0f},
                 {9, 150.0f},
                 {18, 100.0f},
                 {3, 100.0f + 50.0f / 3},
                 {15, 100.0f + 50.0f / 3},
                 {30, 50.0f + 50.0f / 3},
                 {24, 50.0f + 50.0f / 3}};
    for (const auto &c : cases)
        EXPECT_NEAR(Sorg_Row(&s, c.plane)[45], c.atGamma45, 1e-3) << "plane " << c.plane;
    EXPECT_FLOAT_EQ(rec.hAngles[0], -90.0f); // the record keeps the file's angles

    // A first angle between table planes: C-45 .. C315 in steps of 45 with the value at gamma 0
    // going as 200 + 100 cos C. The brightest side stays at C0 and the darkest at C180 (within the
    // interpolation between table planes that a turn by a fraction of a plane needs; a turn by
    // 45 degrees would be off by a third).
    std::string text = "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 9 1 2 0 0 0\n1 1 10\n0 90\n";
    for (int h = -45; h <= 315; h += 45)
        text += std::to_string(h) + " ";
    text += "\n";
    for (int h = -45; h <= 315; h += 45)
        text += std::to_string(200.0 + 100.0 * std::cos(h * kRad)) + " 0\n";
    ASSERT_EQ(IE_ReadFile(photTempFile("c-45.ies", text).c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_NEAR(Sorg_Row(&s, 0)[0], 300.0f, 300.0f * 0.05f);
    EXPECT_NEAR(Sorg_Row(&s, 18)[45], 50.0f, 50.0f * 0.05f);
    EXPECT_NEAR(Sorg_Row(&s, 9)[45], 100.0f, 100.0f * 0.05f);
}

TEST_F(PhotConvTest, DataEndingBetweenTablePlanesBlendFromTheLastFilePlane) {
    // C0..C345 in steps of 15, the value at gamma 0 being 100 + C: C350 lies a third of the way
    // from the file's C345 towards C360 (= C0), not half-way from the table's C340.
    std::string text = "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 24 1 2 0 0 0\n1 1 10\n0 90\n";
    for (int h = 0; h < 360; h += 15)
        text += std::to_string(h) + " ";
    text += "\n";
    for (int h = 0; h < 360; h += 15)
        text += std::to_string(100 + h) + " 0\n";
    ASSERT_EQ(IE_ReadFile(photTempFile("c345.ies", text).c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_NEAR(Sorg_Row(&s, 34)[45], 440.0f / 2, 1e-3);                              // from the file
    EXPECT_NEAR(Sorg_Row(&s, 35)[45], (445.0f + (100.0f - 445.0f) / 3.0f) / 2, 1e-3); // blended
}

TEST_F(PhotConvTest, IesSizesFromWidthLengthHeight) {
    const struct {
        const char *dims; // units W L H
        float x, y, z;
    } cases[] = {
        {"2 0 0 0", 1, 1, 1},            // no dimensions: 1 cm cube
        {"1 2 4 0", 121.92f, 60.96f, 0}, // feet
        {"2 0.2 0.3 0.05", 30, 20, 5},   // metres
        {"2 -0.1 0 0", 10, 10, 0},       // round
        {"2 -0.1 0 -0.1", 10, 10, 10},   // sphere
        {"2 -0.1 0 0.2", 10, 10, 20},    // round, with luminous sides as high as the height
        {"2 -0.1 0.3 0.2", 0, -10, 20},  // negative width with a length and a height
        {"2 -0.1 0.3 -0.2", 30, 10, 20}, // ellipse
        {"2 0 0.3 -0.1", 30, 10, 10},    // no width
        {"2 0.2 0 -0.1", 10, 20, 10},    // no length
        {"2 0.2 -0.3 0.1", -30, 0, 10},  // negative length with a height
        {"2 0.2 -0.3 -0.1", 30, 20, 10}, // negative length, negative height
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dims);
        const std::string path =
            photTempFile("dims.ies", std::string("IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 1 1 ") + c.dims +
                                         "\n1 1 10\n0 90\n0\n5 0\n");
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        IESNA2Sorg(&rec, &s, 15);
        EXPECT_NEAR(s.lsizeX, c.x, 1e-3);
        EXPECT_NEAR(s.lsizeY, c.y, 1e-3);
        EXPECT_NEAR(s.lsizeZ, c.z, 1e-3);
        EXPECT_EQ(s.BsizeX, s.lsizeX);
    }
}

// Every sign the IES width, length and height can take gives a luminous size the record may hold,
// also with its width and depth switched (as the catalogue does); negative sizes that no import
// gives are not.
TEST_F(PhotConvTest, EveryIesSizeEncodingIsAKnownLuminousSize) {
    const char *const signs[] = {"-", "0", ""};
    for (const char *w : signs)
        for (const char *l : signs)
            for (const char *h : signs) {
                const auto dim = [](const char *sign, const char *size) {
                    return *sign == '0' ? std::string("0") : std::string(sign) + size;
                };
                const std::string dims = "2 " + dim(w, "0.1") + " " + dim(l, "0.3") + " " + dim(h, "0.2");
                SCOPED_TRACE(dims);
                const std::string path =
                    photTempFile("dims.ies", "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 1 1 " + dims +
                                                 "\n1 1 10\n0 90\n0\n5 0\n");
                ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
                IESNA2Sorg(&rec, &s, 15);
                EXPECT_TRUE(Sorg_LuminousSizeKnown(s.lsizeX, s.lsizeY, s.lsizeZ))
                    << s.lsizeX << " " << s.lsizeY << " " << s.lsizeZ;
                EXPECT_TRUE(Sorg_LuminousSizeKnown(s.lsizeY, s.lsizeX, s.lsizeZ))
                    << s.lsizeY << " " << s.lsizeX << " " << s.lsizeZ;
            }
    const float refused[][3] = {
        {-115, -15, 0}, {-115, -15, 20}, {0, 0, -10},   {20, 0, -10},   {0, 20, -10},  {0, -20, -20},
        {-20, 0, -20},  {30, -20, -10},  {-30, 20, -10}, {-30, -20, -10}, {NAN, 20, 0}, {20, 20, INFINITY},
    };
    for (const auto &r : refused)
        EXPECT_FALSE(Sorg_LuminousSizeKnown(r[0], r[1], r[2])) << r[0] << " " << r[1] << " " << r[2];
}

// EULUMDAT sizes in millimetres: the body from the luminaire's length (or diameter), width and
// height, the luminous size from the luminous area's; a round luminaire (width 0) is as wide as its
// diameter, a luminous area of 0 takes the body's size, and every size is positive.
TEST_F(PhotConvTest, EulumdatSizesFromTheBodyAndTheLuminousArea) {
    const struct {
        const char *what;
        const char *body[3]; // length or diameter, width, height
        const char *area[3]; // length or diameter, width, height at C0
        float bx, by, bz, lx, ly, lz;
    } cases[] = {
        {"rectangular", {"600", "300", "80"}, {"590", "290", "10"}, 60, 30, 8, 59, 29, 1},
        {"round", {"200", "0", "100"}, {"150", "0", "0"}, 20, 20, 10, 15, 15, 0},
        {"round body, square area", {"200", "0", "100"}, {"120", "120", "0"}, 20, 20, 10, 12, 12, 0},
        {"no luminous area", {"600", "300", "80"}, {"0", "0", "0"}, 60, 30, 8, 60, 30, 0},
        {"round, no luminous area", {"250", "0", "50"}, {"0", "0", "0"}, 25, 25, 5, 25, 25, 0},
        // A width not above 0 is a round luminaire's: its diameter (the length) is the width.
        {"negative sizes", {"-600", "-300", "-80"}, {"-590", "290", "-10"}, 60, 60, 8, 59, 29, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = ldtRotational({0, 45, 90}, {"300", "200", "0"});
        // Lines 13 to 18 of the file: after the date line "d".
        const std::string dims = std::string("\nd\n") + c.body[0] + "\n" + c.body[1] + "\n" + c.body[2] + "\n" +
                                 c.area[0] + "\n" + c.area[1] + "\n" + c.area[2] + "\n";
        const std::size_t at = text.find("\nd\n100\n0\n50\n90\n0\n0\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen("\nd\n100\n0\n50\n90\n0\n0\n"), dims);
        ASSERT_EQ(ED_ReadFile(photTempFile("sizes.ldt", text).c_str(), &ldt, 1), 1) << PhotLastAlert.text;
        EULUM2Sorg(&ldt, 0, &s, 7);
        EXPECT_NEAR(s.BsizeX, c.bx, 1e-4);
        EXPECT_NEAR(s.BsizeY, c.by, 1e-4);
        EXPECT_NEAR(s.BsizeZ, c.bz, 1e-4);
        EXPECT_NEAR(s.lsizeX, c.lx, 1e-4);
        EXPECT_NEAR(s.lsizeY, c.ly, 1e-4);
        EXPECT_NEAR(s.lsizeZ, c.lz, 1e-4);
    }
}

TEST_F(PhotConvTest, IesRecordFieldsAndName) {
    s.manut = 0.8f;
    std::strcpy(s.f3Dname, "body.dxf");
    s.rgn = 5;
    loadIes("lm63-1995-quadrant.ies");
    EXPECT_STREQ(s.model, "Alpha - X-100 - Downlight - 1 x TC-D 26W 840 G24d-3 - first, se");
    EXPECT_EQ(s.Lspet, 3);
    EXPECT_STREQ(s.Lplug, "G24d-3");
    EXPECT_FLOAT_EQ(s.Ewtot, 30.0f);
    EXPECT_FLOAT_EQ(s.manut, 0.8f); // kept
    EXPECT_STREQ(s.f3Dname, "body.dxf");
    EXPECT_EQ(s.rgn, 0u);
    EXPECT_EQ(s.vis, 1);
    EXPECT_EQ(s.on, 0);
    EXPECT_EQ(std::strlen(s.model), 63u); // cut to fit
}

TEST_F(PhotConvTest, TypeBFoldsAndResamples) {
    loadIes("typeB-negative.ies");
    std::vector<float> full(Sorg_Row(&s, 4), Sorg_Row(&s, 4) + kCandGammas);
    const double nadir = cd(0, 0);
    EXPECT_NEAR(nadir, 5000.0, 1.0);
    EXPECT_NEAR(cd(0, 30), 5000.0 * std::pow(std::cos(30 * kRad), 4), 30.0); // V = 30 in plane C0
    EXPECT_NEAR(cd(9, 30), 5000.0 * std::pow(std::cos(30 * kRad), 2), 30.0); // H = 30 in plane C90
    EXPECT_NEAR(cd(18, 120), 0.0, 1e-6);                                     // upper hemisphere: no data
    // Off both axes: C40, gamma 40 is the file's V = atan(cos C tan gamma) = 32.7 (the plane's
    // turn about the C90-C270 axis) and H = asin(sin C sin gamma) = 24.4 (the lateral angle).
    const double v = std::atan(std::cos(40 * kRad) * std::tan(40 * kRad));
    const double h = std::asin(std::sin(40 * kRad) * std::sin(40 * kRad));
    const double expected = 5000.0 * std::pow(std::cos(v), 4) * std::pow(std::cos(h), 2);
    EXPECT_NEAR(cd(4, 40) / expected, 1.0, 0.02);
    loadIes("typeB-half.ies");
    for (int g = 0; g < kCandGammas; ++g)
        EXPECT_NEAR(Sorg_Row(&s, 4)[g], full[g], 1e-3) << g;
    EXPECT_TRUE(
        std::all_of(Sorg_Row(&s, 31), Sorg_Row(&s, 31) + kCandGammas, [](float v) { return v >= 0; }));
}

// An IES file of photometric type typeCode whose grid holds intensity(first, second) at every
// pair of its angle lists (the first list is the vertical one, as the file writes them).
std::string iesGridFile(int typeCode, const std::vector<double> &vAngles, const std::vector<double> &hAngles,
                        const std::function<double(double v, double h)> &intensity) {
    std::ostringstream t;
    t << "IESNA:LM-63-2002\n[TEST] grid\nTILT=NONE\n1 1000 1 " << vAngles.size() << ' ' << hAngles.size() << ' '
      << typeCode << " 2 0.1 0.1 0\n1 1 10\n";
    for (double v : vAngles)
        t << v << ' ';
    t << '\n';
    for (double h : hAngles)
        t << h << ' ';
    t << '\n';
    for (double h : hAngles) {
        for (double v : vAngles)
            t << std::max(0.0, intensity(v, h)) << ' ';
        t << '\n';
    }
    return t.str();
}

std::vector<double> anglesFrom(double from, double to, double step) {
    std::vector<double> a;
    for (double x = from; x <= to + 1e-9; x += step)
        a.push_back(x);
    return a;
}

// Type A photometry (automotive): the file's horizontal angle H turns a plane about the axis along
// the luminaire (C0-C180) from the nadir towards C90, the vertical angle V leaves that plane
// towards C0, so the direction is (sin V, cos V sin H, cos V cos H) towards C0, C90 and down.
TEST_F(PhotConvTest, TypeAIsTurnedIntoTheCPlaneTable) {
    // A distribution round the nadir (cos of the angle from it): the type A grid and the type C
    // file of the same light give the same table and the same flux.
    const auto lambert = [](double v, double h) { return 1000.0 * std::cos(v * kRad) * std::cos(h * kRad); };
    const std::string typeA = photTempFile(
        "round-a.ies", iesGridFile(3, anglesFrom(-90, 90, 5), anglesFrom(-180, 180, 5), lambert));
    const std::string typeC =
        photTempFile("round-c.ies", iesGridFile(1, anglesFrom(0, 180, 5), {0}, [](double g, double) {
                         return 1000.0 * std::cos(g * kRad);
                     }));
    ASSERT_EQ(IE_ReadFile(typeC.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    IESNA2Sorg(&rec, &s, 15);
    std::vector<float> expected(Sorg_Row(&s, 0), Sorg_Row(&s, 0) + kCandGammas);
    PhotometricSummary sumC{};
    Sorg_CalcData(&s, &sumC);
    EXPECT_NEAR(sumC.cumFlux[kCum0to180], kPi * 1000.0, 0.01 * kPi * 1000.0);

    ASSERT_EQ(IE_ReadFile(typeA.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    EXPECT_EQ(rec.photoType, kPhotTypeA);
    IESNA2Sorg(&rec, &s, 15);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_NEAR(Sorg_Row(&s, c)[g], expected[static_cast<std::size_t>(g)], 5.0) << "C" << c * 10 << " g" << g;
    PhotometricSummary sumA{};
    Sorg_CalcData(&s, &sumA);
    EXPECT_NEAR(sumA.cumFlux[kCum0to180], sumC.cumFlux[kCum0to180], 0.005 * sumC.cumFlux[kCum0to180]);

    // Which way the angles point: light only at V > 0 lies on the C0 side, only at H > 0 on the
    // C90 side; an off-axis direction (C40, gamma 40) is read at its own V and H.
    const std::string towardsC0 = photTempFile(
        "v-pos.ies", iesGridFile(3, anglesFrom(-90, 90, 5), anglesFrom(-90, 90, 5),
                                 [&](double v, double h) { return v > 0 ? lambert(v, h) : 0.0; }));
    ASSERT_EQ(IE_ReadFile(towardsC0.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_NEAR(Sorg_Row(&s, 0)[30], 1000.0 * std::cos(30 * kRad), 5.0);
    EXPECT_NEAR(Sorg_Row(&s, 18)[30], 0.0, 1e-3);
    const std::string towardsC90 = photTempFile(
        "h-pos.ies", iesGridFile(3, anglesFrom(-90, 90, 5), anglesFrom(-90, 90, 5),
                                 [&](double v, double h) { return h > 0 ? 2.0 * v + h + 200.0 : 0.0; }));
    ASSERT_EQ(IE_ReadFile(towardsC90.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_NEAR(Sorg_Row(&s, 9)[30], 30.0 + 200.0, 1.0);
    EXPECT_NEAR(Sorg_Row(&s, 27)[30], 0.0, 1e-3);
    const double v = std::asin(std::sin(40 * kRad) * std::cos(40 * kRad)) / kRad;
    const double h = std::atan2(std::sin(40 * kRad) * std::sin(40 * kRad), std::cos(40 * kRad)) / kRad;
    EXPECT_NEAR(Sorg_Row(&s, 4)[40], 2.0 * v + h + 200.0, 1.0);
}

TEST_F(PhotConvTest, AbsolutePhotometryKeepsIntensities) {
    loadIes("lm63-2002-absolute.ies");
    EXPECT_NEAR(cd(0, 0), rec.cand[0][0] * rec.multiplier, 0.5); // 960 cd as written
    PhotometricSummary sum{};
    Sorg_CalcData(&s, &sum);
    EXPECT_NEAR(sum.efficiency, 100.0, 0.1);
    EXPECT_NEAR(s.lumen * s.Lnum, fileFlux, fileFlux * kFluxTolerance);

    loadLdt("absolute.ldt");
    EXPECT_NEAR(cd(0, 0), 300.0 * 3000 / 1000, 1.0); // cd/klm x the file's flux
    Sorg_CalcData(&s, &sum);
    EXPECT_NEAR(sum.efficiency, 100.0, 0.1);
}

// Absolute photometry of a luminaire with several lamps: the luminaire's flux is the integral of
// its table (efficiency 100 %), each lamp gets that flux divided by the count, and the intensities
// stay as the file gives them.
TEST_F(PhotConvTest, AbsolutePhotometryWithSeveralLamps) {
    const double flux = kPi * 1000.0; // 1000 cd cos(gamma) downwards
    for (const int lamps : {1, 2, 3}) {
        SCOPED_TRACE(lamps);
        std::string ies = "IESNA:LM-63-2002\nTILT=NONE\n" + std::to_string(lamps) + " -1 1 19 1 1 2 0.1 0.1 0\n1 1 10\n";
        for (int g = 0; g <= 90; g += 5)
            ies += std::to_string(g) + " ";
        ies += "\n0\n";
        for (int g = 0; g <= 90; g += 5)
            ies += std::to_string(1000.0 * std::cos(g * kRad)) + " ";
        ies += "\n";
        ASSERT_EQ(IE_ReadFile(photTempFile("abs-lamps.ies", ies).c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        IESNA2Sorg(&rec, &s, 15);
        EXPECT_EQ(s.Lnum, lamps);
        EXPECT_NEAR(s.lumen * s.Lnum, flux, 0.01 * flux);
        EXPECT_NEAR(s.lumen, flux / lamps, 0.01 * flux / lamps);
        EXPECT_NEAR(cd(0, 0), 1000.0, 1.0);
        PhotometricSummary sum{};
        Sorg_CalcData(&s, &sum);
        EXPECT_NEAR(sum.efficiency, 100.0, 0.1);
        EXPECT_NEAR(sum.cumFlux[kCum0to180], s.lumen * s.Lnum, 0.001 * flux);

        // The same as a EULUMDAT file: intensities in cd per 1000 lm of the set's flux (3000 lm).
        std::vector<double> gammas;
        std::vector<std::string> values;
        for (int g = 0; g <= 90; g += 5) {
            gammas.push_back(g);
            values.push_back(std::to_string(1000.0 / 3.0 * std::cos(g * kRad)));
        }
        const std::string ldtText = ldtRotational(gammas, values, std::to_string(-lamps), "3000");
        ASSERT_EQ(ED_ReadFile(photTempFile("abs-lamps.ldt", ldtText).c_str(), &ldt, 1), 1) << PhotLastAlert.text;
        EULUM2Sorg(&ldt, 0, &s, 7);
        EXPECT_EQ(s.Lnum, lamps);
        EXPECT_NEAR(s.lumen * s.Lnum, flux, 0.01 * flux);
        EXPECT_NEAR(s.lumen, flux / lamps, 0.01 * flux / lamps);
        EXPECT_NEAR(cd(0, 0), 1000.0, 1.0);
    }
}

TEST_F(PhotConvTest, EulumdatSymmetriesAndLampSets) {
    loadLdt("isym3.ldt"); // C270 through C0 to C90 stored; brightest towards C90
    EXPECT_GT(Sorg_Row(&s, 0)[30], 0.0f);
    // The file's distribution goes as 1 + 0.2 sin C: the stored half must not come out turned
    // by 180 degrees (which would swap the C90 and C270 sides).
    EXPECT_NEAR(cd(9, 30) / cd(27, 30), 1.2 / 0.8, 1e-3);
    EXPECT_NEAR(cd(3, 30) / cd(33, 30), (1 + 0.2 * std::sin(0.5236)) / (1 - 0.2 * std::sin(0.5236)), 1e-3);
    for (int i = 0; i < kCandPlanes; ++i)
        EXPECT_TRUE(planesEqual(i, (18 - i + kCandPlanes) % kCandPlanes)) << i;
    EXPECT_NEAR(cd(9, 0), cd(27, 0), 1e-6);

    loadLdt("isym4.ldt");
    for (int i = 1; i < 9; ++i) {
        EXPECT_TRUE(planesEqual(i, 36 - i));
        EXPECT_TRUE(planesEqual(i, 18 + i));
        EXPECT_TRUE(planesEqual(i, 18 - i));
    }

    loadLdt("isym2.ldt");
    for (int i = 1; i < 18; ++i)
        EXPECT_TRUE(planesEqual(i, 36 - i));
    EXPECT_FALSE(planesEqual(0, 18));

    loadLdt("three-sets.ldt", 2, 7);
    EXPECT_EQ(s.Lnum, 2);
    EXPECT_FLOAT_EQ(s.lumen, 2600.0f);
    EXPECT_EQ(s.Ltcol, 3000); // "WW"
    // Parts join while the name stays below 60 bytes; the chosen set's lamp type comes last. The
    // file's Latin-1 u umlaut (0xFC) is the record's Mac OS Roman one (0x9F).
    EXPECT_STREQ(s.model, "ACME Leuchten GmbH - LB-2-58 - B\x9Froleuchte LB 2 - T16 2x28W");
    loadLdt("three-sets.ldt", 1, 7);
    EXPECT_STREQ(s.model + std::strlen(s.model) - 7, "T16 35W");
    EXPECT_FLOAT_EQ(s.BsizeX, 120.0f);
    EXPECT_FLOAT_EQ(s.BsizeY, 30.0f);
    EXPECT_FLOAT_EQ(s.lsizeX, 115.0f);
    EXPECT_FLOAT_EQ(s.manut, 1.0f);
}

TEST_F(PhotConvTest, EulumdatPlanesAfterTheLastCloseOnTheFirst) {
    // No symmetry, C-planes 0, 15 ... 330 and then 340 (uneven): C350 lies half-way between the
    // file's C340 and C360 (= C0). The value at gamma 45 is 100 + C.
    std::vector<int> cs;
    for (int c = 0; c <= 330; c += 15)
        cs.push_back(c);
    cs.push_back(340);
    std::string text = "Maker\n2\n0\n" + std::to_string(cs.size()) + "\n0\n3\n45\nRN\nName\nNo\nf.ldt\nd\n";
    for (const char *v : {"1000", "0", "50", "900", "0", "0",   "0",    "0",   "0",  "100",
                          "80",   "1", "0",  "1",   "1", "T26", "1000", "840", "1B", "58"})
        text += std::string(v) + "\n";
    for (int i = 0; i < 10; ++i)
        text += "0.5\n";
    for (int c : cs)
        text += std::to_string(c) + "\n";
    text += "0\n45\n90\n";
    for (int c : cs)
        text += "10\n" + std::to_string(100 + c) + "\n0\n";
    ASSERT_EQ(ED_ReadFile(photTempFile("uneven-end.ldt", text).c_str(), &ldt, 1), 1) << PhotLastAlert.text;
    EULUM2Sorg(&ldt, 0, &s, 7);
    EXPECT_NEAR(Sorg_Row(&s, 34)[45], 440.0f, 1e-3);
    EXPECT_NEAR(Sorg_Row(&s, 35)[45], (440.0f + 100.0f) / 2, 1e-3);
}

TEST_F(PhotConvTest, EulumdatLampFluxAndRotationalTypes) {
    // Three lamps, 1000 lm in all: 333 lm each (a flux in whole lumens is shared in whole lumens).
    // A flux with a fraction, or less than a lumen for each lamp, is shared exactly: 1.5 lm is not
    // cut to 1, and 2 lm over three lamps leaves none of them dark.
    const struct {
        int32_t lamps;
        double flux;
        float lumen;
    } shares[] = {{3, 1.5, 0.5f}, {1, 1.5, 1.5f}, {3, 2, 2.0f / 3}, {2, 1234.5, 617.25f}, {3, 1000, 333.0f}};
    for (const auto &c : shares) {
        SCOPED_TRACE(c.flux);
        ASSERT_EQ(ED_ReadFile(photFixture("isym0.ldt").c_str(), &ldt, 1), 1);
        ldt.sets[0].nLamps = c.lamps;
        ldt.sets[0].flux = c.flux;
        ldt.Ityp = 1;
        EULUM2Sorg(&ldt, 0, &s, 15);
        EXPECT_FLOAT_EQ(s.lumen, c.lumen);
    }
    EXPECT_EQ(ldt.Isym, 1);
    for (int c = 1; c < kCandPlanes; ++c)
        EXPECT_TRUE(planesEqual(c, 0)) << c;

    // Ityp 1 with Isym 3 (the half C270..C0..C90 stored, brightest towards C90): the luminaire
    // is made of the file's C0 plane, not of the C90 plane stored last.
    loadLdt("isym3.ldt");
    std::vector<float> c0(Sorg_Row(&s, 0), Sorg_Row(&s, 0) + kCandGammas);
    ASSERT_EQ(ED_ReadFile(photFixture("isym3.ldt").c_str(), &ldt, 1), 1);
    ldt.Ityp = 1;
    EULUM2Sorg(&ldt, 0, &s, 7);
    for (int c = 0; c < kCandPlanes; ++c)
        EXPECT_EQ(std::memcmp(Sorg_Row(&s, c), c0.data(), sizeof(float) * kCandGammas), 0) << c;
}

TEST_F(PhotConvTest, EulumdatSetWithoutFluxOrFactor) {
    // A lamp set whose flux is 0 or negative, or a file with no lamp set at all, keeps its
    // intensities as cd per 1000 lm instead of giving a dark or negative luminaire; a conversion
    // factor not above 0 counts as 1 rather than blanking the table.
    const struct {
        int32_t sets, lamps, flux;
        float factor;
    } cases[] = {{1, 1, 0, 1.0f}, {1, 2, -500, 1.0f}, {0, 1, 0, 1.0f}, {1, 1, 0, 0.0f}, {1, 1, 0, -2.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flux);
        SCOPED_TRACE(c.factor);
        ASSERT_EQ(ED_ReadFile(photFixture("isym0.ldt").c_str(), &ldt, 1), 1);
        ASSERT_EQ(ldt.convFactor, 1.0f);
        ldt.nSets = c.sets;
        ldt.sets[0].nLamps = c.lamps;
        ldt.sets[0].flux = c.flux;
        ldt.convFactor = c.factor;
        EULUM2Sorg(&ldt, 0, &s, 7);
        EXPECT_NEAR(s.lumen * s.Lnum, 1000.0, 1e-3);
        EXPECT_NEAR(cd(0, 0), ldt.intens[0][0], 1e-3);
        EXPECT_GT(Sorg_LuminaireFlux(&s), 0.0);
        ED_Flush(&ldt);
    }
}

TEST_F(PhotConvTest, RecordWithoutTableIsLeftAsItIs) {
    // A record whose Sorg_Init ran out of memory holds no table: nothing is written.
    ASSERT_EQ(IE_ReadFile(photFixture("lm63-1986.ies").c_str(), &rec, 0, 15), 1);
    ASSERT_EQ(ED_ReadFile(photFixture("isym2.ldt").c_str(), &ldt, 1), 1);
    SORG bare{};
    bare.Lnum = 7;
    IESNA2Sorg(&rec, &bare, 15);
    EULUM2Sorg(&ldt, 0, &bare, 15);
    EXPECT_EQ(bare.Lnum, 7);
    EXPECT_EQ(bare.CAND, 0u);
}

TEST_F(PhotConvTest, OverflowingScaleLeavesNoInfiniteValue) {
    // The reader refuses a lamp flux this small; the converter still keeps the table finite for
    // a record that holds one.
    const std::string path = photTempFile(
        "overflow.ies", "IESNA:LM-63-1995\nTILT=NONE\n1 1 1e12 2 1 1 2 0 0 0\n1 1 10\n0 90\n0\n1e12 5\n");
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    rec.lumensPerLamp = 1e-12f;
    IESNA2Sorg(&rec, &s, 15);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_TRUE(std::isfinite(Sorg_Row(&s, c)[g])) << c << " " << g;
    PhotometricSummary sum{};
    Sorg_CalcData(&s, &sum);
    EXPECT_TRUE(std::isfinite(sum.efficiency));
}

TEST_F(PhotConvTest, UpperHemisphereOnlyFilesLightNothingBelow) {
    loadIes("uplight.ies");
    for (int g = 0; g < 90; ++g)
        EXPECT_EQ(Sorg_Row(&s, 0)[g], 0.0f) << g;
    EXPECT_NEAR(cd(0, 180), 500.0, 0.5);
    loadLdt("upper-only.ldt");
    for (int g = 0; g < 90; ++g)
        EXPECT_EQ(Sorg_Row(&s, 7)[g], 0.0f) << g;
    EXPECT_GT(Sorg_Row(&s, 7)[150], 0.0f);
}

// The lamp text joins the luminaire's name only when the naming asks for it: a name without it
// stays the maker's and the file's (the lamp has fields of its own).
TEST_F(PhotConvTest, TheLampTextJoinsTheNameOnlyWhenAskedFor) {
    loadIes("lm63-1995-quadrant.ies", kNameMaker | kNameNumber | kNameLabel);
    const std::string without = s.model;
    loadIes("lm63-1995-quadrant.ies", kNameMaker | kNameNumber | kNameLabel | kNameLamp);
    const std::string with = s.model;
    ASSERT_NE(rec.lampText[0], '\0');
    EXPECT_EQ(without.find(rec.lampText), std::string::npos) << without;
    EXPECT_NE(with.find(rec.lampText), std::string::npos) << with;
}

} // namespace
