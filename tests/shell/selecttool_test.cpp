// The select tool in the main window, driven by scripted clicks and drags on the offscreen
// platform: a click selects, a drag selects by window or (with Command) by crossing, and a double
// click on the one selected element takes the element-edit command path.
#include "desktop_started.h"
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "input/hittest.h"
#include "input/visibility.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "platform/region.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

class SelectToolTest : public DesktopStartedTest {
protected:
    // Two faces side by side in the plane z = 0, drawn in the view.
    void TwoFaces() {
        a = MakeSquareFace(-300, -100, 200);
        b = MakeSquareFace(100, -100, 200);
        grupON = 0;
        MaskLayerZone();
        // Looking along +z at the plane z = 0 from 1000 cm, 500 pixels of perspective constant.
        const Rect bounds = thePort3D.vRect;
        thePort3D.eyeIN = Point3D{0, 0, 1000};
        InitGraf3D(&thePort3D, &bounds);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
        DrawView(View, 1);
    }
    // The screen centre of face f.
    static Point Centre(int32_t f) {
        int h = 0, v = 0;
        for (int k = 1; k <= 4; ++k) {
            h += Pt2D[Face[f].vertices[k]].h;
            v += Pt2D[Face[f].vertices[k]].v;
        }
        return Point{static_cast<int16_t>(v / 4), static_cast<int16_t>(h / 4)};
    }
    static Rect ScreenBounds(int32_t f) {
        Rect r{32767, 32767, -32768, -32768};
        for (int k = 1; k <= 4; ++k) {
            const Point p = Pt2D[Face[f].vertices[k]];
            r.left = std::min(r.left, p.h);
            r.right = std::max(r.right, p.h);
            r.top = std::min(r.top, p.v);
            r.bottom = std::max(r.bottom, p.v);
        }
        return r;
    }

    int32_t a = 0, b = 0;
};

TEST_F(SelectToolTest, AClickSelectsAndADoubleClickOpensTheEditPathOfTheOneSelectedElement) {
    TwoFaces();
    const Point c = Centre(b);
    platform::inject::clickInView(c.h, c.v);
    EXPECT_EQ(SelectElem(), kEventCancel);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{b});

    // A second click at the same place within the double-click time opens the face's dialog,
    // which the user cancels.
    platform::inject::clickInView(c.h, c.v);
    platform::inject::command("face", platform::kCommandCancel);
    const int alerts = AlertCount();
    EXPECT_EQ(SelectElem(), 0);
    EXPECT_EQ(platform::inject::pending(), 0) << "the face dialog was not opened";
    EXPECT_EQ(AlertCount(), alerts);
}

TEST_F(SelectToolTest, ADragSelectsTheFacesWhollyInsideTheBand) {
    TwoFaces();
    const Rect ra = ScreenBounds(a), rb = ScreenBounds(b);
    // Around face a only.
    platform::inject::dragInView(static_cast<int16_t>(ra.left - 5), static_cast<int16_t>(ra.top - 5),
                                 static_cast<int16_t>(ra.right + 5), static_cast<int16_t>(ra.bottom + 5));
    EXPECT_EQ(SelectElem(), kEventCancel);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{a});
    // From face a's middle to beyond face b: b is inside, a only crossed.
    const Point ca = Centre(a);
    platform::inject::dragInView(ca.h, static_cast<int16_t>(rb.top - 5), static_cast<int16_t>(rb.right + 5),
                                 static_cast<int16_t>(rb.bottom + 5));
    EXPECT_EQ(SelectElem(), kEventCancel);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{b});
    // The same with Command: both, by crossing.
    // (More than 4 pixels away from the last press, so that it is no double click.)
    platform::inject::holdKeys(kKeyMaskCommand);
    platform::inject::dragInView(static_cast<int16_t>(ca.h + 10), static_cast<int16_t>(rb.top - 5),
                                 static_cast<int16_t>(rb.right + 5), static_cast<int16_t>(rb.bottom + 5));
    EXPECT_EQ(SelectElem(), kEventCancel);
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{b, a}));
}

TEST_F(SelectToolTest, ABandSelectsTheSameWhicheverCornerTheDragStartsFrom) {
    TwoFaces();
    const Rect ra = ScreenBounds(a);
    const int16_t l = static_cast<int16_t>(ra.left - 5), t = static_cast<int16_t>(ra.top - 5);
    const int16_t r = static_cast<int16_t>(ra.right + 5), bt = static_cast<int16_t>(ra.bottom + 5);
    const struct {
        const char *what;
        int16_t h0, v0, h1, v1;
    } drags[] = {
        {"left to right, downwards", l, t, r, bt},
        {"right to left, upwards", r, bt, l, t},
        {"right to left, downwards", r, t, l, bt},
        {"left to right, upwards", l, bt, r, t},
    };
    for (const auto &d : drags) {
        SCOPED_TRACE(d.what);
        ClearSelection();
        // Each drag starts well away from the last press, so that it is never a double click.
        platform::inject::clickInView(600, 20);
        SelectElem();
        platform::inject::dragInView(d.h0, d.v0, d.h1, d.v1);
        EXPECT_EQ(SelectElem(), kEventCancel);
        EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{a});
    }
}

} // namespace
