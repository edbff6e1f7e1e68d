// The object template as the shipped preferences give it, taken through the object dialog for
// every object type (the type chosen in its pop-up, OK): the template builds an object of every
// type, the object lies within the sizes the dialog showed for it, and the table stands on the
// floor, from 0 up to its height, whatever the aperture the other types share its skirt field with.
#include "dialogs/objectdlg.h"

#include "settingsdlg_fixture.h"

#include "elementi/objt_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "objt";

class ObjtDefaultsTest : public SettingsDlgTest {
protected:
    void SetUp() override {
        SettingsDlgTest::SetUp();
        Objt_InitTemplate();
    }
    // The template after the dialog on it with `type` chosen and OK.
    static OBJT TemplateAs(int32_t type) {
        platform::inject::choose(kWindow, controlID("type", 7), type);
        platform::inject::command(kWindow, platform::kCommandOK);
        ObjtDlg();
        EXPECT_EQ(dlg_Exit, 1);
        return Objt[0];
    }
    // The box of the mini-faces of the object o builds at the origin, X along x, Y along y.
    static bool Built(const OBJT &o, Point3D *lo, Point3D *hi) {
        const Point3D pts[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
        if (BuildObjt(o, pts) != 1) return false;
        *lo = {1e30f, 1e30f, 1e30f};
        *hi = {-1e30f, -1e30f, -1e30f};
        for (int32_t m = Objt[NObjt].mini; m <= Objt[NObjt].mend; ++m)
            WidenByMini(Mini[m], lo, hi);
        return true;
    }
};

ControlID Ef(int k) {
    const std::string sig = k < 10 ? "ef0" + std::to_string(k) : "ef10";
    return ControlID{platform::fourCharCode({sig[0], sig[1], sig[2], sig[3], '\0'}), 46 + k};
}

// The box the dialog's sizes give each type, in the frame of its three points.
void StatedBox(const OBJT &o, Point3D *lo, Point3D *hi) {
    switch (o.type) {
    case kObjtSphere:
    case kObjtDome:
        *lo = {-o.Rx, -o.Ry, 0};
        *hi = {o.Rx, o.Ry, o.Rz};
        return;
    case kObjtBarrel:
    case kObjtCone:
        *lo = {-o.Rx, -o.Ry, 0};
        *hi = {o.Rx, o.Ry, o.sizeZ};
        return;
    case kObjtAnnulus:
        *lo = {-o.Rx, -o.Ry, 0};
        *hi = {o.Rx, o.Ry, 0};
        return;
    case kObjtQuadric: // extents Ry along x and Rz along y, centred; its height is the surface's
        *lo = {-0.5f * o.Ry, -0.5f * o.Rz, -1e30f};
        *hi = {0.5f * o.Ry, 0.5f * o.Rz, 1e30f};
        return;
    default: // the furniture, the cross vaults, the dish and the nail
        *lo = {0, 0, 0};
        *hi = {o.sizeX, o.sizeY, o.sizeZ};
        return;
    }
}

TEST_F(ObjtDefaultsTest, EveryTypeBuildsWithinTheSizesItsDialogShows) {
    for (int32_t type = 1; type <= 16; ++type) {
        if (type == kObjtFreeMesh) continue;
        SCOPED_TRACE("type " + std::to_string(type));
        Objt_InitTemplate();
        const OBJT o = TemplateAs(type);
        ASSERT_EQ(o.type, type);
        Point3D lo, hi, wantLo, wantHi;
        ASSERT_TRUE(Built(o, &lo, &hi));
        StatedBox(o, &wantLo, &wantHi);
        constexpr float tol = 0.01f;
        EXPECT_GE(lo.x, wantLo.x - tol);
        EXPECT_GE(lo.y, wantLo.y - tol);
        EXPECT_GE(lo.z, wantLo.z - tol) << "below its base";
        EXPECT_LE(hi.x, wantHi.x + tol);
        EXPECT_LE(hi.y, wantHi.y + tol);
        EXPECT_LE(hi.z, wantHi.z + tol);
    }
}

// The table of 160 x 80 x 75 typed over the defaults (whose shared aperture field is 180) stands
// from the floor to its top; the skirt field showed the height when the table was chosen, and
// shows the aperture again when another type is chosen after it.
TEST_F(ObjtDefaultsTest, TheDefaultTableStandsOnTheFloor) {
    ASSERT_FLOAT_EQ(Objt[0].Axy, 180.0f);
    std::string skirtAsTable, skirtAsSphere;
    platform::inject::choose(kWindow, controlID("type", 7), kObjtTable);
    platform::inject::look(kWindow,
                           [&](platform::WindowRef w) { skirtAsTable = platform::controlText(w, Ef(6)); });
    platform::inject::choose(kWindow, controlID("type", 7), kObjtSphere);
    platform::inject::look(kWindow,
                           [&](platform::WindowRef w) { skirtAsSphere = platform::controlText(w, Ef(6)); });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ObjtDlg();
    EXPECT_EQ(skirtAsTable, "100.00"); // the template's height
    EXPECT_EQ(skirtAsSphere, "180.00");

    platform::inject::type(kWindow, Ef(1), "160");
    platform::inject::type(kWindow, Ef(2), "80");
    platform::inject::type(kWindow, Ef(3), "75");
    const OBJT o = TemplateAs(kObjtTable);
    EXPECT_FLOAT_EQ(o.Axy, 75.0f);
    Point3D lo, hi;
    ASSERT_TRUE(Built(o, &lo, &hi));
    EXPECT_NEAR(lo.z, 0.0f, 1e-4f);
    EXPECT_NEAR(hi.z, 75.0f, 1e-4f);
    EXPECT_NEAR(lo.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 160.0f, 1e-3f);
    EXPECT_NEAR(hi.y, 80.0f, 1e-3f);
}

} // namespace
