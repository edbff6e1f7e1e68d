// Isolines: the levels (a step of 1, even steps, logarithmic steps, degenerate ranges), the
// closed rings of a radial field drawn on a calculation grid, the automatic range written back,
// and what draws nothing.
#include "results/isolines.h"

#include "resultview_fixture.h"

#include "results/curveplot.h"
#include "results/modemap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(IsolineLevels, FollowCountRangeAndSpacing) {
    EXPECT_EQ(IsolineLevels(10, 13, 1, false), (std::vector<float>{10, 11, 12, 13}));
    EXPECT_EQ(IsolineLevels(10, 13, 1, true), (std::vector<float>{10, 11, 12, 13}));
    EXPECT_EQ(IsolineLevels(10, 10, 1, false), (std::vector<float>{10}));
    EXPECT_EQ(IsolineLevels(0, 100, 5, false), (std::vector<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(IsolineLevels(42, 42, 5, false), (std::vector<float>{42}));
    const std::vector<float> log = IsolineLevels(0, 1000, 3, true);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NEAR(log[0], 10.0f, 1e-3f);
    EXPECT_NEAR(log[1], 100.0f, 1e-2f);
    EXPECT_EQ(log[2], 1000.0f);
    EXPECT_TRUE(IsolineLevels(0, 100, 0, false).empty());
    // No data with the automatic range: the lowest stays above the highest.
    EXPECT_TRUE(IsolineLevels(3.4e38f, 0, 5, false).empty());
}

TEST(IsolineLevels, AStepOfOneOverAWideRangeIsHeldToABudget) {
    // A step of 1 from 0 to a million would trace a million levels, and beyond 2^24 adding 1 no
    // longer moves a float at all.
    EXPECT_EQ(IsolineLevels(0, 1e6f, 1, false).size(), static_cast<std::size_t>(kMostIsolineLevels));
    EXPECT_EQ(IsolineLevels(1.7e7f, 1.8e7f, 1, false).size(), 1u);
}

TEST(IntersLineCirc, StepsAlongTheSegment) {
    const Point3D a{0, 0, 5}, b{10, 20, 9};
    Point3D p;
    IntersLineCirc(&p, &a, &b, 0.25f);
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
}

class IsolinesTest : public ResultViewTest {
protected:
    // A 40 x 40 grid of 10 cm cells whose light falls from 400 lux at its centre by one lux per
    // centimetre.
    int32_t RadialGrid() {
        const int32_t f = GridFace(1, 40, 40, 10);
        BuildGrids();
        for (int r = 1; r <= 40; ++r)
            for (int c = 1; c <= 40; ++c) {
                const float x = (c - 0.5f) * 10 - 200, y = (r - 0.5f) * 10 - 200;
                At(Lux0, Cell(f, r, c)) = Grey(400.0f - std::hypot(x, y));
            }
        SelectFace(f);
        ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
        CurvSpPts = 1; // unsmoothed
        return f;
    }
    // The polygons drawn (one per curve).
    std::vector<std::vector<Point>> Polygons() const {
        std::vector<std::vector<Point>> out;
        for (const platform::DrawOp &op : list_->ops())
            if (op.kind == platform::OpKind::FramePoly) out.push_back(op.points);
        return out;
    }
};

TEST_F(IsolinesTest, ARadialFieldGivesOneClosedRingPerLevel) {
    RadialGrid();
    curveNume = 3;
    curveMin = 250;
    curveMax = 350;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    const std::vector<std::vector<Point>> rings = Polygons();
    ASSERT_EQ(rings.size(), 3u);
    const float radii[] = {150, 100, 50};
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const std::vector<Point> &ring = rings[k];
        ASSERT_GT(ring.size(), 8u);
        // Closed: it ends where it starts.
        EXPECT_EQ(ring.front().h, ring.back().h);
        EXPECT_EQ(ring.front().v, ring.back().v);
        // Every point lies on its circle, within a cell.
        for (const Point &p : ring)
            EXPECT_NEAR(std::hypot(p.h - 200.0, p.v - 200.0), radii[k], 10.0) << "level " << k;
    }
    // Each ring is labelled with its level.
    std::vector<std::string> labels;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText) labels.push_back(op.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"250", "300", "350"}));
}

TEST_F(IsolinesTest, TheAutomaticRangeIsWrittenBack) {
    RadialGrid();
    ModeMap[kModeMapIsolines] |= kIsoAutoRange;
    curveNume = 2;
    CurveIsolux(nullptr);
    EXPECT_NEAR(curveMax, 400.0f - 5 * std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(curveMin, 400.0f - 195 * std::sqrt(2.0f), 0.01f);
}

TEST_F(IsolinesTest, NoLevelsOrNoSurfaceDrawNothing) {
    RadialGrid();
    curveNume = 0;
    EXPECT_EQ(CurveIsolux(nullptr), 0);
    curveNume = 5;
    ClearSelection();
    EXPECT_EQ(CurveIsolux(nullptr), 0);
    EXPECT_TRUE(Polygons().empty());
}

TEST_F(IsolinesTest, AFlatFieldHasNoCrossings) {
    const int32_t f = GridFace(1, 6, 6, 10);
    BuildGrids();
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(80.0f);
    SelectFace(f);
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal | kIsoAutoRange;
    curveNume = 5;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    EXPECT_EQ(curveMin, 80.0f);
    EXPECT_EQ(curveMax, 80.0f);
    EXPECT_TRUE(Polygons().empty());
}

TEST_F(IsolinesTest, AnObjectsLayoutIsTracedLikeAGrid) {
    // A barrel of 20 x 20 mini-faces of 10 cm, laid out flat, its light falling from the middle.
    ASSERT_EQ(Objt.Resize(2), noErr);
    NObjt = 1;
    OBJT &o = Objt[1];
    o.type = kObjtBarrel;
    o.nxy = o.nz = 20;
    o.g0 = o.g1 = 10;
    o.mini = 1;
    o.mend = 400;
    NMini = 400;
    BuildGrids();
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 20; ++c) {
            const float x = (c - 0.5f) * 10 - 100, y = (r - 0.5f) * 10 - 100;
            At(Lux0, MiniCell((r - 1) * 20 + c)) = Grey(200.0f - std::hypot(x, y));
        }
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(4, 1), 0);
    actO[1] = 1;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
    CurvSpPts = 1;
    curveNume = 1;
    curveMin = curveMax = 150;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    const std::vector<std::vector<Point>> rings = Polygons();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].front().h, rings[0].back().h);
    EXPECT_EQ(rings[0].front().v, rings[0].back().v);
    for (const Point &p : rings[0])
        EXPECT_NEAR(std::hypot(p.h - 100.0, p.v - 100.0), 50.0, 10.0);

    // A box has no layout: nothing is traced.
    list_->clear();
    o.type = kObjtBox;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    EXPECT_TRUE(Polygons().empty());
}

} // namespace
