// Road markings and the choice of grid spacings: the edge tables of both.
#include "wizards/roadgrid.h"

#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

namespace {

class RoadGridTest : public ModelTest {};

TEST_F(RoadGridTest, ChooseGridFollowsTheStandardAndTheLanes) {
    struct Case {
        int32_t standard;
        float length, width, height;
        int32_t lanes;
        int32_t grid0, grid1;
        float originShift; // of the face frame's origin y
    };
    const Case cases[] = {
        {0, 1000, 600, 300, 0, 60, 30, 0},    {0, 500, 400, 300, 0, 40, 20, 0},
        {0, 0, 0, 0, 0, 20, 10, 0},           {0, 1500, 2000, 3000, 0, 180, 90, 0}, // the height counts
        {0, 2500, 2000, 3000, 0, 160, 80, 0}, // the height does not count
        {2, 3000, 700, 0, 2, 300, -116, 0},   {2, 3600, 1050, 0, 3, 300, -116, -58},
        {1, 4000, 700, 0, 2, 444, -70, 0},    {1, 6000, 700, 0, 2, 500, -70, 0},
        {1, 5000, 750, 0, 3, 555, -50, -25},  {4, 3000, 1050, 0, 3, 180, -90, -45},
        {2, 3000, 300, 0, 0, 300, -100, -50}, // no lanes counts as one, odd
        {2, 3000, 5, 0, 2, 300, -1, 0},       // below 3 cm a lane: 1 before negation
        {1, 3000, 8, 0, 2, 333, -1, 0},
    };
    for (const Case &c : cases) {
        FACE f{};
        f.ucs.OY = 100;
        ChooseGrid(c.length, c.width, c.height, c.standard, c.lanes, &f);
        EXPECT_EQ(f.grid0, c.grid0) << c.standard << " " << c.length << " " << c.width;
        EXPECT_EQ(f.grid1, c.grid1) << c.standard << " " << c.length << " " << c.width;
        EXPECT_FLOAT_EQ(f.ucs.OY, 100 + c.originShift) << c.standard << " " << c.length;
    }
}

TEST_F(RoadGridTest, CellsAlongTileTheExtentWithinACentimetre) {
    struct Case {
        double extent;
        int32_t wanted;
        int32_t count, step;
    };
    // 3000 cm by 300: the standard's ten cells fit. 3000 by 180: 17 to 19 cells of whole
    // centimetres overrun by 2 to 9 cm, 20 of 150 fit. 2345 by 234: 17 cells of 138 cm overrun by
    // 1 cm. 2347 by 200: none of 12 to 36 cells fits, the first is taken with its step rounded up.
    const Case cases[] = {{3000, 300, 10, 300}, {3000, 180, 20, 150}, {2500, 160, 20, 125},
                          {3500, 300, 14, 250}, {3000, 333, 10, 300}, {3501, 389, 9, 389},
                          {700, 175, 4, 175},   {1, 100, 1, 1},       {2345, 234, 17, 138},
                          {2347, 200, 12, 196}, {0, 100, 1, 100}};
    for (const Case &c : cases) {
        const RoadCells cells = Road_CellsAlong(c.extent, c.wanted, 1.0);
        EXPECT_EQ(cells.count, c.count) << c.extent << " by " << c.wanted;
        EXPECT_EQ(cells.step, c.step) << c.extent << " by " << c.wanted;
    }
}

// The grid of a road face fitted to the span and the carriageway: cell boundaries on both ends of
// the span and rows whole inside the carriageway, an odd count of cells centred on the axis.
TEST_F(RoadGridTest, FitGridPutsCellBoundariesOnTheEndsOfTheSpanAndInsideTheCarriageway) {
    struct Case {
        int32_t standard, lanes;
        float S, W;
        bool banded;
        int32_t grid0, grid1;
        float OX, OY;
    };
    const Case cases[] = {
        {2, 3, 3000, 1050, true, 300, -116, 0, -58},   // nine rows of 116 cm: 3 cm to spare at each edge
        {0, 2, 3000, 700, true, 150, -174, 0, 0},      // square 180 cm cells: four rows across, 20 along
        {1, 2, 3500, 700, true, 389, -69, -194.5f, 0}, // nine cells of 389 cm overrun by 1 cm
        {2, 2, 3000, 700, false, 300, -117, 0, 0},     // no side bands: six rows tile the 702 cm
    };
    for (const Case &c : cases) {
        FACE f{};
        ChooseGrid(c.S, c.W, 0, c.standard, c.lanes, &f);
        Road_FitGrid(&f, c.S, c.W + (c.banded ? 0 : 2), 0, c.banded);
        EXPECT_EQ(f.grid0, c.grid0) << c.standard << " " << c.S;
        EXPECT_EQ(f.grid1, c.grid1) << c.standard << " " << c.S;
        EXPECT_FLOAT_EQ(f.ucs.OX, c.OX) << c.standard << " " << c.S;
        EXPECT_FLOAT_EQ(f.ucs.OY, c.OY) << c.standard << " " << c.S;
    }
}

struct Marking {
    float y;
    int32_t col;
    int32_t type;
};

void expectMarkings(const std::vector<Marking> &want, float length) {
    ASSERT_EQ(NLin_, static_cast<int32_t>(want.size()));
    ASSERT_EQ(NPunt, 2 * NLin_);
    for (int32_t i = 1; i <= NLin_; ++i) {
        const LINE &l = Lin_[i];
        const Marking &m = want[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(l.col, m.col) << "line " << i;
        EXPECT_EQ(l.type, m.type) << "line " << i;
        EXPECT_EQ(l.vis, 1);
        EXPECT_EQ(l.thick, 1);
        EXPECT_EQ(l.layer, 0);
        const Point3D a = PtWd[static_cast<std::size_t>(l.n0)], b = PtWd[static_cast<std::size_t>(l.n1)];
        EXPECT_FLOAT_EQ(a.x, -length / 2);
        EXPECT_FLOAT_EQ(b.x, length / 2);
        EXPECT_FLOAT_EQ(a.y, m.y) << "line " << i;
        EXPECT_FLOAT_EQ(b.y, m.y) << "line " << i;
        EXPECT_FLOAT_EQ(a.z, 1);
        EXPECT_FLOAT_EQ(b.z, 1);
    }
}

TEST_F(RoadGridTest, OneLaneIsOneAxis) {
    Road_BuildAxes(1, 350, 3000, 0, 0);
    expectMarkings({{0, yellowPalCol, 3}}, 3000);
}

TEST_F(RoadGridTest, ThreeLanesWithBothBandsHaveSevenLinesInOrder) {
    const float w = 350;
    Road_BuildAxes(3, w, 4000, 10, 20);
    expectMarkings({{-1.5f * w, cyanPalCol, 0},
                    {-w, yellowPalCol, 3},
                    {-0.5f * w, blackPalCol, 0},
                    {0, yellowPalCol, 3},
                    {0.5f * w, blackPalCol, 0},
                    {w, yellowPalCol, 3},
                    {1.5f * w, cyanPalCol, 0}},
                   4000);
}

TEST_F(RoadGridTest, OnlyAPositiveBandGetsAnEdgeLine) {
    const float w = 300;
    Road_BuildAxes(2, w, 2000, 0, 5);
    expectMarkings(
        {{-w, cyanPalCol, 0}, {-0.5f * w, yellowPalCol, 3}, {0, blackPalCol, 0}, {0.5f * w, yellowPalCol, 3}},
        2000);
    ResetAllModelState();
    Road_BuildAxes(2, w, 2000, -5, 0);
    EXPECT_EQ(NLin_, 3);
}

TEST_F(RoadGridTest, NoRoomForTheLinesAddsNothing) {
    Mem_FailResizesAfter(0);
    Road_BuildAxes(2, 350, 2000, 1, 1);
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(NPunt, 0);
}

} // namespace
