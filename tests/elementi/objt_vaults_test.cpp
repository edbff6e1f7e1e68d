// The vault builders through BuildObjt: the cylinder family (barrel vault, cone frustum, annulus
// sector, measuring object), the cross vault and its half form, and the dish. Counts, lowered grid
// steps and the worked figures, the barrel vault from its span and rise, and geometric checks:
// vertices on the surface, meshes that close without gaps, normals on the declared side.
#include "objt_testing.h"

#include "input/gridres.h"

#include <climits>
#include <cmath>
#include <tuple>

namespace {

class ObjtVaultsTest : public ModelTest {};

OBJT Cylinder(int32_t type, float r, float axy, float height, float rd, int32_t g, float rz = 0,
              float ry = 0) {
    return CurvedRecord(type, 0, 0, height, r, ry > 0 ? ry : r, rz, rd, axy, g);
}

TEST_F(ObjtVaultsTest, CylinderFamilyCounts) {
    struct Case {
        const char *what;
        OBJT rec;
        int32_t nxy, nz, g0;
        float rd, sizeZ;
        int32_t points, triangles;
    } cases[] = {
        {"barrel vault", Cylinder(kObjtBarrel, 250, 106.26021f, 500, 1, 50), 6, 10, 50, 1, 500, 80, 0},
        {"barrel vault, factor 2", Cylinder(kObjtBarrel, 250, 106.26021f, 500, 2, 50), 12, 5, 50, 2, 500, 81,
         0},
        {"measuring object", Cylinder(kObjtMeasuring, 250, 106.26021f, 500, 1, 50), 6, 10, 50, 1, 500, 80, 0},
        {"an arc shorter than half a step", Cylinder(kObjtBarrel, 100, 30, 300, 1, 200), 1, 5, 66, 1, 300, 15,
         0},
        {"a height below half a step", Cylinder(kObjtBarrel, 300, 90, 20, 1, 100), 8, 1, 40, 1, 20, 21, 0},
        {"the same with factor 0.5", Cylinder(kObjtBarrel, 300, 90, 20, 0.5f, 100), 8, 1, 40, 0.5f, 20, 21,
         0},
        {"cone with its apex", Cylinder(kObjtCone, 200, 180, 300, 250, 50), 8, 7, 50, 0, 300, 3 + 7 * 9 + 1,
         8},
        {"frustum", Cylinder(kObjtCone, 200, 180, 300, 100, 50), 8, 6, 50, 100, 300, 3 + 7 * 9, 0},
        {"flat sector", Cylinder(kObjtAnnulus, 200, 90, 99, 0, 50), 4, 4, 50, 0, 0, 3 + 4 * 5 + 1, 4},
        {"annulus sector", Cylinder(kObjtAnnulus, 200, 90, 99, 100, 50), 4, 2, 50, 100, 0, 3 + 3 * 5, 0},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t p = NPunt;
        const int32_t i = BuildAt(c.rec);
        ASSERT_NE(i, 0) << c.what;
        const OBJT &o = Objt[i];
        EXPECT_EQ(o.nxy, c.nxy) << c.what;
        EXPECT_EQ(o.nz, c.nz) << c.what;
        EXPECT_EQ(o.g0, c.g0) << c.what;
        EXPECT_FLOAT_EQ(o.Rd, c.rd) << c.what << ": the factor is kept, a top at or beyond the base is 0";
        EXPECT_FLOAT_EQ(o.sizeZ, c.sizeZ) << c.what;
        EXPECT_EQ(NPunt - p, c.points) << c.what;
        EXPECT_EQ(o.mend - o.mini + 1, o.nxy * o.nz) << c.what;
        int32_t triangles = 0;
        for (int32_t m = o.mini; m <= o.mend; ++m)
            triangles += Mini[m].n0 == 3;
        EXPECT_EQ(triangles, c.triangles) << c.what;
        // The last row is a fan around the apex or the centre.
        for (int32_t m = o.mend - c.triangles + 1; m <= o.mend; ++m) {
            EXPECT_TRUE(Near(LocalOf(i, VertexOf(m, 3)), {0, 0, c.sizeZ})) << c.what;
        }
        EXPECT_RUNS_HOLD();
    }
    // A factor of 2 makes the slant step too long for a 20 cm vault even at the lowered step.
    ResetAllModelState();
    const ModelSnapshot before = ModelSnapshot::Take();
    EXPECT_EQ(BuildAt(Cylinder(kObjtBarrel, 300, 90, 20, 2, 100)), 0);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(ModelSnapshot::Take().Diff(before), "");
}

TEST_F(ObjtVaultsTest, CylinderVerticesLieOnTheirRays) {
    // Elliptic cylinders and cones whose arcs pass a whole turn: every ring point lies on the ray
    // of its angle, on its ring's ellipse; a full turn leaves the seam as two separate points.
    struct Case {
        OBJT rec;
    } cases[] = {
        {Cylinder(kObjtBarrel, 200, 300, 150, 1, 40, 200, 120)},
        {Cylinder(kObjtCone, 300, 360, 250, 100, 60, 0, 200)},
        {Cylinder(kObjtMeasuring, 150, 360, 100, 1, 30)},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t i = BuildAt(c.rec, {10, 10, 0}, {10, 110, 0}, {10, 10, 50});
        ASSERT_NE(i, 0);
        const OBJT &o = Objt[i];
        const int32_t R = o.nxy + 1;
        const float top = o.type == kObjtCone ? o.Rd : o.Rx;
        for (int32_t ring = 0; ring <= o.nz; ++ring) {
            const float t = float(ring) / float(o.nz); // share of the slant
            const float rx = o.Rx + (top - o.Rx) * t, ry = rx * o.Ry / o.Rx;
            for (int32_t j = 0; j < R; ++j) {
                const Point3D l = LocalOf(i, o.n2 + 1 + ring * R + j);
                const double theta = (o.Rz + o.Axy * j / o.nxy) * M_PI / 180;
                EXPECT_NEAR(std::remainder(std::atan2(l.y, l.x) - theta, 2 * M_PI), 0, 1e-4)
                    << ring << " " << j;
                EXPECT_NEAR((l.x / rx) * (l.x / rx) + (l.y / ry) * (l.y / ry), 1, 1e-4) << ring << " " << j;
                EXPECT_NEAR(l.z, o.sizeZ * t, 1e-2) << ring;
            }
            if (o.Axy == 360) {
                EXPECT_TRUE(Near(LocalOf(i, o.n2 + 1 + ring * R), LocalOf(i, o.n2 + ring * R + R), 1e-2f));
            }
        }
        // Normals point away from the axis.
        for (int32_t m = o.mini; m <= o.mend; ++m) {
            const Point3D n = LocalNormal(i, m), ctr = LocalCentroid(i, m);
            EXPECT_GT(n.x * ctr.x + n.y * ctr.y, 0) << m;
        }
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtVaultsTest, ATopRingThatShrinksToNothingStaysFinite) {
    // A cone frustum and an annulus sector whose top (inner) ellipse is a few hundredths of a micron
    // across: its Y semi-axis rounds to 0, and the ray along X must still meet it at its X semi-axis.
    for (const OBJT &rec :
         {Cylinder(kObjtCone, 100, 90, 100, 1e-6f, 50), Cylinder(kObjtAnnulus, 100, 90, 0, 1e-6f, 50),
          Cylinder(kObjtCone, 250, 180, 33, 1e-7f, 7)}) {
        ResetAllModelState();
        const int32_t i = BuildAt(rec);
        ASSERT_NE(i, 0);
        const OBJT &o = Objt[i];
        for (int32_t p = o.n0; p <= NPunt; ++p) {
            const Point3D &w = PtWd[std::size_t(p)];
            ASSERT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z)) << p;
        }
        for (int32_t j = 0; j <= o.nxy; ++j)
            EXPECT_TRUE(Near(LocalOf(i, o.n2 + 1 + o.nz * (o.nxy + 1) + j), {0, 0, o.sizeZ}, 1e-2f)) << j;
        for (int32_t m = o.mini; m <= o.mend; ++m)
            EXPECT_TRUE(std::isfinite(Mini[m].ucs.OX) && std::isfinite(Mini[m].ucs.ZZ)) << m;
    }
}

TEST_F(ObjtVaultsTest, BarrelVaultFromSpanAndRise) {
    struct Case {
        float span, rise;
        float r, aperture;
    } cases[] = {
        {400, 100, 250, 106.26021f},
        {200, 100, 100, 180},
        // A rise above half the span: the arc over the top is the major arc of its circle.
        {200, 150, 108.33333f, 225.23973f},
        {100, 400, 203.125f, 331.49993f},
    };
    for (const Case &c : cases) {
        OBJT o = ObjtRecord(kObjtBarrel, c.span, c.rise, 500);
        o.Rz = 12;
        Objt_cylinFromSize(&o, 0);
        EXPECT_NEAR(o.Rx, c.r, 1e-3) << c.span << " " << c.rise;
        EXPECT_FLOAT_EQ(o.Ry, o.Rx);
        EXPECT_NEAR(o.Axy, c.aperture, 1e-3) << c.span << " " << c.rise;
        EXPECT_FLOAT_EQ(o.Rz, 12);
        EXPECT_FLOAT_EQ(o.sizeZ, 500);
        // The arc, started so that it is symmetric about local Y, reaches the rise above its chord.
        o.Rz = 90 - o.Axy / 2;
        o.Rd = 1;
        ResetAllModelState();
        const int32_t i = BuildAt(o);
        ASSERT_NE(i, 0);
        const Point3D a = LocalOf(i, Objt[i].n2 + 1), b = LocalOf(i, Objt[i].n2 + 1 + Objt[i].nxy);
        EXPECT_NEAR(b.x - a.x, -c.span, 1e-2) << "the chord";
        float topY = -1e9f;
        for (int32_t j = 0; j <= Objt[i].nxy; ++j)
            topY = std::max(topY, LocalOf(i, Objt[i].n2 + 1 + j).y);
        const double sag = o.Rx * (1 - std::cos(o.Axy * M_PI / 180 / Objt[i].nxy / 2));
        EXPECT_NEAR(topY - a.y, c.rise, sag + 1e-2) << "the rise, within the chord error of the mesh";
    }
    // Another flag, or a span or rise that is no positive number, changes nothing.
    for (const auto &[span, rise, flag] :
         {std::tuple{400.0f, 100.0f, 1}, {0.0f, 100.0f, 0}, {400.0f, -5.0f, 0}, {NAN, 100.0f, 0}}) {
        OBJT o = ObjtRecord(kObjtBarrel, span, rise, 500);
        o.Rx = 7;
        o.Axy = 9;
        Objt_cylinFromSize(&o, int16_t(flag));
        EXPECT_FLOAT_EQ(o.Rx, 7);
        EXPECT_FLOAT_EQ(o.Axy, 9);
    }
}

// Checks shared by the vaults over a rectangle: the counts, raster rows of the given length, only
// the rectangle's sides open (no gaps between the mini-faces), every normal up.
void ExpectRectangleVault(int32_t i, float sx, float sy, int32_t minis, int32_t rowLength) {
    const OBJT &o = Objt[i];
    EXPECT_EQ(o.mend - o.mini + 1, minis);
    EXPECT_EQ(minis % rowLength, 0);
    for (const auto &[a, b] : OpenEdges(i)) {
        auto onSide = [&](float a1, float b1, float v) {
            return std::fabs(a1 - v) < 0.05f && std::fabs(b1 - v) < 0.05f;
        };
        const bool side =
            onSide(a.x, b.x, 0) || onSide(a.x, b.x, sx) || onSide(a.y, b.y, 0) || onSide(a.y, b.y, sy);
        EXPECT_TRUE(side) << Str(a) << " " << Str(b);
    }
    for (int32_t m = o.mini; m <= o.mend; ++m)
        EXPECT_GT(LocalNormal(i, m).z, 0) << "mini-face " << m;
    // Each raster row runs from x = 0 to x = sizeX, the rows from y = 0 on.
    for (int32_t row = 0; row < minis / rowLength; ++row) {
        const int32_t first = o.mini + row * rowLength, last = first + rowLength - 1;
        EXPECT_LT(LocalCentroid(i, first).x, LocalCentroid(i, last).x) << row;
        if (row) {
            EXPECT_LT(LocalCentroid(i, first - rowLength).y, LocalCentroid(i, first).y) << row;
        }
    }
}

TEST_F(ObjtVaultsTest, CrossVault) {
    OBJT r = ObjtRecord(kObjtCross, 400, 300, 100);
    r.Rx = 5, r.Ry = 6, r.Rz = 7, r.Axy = 8; // no influence
    const int32_t p = NPunt;
    const int32_t i = BuildAt(r, {20, 30, 40}, {20, 130, 40}, {-80, 30, 40});
    ASSERT_NE(i, 0);
    EXPECT_EQ(NPunt - p, 199);
    EXPECT_EQ(Objt[i].nxy, 14);
    EXPECT_EQ(Objt[i].nz, 14);
    ExpectRectangleVault(i, 400, 300, 168, 14);
    const int32_t n = 7, first = Objt[i].n2 + 1;
    // The crown four times, one per block, at the centre at the crown height.
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Near(LocalOf(i, first + k * n * n), {200, 150, 100}, 1e-3f)) << k;
    // The groin (the quarter's diagonal) is a quarter ellipse of half-axes 250 and 100.
    for (int k = 0; k < n; ++k) {
        const Point3D g = LocalOf(i, first + k * n + k);
        const float s = std::hypot(g.x - 200, g.y - 150) / 250, t = g.z / 100;
        EXPECT_NEAR(s * s + t * t, 1, 1e-4) << k;
    }
    // Each side's arch is at the crown height in its middle.
    EXPECT_NEAR(LocalOf(i, first + (n - 1) * n).z, 100, 1e-3) << "middle of the side y = 0";
    EXPECT_NEAR(LocalOf(i, first + n - 1).z, 100, 1e-3) << "middle of the side x = 0";
    // Each row: two triangles per groin it crosses, the rest quadrilaterals.
    for (int32_t row = 0; row < 12; ++row) {
        int32_t triangles = 0;
        for (int32_t m = Objt[i].mini + row * 14; m < Objt[i].mini + (row + 1) * 14; ++m)
            triangles += Mini[m].n0 == 3;
        EXPECT_EQ(triangles, 4) << row;
    }
    // The first mini-face is the X-web triangle at the corner O.
    const int32_t m0 = Objt[i].mini;
    EXPECT_EQ(Mini[m0].n0, 3);
    EXPECT_TRUE(Near(LocalOf(i, VertexOf(m0, 3)), {0, 0, 0}, 1e-3f));
    EXPECT_RUNS_HOLD();

    // With Rd the groin falls in proportion to its angle for that part of the crown height.
    ResetAllModelState();
    r.Rd = 40;
    const int32_t j = BuildAt(r);
    for (int k = 0; k < n; ++k) {
        const Point3D g = LocalOf(j, Objt[j].n2 + 1 + k * n + k);
        const double theta = k * M_PI / 2 / (n - 1);
        EXPECT_NEAR(g.z, (n - 1 - k) * 40.0 / (n - 1) + 60 * std::cos(theta), 1e-3) << k;
    }
}

TEST_F(ObjtVaultsTest, HalfCrossVaultIsTheFirstHalfOfTheWholeOne) {
    const int32_t p = NPunt, m = NMini;
    const int32_t half = BuildAt(ObjtRecord(kObjtCross2, 400, 300, 100), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_NE(half, 0);
    const int32_t n = 11;
    EXPECT_EQ(NPunt - p, 245);
    EXPECT_EQ(NMini - m, 220);
    EXPECT_EQ(Objt[half].nxy, 22);
    EXPECT_EQ(Objt[half].nz, 11);
    ExpectRectangleVault(half, 400, 300, 220, 22);
    // Row 0 of both blocks is the open side, at the crown height.
    for (int k = 0; k < n; ++k)
        for (int block = 0; block < 2; ++block) {
            const Point3D q = LocalOf(half, Objt[half].n2 + 1 + block * n * n + k);
            EXPECT_NEAR(q.y, 300, 1e-2) << k;
            EXPECT_NEAR(q.z, 100, 1e-3) << k;
        }
    // The whole vault of twice the depth begins with the same points and mini-faces.
    const int32_t p2 = NPunt, m2 = NMini;
    const int32_t whole = BuildAt(ObjtRecord(kObjtCross, 400, 600, 100), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_NE(whole, 0);
    for (int32_t k = 1; k <= 2 * n * n + 3; ++k)
        EXPECT_TRUE(Near(PtWd[std::size_t(p + k)], PtWd[std::size_t(p2 + k)], 0)) << k;
    for (int32_t k = 1; k <= 2 * n * (n - 1); ++k)
        for (int v = 1; v <= 4; ++v)
            EXPECT_EQ(VertexOf(m + k, v) - p, VertexOf(m2 + k, v) - p2) << k;
}

TEST_F(ObjtVaultsTest, Dish) {
    const int32_t p = NPunt;
    const int32_t i = BuildAt(ObjtRecord(kObjtDish, 400, 300, 100));
    ASSERT_NE(i, 0);
    EXPECT_EQ(NPunt - p, 199);
    EXPECT_EQ(Objt[i].nxy, 14);
    EXPECT_EQ(Objt[i].nz, INT_MAX) << "no flat top";
    ExpectRectangleVault(i, 400, 300, 168, 14);
    const int32_t n = 7, first = Objt[i].n2 + 1;
    const float heights[n] = {100, 96.5926f, 86.6025f, 70.7107f, 50, 25.8819f, 0};
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(LocalOf(i, first + k * n + k).z, heights[k], 1e-3) << k;
    EXPECT_TRUE(Near(LocalOf(i, first + n + 1), {148.2362f, 111.1771f, 96.5926f}, 2e-3f));
    // The sections are rectangles: a grid point has the height of its larger index.
    EXPECT_NEAR(LocalOf(i, first + 2 * n + 5).z, heights[5], 1e-3);

    // A flat top at 80: profile points 0 to 2 are cut, the mark is 7 - 2.
    ResetAllModelState();
    OBJT flat = ObjtRecord(kObjtDish, 400, 300, 100);
    flat.Rd = 80;
    const int32_t f = BuildAt(flat);
    EXPECT_EQ(Objt[f].nz, 5);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (std::max(r, c) <= 2) {
                EXPECT_NEAR(LocalOf(f, Objt[f].n2 + 1 + r * n + c).z, 80, 1e-4) << r << " " << c;
            }
    for (float rd : {120.0f, 0.0f, -3.0f}) {
        ResetAllModelState();
        OBJT none = ObjtRecord(kObjtDish, 400, 300, 100);
        none.Rd = rd;
        EXPECT_EQ(Objt[BuildAt(none)].nz, INT_MAX) << rd;
    }

    // n = 3: the raster rows as lists of grid points numbered from 0.
    ResetAllModelState();
    OBJT small = ObjtRecord(kObjtDish, 400, 300, 100);
    small.g0 = 120;
    const int32_t s = BuildAt(small);
    ASSERT_NE(s, 0);
    const std::vector<std::vector<int32_t>> want = {
        {4, 5, 8},        {8, 7, 4},    {3, 4, 7, 6},     {12, 15, 16, 13}, {17, 13, 16}, {13, 17, 14},
        {1, 2, 5, 4},     {0, 1, 4},    {4, 3, 0},        {13, 9, 12},      {9, 13, 10},  {10, 13, 14, 11},
        {28, 31, 32, 29}, {27, 31, 28}, {31, 27, 30},     {22, 21, 18},     {18, 19, 22}, {19, 20, 23, 22},
        {31, 35, 32},     {35, 31, 34}, {30, 33, 34, 31}, {21, 22, 25, 24}, {26, 25, 22}, {22, 23, 26},
    };
    ASSERT_EQ(Objt[s].mend - Objt[s].mini + 1, 24);
    EXPECT_EQ(Objt[s].nxy, 6);
    for (std::size_t k = 0; k < want.size(); ++k) {
        const int32_t m = Objt[s].mini + static_cast<int32_t>(k);
        ASSERT_EQ(Mini[m].n0, want[k].size()) << k;
        for (std::size_t v = 0; v < want[k].size(); ++v)
            EXPECT_EQ(VertexOf(m, int(v) + 1) - (Objt[s].n2 + 1), want[k][v])
                << "mini-face " << k << " vertex " << v;
    }
}

} // namespace
