// The face, hole, luminaire and polyline tools in the main view, driven by scripted clicks and keys
// offscreen: a face drawn by clicks equals the face made from the same points by the table, a
// wall raised by the extrusion vector, a hole cut into a face and reshaped, a luminaire's aiming
// point dragged, a polyline's vertex dragged, and the commands that start them.
#include "elementi/shapetools.h"
#include "elementi/tooltrack.h"

#include "../dialogs/desktop_fixture.h"
#include "dialogs/dialogsettings.h"
#include "input/drawer.h"
#include "input/inputsettings.h"
#include "input/pointinput.h"
#include "input/ucs.h"
#include "fGraf3D/3dSystems.h"
#include "shell/commands.h"
#include "shell/alerts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace inject = platform::inject;
constexpr int32_t kEsc = 27;

class ShapeToolsTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        AimClicksAtTheToolsView();
        Face[0].grid0 = 50;
        Face[0].grid1 = 100;
    }
    static void ExpectSameAxis(float ax, float ay, float az, float bx, float by, float bz) {
        EXPECT_NEAR(ax, bx, 1e-4f);
        EXPECT_NEAR(ay, by, 1e-4f);
        EXPECT_NEAR(az, bz, 1e-4f);
    }
};

TEST_F(ShapeToolsTest, AFaceDrawnByClicksEqualsTheFaceOfTheTable) {
    const Point3D corners[] = {{0, 0, 0}, {300, 0, 0}, {300, 200, 0}, {0, 200, 0}};
    for (const Point3D &p : corners)
        ClickAt(p);
    ClickAt(corners[0]); // closes the outline on its first vertex
    inject::key(kEsc);
    EXPECT_EQ(NewFace(), -6);
    EXPECT_EQ(inject::pending(), 0);
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    ExpectPositions(Face[1].vertices, {corners[0], corners[1], corners[2], corners[3]});
    EXPECT_EQ(Face[1].vis, 1);
    ExpectNear({Face[1].ucs.OX, Face[1].ucs.OY, Face[1].ucs.OZ}, {150, 100, 0}); // the centroid

    const int32_t t = MakeFace({Pt(0, 0, 0), Pt(300, 0, 0), Pt(300, 200, 0), Pt(0, 200, 0)});
    ASSERT_EQ(t, 2);
    for (int k = 1; k <= 4; ++k)
        ExpectNear(P(Face[1].vertices[k]), P(Face[t].vertices[k]));
    const Sys3D &a = Face[1].ucs, &b = Face[t].ucs;
    ExpectSameAxis(a.ZX, a.ZY, a.ZZ, b.ZX, b.ZY, b.ZZ);
    ExpectSameAxis(a.XX, a.XY, a.XZ, b.XX, b.XY, b.XZ);
}

// A double click after two vertices is ignored; after three it ends the face without its point.
TEST_F(ShapeToolsTest, ADoubleClickEndsAFaceOnlyAfterThreeVertices) {
    ClickAt({0, 0, 0});
    ClickAt({200, 0, 0});
    ClickAt({200, 0, 0}); // a double click on the second vertex: ignored
    ClickAt({200, 200, 0});
    ClickAt({200, 200, 0}); // ends the face
    inject::key(kEsc);
    EXPECT_EQ(NewFace(), -6);
    ASSERT_EQ(NFace, 1);
    ExpectPositions(Face[1].vertices, {{0, 0, 0}, {200, 0, 0}, {200, 200, 0}});

    // Esc halfway leaves no face and no stray point.
    const int32_t points = NPunt;
    ClickAt({0, 300, 0});
    ClickAt({100, 300, 0});
    inject::key(kEsc);
    EXPECT_EQ(NewFace(), -6);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NPunt, points);
}

TEST_F(ShapeToolsTest, AWallRaisedByTheExtrusionVector) {
    const Point3D kept = Extr;
    Extr = Point3D{0, 0, 300};
    ClickAt({0, 0, 0});
    ClickAt({500, 0, 0});
    inject::key(kEsc);
    EXPECT_EQ(NewWall(), -6);
    ASSERT_EQ(NFace, 1);
    ExpectPositions(Face[1].vertices, {{0, 0, 300}, {500, 0, 300}, {500, 0, 0}, {0, 0, 0}});
    ExpectNear({Face[1].ucs.OX, Face[1].ucs.OY, Face[1].ucs.OZ}, {250, 0, 0});
    ExpectSameAxis(Face[1].ucs.ZX, Face[1].ucs.ZY, Face[1].ucs.ZZ, 0, 1, 0);
    Extr = kept;
}

TEST_F(ShapeToolsTest, AHoleCutIntoAFaceAndReshaped) {
    const int32_t f = MakeSquareFace(0, 0, 400);
    MaskLayerZone();
    DrawView(View, 1);
    Select(kKindFace, {f});
    // A click outside the face is ignored; the outline closes on its first vertex.
    ClickAt({450, 100, 0});
    const Point3D corners[] = {{100, 100, 0}, {300, 100, 0}, {300, 300, 0}, {100, 300, 0}};
    for (const Point3D &p : corners)
        ClickAt(p);
    ClickAt(corners[0]);
    EXPECT_EQ(NewHole(), -6);
    EXPECT_EQ(inject::pending(), 0);
    ASSERT_EQ(NHole, 1);
    EXPECT_EQ(Hole[1].ownN, f);
    EXPECT_EQ(Face[f].holes[0], 1);
    ExpectPositions(Hole[1].vertices, {corners[0], corners[1], corners[2], corners[3]});
    EXPECT_EQ(ucsN, f) << "the face is the user coordinate system";

    // Its third corner dragged out to (350, 350), then Esc.
    ResizeActiveH(kKindFace, 0);
    Select(kKindHole, {1});
    ClickAt(corners[2]);
    ClickAt({350, 350, 0});
    inject::key(kEsc);
    EXPECT_EQ(ReshapeHole(1), -6);
    EXPECT_EQ(inject::pending(), 0);
    ExpectPositions(Hole[1].vertices, {corners[0], corners[1], {350, 350, 0}, corners[3]});

    // With no face selected the tool only beeps.
    ResizeActiveH(kKindHole, 0);
    const int beeps = BeepCount();
    EXPECT_EQ(NewHole(), -6);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(NHole, 1);
}

// The area an outline encloses in a plane, measured in that plane's coordinates.
TEST_F(ShapeToolsTest, TheAreaOfAnOutlineInItsPlane) {
    Sys3D tilted{};
    const Point3D o{0, 0, 0}, x{100, 0, 0}, y{0, 100, 100};
    ASSERT_EQ(SetLocUCS(&tilted, &o, &x, &y), 1);
    Sys3D flat{};
    UcsToIdentity(&flat);
    struct Case {
        std::vector<Point3D> points;
        const Sys3D *plane;
        double area;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}, &flat, 20000.0},
        {{{0, 0, 0}, {200, 0, 0}, {200, 0, 0}}, &flat, 0.0},
        {{{0, 0, 0}, {100, 0, 0}, {300, 0, 0}, {200, 0, 0}}, &flat, 0.0}, // all on one line
        {{{0, 0, 0}, {100, 0, 0}, {100, 100, 100}, {0, 100, 100}}, &tilted, 100.0 * 100.0 * std::sqrt(2.0)},
        {{{0, 0, 0}, {100, 0, 0}}, &flat, 0.0},
    };
    for (const Case &c : cases) {
        uint16_t list[8] = {static_cast<uint16_t>(c.points.size())};
        for (std::size_t k = 0; k < c.points.size(); ++k)
            list[k + 1] = static_cast<uint16_t>(Pt(c.points[k].x, c.points[k].y, c.points[k].z));
        EXPECT_NEAR(OutlineArea(list, *c.plane), c.area, 0.01) << c.points.size() << " points";
    }
}

// An outline on one line of the face's plane (what coordinates meant for another plane give) is
// refused with a message, leaving no hole and no stray point; a face outline the same.
TEST_F(ShapeToolsTest, AnOutlineThatEnclosesNoAreaIsRefused) {
    const int32_t f = MakeSquareFace(0, 0, 400);
    MaskLayerZone();
    DrawView(View, 1);
    Select(kKindFace, {f});
    const int32_t points = NPunt;
    const int alerts = AlertCount();
    for (const Point3D &p :
         {Point3D{100, 100, 0}, Point3D{200, 100, 0}, Point3D{300, 100, 0}, Point3D{100, 100, 0}})
        ClickAt(p);
    EXPECT_EQ(NewHole(), -6);
    EXPECT_EQ(inject::pending(), 0);
    EXPECT_EQ(NHole, 0);
    EXPECT_EQ(Face[f].holes[0], 0);
    EXPECT_EQ(AlertCount(), alerts + 1);
    EXPECT_STREQ(LastAlertKey(), "NoAreaOutline");
    EXPECT_EQ(NPunt, points);

    // The face tool refuses such an outline and goes on with the next face.
    ResizeActiveH(kKindFace, 0);
    DoUCS(0);
    for (const Point3D &p :
         {Point3D{50, 50, 0}, Point3D{150, 50, 0}, Point3D{250, 50, 0}, Point3D{50, 50, 0}})
        ClickAt(p);
    const Point3D corners[] = {{50, 150, 0}, {150, 150, 0}, {150, 250, 0}};
    for (const Point3D &p : corners)
        ClickAt(p);
    ClickAt(corners[2]); // a double click ends the face
    inject::key(kEsc);
    EXPECT_EQ(NewFace(), -6);
    EXPECT_EQ(AlertCount(), alerts + 2);
    ASSERT_EQ(NFace, f + 1);
    ExpectPositions(Face[f + 1].vertices, {corners[0], corners[1], corners[2]});
}

// A tool whose subject went away (the hole tool's face no longer selected, or the coordinate
// system no longer the face's) ends as on Esc at the next event, whatever that event is.
TEST_F(ShapeToolsTest, TrackingEndsWhenItsSubjectGoesAway) {
    MaskLayerZone();
    DrawView(View, 1);
    ClickAt({100, 100, 0});
    bool valid = false;
    ToolTrack t;
    t.flags = kPickOnPlane;
    t.stillValid = [&valid] { return valid; };
    Point3D p;
    EXPECT_EQ(Tool_Track(kCursorOnPlane, "Help16", t, &p), -6);
    // Still valid: a click is taken (elsewhere, so that it is no double click with the first).
    valid = true;
    ClickAt({300, 300, 0});
    EXPECT_EQ(Tool_Track(kCursorOnPlane, "Help16", t, &p), -1);
    EXPECT_EQ(inject::pending(), 0);
}

TEST_F(ShapeToolsTest, AFaceReshapedByDraggingAVertex) {
    const int32_t f = MakeSquareFace(0, 0, 200);
    Face[f].grid0 = 50;
    Face[f].grid1 = 100;
    MaskLayerZone();
    DrawView(View, 1);
    Select(kKindFace, {f});
    ClickAt({200, 200, 0});
    ClickAt({250, 300, 0});
    inject::key(kEsc);
    EXPECT_EQ(ReshapeFace(f), -6);
    ExpectPositions(Face[f].vertices, {{0, 0, 0}, {200, 0, 0}, {250, 300, 0}, {0, 200, 0}});
    EXPECT_EQ(Changed, 1);
}

TEST_F(ShapeToolsTest, ALuminaireReshapedByDraggingItsAimingPoint) {
    if (Sorg[0].CAND == 0) {
        ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
    }
    Sorg[0].BsizeX = 60;
    Sorg[0].BsizeY = 30;
    Sorg[0].BsizeZ = 10;
    const Point3D pts[3] = {{200, 200, 300}, {0, 0, 0}, {300, 200, 300}};
    ASSERT_EQ(BuildSorg(Sorg[0], pts), 1);
    MaskLayerZone();
    DrawView(View, 1);
    Select(kKindSorg, {1});
    ClickAt({0, 0, 0});
    ClickAt({100, -100, 0});
    EXPECT_EQ(ReshapeSorg(1), 1);
    ASSERT_EQ(NSorg, 1);
    EXPECT_EQ(Selected(kKindSorg), std::vector<int32_t>{1});
    ExpectNear(P(Sorg[1].Bn0), pts[0]);
    ExpectNear(P(Sorg[1].Bn1), {100, -100, 0});
    EXPECT_EQ(Changed, 1);

    inject::key(kEsc);
    EXPECT_EQ(ReshapeSorg(1), 0);
    ExpectNear(P(Sorg[1].Bn1), {100, -100, 0});
}

TEST_F(ShapeToolsTest, APolylineReshapedLosesItsArc) {
    const int32_t p = MakePlin({Pt(0, 0, 0), Pt(200, 0, 0), Pt(200, 200, 0)});
    Plin[p].rx = Plin[p].ry = 100;
    MaskLayerZone();
    DrawView(View, 1);
    Select(kKindPlin, {p});
    // The middle vertex dragged, then a new vertex on the first segment.
    ClickAt({200, 0, 0});
    ClickAt({300, 0, 0});
    ClickAt({100, 0, 0});
    ClickAt({100, -100, 0});
    inject::key(kEsc);
    EXPECT_EQ(ReshapePlin(p), -6);
    ExpectPositions(Plin[p].vertices, {{0, 0, 0}, {100, -100, 0}, {300, 0, 0}, {200, 200, 0}});
    EXPECT_EQ(Plin[p].rx, 0);
    EXPECT_EQ(Plin[p].ry, 0);
}

TEST_F(ShapeToolsTest, TheMenuAndPaletteStartTheTools) {
    // A triangle whose centroid (100, 50) lies on the snap grid of its own plane.
    ClickAt({0, 0, 0});
    ClickAt({150, 0, 0});
    ClickAt({150, 150, 0});
    ClickAt({150, 150, 0});
    inject::key(kEsc);
    Alerts_Reset();
    AppCommandHandler(platform::fourCharCode("ffac"), 0, 0);
    ASSERT_EQ(NFace, 1);
    EXPECT_STREQ(LastAlertKey(), "");

    // Reshape of the face from the Modify menu: a vertex dragged (its first click is no second
    // click of the double click above).
    EventPump_Reset();
    Select(kKindFace, {1});
    ClickAt({150, 150, 0});
    ClickAt({200, 200, 0});
    inject::key(kEsc);
    AppCommandHandler(platform::fourCharCode("MRSH"), 0, 0);
    ExpectPositions(Face[1].vertices, {{0, 0, 0}, {150, 0, 0}, {200, 200, 0}});
    EXPECT_STREQ(LastAlertKey(), "");
}

} // namespace
