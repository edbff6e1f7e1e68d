// Road glare: the age factor, the road luminance estimated from illuminance, and the threshold
// increment of an observer against a hand calculation (band limits, mirror copies, the two
// branches of the formula, a luminaire at the eye, a road without luminance).
#include "calc/roadglare.h"

#include "../results/result_fixture.h"
#include "scene_build.h"

#include "dialogs/dialogsettings.h"
#include "elementi/maincam.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kLumens = 10000.0f;
// The intensity of the test luminaire in every direction, cd.
constexpr double kI = scene::kIsotropicCdPerKlm * kLumens / 1000.0;

class RoadGlareTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        road_ = GridFace(8, 4, 2);
        Face[road_].laneW = 350;
        BuildGrids();
        SetRoadIlluminance(50.0f);
        const Point3D eye{0, 50, 150};
        ASSERT_EQ(AddCamr2List(&eye), 0);
    }

    // Every cell of the road lit with illuminance e.
    void SetRoadIlluminance(float e) {
        for (int32_t r = 1; r <= 2; ++r)
            for (int32_t c = 1; c <= 4; ++c)
                At(Lux0, Cell(road_, r, c)) = Grey(e);
    }

    // A luminaire ahead of the eye at horizontal distance ahead and height up above it (cm).
    int32_t LuminaireAt(float ahead, float up) { return scene::Luminaire({ahead, 50, 150 + up}, kLumens); }

    // k E_v / theta^2 of one luminaire copy at (ahead, up) cm from the eye.
    static double Veil(double ahead, double up) {
        const double d = std::hypot(ahead, up) / 100.0;
        const double theta = std::atan2(up, ahead);
        const double deg = theta * 180.0 / kPi;
        return GlareAgeFactor(23) * kI * std::cos(theta) / (d * d) / (deg * deg);
    }

    int32_t road_ = 0;
};

TEST_F(RoadGlareTest, AgeFactorGrowsWithTheDriversAge) {
    EXPECT_NEAR(GlareAgeFactor(23), 10.002, 5e-4);
    EXPECT_NEAR(GlareAgeFactor(0), 9.86, 1e-12);
    EXPECT_NEAR(GlareAgeFactor(66), 9.86 * (1 + std::pow(66 / 66.4, 4)), 1e-9);
}

TEST_F(RoadGlareTest, AverageLuminanceOfARoadFromItsIlluminance) {
    EXPECT_NEAR(CalAvgLuminanceFromE(road_), 0.2 / kPi * 50.0, 1e-5);
    // Cells outside the face do not count.
    FaceMask[static_cast<std::size_t>(Cell(road_, 1, 1))] = 0;
    At(Lux0, Cell(road_, 1, 1)) = Grey(1000.0f);
    EXPECT_NEAR(CalAvgLuminanceFromE(road_), 0.2 / kPi * 50.0, 1e-5);
    // A face of another use, a face that does not exist, a road without cells inside: 0.
    Face[road_].user = 1;
    EXPECT_EQ(CalAvgLuminanceFromE(road_), 0.0f);
    EXPECT_EQ(CalAvgLuminanceFromE(99), 0.0f);
    Face[road_].user = 16;
    for (int32_t c = 1; c <= FaceMaskDim; ++c)
        FaceMask[static_cast<std::size_t>(c)] = 0;
    EXPECT_EQ(CalAvgLuminanceFromE(road_), 0.0f);
}

TEST_F(RoadGlareTest, ThresholdIncrementOfOneLuminaireByHand) {
    LuminaireAt(2000, 350);
    CAMR &cam = Camr[1];
    EXPECT_EQ(CalGlareTI(road_, &cam), 1);
    const double Lv = Veil(2000, 350);
    const double Lav = 0.2 / kPi * 50.0; // below 5 cd/m2: the 65 / 0.8 branch
    EXPECT_NEAR(cam.Lveil, Lv, Lv * 1e-4);
    EXPECT_NEAR(cam.TI, 65.0 * Lv / std::pow(Lav, 0.8), 1e-3);
    EXPECT_NEAR(LumMed, Lav, 1e-5);
    // A brighter road takes the 95 / 1.05 branch.
    SetRoadIlluminance(100.0f);
    CalGlareTI(road_, &cam);
    const double bright = 0.2 / kPi * 100.0;
    EXPECT_NEAR(cam.TI, 95.0 * Lv / std::pow(bright, 1.05), 1e-3);
}

TEST_F(RoadGlareTest, OnlyLuminairesFromOneToTwentyDegreesAboveTheEyeCount) {
    struct Case {
        double degrees;
        int32_t counted;
    };
    for (const Case c : {Case{1.0, 1}, Case{20.0, 1}, Case{0.5, 0}, Case{25.0, 0}, Case{10.0, 1}}) {
        Sorg_ResetTable();
        NSorg = 0;
        const double ahead = 3000.0;
        LuminaireAt(static_cast<float>(ahead), static_cast<float>(ahead * std::tan(c.degrees * kPi / 180.0)));
        EXPECT_EQ(CalGlareTI(road_, &Camr[1]), c.counted) << c.degrees << " degrees";
        EXPECT_EQ(Camr[1].Lveil > 0.0f, c.counted == 1) << c.degrees << " degrees";
    }
    // Behind the observer nothing counts.
    Sorg_ResetTable();
    NSorg = 0;
    LuminaireAt(-2000, 350);
    EXPECT_EQ(CalGlareTI(road_, &Camr[1]), 0);
    EXPECT_EQ(Camr[1].TI, 0.0f);
}

TEST_F(RoadGlareTest, MirrorCopiesEachAddTheirGlare) {
    const int32_t s = LuminaireAt(2000, 350);
    Sorg[s].sym = 3;
    // The luminaire stands on the mirror line y = 50 of its copies only when moved back by the
    // offsets: copy 1 mirrors y, copy 2 x, copy 3 both.
    symbeamP[0] = {0, 100, 0};
    symbeamP[1] = {4000, 0, 0};
    symbeamP[2] = {4000, 100, 0};
    EXPECT_EQ(CalGlareTI(road_, &Camr[1]), 4);
    EXPECT_NEAR(Camr[1].Lveil, 4 * Veil(2000, 350), 4 * Veil(2000, 350) * 1e-4);
    // A hidden luminaire adds nothing; one switched off still does.
    Sorg[s].vis = 0;
    EXPECT_EQ(CalGlareTI(road_, &Camr[1]), 0);
    Sorg[s].vis = 1;
    Sorg[s].on = 0;
    EXPECT_EQ(CalGlareTI(road_, &Camr[1]), 4);
}

TEST_F(RoadGlareTest, MaintenanceDoesNotLowerTheGlare) {
    const int32_t s = LuminaireAt(2000, 350);
    Sorg[s].manut = 0.5f;
    CalGlareTI(road_, &Camr[1]);
    EXPECT_NEAR(Camr[1].Lveil, Veil(2000, 350), Veil(2000, 350) * 1e-4);
}

TEST_F(RoadGlareTest, GraphicScaleMovesEyeAndLuminaires) {
    LuminaireAt(2000, 350);
    GScale = 2.0f;
    CalGlareTI(road_, &Camr[1]);
    // Twice as far at the same angle: a quarter of the illuminance.
    EXPECT_NEAR(Camr[1].Lveil, Veil(4000, 700), Veil(4000, 700) * 1e-4);
}

TEST_F(RoadGlareTest, ARoadWithoutLuminanceHasNoThresholdIncrement) {
    LuminaireAt(2000, 350);
    SetRoadIlluminance(0.0f);
    EXPECT_EQ(CalGlareTI(road_, &Camr[1]), 1);
    EXPECT_GT(Camr[1].Lveil, 0.0f);
    EXPECT_EQ(Camr[1].TI, 0.0f);
    EXPECT_FALSE(std::isnan(Camr[1].TI));
}

} // namespace
