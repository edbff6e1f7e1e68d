// The canvas: pen state and the recording display list (dump, extent, replay), and the raster and
// PDF back ends fed from one recorded drawing.
#include "platform/canvas.h"

#include "platform/palette.h"

#include <gtest/gtest.h>

#include <string>

using platform::DisplayList;
using platform::PenMode;

namespace {
Point pt(int h, int v) {
    return Point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
}
Rect rc(int top, int left, int bottom, int right) {
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}
} // namespace

TEST(DisplayList, WireframeDumpIsExact) {
    DisplayList d;
    d.penSize(2, 2);
    d.foreColor(RGBColor{0xFFFF, 0, 0x1234});
    d.moveTo(10, 20);
    d.lineTo(30, 20);
    d.line(0, 15);
    d.penMode(PenMode::Xor);
    d.frameRect(rc(1, 2, 3, 4));
    d.paintArc(rc(0, 0, 40, 40), 90, -45);
    d.framePoly({pt(1, 2), pt(3, 4)});
    d.drawText("a\"b\\\n");
    EXPECT_EQ(d.dump(), "penSize 2 2\n"
                        "foreColor ffff 0000 1234\n"
                        "moveTo 10 20\n"
                        "lineTo 30 20\n"
                        "lineTo 30 35\n"
                        "penMode xor\n"
                        "frameRect 1 2 3 4\n"
                        "paintArc 0 0 40 40 90 -45\n"
                        "framePoly 2 (1 2) (3 4)\n"
                        "drawText \"a\\\"b\\\\\\x0a\"\n");
}

TEST(DisplayList, PathDumpFormatsFloatsStably) {
    DisplayList d;
    d.save();
    d.translate(0.5, -0.0);
    d.setLineWidth(0.25);
    d.setStrokeColor(platform::FColor{1, 0.5f, 0, 1});
    d.beginPath();
    d.pathMoveTo(1.0 / 3.0, 2);
    d.pathCurveTo(1, 2, 3, 4, 5, 6);
    d.closePath();
    d.strokePath();
    d.restore();
    d.restore(); // unmatched: not recorded
    EXPECT_EQ(d.dump(), "save\n"
                        "translate 0.5 0\n"
                        "lineWidth 0.25\n"
                        "strokeColor 1 0.5 0 1\n"
                        "beginPath\n"
                        "pathMoveTo 0.3333 2\n"
                        "pathCurveTo 1 2 3 4 5 6\n"
                        "closePath\n"
                        "strokePath\n"
                        "restore\n");
}

TEST(DisplayList, PenStateFollowsTheCalls) {
    DisplayList d;
    EXPECT_EQ(d.penWidth(), 1);
    EXPECT_EQ(d.mode(), PenMode::Copy);
    d.moveTo(5, 6);
    d.line(10, -20);
    EXPECT_EQ(d.penLocation().h, 15);
    EXPECT_EQ(d.penLocation().v, -14);
    d.moveTo(40000, -40000); // clamped to the 16-bit range
    EXPECT_EQ(d.penLocation().h, 32767);
    EXPECT_EQ(d.penLocation().v, -32768);
    d.line(10, -10);
    EXPECT_EQ(d.penLocation().h, 32767);
    d.penSize(-3, 4);
    EXPECT_EQ(d.penWidth(), 0);
    d.foreIndex(5);
    EXPECT_EQ(d.foreground().blue, platform::paletteColor(5).blue);
    d.foreIndex(999);
    EXPECT_EQ(d.foreground().red, 0);
    // Text moves the pen by its width.
    d.moveTo(100, 50);
    d.textSize(12);
    const int w = d.textWidth("Lux");
    EXPECT_GT(w, 10);
    d.drawText("Lux");
    EXPECT_EQ(d.penLocation().h, 100 + w);
    EXPECT_EQ(d.penLocation().v, 50);
}

TEST(DisplayList, BoundsIncludePenAndIgnoreMoves) {
    struct Case {
        const char *name;
        void (*draw)(DisplayList &);
        Rect expected;
    } cases[] = {
        {"nothing", [](DisplayList &d) { d.moveTo(100, 100); }, rc(0, 0, 0, 0)},
        {"line 1x1",
         [](DisplayList &d) {
             d.moveTo(10, 20);
             d.lineTo(30, 5);
         },
         rc(5, 10, 21, 31)},
        {"line 3x2",
         [](DisplayList &d) {
             d.penSize(3, 2);
             d.moveTo(10, 20);
             d.lineTo(30, 5);
         },
         rc(5, 10, 22, 33)},
        {"zero pen draws nothing",
         [](DisplayList &d) {
             d.penSize(0, 0);
             d.moveTo(10, 20);
             d.lineTo(30, 5);
             d.frameRect(rc(0, 0, 50, 50));
         },
         rc(0, 0, 0, 0)},
        {"rect and oval",
         [](DisplayList &d) {
             d.paintRect(rc(10, 10, 20, 20));
             d.frameOval(rc(-5, 30, 5, 40));
         },
         rc(-5, 10, 20, 40)},
        {"polygon fill",
         [](DisplayList &d) {
             d.paintPoly({pt(0, 0), pt(10, 0), pt(5, 8)});
         },
         rc(0, 0, 8, 10)},
        {"path stroke",
         [](DisplayList &d) {
             d.translate(100, 100);
             d.scale(2, 2);
             d.setLineWidth(2);
             d.beginPath();
             d.pathMoveTo(0, 0);
             d.pathLineTo(10, 0);
             d.strokePath();
         },
         rc(98, 98, 102, 122)},
        {"region", [](DisplayList &d) { d.paintRegion(platform::Region::fromRect(3, 4, 7, 9)); },
         rc(4, 3, 9, 7)},
    };
    for (const Case &c : cases) {
        DisplayList d;
        c.draw(d);
        const Rect b = d.bounds();
        EXPECT_EQ(b.top, c.expected.top) << c.name;
        EXPECT_EQ(b.left, c.expected.left) << c.name;
        EXPECT_EQ(b.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(b.right, c.expected.right) << c.name;
    }
}

TEST(DisplayList, ReplayReproducesTheDrawingAndClearResetsState) {
    DisplayList a;
    a.penSize(2, 3);
    a.textFont(platform::kMonacoFont);
    a.moveTo(3, 4);
    a.lineTo(50, 60);
    a.drawText("x");
    a.clipRegion(platform::Region::fromRect(0, 0, 10, 10));
    a.paintRegion(platform::Region::fromRect(1, 1, 5, 5).united(platform::Region::fromRect(6, 6, 8, 8)));
    a.translate(1, 2);
    a.showText(5, 5, "y");
    DisplayList b;
    a.replay(b);
    EXPECT_EQ(a.dump(), b.dump());
    EXPECT_EQ(b.penLocation().h, a.penLocation().h);
    EXPECT_EQ(b.font().font, platform::kMonacoFont);
    b.clear();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.penWidth(), 1);
    EXPECT_EQ(b.penLocation().h, 0);
    EXPECT_FALSE(b.clipping());
    EXPECT_EQ(b.transform().tx, 0.0);
}
