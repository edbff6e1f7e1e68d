// The 3D pen on a recording canvas: pen bookkeeping, the drawing order of polylines, clipped
// segments, and a small wireframe compared as a display-list dump.
#include "fGraf3D/3dXFDrawing.h"

#include "geometry_testing.h"
#include "platform/canvas.h"
#include "support/colour.h"

#include <string>

namespace {

class PenTest : public Graf3DTest {
protected:
    void SetUp() override {
        Graf3DTest::SetUp();
        // 600 x 400 window, eye 1000 in front of the model origin, 500 pixels perspective constant.
        platform::setCurrentCanvas(&list);
        thePort3D.eyeIN = {0, 0, 1000};
        InitGraf3D(&thePort3D);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
    }
    platform::DisplayList list{Rect{0, 0, 400, 600}};
};

TEST_F(PenTest, InitGraf3DTakesTheSurfaceBounds) {
    EXPECT_EQ(thePort3D.vRect.right, 600);
    EXPECT_EQ(thePort3D.vRect.bottom, 400);
    EXPECT_EQ(thePort3D.centerX, 300);
    EXPECT_EQ(thePort3D.centerY, 200);
}

TEST_F(PenTest, PenKeepsTheUntransformedPoint) {
    Move3D(1, 2, 3);
    Move3D(1, 2, 3);
    EXPECT_TRUE(PointNear(thePort3D.pen, {2, 4, 6}, 0));
    Sys3D shifted;
    UcsToIdentity(&shifted);
    Translate(&shifted, 100, 0, 1000);
    xfMoveTo3D(5, 6, 7, &shifted);
    EXPECT_TRUE(PointNear(thePort3D.pen, {5, 6, 7}, 0));
    // (2, 4, 6) is the eye point (2, 4, 1006): row 200 + 4 * 500 / 1006 = 201.99, cut to 201.
    // (5, 6, 7) in the shifted system is the eye point (105, 6, 1007): pixel 300 + 105 * 500 / 1007.
    EXPECT_EQ(list.dump(), "moveTo 300 200\nmoveTo 300 201\nmoveTo 352 202\n");
    Line3D(-5, -6, -7);
    EXPECT_TRUE(PointNear(thePort3D.pen, {0, 0, 0}, 0));
}

TEST_F(PenTest, DrawLineClipsAndStillMovesThePen) {
    // Both ends right of the pyramid (x > |z| in eye coordinates): nothing drawn.
    EXPECT_EQ(DrawLine3D(2000, 0, 0, 3000, 10, 0), 0);
    EXPECT_TRUE(PointNear(thePort3D.pen, {3000, 10, 0}, 0));
    EXPECT_EQ(list.size(), 0u);
    // Half in view: drawn to the clipped end (eye x = z = 1000 -> pixel 800).
    EXPECT_EQ(DrawLine3D(0, 0, 0, 3000, 0, 0), 1);
    EXPECT_EQ(list.dump(), "moveTo 300 200\nlineTo 800 200\n");
    EXPECT_TRUE(PointNear(thePort3D.pen, {3000, 0, 0}, 0));
}

TEST_F(PenTest, PolylineDrawsItsSegmentsFromTheLast) {
    const Point3D pts[3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    xfPolyline3D(3, pts, &thePort3D.sys);
    EXPECT_EQ(list.dump(), "moveTo 350 200\nlineTo 350 250\nmoveTo 300 200\nlineTo 350 200\n");
    EXPECT_TRUE(PointNear(thePort3D.pen, {100, 100, 0}, 0));
    list.clear();
    xfPolyline3D(1, pts, &thePort3D.sys);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(PointNear(thePort3D.pen, {0, 0, 0}, 0));
    xfPolyline3D(0, pts, &thePort3D.sys); // refused, not read before the array
    EXPECT_TRUE(PointNear(thePort3D.pen, {0, 0, 0}, 0));
}

TEST_F(PenTest, CubeWireframe) {
    // A 100 cm cube around the origin: its front face (z = -50) lies 950 from the eye and spans
    // +-26.3 pixels, its back face (z = +50) 1050 from the eye and +-23.8 pixels.
    const CGDC red{1, 0, 0};
    CGDCForeColor(&red, 1);
    MoveTo3D(-50, -50, -50);
    LineTo3D(50, -50, -50);
    Line3D(0, 100, 0);
    LineToPt3D(new (&thePort3D.pen) Point3D{-50, 50, -50}); // the pen may be the argument
    Line3D(0, -100, 0);
    const Point3D back[5] = {{-50, -50, 50}, {50, -50, 50}, {50, 50, 50}, {-50, 50, 50}, {-50, -50, 50}};
    xfPolyline3D(5, back, &thePort3D.sys);
    for (float x : {-50.0f, 50.0f})
        for (float y : {-50.0f, 50.0f})
            DrawLine3D(x, y, -50, x, y, 50);
    const CGDC overlit{1.5f, 0.2f, 0.2f};
    CGDCForeColor(&overlit, 1);
    Draw3D(0, 0, 0);
    EXPECT_EQ(list.dump(), "foreColor ffff 0000 0000\n"
                           "moveTo 273 173\n"
                           "lineTo 326 173\n"
                           "lineTo 326 226\n"
                           "lineTo 273 226\n"
                           "lineTo 273 173\n"
                           "moveTo 276 223\n"
                           "lineTo 276 176\n"
                           "moveTo 323 223\n"
                           "lineTo 276 223\n"
                           "moveTo 323 176\n"
                           "lineTo 323 223\n"
                           "moveTo 276 176\n"
                           "lineTo 323 176\n"
                           "moveTo 273 173\n"
                           "lineTo 276 176\n"
                           "moveTo 273 226\n"
                           "lineTo 276 223\n"
                           "moveTo 326 173\n"
                           "lineTo 323 176\n"
                           "moveTo 326 226\n"
                           "lineTo 323 223\n"
                           "foreColor ffff ffff ffff\n"
                           "moveTo 300 200\n"
                           "lineTo 300 200\n");
}

TEST_F(PenTest, WithoutASurfaceOnlyThePenMoves) {
    platform::setCurrentCanvas(nullptr);
    LineTo3D(1, 2, 3);
    EXPECT_EQ(DrawLine3D(0, 0, 0, 10, 0, 0), 1);
    const CGDC c{0.5f, 0.5f, 0.5f};
    CGDCForeColor(&c, 1);
    EXPECT_TRUE(PointNear(thePort3D.pen, {10, 0, 0}, 0));
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(PenTest, PenColourFromFloatColour) {
    struct {
        CGDC c;
        float k;
        const char *dump;
    } cases[] = {
        {{0.5f, 0.25f, 0}, 1, "foreColor 7fff 3fff 0000\nbackColor 7fff 3fff 0000\n"},
        {{0.5f, 0.25f, 0}, 2, "foreColor ffff 7fff 0000\nbackColor ffff 7fff 0000\n"},
        {{1, 1, 1}, 1, "foreColor ffff ffff ffff\nbackColor ffff ffff ffff\n"},
        {{1.01f, 0, 0}, 0.1f, "foreColor ffff ffff ffff\nbackColor ffff ffff ffff\n"},
        {{0.9f, 0.9f, 0.9f}, 4, "foreColor ffff ffff ffff\nbackColor ffff ffff ffff\n"},
    };
    for (const auto &c : cases) {
        list.clear();
        CGDCForeColor(&c.c, c.k);
        CGDCBackColor(&c.c, c.k);
        EXPECT_EQ(list.dump(), c.dump) << c.c.r << " k " << c.k;
    }
}

} // namespace
