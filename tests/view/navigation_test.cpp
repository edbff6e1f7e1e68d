// View navigation: the zoom's bounds, the fixed scales, the eye's nearest distance, the frame kept
// orthonormal by the turns, and the plan view's turns.
#include "view/navigation.h"

#include "../elementi/model_fixture.h"
#include "fGraf3D/3d.h"
#include "shell/alerts.h"
#include "view/view.h"
#include "view/viewsettings.h"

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

} // namespace
