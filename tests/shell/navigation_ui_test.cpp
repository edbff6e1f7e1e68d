// View navigation in the main window, driven by scripted drags, keys and scroll-bar presses on the
// offscreen platform: the zoom to a rubber band, its cancel and its empty band, the scroll bars'
// held arrows, and the preview that the window shows while a bar is held and loses at the release.
#include "desktop_started.h"
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "fGraf3D/3d.h"
#include "input/hittest.h"
#include "input/ucscommands.h"
#include "input/visibility.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "view/navigation.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

class NavigationUiTest : public DesktopStartedTest {
protected:
    void SetUp() override {
        DesktopStartedTest::SetUp();
        if (HasFatalFailure()) return;
        MakeSquareFace(-100, -100, 200);
        grupON = 0;
        MaskLayerZone();
        const Rect bounds = thePort3D.vRect;
        thePort3D.eyeIN = Point3D{0, 0, 1000};
        InitGraf3D(&thePort3D, &bounds);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
        DrawView(View, 1);
    }

    // Pixels of the view, as the window paints it now, in the preview's cyan.
    static int CyanPixels() {
        const Rect v = thePort3D.vRect;
        platform::RasterCanvas canvas(v.right, v.bottom);
        EXPECT_TRUE(platform::grabMainView(canvas));
        const platform::ImagePixels image = canvas.pixels();
        return static_cast<int>(
            std::count_if(image.pixels.begin(), image.pixels.end(), [](const RGBColor &c) {
                return c.red == 0 && c.green == 0xFFFF && c.blue == 0xFFFF;
            }));
    }

    // The next event code that is not a repaint or nothing.
    static int32_t NextCode() {
        for (int k = 0; k < 100; ++k) {
            const int32_t code = MainEvent(0);
            if (code != kEventNothing && code != kEventRepainted) return code;
        }
        return kEventNothing;
    }

};

TEST_F(NavigationUiTest, ADraggedBandIsCentredAndFittedIntoTheView) {
    const Rect v = thePort3D.vRect;
    const float zoom = thePort3D.zoom;
    const Point centre{static_cast<int16_t>(v.top + 60), static_cast<int16_t>(v.left + 150)};
    const Point3D shift = GetMouse3D(&centre);
    const Point3D eye = thePort3D.eyeIN;
    // A band 100 wide and 20 high around that centre: proportionally wider than the view.
    platform::inject::dragInView(static_cast<int16_t>(v.left + 100), static_cast<int16_t>(v.top + 50),
                                 static_cast<int16_t>(v.left + 200), static_cast<int16_t>(v.top + 70));
    EXPECT_EQ(DoZoomWindow(), 0);
    const float width = static_cast<float>(v.right - v.left), height = static_cast<float>(v.bottom - v.top);
    EXPECT_NEAR(thePort3D.zoom, zoom * std::min(width / 100.0f, height / 20.0f), 1e-2f);
    EXPECT_NEAR(thePort3D.eyeIN.x, eye.x - shift.x, 1e-3f);
    EXPECT_NEAR(thePort3D.eyeIN.y, eye.y - shift.y, 1e-3f);
}

TEST_F(NavigationUiTest, EscapeOrABandOfNoSizeChangesNothing) {
    const float zoom = thePort3D.zoom;
    platform::inject::key(27);
    EXPECT_EQ(DoZoomWindow(), -6);
    const Rect v = thePort3D.vRect;
    platform::inject::clickInView(static_cast<int16_t>(v.left + 40), static_cast<int16_t>(v.top + 40));
    EXPECT_EQ(DoZoomWindow(), 0);
    EXPECT_FLOAT_EQ(thePort3D.zoom, zoom);
    EXPECT_EQ(platform::inject::pending(), 0);
}

// A tool waiting for its point in the view ends as on Esc once the program is quitting, whether
// the close box was clicked or Quit was chosen from the menus while the tool waited: the click that
// follows is not taken (nothing zooms, the origin stays) and control goes back to the main loop,
// which then ends. Before, the tool went on waiting and the program stayed open.
TEST_F(NavigationUiTest, AToolWaitingForAPointEndsWhenTheProgramQuits) {
    struct Tool {
        const char *name;
        std::function<int32_t()> run;
    };
    const Tool tools[] = {{"zoom to window", [] { return DoZoomWindow(); }},
                          {"move model origin", [] { return MoveModelOrigin(); }}};
    struct Ending {
        const char *name;
        std::function<void()> queue;
    };
    const Ending endings[] = {
        {"the close box", [] { platform::inject::closeMainWindow(); }},
        {"Quit chosen from the menus",
         [] {
             // Applied while the pump serves events, as a menu's choice is.
             platform::inject::look("Drawer", [](platform::WindowRef) {
                 AppCommandHandler(FourCharCode("quit"), 0, 0);
             });
         }},
    };
    const Rect v = thePort3D.vRect;
    for (const Tool &tool : tools)
        for (const Ending &ending : endings) {
            const std::string what = std::string(tool.name) + ", " + ending.name;
            RUNNING = 1;
            platform::inject::reset();
            drain(); // what the case before left queued
            const float zoom = thePort3D.zoom;
            const Point3D eye = thePort3D.eyeIN;
            const Point3D corner = PtWd[1];
            ending.queue();
            platform::inject::dragInView(static_cast<int16_t>(v.left + 100), static_cast<int16_t>(v.top + 50),
                                         static_cast<int16_t>(v.left + 200), static_cast<int16_t>(v.top + 70));
            tool.run();
            EXPECT_EQ(RUNNING, 0) << what;
            EXPECT_FLOAT_EQ(thePort3D.zoom, zoom) << what;
            EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, eye.x) << what;
            EXPECT_FLOAT_EQ(thePort3D.eyeIN.y, eye.y) << what;
            EXPECT_FLOAT_EQ(PtWd[1].x, corner.x) << what;
            EXPECT_FLOAT_EQ(PtWd[1].y, corner.y) << what;
            // Every loop over the pump ends at once from now on, whatever comes.
            platform::inject::key('n');
            EXPECT_EQ(MainEvent(0), kEventCancel) << what;
        }
    RUNNING = 1;
}

TEST_F(NavigationUiTest, AHeldArrowPreviewsEachStepAndTheReleaseRedraws) {
    AutoRegen = 1;
    DeltaScrl = 20;
    const float x = thePort3D.eyeIN.x;
    ASSERT_EQ(CyanPixels(), 0);
    // The press and two repeats: three steps, each shown as the preview.
    platform::inject::pressControl(platform::MainControl::HorizontalBar, kPartDownArrow, 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(NextCode(), -4);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, x - 60);
    EXPECT_GT(CyanPixels(), 0);
    // The release: the full drawing replaces the preview.
    EXPECT_EQ(NextCode(), -4);
    EXPECT_EQ(CyanPixels(), 0);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, x - 60);

    // The arrow keys step ten times as far.
    platform::inject::key(28);
    EXPECT_EQ(NextCode(), -4);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, x - 60 + 200);
}

} // namespace
