// The false-colour legend: the texts and colours of its boxes for the worked scales, nothing
// without results, and where the row stands.
#include "../elementi/model_fixture.h"
#include "../view/view_testing.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "results/cellcolour.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LegendTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        NReflex = 1;
    }
};

std::vector<std::string> TextsOf(const std::vector<LegendBox> &boxes) {
    std::vector<std::string> out;
    for (const LegendBox &b : boxes)
        out.push_back(b.text);
    return out;
}

TEST_F(LegendTest, BoxesSayTheRangeOfEachColour) {
    struct Case {
        float threshold, saturation;
        int32_t spectrum;
        std::vector<std::string> texts;
        std::vector<int32_t> entries;
    };
    const std::string le = "\xE2\x89\xA4 ";
    const Case cases[] = {
        {0,
         500,
         22,
         {le + "0", "1-100", "101-200", "201-300", "301-400", "401-500", "> 500"},
         {22, 26, 30, 34, 38, 42, 43}},
        {0,
         1000,
         0,
         {le + "0", "1-166", "167-333", "334-500", "501-666", "667-833", "834-1000", "> 1000"},
         {0, 3, 6, 9, 12, 15, 18, 21}},
        {100,
         1000,
         44,
         {le + "100", "101-250", "251-400", "401-550", "551-700", "701-850", "851-1000", "> 1000"},
         {44, 47, 50, 53, 56, 59, 62, 65}},
        // A threshold equal to the saturation: every range box reads T + 1 "-" T.
        {50, 50, 0, {le + "50", "51-50", "51-50", "51-50", "51-50", "51-50", "51-50", "> 50"}, {}},
    };
    for (const Case &c : cases) {
        Treshold = c.threshold;
        Saturation = c.saturation;
        spectreMap = c.spectrum;
        const std::vector<LegendBox> boxes = FalseColorLegendBoxes();
        EXPECT_EQ(TextsOf(boxes), c.texts) << c.threshold << ".." << c.saturation;
        for (std::size_t k = 0; k < c.entries.size(); ++k)
            EXPECT_EQ(boxes[k].colourEntry, c.entries[k]) << k;
    }
}

TEST_F(LegendTest, DrawsNothingWithoutResults) {
    NReflex = 0;
    platform::DisplayList list(Rect{0, 0, 300, 400});
    platform::CurrentCanvasScope scope(list);
    FalseColorMap(nullptr);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(LegendTest, RowOfFramedBoxesPaintedInTheSpectrum) {
    Treshold = 0;
    Saturation = 500;
    spectreMap = 22;
    LeftEdge = 0;
    platform::DisplayList list(Rect{0, 0, 300, 400});
    {
        platform::CurrentCanvasScope scope(list);
        FalseColorMap(nullptr);
    }
    EXPECT_EQ(Texts(list).size(), 7u);
    std::vector<Rect> frames;
    std::vector<RGBColor> fills;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::FrameRect) frames.push_back(op.rect);
        if (op.kind == platform::OpKind::BackColor)
            fills.push_back(RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])});
    }
    ASSERT_EQ(frames.size(), 7u);
    // From the top left corner, each box sharing its border line with the one before.
    EXPECT_EQ(frames[0].left, 0);
    EXPECT_EQ(frames[0].top, 0);
    EXPECT_EQ(frames[0].bottom - frames[0].top, myTxSize + 3);
    for (std::size_t k = 1; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k].left, frames[k - 1].right - 1);
        EXPECT_EQ(frames[k].top, 0);
    }
    EXPECT_TRUE(SameColour(fills[0], spectreC[22]));
    EXPECT_TRUE(SameColour(fills[6], spectreC[43]));
}

// Each box's text lies inside its frame, whatever the widths of the numbers: a daylight scale of
// five-digit bounds and a scale whose widest text is not the last range.
// The note of partial results stands at the top left of the view, or 3 pixels under the legend
// row (whose boxes are myTxSize + 3 high) when the legend is drawn.
TEST_F(LegendTest, ThePartialResultsNoteStandsUnderTheLegendRow) {
    LeftEdge = 0;
    const int32_t kept = SorgON[kSorgONPartial];
    SorgON[kSorgONPartial] = 1;
    const struct {
        bool belowLegend;
        int top;
    } cases[] = {{false, 0}, {true, myTxSize + 3 + 3}};
    for (const auto &k : cases) {
        platform::DisplayList list(Rect{0, 0, 300, 400});
        {
            platform::CurrentCanvasScope scope(list);
            DrawPartialResultsNote(k.belowLegend);
        }
        std::vector<Rect> frames;
        for (const platform::DrawOp &op : list.ops())
            if (op.kind == platform::OpKind::FrameRect) frames.push_back(op.rect);
        ASSERT_EQ(frames.size(), 1u) << k.belowLegend;
        EXPECT_EQ(frames[0].top, k.top) << k.belowLegend;
        EXPECT_EQ(frames[0].left, 0) << k.belowLegend;
    }
    SorgON[kSorgONPartial] = kept;
}

TEST_F(LegendTest, EveryTextFitsItsBox) {
    LeftEdge = 0;
    platform::DisplayList measure(Rect{0, 0, 10, 10});
    measure.textFont(platform::kHelveticaFont);
    measure.textFace(platform::kCondense);
    const float scales[][2] = {{0, 41998}, {0, 1000}, {100, 1000}, {0, 88888}, {0, 19}};
    for (const auto &scale : scales) {
        Treshold = scale[0];
        Saturation = scale[1];
        spectreMap = 0;
        platform::DisplayList list(Rect{0, 0, 300, 1000});
        {
            platform::CurrentCanvasScope scope(list);
            FalseColorMap(nullptr);
        }
        std::vector<Rect> frames;
        std::vector<const platform::DrawOp *> texts;
        for (const platform::DrawOp &op : list.ops()) {
            if (op.kind == platform::OpKind::FrameRect) frames.push_back(op.rect);
            if (op.kind == platform::OpKind::DrawText) texts.push_back(&op);
        }
        ASSERT_EQ(frames.size(), texts.size());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const int left = texts[k]->i[0], right = left + measure.textWidth(texts[k]->text.c_str());
            EXPECT_GT(left, frames[k].left) << texts[k]->text << " of " << scale[1];
            EXPECT_LT(right, frames[k].right) << texts[k]->text << " of " << scale[1];
        }
    }
}

TEST_F(LegendTest, UnderTheDrawingWithBoundsAndInAColumnWithTheViewerOpen) {
    Treshold = 0;
    Saturation = 100;
    // A parallel port that maps model units one to one, its centre at (200, 150).
    Rect frame{0, 0, 300, 400};
    InitGraf3D(&thePort3D, &frame);
    thePort3D.parallel = 1;
    const Point3D bounds[2] = {{-50, -20, 0}, {50, 40, 0}};
    platform::DisplayList list(frame);
    {
        platform::CurrentCanvasScope scope(list);
        FalseColorMap(bounds);
    }
    Rect first{};
    for (const platform::DrawOp &op : list.ops())
        if (op.kind == platform::OpKind::FrameRect) {
            first = op.rect;
            break;
        }
    Point3D a;
    Point pa;
    Transform(-50, -20, 0, &a);
    ClipPt3D(&a, &pa);
    EXPECT_EQ(first.left, pa.h);
    EXPECT_EQ(first.top, pa.v + 2 * myTxSize + 5);

    View = kViewOpenGL;
    platform::DisplayList column(frame);
    {
        platform::CurrentCanvasScope scope(column);
        FalseColorMap(nullptr);
    }
    std::vector<Rect> frames;
    for (const platform::DrawOp &op : column.ops())
        if (op.kind == platform::OpKind::FrameRect) frames.push_back(op.rect);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[1].left, 0);
    EXPECT_EQ(frames[1].top, frames[0].bottom - 1);
}

TEST_F(LegendTest, VectorLegendDrawsEachTextInItsColourInUnfilledBoxesHalfABoxAside) {
    Treshold = 0;
    Saturation = 500;
    spectreMap = 22;
    LeftEdge = 0;
    platform::DisplayList list(Rect{0, 0, 300, 400});
    qzFalseColorMap(list, nullptr);
    EXPECT_EQ(Texts(list), TextsOf(FalseColorLegendBoxes()));
    std::vector<platform::FColor> textColours;
    platform::FColor fill{};
    std::vector<float> firstPathStart;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::FillColor)
            fill = platform::FColor{op.f[0], op.f[1], op.f[2], op.f[3]};
        if (op.kind == platform::OpKind::ShowText) textColours.push_back(fill);
        if (op.kind == platform::OpKind::PathMoveTo && firstPathStart.empty())
            firstPathStart = {op.f[0], op.f[1]};
    }
    ASSERT_EQ(textColours.size(), 7u);
    EXPECT_EQ(textColours[1].r, spectrefC[26].r);
    EXPECT_EQ(textColours[1].b, spectrefC[26].b);
    EXPECT_EQ(CountOps(list, platform::OpKind::StrokePath), 7u);
    EXPECT_EQ(CountOps(list, platform::OpKind::FillPath), 0u);
    // The first box's corner lies half a box right of and below the view's corner.
    ASSERT_EQ(firstPathStart.size(), 2u);
    EXPECT_GT(firstPathStart[0], 0.0f);
    EXPECT_FLOAT_EQ(firstPathStart[1], (myTxSize + 3) / 2.0f);
    EXPECT_EQ(CountOps(list, platform::OpKind::Save), CountOps(list, platform::OpKind::Restore));

    NReflex = 0;
    platform::DisplayList none(Rect{0, 0, 300, 400});
    qzFalseColorMap(none, nullptr);
    EXPECT_EQ(none.size(), 0u);
}

} // namespace
