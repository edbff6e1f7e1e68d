// The drawing tools in the main view, driven by scripted clicks and keys offscreen: a line drawn
// by two clicks, a line's end reshaped twice, a polyline closed by a double click on its first
// point, a camera placed, an arc from three points, a line offset by a picked distance (the worked
// examples of the offset), and the extend tool trimming a crossing line back to a reference line.
#include "elementi/drawtools.h"

#include "../dialogs/desktop_fixture.h"
#include "elementi/arcs.h"
#include "input/inputsettings.h"
#include "input/pointinput_testhooks.h"

#include <gtest/gtest.h>

namespace {

namespace inject = platform::inject;
constexpr int32_t kReturn = 13;
constexpr int32_t kEsc = 27;

class DrawToolsTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The cursor snaps to 50 cm so that a click lands on the point it aims at.
        snapON = 0;
        snap[0] = 50;
        PointInput_Reset();
    }
    void TearDown() override {
        PointInput_Reset();
        DesktopTest::TearDown();
    }
    static void ExpectAt(int32_t point, const Point3D &want) {
        const Point3D p = P(point);
        EXPECT_NEAR(p.x, want.x, 0.01f);
        EXPECT_NEAR(p.y, want.y, 0.01f);
        EXPECT_NEAR(p.z, want.z, 0.01f);
    }
};

TEST_F(DrawToolsTest, ALineByTwoClicks) {
    ClickAt({0, 0, 0});
    ClickAt({200, 100, 0});
    inject::key(kEsc);
    EXPECT_EQ(NewLine(), 0);
    EXPECT_EQ(inject::pending(), 0);
    ASSERT_EQ(NLin_, 1);
    ExpectAt(Lin_[1].n0, {0, 0, 0});
    ExpectAt(Lin_[1].n1, {200, 100, 0});
    EXPECT_EQ(Lin_[1].vis, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
}

// Reshaping a line moves one end to a new point, which is shown at once: the same end can be
// picked again on the screen and moved a second time without a redraw of the layers.
TEST_F(DrawToolsTest, AReshapedEndIsShownAndCanBeReshapedAgain) {
    AimClicksAtTheToolsView();
    const int32_t fixed = Pt(0, 0, 0);
    const int32_t l = MakeLine(fixed, Pt(200, 100, 0));
    ASSERT_EQ(l, 1);
    MaskLayerZone();
    DrawView(View, 1);
    const int32_t before = NPunt;
    ClickAt({200, 100, 0});
    ClickAt({300, 150, 0});
    EXPECT_EQ(ReshapeLine(l), 1);
    EXPECT_EQ(Lin_[l].n0, fixed);
    ExpectAt(Lin_[l].n1, {300, 150, 0});
    ASSERT_EQ(Lin_[l].n1, before + 1) << "the new end is a new point";
    EXPECT_EQ(PtON[static_cast<std::size_t>(Lin_[l].n1)], 1) << "the new end is a visible snap target";

    EventPump_Reset(); // the next click on the same place is no second click of a double click
    ClickAt({300, 150, 0});
    ClickAt({350, 50, 0});
    EXPECT_EQ(ReshapeLine(l), 1);
    EXPECT_EQ(inject::pending(), 0);
    EXPECT_EQ(Lin_[l].n0, fixed);
    ExpectAt(Lin_[l].n1, {350, 50, 0});
    EXPECT_EQ(UndoSnapshotCount(), 2);
}

TEST_F(DrawToolsTest, TwoClicksOnOnePointMakeNoLineAndEndTheTool) {
    ClickAt({100, 0, 0});
    ClickAt({100, 0, 0});
    EXPECT_EQ(NewLine(), 0);
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(DrawToolsTest, APolylineClosedByADoubleClickOnItsFirstPoint) {
    const Point3D square[] = {{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {0, 200, 0}};
    for (const Point3D &p : square)
        ClickAt(p);
    ClickAt(square[0]);
    ClickAt(square[0]); // the second click of the double click
    inject::key(kEsc);
    EXPECT_EQ(NewPlin(), 0);
    EXPECT_EQ(inject::pending(), 0);
    ASSERT_EQ(NPlin, 1);
    const PLIN &p = Plin[1];
    ASSERT_EQ(p.vertices[0], 5);
    for (int k = 0; k < 4; ++k)
        ExpectAt(p.vertices[k + 1], square[k]);
    EXPECT_EQ(p.vertices[5], p.vertices[1]) << "closed on its own first point";
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

TEST_F(DrawToolsTest, APolylineEndedByReturnAndOneCancelledHalfway) {
    ClickAt({0, 0, 0});
    ClickAt({100, 0, 0});
    inject::key(kReturn); // takes the cursor's point once more: (100, 0, 0)
    inject::key(kEsc);    // cancels the polyline
    EXPECT_EQ(NewPlin(), 0);
    EXPECT_EQ(NPlin, 0);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(DrawToolsTest, ACameraAtAClickedPosition) {
    ClickAt({300, 100, 0});
    EXPECT_EQ(NewCamr(), -4);
    ASSERT_EQ(NCamr, 1);
    ExpectAt(Camr[1].eye, {300, 100, 0});
    EXPECT_FLOAT_EQ(Camr[1].ucs.OX, 300);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    inject::key(kEsc);
    EXPECT_EQ(NewCamr(), -6);
    EXPECT_EQ(NCamr, 1);
}

TEST_F(DrawToolsTest, AnArcByThreePoints) {
    Plin[0].rx = Plin[0].ry = Plin[0].ang = 0;
    PolygonEdgeNum = 4;
    const Point3D pts[3] = {{0, 0, 0}, {100, 0, 0}, {0, 50, 0}};
    PointInput_AnswerNext3Points(pts);
    EXPECT_EQ(NewArc_(), 0);
    ASSERT_EQ(NPlin, 1);
    EXPECT_EQ(Plin[1].vertices[0], 7);
    ExpectAt(Plin[1].vertices[2], {100, 0, 0});
    ExpectAt(Plin[1].vertices[6], {0, 100, 0});
}

// The offset's worked examples: (100, 100, 0)-(200, 100, 0) picked at y = 50 in its frame gives
// the line at y = 50 (the frame's Y axis points to the world origin); a line through the origin
// cannot be offset.
TEST_F(DrawToolsTest, AnOffsetByAPickedDistance) {
    const int32_t l = MakeLine(Pt(100, 100, 0), Pt(200, 100, 0));
    MaskLayerZone();
    DrawView(View, 1);
    ClickAt({150, 50, 0});
    EXPECT_EQ(OffsetLine(l), 1);
    ASSERT_EQ(NLin_, 2);
    ExpectAt(Lin_[2].n0, {100, 50, 0});
    ExpectAt(Lin_[2].n1, {200, 50, 0});
    EXPECT_EQ(ucsN, -1) << "the line's frame stays the user coordinate system";

    const int32_t through = MakeLine(Pt(-100, 0, 0), Pt(100, 0, 0));
    const int beeps = BeepCount();
    EXPECT_EQ(OffsetLine(through), 0);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(NLin_, 3);
}

TEST_F(DrawToolsTest, APolylineOffsetByAPickedDistance) {
    const int32_t p = MakePlin({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0)});
    MaskLayerZone();
    DrawView(View, 1);
    // The frame is the world XY plane here: y = 10 in it is 10 cm to the left of the first segment.
    snap[0] = 10;
    ClickAt({50, 10, 0});
    EXPECT_EQ(OffsetPlin(p), 1);
    ASSERT_EQ(NPlin, 2);
    ASSERT_EQ(Plin[2].vertices[0], 3);
    ExpectAt(Plin[2].vertices[1], {0, 10, 0});
    ExpectAt(Plin[2].vertices[2], {90, 10, 0});
    ExpectAt(Plin[2].vertices[3], {90, 100, 0});
}

// The extend tool: a line crossing the reference line has its clicked end moved back to the
// crossing; Esc ends the tool.
TEST_F(DrawToolsTest, TheExtendToolTrimsACrossingLine) {
    const int32_t ref = MakeLine(Pt(0, 0, 0), Pt(0, 400, 0));
    const int32_t crossing = MakeLine(Pt(-200, 100, 0), Pt(200, 100, 0));
    MaskLayerZone();
    DrawView(View, 1);
    // Near the end (200, 100): that end moves.
    ClickAt({180, 100, 0});
    inject::key(kEsc);
    EXPECT_EQ(IntersectLine2Line(ref), 0);
    EXPECT_EQ(inject::pending(), 0);
    ExpectAt(Lin_[crossing].n0, {-200, 100, 0});
    ExpectAt(Lin_[crossing].n1, {0, 100, 0});
}

} // namespace
