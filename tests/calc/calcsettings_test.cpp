// Calculation settings and the shot state: defaults, the start-up preferences, the basis of the
// proposed influence limit, the distance floor of a shot, the face uses and the names of the shot
// state's fields.
#include "calc/calcsettings.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/calcstate.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>

namespace {

class CalcSettingsTest : public ModelTest {};

TEST_F(CalcSettingsTest, Defaults) {
    EXPECT_EQ(GScale, 1.0f);
    EXPECT_EQ(Rmax, FLT_MAX);
    EXPECT_EQ(Calc_controllaDimensioni, 1);
    EXPECT_EQ(Calc_conservaRisultati, 1);
    EXPECT_EQ(Calc_numeroRiflessioni, 4);
    EXPECT_FLOAT_EQ(Calc_sogliaLuminanza, 0.5f);
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(MaxNReflex, 0);
    EXPECT_EQ(Lmin, 0.0);
    for (int32_t w : SorgON)
        EXPECT_EQ(w, kSourceAbsent);
    for (float step : Step4Sorg)
        EXPECT_GT(step, 0.0f);
}

TEST_F(CalcSettingsTest, MaxBeamEfficacyOfTheLuminaires) {
    EXPECT_EQ(CalcMaxBeamEfficacy(), 0.0f);
    // MakeSorg aims each luminaire 100 + s cm straight down.
    const int32_t a = MakeSorg(0), b = MakeSorg(0), dark = MakeSorg(0);
    for (int32_t s : {a, b, dark}) {
        Sorg[s].lumen = 1000;
        Sorg[s].manut = 0.8f;
        Sorg[s].Lnum = 2;
    }
    Sorg[b].lumen = 500;   // half the flux: twice the value
    Sorg[dark].Lnum = 0;   // no flux: takes no part
    Sorg[dark].Bn1 = 9999; // and a point beyond the table would not be read
    const double expected = double(100 + b) * (100 + b) / (500.0 * 0.8 * 1000 * 2);
    EXPECT_NEAR(CalcMaxBeamEfficacy(), expected, 1e-6 * expected);
    Sorg[dark].Lnum = 1;
    EXPECT_NEAR(CalcMaxBeamEfficacy(), expected, 1e-6 * expected);
}

TEST_F(CalcSettingsTest, ShotDistanceNeverBelowOneCentimetre) {
    struct Case {
        float distance, dist;
    };
    for (const Case c : {Case{250, 250}, Case{1, 1}, Case{0.3f, 1}, Case{0, 1}, Case{-4, 1}, Case{NAN, 1}}) {
        SetShotDistance(&TheShot, c.distance);
        EXPECT_EQ(DIST, c.dist) << c.distance;
        EXPECT_FLOAT_EQ(iDIS, 1 / c.dist);
        EXPECT_FLOAT_EQ(iDIS2, 1 / (c.dist * c.dist));
    }
}

TEST_F(CalcSettingsTest, ShotStateNamesAreTheRecordsFields) {
    PTST = Point3D{1, 2, 3};
    ELEN = 42;
    RAGG[7] = 0.5f;
    Num_4Sorg[2] = 9;
    EXPECT_EQ(TheShot.PTST.y, 2.0f);
    EXPECT_EQ(TheShot.ELEN, 42);
    EXPECT_EQ(ShotRay(TheShot).y, 0.5f);
    EXPECT_EQ(TheShot.Num_4Sorg[2], 9.0f);
    // A worker's copy is its own.
    ShotState mine = TheShot;
    SetShotRay(&mine, Point3D{0, 0, 1});
    EXPECT_EQ(RAGG[8], 0.0f);
    ShotState_Reset();
    EXPECT_EQ(ELEN, 0);
    EXPECT_EQ(Dist4Elst, FLT_MAX);
    EXPECT_EQ(DIST, 1.0f);
    EXPECT_EQ(UCST.ZZ, 1.0f);
}

TEST_F(CalcSettingsTest, FaceUses) {
    OBJT o{};
    struct Case {
        int32_t user, use;
    };
    for (const Case c :
         {Case{0, 0}, Case{4, 4}, Case{0x00050000, 0}, Case{0x0003FFFF, -1}, Case{0x7FFF0002, 2}}) {
        o.user = c.user;
        EXPECT_EQ(ObjtUse(o), c.use) << c.user;
    }
    EXPECT_EQ(FaceRefillKind(kUseRoadC1), RefillKind::kRoad);
    EXPECT_EQ(FaceRefillKind(kUseRoadC2), RefillKind::kRoad);
    EXPECT_EQ(FaceRefillKind(kUseGridUp), RefillKind::kCalcGrid);
    EXPECT_EQ(FaceRefillKind(kUseGridDown), RefillKind::kCalcGrid);
    for (int32_t use : {0, 4, 32, 64, 128})
        EXPECT_EQ(FaceRefillKind(use), RefillKind::kOrdinary) << use;
    EXPECT_EQ(ObjtRefillKind(0), RefillKind::kOrdinary);
    for (int32_t use : {1, 4, 8, -1})
        EXPECT_EQ(ObjtRefillKind(use), RefillKind::kCalcGrid) << use;
}

} // namespace
