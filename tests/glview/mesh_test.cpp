// The scene recorder and the tessellation of planar contours: what each primitive becomes, the
// winding of what a clockwise front-face state records, and the area and orientation of the
// triangles of concave outlines with several holes.
#include "glview/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Measures geometry by signed triangle areas, half the cross product of two edges dotted with a
// unit normal, so one number shows both coverage and winding: a triangle turned round counts
// negative. The recorder tests feed vertices to a MeshRecorder between Begin and End, then read
// the GLMesh it was constructed on. The tessellation tests hand TessellateContours a point list
// with contour ends and measure the index triples it returns against that same list, which the
// call may lengthen.
double TriangleArea(const Point3D &a, const Point3D &b, const Point3D &c, const Point3D &n) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y,
                 vz = c.z - a.z;
    return 0.5 * ((uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z);
}

// Signed area of the triangles of a mesh about normal n.
double MeshArea(const GLMesh &m, const Point3D &n) {
    double a = 0;
    for (std::size_t k = 0; k < m.triangles.size(); k += 3)
        a += TriangleArea(m.vertices[m.triangles[k]].p, m.vertices[m.triangles[k + 1]].p,
                          m.vertices[m.triangles[k + 2]].p, n);
    return a;
}

TEST(MeshRecorderTest, PrimitivesBecomeTrianglesAndSegments) {
    // kept is the number of vertices left in the mesh after End, without those that complete no
    // primitive: five vertices as kTriangles give one triangle and keep 3, five as kLines give two
    // segments and keep 4.
    struct Case {
        const char *what;
        MeshPrim prim;
        int vertices;
        std::size_t triangles, segments, kept;
    } cases[] = {
        {"two triangles", MeshPrim::kTriangles, 6, 2, 0, 6},
        {"a triangle and two vertices too many", MeshPrim::kTriangles, 5, 1, 0, 3},
        {"two quads", MeshPrim::kQuads, 8, 4, 0, 8},
        {"a pentagon as a fan", MeshPrim::kPolygon, 5, 3, 0, 5},
        {"a polygon of two points draws nothing", MeshPrim::kPolygon, 2, 0, 0, 0},
        {"segments in pairs", MeshPrim::kLines, 5, 0, 2, 4},
        {"a strip", MeshPrim::kLineStrip, 4, 0, 3, 4},
        {"a strip of one point draws nothing", MeshPrim::kLineStrip, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        GLMesh mesh;
        MeshRecorder rec(&mesh);
        rec.Begin(c.prim);
        // Only counts are checked, so the shape is free; x grows with k, which keeps the points
        // distinct, and y runs 0, 1, 4, 2, 2, 4, 1, 0.
        for (int k = 0; k < c.vertices; ++k)
            rec.Vertex(Point3D{float(k), float(k * k % 7), 0});
        rec.End();
        EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.what;
        EXPECT_EQ(mesh.SegmentCount(), c.segments) << c.what;
        EXPECT_EQ(mesh.vertices.size(), c.kept) << c.what;
        // One Begin and End pair counts as a single primitive however many triangles or segments
        // it yields, and as none when it yields nothing.
        EXPECT_EQ(mesh.primitives, c.triangles + c.segments > 0 ? 1u : 0u) << c.what;
    }
}

TEST(MeshRecorderTest, ClockwiseFrontFacesAreStoredCounterClockwise) {
    const Point3D up{0, 0, 1};
    for (const bool cw : {false, true}) {
        GLMesh mesh;
        MeshRecorder rec(&mesh);
        rec.FrontFaceCW(cw);
        rec.Begin(MeshPrim::kQuads); // counter-clockwise seen from +z
        for (const Point3D &p : {Point3D{0, 0, 0}, Point3D{1, 0, 0}, Point3D{1, 1, 0}, Point3D{0, 1, 0}})
            rec.Vertex(p);
        rec.End();
        // The same unit square gives +1 or -1, so the clockwise state must reverse the stored
        // order of both its triangles.
        EXPECT_NEAR(MeshArea(mesh, up), cw ? -1.0 : 1.0, 1e-6) << "front faces clockwise: " << cw;
    }
}

TEST(MeshRecorderTest, VerticesTakeTheCurrentColourNormalAndWidth) {
    GLMesh mesh;
    MeshRecorder rec(&mesh, 0.5f);
    rec.Colour(0.25f, 0.5f, 0.75f);
    rec.Normal(Point3D{1, 0, 0});
    rec.LineWidth(3);
    rec.Begin(MeshPrim::kLines);
    // ScaledPoint applies the recorder's 0.5 and Vertex stores the point as given: y = 20 becomes
    // 10, where a second scaling would give 5.
    rec.Vertex(rec.ScaledPoint(Point3D{10, 20, 30}));
    // A colour set between two vertices affects only those that follow; the normal set before
    // Begin still holds for the second vertex.
    rec.Colour(1, 0, 0);
    rec.Vertex(Point3D{0, 0, 0});
    rec.End();
    ASSERT_EQ(mesh.vertices.size(), 2u);
    EXPECT_FLOAT_EQ(mesh.vertices[0].p.y, 10.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].c.b, 0.75f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].c.r, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].n.x, 1.0f);
    ASSERT_EQ(mesh.lineWidths.size(), 1u);
    EXPECT_FLOAT_EQ(mesh.lineWidths[0], 3.0f);
}

// ---- Tessellation ----

struct Contours {
    std::vector<Point3D> pts;
    // For each contour, the index in pts just past its last point: a square followed by a triangle
    // gives 4, 7.
    std::vector<uint32_t> ends;
    void Add(std::initializer_list<Point3D> c) {
        pts.insert(pts.end(), c);
        ends.push_back(static_cast<uint32_t>(pts.size()));
    }
};

double Area(const std::vector<Point3D> &pts, const std::vector<uint32_t> &tris, const Point3D &n) {
    double a = 0;
    for (std::size_t k = 0; k < tris.size(); k += 3) {
        const double t = TriangleArea(pts[tris[k]], pts[tris[k + 1]], pts[tris[k + 2]], n);
        // Checked triangle by triangle, because a reversed triangle could cancel an overlap in the
        // sum; the small tolerance admits slivers of no area.
        EXPECT_GE(t, -1e-9) << "every triangle counter-clockwise about the normal";
        a += t;
    }
    return a;
}

TEST(TessellateTest, ConcaveOutlinesWithHolesKeepTheirArea) {
    struct Case {
        const char *what;
        Contours c;
        double area;
    };
    std::vector<Case> cases;
    {
        // The outline runs against the +z normal, yet its triangles must come out
        // counter-clockwise, with area 30000 + 20000 = 50000.
        Case k{"an L-shape, clockwise", {}, 300 * 100 + 100 * 200};
        k.c.Add({{0, 0, 0}, {0, 300, 0}, {100, 300, 0}, {100, 100, 0}, {300, 100, 0}, {300, 0, 0}});
        cases.push_back(k);
    }
    {
        // Under the odd rule a point in the hole is enclosed twice, which is even and so outside,
        // whichever way the hole runs: 10000 - 400 = 9600.
        Case k{"a square with a hole in the same direction", {}, 100.0 * 100 - 20 * 20};
        k.c.Add({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
        k.c.Add({{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}});
        cases.push_back(k);
    }
    {
        // A comb: a concave outline with three teeth, a hole in each tooth and one in the back.
        Case k{"a comb with four holes", {}, 0};
        k.c.Add({{0, 0, 0},
                 {500, 0, 0},
                 {500, 400, 0},
                 {400, 400, 0},
                 {400, 100, 0},
                 {300, 100, 0},
                 {300, 400, 0},
                 {200, 400, 0},
                 {200, 100, 0},
                 {100, 100, 0},
                 {100, 400, 0},
                 {0, 400, 0}});
        // The bounding rectangle less the two gaps between the teeth: 200000 - 60000 = 140000. The
        // tooth holes then take 30000 and the back hole 16000, leaving 94000.
        k.area = 500 * 400 - 2 * 100 * 300;
        for (float x : {25.0f, 225.0f, 425.0f}) {
            k.c.Add({{x, 150, 0}, {x + 50, 150, 0}, {x + 50, 350, 0}, {x, 350, 0}});
            k.area -= 50 * 200;
        }
        k.c.Add({{50, 20, 0}, {50, 60, 0}, {450, 60, 0}, {450, 20, 0}}); // clockwise
        k.area -= 400 * 40;
        cases.push_back(k);
    }
    {
        // The corner (0, 0) is in the point list twice, and two sides of the hole run along the
        // outline; 10000 - 1250 = 8750 remains.
        Case k{"a hole touching the outline at a corner", {}, 100.0 * 100 - 50 * 50 / 2.0};
        k.c.Add({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
        k.c.Add({{0, 0, 0}, {50, 0, 0}, {0, 50, 0}});
        cases.push_back(k);
    }
    const Point3D normal{0, 0, 1};
    for (Case &c : cases) {
        std::vector<uint32_t> tris;
        ASSERT_TRUE(TessellateContours(&c.c.pts, c.c.ends, normal, TessWinding::kOdd, &tris)) << c.what;
        EXPECT_NEAR(Area(c.c.pts, tris, normal), c.area, 1e-3 * c.area) << c.what;
    }
}

TEST(TessellateTest, TheOrientationFollowsTheNormalInAnyPlane) {
    // A square in the plane x = 0, seen from -x.
    Contours c;
    c.Add({{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}});
    std::vector<uint32_t> tris;
    // The points run counter-clockwise about +x, so facing -x takes triangles in the opposite
    // order to the outline.
    const Point3D n{-1, 0, 0};
    ASSERT_TRUE(TessellateContours(&c.pts, c.ends, n, TessWinding::kOdd, &tris));
    EXPECT_EQ(tris.size(), 6u);
    EXPECT_NEAR(Area(c.pts, tris, n), 100.0, 1e-4);
}

TEST(TessellateTest, CrossingEdgesGetNewVerticesAndBadInputIsRefused) {
    // A bow tie: two triangles meeting at a crossing the tessellator has to make.
    Contours bow;
    bow.Add({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
    std::vector<uint32_t> tris;
    ASSERT_TRUE(TessellateContours(&bow.pts, bow.ends, Point3D{0, 0, 1}, TessWinding::kOdd, &tris));
    EXPECT_EQ(bow.pts.size(), 5u) << "the crossing at (5, 5) is added";
    // The two lobes, 25 each, wind in opposite directions and would cancel to 0 if the outline's
    // own direction were kept.
    EXPECT_NEAR(Area(bow.pts, tris, Point3D{0, 0, 1}), 50.0, 1e-3);

    Contours nan;
    nan.Add({{0, 0, 0}, {std::nanf(""), 1, 0}, {1, 1, 0}});
    // Drops the bow tie's triangles, so that an empty list afterwards shows the refused call wrote
    // none.
    tris.clear();
    EXPECT_FALSE(TessellateContours(&nan.pts, nan.ends, Point3D{0, 0, 1}, TessWinding::kOdd, &tris));
    EXPECT_TRUE(tris.empty());
}

} // namespace
