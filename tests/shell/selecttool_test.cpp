// The select tool in the main window, driven by scripted clicks and drags on the offscreen
// platform: a click selects, a drag selects by window or (with Command) by crossing, and a double
// click on the one selected element takes the element-edit command path.
#include "desktop_started.h"
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "input/drawer.h"
#include "input/hittest.h"
#include "input/inputsettings.h"
#include "input/visibility.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "platform/region.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// With the point snap on, a click close to a point (a luminaire's centre, a face's corner) fills
// the drawer with the point and still selects what lies under the mouse.
TEST_F(SelectToolTest, AClickThatSnapsToAPointStillSelects) {
    TwoFaces();
    const int32_t autoSnap = AutoSnap;
    AutoSnap = 1;
    const Point corner = Pt2D[Face[b].vertices[1]];
    const Point c = Centre(b);
    // Three pixels from the corner towards the face's middle.
    const int16_t h = static_cast<int16_t>(corner.h + (c.h > corner.h ? 3 : -3));
    const int16_t v = static_cast<int16_t>(corner.v + (c.v > corner.v ? 3 : -3));
    platform::inject::clickInView(h, v);
    // A second click on empty space, for a select tool that lets the snap swallow the first.
    platform::inject::clickInView(5, 5);
    EXPECT_EQ(SelectElem(), kEventCancel);
    AutoSnap = autoSnap;
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{b});
    platform::inject::reset();
    Point3D shown;
    XYZ_Get(&shown);
    const Point3D &at = PtWd[Face[b].vertices[1]];
    EXPECT_NEAR(shown.x, at.x, 0.01f);
    EXPECT_NEAR(shown.y, at.y, 0.01f);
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

// The view as shown against its picture: how many pixels differ inside r (view pixels; the first
// device pixel of each). -1 when the window cannot be painted here.
int ShownDifferences(const Rect &r) {
    platform::ImagePixels shot, picture, shown;
    int32_t left = 0, top = 0, w = 0, h = 0;
    if (!platform::grabMainWindow(&shot, &left, &top)) return -1; // paints the view
    if (!platform::mainViewPixels(&picture, &w, &h) || !platform::mainViewShownPixels(&shown, &w, &h))
        return -1;
    if (w <= 0 || picture.width != shown.width || picture.height != shown.height) return -1;
    const int ratio = picture.width / w;
    int n = 0;
    for (int v = std::max<int>(r.top, 0); v < std::min<int>(r.bottom, h); ++v)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, w); ++x) {
            const RGBColor a = picture.at(x * ratio, v * ratio), b = shown.at(x * ratio, v * ratio);
            n += a.red != b.red || a.green != b.green || a.blue != b.blue;
        }
    return n;
}

// What the select tool draws outside a paint reaches the window: the highlight of a clicked face
// shows over the view's picture (inverted pixels over its area, nothing over the other face) until
// a click on empty space takes it away; the band of a drag leaves nothing behind, and the face it
// took is highlighted.
TEST_F(SelectToolTest, TheHighlightIsShownOnTheWindowUntilTheSelectionChanges) {
    TwoFaces();
    const Rect ra = ScreenBounds(a), rb = ScreenBounds(b);
    if (ShownDifferences(rb) < 0) GTEST_SKIP() << "no window can be painted here";
    ASSERT_EQ(ShownDifferences(rb), 0);
    const Point c = Centre(b);
    platform::inject::clickInView(c.h, c.v);
    EXPECT_EQ(SelectElem(), kEventCancel);
    ASSERT_EQ(Selected(kKindFace), std::vector<int32_t>{b});
    const int area = (rb.right - rb.left) * (rb.bottom - rb.top);
    EXPECT_GT(ShownDifferences(rb), area / 2) << "the face's area is inverted";
    EXPECT_EQ(ShownDifferences(ra), 0);

    // A click on empty space (away from the last one) clears the selection and its highlight.
    platform::inject::clickInView(static_cast<int16_t>(thePort3D.vRect.left + 5),
                                  static_cast<int16_t>(thePort3D.vRect.top + 5));
    EXPECT_EQ(SelectElem(), kEventCancel);
    EXPECT_TRUE(Selected(kKindFace).empty());
    EXPECT_EQ(ShownDifferences(rb), 0);

    // A drag around face a: the band is gone, a's highlight shows.
    const Rect band{static_cast<int16_t>(ra.top - 5), static_cast<int16_t>(ra.left - 5),
                    static_cast<int16_t>(ra.bottom + 6), static_cast<int16_t>(ra.right + 6)};
    platform::inject::dragInView(band.left, band.top, static_cast<int16_t>(band.right - 1),
                                 static_cast<int16_t>(band.bottom - 1));
    EXPECT_EQ(SelectElem(), kEventCancel);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{a});
    EXPECT_GT(ShownDifferences(ra), 0);
    EXPECT_EQ(ShownDifferences(Rect{band.top, band.left, band.bottom, static_cast<int16_t>(band.left + 3)}),
              0)
        << "the band's left side was erased";
    EXPECT_EQ(ShownDifferences(rb), 0);
}

} // namespace
