// One isoline curve: its level text, the untangling of a chain whose segments cross, and the
// chains too short to draw.
#include "results/curveplot.h"

#include "resultview_fixture.h"

#include "results/modemap.h"

#include <gtest/gtest.h>

namespace {

TEST(IsolineLevelText, TwoDecimalsBelowTenAndForLuminances) {
    EXPECT_EQ(IsolineLevelText(7.5f, false), "7.50");
    EXPECT_EQ(IsolineLevelText(250.0f, false), "250");
    EXPECT_EQ(IsolineLevelText(250.0f, true), "250.00");
}

bool crosses(const std::vector<Point3D> &c) {
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
        for (std::size_t j = i + 1; j + 1 < c.size(); ++j)
            if (IntersectPt3DExist(&c[i], &c[i + 1], &c[j], &c[j + 1])) return true;
    return false;
}

TEST(UntangleChain, ReversesTheStretchBetweenTwoCrossingSegments) {
    // Round a square the wrong way: (0, 0) to (10, 10) crosses (10, 0) to (0, 10).
    std::vector<Point3D> chain = {{-10, 0, 0}, {0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 10, 0}};
    ASSERT_TRUE(crosses(chain));
    UntangleChain(chain);
    EXPECT_FALSE(crosses(chain));
    EXPECT_EQ(chain.size(), 6u);
    EXPECT_EQ(chain[2].x, 10.0f);
    EXPECT_EQ(chain[2].y, 0.0f);
    EXPECT_EQ(chain[3].y, 10.0f);
}

class CurvePlotTest : public ResultViewTest {};

TEST_F(CurvePlotTest, AChainOfThreePointsIsNotDrawnAndFourAre) {
    CurvSpPts = 1;
    std::vector<Point3D> three = {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}};
    PlotCurve(nullptr, 0, three, false, 5.0f, three[0]);
    EXPECT_EQ(Count(platform::OpKind::FramePoly), 0u);
    std::vector<Point3D> closed = {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 0, 0}};
    PlotCurve(nullptr, 0, closed, true, 5.0f, closed[0]);
    ASSERT_EQ(Count(platform::OpKind::FramePoly), 1u);
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::FramePoly) {
            EXPECT_EQ(op.points.size(), 5u);
        }

    // Smoothed with 4 points a chain point: the spline's samples, from the first point to the
    // last.
    list_->clear();
    CurvSpPts = 4;
    CurvSpOrd = 3;
    std::vector<Point3D> open;
    for (int k = 0; k < 10; ++k)
        open.push_back(Point3D{static_cast<float>(k * 40), static_cast<float>((k % 2) * 40), 0});
    PlotCurve(nullptr, 0, open, false, 20.0f, open[0]);
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::FramePoly) {
            EXPECT_EQ(op.points.front().h, 0);
            EXPECT_EQ(op.points.back().h, 360);
            EXPECT_GT(op.points.size(), 10u);
        }
}

} // namespace
