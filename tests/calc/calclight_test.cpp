// The calculate command on small scenes built in code: physics that can be checked by hand
// (inverse-square law, the closed box's inter-reflection invariant, energy with black surfaces),
// the pass counting, cancel with keep and discard, and identical results for every thread count.
#include "calc_scene.h"

#include <gtest/gtest.h>

namespace {

class CalcLightTest : public CalcSceneTest {};

TEST_F(CalcLightTest, PointSourceFollowsTheInverseSquareLaw) {
    // 1000 cd isotropic, 3 m above a black plane: E = I h / d^3.
    const int32_t floor = scene::Rect({-510, -510, 0}, {1020, 0, 0}, {0, 1020, 0}, 20, 20, 255);
    scene::Luminaire({0, 0, 300}, 1000.0f, 1000.0f);
    const CalcRunResult r = Calculate(0);
    ASSERT_EQ(r.status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 1);
    struct Case {
        float x;
        double lux;
    };
    for (const Case c : {Case{0, 111.11}, Case{300, 39.28}, Case{400, 24.00}}) {
        const int32_t cell = scene::CellNear(floor, {c.x, 0, 0});
        EXPECT_NEAR(IlluminanceUp(cell), c.lux, c.lux * 0.01) << "at " << c.x << " cm";
    }
}

// A closed box 6 x 4 x 3 m of reflectance rho (palette 157, the entry nearest 0.5) and 10,000 lm
// isotropic: the direct light averages flux / area over the surfaces, and the passes tend to
// flux / (area (1 - rho)).
TEST_F(CalcLightTest, ClosedBoxTendsToTheInterreflectionInvariant) {
    scene::Box(600, 400, 300, 25, 25, 25, 157);
    scene::Luminaire({300, 200, 250}, 10000.0f);
    const double area = 2 * (6 * 4 + 6 * 3 + 4 * 3), rho = scene::Reflectance(157);
    ASSERT_NEAR(rho, 0.5, 0.002);
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_NEAR(scene::MeanOverSurfaces(), 10000 / area, 10000 / area * 0.01);
    ASSERT_EQ(Calculate(11).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 12);
    const double invariant = 10000 / (area * (1 - rho));
    EXPECT_NEAR(scene::MeanOverSurfaces(), invariant, invariant * 0.005);
}

} // namespace

namespace {

// Two rooms side by side, 4 x 3 x 2.5 m in all, parted by a wall with an open door and a glazed
// window; a calculation grid, a translucent sheet and a box object in them; a roof opening over
// the second room with sun, sky and daylight; a luminaire in each room, the second with a mirrored
// copy. Cells of 50 cm: near fields at every edge, segments that need their occlusion test.
class MixedSceneTest : public CalcSceneTest {
protected:
    void SetUp() override {
        CalcSceneTest::SetUp();
        scene::Box(400, 300, 250, 50, 50, 50, 157);
        Face[1].colUP = Face[1].colDN = 172; // floor
        Face[2].colUP = Face[2].colDN = 180; // ceiling
        const int32_t wall = scene::Rect({200, 0, 0}, {0, 300, 0}, {0, 0, 250}, 50, 50, 157);
        MakeHole(wall, {Pt(200, 100, 0), Pt(200, 180, 0), Pt(200, 180, 200), Pt(200, 100, 200)}, 0);
        const int32_t window =
            MakeHole(wall, {Pt(200, 220, 100), Pt(200, 280, 100), Pt(200, 280, 180), Pt(200, 220, 180)}, 11);
        Hole[window].trsp = 0.8f;
        const int32_t roof = 2;
        const int32_t opening =
            MakeHole(roof, {Pt(275, 100, 250), Pt(350, 100, 250), Pt(350, 175, 250), Pt(275, 175, 250)}, 0);
        Hole[opening].trsp = 1.0f;
        scene::Rect({20, 20, 80}, {160, 0, 0}, {0, 260, 0}, 40, 40, 0, kUseGridUp);
        scene::Rect({60, 60, 150}, {50, 0, 0}, {0, 50, 0}, 25, 25, 12, kUseTranslucent);
        PaletR[12] = RGBColor{50000, 50000, 50000};
        OBJT box{};
        box.type = kObjtBox;
        box.sizeX = 60;
        box.sizeY = 40;
        box.sizeZ = 70;
        box.cUP = box.cDN = 157;
        box.g0 = box.g1 = 25;
        const Point3D pts[3] = {{280, 200, 0}, {380, 200, 0}, {280, 300, 0}};
        EXPECT_EQ(BuildObjt(box, pts), 1);
        Objt[NObjt].vis = 1;
        scene::Luminaire({100, 150, 230}, 3000.0f);
        const int32_t copied = scene::Luminaire({300, 80, 230}, 2000.0f);
        Sorg[copied].sym = kSymMirrorY;
        symbeamP[0] = Point3D{0, 300, 0};
        Sun.powSun = 400.0f;
        Sun.powSky = 120.0f;
        Place.hour = 11.0f;
        SorgON[kSorgONSun] = SorgON[kSorgONSky] = SorgON[kSorgONDaylight] = kSourceOn;
        precSkyStep = 1;
    }
};

TEST_F(MixedSceneTest, ResultsAreIdenticalOnEveryPathAndThreadCount) {
    Shoot_SetPlain(true);
    ASSERT_EQ(Calculate(2, 1).status, CalcRunStatus::kDone);
    const std::vector<float> plain = GridBits();
    const ShootCounts plainCounts = Shoot_LastCounts();
    EXPECT_EQ(plainCounts.kernelPairs, 0);
    Shoot_SetPlain(false);
    for (const int32_t threads : {1, 3, 8}) {
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(2, threads).status, CalcRunStatus::kDone);
        EXPECT_TRUE(SameBits(GridBits(), plain)) << threads << " threads";
        const ShootCounts c = Shoot_LastCounts();
        EXPECT_GT(c.kernelPairs, 0);
        EXPECT_LT(c.occlusionTests, plainCounts.occlusionTests);
    }
}

} // namespace

namespace {

// The closed box with each switch of the pair loop: the batch of eight against the plain transfer
// with its full occlusion test, bit for bit.
TEST_F(CalcLightTest, TheBatchOfEightMatchesThePlainTransfer) {
    scene::Box(600, 400, 300, 50, 40, 50, 157);
    Face[1].colUP = 172;
    scene::Luminaire({120, 80, 250}, 10000.0f);
    struct Switches {
        int16_t nearField;
        int32_t noShadows;
    };
    for (const Switches s : {Switches{1, 0}, Switches{0, 0}, Switches{1, 1}}) {
        Calc_controllaDimensioni = s.nearField;
        NoShadows = s.noShadows;
        Shoot_SetPlain(true);
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(2, 2).status, CalcRunStatus::kDone);
        const std::vector<float> plain = GridBits();
        Shoot_SetPlain(false);
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(2, 2).status, CalcRunStatus::kDone);
        EXPECT_TRUE(SameBits(GridBits(), plain))
            << "near field " << s.nearField << ", no shadows " << s.noShadows;
        EXPECT_GT(Shoot_LastCounts().kernelPairs, Shoot_LastCounts().plainPairs);
    }
}

} // namespace
