// The raster canvas at a device scale: the image has scale times the pixels each way, every canvas
// pixel of the pixel model covers the block of image pixels under it (fills, lines, inverting,
// clipping alike), and shapes of the path model land where they land at scale 1.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::RasterCanvas;

bool isColour(const platform::ImagePixels &p, int x, int y, const RGBColor &c) {
    const RGBColor q = p.at(x, y);
    return q.red == c.red && q.green == c.green && q.blue == c.blue;
}

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF}, kBlack{0, 0, 0}, kRed{0xFFFF, 0, 0};

// What one canvas pixel (h, v) looks like in every image pixel under it.
void expectBlock(const platform::ImagePixels &p, int scale, int h, int v, const RGBColor &c) {
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            EXPECT_TRUE(isColour(p, h * scale + dx, v * scale + dy, c)) << "pixel " << h << ", " << v;
}

TEST(CanvasScaleTest, PixelModelDrawingCoversWholeBlocksAtEveryScale) {
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        RasterCanvas c(40, 30, kWhite, scale);
        ASSERT_EQ(c.width(), 40);
        ASSERT_EQ(c.deviceScale(), scale);
        c.foreColor(kRed);
        c.paintRect(Rect{2, 3, 6, 8}); // rows 2..5, columns 3..7
        c.foreColor(kBlack);
        c.moveTo(10, 20);
        c.lineTo(30, 20);
        c.clipRect(Rect{0, 0, 30, 20}); // columns 0..19 only
        c.invertRect(Rect{25, 15, 27, 25});
        const platform::ImagePixels p = c.pixels();
        ASSERT_EQ(p.width, 40 * scale);
        ASSERT_EQ(p.height, 30 * scale);
        expectBlock(p, scale, 3, 2, kRed);
        expectBlock(p, scale, 7, 5, kRed);
        expectBlock(p, scale, 8, 5, kWhite);
        expectBlock(p, scale, 7, 6, kWhite);
        expectBlock(p, scale, 10, 20, kBlack);
        expectBlock(p, scale, 29, 20, kBlack);
        expectBlock(p, scale, 20, 21, kWhite);
        expectBlock(p, scale, 15, 25, kBlack);  // inverted inside the clip
        expectBlock(p, scale, 19, 26, kBlack);
        expectBlock(p, scale, 20, 25, kWhite);  // outside the clip
        expectBlock(p, scale, 15, 27, kWhite);
        EXPECT_TRUE(c.pixel(3, 2).red == 0xFFFF && c.pixel(3, 2).green == 0);
    }
}

TEST(CanvasScaleTest, AFractionalScaleTilesTheImageWithoutGapsOrOverlaps) {
    RasterCanvas c(10, 10, kWhite, 1.5);
    const platform::ImagePixels before = c.pixels();
    ASSERT_EQ(before.width, 15);
    ASSERT_EQ(before.height, 15);
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h)
            c.invertRect(Rect{static_cast<int16_t>(v), static_cast<int16_t>(h), static_cast<int16_t>(v + 1),
                              static_cast<int16_t>(h + 1)});
    const platform::ImagePixels p = c.pixels();
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_TRUE(isColour(p, x, y, kBlack)) << x << ", " << y << ": every image pixel inverted once";
}

TEST(CanvasScaleTest, ScalesOutsideTheRangeAreHeldToIt) {
    EXPECT_EQ(RasterCanvas(10, 10, kWhite, 0.25).deviceScale(), platform::kMinDeviceScale);
    EXPECT_EQ(RasterCanvas(10, 10, kWhite, 100.0).deviceScale(), platform::kMaxDeviceScale);
    EXPECT_EQ(RasterCanvas(10, 10, kWhite, std::numeric_limits<double>::quiet_NaN()).deviceScale(), 1.0);
    // The image side stays addressable: a wide canvas gets the scale that still fits.
    const RasterCanvas wide(20000, 10, kWhite, 2.0);
    EXPECT_LE(wide.pixels().width, 32767);
}

TEST(CanvasScaleTest, ShapesOfThePathModelLandAtTheirPlace) {
    RasterCanvas c(40, 40, kWhite, 2);
    c.foreColor(kBlack);
    c.paintOval(Rect{10, 10, 30, 30});
    const platform::ImagePixels p = c.pixels();
    EXPECT_TRUE(isColour(p, 40, 40, kBlack)) << "the centre";
    EXPECT_TRUE(isColour(p, 10, 10, kWhite)) << "outside the corner";
    EXPECT_TRUE(isColour(p, 40, 22, kBlack)) << "just inside the top";
    EXPECT_TRUE(isColour(p, 40, 17, kWhite)) << "just above the top";
}

} // namespace
