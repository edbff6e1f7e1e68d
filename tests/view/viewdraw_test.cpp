// The small drawing pieces of the view's symbols and grid: the fixed colours, the vector label
// centred in its box and the opaque label whose background covers its whole character cells.
#include "view/viewdraw.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ViewDraw, ColoursAreTheSixteenBitComponentsOverTheirFullScale) {
    const struct {
        RGBColor colour;
        float r, g, b;
    } cases[] = {
        {kViewBlack, 0, 0, 0},
        {kViewWhite, 1, 1, 1},
        {RGBColor{0xFFFF, 0x8000, 0x4000}, 1, 0x8000 / 65535.0f, 0x4000 / 65535.0f},
        {RGBColor{0x1000, 0x2000, 0xFFFF}, 0x1000 / 65535.0f, 0x2000 / 65535.0f, 1},
    };
    for (const auto &c : cases) {
        const platform::FColor f = ViewFColor(c.colour);
        EXPECT_FLOAT_EQ(f.r, c.r);
        EXPECT_FLOAT_EQ(f.g, c.g);
        EXPECT_FLOAT_EQ(f.b, c.b);
        EXPECT_EQ(f.a, 1.0f);
    }
}

// A centred label stands in the middle of a box of the width of "X": a wider text reaches out on
// both sides by half its extra width. An uncentred one starts at the box's left edge. Either way
// its baseline lies one ascent below the box's top.
TEST(ViewDraw, AVectorLabelIsCentredInTheBoxOfAnX) {
    const double x = 100, y = 50;
    const double wX = platform::textWidthF(kMiniSystemFont, "X");
    const double ascent = platform::fontMetrics(kMiniSystemFont).ascent;
    const struct {
        const char *text;
        bool centred;
        double left;
    } cases[] = {
        {"X", true, x},
        {"WWWW", true, x - (platform::textWidthF(kMiniSystemFont, "WWWW") - wX) / 2},
        {"WWWW", false, x},
    };
    for (const auto &c : cases) {
        platform::DisplayList list(Rect{0, 0, 300, 300});
        ViewVectorLabel(list, c.text, float(x), float(y), c.centred);
        int texts = 0;
        for (const platform::DrawOp &op : list.ops()) {
            if (op.kind != platform::OpKind::ShowText) continue;
            ++texts;
            EXPECT_NEAR(op.f[0], c.left, 1e-3) << c.text << " " << c.centred;
            EXPECT_NEAR(op.f[1], y + ascent, 1e-3) << c.text;
        }
        EXPECT_EQ(texts, 1);
    }
    EXPECT_GT(platform::textWidthF(kMiniSystemFont, "WWWW"), wX); // the second case reaches out
}

// The opaque label first erases the cells of its text, from the ascent above the pen to the
// descent below it, over the text's width.
TEST(ViewDraw, AnOpaqueLabelErasesItsWholeCells) {
    platform::DisplayList list(Rect{0, 0, 300, 300});
    list.setFont(platform::FontSpec{platform::kSystemFont, 12, 0});
    list.moveTo(40, 80);
    const char *text = "gypsum";
    const platform::FontMetrics m = platform::fontMetrics(list.font());
    const int width = list.textWidth(text);
    ViewOpaqueLabel(list, text);
    int erased = 0;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind != platform::OpKind::EraseRect) continue;
        ++erased;
        EXPECT_EQ(op.rect.left, 40);
        EXPECT_EQ(op.rect.right, 40 + width);
        EXPECT_EQ(op.rect.top, 80 - m.ascent);
        EXPECT_EQ(op.rect.bottom, 80 + m.descent);
    }
    EXPECT_EQ(erased, 1);
    EXPECT_GT(m.descent, 0);
}

} // namespace
