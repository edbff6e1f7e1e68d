// The physics of the calculation, checked on scenes written in the plain-text project format
// (tests/data/scenes/calc_*.txt, the writer's text of the scenes of scene_build.h; with
// QRV_WRITE_FIXTURES=1 the tests write them anew): the inverse-square law of a point source, the
// closed box's direct light and inter-reflection invariant, energy with black surfaces, and the
// sky component under a roof opening against an independent integration of the sky's luminance
// over the opening.
#include "../persist/textproject_testing.h"
#include "calc_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

std::string Fixture(const char *name) {
    return std::string(QRV_TEST_DATA_DIR) + "/scenes/" + name;
}

class CalcPhysicsTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        ConfirmON = 0;
    }

    // The file is the writer's text of the scene built by build (line feeds for line ends).
    void CheckFixture(const char *name, const std::function<void()> &build) {
        build();
        const std::string asFixture = Replaced(Exported(), "\r", "\n") + "\n";
        if (std::getenv("QRV_WRITE_FIXTURES")) WriteText(Fixture(name), asFixture);
        EXPECT_TRUE(SameText(ReadText(Fixture(name)), asFixture)) << name;
        ResetAllModelState();
    }

    // Imports the scene file and runs the calculate command with its own passes.
    void CalculateScene(const char *name, int32_t passes = -1) {
        ASSERT_EQ(TEXT_Import(Fixture(name)), 1) << TEXT_LastError();
        ASSERT_EQ(scene::RunCalculation(monitor, passes, 0).status, CalcRunStatus::kDone);
    }

    ScriptedMonitor monitor;
};

TEST_F(CalcPhysicsTest, FixturesAreTheWritersTextOfTheScenes) {
    CheckFixture("calc_point_source.txt", scene::PointSourceScene);
    CheckFixture("calc_closed_box.txt", [] { scene::ClosedBoxScene(scene::kHalfGrey); });
    CheckFixture("calc_black_box.txt", [] { scene::ClosedBoxScene(scene::kBlack); });
    CheckFixture("calc_roof_opening.txt", scene::RoofOpeningScene);
}

// E = I h / d^3 below a point source: 111.11 lx below it, 39.28 lx 3 m off axis, 24.00 lx at 4 m;
// and 1000 cd at 100 cm gives 1000 lx.
TEST_F(CalcPhysicsTest, PointSourceFollowsTheInverseSquareLaw) {
    CalculateScene("calc_point_source.txt");
    EXPECT_EQ(NReflex, 1);
    struct Case {
        float x;
        double lux;
    };
    for (const Case c : {Case{0, 111.11}, Case{300, 39.28}, Case{400, 24.00}})
        EXPECT_NEAR(scene::Illuminance(scene::CellNear(1, {c.x, 0, 0})), c.lux, c.lux * 0.01) << c.x << " cm";
    // The same source 100 cm above the plane.
    ResetAllModelState();
    scene::Rect({-100, -100, 0}, {200, 0, 0}, {0, 200, 0}, 20, 20, scene::kBlack);
    scene::Luminaire({10, 10, 100}, 1000.0f, 1000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 1).status, CalcRunStatus::kDone);
    EXPECT_FLOAT_EQ(static_cast<float>(scene::Illuminance(scene::CellNear(1, {10, 10, 0}))), 1000.0f);
}

// The direct light averages flux / area over the closed box (within 1 %), and the passes tend to
// flux / (area (1 - rho)) (within 0.5 % after eleven).
TEST_F(CalcPhysicsTest, ClosedBoxMeetsItsInvariants) {
    ASSERT_EQ(TEXT_Import(Fixture("calc_closed_box.txt")), 1) << TEXT_LastError();
    EXPECT_EQ(MaxNReflex, 11);
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    const double direct = scene::kBoxFlux / scene::kBoxArea;
    EXPECT_NEAR(scene::MeanOverSurfaces(), direct, direct * 0.01);
    ASSERT_EQ(scene::RunCalculation(monitor, 11, 0).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 12);
    const double rho = scene::Reflectance(scene::kHalfGrey);
    ASSERT_NEAR(rho, 0.5, 0.002);
    const double invariant = scene::kBoxFlux / (scene::kBoxArea * (1 - rho));
    EXPECT_NEAR(scene::MeanOverSurfaces(), invariant, invariant * 0.005);
}

// With every surface black the passes shoot nothing and add nothing.
TEST_F(CalcPhysicsTest, BlackSurfacesAddNothingInThePasses) {
    ASSERT_EQ(TEXT_Import(Fixture("calc_black_box.txt")), 1) << TEXT_LastError();
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    const double direct = scene::MeanOverSurfaces();
    ASSERT_EQ(scene::RunCalculation(monitor, 3, 0).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 4);
    EXPECT_EQ(scene::MeanOverSurfaces(), direct);
    EXPECT_EQ(Shoot_LastCounts().kernelPairs + Shoot_LastCounts().plainPairs, 0);
}

// The sky component at point (px, py) of the floor under the roof opening: the sky's luminance
// (diffuse irradiance x efficacy x F / pi) times the cosines at the opening and at the floor over
// the distance squared, integrated over the opening by the midpoint rule in double.
// The opening is the roof's rectangle x0..x0 + w, y0..y0 + d (the scene's own by default).
double SkyComponent(double px, double py, double efficacy, double x0 = 150.0, double y0 = 150.0,
                    double w = 100.0, double d = 100.0) {
    constexpr int kSteps = 400;
    constexpr double kPiD = 3.14159265358979323846;
    const double h = scene::kRoofHeight, sx = w / kSteps, sy = d / kSteps;
    double sum = 0.0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const double x = x0 + (i + 0.5) * sx - px, y = y0 + (j + 0.5) * sy - py;
            const double r2 = x * x + y * y + h * h, r = std::sqrt(r2);
            const double sinElevation = h / r; // also both cosines
            const double F = std::fabs((1.0 + 2.0 * sinElevation) * 0.3333);
            const double L = scene::kSkyDiffuse * efficacy * F / kPiD; // lx per steradian
            sum += L * sinElevation * sinElevation / r2 * sx * sy;
        }
    return sum;
}

// Under the opening the floor gets the sky component, counted once: by the opening's cells (the
// sky patches do not pass an opening whose cells shoot its daylight).
TEST_F(CalcPhysicsTest, TheFloorUnderARoofOpeningGetsTheSkyComponent) {
    CalculateScene("calc_roof_opening.txt");
    const float efficacy = Sun.effSky[SunHourIndex(Place.hour)];
    ASSERT_GT(efficacy, 0.0f);
    std::vector<double> both;
    for (const Point3D p :
         {Point3D{200, 200, 0}, Point3D{170, 230, 0}, Point3D{110, 190, 0}, Point3D{30, 30, 0}}) {
        const int32_t cell = scene::CellNear(1, p);
        Point3D at;
        PtFromLux(&at, kCellFull, (cell - 1) / Face[1].columns + 1, (cell - 1) % Face[1].columns + 1, 1);
        const double expected = SkyComponent(at.x, at.y, efficacy);
        EXPECT_NEAR(scene::Illuminance(cell), expected, expected * 0.01) << at.x << ", " << at.y;
        both.push_back(scene::Illuminance(cell));
    }
    // The daylight group alone gives the same; the sky patches alone pass the opening coarsely.
    ASSERT_EQ(EraseVectors(), 1);
    SorgON[kSorgONSky] = kSourceOff;
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    EXPECT_EQ(scene::Illuminance(scene::CellNear(1, {200, 200, 0})), both[0]);
    ASSERT_EQ(EraseVectors(), 1);
    SorgON[kSorgONSky] = kSourceOn;
    SorgON[kSorgONDaylight] = kSourceOff;
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    double patches = 0.0;
    for (int32_t c = Face[1].offset + 1; c <= Face[1].offset + Face[1].columns * Face[1].rows; ++c)
        patches += scene::Illuminance(c);
    EXPECT_GT(patches, 0.0);
}

// An opening narrower than the roof's cells holds none of their corners, so no cell is coded as
// lying in it; its daylight still comes through, from the parts of the cells it covers (the sky
// patches do not pass it while its daylight is shot).
TEST_F(CalcPhysicsTest, AnOpeningBetweenTheCellCornersLetsTheSkyIn) {
    ASSERT_EQ(TEXT_Import(Fixture("calc_roof_opening.txt")), 1) << TEXT_LastError();
    Face[2].grid0 = Face[2].grid1 = 50; // the roof in 50 cm cells
    const HOLE &slot = Hole[1];         // 30 x 200 cm, off every grid line along x
    const Point3D corners[4] = {{160, 110, 300}, {190, 110, 300}, {190, 310, 300}, {160, 310, 300}};
    for (int k = 1; k <= 4; ++k)
        PtWd[slot.vertices[k]] = corners[k - 1];
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    for (int32_t c = 1; c <= FaceMaskDim; ++c)
        ASSERT_GE(FaceMask[static_cast<std::size_t>(c)], 0) << c;
    const float efficacy = Sun.effSky[SunHourIndex(Place.hour)];
    for (const Point3D p : {Point3D{175, 210, 0}, Point3D{110, 190, 0}, Point3D{230, 330, 0}}) {
        const int32_t cell = scene::CellNear(1, p);
        Point3D at;
        PtFromLux(&at, kCellFull, (cell - 1) / Face[1].columns + 1, (cell - 1) % Face[1].columns + 1, 1);
        const double expected = SkyComponent(at.x, at.y, efficacy, 160, 110, 30, 200);
        EXPECT_NEAR(scene::Illuminance(cell), expected, expected * 0.01) << at.x << ", " << at.y;
    }
}

} // namespace
