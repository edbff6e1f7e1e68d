// Coordinate systems and planes: construction from three points, conversions, composition and
// the intersection tests with their result codes.
#include "fGraf3D/3dSystems.h"

#include "geometry_testing.h"

#include <cmath>

namespace {

Sys3D garbage() {
    return Sys3D{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
}

using FrameBuilder = int32_t (*)(Sys3D *, const Point3D *, const Point3D *, const Point3D *);

struct FrameCase {
    FrameBuilder build;
    Point3D p0, p1, p2;
    int result;
    Point3D X, Y, Z, O;
    float ZD;
};

TEST(Frames, FromThreePoints) {
    const FrameCase cases[] = {
        // SetLocUCS: p1 on the positive X axis, p2 on the positive Y side.
        {SetLocUCS, {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, 1, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 0},
        {SetLocUCS, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 0},
        {SetLocUCS, {1, 2, 3}, {1, 12, 3}, {1, 2, 13}, 1, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}, -1},
        // p2 not square to p0-p1: Y is still square to X, on p2's side.
        {SetLocUCS, {0, 0, 5}, {3, 0, 5}, {7, -4, 5}, 1, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 5}, 5},
        // Coincident points are collinear.
        {SetLocUCS, {4, 4, 4}, {4, 4, 4}, {1, 2, 3}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 0},
        // SetInvUCS: Z aimed from p0 to p1, Y the normal u x w, X = Y x Z.
        {SetInvUCS, {0, 0, 0}, {0, 0, -10}, {10, 0, 0}, 1, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0}, 0},
        {SetInvUCS,
         {0, 0, 300},
         {0, 0, 0},
         {100, 0, 300},
         1,
         {1, 0, 0},
         {0, -1, 0},
         {0, 0, -1},
         {0, 0, 300},
         300},
        {SetInvUCS, {0, 0, 0}, {0, 0, -10}, {0, 0, 10}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 0},
    };
    for (const FrameCase &c : cases) {
        const char *name = c.build == SetLocUCS ? "SetLocUCS " : "SetInvUCS ";
        Sys3D s = garbage();
        EXPECT_EQ(c.build(&s, &c.p0, &c.p1, &c.p2), c.result) << name << c.p0 << c.p1 << c.p2;
        EXPECT_TRUE(PointNear(axisX(s), c.X, 1e-6f)) << name << c.p0 << c.p1 << c.p2;
        EXPECT_TRUE(PointNear(axisY(s), c.Y, 1e-6f)) << name << c.p0 << c.p1 << c.p2;
        EXPECT_TRUE(PointNear(axisZ(s), c.Z, 1e-6f)) << name << c.p0 << c.p1 << c.p2;
        EXPECT_TRUE(PointNear(origin(s), c.O, 0)) << name << c.p0 << c.p1 << c.p2;
        EXPECT_NEAR(s.ZD, c.ZD, 1e-4f) << name << c.p0 << c.p1 << c.p2;
    }
}

TEST(Frames, BuildersAcceptTheSystemsOwnOriginAsP0) {
    for (FrameBuilder build : {SetLocUCS, SetInvUCS}) {
        Sys3D s;
        UcsToIdentity(&s);
        s.OX = 2, s.OY = 3, s.OZ = 4;
        const Point3D p1{2, 3, 14}, p2{12, 3, 4};
        ASSERT_EQ(build(&s, reinterpret_cast<const Point3D *>(&s.OX), &p1, &p2), 1);
        EXPECT_TRUE(PointNear(origin(s), {2, 3, 4}, 0));
        // p0-p1 is the X axis of the local system and the Z axis of the aiming one.
        EXPECT_TRUE(PointNear(build == SetLocUCS ? axisX(s) : axisZ(s), {0, 0, 1}, 1e-6f));
        EXPECT_NEAR(s.ZD, -(2 * s.ZX + 3 * s.ZY + 4 * s.ZZ), 1e-6f);
    }
}

TEST(Frames, LocalAndGlobalAreInverseForBuiltSystems) {
    Sys3D s;
    const Point3D p0{100, -50, 20}, p1{180, 10, 60}, p2{90, 40, -30};
    ASSERT_EQ(SetLocUCS(&s, &p0, &p1, &p2), 1);
    const Point3D pts[] = {{0, 0, 0}, {1, 2, 3}, {-500, 250, 1000}, {100, -50, 20}};
    for (const Point3D &p : pts) {
        Point3D local, back;
        PtToLocal(&local, &p, &s);
        PtToGlobal(&back, &local, &s);
        EXPECT_TRUE(PointNear(back, p, 2e-4f)) << p;
        Point3D viaValues;
        ApplyTransform(local.x, local.y, local.z, &viaValues, &s);
        EXPECT_TRUE(PointNear(viaValues, back, 0)) << p;
    }
    Point3D local;
    PtToLocal(&local, &p1, &s);
    EXPECT_TRUE(PointNear(local, {DistPt3D(&p0, &p1), 0, 0}, 1e-4f));
    // The plane of the system holds p2: local z 0, and the plane test agrees.
    PtToLocal(&local, &p2, &s);
    EXPECT_NEAR(local.z, 0, 1e-4f);
    EXPECT_EQ(Pt3DinHalfSpace(&p2, &s.ZX, 1e-3f), 0);
}

TEST(Frames, PrecisionStaging) {
    // Axes whose products with these coordinates cancel: in single precision each product rounds
    // to 2400000 and the sum is exactly 0; in double the difference 0.0596 survives.
    Sys3D s{};
    s.XX = 0.6f, s.YX = 0.8f, s.ZZ = 1;
    const Point3D p{4e6f, -3e6f, 0};
    Point3D global, viaPort, local;
    PtToGlobal(&global, &p, &s);
    EXPECT_EQ(global.x, 0.0f);
    ResetGraf3D();
    thePort3D.sys = s;
    Transform(p.x, p.y, p.z, &viaPort);
    EXPECT_EQ(viaPort.x, 0.0f);
    ResetGraf3D();
    // PtToLocal takes the dot products in double: X . p with X = (0.6, 0, 0), Y = (0.8, 0, 0).
    Sys3D rows{};
    rows.XX = 0.6f, rows.XY = 0.8f;
    PtToLocal(&local, &p, &rows);
    EXPECT_NEAR(local.x, 4e6 * double(0.6f) - 3e6 * double(0.8f), 1e-6);
    EXPECT_GT(local.x, 0.05f);
}

struct Plane2DCase {
    float localX, localY;
    int h, v;
};

TEST(Frames, Project2DAddsAHalfAndCutsTowardsZero) {
    Sys3D s;
    UcsToIdentity(&s);
    s.OX = 10, s.OY = 20;
    const Plane2DCase cases[] = {
        {-2.7f, 2.7f, -2, 3},
        {0.4f, 0.5f, 0, 1},
        {-0.6f, -1.4f, 0, 0},
        {100.2f, -100.7f, 100, -100},
        // Far points stay at the edge of the 16-bit range instead of wrapping.
        {40000, -40000, 32767, -32768},
    };
    for (const Plane2DCase &c : cases) {
        const Point3D p{10 + c.localX, 20 + c.localY, 77};
        const Point pt = Project2D(&p, &s);
        EXPECT_EQ(pt.h, c.h) << c.localX;
        EXPECT_EQ(pt.v, c.v) << c.localY;
        const Point2Df f = Project2Df(&p, &s);
        EXPECT_NEAR(f.x, c.localX, 1e-3f);
        Point3D p3;
        Project2D3(&p3, &p, &s);
        EXPECT_EQ(p3.z, 0.0f);
    }
}

TEST(Frames, RotateAndScaleResetTheOriginAndKeepZD) {
    Sys3D s;
    UcsToIdentity(&s);
    s.ZD = 7, s.OX = 1, s.OY = 2, s.OZ = 3;
    Rotate(&s, 0, 0, 90);
    EXPECT_TRUE(PointNear(axisX(s), {0, -1, 0}, 1e-6f));
    EXPECT_TRUE(PointNear(axisY(s), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(PointNear(axisZ(s), {0, 0, 1}, 1e-6f));
    EXPECT_EQ(s.ZD, 7);
    EXPECT_TRUE(PointNear(origin(s), {0, 0, 0}, 0));

    // About y, then x: axes x Ry x Rx.
    UcsToIdentity(&s);
    Rotate(&s, 90, 90, 0);
    EXPECT_TRUE(PointNear(axisX(s), {0, -1, 0}, 1e-6f));
    EXPECT_TRUE(PointNear(axisY(s), {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(PointNear(axisZ(s), {1, 0, 0}, 1e-6f));

    UcsToIdentity(&s);
    Rotate(&s, 0, 0, 30);
    s.OX = 5;
    Scale(&s, 2, 3, 4);
    const float c = std::cos(0.5235988f), sn = std::sin(0.5235988f);
    EXPECT_TRUE(PointNear(axisX(s), {2 * c, -3 * sn, 0}, 1e-6f));
    EXPECT_TRUE(PointNear(axisY(s), {2 * sn, 3 * c, 0}, 1e-6f));
    EXPECT_TRUE(PointNear(axisZ(s), {0, 0, 4}, 0));
    EXPECT_EQ(s.OX, 0.0f);

    Translate(&s, 1, 2, 3);
    EXPECT_TRUE(PointNear(origin(s), {1, 2, 3}, 0));
    ScalarMultiplySys3D(0.5f, &s);
    EXPECT_TRUE(PointNear(axisZ(s), {0, 0, 2}, 0));
    Sys3D sum;
    UcsToIdentity(&sum);
    AddSys3D(&sum, &sum, &s);
    EXPECT_TRUE(PointNear(axisZ(sum), {0, 0, 3}, 0));
}

TEST(Frames, MultiplyMayWriteIntoAnInput) {
    Sys3D a, b;
    UcsToIdentity(&a);
    Rotate(&a, 0, 0, 90);
    UcsToIdentity(&b);
    Rotate(&b, 0, 0, -90);
    b.OX = 4, b.ZD = 3;
    a.ZD = 11;
    MultiplySys3D(&a, &a, &b);
    EXPECT_TRUE(PointNear(axisX(a), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(PointNear(axisY(a), {0, 1, 0}, 1e-6f));
    EXPECT_EQ(a.OX, 4.0f);
    EXPECT_EQ(a.ZD, 11.0f);
}

struct IntersectCase {
    Point3D p0, p1;
    float plane[4];
    int result;
    Point3D expected; // out, or the untouched sentinel when the result is 0
};

TEST(Planes, IntersectResultsAndItsUpperBound) {
    const Point3D sentinel{-1, -1, -1};
    const IntersectCase cases[] = {
        {{0, 0, -5}, {0, 0, 5}, {0, 0, 1, 0}, 2, {0, 0, 0}},
        {{0, 0, 1}, {0, 0, 5}, {0, 0, 1, 0}, 1, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 1, 0}, 2, {0, 0, 0}}, // end on the plane: inside
        {{0, 0, 1}, {10, 0, 1}, {0, 0, 1, 0}, 0, sentinel}, // parallel
        {{3, 4, -5}, {3, 4, 5}, {0, 0, 1, 0}, 2, {3, 4, 0}},
        {{0, 0, 0}, {10, 10, 10}, {1, 0, 0, -4}, 2, {4, 4, 4}}, // plane x = 4
        {{0, 0, 0}, {10, 10, 10}, {0, 1, 0, -20}, 1, {20, 20, 20}},
        {{0, -3, 0}, {0, 3, 0}, {0, 1, 0, 0}, 2, {0, 0, 0}},
        // Above 32760 on any axis is refused; far out on the negative side is returned.
        {{40000, 0, -5}, {40000, 0, 5}, {0, 0, 1, 0}, 0, sentinel},
        {{0, 0, 0}, {1, 1, 0}, {0, 1, 0, -32761}, 0, sentinel},
        {{-40000, 0, -5}, {-40000, 0, 5}, {0, 0, 1, 0}, 2, {-40000, 0, 0}},
    };
    for (const IntersectCase &c : cases) {
        Point3D out = sentinel;
        EXPECT_EQ(Intersect(&c.p0, &c.p1, c.plane, &out), c.result) << c.p0 << c.p1;
        EXPECT_TRUE(PointNear(out, c.expected, 1e-4f)) << c.p0 << c.p1;
    }
}

struct TrimCase {
    Point3D p0, p1;
    int result;
    Point3D expected;
};

TEST(Planes, TrimLineBranches) {
    Sys3D s; // the plane y = 10 (normal +Y)
    const Point3D o{0, 10, 0}, px{1, 10, 0}, pz{0, 10, -1};
    ASSERT_EQ(SetLocUCS(&s, &o, &px, &pz), 1);
    ASSERT_TRUE(PointNear(axisZ(s), {0, 1, 0}, 1e-6f));
    Sys3D flat; // the plane z = 2
    UcsToIdentity(&flat);
    flat.OZ = 2;
    UcsAllign(&flat);
    const Point3D sentinel{-1, -1, -1};
    struct {
        const Sys3D *sys;
        TrimCase c;
    } cases[] = {
        {&s, {{0, 0, 0}, {20, 20, 0}, 1, {10, 10, 0}}},     // through x
        {&s, {{5, 0, 0}, {5, 20, 40}, 1, {5, 10, 20}}},     // x constant: through z
        {&s, {{5, 0, 3}, {5.5f, 40, 3.5f}, 1, {5, 10, 3}}}, // x and z within 1 cm: vertical in y
        {&flat, {{5, 0, 0}, {5, 20, 0.5f}, 0, sentinel}},   // vertical in y with b = 0
        {&flat, {{0, 0, 0}, {10, 0, 0}, 0, sentinel}},      // parallel through x
    };
    for (const auto &k : cases) {
        Point3D out = sentinel;
        EXPECT_EQ(TrimLine(&k.c.p0, &k.c.p1, k.sys, &out), k.c.result) << k.c.p0 << k.c.p1;
        EXPECT_TRUE(PointNear(out, k.c.expected, 1e-4f)) << k.c.p0 << k.c.p1;
    }
}

struct CrossCase {
    Point3D a, b, c, d;
    int result;
    Point3D expected;
};

TEST(Planes, IntersectPt3DCodes) {
    const Point3D untouched{-9, -9, -9};
    const CrossCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, {5, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {15, -5, 0}, {15, 5, 0}, -1, {15, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {5, 5, 0}, 2, untouched},
        {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {0.005f, 0, 0}, 2, untouched},
        {{0, 0, 0}, {10, 0, 0}, {3, 3, 0}, {10, 0, 0}, 3, untouched},
        {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5.5f, 0}, 0, {0, 0, 0}}, // parallel within 1 cm
        {{0, 0, 0}, {10, 0, 0}, {5, 2, 0}, {5, 8, 0}, -1, {5, 0, 0}},    // beyond the end of c-d
        {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, 0, {0, 0, 0}},   // all collinear
        {{0, 0, 0}, {0, 0, 10}, {0, -5, 4}, {0, 5, 4}, 1, {0, 0, 4}},    // in a vertical plane
        {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, -5, 0}, 1, {10, 0, 0}}, // at the end of a-b
    };
    for (const CrossCase &c : cases) {
        Point3D out = untouched;
        EXPECT_EQ(IntersectPt3D(&c.a, &c.b, &c.c, &c.d, &out), c.result) << c.a << c.b << c.c << c.d;
        EXPECT_TRUE(PointNear(out, c.expected, 1e-4f)) << c.a << c.b << c.c << c.d;
    }
}

TEST(Planes, IntersectPt3DExistNeedsAStrictCrossing) {
    const CrossCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, -5, 0}, 1, {}},
        {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, 0, 0}, 0, {}},        // ends on the line
        {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, 1, 0}, 0, {}},        // same side
        {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, -5, 0}, 0, {}},     // at the end of a-b
        {{0, 0, 0}, {10, 0, 0}, {12, 5, 0}, {12, -5, 0}, 0, {}},     // beyond it
        {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {5, -5, 0}, 0, {}},      // a, b, c collinear
        {{0, 0, 0}, {10, 0, 0}, {5, 0.3f, 0}, {5, -0.3f, 0}, 0, {}}, // closer than 1 cm across
    };
    for (const CrossCase &c : cases)
        EXPECT_EQ(IntersectPt3DExist(&c.a, &c.b, &c.c, &c.d), c.result) << c.a << c.b << c.c << c.d;
}

TEST(Planes, OffsetAngleMovesTheCorner) {
    const Point3D a{10, 0, 0}, b{0, 0, 0}, c{0, 10, 0};
    struct {
        float dist;
        int result;
        Point3D corner;
    } cases[] = {{1, -1, {-1, -1, 0}}, {-1, 1, {1, 1, 0}}, {-20, -1, {20, 20, 0}}};
    for (const auto &k : cases) {
        Point3D out;
        EXPECT_EQ(OffsetAngle(&a, &b, &c, k.dist, &out), k.result) << k.dist;
        EXPECT_TRUE(PointNear(out, k.corner, 1e-4f)) << k.dist;
    }
    const Point3D straight{-10, 0, 0};
    Point3D out;
    EXPECT_EQ(OffsetAngle(&a, &b, &straight, 1, &out), 0);
}

TEST(Planes, HalfSpaceToleranceIsStrict) {
    const float plane[4] = {0, 0, 1, -10}; // z = 10
    struct {
        float z;
        int side;
    } cases[] = {{11.5f, 1}, {11, 0}, {10, 0}, {9, 0}, {8.5f, -1}};
    for (const auto &k : cases) {
        const Point3D p{3, 4, k.z};
        EXPECT_EQ(Pt3DinHalfSpace(&p, plane, 1.0f), k.side) << k.z;
    }
}

TEST(Planes, DirectionsAndDeterminant) {
    Sys3D s;
    SetRaw(&s, 0.5f, 0.25f);
    EXPECT_NEAR(UcsAzimut(&s), std::atan2(std::cos(0.5), std::sin(0.5)), 1e-6);
    EXPECT_NEAR(UcsZenit(&s), 1.570796 - 0.25, 1e-6);
    EXPECT_EQ(s.XX, 0.0f);
    EXPECT_EQ(s.OX, 0.0f);
    s.ZZ = 1.0000001f; // a rounding above 1 must not give NaN
    EXPECT_NEAR(UcsZenit(&s), 1.570796, 1e-6);
    const float m[9] = {2, 0, 0, 0, 3, 0, 1, 1, 4};
    EXPECT_FLOAT_EQ(Determinante(m), 24);
}

} // namespace
