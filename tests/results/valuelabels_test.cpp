// Value labels of the result view: the label step from the projected grid step, the label grid,
// and the labels the surface view writes on a calculation grid at 7, 10 and 20 pixels a cell.
#include "results/valuelabels.h"

#include "resultview_fixture.h"

#include "results/cellcolour.h"
#include "results/modemap.h"
#include "results/surfaceview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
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
    const int16_t viewTextSize = myTxSize;
    myTxSize = static_cast<int16_t>(mapTxSize + 2);
    Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
    ViewSing(bounds);
    myTxSize = viewTextSize;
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


TEST_F(ValueLabelsTest, LabelsOnPaintedCellsReadOnEveryColour) {
    // A grid lit from 0 to 600 lux spans the whole false-colour scale, dark blue to light colours.
    const int32_t f = GridFace(1, 12, 1, 40);
    BuildGrids();
    for (int32_t k = 1; k <= 12; ++k)
        At(Lux0, Cell(f, 1, k)) = Grey(50.0f * static_cast<float>(k - 1));
    SelectFace(f);
    Treshold = 0;
    Saturation = 550;
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
    ViewSing(bounds);
    // The ink in force at each text against the colour of the cell it stands on.
    const auto luminance = [](const RGBColor &c) {
        return (0.3 * c.red + 0.59 * c.green + 0.11 * c.blue) / 65535.0;
    };
    // (The value labels are the texts in the map's text size; the ruler and legend use the view's.)
    RGBColor ink{0, 0, 0};
    int32_t size = 0;
    int texts = 0;
    bool dark = false, light = false;
    for (const platform::DrawOp &op : list_->ops()) {
        if (op.kind == platform::OpKind::ForeColor)
            ink = RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])};
        if (op.kind == platform::OpKind::TextSize) size = op.i[0];
        if (op.kind != platform::OpKind::DrawText || size != mapTxSize) continue;
        const int32_t column = std::stoi(op.text) / 50 + 1;
        const int32_t index = std::clamp<int32_t>(spectreMap + IndexFalseColor(1, Cell(f, 1, column), 0), 0,
                                                  kSpectrumCount * kFalseColourSteps - 1);
        const RGBColor under = spectreC[static_cast<std::size_t>(index)];
        (luminance(under) >= 0.45 ? light : dark) = true;
        // White on the dark colours, black on the light ones.
        EXPECT_GE(std::abs(luminance(ink) - luminance(under)), 0.45) << op.text << " lux";
        ++texts;
    }
    EXPECT_EQ(texts, 12);
    EXPECT_TRUE(dark && light) << "the scale runs from dark to light colours";
}

} // namespace
