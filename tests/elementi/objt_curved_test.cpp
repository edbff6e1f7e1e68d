// The rotational and grid builders through BuildObjt: the sphere, the dome, the pendentive and the
// quadric surface. Point and mini-face counts, lowered grid steps and the worked figures of each,
// and geometric checks that do not restate the builders: the vertices lie on the surface, the rim
// lies in its plane, the normals face the declared side.
#include "objt_testing.h"

#include "input/gridres.h"

#include <cmath>
#include <functional>

namespace {

class ObjtCurvedTest : public ModelTest {};

// A build at the world origin with the world axes; the object's number, and the counts it added.
struct Made {
    int32_t i = 0, base = 0, points = 0, minis = 0;
};
Made Build(const OBJT &o) {
    const int32_t p = NPunt, m = NMini;
    Made r;
    r.i = BuildAt(o);
    r.base = p;
    r.points = NPunt - p;
    r.minis = NMini - m;
    return r;
}

// Point k of a build (1 to 3 are the defining points), in world coordinates.
Point3D BuildPt(const Made &m, int32_t k) {
    return PtWd[std::size_t(m.base + k)];
}

// A sphere of radius 100 with grid steps 30 and 15.
OBJT Sphere(float rd, float lat0, float axy) {
    return CurvedRecord(kObjtSphere, 0, lat0, 0, 100, 100, 100, rd, axy, 30, 15);
}

TEST_F(ObjtCurvedTest, SphereCountsAndLoweredSteps) {
    struct Case {
        const char *what;
        OBJT rec;
        int32_t gridRes;
        int32_t nxy, nz, points, minis, g0, g1;
        float rd;
    } cases[] = {
        {"closed hemisphere", Sphere(0, 0, 360), 0, 13, 3, 46, 39, 30, 15, 0},
        {"the fine grid", Sphere(0, 0, 360), 1, 27, 7, 3 + 7 * 28 + 1, 189, 30, 15, 0},
        {"a sector narrower than half a step", Sphere(0, 0, 5), 0, 1, 9, 3 + 9 * 2 + 1, 9, 11, 15, 0},
        {"an opening near the equator", Sphere(99, 0, 360), 0, 22, 1, 3 + 2 * 23, 22, 18, 15, 99},
        {"an opening wider than the sphere", Sphere(120, 0, 360), 0, 13, 3, 46, 39, 30, 15, 0},
        {"a start latitude beyond the pole", Sphere(0, 95, 360), 0, 13, 3, 46, 39, 30, 15, 0},
        {"a zone from 80 degrees down to the rim", Sphere(50, 80, 360), 0, 13, 2, 45, 26, 30, 15, 50},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        GridRes = c.gridRes;
        const Made m = Build(c.rec);
        ASSERT_NE(m.i, 0) << c.what;
        const OBJT &o = Objt[m.i];
        EXPECT_EQ(o.nxy, c.nxy) << c.what;
        EXPECT_EQ(o.nz, c.nz) << c.what;
        EXPECT_EQ(m.points, c.points) << c.what;
        EXPECT_EQ(m.minis, c.minis) << c.what;
        EXPECT_EQ(o.g0, c.g0) << c.what << ": a lowered step is kept";
        EXPECT_EQ(o.g1, c.g1) << c.what;
        EXPECT_FLOAT_EQ(o.Rd, c.rd) << c.what;
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtCurvedTest, SphereShape) {
    // The closed hemisphere: three rings of 14 points, then the pole; quadrilaterals, then the fan.
    const Made h = Build(Sphere(0, 0, 360));
    EXPECT_TRUE(Near(BuildPt(h, h.points), {0, 0, 100})) << "the pole";
    for (int32_t m = Objt[h.i].mini; m <= Objt[h.i].mend; ++m)
        EXPECT_EQ(Mini[m].n0, m - Objt[h.i].mini < 26 ? 4 : 3) << m;
    EXPECT_TRUE(Near(BuildPt(h, 4), BuildPt(h, 4 + 13))) << "the ring's ends meet as separate points";

    // The rim of an opening at 99 cm lies 14.107 cm above the centre on a circle of 99 cm.
    const Made rim = Build(Sphere(99, 0, 360));
    for (int32_t k = rim.points - 22; k <= rim.points; ++k) {
        const Point3D l = LocalOf(rim.i, NPunt - rim.points + k);
        EXPECT_NEAR(l.z, 14.107f, 2e-3f) << k;
        EXPECT_NEAR(std::hypot(l.x, l.y), 99.0f, 2e-3f) << k;
    }

    // A zone from 80 degrees down to the rim at 60: rings at 98.48 and 93.97, the rim at 86.60.
    const Made zone = Build(Sphere(50, 80, 360));
    const float heights[3] = {98.4808f, 93.9693f, 86.6025f};
    for (int ring = 0; ring < 3; ++ring)
        EXPECT_NEAR(LocalOf(zone.i, NPunt - zone.points + 4 + 14 * ring).z, heights[ring], 1e-3f) << ring;
}

TEST_F(ObjtCurvedTest, EllipsoidVerticesLieOnTheSurfaceAndNormalsFaceOut) {
    // An elliptic zone at a tilted frame: the base ring's 45 degree point lies on the diagonal.
    OBJT e = CurvedRecord(kObjtSphere, 0, 0, 45, 100, 60, 50, 0, 90, 30);
    const Made m = Build(e);
    ASSERT_NE(m.i, 0);
    EXPECT_EQ(Objt[m.i].nxy, 3);
    EXPECT_EQ(Objt[m.i].nz, 3);
    const Point3D base[4] = {{51.449577f, 51.449577f, 0},
                             {15.873127f, 59.23931f, 0},
                             {-15.873132f, 59.239307f, 0},
                             {-51.449577f, 51.449577f, 0}};
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE(Near(BuildPt(m, 4 + j), base[j], 1e-3f)) << j << " " << Str(BuildPt(m, 4 + j));
    EXPECT_NEAR(BuildPt(m, 8).z, 25.0f, 1e-3f) << "the second ring";

    // Open and closed zones of ellipsoids in oblique frames, and a sector that starts at 300 degrees
    // and runs through 180: every vertex on the ellipsoid, on the ray of its longitude.
    struct Case {
        OBJT rec;
        Point3D p0, p1, p2;
    } cases[] = {
        {CurvedRecord(kObjtSphere, 0, 0, 45, 100, 60, 50, 0, 90, 30), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {CurvedRecord(kObjtSphere, 0, 20, 300, 300, 200, 150, 120, 180, 40),
         {10, 20, 30},
         {50, 60, 30},
         {0, 80, 90}},
        {CurvedRecord(kObjtSphere, 0, -40, 10, 250, 250, 400, 0, 270, 35),
         {-100, 0, 0},
         {-100, 0, 100},
         {0, 50, 0}},
    };
    for (const Case &c : cases) {
        const int32_t i = BuildAt(c.rec, c.p0, c.p1, c.p2);
        ASSERT_NE(i, 0);
        const OBJT &o = Objt[i];
        for (const Point3D &l : LocalVertices(i)) {
            const float s =
                (l.x / o.Rx) * (l.x / o.Rx) + (l.y / o.Ry) * (l.y / o.Ry) + (l.z / o.Rz) * (l.z / o.Rz);
            EXPECT_NEAR(s, 1.0f, 1e-4f) << Str(l);
        }
        const float lon0 = o.sizeZ * float(M_PI / 180), dLon = o.Axy * float(M_PI / 180) / float(o.nxy);
        for (int32_t j = 0; j <= o.nxy; ++j) {
            const Point3D l = LocalOf(i, o.n2 + 1 + j);
            EXPECT_NEAR(std::remainder(std::atan2(l.y, l.x) - (lon0 + j * dLon), 2 * M_PI), 0, 1e-4) << j;
        }
        for (int32_t m = o.mini; m <= o.mend; ++m) {
            const Point3D n = LocalNormal(i, m), c = LocalCentroid(i, m);
            const Point3D grad{c.x / (o.Rx * o.Rx), c.y / (o.Ry * o.Ry), c.z / (o.Rz * o.Rz)};
            EXPECT_GT(n.x * grad.x + n.y * grad.y + n.z * grad.z, 0) << "mini-face " << m << " faces out";
        }
    }
}

OBJT Dome(float sectors, float r, float rz, float rd, float axy, int32_t g) {
    return CurvedRecord(kObjtDome, 0, sectors, 0, r, r, rz, rd, axy, g);
}

TEST_F(ObjtCurvedTest, DomeCountsAndFigures) {
    struct Case {
        const char *what;
        OBJT rec;
        int32_t nxy, nz, points, quads, triangles, g0;
        float rd;
    } cases[] = {
        {"four sectors, closed", Dome(4, 100, 100, 0, 360, 50), 8, 2, 3 + 19, 8, 8, 50, 0},
        {"an opening wider than the dome", Dome(4, 100, 100, 150, 360, 50), 8, 2, 3 + 19, 8, 8, 50, 0},
        {"eight sectors, open", Dome(8, 300, 200, 100, 360, 90), 16, 3, 3 + 4 * 17, 48, 0, 90, 100},
        {"a grid step wider than a sector", Dome(4, 100, 100, 0, 300, 500), 4, 1, 3 + 5 + 1, 0, 4, 166, 0},
        {"4.9 sectors are 4", Dome(4.9f, 100, 100, 0, 360, 50), 8, 2, 3 + 19, 8, 8, 50, 0},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const Made m = Build(c.rec);
        ASSERT_NE(m.i, 0) << c.what;
        const OBJT &o = Objt[m.i];
        EXPECT_EQ(o.nxy, c.nxy) << c.what;
        EXPECT_EQ(o.nz, c.nz) << c.what;
        EXPECT_EQ(m.points, c.points) << c.what;
        EXPECT_EQ(m.minis, c.quads + c.triangles) << c.what;
        for (int32_t k = 0; k < m.minis; ++k)
            EXPECT_EQ(Mini[o.mini + k].n0, k < c.quads ? 4 : 3) << c.what << " " << k;
        EXPECT_EQ(o.g0, c.g0) << c.what;
        EXPECT_FLOAT_EQ(o.Rd, c.rd) << c.what;
        // The springing ring lies in the base plane; every normal points away from the axis.
        for (int32_t j = 0; j <= o.nxy; ++j)
            EXPECT_NEAR(LocalOf(m.i, o.n2 + 1 + j).z, 0.0f, 1e-4f) << c.what;
        for (int32_t mf = o.mini; mf <= o.mend; ++mf) {
            const Point3D n = LocalNormal(m.i, mf), ctr = LocalCentroid(m.i, mf);
            EXPECT_GT(n.x * ctr.x + n.y * ctr.y, 0) << c.what << " mini-face " << mf;
        }
        EXPECT_RUNS_HOLD();
    }

    // The first dome's rings: the square of corners at 100 cm with the side midpoints, the second
    // ring at 70.71 cm both in height and in distance, the apex.
    ResetAllModelState();
    const Made m = Build(Dome(4, 100, 100, 0, 360, 50));
    const Point3D ring0[9] = {{100, 0, 0},   {50, 50, 0},  {0, 100, 0},  {-50, 50, 0}, {-100, 0, 0},
                              {-50, -50, 0}, {0, -100, 0}, {50, -50, 0}, {100, 0, 0}};
    for (int j = 0; j < 9; ++j)
        EXPECT_TRUE(Near(BuildPt(m, 4 + j), ring0[j], 1e-3f)) << j;
    EXPECT_TRUE(Near(BuildPt(m, 13), {70.7107f, 0, 70.7107f}, 1e-3f));
    EXPECT_TRUE(Near(BuildPt(m, 22), {0, 0, 100}));
    // The open dome's top ring: its corner on the X axis at (100, 0, 188.56).
    const Made open = Build(Dome(8, 300, 200, 100, 360, 90));
    EXPECT_TRUE(Near(BuildPt(open, 4 + 3 * 17), {100, 0, 188.5618f}, 2e-3f));
}

// A pendentive whose record carries an Rd that the build clears.
OBJT Pendentive(float sx, float sy, float sz, int32_t g) {
    return CurvedRecord(kObjtPendentive, sx, sy, sz, 0, 0, 0, 77, 0, g);
}

TEST_F(ObjtCurvedTest, PendentiveTriangles) {
    // n = 2: the foot, the middle and the two corners.
    const Made two = Build(Pendentive(100, 100, 100, 50));
    ASSERT_NE(two.i, 0);
    EXPECT_EQ(two.points, 3 * 2 + 6);
    const int32_t A = two.base + 4; // a_0; b_i = A + 3 + i, c_i = A + 6 + i
    EXPECT_TRUE(Near(PtWd[std::size_t(A + 1)], {29.2893f, 0, 70.7107f}, 1e-3f));
    EXPECT_TRUE(Near(PtWd[std::size_t(A + 4)], {0, 29.2893f, 70.7107f}, 1e-3f));
    EXPECT_TRUE(Near(PtWd[std::size_t(A + 7)], {29.2893f, 29.2893f, 100}, 1e-3f));
    const std::vector<std::vector<int32_t>> want2 = {{0, 1, 4}, {4, 1, 7}, {1, 2, 7}, {5, 4, 7}};
    // n = 4: a_i = i, b_i = 5 + i, c_i = 10 + i.
    const Made four = Build(Pendentive(100, 100, 100, 25));
    const std::vector<std::vector<int32_t>> want4 = {{0, 1, 6},  {1, 2, 6},  {6, 2, 7},   {7, 2, 12},
                                                     {3, 4, 13}, {2, 3, 13}, {2, 13, 12}, {9, 8, 11},
                                                     {8, 7, 11}, {11, 7, 12}};
    for (const auto &[made, want] : {std::pair{two, want2}, std::pair{four, want4}}) {
        const int32_t first = made.base + 4;
        ASSERT_EQ(made.minis, static_cast<int32_t>(want.size()));
        const OBJT &o = Objt[made.i];
        for (std::size_t t = 0; t < want.size(); ++t) {
            const int32_t m = o.mini + static_cast<int32_t>(t);
            EXPECT_EQ(Mini[m].n0, 3);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(VertexOf(m, k + 1), first + want[t][std::size_t(k)])
                    << "triangle " << t << " vertex " << k;
            // Each normal points to the back: away from the bay's centre above the foot, and up.
            const Point3D n = LocalNormal(made.i, m), c = LocalCentroid(made.i, m);
            EXPECT_GT(n.x * (c.x - o.sizeX) + n.y * (c.y - o.sizeY), 0) << t;
            EXPECT_GT(n.z, 0) << t;
        }
        EXPECT_EQ(o.nxy, (int32_t(want.size()) + 2) / 3);
        EXPECT_EQ(o.nz, o.nxy);
        EXPECT_FLOAT_EQ(o.Rd, 0) << "whatever the record held";
    }

    // An odd count is made even with a shorter step, which the object keeps.
    const Made odd = Build(Pendentive(100, 60, 80, 30));
    EXPECT_EQ(Objt[odd.i].nxy, 4);
    EXPECT_EQ(Objt[odd.i].g0, 22);
    EXPECT_EQ(odd.points, 3 * 4 + 6);
    // The mesh has no gap: its only open edges lie on the two wall arches and the crown arc.
    for (const auto &[a, b] : OpenEdges(odd.i)) {
        const bool wallA = std::fabs(a.y) < 1e-3f && std::fabs(b.y) < 1e-3f;
        const bool wallB = std::fabs(a.x) < 1e-3f && std::fabs(b.x) < 1e-3f;
        const bool crown = std::fabs(a.z - 80) < 1e-3f && std::fabs(b.z - 80) < 1e-3f;
        EXPECT_TRUE(wallA || wallB || crown) << Str(a) << " " << Str(b);
    }
    EXPECT_RUNS_HOLD();
}

// The quadric z = a x^2 + b y^2 + c x y + d x + e y over ex x ey at grid step g.
OBJT Quadric(float a, float b, float c, float d, float e, float ex, float ey, int32_t g) {
    return CurvedRecord(kObjtQuadric, a, b, c, e, ex, ey, 0, d, g);
}

TEST_F(ObjtCurvedTest, QuadricGrid) {
    struct Case {
        const char *what;
        float extentX;
        int32_t nx;
        float lo, hi; // the grid's span along X
    } cases[] = {
        {"an even count keeps the step", 400, 4, -200, 200},
        {"an odd count is raised with a shorter step", 300, 4, -150, 150},
        {"an even count that falls short of the extent", 450, 4, -200, 200},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const Made m = Build(Quadric(0, 0, 0, 0, 0, c.extentX, 200, 100));
        ASSERT_NE(m.i, 0) << c.what;
        const OBJT &o = Objt[m.i];
        EXPECT_EQ(o.nxy, c.nx) << c.what;
        EXPECT_EQ(o.nz, 2) << c.what;
        EXPECT_EQ(m.points, (c.nx + 1) * 3 + 3) << c.what;
        EXPECT_EQ(m.minis, 2 * c.nx * 2) << c.what;
        EXPECT_TRUE(Near(BuildPt(m, 4), {c.lo, -100, 0})) << c.what;
        EXPECT_TRUE(Near(BuildPt(m, m.points), {c.hi, 100, 0})) << c.what;
    }
    // The flat 400 x 200 grid: 18 points, 16 triangles; the first cell's two triangles, and both
    // with their X axis along the columns and Y along the rows.
    ResetAllModelState();
    const Made flat = Build(Quadric(0, 0, 0, 0, 0, 400, 200, 100));
    EXPECT_EQ(flat.points, 18);
    EXPECT_EQ(flat.minis, 16);
    const int32_t B = flat.base + 3, nx = 4, first = Objt[flat.i].mini;
    const int32_t want[2][3] = {{B + 1, B + 2, B + nx + 2}, {B + 2, B + nx + 3, B + nx + 2}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(VertexOf(first + t, k + 1), want[t][k]);
    for (int32_t m = first; m <= Objt[flat.i].mend; ++m) {
        EXPECT_TRUE(Near(AxisXOf(m), {1, 0, 0}, 1e-5f)) << m;
        EXPECT_TRUE(Near(AxisYOf(m), {0, 1, 0}, 1e-5f)) << m;
    }

    // Heights: the surface through its five coefficients, on every vertex.
    struct Surface {
        float a, b, c, d, e;
    } surfaces[] = {{0.01f, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0.002f, -0.003f, 0.001f, 0.5f, -0.25f}};
    for (const Surface &s : surfaces) {
        const int32_t i =
            BuildAt(Quadric(s.a, s.b, s.c, s.d, s.e, 400, 300, 50), {5, 5, 5}, {5, 105, 5}, {-95, 5, 5});
        ASSERT_NE(i, 0);
        for (const Point3D &l : LocalVertices(i)) {
            const double z = s.a * l.x * l.x + s.b * l.y * l.y + s.c * l.x * l.y + s.d * l.x + s.e * l.y;
            EXPECT_NEAR(l.z, z, 2e-3) << Str(l);
        }
        EXPECT_TRUE(OpenEdges(i).size() == std::size_t(2 * (Objt[i].nxy + Objt[i].nz)))
            << "only the rim is open";
    }
    ResetAllModelState();
    const int32_t bowl = BuildAt(Quadric(0.01f, 0, 0, 0, 0, 400, 200, 100));
    EXPECT_NEAR(LocalOf(bowl, Objt[bowl].n2 + 1 + 5 + 3).z, 100, 1e-3) << "x = 100, y = 0";
    EXPECT_NEAR(LocalOf(bowl, Objt[bowl].n2 + 1 + 5 + 2).z, 0, 1e-6) << "the origin";
}

} // namespace
