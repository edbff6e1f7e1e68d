// The main view on a screen with a device pixel ratio: the view paints at the ratio (twice the
// pixels each way under QT_SCALE_FACTOR=2, which one CTest entry sets), with the model drawn in
// them, and a one-pixel line of the picture covers the whole block of device pixels under it; a
// dialog's drawing view paints at the ratio too; the overlay's lines and the bitmap copy of the
// view are found at the view's own pixels.
#include "shell/startup.h"

#include "desktop_started.h"

#include "exchange/pict.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"
#include "shell/eventpump.h"
#include "shell/mainwindow.h"
#include "support/prefs.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The ratio the environment asks for (QT_SCALE_FACTOR), 1 when none.
double askedRatio() {
    const char *f = std::getenv("QT_SCALE_FACTOR");
    return f != nullptr && std::string(f) == "2" ? 2.0 : 1.0;
}

class HiDpiViewTest : public DesktopPrefsTest {
protected:
    // Paints the window (a grab makes the view paint) and returns the view's pixels.
    static bool viewPixels(platform::ImagePixels *pixels, int32_t *w, int32_t *h) {
        platform::ImagePixels shot;
        int32_t left = 0, top = 0;
        if (!platform::grabMainWindow(&shot, &left, &top)) return false;
        return platform::mainViewPixels(pixels, w, h);
    }
    // Starts the program on the room and paints its view; false when no window can be shown.
    bool startOnTheRoom(platform::ImagePixels *pixels, int32_t *w, int32_t *h) {
        std::string why;
        EXPECT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0)
            << why;
        drain();
        return viewPixels(pixels, w, h);
    }
};

TEST_F(HiDpiViewTest, TheViewPaintsAtTheDevicePixelRatioWithTheModelDrawn) {
    platform::ImagePixels pixels;
    int32_t w = 0, h = 0;
    if (!startOnTheRoom(&pixels, &w, &h)) GTEST_SKIP() << "no window can be shown here";
    const double ratio = askedRatio();
    ASSERT_GT(w, 50);
    ASSERT_GT(h, 50);
    EXPECT_EQ(pixels.width, static_cast<int>(w * ratio));
    EXPECT_EQ(pixels.height, static_cast<int>(h * ratio));
    // The room's faces differ from the background over much of the view.
    const RGBColor back = pixels.at(1, 1);
    int differing = 0;
    for (int v = 0; v < pixels.height; v += 2)
        for (int x = 0; x < pixels.width; x += 2) {
            const RGBColor p = pixels.at(x, v);
            differing += p.red != back.red || p.green != back.green || p.blue != back.blue;
        }
    EXPECT_GT(differing, static_cast<int>(200 * ratio * ratio)) << "the faces of the room are drawn";
}

TEST_F(HiDpiViewTest, AOnePixelLineCoversTheDevicePixelsUnderIt) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    platform::setMainViewPainter([](platform::Canvas &canvas) {
        canvas.foreColor(RGBColor{0, 0, 0});
        canvas.moveTo(10, 20);
        canvas.lineTo(40, 20);                  // a horizontal line along row 20, columns 10 .. 40
        canvas.frameRect(Rect{30, 10, 40, 20}); // top, left, bottom, right
    });
    platform::invalidateMainView();
    drain();
    platform::ImagePixels pixels;
    int32_t w = 0, h = 0;
    if (!viewPixels(&pixels, &w, &h)) GTEST_SKIP() << "no window can be shown here";
    const int r = static_cast<int>(askedRatio());
    ASSERT_EQ(pixels.width, w * r);
    auto black = [&](int x, int y) { return pixels.at(x, y).red == 0 && pixels.at(x, y).blue == 0; };
    for (int dy = 0; dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx) {
            EXPECT_TRUE(black(25 * r + dx, 20 * r + dy)) << dx << ", " << dy;
            EXPECT_TRUE(black(10 * r + dx, 35 * r + dy)) << "the frame's left side " << dx << ", " << dy;
        }
    EXPECT_FALSE(black(25 * r, 21 * r)) << "the row under the line";
    EXPECT_FALSE(black(25 * r, 20 * r - 1)) << "the row over the line";
    EXPECT_FALSE(black(15 * r, 35 * r)) << "inside the frame";
}

// A bitmap copy of the whole view has one pixel per view pixel, each the first device pixel under it.
// (At ratio 2 the display is smaller than the window can be made: the bars still lie outside the
// view, whose copy shows none of their pixels.)
TEST_F(HiDpiViewTest, TheBitmapCopyOfTheViewHoldsTheWholeViewInItsOwnPixels) {
    platform::ImagePixels pixels;
    int32_t w = 0, h = 0;
    if (!startOnTheRoom(&pixels, &w, &h)) GTEST_SKIP() << "no window can be shown here";
    const int r = static_cast<int>(askedRatio());
    platform::ImagePixels copy;
    // The view's own rectangle (the port's may still wait for the resize the fixture drops).
    ASSERT_TRUE(GetBitmapPICT(Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)}, &copy));
    ASSERT_EQ(copy.width, w);
    ASSERT_EQ(copy.height, h);
    int differing = 0;
    for (int v = 0; v < h; v += 7)
        for (int x = 0; x < w; x += 7) {
            const RGBColor a = copy.at(x, v), b = pixels.at(x * r, v * r);
            differing += a.red != b.red || a.green != b.green || a.blue != b.blue;
        }
    EXPECT_EQ(differing, 0);
}

// The overlay's dashes are drawn and read back at the view's pixels.
TEST_F(HiDpiViewTest, TheOverlaysLinesLieAtTheViewsPixels) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    drain();
    if (!platform::createViewOverlay()) GTEST_SKIP() << "no window can be shown here";
    platform::dashedLineOnViewOverlay(10, 20, 60, 20);
    RGBColor c{};
    EXPECT_TRUE(platform::viewOverlayPixel(11, 20, &c));
    EXPECT_EQ(c.red, 0);
    EXPECT_FALSE(platform::viewOverlayPixel(11, 21, &c)) << "the row under the line";
    EXPECT_FALSE(platform::viewOverlayPixel(11, 19, &c)) << "the row over the line";
    EXPECT_FALSE(platform::viewOverlayPixel(70, 20, &c)) << "past the line's end";
}

// A dialog's drawing view paints at the device pixel ratio: a one-pixel line covers the block of
// device pixels under it and no more.
TEST_F(HiDpiViewTest, ADialogsDrawingViewPaintsAtTheDevicePixelRatio) {
    platform::addInterfaceFolder(std::string(QRV_TEST_DATA_DIR) + "/ui");
    OSErr status = 1;
    platform::WindowRef w = platform::createWindow("testdialog", &status);
    ASSERT_NE(w, nullptr);
    const platform::ControlID swatch = platform::controlID("swat", 1);
    platform::setDrawHandler(w, swatch, [](platform::Canvas &canvas, const Rect &bounds) {
        canvas.foreColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
        canvas.paintRect(bounds);
        canvas.foreColor(RGBColor{0, 0, 0});
        canvas.moveTo(2, 5);
        canvas.lineTo(12, 5);
    });
    platform::showWindow(w);
    platform::processEvents();
    platform::ImagePixels shot;
    ASSERT_TRUE(platform::grabControl(w, swatch, &shot));
    const Rect b = platform::controlBounds(w, swatch);
    const int r = static_cast<int>(askedRatio());
    ASSERT_EQ(shot.width, (b.right - b.left) * r);
    const auto dark = [&](int x, int y) { return shot.at(x, y).red < 0x8000; };
    for (int dy = 0; dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
            EXPECT_TRUE(dark(6 * r + dx, 5 * r + dy)) << dx << ", " << dy;
    EXPECT_FALSE(dark(6 * r, 6 * r)) << "the row under the line";
    EXPECT_FALSE(dark(6 * r, 5 * r - 1)) << "the row over the line";
    platform::disposeWindow(w);
    platform::processEvents();
    platform::clearInterfaceFolders();
}

} // namespace
