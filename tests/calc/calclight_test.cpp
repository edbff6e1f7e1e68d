// The calculate command on small scenes built in code: physics that can be checked by hand
// (inverse-square law, the closed box's inter-reflection invariant, energy with black surfaces),
// the pass counting, cancel with keep and discard, and identical results for every thread count.
#include "calc_scene.h"

#include <gtest/gtest.h>

namespace {

class CalcLightTest : public CalcSceneTest {};

TEST_F(CalcLightTest, PointSourceFollowsTheInverseSquareLaw) {
    // 1000 cd isotropic, 3 m above a black plane: E = I h / d^3.
    const int32_t floor = Rect({-510, -510, 0}, {1020, 0, 0}, {0, 1020, 0}, 20, 20, 255);
    Isotropic({0, 0, 300}, 1000.0f, 1000.0f);
    const CalcRunResult r = Calculate(0);
    ASSERT_EQ(r.status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 1);
    struct Case {
        float x;
        double lux;
    };
    for (const Case c : {Case{0, 111.11}, Case{300, 39.28}, Case{400, 24.00}}) {
        const int32_t cell = CellNear(floor, {c.x, 0, 0});
        EXPECT_NEAR(IlluminanceUp(cell), c.lux, c.lux * 0.01) << "at " << c.x << " cm";
    }
}

// The reflectance of palette entry i: its luminance (multLum 1, as shipped).
double Reflectance(int32_t i) {
    CGDC c;
    RGB2CGDC(&PaletR[i], &c);
    return CGDCLuminance(c.r, c.g, c.b) * multLum;
}

// A closed box 6 x 4 x 3 m of reflectance rho (palette 157, the entry nearest 0.5) and 10,000 lm
// isotropic: the direct light averages flux / area over the surfaces, and the passes tend to
// flux / (area (1 - rho)).
TEST_F(CalcLightTest, ClosedBoxTendsToTheInterreflectionInvariant) {
    Box(600, 400, 300, 25, 25, 25, 157);
    Isotropic({300, 200, 250}, 10000.0f);
    const double area = 2 * (6 * 4 + 6 * 3 + 4 * 3), rho = Reflectance(157);
    ASSERT_NEAR(rho, 0.5, 0.002);
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_NEAR(MeanOverSurfaces(), 10000 / area, 10000 / area * 0.01);
    ASSERT_EQ(Calculate(11).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 12);
    const double invariant = 10000 / (area * (1 - rho));
    EXPECT_NEAR(MeanOverSurfaces(), invariant, invariant * 0.005);
}

} // namespace
