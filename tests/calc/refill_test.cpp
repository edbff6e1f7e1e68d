// Pass bookkeeping on grids filled by hand: the fold of ordinary surfaces, roads and calculation
// grids, the discard of a running pass (twice changing nothing more, the direct component's road
// luminances and veiling terms kept when a reflection pass is discarded), and the unshot
// residual.
#include "calc/refill.h"

#include "calc_scene.h"

#include <gtest/gtest.h>

namespace {

class RefillTest : public CalcSceneTest {
protected:
    void SetUp() override {
        CalcSceneTest::SetUp();
        ordinary_ = scene::Rect({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 50, 50, scene::kHalfGrey);
        road_ = scene::Rect({0, 0, 10}, {100, 0, 0}, {0, 100, 0}, 50, 50, 0, kUseRoadC1);
        grid_ = scene::Rect({0, 0, 20}, {100, 0, 0}, {0, 100, 0}, 50, 50, 0, kUseGridUp);
        ASSERT_EQ(DimVectors(0), 1);
        down_ = LuxDownOffset();
    }
    // The first cell of face f.
    int32_t First(int32_t f) const { return Face[f].offset + 1; }
    static void Set(std::vector<CGDC> &lux, int32_t i, float v) {
        lux[static_cast<std::size_t>(i)] = CGDC{v, v, v};
    }
    static float R(const std::vector<CGDC> &lux, int32_t i) { return lux[static_cast<std::size_t>(i)].r; }

    int32_t ordinary_ = 0, road_ = 0, grid_ = 0, down_ = 0;
};

TEST_F(RefillTest, OrdinarySurfacesMoveTheirLightOnePassAlong) {
    const int32_t c = First(ordinary_), d = c + down_;
    Set(Lux2, c, 5); // the direct component's arrivals
    Set(Lux2, d, 1);
    RefillLux(1);
    EXPECT_EQ(R(Lux0, c), 0.0f); // the direct light becomes the unshot light, nothing accumulated
    EXPECT_EQ(R(Lux1, c), 5.0f);
    EXPECT_EQ(R(Lux1, d), 1.0f);
    EXPECT_EQ(R(Lux2, c), 0.0f);
    Set(Lux2, c, 2);
    RefillLux(2);
    EXPECT_EQ(R(Lux0, c), 5.0f);
    EXPECT_EQ(R(Lux1, c), 2.0f);
    EXPECT_EQ(R(Lux0, d), 1.0f);
    // Discarding a running pass leaves the surface as after the last completed one, twice alike.
    Set(Lux2, c, 7);
    RefillLux(-1);
    EXPECT_EQ(R(Lux0, c), 5.0f);
    EXPECT_EQ(R(Lux1, c), 2.0f);
    EXPECT_EQ(R(Lux2, c), 0.0f);
    RefillLux(-1);
    EXPECT_EQ(R(Lux1, c), 2.0f);
}

TEST_F(RefillTest, GridsFoldTheirAccumulatorsIntoTheirChannels) {
    const int32_t c = First(grid_), d = c + down_;
    Set(Lux1, c, 3);
    float *U = LuxU[static_cast<std::size_t>(c)].v;
    for (int k = 0; k < 15; ++k)
        U[k] = float(k + 1);
    RefillLux(1);
    EXPECT_EQ(R(Lux0, c), 3.0f);
    EXPECT_EQ(R(Lux1, c), 0.0f);
    // Slot k goes to its channel: Vx+ of the passes, Eo, Sx+, the glare sum, the reflected
    // luminance and the two contrast terms, Vy+, Vx-, Vy-.
    EXPECT_EQ(Lux2[static_cast<std::size_t>(c)].g, 1.0f);
    EXPECT_EQ(Lux2[static_cast<std::size_t>(c)].b, 2.0f);
    EXPECT_EQ(Lux0[static_cast<std::size_t>(d)].r, 3.0f);
    EXPECT_EQ(Lux0[static_cast<std::size_t>(d)].b, 4.0f);
    EXPECT_EQ(Lux1[static_cast<std::size_t>(d)].r, 5.0f);
    EXPECT_EQ(Lux1[static_cast<std::size_t>(d)].g, 6.0f);
    EXPECT_EQ(Lux1[static_cast<std::size_t>(d)].b, 7.0f);
    EXPECT_EQ(Lux2[static_cast<std::size_t>(d)].r, 8.0f);
    EXPECT_EQ(Lux2[static_cast<std::size_t>(d)].g, 9.0f);
    EXPECT_EQ(Lux2[static_cast<std::size_t>(d)].b, 10.0f);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(U[k], 0.0f) << k;
    EXPECT_EQ(U[10], 11.0f); // slots 10..14 are never touched
    Set(Lux1, c, 4);
    RefillLux(2);
    EXPECT_EQ(R(Lux0, c), 7.0f);
}

// The direct component alone writes the road luminances and the grids' veiling term: discarding
// a reflection pass keeps them; discarding the direct component itself (no results yet) clears
// them.
TEST_F(RefillTest, DiscardingAPassKeepsWhatOnlyTheDirectComponentWrites) {
    const int32_t r = First(road_) + down_, g = First(grid_) + down_;
    for (const int32_t reflex : {1, 0}) {
        NReflex = reflex;
        Lux0[static_cast<std::size_t>(r)].r = 12.0f;
        Set(Lux1, r, 13);
        Lux0[static_cast<std::size_t>(g)].g = 14.0f;
        RefillLux(-1);
        const bool kept = reflex > 0;
        EXPECT_EQ(Lux0[static_cast<std::size_t>(r)].r, kept ? 12.0f : 0.0f) << reflex;
        EXPECT_EQ(R(Lux1, r), kept ? 13.0f : 0.0f) << reflex;
        EXPECT_EQ(Lux0[static_cast<std::size_t>(g)].g, kept ? 14.0f : 0.0f) << reflex;
    }
}

TEST_F(RefillTest, TheResidualIsTheLargestUnshotShare) {
    CalcResidual(1);
    EXPECT_EQ(PMaxResid, 1.0f);
    CalcResidual(3);
    EXPECT_EQ(PMaxResid, 0.0f); // nothing received anywhere
    const int32_t c = First(ordinary_);
    Set(Lux0, c, 3);
    Set(Lux1, c, 1);
    Set(Lux0, c + 1, 1);
    Set(Lux1, c + 1, 1);
    Set(Lux1, First(grid_), 100); // grids do not re-emit and are not counted
    CalcResidual(3);
    EXPECT_FLOAT_EQ(PMaxResid, 0.5f);
}

} // namespace
