// The coordinate-system commands in the main window, driven by the test injector offscreen: the
// U key flies the UCS to the face under the mouse, the quarter turns of the dispatcher, the
// world and element frames, the move of the model origin, and the drawer losing the keys on Esc.
#include "desktop_started.h"
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "fGraf3D/3dSystems.h"
#include "input/cursor3d.h"
#include "input/visibility.h"
#include "input/drawer.h"
#include "input/inputsettings.h"
#include "platform/focus.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "support/paths.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

class UcsCommandsTest : public DesktopStartedTest {
protected:
    // Two faces side by side in the plane z = 0, drawn in the view looking along +z: a's frame is
    // the world's, b's X axis runs along world y (its corners listed from (300, -100)).
    void TwoFaces() {
        a = MakeSquareFace(-300, -100, 200);
        b = MakeFace({Pt(300, -100, 0), Pt(300, 100, 0), Pt(100, 100, 0), Pt(100, -100, 0)});
        grupON = 0;
        MaskLayerZone();
        const Rect bounds = thePort3D.vRect;
        thePort3D.eyeIN = Point3D{0, 0, 1000};
        InitGraf3D(&thePort3D, &bounds);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
        DrawView(View, 1);
    }
    static Point Centre(int32_t f) {
        int h = 0, v = 0;
        for (int k = 1; k <= 4; ++k) {
            h += Pt2D[Face[f].vertices[k]].h;
            v += Pt2D[Face[f].vertices[k]].v;
        }
        return Point{static_cast<int16_t>(v / 4), static_cast<int16_t>(h / 4)};
    }
    // Serves the event pump until every queued step is applied; the last code it gave.
    // Takes the events of the queued steps. A repaint posts nothing to the pump, so once the steps
    // are taken nothing more is waited for.
    static int32_t Pump() {
        int32_t code = kEventNothing;
        for (int guard = 0; guard < 100 && platform::inject::pending() > 0; ++guard)
            code = MainEvent(0);
        for (int guard = 0; guard < 100 && platform::mainEventQueued(); ++guard)
            code = MainEvent(0);
        return code;
    }

    int32_t a = 0, b = 0;
};

TEST_F(UcsCommandsTest, TheUKeyFliesTheUcsToTheFaceUnderTheMouse) {
    TwoFaces();
    const Point cb = Centre(b);
    platform::inject::moveMouse(cb.h, cb.v);
    platform::inject::key('u');
    Pump();
    EXPECT_EQ(ucsF, b);
    EXPECT_EQ(ucsN, -1);
    EXPECT_NEAR(World.XY, 1.0f, 1e-5f) << "World takes face b's frame";
    EXPECT_NEAR(World.OX, 300.0f, 1e-3f);
    // Over the same face again nothing changes; over a, the UCS flies there.
    EXPECT_EQ(DoUCSFly(), 0);
    const Point ca = Centre(a);
    platform::inject::moveMouse(ca.h, ca.v);
    platform::inject::key('U');
    Pump();
    EXPECT_EQ(ucsF, a);
    EXPECT_NEAR(World.XX, 1.0f, 1e-5f);
    EXPECT_NEAR(World.OX, -300.0f, 1e-3f);
    // Outside every face the U key changes nothing.
    platform::inject::moveMouse(2, 2);
    platform::inject::key('u');
    Pump();
    EXPECT_EQ(ucsF, a);
}

TEST_F(UcsCommandsTest, WorldAndElementFramesAndTheQuarterTurns) {
    TwoFaces();
    Select(kKindFace, {b});
    EXPECT_EQ(AppCommandHandler(FourCharCode("CLOC"), 0, 0), kUcsChanged);
    EXPECT_EQ(ucsT, kKindFace);
    EXPECT_EQ(ucsN, b);
    const Sys3D before = Face[b].ucs;

    // On a face's UCS, CR_X turns the face over and marks the document changed.
    FileToSave(0);
    AppCommandHandler(FourCharCode("CR_X"), 0, 0);
    EXPECT_NEAR(Face[b].ucs.ZZ, -before.ZZ, 1e-6f);
    EXPECT_NEAR(Face[b].ucs.XY, before.XY, 1e-6f);
    EXPECT_NEAR(World.ZZ, -before.ZZ, 1e-6f);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(ucsN, b);

    // On the world frame, only the UCS turns: CR_Z makes X the old -Y.
    ResizeActiveH(kKindFace, 0);
    EXPECT_EQ(AppCommandHandler(FourCharCode("CGLB"), 0, 0), kUcsChanged);
    EXPECT_EQ(ucsN, 0);
    FileToSave(0);
    const Sys3D faceB = Face[b].ucs;
    AppCommandHandler(FourCharCode("CR_Z"), 0, 0);
    EXPECT_NEAR(World.XY, -1.0f, 1e-6f);
    EXPECT_NEAR(World.YX, 1.0f, 1e-6f);
    EXPECT_NEAR(World.ZZ, 1.0f, 1e-6f);
    EXPECT_EQ(ucsN, -1);
    EXPECT_EQ(Changed, 0);
    EXPECT_FLOAT_EQ(Face[b].ucs.XX, faceB.XX);
}

// With the UCS following nothing, each command turns the world frame a quarter turn about its own
// axis, counter-clockwise seen from the axis's tip: about X the new Y is the old -Z, about Y the new
// X the old Z, about Z the new X the old -Y.
TEST_F(UcsCommandsTest, AQuarterTurnOfTheWorldFrameIsAPositiveTurnAboutItsAxis) {
    TwoFaces();
    const struct {
        char command[5];
        Point3D x, y, z;
    } cases[] = {
        {"CR_X", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"CR_Y", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"CR_Z", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        AppCommandHandler(FourCharCode("CGLB"), 0, 0); // the world frame again
        ASSERT_NEAR(World.XX, 1.0f, 1e-6f);
        ASSERT_NEAR(World.ZZ, 1.0f, 1e-6f);
        AppCommandHandler(FourCharCode(c.command), 0, 0);
        EXPECT_EQ(ucsN, -1);
        const float got[9] = {World.XX, World.XY, World.XZ, World.YX, World.YY,
                              World.YZ, World.ZX, World.ZY, World.ZZ};
        const float want[9] = {c.x.x, c.x.y, c.x.z, c.y.x, c.y.y, c.y.z, c.z.x, c.z.y, c.z.z};
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(got[k], want[k], 1e-5f) << "component " << k;
    }
}

TEST_F(UcsCommandsTest, TheModelOriginMovesToTheTypedPointOrStaysOnEsc) {
    TwoFaces();
    const Point3D corner = PtWd[Face[a].vertices[1]];
    // Esc: nothing moves.
    platform::inject::key(27);
    EXPECT_EQ(AppCommandHandler(FourCharCode("CORI"), 0, 0), kCommandNotHandled);
    EXPECT_FLOAT_EQ(PtWd[Face[a].vertices[1]].x, corner.x);
    // Return takes the coordinates typed in the drawer (the mouse resting where the 3D cursor
    // last saw it, so that it does not write the fields over).
    const Rect &view = thePort3D.vRect;
    platform::inject::moveMouse(static_cast<int16_t>(view.left + 5), static_cast<int16_t>(view.top + 5));
    Pump();
    Point3D cursor;
    Point mouse;
    Mouse3D(&cursor, &mouse);
    XYZ_SetField(1, "100");
    XYZ_SetField(2, "50");
    XYZ_SetField(3, "10");
    platform::dropFieldFocus(WinDrawer); // Return typed in the view
    platform::inject::key(13);
    AppCommandHandler(FourCharCode("CORI"), 0, 0);
    const Point3D moved = PtWd[Face[a].vertices[1]];
    EXPECT_NEAR(moved.x, corner.x - 100, 1e-3f);
    EXPECT_NEAR(moved.y, corner.y - 50, 1e-3f);
    EXPECT_NEAR(moved.z, corner.z - 10, 1e-3f);
    EXPECT_NEAR(Face[a].ucs.OX, -300.0f - 100, 1e-3f);
    EXPECT_NEAR(Face[a].ucs.ZD, 10.0f, 1e-3f) << "the plane constant follows the origin";
    EXPECT_EQ(Changed, 1);
}

TEST_F(UcsCommandsTest, EscTakesTheKeysFromTheDrawerAndReleasesTheLocks) {
    ASSERT_NE(WinDrawer, nullptr);
    platform::setDockOpen(WinDrawer, true);
    Drawer_Focus();
    EXPECT_TRUE(platform::holdsFieldFocus(WinDrawer));
    XYZ_Lock(1);
    platform::inject::key(27);
    int32_t code = kEventNothing;
    for (int turn = 0; turn < 10 && code != kEventCancel; ++turn)
        code = MainEvent(0);
    EXPECT_EQ(code, kEventCancel);
    EXPECT_FALSE(platform::holdsFieldFocus(WinDrawer));
    EXPECT_EQ(XYZLock, 0);
    // A dialog that closes gives the keys back to the drawer.
    platform::inject::command("ucs", platform::kCommandCancel);
    AppCommandHandler(FourCharCode("CMOD"), 0, 0);
    EXPECT_TRUE(platform::holdsFieldFocus(WinDrawer));
}

TEST_F(UcsCommandsTest, DeletingReleasesTheAxisLocks) {
    TwoFaces();
    XYZ_Lock(4);
    Select(kKindFace, {a});
    AppCommandHandler(FourCharCode("MKIL"), 0, 0);
    EXPECT_EQ(XYZLock, 0);
}

// Each locked axis holds its own fixed value while the 3D cursor follows the mouse, and a click
// that snaps to a point fills only the fields that are not locked.
TEST_F(UcsCommandsTest, ALockedAxisKeepsItsOwnValueUnderTheMouseAndASnappedClick) {
    TwoFaces();
    const Point corner = Pt2D[Face[a].vertices[1]];
    const Point3D cornerAt = PtWd[Face[a].vertices[1]];
    const Rect &view = thePort3D.vRect;
    const Point places[] = {{static_cast<int16_t>(view.top + 40), static_cast<int16_t>(view.left + 50)},
                            {static_cast<int16_t>(view.top + 90), static_cast<int16_t>(view.left + 130)}};
    const float fixedAt[3] = {111.0f, 222.0f, 333.0f}; // a different value per axis
    for (int32_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(testing::Message() << "axis "
                                        << "xyz"[axis] << " locked");
        XYZ_Lock(0);
        XYZ_Lock(int32_t{1} << axis);
        for (int32_t k = 0; k < 3; ++k)
            XYZfix[k] = fixedAt[k];
        Point3D shown[2];
        for (int turn = 0; turn < 2; ++turn) {
            platform::inject::moveMouse(places[turn].h, places[turn].v);
            Pump();
            Point3D cursor;
            Point mouse;
            Mouse3D(&cursor, &mouse);
            XYZ_Get(&shown[turn]);
            const float got[3] = {shown[turn].x, shown[turn].y, shown[turn].z};
            EXPECT_FLOAT_EQ(got[axis], fixedAt[axis]) << "mouse place " << turn;
        }
        // The free axes of the plane z = 0 follow the mouse.
        if (axis != 0) {
            EXPECT_NE(shown[0].x, shown[1].x);
        }
        if (axis != 1) {
            EXPECT_NE(shown[0].y, shown[1].y);
        }
        if (axis != 2) {
            EXPECT_FLOAT_EQ(shown[1].z, 0.0f);
        }

        // A click near the face's corner fills the free fields with the corner, never the locked one.
        const int32_t autoSnap = AutoSnap;
        AutoSnap = 1;
        platform::inject::moveMouse(corner.h, corner.v);
        Pump();
        Point m;
        int32_t code = kEventClick;
        EXPECT_EQ(ClickNearPoint(&m, &code), 1);
        AutoSnap = autoSnap;
        Point3D snapped;
        XYZ_Get(&snapped);
        const float got[3] = {snapped.x, snapped.y, snapped.z};
        const float at[3] = {cornerAt.x, cornerAt.y, cornerAt.z};
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], k == axis ? fixedAt[k] : at[k], 1e-3f) << "field "
                                                                       << "xyz"[k];
    }
    XYZ_Lock(0);
}

} // namespace
