// Light pollution against hand calculations: an upward-only luminaire in an open box whose walls
// stop the low upward samples, the same in a closed box, a downward-only luminaire over a floor,
// and every sample escaping an empty model; luminaires that take no part, and a cancel.
#include "calc/pollution.h"

#include "../elementi/model_fixture.h"
#include "scene_build.h"

#include "platform/localized.h"
#include "support/progress.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kRing = 39.47841761;
constexpr double kPole = 14.07666;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class PollutionTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setLanguage(platform::Language::English);
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }

    // A luminaire at p aimed down whose candela values are `up` above the horizontal (gamma over
    // 90 degrees) and `down` below it.
    static int32_t Luminaire(Point3D p, float up, float down) {
        const int32_t s = scene::Luminaire(p, 1000.0f);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&Sorg[s], c)[g] = g > 90 ? up : (g < 90 ? down : 0.0f);
        return s;
    }
    // Floor and four walls of [0, 1000] x [0, 1200] x [0, h], with a ceiling when asked. From its
    // centre no sample direction meets an edge between two faces (the corners lie at azimuths of
    // 50.2 degrees and its multiples).
    static void OpenBox(float h, bool ceiling) {
        scene::Rect({0, 0, 0}, {1000, 0, 0}, {0, 1200, 0}, 100, 100, 1);
        if (ceiling) scene::Rect({0, 0, h}, {0, 1200, 0}, {1000, 0, 0}, 100, 100, 1);
        scene::Rect({0, 0, 0}, {0, 0, h}, {1000, 0, 0}, 100, 100, 1);
        scene::Rect({0, 1200, 0}, {1000, 0, 0}, {0, 0, h}, 100, 100, 1);
        scene::Rect({0, 0, 0}, {0, 1200, 0}, {0, 0, h}, 100, 100, 1);
        scene::Rect({1000, 0, 0}, {0, 0, h}, {0, 1200, 0}, 100, 100, 1);
    }
    static constexpr Point3D kCentre{500, 600, 500};

    NullProgress progress_;
};

TEST_F(PollutionTest, UpwardLightEscapesThroughTheOpenTopOfABoxByHand) {
    // Lamp at the centre, 4.5 m below the top of 9.5 m walls, 5 and 6 m from them. An upward
    // sample at elevation e and azimuth phi leaves through the top when the point it reaches there,
    // 450 / tan e from the lamp, lies inside: |cos phi| < 500 tan e / 450 and |sin phi| < 600 tan e
    // / 450. So always at 45, 60 and 75 degrees, never at 30 (cos^2 phi would have to lie between
    // 0.407 and 0.412) or 15.
    OpenBox(950, false);
    Luminaire(kCentre, 100.0f, 0.0f);
    PollutionSums sums;
    CalPollutionSums(progress_, &sums);
    const double I = 100.0; // cd: 100 cd/klm of a 1000 lm lamp
    double total = kPole * I, escaped = kPole * I;
    for (int e = 15; e <= 75; e += 15)
        total += 24 * kRing * std::cos(e * kDeg) * I;
    for (int e = 45; e <= 75; e += 15)
        escaped += 24 * kRing * std::cos(e * kDeg) * I;
    EXPECT_EQ(sums.count, kPollutionSamples);
    EXPECT_NEAR(sums.total, total, total * 1e-5);
    EXPECT_NEAR(sums.escaped, escaped, escaped * 1e-5);
    EXPECT_NEAR(PollutionShare(sums), 100.0 * escaped / total, 1e-3);
    EXPECT_EQ(PollutionText(sums), "Share of the luminaires' light that escapes upwards: " +
                                       FormatFixed(100.0 * escaped / total, 2) + "%");
}

// The box of the case above closed by a ceiling at its top with an opening over all of it but a
// 10 cm margin: the samples that left through the open top now leave through the opening, void or
// glazed (10 cm thick glass with no extinction, so that it passes its transmittance whatever the
// angle), and carry what it lets through.
TEST_F(PollutionTest, UpwardLightCarriesWhatTheOpeningAboveLetsThrough) {
    const struct {
        int32_t col;
        float trsp;
    } cases[] = {{0, 1.0f}, {200, 0.6f}, {200, 0.25f}};
    const double I = 100.0;
    double total = kPole * I, open = kPole * I;
    for (int e = 15; e <= 75; e += 15)
        total += 24 * kRing * std::cos(e * kDeg) * I;
    for (int e = 45; e <= 75; e += 15)
        open += 24 * kRing * std::cos(e * kDeg) * I;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trsp);
        ResetAllModelState();
        OpenBox(950, true);
        const int32_t ceiling = 2;
        const int32_t h = scene::Opening(
            ceiling, {{10, 10, 950}, {990, 10, 950}, {990, 1190, 950}, {10, 1190, 950}}, c.col, c.trsp);
        ASSERT_GT(h, 0);
        Hole[h].thic = 10.0f;
        Hole[h].exco = 0.0f;
        Luminaire(kCentre, 100.0f, 0.0f);
        PollutionSums sums;
        CalPollutionSums(progress_, &sums);
        EXPECT_NEAR(sums.total, total, total * 1e-5);
        EXPECT_NEAR(sums.escaped, c.trsp * open, open * 1e-5);
    }
}

TEST_F(PollutionTest, ABoxWithACeilingLetsNothingOut) {
    OpenBox(950, true);
    Luminaire(kCentre, 100.0f, 100.0f);
    PollutionSums sums;
    EXPECT_EQ(CalPollutionSums(progress_, &sums), 0.0f);
    EXPECT_GT(sums.total, 0.0);
    EXPECT_EQ(PollutionShare(sums), 0.0);
    EXPECT_EQ(PollutionText(sums), "Share of the luminaires' light that escapes upwards: 0.00%");
}

TEST_F(PollutionTest, DownwardLightOverAFloorGivesNothing) {
    OpenBox(950, false);
    Luminaire(kCentre, 0.0f, 100.0f);
    PollutionSums sums;
    CalPollutionSums(progress_, &sums);
    EXPECT_GT(sums.total, 0.0);
    EXPECT_EQ(sums.escaped, 0.0);
}

TEST_F(PollutionTest, InAnEmptyModelUpwardZenithAndNadirEscape) {
    Luminaire({0, 0, 500}, 50.0f, 50.0f);
    PollutionSums sums;
    const float r = CalPollutionSums(progress_, &sums);
    double up = 0.0, down = 0.0;
    for (int j = 1; j <= 5; ++j) {
        up += 24 * kRing * std::cos(j * 15 * kDeg) * 50.0;
        down += 24 * kRing * std::cos(j * 0.2617993877991494 - 1.57) * 50.0;
    }
    const double pole = kPole * 50.0;
    EXPECT_NEAR(sums.total, up + down + 2 * pole, 1e-3 * sums.total);
    EXPECT_NEAR(sums.escaped, up + 2 * pole, 1e-3 * sums.escaped);
    EXPECT_NEAR(r, sums.escaped / kPollutionSamples, 1e-3 * r);
}

TEST_F(PollutionTest, LuminairesSwitchedOffOrHiddenTakeNoPart) {
    const int32_t a = Luminaire({0, 0, 500}, 50.0f, 50.0f);
    const int32_t b = Luminaire({0, 0, 500}, 50.0f, 50.0f);
    Sorg[a].on = 0;
    Sorg[b].vis = 0;
    PollutionSums sums;
    EXPECT_EQ(CalPollutionSums(progress_, &sums), 0.0f);
    EXPECT_EQ(sums.count, 0);
    EXPECT_EQ(PollutionText(sums), "");
    EXPECT_EQ(PollutionShare(sums), 0.0);
}

class CancelAfter final : public Progress {
public:
    explicit CancelAfter(int polls) : left_(polls) {
        setClock([] { return int64_t(0); });
    }

protected:
    bool poll() override { return --left_ <= 0; }

private:
    int left_;
};

TEST_F(PollutionTest, ACancelReturnsNothing) {
    Luminaire({0, 0, 500}, 50.0f, 50.0f);
    CancelAfter cancel(1);
    PollutionSums sums;
    EXPECT_EQ(CalPollutionSums(cancel, &sums), 0.0f);
    EXPECT_TRUE(sums.cancelled);
    EXPECT_EQ(PollutionText(sums), "");
}

} // namespace
