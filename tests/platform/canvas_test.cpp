// The canvas: pen state and the recording display list (dump, extent, replay), and the raster and
// PDF back ends fed from one recorded drawing.
#include "platform/canvas.h"

#include "platform/canvas_ops.h"
#include "platform/image.h"
#include "platform/palette.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using platform::DisplayList;
using platform::PenMode;

namespace {
// Takes the arguments as h, v while Point stores v first, so pt(30, 10) becomes Point{10, 30}. A
// brace-written Point in these tests lists v before h instead. The casts narrow silently, so
// arguments must lie in -32768..32767.
Point pt(int h, int v) {
    return Point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
}
// Same order as Rect itself: top, left, bottom, right. The bottom and right edges are exclusive:
// rc(2, 3, 6, 10) paints rows 2..5 and columns 3..9, 4 x 7 = 28 pixels. The casts allow plain int
// arguments without narrowing errors, but a value beyond 16 bits would wrap.
Rect rc(int top, int left, int bottom, int right) {
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}
} // namespace

// Compares the whole dump as one string, so a changed spelling, argument order or number format of
// these calls fails here. Other tests use equality of dumps as equality of drawings, which makes
// the format worth pinning down.
TEST(DisplayList, WireframeDumpIsExact) {
    DisplayList d;
    d.penSize(2, 2);
    d.foreColor(RGBColor{0xFFFF, 0, 0x1234});
    d.moveTo(10, 20);
    d.lineTo(30, 20);
    // A relative line is recorded as an absolute one: the pen stands at (30, 20), so the entry
    // reads lineTo 30 35. There is no separate spelling for relative lines in the dump.
    d.line(0, 15);
    d.penMode(PenMode::Xor);
    d.frameRect(rc(1, 2, 3, 4));
    d.paintArc(rc(0, 0, 40, 40), 90, -45);
    d.framePoly({pt(1, 2), pt(3, 4)});
    // The quote and the backslash come out with a backslash before them and the line feed as \x0a,
    // so a text cannot break the rule of one dump line per call.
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
    // Negative zero must print as 0; otherwise two drawings that are equal in effect could dump
    // differently because of the sign of a zero.
    d.translate(0.5, -0.0);
    d.setLineWidth(0.25);
    d.setStrokeColor(platform::FColor{1, 0.5f, 0, 1});
    d.beginPath();
    // A third has no finite decimal form, so this pins the rounding: 0.3333, while the whole
    // number 2 prints without a decimal point.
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

// The list keeps its pen state up to date while recording, so it can be queried without replaying
// into a raster. The first two checks cover the defaults: a pen 1 wide in copy mode.
TEST(DisplayList, PenStateFollowsTheCalls) {
    DisplayList d;
    EXPECT_EQ(d.penWidth(), 1);
    EXPECT_EQ(d.mode(), PenMode::Copy);
    d.moveTo(5, 6);
    // Relative movement adds to the pen: 5 + 10 = 15 across and 6 - 20 = -14 down.
    d.line(10, -20);
    EXPECT_EQ(d.penLocation().h, 15);
    EXPECT_EQ(d.penLocation().v, -14);
    d.moveTo(40000, -40000); // clamped to the 16-bit range
    EXPECT_EQ(d.penLocation().h, 32767);
    EXPECT_EQ(d.penLocation().v, -32768);
    // The sum saturates as well: 32767 + 10 stays 32767, where 16-bit wrapping would give -32759
    // and throw the pen to the far left.
    d.line(10, -10);
    EXPECT_EQ(d.penLocation().h, 32767);
    // A negative pen width is held to 0, which means a pen that draws nothing, instead of being
    // kept or made positive.
    d.penSize(-3, 4);
    EXPECT_EQ(d.penWidth(), 0);
    d.foreIndex(5);
    EXPECT_EQ(d.foreground().blue, platform::paletteColor(5).blue);
    // 999 lies outside the palette; the call must still leave a defined colour, and its red
    // component is checked to be 0.
    d.foreIndex(999);
    EXPECT_EQ(d.foreground().red, 0);
    // Text moves the pen by its width.
    d.moveTo(100, 50);
    d.textSize(12);
    // Measured with the font set just above and before drawing, so the expected pen position comes
    // from the same font state that drawText uses: the pen goes from 100 to 100 + w and stays on
    // its baseline.
    const int w = d.textWidth("Lux");
    EXPECT_GT(w, 10);
    d.drawText("Lux");
    EXPECT_EQ(d.penLocation().h, 100 + w);
    EXPECT_EQ(d.penLocation().v, 50);
}

// Each case records into a fresh list and compares all four edges. The pen hangs to the right of
// and below its position, so it enlarges only the right and bottom edges of a pixel-model line; a
// path stroke grows on both sides of its path.
TEST(DisplayList, BoundsIncludePenAndIgnoreMoves) {
    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; a
        // case that needs a capture would require another type here.
        void (*draw)(DisplayList &);
        Rect expected;
    } cases[] = {
        {"nothing", [](DisplayList &d) { d.moveTo(100, 100); }, rc(0, 0, 0, 0)},
        {"line 1x1",
         [](DisplayList &d) {
             // From (10, 20) to (30, 5) the 1x1 pen gives top 5, left 10, bottom 20 + 1 = 21 and
             // right 30 + 1 = 31. The end with the smaller v comes last, so the extent must sort
             // the ends.
             d.moveTo(10, 20);
             d.lineTo(30, 5);
         },
         rc(5, 10, 21, 31)},
        {"line 3x2",
         [](DisplayList &d) {
             // The same line with a pen 3 wide and 2 high: bottom 20 + 2 = 22, right 30 + 3 = 33,
             // top and left unchanged.
             d.penSize(3, 2);
             d.moveTo(10, 20);
             d.lineTo(30, 5);
         },
         rc(5, 10, 22, 33)},
        {"zero pen draws nothing",
         [](DisplayList &d) {
             // With an empty pen neither the line nor the frame leaves ink, so the extent stays
             // the empty rectangle although two drawing calls were recorded.
             d.penSize(0, 0);
             d.moveTo(10, 20);
             d.lineTo(30, 5);
             d.frameRect(rc(0, 0, 50, 50));
         },
         rc(0, 0, 0, 0)},
        {"rect and oval",
         [](DisplayList &d) {
             // The extent is the union of both shapes: top -5 and right 40 come from the oval,
             // left 10 and bottom 20 from the rectangle.
             d.paintRect(rc(10, 10, 20, 20));
             d.frameOval(rc(-5, 30, 5, 40));
         },
         rc(-5, 10, 20, 40)},
        {"polygon fill",
         [](DisplayList &d) {
             // A fill uses no pen, so the extent is just that of the corners: 0..10 across and
             // 0..8 down.
             d.paintPoly({pt(0, 0), pt(10, 0), pt(5, 8)});
         },
         rc(0, 0, 8, 10)},
        {"path stroke",
         [](DisplayList &d) {
             // In device units the line runs from (100, 100) to (120, 100) and is 2 x 2 = 4 wide.
             // Half of that, 2, is added on every side, the line's ends included: 98..122 across
             // and 98..102 down.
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
        // A new list for each case, since the extent covers whatever the list has recorded so far.
        DisplayList d;
        c.draw(d);
        const Rect b = d.bounds();
        EXPECT_EQ(b.top, c.expected.top) << c.name;
        EXPECT_EQ(b.left, c.expected.left) << c.name;
        EXPECT_EQ(b.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(b.right, c.expected.right) << c.name;
    }
}

// Replaying must carry over both the recorded calls and the state they lead to, so the pen and the
// font of the target are checked besides the dump. Clearing then has to drop the state too, or the
// next recording would start with an old pen, clip or transform.
TEST(DisplayList, ReplayReproducesTheDrawingAndClearResetsState) {
    DisplayList a;
    a.penSize(2, 3);
    a.textFont(platform::kMonacoFont);
    a.moveTo(3, 4);
    a.lineTo(50, 60);
    a.drawText("x");
    a.clipRegion(platform::Region::fromRect(0, 0, 10, 10));
    // Two separate squares make a region that no single rectangle can stand for, so replaying it
    // by its bounding box would change the dump.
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

TEST(DisplayList, EveryKindOfCallReplaysAsItself) {
    // One call of every kind: each is recorded once under a name of its own, and replaying the
    // list gives the same calls, the same dump and the same extent (a kind whose replay called
    // the wrong drawing call, or whose name or arguments were missing from the dump, shows here).
    DisplayList a(Rect{0, 0, 200, 200});
    const auto region = platform::Region::fromRect(5, 5, 20, 30);
    // These are Points written in braces, so the numbers are v, h: the corners lie at h 10, 40 and
    // 25.
    const std::vector<Point> poly = {{10, 10}, {10, 40}, {30, 25}};
    const Rect r{10, 20, 50, 70};
    a.penSize(2, 3);
    a.penMode(PenMode::Xor);
    a.foreColor(RGBColor{0x1234, 0x5678, 0x9abc});
    a.backColor(RGBColor{0xffff, 0, 0});
    a.textFont(platform::kMonacoFont);
    a.textSize(14);
    a.textFace(1);
    a.clipRect(Rect{0, 0, 150, 150});
    a.clipRegion(region);
    a.noClip();
    a.moveTo(3, 4);
    a.lineTo(50, 60);
    // The comma operator keeps the four verbs of one shape on one line; they run from left to
    // right and are recorded in that order.
    a.frameRect(r), a.paintRect(r), a.eraseRect(r), a.invertRect(r);
    a.frameRoundRect(r, 8, 6), a.paintRoundRect(r, 8, 6), a.eraseRoundRect(r, 8, 6),
        a.invertRoundRect(r, 8, 6);
    a.frameOval(r), a.paintOval(r), a.eraseOval(r), a.invertOval(r);
    a.frameArc(r, 30, 90), a.paintArc(r, 30, 90), a.eraseArc(r, 30, 90), a.invertArc(r, 30, 90);
    a.framePoly(poly), a.paintPoly(poly), a.erasePoly(poly), a.invertPoly(poly);
    a.frameRegion(region), a.paintRegion(region), a.eraseRegion(region), a.invertRegion(region);
    a.drawText("t");
    a.save();
    a.translate(1, 2);
    a.scale(1.5, 1.5);
    a.rotate(0.1);
    a.concat(platform::Affine{1, 0, 0, 1, 3, 4});
    a.setLineWidth(2);
    a.setStrokeColor(platform::FColor{1, 0, 0, 1});
    a.setFillColor(platform::FColor{0, 1, 0, 1});
    a.setPathFont(platform::kHelveticaFont, 10, 0);
    a.setLineDash({4, 2}, 1);
    a.clipToRect(0, 0, 100, 100);
    a.beginPath();
    a.pathMoveTo(1, 1);
    a.pathLineTo(20, 1);
    a.pathCurveTo(25, 5, 25, 15, 20, 20);
    a.closePath();
    a.strokePath();
    a.addRect(2, 2, 5, 5);
    a.fillPath();
    a.addRect(3, 3, 5, 5);
    a.eoFillPath();
    a.showText(5, 30, "u");
    // The picture is handed over through a shared pointer. Its pixel list must hold width x height
    // entries, here 2 x 1, since a picture with a mismatched count draws nothing.
    auto image = std::make_shared<platform::ImagePixels>();
    image->width = 2;
    image->height = 1;
    image->pixels = {RGBColor{0, 0, 0}, RGBColor{0xffff, 0xffff, 0xffff}};
    a.drawImage(image, 40, 40, 10, 5);
    a.restore();

    std::set<platform::OpKind> kinds;
    std::set<std::string> names;
    for (const platform::DrawOp &op : a.ops()) {
        kinds.insert(op.kind);
        names.insert(platform::opInfo(op.kind).name);
    }
    // The expected count is the value of the last enumerator plus one, which holds while DrawImage
    // stays last and the values run from 0 without gaps. A new kind placed before it makes this
    // fail until the test calls it; one placed after it needs this line changed as well.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(platform::OpKind::DrawImage) + 1);
    // Two kinds sharing a dump name would make different drawings look equal, so there must be as
    // many names as kinds.
    EXPECT_EQ(names.size(), kinds.size());
    DisplayList b(Rect{0, 0, 200, 200});
    a.replay(b);
    EXPECT_EQ(b.dump(), a.dump());
    EXPECT_EQ(b.size(), a.size());
    const Rect ab = a.bounds(), bb = b.bounds();
    EXPECT_EQ(std::make_tuple(ab.top, ab.left, ab.bottom, ab.right),
              std::make_tuple(bb.top, bb.left, bb.bottom, bb.right));
}

// ---- raster back end ----

namespace {
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack{0, 0, 0};

// Exact comparison of all three 16-bit components, for places where no blending or lossy coding
// may alter the colour.
bool same(const RGBColor &a, const RGBColor &b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
// The tolerance is in 8-bit steps while the components have 16 bits. Multiplying by 0x101 = 257
// converts it, as 255 x 257 = 65535: a tolerance of 1 allows 257 and one of 24 allows 6168 in each
// component.
bool near(const RGBColor &a, const RGBColor &b, int tolerance8) {
    const int t = tolerance8 * 0x101;
    return std::abs(a.red - b.red) <= t && std::abs(a.green - b.green) <= t && std::abs(a.blue - b.blue) <= t;
}

// Row by row from the top, so pixel (h, v) sits at index v x width + h. Snapshots of canvases of
// one size can therefore be compared index by index.
std::vector<RGBColor> snapshot(const platform::RasterCanvas &c) {
    std::vector<RGBColor> out;
    for (int v = 0; v < c.height(); ++v)
        for (int h = 0; h < c.width(); ++h)
            out.push_back(c.pixel(h, v));
    return out;
}

// With the ground colour as argument this is the number of pixels whose colour the drawing
// changed. A pixel painted twice counts once, and one painted in the ground colour does not count.
int countNot(const platform::RasterCanvas &c, const RGBColor &colour) {
    int n = 0;
    for (const RGBColor &p : snapshot(c))
        n += same(p, colour) ? 0 : 1;
    return n;
}

// A temporary folder of the test (the shared helper) and the files in it.
struct TempDir {
    TestDir dir{"canvas"};
    std::string file(const char *name) const { return (dir.path() / name).string(); }
};
} // namespace

// A line covers both of its end points, and the pen's rectangle is placed with its top-left corner
// at each point of it. The pixel count catches gaps and excess ink, while the listed pixels fix
// the position.
TEST(RasterCanvas, LinesCoverTheBresenhamPixelsTimesThePen) {
    struct Case {
        const char *name;
        // Pen width and height, then the two ends. The 3x2 pen from h 2 to 6 covers columns 2..8
        // in 2 rows, 7 x 2 = 14 pixels. The 2x2 pen at four diagonal steps gives 4 x 4 = 16, less
        // the 3 pixels that neighbouring steps share, so 13.
        int pw, ph, h0, v0, h1, v1;
        int pixels;
        std::vector<Point> on; // pixels that must be drawn
    } cases[] = {
        {"horizontal", 1, 1, 2, 2, 6, 2, 5, {pt(2, 2), pt(6, 2)}},
        {"vertical upwards", 1, 1, 3, 9, 3, 1, 9, {pt(3, 1), pt(3, 9)}},
        {"diagonal", 1, 1, 0, 0, 4, 4, 5, {pt(0, 0), pt(2, 2), pt(4, 4)}},
        {"shallow", 1, 1, 1, 3, 15, 8, 15, {pt(1, 3), pt(15, 8)}},
        {"steep", 1, 1, 1, 1, 3, 9, 9, {pt(1, 1), pt(3, 9)}},
        {"single point", 1, 1, 5, 5, 5, 5, 1, {pt(5, 5)}},
        {"3x2 pen horizontal", 3, 2, 2, 2, 6, 2, 14, {pt(2, 2), pt(8, 3)}},
        {"2x2 pen diagonal", 2, 2, 0, 0, 3, 3, 13, {pt(0, 0), pt(4, 4), pt(1, 0)}},
        {"zero pen", 0, 0, 2, 2, 9, 9, 0, {}},
    };
    for (const Case &c : cases) {
        // Drawing from the other end must give the same count and hit the same listed pixels, so
        // neither end may be dropped whichever way the line runs.
        for (bool reversed : {false, true}) {
            platform::RasterCanvas canvas(20, 20);
            canvas.penSize(c.pw, c.ph);
            if (reversed) {
                canvas.moveTo(c.h1, c.v1);
                canvas.lineTo(c.h0, c.v0);
            } else {
                canvas.moveTo(c.h0, c.v0);
                canvas.lineTo(c.h1, c.v1);
            }
            EXPECT_EQ(countNot(canvas, kWhite), c.pixels) << c.name << (reversed ? " reversed" : "");
            for (const Point &p : c.on)
                EXPECT_TRUE(same(canvas.pixel(p.h, p.v), kBlack)) << c.name << " " << p.h << "," << p.v;
        }
    }
}

// The expected counts are written as area sums, which makes each one checkable by hand: a 1x1
// frame of 4 rows by 7 columns is 4 x 7 minus the inner 2 x 5, so 18.
TEST(RasterCanvas, ShapesFillTheirRectangle) {
    struct Case {
        const char *name;
        void (*draw)(platform::Canvas &);
        int pixels;
    } cases[] = {
        {"paintRect", [](platform::Canvas &c) { c.paintRect(rc(2, 3, 6, 10)); }, 4 * 7},
        {"frameRect", [](platform::Canvas &c) { c.frameRect(rc(2, 3, 6, 10)); }, 4 * 7 - 2 * 5},
        {"frameRect 2x2 pen",
         [](platform::Canvas &c) {
             // The pen lies inside the rectangle, taking 2 pixels from each side: 10 x 10 minus
             // the inner 6 x 6 leaves 64.
             c.penSize(2, 2);
             c.frameRect(rc(0, 0, 10, 10));
         },
         100 - 36},
        {"frameRect pen wider than rect",
         [](platform::Canvas &c) {
             // Two sides of 5 are more than the 6 available, so no interior remains. The frame
             // must fill the rectangle's 36 pixels and not spill over its edges.
             c.penSize(5, 5);
             c.frameRect(rc(0, 0, 6, 6));
         },
         36},
        {"empty rect", [](platform::Canvas &c) { c.paintRect(rc(5, 5, 5, 9)); }, 0},
        {"paintPoly triangle",
         [](platform::Canvas &c) {
             c.paintPoly({pt(0, 0), pt(10, 0), pt(0, 10)});
         },
         45}, // centres on the slanted edge (x + y = 9) are outside, as for the region
        {"paintRegion", [](platform::Canvas &c) { c.paintRegion(platform::Region::fromRect(1, 1, 4, 4)); },
         9},
        {"frameRegion", [](platform::Canvas &c) { c.frameRegion(platform::Region::fromRect(0, 0, 5, 5)); },
         25 - 9},
        {"paintOval inside its rect", [](platform::Canvas &c) { c.paintOval(rc(0, 0, 10, 10)); }, 80},
        {"invertRegion",
         [](platform::Canvas &c) {
             // The squares overlap in 2 x 2 pixels. As one region they are inverted once, giving
             // 16 + 16 - 4 = 28 changed pixels; inverting the squares one after the other would
             // turn the overlap back to white.
             c.invertRegion(
                 platform::Region::fromRect(0, 0, 4, 4).united(platform::Region::fromRect(2, 2, 6, 6)));
         },
         16 + 16 - 4},
    };
    for (const Case &c : cases) {
        platform::RasterCanvas canvas(16, 16);
        c.draw(canvas);
        // The name is a char pointer, so it is wrapped in a string to compare the text and not the
        // address. This case is singled out because the count of a round shape is only
        // approximate.
        if (std::string(c.name) == "paintOval inside its rect") {
            // A disc of diameter 10 covers about 78.5 pixels, none outside its rectangle.
            EXPECT_NEAR(countNot(canvas, kWhite), c.pixels, 4) << c.name;
            // Column 10 is the first one right of the oval's rectangle, whose right edge is
            // exclusive.
            for (int k = 0; k < 16; ++k)
                EXPECT_TRUE(same(canvas.pixel(10, k), kWhite)) << k;
            continue;
        }
        EXPECT_EQ(countNot(canvas, kWhite), c.pixels) << c.name;
    }
}

// What a filled polygon paints is exactly what its region hits.
TEST(RasterCanvas, PaintedPolygonIsItsRegion) {
    // A U shape with a notch, a five-pointed star whose edges cross one another, and a slanted
    // triangle. The star matters because the painter and the region must agree on which of its
    // overlapping parts count as inside.
    const std::vector<Point> shapes[] = {
        {pt(0, 0), pt(10, 0), pt(10, 20), pt(20, 20), pt(20, 0), pt(30, 0), pt(30, 30), pt(0, 30)},
        {pt(25, 1), pt(39, 45), pt(1, 17), pt(49, 17), pt(10, 45)},
        {pt(3, 2), pt(47, 9), pt(31, 44)},
    };
    for (const auto &shape : shapes) {
        platform::RasterCanvas canvas(50, 50);
        canvas.paintPoly(shape);
        // Built from the same corners as the painted shape, so each pixel can be asked of both:
        // painted black on one side, contained in the region on the other.
        const platform::Region region = platform::Region::fromPolygon(shape);
        int mismatches = 0;
        for (int v = 0; v < 50; ++v)
            for (int h = 0; h < 50; ++h)
                mismatches += same(canvas.pixel(h, v), kBlack) != region.contains(h, v);
        EXPECT_EQ(mismatches, 0) << shape.size();
    }
}

// Angles are in degrees with 0 at the top; positive arcs run clockwise and negative ones
// anticlockwise. Each quadrant is probed by one pixel at its middle, well away from the edges
// where rounding could decide.
TEST(RasterCanvas, ArcsRunClockwiseFromTwelveOClock) {
    // Quadrants of the oval in (0, 0, 40, 40): probes at the quadrants' middles.
    const Point topRight = pt(30, 10), bottomRight = pt(30, 30), bottomLeft = pt(10, 30),
                topLeft = pt(10, 10);
    struct Case {
        int start, arc;
        // Clockwise from the top right. An arc of 180 from 270 passes through 360 and so fills the
        // top left and the top right; -90 from 0 goes back into the top left; an arc of 0 paints
        // nothing.
        bool tr, br, bl, tl;
    } cases[] = {
        {0, 90, true, false, false, false},   {90, 90, false, true, false, false},
        {0, 180, true, true, false, false},   {0, -90, false, false, false, true},
        {270, 180, true, false, false, true}, {0, 360, true, true, true, true},
        {180, 90, false, false, true, false}, {45, 0, false, false, false, false},
    };
    for (const Case &c : cases) {
        platform::RasterCanvas canvas(40, 40);
        canvas.paintArc(rc(0, 0, 40, 40), c.start, c.arc);
        auto drawn = [&](Point p) { return same(canvas.pixel(p.h, p.v), kBlack); };
        EXPECT_EQ(drawn(topRight), c.tr) << c.start << "/" << c.arc;
        EXPECT_EQ(drawn(bottomRight), c.br) << c.start << "/" << c.arc;
        EXPECT_EQ(drawn(bottomLeft), c.bl) << c.start << "/" << c.arc;
        EXPECT_EQ(drawn(topLeft), c.tl) << c.start << "/" << c.arc;
    }
    // In a wide oval an angle is measured as if the oval were a circle: 45 degrees runs from the
    // centre (40, 10) of (0, 0)-(80, 20) to the top-right corner, not along the true diagonal.
    // Pixel (55, 5) lies between the two lines, pixel (75, 9) beyond both.
    struct Wide {
        // Scaled to a circle, the middle of pixel (55, 5) is 15.5 / 40 across and 4.5 / 10 up,
        // about 41 degrees, so it falls in 0..45 though its unscaled angle is about 74. Pixel (75,
        // 9) comes to about 87. The arc from 315 by -270 runs back to 45 and so holds only the
        // second.
        int start, arc;
        bool at55x5, at75x9;
    } wide[] = {{0, 45, true, false}, {45, 45, false, true}, {315, -270, false, true}};
    for (const Wide &c : wide) {
        platform::RasterCanvas canvas(80, 20);
        canvas.paintArc(rc(0, 0, 20, 80), c.start, c.arc);
        EXPECT_EQ(same(canvas.pixel(55, 5), kBlack), c.at55x5) << c.start << "/" << c.arc;
        EXPECT_EQ(same(canvas.pixel(75, 9), kBlack), c.at75x9) << c.start << "/" << c.arc;
    }
}

// Xor drawing serves to put up an outline and take it away again by repeating it. That works only
// if each call changes a pixel the same way both times, so every pixel must come back exactly,
// with no tolerance.
TEST(RasterCanvas, XorDrawingTwiceRestoresThePicture) {
    platform::RasterCanvas canvas(80, 60, RGBColor{0x2000, 0x8000, 0xC000});
    canvas.foreIndex(23);
    canvas.paintOval(rc(5, 5, 50, 70));
    canvas.foreColor(RGBColor{0xFFFF, 0, 0});
    canvas.moveTo(2, 40);
    canvas.textSize(14);
    canvas.drawText("Lux 123");
    const std::vector<RGBColor> before = snapshot(canvas);

    // Takes the base class so that the same calls could go to another canvas. It sets its own
    // mode, pen size and starting point first, because the second run begins with whatever state
    // the first one left behind.
    auto rubberBand = [](platform::Canvas &c) {
        c.penMode(PenMode::Xor);
        c.penSize(1, 1);
        c.moveTo(3, 3);
        c.lineTo(70, 50);
        c.lineTo(10, 55); // shares its first pixel with the previous line
        c.penSize(3, 2);
        c.framePoly({pt(10, 10), pt(60, 10), pt(20, 45), pt(60, 45), pt(10, 10)}); // crosses itself
        c.frameOval(rc(20, 20, 58, 78));
        c.frameArc(rc(0, 0, 60, 60), 30, 200);
        c.paintRect(rc(0, 0, 12, 12));
        c.invertRect(rc(30, 30, 40, 79));
        c.frameRegion(
            platform::Region::fromRect(40, 5, 75, 25).united(platform::Region::fromRect(50, 20, 60, 58)));
        // Text is included because softly blended edges would not undo themselves exactly; under
        // Xor a second drawing has to restore these pixels too.
        c.drawText("xor");
        c.invertOval(rc(2, 2, 30, 40));
        c.invertRoundRect(rc(35, 5, 58, 40), 12, 8);
        c.invertArc(rc(0, 40, 60, 80), -45, 135);
        c.invertPoly({pt(45, 0), pt(79, 59), pt(0, 59), pt(79, 0)});
        c.invertRegion(platform::Region::fromPolygon({pt(5, 5), pt(75, 10), pt(40, 55)}));
    };
    rubberBand(canvas);
    EXPECT_GT(countNot(canvas, RGBColor{0x2000, 0x8000, 0xC000}), 0);
    int changed = 0;
    const std::vector<RGBColor> during = snapshot(canvas);
    for (std::size_t k = 0; k < before.size(); ++k)
        changed += same(before[k], during[k]) ? 0 : 1;
    // Guards against an empty success: if nothing had been drawn, the comparison after the second
    // run would hold trivially. 500 is roughly a tenth of the 80 x 60 = 4800 pixels.
    EXPECT_GT(changed, 500);
    rubberBand(canvas);
    const std::vector<RGBColor> after = snapshot(canvas);
    int differ = 0;
    for (std::size_t k = 0; k < before.size(); ++k)
        differ += same(before[k], after[k]) ? 0 : 1;
    EXPECT_EQ(differ, 0);
}

// The pen advance after text (the measured width) matches the ink drawn, whatever the style.
TEST(RasterCanvas, DrawnTextMatchesItsMeasuredWidth) {
    // Bold, condensed and extended styles change the letters' spacing or thickness, so a width
    // measured for the plain face would be off for them.
    for (uint8_t style : {uint8_t(0), platform::kBold, platform::kCondense, platform::kExtend}) {
        platform::RasterCanvas canvas(200, 30);
        canvas.setFont(platform::FontSpec{platform::kGenevaFont, 18, style});
        canvas.moveTo(0, 20);
        canvas.drawText("HHHHHHHH");
        // The text starts at h 0, so the pen's position afterwards is the advance itself.
        const int advance = canvas.penLocation().h;
        // If no ink is found, this stays -1 and the right edge comes out as 0, far from the
        // advance of eight letters, so missing text fails the test as well.
        int rightmost = -1;
        // A pixel counts as ink once its red drops below half, which leaves out the faint outer
        // edge of smoothed letters. Adding 1 to the last such column gives an exclusive edge
        // comparable with the advance.
        for (int v = 0; v < 30; ++v)
            for (int h = 0; h < 200; ++h)
                if (canvas.pixel(h, v).red < 0x8000) rightmost = std::max(rightmost, h);
        // 'H' has a side bearing of about 1.8 pixels at this size, the last letter spacing none.
        EXPECT_NEAR(rightmost + 1, advance - 2, 2.5) << "style " << int(style);
    }
}

TEST(RasterCanvas, TransferModesAndColours) {
    const RGBColor ground{0xFFFF, 0x8080, 0x0000};
    struct Case {
        PenMode mode;
        RGBColor pen;
        // Or gives the same result as Copy here. Min takes the smaller value per component: 0x8080
        // and 0xFFFF over 0xFFFF and 0x8080 give 0x8080 twice. Xor gives the ground's complement,
        // 0xFFFF - 0x8080 = 0x7F7F, whatever the pen's colour.
        RGBColor expected;
    } cases[] = {
        {PenMode::Copy, RGBColor{0x8080, 0xFFFF, 0x3333}, RGBColor{0x8080, 0xFFFF, 0x3333}},
        {PenMode::Or, RGBColor{0x8080, 0xFFFF, 0x3333}, RGBColor{0x8080, 0xFFFF, 0x3333}},
        {PenMode::Min, RGBColor{0x8080, 0xFFFF, 0x3333}, RGBColor{0x8080, 0x8080, 0x0000}},
        {PenMode::Xor, RGBColor{0x1234, 0x5678, 0x9ABC}, RGBColor{0x0000, 0x7F7F, 0xFFFF}},
    };
    for (const Case &c : cases) {
        // Rectangles, ovals and text take different routes to the pixels; the mode is the same.
        platform::RasterCanvas canvas(40, 20, ground);
        canvas.penMode(c.mode);
        canvas.foreColor(c.pen);
        canvas.paintRect(rc(0, 0, 5, 5));
        canvas.paintOval(rc(0, 10, 10, 20));
        canvas.paintArc(rc(10, 0, 20, 10), 0, 360);
        // Bold makes the bar of the drawn character thick enough to cover at least one pixel
        // fully; an edge pixel would show a blend and not the mode's own colour.
        canvas.setFont(platform::FontSpec{platform::kGenevaFont, 18, platform::kBold});
        canvas.moveTo(22, 16);
        canvas.drawText("|");
        EXPECT_TRUE(same(canvas.pixel(2, 2), c.expected)) << static_cast<int>(c.mode);
        EXPECT_TRUE(same(canvas.pixel(15, 5), c.expected)) << static_cast<int>(c.mode);
        EXPECT_TRUE(same(canvas.pixel(5, 15), c.expected)) << static_cast<int>(c.mode);
        // Lies between the three shapes, so the ground there must be untouched.
        EXPECT_TRUE(same(canvas.pixel(7, 7), ground));
        // The text's stem has at least one fully covered pixel of the mode's colour.
        int stem = 0;
        for (int h = 20; h < 40; ++h)
            stem += same(canvas.pixel(h, 10), c.expected);
        EXPECT_GT(stem, 0) << static_cast<int>(c.mode);
    }
    // Erasing uses the background colour in copy mode whatever the pen mode.
    platform::RasterCanvas canvas(10, 10);
    canvas.penMode(PenMode::Xor);
    canvas.backColor(RGBColor{0x3333, 0x6666, 0x9999});
    canvas.eraseOval(rc(0, 0, 10, 10));
    EXPECT_TRUE(same(canvas.pixel(5, 5), RGBColor{0x3333, 0x6666, 0x9999}));
}

// Clip calls replace one another in the pixel model: the region below reaches far beyond the first
// 10 x 10 rectangle and still lets paint through there.
TEST(RasterCanvas, ClippingToRectangleAndRegion) {
    platform::RasterCanvas canvas(30, 30);
    canvas.clipRect(rc(0, 0, 10, 10));
    canvas.paintRect(rc(0, 0, 30, 30));
    EXPECT_EQ(countNot(canvas, kWhite), 100);
    // A concave (L-shaped) clip.
    const platform::Region l =
        platform::Region::fromPolygon({pt(0, 0), pt(5, 0), pt(5, 20), pt(20, 20), pt(20, 25), pt(0, 25)});
    // Shifted by 10, the upright of the L covers columns 10..14 and its foot columns 10..29 in
    // rows 20..24. Of the probes, (12, 5) is in the upright, (25, 22) in the foot and (20, 5) in
    // the open corner, which clipping to the region's bounds would paint.
    canvas.clipRegion(l.translated(10, 0));
    canvas.foreColor(RGBColor{0xFFFF, 0, 0});
    canvas.paintRect(rc(0, 0, 30, 30));
    EXPECT_TRUE(same(canvas.pixel(12, 5), RGBColor{0xFFFF, 0, 0}));
    EXPECT_TRUE(same(canvas.pixel(20, 5), kWhite));
    EXPECT_TRUE(same(canvas.pixel(25, 22), RGBColor{0xFFFF, 0, 0}));
    canvas.noClip();
    canvas.foreColor(RGBColor{0, 0xFFFF, 0});
    canvas.paintRect(rc(29, 29, 30, 30));
    EXPECT_TRUE(same(canvas.pixel(29, 29), RGBColor{0, 0xFFFF, 0}));
    // An empty clip (an empty region, an inverted rectangle) lets nothing through, whichever way
    // a shape reaches the pixels.
    for (bool byRegion : {true, false}) {
        // A canvas for each way of making the clip empty. An empty clip must not be confused with
        // having no clip, which would let everything through.
        platform::RasterCanvas blank(30, 30);
        if (byRegion)
            blank.clipRegion(platform::Region());
        else
            blank.clipRect(rc(20, 20, 10, 10));
        blank.paintRect(rc(0, 0, 30, 30));
        blank.paintOval(rc(0, 0, 30, 30));
        blank.moveTo(0, 0);
        blank.lineTo(29, 29);
        blank.moveTo(2, 20);
        blank.drawText("Wx");
        blank.beginPath();
        blank.addRect(0, 0, 30, 30);
        blank.fillPath();
        EXPECT_EQ(countNot(blank, kWhite), 0) << byRegion;
    }
}

TEST(RasterCanvas, PathModelFillsWithTransformAndRule) {
    platform::RasterCanvas canvas(40, 40);
    // Without smoothing an edge pixel is either painted or not, so the probes near edges can be
    // compared exactly.
    canvas.setAntialiasing(false);
    canvas.translate(10, 10);
    // Applied after the shift, so user x maps to 10 + 2x. The outer square covers 10..30 on the
    // device and the inner one, 3..7 in user units, covers 16..24.
    canvas.scale(2, 2);
    canvas.setFillColor(platform::FColor{0, 0, 1, 1});
    // Two nested squares wound the same way: non-zero fills the inner one, even-odd leaves it.
    canvas.beginPath();
    canvas.addRect(0, 0, 10, 10);
    canvas.addRect(3, 3, 4, 4);
    canvas.fillPath();
    EXPECT_TRUE(same(canvas.pixel(20, 20), RGBColor{0, 0, 0xFFFF})); // centre
    EXPECT_TRUE(same(canvas.pixel(11, 11), RGBColor{0, 0, 0xFFFF}));
    EXPECT_TRUE(same(canvas.pixel(31, 20), kWhite)); // outside: 10 + 2 * 10 = 30
    canvas.setFillColor(platform::FColor{1, 0, 0, 1});
    canvas.beginPath();
    canvas.addRect(0, 0, 10, 10);
    canvas.addRect(3, 3, 4, 4);
    canvas.eoFillPath();
    EXPECT_TRUE(same(canvas.pixel(20, 20), RGBColor{0, 0, 0xFFFF})); // the hole keeps the blue
    EXPECT_TRUE(same(canvas.pixel(11, 11), RGBColor{0xFFFF, 0, 0}));
    // A stroke is centred on the path, its width scaled by the transform.
    canvas.save();
    canvas.setLineWidth(2); // 4 pixels
    canvas.setStrokeColor(platform::FColor{0, 0, 0, 1});
    canvas.beginPath();
    canvas.pathMoveTo(-4, 13);
    canvas.pathLineTo(14, 13); // y = 10 + 26 = 36, covering rows 34..37
    canvas.strokePath();
    // Brings back the line width, and it must come before the width is read at the end: the 2 set
    // after save() is dropped and the default of 1 shows again.
    canvas.restore();
    EXPECT_TRUE(same(canvas.pixel(20, 34), kBlack));
    EXPECT_TRUE(same(canvas.pixel(20, 37), kBlack));
    // Rows 33 and 38 are the first ones outside the stroke. They catch a width that was not scaled
    // as well as a stroke placed on one side of the path.
    EXPECT_TRUE(same(canvas.pixel(20, 33), kWhite));
    EXPECT_TRUE(same(canvas.pixel(20, 38), kWhite));
    EXPECT_EQ(canvas.lineWidth(), 1.0); // restored
}

// One drawing recorded once, replayed into a picture file and a PDF page.
TEST(CanvasBackEnds, RecordedDrawingReplaysIntoPngJpegAndPdf) {
    DisplayList picture;
    picture.backIndex(245); // light grey
    picture.eraseRect(rc(0, 0, 100, 200));
    picture.foreColor(RGBColor{0xFFFF, 0, 0});
    picture.paintRect(rc(10, 10, 40, 60));
    picture.foreIndex(215 + 0); // red ramp EE
    picture.penSize(3, 3);
    picture.frameOval(rc(10, 100, 90, 190));
    picture.foreColor(RGBColor{0, 0, 0xFFFF});
    picture.penSize(1, 1);
    picture.moveTo(10, 90);
    picture.lineTo(90, 90);
    picture.foreColor(kBlack);
    picture.textFont(platform::kGenevaFont);
    picture.textSize(14);
    picture.moveTo(10, 75);
    picture.drawText("Illuminance 500 lx");
    picture.setFillColor(platform::FColor{0, 0.6f, 0, 1});
    picture.beginPath();
    picture.addRect(120, 40, 30, 20);
    picture.fillPath();
    picture.setPathFont(platform::kTimesFont, 10.5, 0);
    picture.setFillColor(platform::FColor{0, 0, 0, 1});
    picture.showText(100, 95, "Luminanza media");

    TempDir dir;
    // The raster has 200 x 100 pixels and the page below 200 x 100 points, so one point matches
    // one pixel and the probe positions serve for both.
    platform::RasterCanvas raster(200, 100);
    picture.replay(raster);
    ASSERT_TRUE(raster.savePng(dir.file("view.png")));
    ASSERT_TRUE(raster.saveJpeg(dir.file("view.jpg"), 95));

    struct Probe {
        int h, v;
        RGBColor colour;
        bool thin; // one pixel wide: JPEG blurs it
    } probes[] = {
        {30, 20, RGBColor{0xFFFF, 0, 0}, false},         // painted rectangle
        {5, 5, RGBColor{0xEEEE, 0xEEEE, 0xEEEE}, false}, // erased ground (grey ramp EE)
        {50, 90, RGBColor{0, 0, 0xFFFF}, true},          // the line
        {101, 50, RGBColor{0xEEEE, 0, 0}, true},         // left side of the oval frame
        {135, 50, RGBColor{0, 0x9999, 0}, false},        // path fill (0.6 of full)
    };
    for (const char *name : {"view.png", "view.jpg"}) {
        platform::ImagePixels image;
        ASSERT_TRUE(platform::readImage(dir.file(name), image)) << name;
        ASSERT_EQ(image.width, 200);
        ASSERT_EQ(image.height, 100);
        const bool png = std::string(name) == "view.png";
        // PNG is lossless, so one 8-bit step is enough for rounding; JPEG changes colours even
        // inside flat areas and gets 24 steps.
        const int tolerance = png ? 1 : 24;
        for (const Probe &p : probes)
            if (png || !p.thin) {
                EXPECT_TRUE(near(image.at(p.h, p.v), p.colour, tolerance))
                    << name << " at " << p.h << "," << p.v;
            }
        // Text was drawn: some dark pixels in the text's box.
        int dark = 0;
        // The box is rows 62..77 and columns 10..99 around the baseline at 75. Asking for low red
        // and low blue counts the black letters and leaves out the grey ground.
        for (int v = 62; v < 78; ++v)
            for (int h = 10; h < 100; ++h)
                dark += image.at(h, v).red < 0x4000 && image.at(h, v).blue < 0x4000;
        EXPECT_GT(dark, 40) << name;
    }

    {
        // In a block of its own so that the canvas is finished and destroyed before other programs
        // read the file. The result of finish() is what tells whether the page was written.
        platform::PdfCanvas pdf(dir.file("view.pdf"), 200, 100, "Test view");
        picture.replay(pdf);
        ASSERT_TRUE(pdf.finish());
    }
    ASSERT_TRUE(std::filesystem::exists(dir.file("view.pdf")));
    // Skipping ends the test at this point, so the checks that need no outside program have to
    // come before it.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Paths are put in single quotes for the shell, so a folder name with spaces is accepted but
    // one containing a single quote would break the command.
    const std::string command =
        "pdftotext -raw '" + dir.file("view.pdf") + "' '" + dir.file("view.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir.file("view.txt"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Illuminance 500 lx"), std::string::npos) << text;
    EXPECT_NE(text.find("Luminanza media"), std::string::npos) << text;
    const std::string info = "pdfinfo '" + dir.file("view.pdf") + "' > '" + dir.file("info.txt") + "'";
    // A command that is missing or fails gives a non-zero status, and then the page size goes
    // unchecked instead of failing the test.
    if (std::system(info.c_str()) == 0) {
        std::ifstream infoIn(dir.file("info.txt"));
        const std::string infoText((std::istreambuf_iterator<char>(infoIn)),
                                   std::istreambuf_iterator<char>());
        EXPECT_NE(infoText.find("200 x 100 pts"), std::string::npos) << infoText;
    }
    // The page rendered back at 72 dpi puts the shapes where the raster put them.
    const std::string render = "pdftoppm -r 72 -png -singlefile '" + dir.file("view.pdf") + "' '" +
                               dir.file("page") + "' 2>/dev/null";
    // With -singlefile the tool adds only the extension to the name it is given, so the output for
    // "page" is read back as page.png. At 72 dots per inch a point is one pixel, which gives the
    // image 200 x 100 again.
    if (std::system(render.c_str()) == 0) {
        platform::ImagePixels page;
        ASSERT_TRUE(platform::readImage(dir.file("page.png"), page));
        ASSERT_EQ(page.width, 200);
        ASSERT_EQ(page.height, 100);
        for (const Probe &p : probes) {
            if (p.thin) continue;
            EXPECT_TRUE(near(page.at(p.h, p.v), p.colour, 2)) << "page at " << p.h << "," << p.v;
        }
    }
}

// Failures are reported through return values. The PDF canvas can be made and drawn on even though
// its file cannot be created, and the caller learns of it from finish().
TEST(CanvasBackEnds, UnwritableFilesAreReported) {
    platform::RasterCanvas raster(4, 4);
    EXPECT_FALSE(raster.savePng("/nonexistent-folder/x.png"));
    platform::PdfCanvas pdf("/nonexistent-folder/x.pdf", 100, 100);
    pdf.paintRect(rc(0, 0, 10, 10)); // drawing into a failed page does nothing
    EXPECT_FALSE(pdf.finish());
    platform::ImagePixels image;
    EXPECT_FALSE(platform::readImage("/nonexistent-folder/x.png", image));
    EXPECT_EQ(image.width, 0);
}

TEST(CurrentCanvas, ScopesNestAndADestroyedCanvasIsNeverUsed) {
    // A reference is returned even when no canvas has been set, so callers need no null test:
    // drawing then goes to a canvas that ignores it.
    platform::Canvas &none = platform::currentCanvas();
    none.moveTo(1, 1);
    none.lineTo(5, 5); // draws nothing, never crashes
    {
        DisplayList outer(rc(0, 0, 400, 600));
        platform::CurrentCanvasScope a(outer);
        EXPECT_EQ(&platform::currentCanvas(), &outer);
        EXPECT_EQ(platform::currentCanvas().portRect().right, 600);
        {
            platform::RasterCanvas inner(30, 20);
            // Declared after the canvas it refers to, so it is destroyed first and puts the outer
            // canvas back while both still exist.
            platform::CurrentCanvasScope b(inner);
            platform::currentCanvas().paintRect(rc(0, 0, 5, 5));
            const Rect port = platform::currentCanvas().portRect();
            EXPECT_EQ(port.bottom, 20);
            EXPECT_EQ(port.right, 30);
        }
        EXPECT_EQ(&platform::currentCanvas(), &outer);
        // The rectangle painted inside the inner block went to the raster alone; the outer list
        // records again only once the scope has ended.
        EXPECT_EQ(outer.size(), 0u);
        platform::currentCanvas().lineTo(3, 3);
        EXPECT_EQ(outer.size(), 1u);
    }
    // The canvas made current without a scope dies: the drawing-nothing canvas takes over.
    {
        auto list = std::make_unique<DisplayList>();
        platform::setCurrentCanvas(list.get());
    }
    platform::currentCanvas().lineTo(9, 9);
    // The call returns the canvas that was current before. Null here shows that the destroyed list
    // had already been forgotten and was not merely left unused.
    EXPECT_EQ(platform::setCurrentCanvas(nullptr), nullptr);
    // A scope outlives the canvas it is to restore: the drawing-nothing canvas takes over.
    {
        auto before = std::make_unique<DisplayList>();
        platform::setCurrentCanvas(before.get());
        DisplayList during;
        platform::CurrentCanvasScope scope(during);
        // The list dies while another canvas is current, so forgetting only the current canvas
        // would not be enough: the scope still remembers this one and would restore it at the
        // closing brace.
        before.reset();
    }
    platform::currentCanvas().lineTo(7, 7); // a use after free under the sanitizer if restored
    EXPECT_EQ(platform::setCurrentCanvas(nullptr), nullptr);
}

TEST(RasterCanvas, PathClipAndDashes) {
    platform::RasterCanvas canvas(60, 40);
    canvas.setAntialiasing(false);
    canvas.translate(10, 10);
    canvas.save();
    // Path clips are intersected, unlike the pixel model's. In user units x 0..10 meets 5..25 in
    // 5..10, which is 15..20 on the device; y 0..10 becomes 10..20.
    canvas.clipToRect(0, 0, 10, 10);
    canvas.clipToRect(5, 0, 20, 20); // clips narrow: x 15..20 on the device
    canvas.setFillColor(platform::FColor{1, 0, 0, 1});
    canvas.beginPath();
    canvas.addRect(-10, -10, 60, 40);
    canvas.fillPath();
    canvas.restore();
    EXPECT_TRUE(same(canvas.pixel(16, 15), RGBColor{0xFFFF, 0, 0}));
    // Inside the first clip only, while (21, 15) is inside the second only, so each of these
    // probes fails if one of the two rectangles were ignored.
    EXPECT_TRUE(same(canvas.pixel(12, 15), kWhite));
    EXPECT_TRUE(same(canvas.pixel(21, 15), kWhite));
    EXPECT_TRUE(same(canvas.pixel(16, 21), kWhite));
    EXPECT_TRUE(canvas.pathClip().empty()); // restored

    // Dash 4 gap 4 in user units, at scale 2: 8 pixels on, 8 off, with the phase moving it.
    struct Case {
        double scale, phase;
        // The first pixel of a dash and the first of the gap after it. With phase 2 the line
        // starts 2 units into its first dash of 4, so only 2 pixels remain and the gap begins at
        // 2.
        int firstOn, firstOff;
    } cases[] = {{1, 0, 0, 4}, {2, 0, 0, 8}, {1, 2, 0, 2}};
    for (const Case &c : cases) {
        platform::RasterCanvas line(60, 10);
        line.setAntialiasing(false);
        line.scale(c.scale, c.scale);
        // Divided by the scale so that the line stays 2 pixels thick, covering rows 4 and 5, in
        // every case; only the dash lengths are meant to vary with the transform.
        line.setLineWidth(2 / c.scale);
        line.setLineDash({4, 4}, c.phase);
        line.beginPath();
        line.pathMoveTo(0, 5 / c.scale);
        line.pathLineTo(60 / c.scale, 5 / c.scale);
        line.strokePath();
        EXPECT_TRUE(same(line.pixel(c.firstOn, 5), kBlack)) << c.scale << " " << c.phase;
        EXPECT_TRUE(same(line.pixel(c.firstOff, 5), kWhite)) << c.scale << " " << c.phase;
        // The last pixel of the dash, which pins its length together with the probe just after it.
        EXPECT_TRUE(same(line.pixel(c.firstOff - 1, 5), kBlack)) << c.scale << " " << c.phase;
    }
    // An empty dash list (or zero lengths) draws solid.
    platform::RasterCanvas solid(20, 10);
    solid.setAntialiasing(false);
    // Lengths that add up to nothing would leave the painter no way to advance along the line, so
    // such a list is stored as empty.
    solid.setLineDash({0, 0});
    EXPECT_TRUE(solid.lineDash().empty());
    solid.setLineWidth(2);
    solid.beginPath();
    solid.pathMoveTo(0, 5);
    solid.pathLineTo(20, 5);
    solid.strokePath();
    for (int h = 0; h < 20; ++h)
        EXPECT_TRUE(same(solid.pixel(h, 5), kBlack)) << h;
}

// The phase is dumped before the lengths, so "1 4 2.5 1" means phase 1 and three lengths. An empty
// list leaves the phase alone, "lineDash 0".
TEST(DisplayList, DashAndClipAreRecordedAndReplayed) {
    DisplayList d;
    d.setLineDash({4, 2.5, 1}, 1);
    d.translate(10, 0);
    d.clipToRect(0, 0, 5, 5);
    d.setLineDash({});
    EXPECT_EQ(d.dump(), "lineDash 1 4 2.5 1\n"
                        "translate 10 0\n"
                        "clipToRect 0 0 5 5\n"
                        "lineDash 0\n");
    DisplayList e;
    d.replay(e);
    ASSERT_EQ(e.pathClip().size(), 1u);
    // Clips are kept in device coordinates, turned with the transform in force at the call: x 0
    // and 5 become 10 and 15 after the shift by 10. A later change of the transform therefore does
    // not move them.
    EXPECT_EQ(e.pathClip()[0][0], 10.0); // device x of the rectangle's first corner
    EXPECT_EQ(e.pathClip()[0][2], 15.0);
    EXPECT_TRUE(e.lineDash().empty());
}

// Degenerate and extreme calls recorded once and replayed into a PDF page: the page is still
// written and readable.
TEST(CanvasBackEnds, ExtremeCallsGiveAValidPage) {
    DisplayList d;
    d.paintPoly({});
    d.framePoly({});
    d.erasePoly({pt(1, 1), pt(2, 2)});
    d.invertPoly({pt(3, 3)});
    d.penSize(32767, 32767);
    d.moveTo(-32768, -32768);
    d.lineTo(32767, 32767);
    d.frameRegion(platform::Region());
    d.paintRegion(platform::Region::fromRect(-30000, -30000, 30000, 30000));
    // Puts the pen back to normal, so the round rectangle that follows is drawn as a thin outline
    // instead of with the huge pen.
    d.penNormal();
    d.frameRoundRect(rc(-32768, -32768, 32767, 32767), -5, 100000);
    d.paintArc(rc(-32768, -32768, 32767, 32767), -720, 100000);
    d.setLineWidth(1e9);
    d.beginPath();
    d.pathMoveTo(0, 0);
    d.pathLineTo(1e30, -1e30);
    d.strokePath();
    // Everything after this collapses to a point. Code that needs to map back from device to user
    // coordinates has no inverse to use and must cope with that.
    d.scale(0, 0); // no inverse
    d.pathMoveTo(1, 1);
    d.pathLineTo(5, 5);
    d.strokePath();
    d.showText(1, 1, "degenerate");
    d.drawText(std::string(2000, 'W'));
    TempDir dir;
    {
        platform::PdfCanvas pdf(dir.file("extreme.pdf"), 50, 40);
        d.replay(pdf);
        EXPECT_TRUE(pdf.finish());
    }
    std::ifstream in(dir.file("extreme.pdf"), std::ios::binary);
    // Filled with zero bytes beforehand, so a missing or shorter file leaves a string that cannot
    // equal the PDF signature.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // Without the tool only the signature is checked and the test still passes; with it, exit
    // status 0 means that the page could be parsed.
    if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
        const std::string info = "pdfinfo '" + dir.file("extreme.pdf") + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(info.c_str()), 0);
    }
}

// Path calls with NaN or infinite arguments are ignored: an infinite dash under a huge transform
// made the painter loop without end, and infinite clip corners made it fault.
TEST(RasterCanvas, NonFiniteArgumentsAreIgnored) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    platform::RasterCanvas canvas(40, 30);
    canvas.setLineWidth(3);
    // One infinite length discards the whole list, not only that entry, because leaving out an
    // entry would change the pattern of dashes and gaps.
    canvas.setLineDash({1, 3, 1, inf});
    EXPECT_TRUE(canvas.lineDash().empty());
    canvas.setLineDash({2, 2}, nan);
    EXPECT_TRUE(canvas.lineDash().empty());
    canvas.translate(nan, 1);
    canvas.scale(1e200, 1e200);
    // Finite arguments alone are not enough: 1e200 x 1e200 is beyond the largest double, about
    // 1.8e308, so the resulting transform is tested too and the call is dropped as a whole.
    canvas.scale(1e200, 1e200); // the product would be infinite
    EXPECT_EQ(canvas.transform().a, 1e200);
    canvas.rotate(inf);
    canvas.concat(platform::Affine{1, 0, 0, 1, inf, 0});
    canvas.setLineWidth(nan);
    // The refused value leaves the earlier width of 3 in place; it does not fall back to the
    // default.
    EXPECT_EQ(canvas.lineWidth(), 3.0);
    canvas.clipToRect(nan, 0, 10, inf);
    EXPECT_TRUE(canvas.pathClip().empty());
    canvas.setPathFont(platform::kGenevaFont, inf, 0);
    // No size had been set before, so the infinite one leaves the default of 12.
    EXPECT_EQ(canvas.pathFontSize(), 12.0);
    // Brings the scale from 1e200 back to about 1. The calls from here on mix very large finite
    // values with ignored ones; for these it is enough that each of them returns.
    canvas.scale(1e-200, 1e-200);
    canvas.rotate(40);
    canvas.scale(-1e30, 3);
    canvas.scale(41, -1e30);
    canvas.pathMoveTo(0, 33);
    canvas.pathLineTo(nan, 2);
    canvas.pathCurveTo(2, 45, 34, 14, 1, 0.5);
    canvas.setLineDash({1, 3, 0, 1e30});
    canvas.clipToRect(-1, 39, -1, 1e30);
    canvas.strokePath();
    canvas.showText(inf, 0, "x");
    canvas.drawImage(nullptr, nan, 0, 1, 1);
    SUCCEED();
}

// Text far larger on the device than any glyph cache holds (a huge scale or size) is filled as
// outlines: it draws, and the font engine is never asked for such glyphs.
TEST(RasterCanvas, HugeTextIsDrawnAsOutlines) {
    struct Case {
        // What counts is the product, the size on the device: 231000, 2000, 5000 and 1e10 pixels.
        // A test of the font size or of the scale alone would miss some of these cases.
        double scale, size;
    } cases[] = {{1000, 231}, {100, 20}, {1, 5000}, {1e6, 1e4}};
    for (const Case &c : cases) {
        platform::RasterCanvas canvas(40, 30);
        canvas.scale(c.scale, c.scale);
        canvas.setPathFont(platform::kGenevaFont, c.size, platform::kCondense);
        // A full block (U+2588) from the top-left corner covers the canvas's corner pixel.
        canvas.showText(0, 0.3 * c.size, "\xE2\x96\x88Wg");
        EXPECT_TRUE(same(canvas.pixel(1, 1), kBlack)) << c.scale << " " << c.size;
    }
    // A size of 1e30 under a rotated, stretched transform, and a flattened transform: the font
    // engine overran a buffer on both.
    platform::RasterCanvas odd(40, 30);
    odd.rotate(23);
    odd.scale(42, 20);
    odd.setPathFont(platform::kTimesFont, 1e30, 0);
    odd.showText(26, -1, "x");
    odd.scale(2, 47);
    // A vertical scale of 0 flattens the transform completely, so the letters have no height and
    // the text has nothing to fill.
    odd.scale(18, 0);
    odd.setPathFont(platform::kTimesFont, 67, 49);
    odd.showText(37, 41, "x");
    platform::RasterCanvas pixels(40, 30);
    // The pixel model's text takes its size as a whole number, and this is the largest 16-bit one.
    // It reaches the same size limit by another route than the path model.
    pixels.textSize(32767);
    pixels.moveTo(-100, 20000);
    pixels.drawText("H");
    SUCCEED();
}

// Extreme but legal arguments: huge pens, shapes far outside the image, degenerate paths. They
// must finish promptly, stay inside the image and never crash.
TEST(RasterCanvas, ExtremeArgumentsStayInBounds) {
    platform::RasterCanvas canvas(50, 40);
    canvas.penSize(32767, 32767);
    canvas.moveTo(-32768, -32768);
    canvas.lineTo(32767, 32767);
    // The pen is so large that its sweep along the diagonal covers the whole image: 50 x 40 = 2000
    // black pixels. The Xor frame that follows starts from this known state.
    EXPECT_EQ(countNot(canvas, kWhite), 50 * 40);
    canvas.penMode(PenMode::Xor);
    canvas.frameRegion(platform::Region::fromRect(-30000, -30000, 30000, 30000));
    // The frame is as thick as the pen and so covers the image completely. Xor turns the black to
    // white, which leaves no black pixel if each one was changed exactly once.
    EXPECT_EQ(countNot(canvas, kBlack), 50 * 40);
    canvas.frameRect(rc(-32768, -32768, 32767, 32767));
    canvas.framePoly({pt(-32768, 0), pt(32767, 5), pt(0, -32768), pt(0, 32767)});
    canvas.penNormal();
    canvas.paintPoly({pt(-32768, -32768), pt(32767, -32768), pt(0, 32767)});
    canvas.frameOval(rc(-32768, -32768, 32767, 32767));
    canvas.paintArc(rc(-32768, -32768, 32767, 32767), -720, 100000);
    canvas.setLineWidth(1e9);
    canvas.beginPath();
    canvas.pathMoveTo(0, 0);
    canvas.pathLineTo(1e30, -1e30);
    canvas.strokePath();
    // The stroke before it has used up the path, so filling and then closing must accept that
    // there is none.
    canvas.fillPath(); // no current path
    canvas.closePath();
    canvas.drawText(std::string(2000, 'W'));
    // 2000 wide letters would carry the pen past the 16-bit range; it has to stop at 32767 and not
    // wrap to a negative position.
    EXPECT_EQ(canvas.penLocation().h, 32767);
    // No save() came before, so there is nothing to go back to and the call has to be harmless.
    canvas.restore();
    SUCCEED();
}

TEST(DisplayList, ArcAnglesAreNormalised) {
    DisplayList d;
    // The start is reduced by full turns, 450 - 360 = 90, and the arc is held to one turn, so
    // 100000 becomes 360.
    d.frameArc(rc(0, 0, 10, 10), 450, 100000);
    // The smallest int is written as a difference because 2147483648 does not fit an int. It has
    // no positive counterpart, so taking its absolute value would overflow; it must come out as
    // -360. A start of -90 keeps its sign.
    d.paintArc(rc(0, 0, 10, 10), -90, -2147483647 - 1);
    EXPECT_EQ(d.dump(), "frameArc 0 0 10 10 90 360\n"
                        "paintArc 0 0 10 10 -90 -360\n");
    platform::RasterCanvas canvas(10, 10);
    d.replay(canvas);
    EXPECT_TRUE(same(canvas.pixel(5, 5), kBlack)); // the whole disc
    // A full disc of diameter 10 has about 78 pixels, so more than 70 means the arcs were drawn as
    // whole turns and not as a remainder of the large angles.
    EXPECT_GT(countNot(canvas, kWhite), 70);
}

TEST(DisplayList, InvertCallsAreRecorded) {
    DisplayList d;
    d.invertOval(rc(1, 2, 3, 4));
    d.invertRoundRect(rc(1, 2, 3, 4), 5, 6);
    // The start angle is reduced while recording: 370 is dumped as 10.
    d.invertArc(rc(1, 2, 3, 4), 370, 20);
    d.invertPoly({pt(1, 2)});
    // The arguments are left, top, right, bottom, but the dump lists top, left, bottom, right, so
    // 0 0 2 3 appears as [0 0 3 2].
    d.invertRegion(platform::Region::fromRect(0, 0, 2, 3));
    EXPECT_EQ(d.dump(), "invertOval 1 2 3 4\n"
                        "invertRoundRect 1 2 3 4 5 6\n"
                        "invertArc 1 2 3 4 10 20\n"
                        "invertPoly 1 (1 2)\n"
                        "invertRegion [0 0 3 2]\n");
    // The union of all five shapes: the region supplies top 0 and left 0, the rectangle of the
    // other shapes right 4, and both reach down to 3.
    const Rect b = d.bounds();
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.bottom, 3);
    EXPECT_EQ(b.right, 4);
}

// Reading pixels between path calls must not lose the path being built.
TEST(RasterCanvas, ReadingPixelsKeepsThePathBeingBuilt) {
    platform::RasterCanvas canvas(20, 20);
    canvas.setAntialiasing(false);
    canvas.beginPath();
    canvas.pathMoveTo(0, 0);
    canvas.pathLineTo(20, 0);
    EXPECT_TRUE(same(canvas.pixel(5, 5), kWhite));
    canvas.pathLineTo(20, 20);
    canvas.pathLineTo(0, 20);
    // The fill needs all four corners. Had the read above dropped the first two points, only the
    // bottom edge would remain, it would enclose nothing, and pixel (5, 5) would stay white.
    canvas.fillPath();
    EXPECT_TRUE(same(canvas.pixel(5, 5), kBlack));
}

TEST(RasterCanvas, DrawImageScalesIntoItsRectangle) {
    auto picture = std::make_shared<platform::ImagePixels>();
    picture->width = 2;
    picture->height = 1;
    picture->pixels = {RGBColor{0xFFFF, 0, 0}, RGBColor{0, 0, 0xFFFF}};
    platform::RasterCanvas canvas(40, 20);
    canvas.setAntialiasing(false);
    canvas.translate(10, 5);
    // On the device the picture covers columns 10..29 and rows 5..14: red in 10..19, blue in
    // 20..29. Without smoothing the two colours meet sharply, and the probes (31, 8) and (12, 16)
    // lie just beyond its right and bottom edges.
    canvas.drawImage(picture, 0, 0, 20, 10); // each source pixel becomes 10 x 10
    EXPECT_TRUE(same(canvas.pixel(12, 8), RGBColor{0xFFFF, 0, 0}));
    EXPECT_TRUE(same(canvas.pixel(27, 12), RGBColor{0, 0, 0xFFFF}));
    EXPECT_TRUE(same(canvas.pixel(31, 8), kWhite));
    EXPECT_TRUE(same(canvas.pixel(12, 16), kWhite));
    // A picture whose pixel count does not match its size draws nothing.
    auto broken = std::make_shared<platform::ImagePixels>();
    broken->width = 1000;
    broken->height = 1000;
    // 3 pixels where the size promises 1000 x 1000; reading by width and height would run far past
    // the end of the list.
    broken->pixels.resize(3);
    // In device units this rectangle is the whole canvas, so any drawing at all would be likely to
    // show at the probe that was white before.
    canvas.drawImage(broken, -10, -5, 40, 20);
    canvas.drawImage(nullptr, -10, -5, 40, 20);
    EXPECT_TRUE(same(canvas.pixel(31, 8), kWhite));
    // The round trip through pixels() gives the same picture back.
    const platform::ImagePixels all = canvas.pixels();
    ASSERT_EQ(all.pixels.size(), 40u * 20u);
    EXPECT_TRUE(same(all.at(27, 12), RGBColor{0, 0, 0xFFFF}));

    DisplayList d;
    d.drawImage(picture, 1, 2, 3, 4);
    d.drawImage(broken, 1, 2, 3, 4);
    const std::string dump = d.dump();
    EXPECT_EQ(dump.substr(0, 14), "drawImage 2x1 ");
    EXPECT_NE(dump.find(" 1 2 3 4\n"), std::string::npos);
    DisplayList same2;
    // A separate object with equal content, so equal dumps show that a picture is identified by
    // its pixels and not by its address.
    auto copy = std::make_shared<platform::ImagePixels>(*picture);
    same2.drawImage(copy, 1, 2, 3, 4);
    same2.drawImage(broken, 1, 2, 3, 4);
    EXPECT_EQ(same2.dump(), dump); // equal pictures dump equally
    // One changed colour component must show near the start of the line, before the rectangle's
    // numbers, which are the same in both lists. The earlier dump was compared before this change,
    // so it is not affected.
    copy->pixels[0].red = 0;
    DisplayList other;
    other.drawImage(copy, 1, 2, 3, 4);
    EXPECT_NE(other.dump().substr(0, 40), dump.substr(0, 40));
    const Rect b = d.bounds();
    EXPECT_EQ(b.left, 1);
    // The rectangle is given as x, y, width, height, so the bottom is 2 + 4 = 6.
    EXPECT_EQ(b.bottom, 6);
}

// A picture replayed into a raster draws the pixels that the same calls draw one by one, with every
// line drawn as a two-point framed polygon (the general run writer) instead: lines of every slope,
// in and beyond the picture, under no clip, a rectangle and a region, in every pen mode, thin and
// thick, with a first line that starts from the target's own pen.
TEST(RasterCanvas, ReplayedLinesAreThePixelsOfTheGeneralWriter) {
    // The lines below reach beyond this size on every side, and one of them misses the picture
    // entirely, so clipping at the image border is tested as well.
    constexpr int kSize = 120;
    DisplayList picture(rc(0, 0, kSize, kSize));
    picture.lineTo(40, 17); // from the pen of whatever canvas replays it
    // Includes a pair drawn both ways, a single point, steep and flat lines, and one across the
    // full 16-bit range, where the differences between the ends no longer fit in 16 bits.
    const std::vector<std::pair<Point, Point>> lines = {
        {pt(5, 5), pt(100, 9)},          {pt(100, 9), pt(5, 5)},    {pt(10, 2), pt(14, 110)},
        {pt(60, 60), pt(60, 60)},        {pt(0, 119), pt(119, 0)},  {pt(-40, 30), pt(200, 80)},
        {pt(130, 2), pt(170, 90)},       {pt(3, -50), pt(3, 300)},  {pt(20, 40), pt(90, 41)},
        {pt(-32768, 50), pt(32767, 51)}, {pt(50, 20), pt(51, 100)}, {pt(70, 5), pt(20, 115)},
    };
    // A square with a hole: in rows 40..69 the clip consists of two separate runs, so a line
    // crossing there has to be interrupted and taken up again.
    const platform::Region ring = platform::Region::fromRect(rc(10, 10, 110, 110))
                                      .subtracted(platform::Region::fromRect(rc(40, 40, 70, 70)));
    // Counts the settings, 3 clips x 4 modes x 2 pens = 24. The colour uses k modulo 7 and modulo
    // 5, a pair that repeats only after 35, so each setting has its own colour and a mix-up shows.
    int k = 0;
    for (int clip = 0; clip < 3; ++clip) {
        if (clip == 0) picture.noClip();
        if (clip == 1) picture.clipRect(rc(8, 12, 100, 90));
        if (clip == 2) picture.clipRegion(ring);
        for (PenMode mode : {PenMode::Copy, PenMode::Or, PenMode::Xor, PenMode::Min})
            for (int pen : {1, 2}) {
                // Either 1x1 or 2x3. Unequal width and height make an exchange of the two visible.
                picture.penSize(pen, pen == 1 ? 1 : 3);
                picture.penMode(mode);
                picture.foreColor(RGBColor{static_cast<uint16_t>(0x1234 * (k % 7)), 0x8080,
                                           static_cast<uint16_t>(0xFFFF - 0x2000 * (k % 5))});
                ++k;
                for (const auto &[a, b] : lines) {
                    picture.moveTo(a.h, a.v);
                    picture.lineTo(b.h, b.v);
                }
                // Starts where the last listed line ended, without a moveTo, which checks that a
                // replayed line leaves the pen at its end.
                picture.lineTo(k, 3 * k); // a line on from the last end
            }
    }

    platform::RasterCanvas replayed(kSize, kSize), general(kSize, kSize);
    // Both targets start from the same pen position, away from the origin, since the first
    // recorded line begins there.
    replayed.moveTo(7, 90);
    general.moveTo(7, 90);
    picture.replay(replayed);
    for (const platform::DrawOp &op : picture.ops()) {
        if (op.kind != platform::OpKind::LineTo) {
            // Everything except lines goes through unchanged, so clip, mode, pen and colour are
            // the same on both canvases and only the way a line is drawn differs.
            general.apply(op);
            continue;
        }
        // Read from the target before drawing, because the recorded entry holds only the end
        // point.
        const Point from = general.penLocation();
        general.framePoly({from, pt(op.i[0], op.i[1])});
        // Framing a polygon is not relied on to move the pen as lineTo does, so it is put at the
        // line's end here for a line that follows without a moveTo.
        general.moveTo(op.i[0], op.i[1]);
    }
    const platform::ImagePixels a = replayed.pixels(), b = general.pixels();
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int differ = 0;
    for (std::size_t p = 0; p < a.pixels.size(); ++p)
        differ += !same(a.pixels[p], b.pixels[p]);
    EXPECT_EQ(differ, 0);
    // Two blank canvases would be equal as well, so at least a tenth of the 14400 pixels must have
    // changed.
    EXPECT_GT(countNot(replayed, kWhite), kSize * kSize / 10); // the picture drew something
}
