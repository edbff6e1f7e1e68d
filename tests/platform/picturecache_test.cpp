// The pictures a window shows, kept as pixels: a repaint at any size copies the same pixels as
// replaying the recorded calls would, whatever the pictures draw (pixel shapes, inverting, text,
// anti-aliased paths and pictures, past their frame or not), at whole and fractional device scales;
// the pixels are drawn again only when a picture, the scale or the background changes or the window
// grows where the pictures draw more.
#include "platform/picturecache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using platform::DisplayList;
using platform::PictureCache;
using platform::RasterCanvas;

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF}, kBack{0xEEEE, 0xF0F0, 0xF8F8};
constexpr Rect kFrame{0, 0, 120, 200}; // the view the pictures were recorded for: 200 x 120

// A view's picture: clipped to its frame first, then every kind of drawing, some of it reaching
// past the frame (which the clip cuts) and past the canvas of a smaller window.
void recordView(DisplayList &list) {
    list.clipRect(kFrame);
    list.penNormal();
    list.foreColor(RGBColor{0x2000, 0x4000, 0x8000});
    list.paintRect(Rect{10, 10, 60, 90});
    list.penSize(3, 2);
    list.moveTo(5, 115);
    list.lineTo(260, 20); // on past the frame's right edge
    list.frameOval(Rect{30, 120, 110, 230});
    list.paintPoly({{150, 20}, {190, 70}, {110, 100}, {150, 20}});
    list.penMode(platform::PenMode::Xor);
    list.invertRect(Rect{40, 40, 100, 160});
    list.penNormal();
    list.foreColor(RGBColor{0, 0, 0});
    list.moveTo(20, 100);
    list.drawText("Quorvel 123 lx");
    list.save();
    list.setLineWidth(2.5);
    list.setStrokeColor(platform::FColor{0.8f, 0.1f, 0.1f, 1});
    list.beginPath();
    list.pathMoveTo(12.3, 7.7);
    list.pathCurveTo(80, 140, 150, -30, 197.5, 118.2);
    list.strokePath();
    list.setFillColor(platform::FColor{0.1f, 0.6f, 0.2f, 0.5f});
    list.beginPath();
    list.addRect(130.5, 60.25, 90, 30.3);
    list.fillPath();
    list.setPathFont(0, 13.5, 0);
    list.showText(60.2, 30.7, "E = 500");
    auto image = std::make_shared<platform::ImagePixels>();
    image->width = 3;
    image->height = 2;
    image->pixels = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}, {0, 0, 0}, {0x8000, 0x8000, 0}, kWhite};
    list.drawImage(image, 100.4, 80.6, 31.7, 21.1);
    list.restore();
}

// A layer recorded over the picture with no state of its own: it draws with the pen, colours and
// clip the picture leaves (the probe's values over a result view).
void recordLayer(DisplayList &list) {
    list.moveTo(150, 5);
    list.lineTo(150, 119);
    list.drawText("x");
}

// The window's paint without kept pixels: the view erased, clipped to the canvas, the lists replayed.
platform::ImagePixels replayed(const std::vector<const DisplayList *> &lists, int w, int h, double scale,
                               const RGBColor &back) {
    RasterCanvas target(w, h, kWhite, scale);
    target.backColor(back);
    target.eraseRect(Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)});
    target.clipRect(Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)});
    for (const DisplayList *list : lists)
        list->replay(target);
    return target.pixels();
}

platform::ImagePixels fromCache(PictureCache &cache, const std::vector<const DisplayList *> &lists, int w, int h,
                                double scale, const RGBColor &back) {
    RasterCanvas target(w, h, kWhite, scale);
    target.backColor(back);
    target.eraseRect(Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)});
    cache.draw(lists, target, back);
    return target.pixels();
}

// The image pixels under whole canvas pixels (a fractional scale's last part-pixel column and row
// are drawn only by shapes that run on past the canvas, which a smaller window cuts) that differ by
// more than a level of 255 in a channel plus one. Only anti-aliased strokes that cross the edge of
// the smaller canvas differ at all, by a level or two: the rasteriser cuts a line at the canvas's
// edge before stepping along it. Everything else is the same to the bit.
int differingPixels(const platform::ImagePixels &a, const platform::ImagePixels &b, int w, int h, double scale) {
    constexpr int kLevels = 2;
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.width != b.width || a.height != b.height) return -1;
    const int columns = std::min(a.width, static_cast<int>(w * scale));
    const int rows = std::min(a.height, static_cast<int>(h * scale));
    int differing = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const RGBColor p = a.at(x, y), q = b.at(x, y);
            const int d = std::max({std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
            if (d > kLevels * 0x101) ++differing;
        }
    return differing;
}

// Paints through the cache and by replaying: the pixels that differ.
int cachedAgainstReplayed(PictureCache &cache, const std::vector<const DisplayList *> &lists, int w, int h,
                          double scale, const RGBColor &back) {
    return differingPixels(fromCache(cache, lists, w, h, scale, back), replayed(lists, w, h, scale, back), w, h,
                           scale);
}

TEST(PictureCacheTest, RepaintsAtEverySizeAndScaleWithTheReplayedPixels) {
    DisplayList view(kFrame), layer(kFrame);
    recordView(view);
    recordLayer(layer);
    // The window at its recorded size, then dragged smaller, narrower, taller and larger.
    const int sizes[][2] = {{200, 120}, {150, 90}, {90, 119}, {210, 60}, {260, 160}, {320, 240}};
    struct Case {
        std::vector<const DisplayList *> lists;
        uint64_t redraws; // drawings of the pixels over all the sizes
    };
    // The picture alone draws only inside its frame (its clip cuts the line to x 260): every size
    // comes from the first drawing. The layer over it starts from the state the picture leaves, so
    // where it draws is not known from its recording: a window grown past the kept pixels (to 210,
    // 260 and 320 wide) draws them again.
    const Case cases[] = {{{&view}, 1}, {{&view, &layer}, 4}};
    for (const Case &c : cases)
        for (const double scale : {1.0, 2.0, 1.5}) {
            SCOPED_TRACE(scale);
            SCOPED_TRACE(c.lists.size());
            PictureCache cache;
            for (const auto &size : sizes) {
                SCOPED_TRACE(size[0]);
                SCOPED_TRACE(size[1]);
                const int w = size[0], h = size[1];
                EXPECT_EQ(cachedAgainstReplayed(cache, c.lists, w, h, scale, kBack), 0);
            }
            EXPECT_EQ(cache.redraws(), c.redraws);
        }
}

TEST(PictureCacheTest, AWindowGrownOverDrawingNotYetKeptDrawsAgain) {
    // No clip of its own: the line runs on to x 300 past the 200-pixel frame.
    DisplayList wide(kFrame);
    wide.penSize(2, 2);
    wide.moveTo(10, 10);
    wide.lineTo(300, 110);
    wide.setLineWidth(3);
    wide.beginPath();
    wide.pathMoveTo(5, 100);
    wide.pathLineTo(295, 20);
    wide.strokePath();
    EXPECT_LE(wide.clippedBounds().right, 304);
    EXPECT_GE(wide.clippedBounds().right, 302);
    DisplayList clipped(kFrame);
    recordView(clipped);
    EXPECT_GT(clipped.bounds().right, kFrame.right);
    EXPECT_LE(clipped.clippedBounds().right, kFrame.right);

    const std::vector<const DisplayList *> lists{&wide};
    PictureCache cache;
    const int steps[][2] = {{200, 120}, {250, 120}, {240, 100}, {320, 130}, {310, 125}};
    const uint64_t redraws[] = {1, 2, 2, 3, 3};
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        const int w = steps[k][0], h = steps[k][1];
        SCOPED_TRACE(w);
        EXPECT_EQ(cachedAgainstReplayed(cache, lists, w, h, 1.0, kBack), 0);
        EXPECT_EQ(cache.redraws(), redraws[k]);
    }
}

TEST(PictureCacheTest, ShrinkingAndRegrowingWithinTheRecordedSizeDrawsOnce) {
    DisplayList view(kFrame);
    recordView(view);
    PictureCache cache;
    for (const int w : {200, 180, 150, 199, 120, 200})
        fromCache(cache, {&view}, w, 100, 2.0, kBack);
    EXPECT_EQ(cache.redraws(), 1u);
}

TEST(PictureCacheTest, DrawsAgainWhenAPictureTheBackgroundOrTheScaleChanges) {
    auto view = std::make_unique<DisplayList>(kFrame);
    recordView(*view);
    PictureCache cache;
    fromCache(cache, {view.get()}, 150, 100, 1.0, kBack);
    ASSERT_EQ(cache.redraws(), 1u);

    // More drawing recorded into the same list.
    view->foreColor(RGBColor{0xFFFF, 0, 0});
    view->paintRect(Rect{70, 5, 80, 15});
    std::vector<const DisplayList *> lists{view.get()};
    EXPECT_EQ(cachedAgainstReplayed(cache, lists, 150, 100, 1.0, kBack), 0);
    EXPECT_EQ(cache.redraws(), 2u);

    // The list cleared and recorded again as it was: still drawn again (its revision changed).
    view->clear();
    recordView(*view);
    fromCache(cache, lists, 150, 100, 1.0, kBack);
    EXPECT_EQ(cache.redraws(), 3u);

    // A new list where the old one was: never taken for it.
    view.reset();
    view = std::make_unique<DisplayList>(kFrame);
    recordView(*view);
    lists = {view.get()};
    fromCache(cache, lists, 150, 100, 1.0, kBack);
    EXPECT_EQ(cache.redraws(), 4u);

    // Another background, another device scale, a layer added over the picture.
    EXPECT_EQ(cachedAgainstReplayed(cache, lists, 150, 100, 1.0, kWhite), 0);
    EXPECT_EQ(cache.redraws(), 5u);
    fromCache(cache, lists, 150, 100, 2.0, kWhite);
    EXPECT_EQ(cache.redraws(), 6u);
    DisplayList layer(kFrame);
    recordLayer(layer);
    lists.push_back(&layer);
    EXPECT_EQ(cachedAgainstReplayed(cache, lists, 150, 100, 2.0, kWhite), 0);
    EXPECT_EQ(cache.redraws(), 7u);

    // Nothing changed: copied.
    fromCache(cache, lists, 140, 90, 2.0, kWhite);
    EXPECT_EQ(cache.redraws(), 7u);
}

// A view's picture cropped to what it drew (as plan and result views are, for prints and
// exports) by giving it a smaller frame records, bounds and paints exactly what a copy of it into
// a list of that frame does: the frame does not take part in recording.
TEST(PictureCacheTest, APictureGivenAnotherFrameIsItsCopyIntoAListOfThatFrame) {
    DisplayList view(kFrame);
    recordView(view);
    constexpr Rect kCrop{4, 3, 118, 190};
    DisplayList copy(kCrop);
    view.replay(copy);
    view.setFrame(kCrop);

    EXPECT_EQ(view.dump(), copy.dump());
    const Rect f = view.portRect(), b = view.bounds(), cb = view.clippedBounds();
    const Rect cf = copy.portRect(), bb = copy.bounds(), ccb = copy.clippedBounds();
    EXPECT_EQ(std::vector<int>({f.top, f.left, f.bottom, f.right}), std::vector<int>({cf.top, cf.left, cf.bottom, cf.right}));
    EXPECT_EQ(std::vector<int>({b.top, b.left, b.bottom, b.right}), std::vector<int>({bb.top, bb.left, bb.bottom, bb.right}));
    EXPECT_EQ(std::vector<int>({cb.top, cb.left, cb.bottom, cb.right}),
              std::vector<int>({ccb.top, ccb.left, ccb.bottom, ccb.right}));
    PictureCache a, c;
    EXPECT_EQ(differingPixels(fromCache(a, {&view}, 200, 120, 1.5, kBack), fromCache(c, {&copy}, 200, 120, 1.5, kBack),
                              200, 120, 1.5),
              0);
}

TEST(PictureCacheTest, EmptyAndMissingPicturesLeaveTheBackground) {
    DisplayList empty(kFrame);
    PictureCache cache;
    const platform::ImagePixels p = fromCache(cache, {&empty, nullptr}, 50, 40, 1.0, kBack);
    EXPECT_EQ(differingPixels(p, replayed({&empty}, 50, 40, 1.0, kBack), 50, 40, 1.0), 0);
}

} // namespace
