// One isoline curve: its level text, the untangling of a chain whose segments cross, and the
// chains too short to draw.
#include "results/curveplot.h"

#include "resultview_fixture.h"

#include "platform/keyboard.h"
#include "results/isolines.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "support/bspline.h"

#include <cmath>
#include <vector>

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

// A crossing far along a long segment, many of the chain's short segments away from its ends, is
// found as well: unit steps along y = 0 to (10, 0), up to (10, 20), back to (5.5, 20), then one
// long segment down to (5.5, -5) across the first run. Laid along either axis.
TEST(UntangleChain, FindsACrossingFarAlongALongSegment) {
    for (const bool alongX : {false, true}) {
        SCOPED_TRACE(alongX ? "long segment along x" : "long segment along y");
        std::vector<Point3D> chain;
        const auto add = [&](float x, float y) {
            chain.push_back(alongX ? Point3D{y, x, 0} : Point3D{x, y, 0});
        };
        for (int x = 0; x <= 10; ++x)
            add(static_cast<float>(x), 0);
        for (int y = 1; y <= 20; ++y)
            add(10, static_cast<float>(y));
        for (int x = 9; x >= 6; --x)
            add(static_cast<float>(x), 20);
        add(5.5f, 20);
        add(5.5f, -5);
        ASSERT_TRUE(crosses(chain));
        const std::size_t n = chain.size();
        UntangleChain(chain);
        EXPECT_FALSE(crosses(chain));
        EXPECT_EQ(chain.size(), n);
    }
}

// Within the drawing of the result view, the untangling ends after the pass under way for an Esc
// pressed since the drawing began (during the cells), and not for one held since before it (the
// Esc that left a tool): that curve is then drawn as far as it was untangled.
TEST(UntangleChain, StopsForAnEscPressedDuringTheDrawingNotForOneHeldFromBefore) {
    // A chain tangled enough that one pass leaves crossings: a zigzag over a 23 x 29 lattice.
    std::vector<Point3D> tangle;
    for (int k = 0; k < 24; ++k)
        tangle.push_back(
            Point3D{static_cast<float>((k * 37) % 23 * 10), static_cast<float>((k * 53) % 29 * 10), 0});
    ASSERT_TRUE(crosses(tangle));
    struct Case {
        bool heldBefore;
        bool pressedInDrawing;
        bool untangled;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, false},
                         Case{true, true, false}}) {
        platform::inject::holdKeys(c.heldBefore ? platform::kHeldEsc : 0);
        {
            ResultEscScope drawing;
            if (c.pressedInDrawing) {
                platform::inject::holdKeys(0);
                platform::inject::holdKeys(platform::kHeldEsc);
            }
            std::vector<Point3D> chain = tangle;
            UntangleChain(chain);
            EXPECT_EQ(crosses(chain), !c.untangled)
                << "held before " << c.heldBefore << ", pressed in the drawing " << c.pressedInDrawing;
            EXPECT_EQ(chain.size(), tangle.size());
        }
        platform::inject::holdKeys(0);
    }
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

// Three rings apart from one another. PlotCurves asks its stop before it smooths each curve and
// while it does (every few samples): once it says true, the curves smoothed until then are drawn,
// whole, and no others.
TEST_F(CurvePlotTest, AStopDrawsOnlyTheCurvesSmoothedBeforeIt) {
    CurvSpPts = 4;
    CurvSpOrd = 3;
    const auto rings = [] {
        std::vector<IsolineCurve> curves(3);
        for (int r = 0; r < 3; ++r) {
            IsolineCurve &c = curves[static_cast<std::size_t>(r)];
            const float radius = 100.0f * static_cast<float>(r + 1);
            for (int k = 0; k < 10; ++k) {
                const double a = 2.0 * 3.14159265358979 * k / 10;
                c.points.push_back(Point3D{static_cast<float>(radius * std::cos(a)) + 500.0f,
                                           static_cast<float>(radius * std::sin(a)) + 500.0f, 0.0f});
            }
            c.points.push_back(c.points.front());
            c.closed = true;
            c.level = 10.0f * static_cast<float>(r + 1);
            c.label = c.points.front();
        }
        return curves;
    };
    // A ring of 11 chain points: 44 samples, looked at before samples 1, 17 and 33, after the
    // look before the curve.
    const int perCurve = 1 + (4 * 11 + kSamplesBetweenStops - 1) / kSamplesBetweenStops;
    ASSERT_EQ(perCurve, 4);
    struct Case {
        int stopAt; // the call of the stop that first says true; 0: none
        std::size_t drawn;
    };
    const Case cases[] = {{0, 3}, {1, 0}, {2, 0}, {4, 0}, {5, 1}, {6, 1}, {9, 2}, {12, 2}};
    std::vector<std::vector<Point>> whole;
    for (const Case &c : cases) {
        list_->clear();
        std::vector<IsolineCurve> curves = rings();
        int calls = 0;
        const auto stop = [&] { return c.stopAt > 0 && ++calls >= c.stopAt; };
        PlotCurves(nullptr, 0, curves, nullptr, stop);
        std::vector<std::vector<Point>> polys;
        for (const platform::DrawOp &op : list_->ops())
            if (op.kind == platform::OpKind::FramePoly) polys.push_back(op.points);
        ASSERT_EQ(polys.size(), c.drawn) << "stop at call " << c.stopAt;
        if (c.stopAt == 0) {
            whole = polys;
            continue;
        }
        // Each curve drawn is drawn as the whole drawing draws it (the innermost ones first).
        for (std::size_t k = 0; k < polys.size(); ++k) {
            ASSERT_EQ(polys[k].size(), whole[k].size()) << "stop at call " << c.stopAt << ", curve " << k;
            for (std::size_t i = 0; i < polys[k].size(); ++i)
                EXPECT_TRUE(polys[k][i].h == whole[k][i].h && polys[k][i].v == whole[k][i].v)
                    << "stop at call " << c.stopAt << ", curve " << k << ", point " << i;
        }
    }
}

} // namespace
