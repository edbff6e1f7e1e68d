// The painted 3D view: nearer patches cover farther ones whatever the order of the faces, a
// glazed pane darkens what shows through it while a void hole lets it show as it is, and the
// patches take the colours of the results. Checked at pixels of a raster.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "input/visibility.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "view/view.h"
#include "view/viewparts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kFarColour = 200, kNearColour = 20, kPaneColour = 100, kBackColour = 250;

class ViewAllTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        for (int k = 0; k < 256; ++k)
            PaletR[k] = RGBColor{uint16_t(k * 256), uint16_t(0xFFFF - k * 256), uint16_t(0x8000)};
        BckgColor = kBackColour;
        LookAtPlaneZ0(1000);
        thePort3D3 = thePort3D;
        // The near face first: painting in face order would let the far one cover it.
        near_ = FaceAt(40, 40, -100, 120, kNearColour);
        far_ = FaceAt(0, 0, 0, 200, kFarColour);
        MakeHole(near_, {Pt(60, 60, -100), Pt(90, 60, -100), Pt(90, 140, -100), Pt(60, 140, -100)},
                 kPaneColour + 1);
        MakeHole(near_, {Pt(110, 60, -100), Pt(140, 60, -100), Pt(140, 140, -100), Pt(110, 140, -100)}, 0);
        MaskLayerZone();
    }

    static int32_t FaceAt(float x, float y, float z, float s, int32_t col) {
        const int32_t f = MakeFace({Pt(x, y, z), Pt(x + s, y, z), Pt(x + s, y + s, z), Pt(x, y + s, z)});
        Face[f].colUP = Face[f].colDN = col;
        Face[f].grid0 = Face[f].grid1 = 20;
        return f;
    }

    // The pixel of model point (x, y, z): perspective from 1000 cm, constant 500.
    RGBColor At(float x, float y, float z) const {
        const float depth = 1000.0f + z;
        return raster.pixel(static_cast<int>(300.0f + 500.0f * x / depth),
                            static_cast<int>(200.0f + 500.0f * y / depth));
    }

    void Paint(int32_t flags) {
        platform::CurrentCanvasScope scope(raster);
        DrawView(flags, 0);
    }

    int32_t near_ = 0, far_ = 0;
    platform::RasterCanvas raster{600, 400};
};

::testing::AssertionResult Near(const RGBColor &got, const RGBColor &want) {
    const auto off = [](int a, int b) { return std::abs(a - b) > 0x101; };
    if (off(got.red, want.red) || off(got.green, want.green) || off(got.blue, want.blue))
        return ::testing::AssertionFailure() << std::hex << got.red << " " << got.green << " " << got.blue
                                             << " not " << want.red << " " << want.green << " " << want.blue;
    return ::testing::AssertionSuccess();
}

RGBColor Min(const RGBColor &a, const RGBColor &b) {
    return RGBColor{std::min(a.red, b.red), std::min(a.green, b.green), std::min(a.blue, b.blue)};
}

TEST_F(ViewAllTest, NearPatchHidesTheFarOneAndAGlazedPaneDarkens) {
    Paint(kViewPaintedResults);
    EXPECT_TRUE(Near(At(10, 10, 0), PaletR[kFarColour]));
    EXPECT_TRUE(Near(At(50, 150, -100), PaletR[kNearColour]));
    // Through the void hole the far face as it is; through the glazed one darkened by the pane.
    EXPECT_TRUE(Near(At(125, 100, -100), PaletR[kFarColour]));
    EXPECT_TRUE(Near(At(75, 100, -100), Min(PaletR[kFarColour], PaletR[kPaneColour])));
    EXPECT_TRUE(Near(raster.pixel(5, 5), PaletR[kBackColour]));
}

TEST_F(ViewAllTest, NothingToPaintWithoutThePaintedOrOutlinedBits) {
    platform::DisplayList list(Rect{0, 0, 400, 600});
    platform::CurrentCanvasScope scope(list);
    View = 0;
    EXPECT_EQ(ViewAll(), 0);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(ViewAllTest, OutlinedAloneFillsWithTheBackgroundAndFramesInBlack) {
    Paint(kViewOutlined);
    EXPECT_TRUE(Near(At(51, 151, -100), PaletR[kBackColour]));
    EXPECT_TRUE(Near(At(10, 10, 0), PaletR[kBackColour]));
}

TEST_F(ViewAllTest, PatchesTakeTheFalseColourOfTheirResults) {
    ASSERT_EQ(DimVectors(0), 1);
    // Every cell of the far face lit at 300 lx, of the near one at 700 lx.
    for (int32_t f : {far_, near_}) {
        const FACE &face = Face[f];
        for (int32_t k = 1; k <= face.columns * face.rows; ++k) {
            const float lx = f == far_ ? 300.0f : 700.0f;
            Lux0[static_cast<std::size_t>(face.offset + k)] = CGDC{lx, lx, lx};
            Lux0[static_cast<std::size_t>(face.offset + k + LuxDownOffset())] = CGDC{lx, lx, lx};
        }
    }
    NReflex = 1;
    Treshold = 0;
    Saturation = 1000;
    spectreMap = 0;
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    Paint(kViewPaintedResults);
    // Reflecting faces show their reflected light: the palette colour's luminance weights it, so
    // the index is that of the cell's own false colour.
    EXPECT_TRUE(
        Near(At(10, 10, 0),
             spectreC[static_cast<std::size_t>(IndexFalseColor(0, Face[far_].offset + 1, kFarColour))]));
    EXPECT_TRUE(
        Near(At(50, 150, -100),
             spectreC[static_cast<std::size_t>(IndexFalseColor(0, Face[near_].offset + 1, kNearColour))]));
}


// A closed box room 600 x 500 x 300 cm seen from inside, from an eye 2 cm from two walls just under
// the ceiling: the painted view covers every pixel of the picture (all of it lies inside the
// room), and the line view draws only the parts of the room's edges in front of the eye.
class ViewFromInsideTest : public ModelTest {
protected:
    static constexpr int kWidth = 300, kHeight = 200;
    static constexpr float kZoom = 140.0f;

    void SetUp() override {
        ModelTest::SetUp();
        for (int k = 0; k < 256; ++k)
            PaletR[k] = RGBColor{uint16_t(k * 256), uint16_t(0xFFFF - k * 256), uint16_t(0x8000)};
        BckgColor = kBackColour;
        const float X = 600, Y = 500, Z = 300;
        const int32_t p[8] = {Pt(0, 0, 0), Pt(X, 0, 0), Pt(X, Y, 0), Pt(0, Y, 0),
                              Pt(0, 0, Z), Pt(X, 0, Z), Pt(X, Y, Z), Pt(0, Y, Z)};
        const int quads[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
        for (const auto &q : quads) {
            const int32_t f = MakeFace({p[q[0]], p[q[1]], p[q[2]], p[q[3]]});
            ASSERT_GT(f, 0);
            Face[f].colUP = Face[f].colDN = kFarColour;
            Face[f].grid0 = Face[f].grid1 = 50;
        }
        for (int k = 0; k < 4; ++k) {
            edges_.push_back({PtWd[std::size_t(p[k])], PtWd[std::size_t(p[(k + 1) % 4])]});
            edges_.push_back({PtWd[std::size_t(p[k + 4])], PtWd[std::size_t(p[(k + 1) % 4 + 4])]});
            edges_.push_back({PtWd[std::size_t(p[k])], PtWd[std::size_t(p[k + 4])]});
        }
        MaskLayerZone();
    }

    void LookFrom(Point3D eye, Point3D target) {
        thePort3D = PortLookingAt(eye, target, Rect{0, 0, kHeight, kWidth}, kZoom);
        thePort3D3 = thePort3D;
    }

    // Distance in pixels from pixel (h, v) to the picture of the nearest room edge's part in front
    // of the eye.
    double ToNearestEdge(double h, double v) const {
        double best = 1e30;
        for (const auto &e : edges_) {
            Point3D a, b;
            Transform(e[0].x, e[0].y, e[0].z, &a);
            Transform(e[1].x, e[1].y, e[1].z, &b);
            constexpr double kFront = 0.01;
            if (a.z < kFront && b.z < kFront) continue;
            const auto cut = [](Point3D &p, const Point3D &q) {
                const double t = (kFront - p.z) / (double(q.z) - p.z);
                p = Point3D{float(p.x + t * (q.x - p.x)), float(p.y + t * (q.y - p.y)), float(kFront)};
            };
            if (a.z < kFront) cut(a, b);
            if (b.z < kFront) cut(b, a);
            const double ax = thePort3D.centerX + double(kZoom) * a.x / a.z;
            const double ay = thePort3D.centerY + double(kZoom) * a.y / a.z;
            const double bx = thePort3D.centerX + double(kZoom) * b.x / b.z;
            const double by = thePort3D.centerY + double(kZoom) * b.y / b.z;
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((h - ax) * dx + (v - ay) * dy) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(h - (ax + t * dx), v - (ay + t * dy)));
        }
        return best;
    }

    std::vector<std::array<Point3D, 2>> edges_;
};

// Eyes close to walls, the floor and the ceiling, looking into the room, down, up and sideways.
const Point3D kInsideEyes[][2] = {
    {{2, 2, 280}, {600, 500, 0}},    // the corner under the ceiling, towards the far floor corner
    {{2, 250, 150}, {600, 250, 150}}, // against a wall, straight across the room
    {{300, 2, 298}, {300, 500, 0}},  // under the ceiling at a wall, down across the room
    {{590, 490, 5}, {0, 0, 300}},    // the far floor corner, up towards the ceiling corner
    {{300, 250, 150}, {600, 260, 160}}, // the middle, towards a wall
};

TEST_F(ViewFromInsideTest, PaintedViewLeavesNoPixelOfTheRoomUnpainted) {
    for (const auto &eye : kInsideEyes) {
        LookFrom(eye[0], eye[1]);
        platform::RasterCanvas raster{kWidth, kHeight};
        {
            platform::CurrentCanvasScope scope(raster);
            DrawView(kViewPaintedResults, 0);
        }
        int unpainted = 0;
        for (int v = 0; v < kHeight; ++v)
            for (int h = 0; h < kWidth; ++h)
                if (Near(raster.pixel(h, v), PaletR[kBackColour])) ++unpainted;
        // (A seam pixel or two may remain where three walls meet next to the eye.)
        EXPECT_LE(unpainted, 4) << "eye " << eye[0].x << "," << eye[0].y << "," << eye[0].z;
    }
}

// A raster on which the user presses Esc once `after` patches are painted (with `release`, Esc
// goes up first: it was held when the painting began).
class EscPressedWhilePainting : public platform::RasterCanvas {
public:
    EscPressedWhilePainting(int width, int height, int after, bool release)
        : RasterCanvas(width, height), after_(after), release_(release) {}

protected:
    void render(const platform::DrawOp &op) override {
        const bool patch = op.kind == platform::OpKind::PaintPoly || op.kind == platform::OpKind::PaintRegion;
        if (patch && after_ > 0 && --after_ == 0) {
            if (release_) platform::inject::holdKeys(0);
            platform::inject::holdKeys(platform::kHeldEsc);
        }
        RasterCanvas::render(op);
    }

private:
    int after_;
    bool release_;
};

// The Esc that asked for the painted view (leaving the result probe or a tool) is often still down
// while the view is painted: it does not cut the painting short; a press made while the patches
// are painted does.
TEST_F(ViewFromInsideTest, OnlyAnEscPressedWhileThePatchesArePaintedStopsThem) {
    struct Case {
        bool heldBefore;
        int pressAfter; // patches; 0: no press while painting
        bool whole;
    };
    for (const Case c : {Case{false, 0, true}, Case{true, 0, true}, Case{false, 10, false}, Case{true, 10, false}}) {
        LookFrom(kInsideEyes[0][0], kInsideEyes[0][1]);
        platform::inject::holdKeys(c.heldBefore ? platform::kHeldEsc : 0);
        EscPressedWhilePainting raster{kWidth, kHeight, c.pressAfter, c.heldBefore};
        {
            platform::CurrentCanvasScope scope(raster);
            DrawView(kViewPaintedResults, 0);
        }
        platform::inject::holdKeys(0);
        int unpainted = 0;
        for (int v = 0; v < kHeight; ++v)
            for (int h = 0; h < kWidth; ++h)
                if (Near(raster.pixel(h, v), PaletR[kBackColour])) ++unpainted;
        if (c.whole)
            EXPECT_LE(unpainted, 4) << "Esc held before: " << c.heldBefore;
        else
            EXPECT_GT(unpainted, kWidth * kHeight / 10) << "Esc held before: " << c.heldBefore;
    }
}

TEST_F(ViewFromInsideTest, LineViewDrawsNoLineThroughTheEye) {
    for (const auto &eye : kInsideEyes) {
        LookFrom(eye[0], eye[1]);
        // The room's outlines as the line view draws them (without the axes' symbols).
        platform::DisplayList list(Rect{0, 0, kHeight, kWidth});
        {
            platform::CurrentCanvasScope scope(list);
            View = 0;
            PrepareView();
            DrawFace(0);
        }
        const std::vector<DrawnSegment> segments = Segments(list);
        EXPECT_FALSE(segments.empty());
        for (const DrawnSegment &s : segments) {
            // Points along each drawn line lie on the picture of a room edge in front of the eye.
            for (int k = 0; k <= 8; ++k) {
                const double h = s.a.h + (s.b.h - s.a.h) * k / 8.0, v = s.a.v + (s.b.v - s.a.v) * k / 8.0;
                EXPECT_LT(ToNearestEdge(h, v), 3.0)
                    << "eye " << eye[0].x << "," << eye[0].y << "," << eye[0].z << ": line " << s.a.h << ","
                    << s.a.v << " - " << s.b.h << "," << s.b.v;
            }
        }
    }
}

} // namespace
