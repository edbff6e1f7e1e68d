// Value labels of the result view: the label step from the projected grid step, the label grid,
// and the labels the surface view writes on a calculation grid at 7, 10 and 20 pixels a cell.
#include "results/valuelabels.h"

#include "resultview_fixture.h"

#include "results/modemap.h"
#include "results/surfaceview.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

TEST(ValueLabelStep, IsTheFewestStepsThatReachTheLabelLength) {
    struct Case {
        int32_t d, length, k;
    };
    const Case cases[] = {
        {7, 20, 3},
        {10, 20, 2},
        {20, 20, 1},
        {25, 20, 1},
        {1, 20, 20},
        {6, 36, 6},
        // A grid step under one pixel: no step reaches the length (a summing loop would never
        // end); nothing is labelled.
        {0, 20, 0},
        {-3, 20, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueLabelStep(c.d, c.length), c.k) << c.d << " px, length " << c.length;
    EXPECT_EQ(Look4maxStrLenght(), 20);
}

TEST(ValueLabelStep, LabelsRowsAndColumnsThatAreMultiplesOfTheStep) {
    EXPECT_TRUE(OnValueLabelGrid(3, 6, 3));
    EXPECT_FALSE(OnValueLabelGrid(3, 5, 3));
    EXPECT_FALSE(OnValueLabelGrid(2, 3, 3));
    EXPECT_TRUE(OnValueLabelGrid(1, 1, 1));
    EXPECT_FALSE(OnValueLabelGrid(4, 4, 0));
}

class ValueLabelsTest : public ResultViewTest {};

// One grid step in pixels (one pixel a centimetre) and the labels a 12 x 12 grid then gets.
struct StepCase {
    int32_t step;
    std::size_t labels;
};

class ValueLabelGridTest : public ResultViewTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ValueLabelGridTest, AFaceIsLabelledEveryKthCellByItsProjectedStep) {
    const StepCase c = GetParam();
    const int32_t f = GridFace(1, 12, 12, c.step);
    BuildGrids();
    At(Lux0, Cell(f, 3, 3)) = Grey(42.4f);
    SelectFace(f);
    ModeMap[kModeMapColour] = 0;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
    ViewSing(bounds);
    EXPECT_EQ(Count(platform::OpKind::DrawText), c.labels) << c.step << " px a cell";
}

// k = 3, 2 and 1.
INSTANTIATE_TEST_SUITE_P(Steps, ValueLabelGridTest,
                         ::testing::Values(StepCase{7, 16}, StepCase{10, 36}, StepCase{20, 144}));

TEST_F(ValueLabelsTest, ALabelIsCentredOnItsPointWithItsBaselineFivePixelsBelow) {
    const int32_t f = GridFace(1, 2, 2, 40);
    BuildGrids();
    At(Lux0, Cell(f, 1, 2)) = Grey(123.0f);
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    DrawValuesMap(Cell(f, 1, 2), 0, 1, 60.0f, 20.0f, -1.0f);
    std::string text;
    int h = 0, v = 0;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText) text = op.text, h = op.i[0], v = op.i[1];
    EXPECT_EQ(text, "123");
    EXPECT_EQ(v, 25);
    // The start is cut to a whole pixel.
    EXPECT_EQ(h, static_cast<int>(60 - list_->textWidth("123") / 2.0));

    // Without results nothing is written.
    list_->clear();
    NReflex = 0;
    DrawValuesMap(Cell(f, 1, 2), 0, 1, 60.0f, 20.0f, -1.0f);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 0u);
}

} // namespace
