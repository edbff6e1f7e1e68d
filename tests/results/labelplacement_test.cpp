// Where the texts of a result view go: the value labels and the isolines' level labels of a dense
// grid, drawn by the result overlay in both models, never print over one another; and the
// placement's own rule (a box that hits a placed one is moved or refused).
#include "results/labelplacement.h"

#include "resultview_fixture.h"

#include "platform/fonts.h"
#include "results/modemap.h"
#include "results/resultview.h"
#include "shell/globals.h"
#include "view/viewdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(LabelPlacement, ABoxThatHitsAPlacedOneIsMovedOrRefused) {
    LabelPlacement p;
    EXPECT_TRUE(p.place(TextBox{0, 0, 20, 10}));
    EXPECT_FALSE(p.place(TextBox{19, 9, 30, 20}));
    // Touching is not hitting; a text asked to keep a gap keeps it.
    EXPECT_FALSE(p.place(TextBox{21, 0, 30, 10}, kTextGap));
    EXPECT_TRUE(p.place(TextBox{20, 0, 30, 10}));
    // Moved off its place, a text keeps the gap: the first free place is 5 + 2 lower.
    EXPECT_EQ(p.placeMoved(TextBox{5, 5, 25, 15}, {{0, 0}, {0, -5}, {0, 6}, {0, 7}}), 3);
    EXPECT_EQ(p.placeMoved(TextBox{5, 5, 25, 15}, {{0, 0}, {0, -5}}), -1);
    EXPECT_EQ(p.boxes().size(), 3u);
}

// A result overlay on a dense grid: 40 x 40 cells of 5 cm (one pixel a centimetre) lit by two
// peaks, so that isolines wind between the value labels; colours that tell the two kinds apart.
class DenseLabelsTest : public ResultViewTest {
protected:
    void SetUp() override {
        ResultViewTest::SetUp();
        ValuColor = 215;
        CurvColor = 35;
        ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
        ModeMap[kModeMapIsolines] = kModeMapOn | kIsoAutoRange | kQtyHorizontal;
        ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
        curveNume = 12;
        CurvSpPts = 1;
        mapTxSize = 9;
        // The view's other texts (rulers, legend) in a size of their own: the value labels, whose
        // ink follows the colour of their cells, are the texts in the map's size and not in the
        // level labels' colour.
        viewTextSize_ = myTxSize;
        myTxSize = 11;
    }
    void TearDown() override {
        myTxSize = viewTextSize_;
        ResultViewTest::TearDown();
    }
    int16_t viewTextSize_ = 0;

    // The face: columns x rows cells of sx by sy centimetres.
    int32_t DenseFace(int32_t columns, int32_t rows, int32_t sx, int32_t sy) {
        const int32_t f = GridFace(1, columns, rows, sx);
        if (sy != sx) {
            Face[f].grid1 = -sy; // a rectangular grid
            Face[f].limB = static_cast<int16_t>(sy * rows);
        }
        BuildGrids();
        for (int32_t r = 1; r <= rows; ++r)
            for (int32_t c = 1; c <= columns; ++c) {
                const float x = static_cast<float>(c) / columns, y = static_cast<float>(r) / rows;
                const float a = std::exp(-20.0f * ((x - 0.3f) * (x - 0.3f) + (y - 0.4f) * (y - 0.4f)));
                const float b = std::exp(-15.0f * ((x - 0.7f) * (x - 0.7f) + (y - 0.6f) * (y - 0.6f)));
                At(Lux0, Cell(f, r, c)) = Grey(100.0f + 900.0f * a + 700.0f * b);
            }
        SelectFace(f);
        return f;
    }

    struct Drawn {
        TextBox box;
        std::string text;
        bool isoline;
    };

    // The boxes of the value and level labels the pixel drawing wrote, from the state the ops set.
    std::vector<Drawn> PixelLabels() const {
        std::vector<Drawn> out;
        platform::FontSpec font;
        RGBColor fore{0, 0, 0};
        const RGBColor level = PaletR[CurvColor];
        const auto same = [](const RGBColor &a, const RGBColor &b) {
            return a.red == b.red && a.green == b.green && a.blue == b.blue;
        };
        for (const platform::DrawOp &op : list_->ops()) {
            if (op.kind == platform::OpKind::TextFont) font.font = static_cast<int16_t>(op.i[0]);
            if (op.kind == platform::OpKind::TextSize) font.size = static_cast<int16_t>(op.i[0]);
            if (op.kind == platform::OpKind::TextFace) font.style = static_cast<uint8_t>(op.i[0]);
            if (op.kind == platform::OpKind::ForeColor)
                fore = RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])};
            if (op.kind != platform::OpKind::DrawText || !(font.size == mapTxSize || same(fore, level))) continue;
            const platform::FontMetrics m = platform::fontMetrics(font);
            const double w = platform::textWidth(font, op.text.c_str());
            out.push_back({TextBox{double(op.i[0]), double(op.i[1] - m.ascent), op.i[0] + w,
                                   double(op.i[1] + m.descent)},
                           op.text, same(fore, level)});
        }
        return out;
    }

    // The same for the vector drawing: texts shown in the label colours, in the path font.
    std::vector<Drawn> VectorLabels() const {
        std::vector<Drawn> out;
        platform::FontSpec font;
        platform::FColor fill{0, 0, 0, 1};
        const platform::FColor value = ViewFColor(PaletR[ValuColor]), level = ViewFColor(PaletR[CurvColor]);
        const platform::FColor black = ViewFColor(RGBColor{0, 0, 0}),
                               white = ViewFColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
        const auto same = [](const platform::FColor &a, const platform::FColor &b) {
            return std::fabs(a.r - b.r) < 1e-4 && std::fabs(a.g - b.g) < 1e-4 && std::fabs(a.b - b.b) < 1e-4;
        };
        for (const platform::DrawOp &op : list_->ops()) {
            if (op.kind == platform::OpKind::PathFont)
                font = platform::FontSpec{static_cast<int16_t>(op.i[0]), static_cast<int16_t>(op.f[0]),
                                          static_cast<uint8_t>(op.i[1])};
            if (op.kind == platform::OpKind::FillColor)
                fill = platform::FColor{op.f[0], op.f[1], op.f[2], op.f[3]};
            // The vector legend writes its ranges in the spectrum's colours, the value labels are in
            // black, white or the value colour: numbers alone in those are labels.
            if (op.kind != platform::OpKind::ShowText ||
                !(same(fill, value) || same(fill, level) || same(fill, black) || same(fill, white)) ||
                op.text.find_first_not_of("0123456789.") != std::string::npos)
                continue;
            const platform::FontMetrics m = platform::fontMetrics(font);
            const double w = platform::textWidthF(font, op.text.c_str());
            out.push_back({TextBox{op.f[0], op.f[1] - m.ascent, op.f[0] + w, op.f[1] + m.descent}, op.text,
                           same(fill, level)});
        }
        return out;
    }

    static void ExpectApart(const std::vector<Drawn> &labels, const char *what) {
        std::size_t levels = 0;
        for (const Drawn &d : labels)
            levels += d.isoline ? 1 : 0;
        // Both kinds are there in numbers, so that the test means something (the vector drawing of
        // the square grid places 30 value labels beside its 13 level labels).
        EXPECT_GT(levels, 5u) << what;
        EXPECT_GT(labels.size() - levels, 25u) << what;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(TextBoxesIntersect(labels[i].box, labels[j].box))
                    << what << ": \"" << labels[i].text << "\" at " << labels[i].box.left << ","
                    << labels[i].box.top << " and \"" << labels[j].text << "\" at " << labels[j].box.left
                    << "," << labels[j].box.top;
    }
};

TEST_F(DenseLabelsTest, NoTwoLabelsOfASquareGridPrintOverEachOther) {
    const int32_t f = DenseFace(40, 40, 5, 5);
    IResult2Pict(1, f, 0);
    ExpectApart(PixelLabels(), "pixel drawing");
    list_->clear();
    qzIResult2Pict(*list_, 1, f, 0);
    ExpectApart(VectorLabels(), "vector drawing");
}

TEST_F(DenseLabelsTest, NoTwoLabelsOfAFlatRectangularGridPrintOverEachOther) {
    // Rows 3 cm apart: the label step, taken along the rows, puts labelled rows closer than a line.
    const int32_t f = DenseFace(40, 60, 5, 3);
    IResult2Pict(1, f, 0);
    ExpectApart(PixelLabels(), "pixel drawing");
}

} // namespace
