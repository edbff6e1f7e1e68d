// Point operations: tolerances per axis, snapping, spherical coordinates, collinearity, the box
// rejection test and the far point of a ray.
#include "fGraf3D/3dUtils.h"

#include "geometry_testing.h"

#include <cmath>
#include <limits>

namespace {

struct PairCase {
    Point3D a, b;
    int equal; // EqualPt3D
    float tol;
    int near; // NearPt3D with tol
};

TEST(PointCompare, EqualAndNearAreInclusivePerAxis) {
    const PairCase cases[] = {
        {{0, 0, 0}, {0.01f, 0, 0}, 1, 0.01f, 1},
        {{0, 0, 0}, {0.0101f, 0, 0}, 0, 0.01f, 0},
        {{0, 0, 0}, {0, -0.01f, 0}, 1, 0.01f, 1},
        {{0, 0, 0}, {0, 0, 0.0101f}, 0, 0.02f, 1},
        // Per axis, not Euclidean: 0.01 on all three axes is still the same point.
        {{0, 0, 0}, {0.01f, 0.01f, 0.01f}, 1, 0.01f, 1},
        {{5, 5, 5}, {5.005f, 4.995f, 5}, 1, 0.001f, 0},
        {{0, 0, 0}, {0.5f, -0.5f, 0.5f}, 0, 0.5f, 1},
        {{0, 0, 0}, {0.5f, -0.50001f, 0.5f}, 0, 0.5f, 0},
        // Away from the origin: the difference counts, not the sum.
        {{5, 5, 5}, {5.005f, 4.995f, 5}, 1, 0.01f, 1},
        {{-3, 2, 1}, {3, 2, 1}, 0, 0.01f, 0},
        {{1, -3, 1}, {1, 3, 1}, 0, 0.01f, 0},
        {{1, 2, -3}, {1, 2, 3}, 0, 0.01f, 0},
    };
    for (const PairCase &c : cases) {
        EXPECT_EQ(EqualPt3D(&c.a, &c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(EqualPt3D(&c.b, &c.a), c.equal) << "symmetric " << c.a << " " << c.b;
        EXPECT_EQ(NearPt3D(&c.a, &c.b, c.tol), c.near) << c.a << " " << c.b << " tol " << c.tol;
    }
}

TEST(PointArithmetic, ResultsMayOverwriteAnInput) {
    Point3D a{1, 2, 3};
    const Point3D b{4, 5, 6};
    Point3DCross(&a, &b, &a);
    EXPECT_TRUE(PointNear(a, {-3, 6, -3}, 0));
    Point3D c{1, 2, 3};
    AddPt3D(&c, &c, &b);
    EXPECT_TRUE(PointNear(c, {5, 7, 9}, 0));
    Point3D d{2, 4, 6};
    RefPt3D(&d, &d, &b, 0.5f);
    EXPECT_TRUE(PointNear(d, {4, 6.5f, 9}, 0));
    Point3D m{2, 4, 8};
    AvgPt3D(&m, &m, &b);
    EXPECT_TRUE(PointNear(m, {3, 4.5f, 7}, 0));
    const Point3D e{3, 4, 0}, o{0, 0, 0};
    EXPECT_FLOAT_EQ(DistPt3D(&e, &o), 5.0f);
    EXPECT_FLOAT_EQ(Dist2Pt3D(&e, &o), 25.0f);
    float dot = 0;
    EXPECT_EQ(Point3DDot(&a, &b, &dot), &dot);
    EXPECT_FLOAT_EQ(dot, -12 + 30 - 18);
}

TEST(PointArithmetic, NormalizeLeavesOutUntouchedForTheNullVector) {
    Point3D out{7, 7, 7};
    NormalizePt3D(Point3D{3, 4, 0}, &out);
    EXPECT_TRUE(PointNear(out, {0.6f, 0.8f, 0}, 1e-7f));
    out = {7, 7, 7};
    NormalizePt3D(Point3D{0, 0, 0}, &out);
    EXPECT_TRUE(PointNear(out, {7, 7, 7}, 0));
}

TEST(PointArithmetic, GravityIsTheMeanAndZeroForNoPoints) {
    const Point3D pts[] = {{0, 0, 0}, {3, 0, 6}, {0, 9, 0}};
    Point3D out{5, 5, 5};
    GravityPt3D(&out, pts, 3);
    EXPECT_TRUE(PointNear(out, {1, 3, 2}, 1e-6f));
    GravityPt3D(&out, pts, 0);
    EXPECT_TRUE(PointNear(out, {0, 0, 0}, 0));
    // Each coordinate is weighted by the float 1/n before the float sum: three equal points of 7
    // give 7.00000048, not 7 (a sum divided by n would).
    const Point3D sevens[] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    GravityPt3D(&out, sevens, 3);
    EXPECT_EQ(out.x, 7.00000048f);
    EXPECT_EQ(out.z, 7.00000048f);
}

struct SnapCase {
    float v, step, expected;
};

TEST(PointSnap, RoundsHalvesAwayFromZero) {
    const SnapCase cases[] = {
        {15, 10, 20},
        {-15, 10, -20},
        {14.9f, 10, 10},
        {-14.9f, 10, -10},
        {0, 10, 0},
        {25, 10, 30},
        {4.99f, 10, 0},
        {0.26f, 0.5f, 0.5f},
        {-0.74f, 0.5f, -0.5f},
        {1234, 100, 1200},
        // Quotients beyond the 32-bit range keep their value instead of wrapping round.
        {3e9f, 0.1f, 3e9f},
        // No multiples of a zero step: the value stays.
        {12.3f, 0, 12.3f},
    };
    for (const SnapCase &c : cases) {
        Point3D p{c.v, c.v, c.v};
        SnapPt3D(&p, c.step);
        const float tol = std::fabs(c.expected) * 1e-6f;
        EXPECT_TRUE(PointNear(p, {c.expected, c.expected, c.expected}, tol)) << c.v << " step " << c.step;
    }
}

TEST(PointBounds, WidensXAndYOnly) {
    const float big = std::numeric_limits<float>::max();
    Point3D box[2] = {{big, big, -5}, {-big, -big, 5}};
    const Point3D pts[] = {{1, 2, 100}, {-3, 7, -100}, {0, 0, 0}};
    for (const Point3D &p : pts)
        BoundPt3D2(box, &p);
    EXPECT_TRUE(PointNear(box[0], {-3, 0, -5}, 0));
    EXPECT_TRUE(PointNear(box[1], {1, 7, 5}, 0));
}

struct SphericalCase {
    Point3D p;
    Point3D expected; // length, azimuth, polar angle
};

TEST(PointSpherical, AzimuthInZeroToTwoPi) {
    const float pi = 3.14159265f;
    const SphericalCase cases[] = {
        {{0, -1, 0}, {1, 4.712389f, pi / 2}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 5}, {5, 0, 0}},
        {{0, 0, -2}, {2, 0, pi}},
        {{1, 1, 0}, {std::sqrt(2.0f), pi / 4, pi / 2}},
        {{-1, 0, 0}, {1, pi, pi / 2}},
        {{1, -1e-7f, 0}, {1, 2 * pi, pi / 2}},
        // |z| rounding above the length must not give NaN.
        {{0, 0, 3.3e-3f}, {3.3e-3f, 0, 0}},
    };
    for (const SphericalCase &c : cases) {
        Point3D out;
        Point3D2Spherical(&c.p, &out);
        EXPECT_TRUE(PointNear(out, c.expected, 2e-6f)) << c.p;
    }
}

struct TripleCase {
    Point3D a, b, c;
    int aligned;
};

TEST(PointAligned, AbsoluteThreshold) {
    const TripleCase cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0},      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1},
        {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, 1},      {{0, 0, 0}, {0, 0, 0}, {5, 1, 2}, 1},
        {{0, 0, 0}, {1, 0, 0}, {2, 1e-6f, 0}, 1},  {{0, 0, 0}, {1000, 0, 0}, {2000, 0.001f, 0}, 0},
        {{0, 0, 0}, {0, 0, 10}, {0, 0.1f, 20}, 0}, {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, 1},
    };
    for (const TripleCase &c : cases)
        EXPECT_EQ(AlignedPt3D(&c.a, &c.b, &c.c), c.aligned) << c.a << c.b << c.c;
}

struct BoxCase {
    Point3D a, b;
    int result;
};

TEST(PointBox, TouchingAFaceCountsAsOutside) {
    const Point3D lo{0, 0, 0}, hi{10, 10, 10};
    const BoxCase cases[] = {
        {{0, 2, 2}, {0, 8, 8}, 0},   // on the minimum x face
        {{10, 2, 2}, {12, 8, 8}, 0}, // at or beyond the maximum x face
        {{2, -5, 2}, {8, 0, 8}, 0},  // at or below the minimum y face
        {{2, 2, 10}, {8, 8, 10}, 0}, // on the maximum z face
        {{-5, 5, 5}, {15, 5, 5}, 1}, // straight through
        {{-5, 5, 5}, {0.001f, 5, 5}, 1},
        {{-5, 14, 5}, {14, -5, 5}, 1}, // misses the corner but is not rejected: conservative
        {{5, 5, 5}, {6, 6, 6}, 1},     // inside
    };
    for (const BoxCase &c : cases)
        EXPECT_EQ(IntersectBox3D(&c.a, &c.b, &lo, &hi), c.result) << c.a << c.b;
}

struct RayCase {
    Point3D from, dir, expected;
};

TEST(PointInfinity, FarPointOnTheDominantAxis) {
    const float inf = 1e7f;
    const float ty = (inf - 6) / 0.8f;
    const float tz = (-inf - 7) / -0.8f;
    const RayCase cases[] = {
        {{5, 6, 7}, {0, 0, -1}, {5, 6, -inf}},
        {{5, 6, 7}, {0.6f, 0.8f, 0}, {5 + ty * 0.6f, inf, 7}},
        {{5, 6, 7}, {1, 0, 0}, {inf, 6, 7}},
        {{5, 6, 7}, {0, -1, 0}, {5, -inf, 7}},
        {{5, 6, 7}, {0.6f, 0, -0.8f}, {5 + tz * 0.6f, 6, -inf}},
        // A tie goes to x.
        {{0, 0, 0}, {0.70710677f, 0.70710677f, 0}, {inf, inf, 0}},
        // A null direction has no far point.
        {{5, 6, 7}, {0, 0, 0}, {5, 6, 7}},
        // Components below 1e-4 all tie at 0: the largest one still decides.
        {{0, 0, 0}, {0, 5e-5f, 0}, {0, inf, 0}},
        // A direction far longer than a unit vector still goes out along its dominant axis.
        {{5, 6, 7}, {0, 3e9f, 1e9f}, {5, inf, 7 + (inf - 6) / 3}},
    };
    for (const RayCase &c : cases) {
        Point3D out;
        Pt3DToInfinity(&out, &c.from, &c.dir);
        EXPECT_TRUE(PointNear(out, c.expected, 2.0f)) << "from " << c.from << " along " << c.dir;
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
    }
    EXPECT_EQ(Infinity3D, 1e7f);
    EXPECT_EQ(Precision3D, 1e-5f);
}

} // namespace
