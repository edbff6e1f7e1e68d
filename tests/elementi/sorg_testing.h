// Fixture of the luminaire placement tests: a luminaire template with a body box, placements built
// from three points, a recording canvas on a view of the plane z = 0, and the segments drawn on it.
#pragma once

#include "model_fixture.h"

#include "input/visibility.h"
#include "platform/canvas.h"

#include <algorithm>
#include <tuple>
#include <vector>

class SorgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
        Sorg[0].BsizeX = 60;
        Sorg[0].BsizeY = 30;
        Sorg[0].BsizeZ = 10;
        Sorg[0].vis = 1;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&Sorg[0], c)[g] = 50.0f + float(c) + float(g) / 1000.0f;
        // Model (x, y, 0) is at depth 1000 and on pixel (300 + x / 2, 200 + y / 2).
        LookAtPlaneZ0(1000);
        platform::setCurrentCanvas(&list);
    }
    void TearDown() override {
        platform::setCurrentCanvas(nullptr);
        ModelTest::TearDown();
    }

    // A placement of the template at position, aiming point and orientation point; its number or 0.
    static int32_t Place(Point3D pos, Point3D aim, Point3D orient) {
        const Point3D pts[3] = {pos, aim, orient};
        return BuildSorg(Sorg[0], pts) == 1 ? NSorg : 0;
    }
    // Hanging at (x, y, 0) aimed straight down -z, its X axis along +x.
    static int32_t PlaceDown(float x, float y) {
        return Place(Point3D{x, y, 0}, Point3D{x, y, -100}, Point3D{x + 100, y, 0});
    }

    static Point3D Pos(int32_t s) { return P(Sorg[s].Bn0); }

    static void ExpectNear(const Point3D &p, Point3D want, const char *what, float tol = 1e-3f) {
        EXPECT_NEAR(p.x, want.x, tol) << what;
        EXPECT_NEAR(p.y, want.y, tol) << what;
        EXPECT_NEAR(p.z, want.z, tol) << what;
    }

    // What a redraw does before drawing the elements.
    static void Prepare() {
        MaskLayerZone();
        PrepareView();
    }

    // A drawn segment: its two pixel ends, the smaller first.
    using Seg = std::tuple<int, int, int, int>;
    static Seg MakeSeg(int h0, int v0, int h1, int v1) {
        return std::make_pair(h0, v0) < std::make_pair(h1, v1) ? Seg{h0, v0, h1, v1} : Seg{h1, v1, h0, v0};
    }
    // The pixel segment that the drawing makes of the world segment a-b (both ends in view).
    static Seg Expected(Point3D a, Point3D b) {
        Point3D va, vb;
        myTransform(&a, &va);
        myTransform(&b, &vb);
        float fa[2], fb[2];
        ClipLine3Df(&va, &vb, fa, fb);
        return MakeSeg(PixelToInt16(fa[0]), PixelToInt16(fa[1]), PixelToInt16(fb[0]), PixelToInt16(fb[1]));
    }
    // The closed outline through the world points, as segments.
    static std::vector<Seg> Outline(std::initializer_list<Point3D> pts, bool closed = true) {
        std::vector<Point3D> p(pts);
        std::vector<Seg> out;
        const std::size_t n = p.size();
        for (std::size_t k = 0; k + (closed ? 0 : 1) < n; ++k)
            out.push_back(Expected(p[k], p[(k + 1) % n]));
        return out;
    }

    // Every segment drawn so far, sorted.
    std::vector<Seg> Drawn() const {
        std::vector<Seg> out;
        for (const platform::DrawOp &op : list.ops())
            if (op.kind == platform::OpKind::LineTo)
                out.push_back(MakeSeg(op.i[2], op.i[3], op.i[0], op.i[1]));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<Seg> Sorted(std::vector<Seg> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    std::size_t Count(platform::OpKind kind) const {
        return std::count_if(list.ops().begin(), list.ops().end(),
                             [kind](const platform::DrawOp &op) { return op.kind == kind; });
    }

    platform::DisplayList list{Rect{0, 0, 400, 600}};
};
