// Value labels of the result view: the label step from the projected grid step, the label grid,
// and the labels the surface view writes on a calculation grid at 7, 10 and 20 pixels a cell.
#include "results/valuelabels.h"

#include "resultview_fixture.h"

#include "results/cellcolour.h"
#include "results/modemap.h"
#include "platform/fonts.h"
#include "results/labelplacement.h"
#include "results/surfaceview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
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
    // Labels of two digits, short enough for the fixed length with room to spare: the step is the
    // one the projected grid step and that length give.
    for (int32_t r = 1; r <= 12; ++r)
        for (int32_t k = 1; k <= 12; ++k)
            At(Lux0, Cell(f, r, k)) = Grey(42.4f);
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

// The widest label of a face: its widest value plus the room about it. A face whose cells run past
// the grids (an offset one too far, as a damaged record may carry) passes over the cell beyond
// them and reads the others.
TEST_F(ValueLabelsTest, TheWidestLabelPassesOverCellsBeyondTheGrids) {
    const int32_t f = GridFace(1, 2, 2, 40);
    BuildGrids();
    const float values[] = {1.0f, 22.0f, 333.0f, 4444.0f};
    for (int k = 0; k < 4; ++k)
        At(Lux0, Cell(f, 1 + k / 2, 1 + k % 2)) = Grey(values[k]);
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    const auto width = [](const char *text) { return 10.0 * static_cast<double>(std::string(text).size()); };
    ASSERT_EQ(static_cast<std::size_t>(Cell(f, 2, 2)) + 1, FaceMask.size());
    const int32_t widest = WidestValueLabel(f, 0, 1, -1.0f, width);
    EXPECT_EQ(widest, 4 * 10 + static_cast<int32_t>(kLabelRoom));
    ++Face[f].offset; // its last cell lies beyond the grids, the widest value in its third
    EXPECT_EQ(WidestValueLabel(f, 0, 1, -1.0f, width), widest);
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

// The value labels a surface view writes, as boxes on the screen: left, baseline, right.
struct LabelBox {
    std::string text;
    int left, baseline, right;
};
std::vector<LabelBox> valueLabels(const platform::DisplayList &list) {
    std::vector<LabelBox> out;
    platform::FontSpec font{0, 12, 0};
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::TextFont) font.font = static_cast<int16_t>(op.i[0]);
        if (op.kind == platform::OpKind::TextSize) font.size = static_cast<int16_t>(op.i[0]);
        if (op.kind == platform::OpKind::TextFace) font.style = static_cast<uint8_t>(op.i[0]);
        if (op.kind != platform::OpKind::DrawText || font.size != mapTxSize) continue;
        out.push_back({op.text, op.i[0], op.i[1], op.i[0] + platform::textWidth(font, op.text.c_str())});
    }
    return out;
}

// Labels side by side keep a gap between them, so that two numbers never read as one ("2395" and
// "2781" as "23952781", "22" and "22" as "2222"): on a grid whose step just holds the widest label,
// and on a face whose first column shows a strip of its cells only (their labels stand on the face,
// nearer their neighbours' than the grid's step).
TEST_F(ValueLabelsTest, LabelsSideBySideKeepAGap) {
    const platform::FontSpec mapFont{0, static_cast<int16_t>(mapTxSize), 0};
    const int32_t wide = platform::textWidth(mapFont, "2395");
    ASSERT_GT(wide, Look4maxStrLenght()) << "four digits are wider than the fixed label length";
    for (const bool overrun : {false, true}) {
        SCOPED_TRACE(overrun ? "a face whose first column shows in part"
                             : "a grid of the widest label's step");
        list_->clear();
        int32_t f = 0;
        if (overrun) {
            // Cells a label and its room wide, the grid moved 7 px left of the face: the first
            // column shows its right part only, and its label, kept on the face, comes to stand
            // right beside the next one.
            f = GridFace(1, 6, 2, wide + static_cast<int32_t>(kLabelRoom));
            Face[f].limL = -7;
            BuildGrids();
            for (int32_t r = 1; r <= 2; ++r)
                for (int32_t c = 1; c <= 6; ++c)
                    At(Lux0, Cell(f, r, c)) = Grey(2222.0f);
        } else {
            f = GridFace(1, 12, 4, wide);
            BuildGrids();
            for (int32_t r = 1; r <= 4; ++r)
                for (int32_t c = 1; c <= 12; ++c)
                    At(Lux0, Cell(f, r, c)) = Grey(c % 2 ? 2395.0f : 2781.0f);
        }
        SelectFace(f);
        ModeMap[kModeMapColour] = 0;
        ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
        Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
        ViewSing(bounds);
        const std::vector<LabelBox> labels = valueLabels(*list_);
        ASSERT_GE(labels.size(), 4u);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const LabelBox &a = labels[i], &b = labels[j];
                if (a.baseline != b.baseline) continue;
                const int gap = std::max(b.left - a.right, a.left - b.right);
                EXPECT_GE(gap, static_cast<int>(kTextGap))
                    << "\"" << a.text << "\" at " << a.left << " and \"" << b.text << "\" at " << b.left
                    << " on the baseline " << a.baseline;
            }
        if (!overrun) {
            // The step alone keeps them apart: every second cell of rows 2 and 4 is labelled at its
            // own point, none moved half a line aside or left out for want of room.
            std::set<int> baselines;
            for (const LabelBox &l : labels)
                baselines.insert(l.baseline);
            EXPECT_EQ(labels.size(), 12u);
            EXPECT_EQ(baselines.size(), 2u);
        }
    }
}

} // namespace
