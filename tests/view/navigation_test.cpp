// View navigation: the zoom's bounds, the fixed scales, the eye's nearest distance, the frame kept
// orthonormal by the turns, and the plan view's turns.
#include "view/navigation.h"

#include "../elementi/model_fixture.h"
#include "fGraf3D/3d.h"
#include "shell/alerts.h"
#include "view/view.h"
#include "view/viewsettings.h"
#include "platform/canvas.h"
#include "platform/mousehold.h"
#include "shell/mainwindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NavigationTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        LookAtPlaneZ0(1000);
        AutoRegen = 0;
        View = 0;
        DeltaScrl = 20;
        Hscr = ScrollControl{0, -32000, 32000, Rect{}, true};
        Vscr = Hscr;
        Sscr = ScrollControl{1000, 0, 1000, Rect{}, true};
    }
    void TearDown() override {
        platform::inject::holdButton(0);
        ModelTest::TearDown();
    }

    // True when the 3D view's cached picture is a preview: the model drawn in cyan lines.
    static bool PreviewShown() {
        if (!WPic0) return false;
        bool cyan = false;
        for (const platform::DrawOp &op : WPic0->ops()) {
            if (op.kind == platform::OpKind::ForeColor)
                cyan = op.i[0] == 0 && op.i[1] == 0xFFFF && op.i[2] == 0xFFFF;
            if (op.kind == platform::OpKind::LineTo && cyan) return true;
        }
        return false;
    }
};

TEST_F(NavigationTest, ZoomStaysWithinItsBoundsInPerspective) {
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(DoZoom(0.5f), -4);
    EXPECT_FLOAT_EQ(thePort3D.zoom, kZoomMin);
    for (int k = 0; k < 200; ++k)
        DoZoom(2.0f);
    EXPECT_FLOAT_EQ(thePort3D.zoom, kZoomMax);
    // In parallel projection the frame is scaled instead, without a bound.
    thePort3D.parallel = 1;
    const float x = thePort3D.sys.XX;
    DoZoom(2.0f);
    EXPECT_FLOAT_EQ(thePort3D.zoom, kZoomMax);
    EXPECT_FLOAT_EQ(thePort3D.sys.XX, 2 * x);
}

TEST_F(NavigationTest, FixedScales) {
    DoFixedZoom(250);
    EXPECT_NEAR(thePort3D.zoom, 164.44f, 1e-3f);
    DoFixedZoom(100);
    EXPECT_NEAR(thePort3D.zoom, 411.1f, 1e-3f);
}

TEST_F(NavigationTest, TheEyeComesNoNearerThanItsLimit) {
    EXPECT_EQ(DoEye(10000), -4);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, kEyeMin);
    DoEye(-100);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, kEyeMin + 100);
    View = 1; // the plan: only the beep
    Alerts_Reset();
    EXPECT_EQ(DoEye(10), 0);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, kEyeMin + 100);
}

TEST_F(NavigationTest, TurnsKeepTheFrameOrthonormal) {
    for (int k = 0; k < 1000; ++k)
        DoRot(1 + k % 3, 7.0f);
    const Sys3D &s = thePort3D.sys;
    const float axes[3][3] = {{s.XX, s.XY, s.XZ}, {s.YX, s.YY, s.YZ}, {s.ZX, s.ZY, s.ZZ}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float dot = axes[i][0] * axes[j][0] + axes[i][1] * axes[j][1] + axes[i][2] * axes[j][2];
            EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-4f) << i << " " << j;
        }
}

// A quarter turn about each axis of the view's frame, from a frame in general position: the turned
// axis stays, the other two change places with one sign changed (about X: Y becomes -Z and Z
// becomes Y; about Y: X becomes Z and Z becomes -X; about Z: X becomes -Y and Y becomes X).
TEST_F(NavigationTest, AQuarterTurnAboutEachAxisGivesTheKnownFrame) {
    const Point3D x{2.0f / 3, 2.0f / 3, 1.0f / 3}, y{-2.0f / 3, 1.0f / 3, 2.0f / 3},
        z{1.0f / 3, -2.0f / 3, 2.0f / 3};
    const Point3D o{10, -20, 30};
    const auto along = [&o](const Point3D &v) {
        return Point3D{o.x + 1000 * v.x, o.y + 1000 * v.y, o.z + 1000 * v.z};
    };
    const auto minus = [](const Point3D &v) { return Point3D{-v.x, -v.y, -v.z}; };
    struct Case {
        int32_t axis;
        Point3D x, y, z;
    } const cases[] = {
        {1, x, minus(z), y},
        {2, z, y, minus(x)},
        {3, minus(y), x, z},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.axis);
        const Point3D px = along(x), py = along(y);
        ASSERT_EQ(SetLocUCS(&thePort3D.sys, &o, &px, &py), 1);
        EXPECT_EQ(DoRot(c.axis, 90.0f), -4);
        const Sys3D &s = thePort3D.sys;
        const Point3D got[3] = {{s.XX, s.XY, s.XZ}, {s.YX, s.YY, s.YZ}, {s.ZX, s.ZY, s.ZZ}};
        const Point3D want[3] = {c.x, c.y, c.z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "axis " << i + 1;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "axis " << i + 1;
            EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << "axis " << i + 1;
        }
    }
}

TEST_F(NavigationTest, ATurnOfThePlanFlipsOrTurnsIt) {
    View = 1;
    EXPECT_EQ(DoRot(3, 15), -6);
    EXPECT_EQ(View, 1 | 0x80);
    EXPECT_EQ(DoRot(1, 15), -6);
    EXPECT_EQ(View, 1 | 0x80 | 0x10);
    EXPECT_EQ(DoRot(2, 15), -6);
    EXPECT_EQ(View, 1 | 0x80);
}

TEST_F(NavigationTest, CentringRemovesThePan) {
    thePort3D.eyeIN.x = 120;
    thePort3D.eyeIN.y = -40;
    EXPECT_EQ(DoCenter(), -4);
    EXPECT_EQ(thePort3D.eyeIN.x, 0);
    EXPECT_EQ(thePort3D.eyeIN.y, 0);
}

TEST_F(NavigationTest, AHeldButtonPreviewsEveryStepAndRedrawsOnceWhenReleased) {
    AutoRegen = 1;
    MakeSquareFace(-100, -100, 200);
    DrawView(View, 1);
    ASSERT_FALSE(PreviewShown());
    const float zoom = thePort3D.zoom;
    // The platform repeats the held button's command; each repeat finds the button still down.
    platform::inject::holdButton(2);
    EXPECT_EQ(DoZoom(1.5f), -4);
    EXPECT_EQ(DoZoom(1.5f), -4);
    EXPECT_TRUE(PreviewShown());
    // The last step finds it released: the full drawing replaces the preview.
    EXPECT_EQ(DoZoom(1.5f), -4);
    EXPECT_FALSE(PreviewShown());
    EXPECT_NEAR(thePort3D.zoom, zoom * 1.5f * 1.5f * 1.5f, 1e-2f);

    // Without AutoRegen the preview stays until the next redraw.
    AutoRegen = 0;
    DoEye(10);
    EXPECT_TRUE(PreviewShown());
}

TEST_F(NavigationTest, ScrollStepsPanTheViewInsideTheBarsRange) {
    // The pan moves against the step while the eye is in front, with it behind.
    DoScroll(Hscr, kPartDownArrow, 0);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, -20);
    EXPECT_EQ(Hscr.value, 20);
    DoScroll(Vscr, kPartPageUp, 0);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.y, 200);
    thePort3D.eyeIN.z = -1000;
    DoScroll(Hscr, kPartUpArrow, 0);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, -40);

    // At the bar's maximum a step back moves the view and a step further does nothing.
    thePort3D.eyeIN = Point3D{0, 0, 1000};
    Hscr.value = Hscr.maximum;
    UpdateMyControls(Hscr, 1);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, 0);
    EXPECT_EQ(Hscr.value, Hscr.maximum);
    UpdateMyControls(Hscr, -1);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.x, 1);
    EXPECT_EQ(Hscr.value, Hscr.maximum - 1);
}

TEST_F(NavigationTest, TheSlidersEndsPutTheSectionAtTheNearestAndFarthestDepth) {
    SezMin = -50;
    SezMax = 150;
    EXPECT_EQ(DoScroll(Sscr, kPartThumb, 0), -4);
    EXPECT_FLOAT_EQ(ClipNear, SezMax);
    EXPECT_FLOAT_EQ(thePort3D.near, SezMax);
    DoScroll(Sscr, kPartThumb, 1000);
    EXPECT_FLOAT_EQ(ClipNear, SezMin);
    DoScroll(Sscr, kPartThumb, 250);
    EXPECT_FLOAT_EQ(ClipNear, 100);
    EXPECT_EQ(Sscr.value, 250);
}

TEST_F(NavigationTest, TheEndOfAScrollRedrawsOnlyOutsideTheResultView) {
    AutoRegen = 1;
    MakeSquareFace(-100, -100, 200);
    DoScroll(Hscr, kPartDownArrow, 0);
    EXPECT_TRUE(PreviewShown());
    DoScroll(Hscr, kPartReleased, 0);
    EXPECT_FALSE(PreviewShown());

    DrawView(kViewResult, 1);
    const platform::DisplayList *result = WPic2.get();
    DoScroll(Hscr, kPartDownArrow, 0);
    DoScroll(Hscr, kPartReleased, 0);
    DoScroll(Hscr, kPartThumb, 300);
    EXPECT_EQ(WPic2.get(), result);
}

} // namespace
