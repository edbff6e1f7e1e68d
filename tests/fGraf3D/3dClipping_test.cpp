// View-volume clipping: outcodes with inclusive boundaries, the side-plane switch, segment
// clipping with both result senses, and ends behind the eye.
#include "fGraf3D/3dClipping.h"

#include "geometry_testing.h"

namespace {

class ClipTest : public Graf3DTest {
protected:
    void SetUp() override {
        Graf3DTest::SetUp();
        thePort3D.eyeIN = {0, 0, 1000};
        const Rect r{0, 0, 400, 600};
        InitGraf3D(&thePort3D, &r);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
    }
};

struct EncodeCase {
    uint8_t canonical;
    Point3D p;
    uint8_t code;
};

TEST_F(ClipTest, OutcodesWithInclusiveBoundaries) {
    const EncodeCase cases[] = {
        {1, {5, 0, 5}, 0},
        {1, {5.01f, 0, 5}, kClipLeft},
        {1, {-5.01f, 0, 5}, kClipRight},
        {1, {0, 5.01f, 5}, kClipUp},
        {1, {0, -5.01f, 5}, kClipDown},
        {1, {6, -6, 5}, kClipLeft | kClipDown},
        {0, {1000, 1000, 1}, 0},
        {0, {1000, 1000, 40000}, kClipBehind},
        {1, {0, 0, 40000}, kClipBehind},
        {1, {0, 0, -40000}, kClipBeyond},
        {1, {0, 0, 32767}, 0},
        {1, {0, 0, -32767}, 0},
        {1, {0, 0, 0}, 0},          // the eye itself
        {1, {3, 0, -5}, 0},         // behind the eye, inside the mirrored pyramid
        {1, {6, 0, -5}, kClipLeft}, // behind the eye, outside it
    };
    for (const EncodeCase &c : cases) {
        SetCanonicalClipping(c.canonical);
        uint8_t code = 0xFF;
        ClipEncode(&c.p, &code);
        EXPECT_EQ(code, c.code) << c.p << " canonical " << int(c.canonical);
        EXPECT_EQ(ClipPt(&c.p), c.code == 0 ? 1 : 0) << c.p;
    }
    EXPECT_EQ(SetCanonicalClipping(1), &canonicalClip);
    EXPECT_EQ(canonicalClip, 1);
}

TEST_F(ClipTest, FarDepthFollowsThePort) {
    thePort3D._far = 500;
    const Point3D p{0, 0, 501}, q{0, 0, 499};
    EXPECT_EQ(ClipPt(&p), 0);
    EXPECT_EQ(ClipPt(&q), 1);
    thePort3D.near = 1000; // takes no part in clipping
    EXPECT_EQ(ClipPt(&q), 1);
}

struct LineCase {
    Point3D p, q;
    int visible;
    Point3D pAfter, qAfter;
};

TEST_F(ClipTest, ClipLinePushesOutsideEndsOntoTheVolume) {
    const LineCase cases[] = {
        {{0, 0, 100}, {300, 0, 100}, 1, {0, 0, 100}, {100, 0, 100}},
        {{0, 0, 100}, {0, 300, 100}, 1, {0, 0, 100}, {0, 100, 100}},
        {{0, 0, 100}, {-300, 0, 100}, 1, {0, 0, 100}, {-100, 0, 100}},
        {{0, -300, 100}, {0, 0, 100}, 1, {0, -100, 100}, {0, 0, 100}},
        // Both outside the same plane: nothing pushed.
        {{200, 0, 100}, {300, 5, 150}, 0, {200, 0, 100}, {300, 5, 150}},
        // Both inside: unchanged.
        {{1, 2, 100}, {-3, 4, 200}, 1, {1, 2, 100}, {-3, 4, 200}},
        // Through the far depth and the fixed beyond depth.
        {{0, 0, 100}, {0, 0, 40000}, 1, {0, 0, 100}, {0, 0, 32767}},
        {{0, 0, -40000}, {0, 0, 100}, 1, {0, 0, -32767}, {0, 0, 100}},
        // Crossing two side planes: both ends pushed.
        {{-300, 0, 100}, {300, 0, 100}, 1, {-100, 0, 100}, {100, 0, 100}},
        // Passing outside a corner of the pyramid: invisible.
        {{300, 0, 100}, {0, 300, 100}, 0, {}, {}},
        // An end behind the eye is pushed onto the boundary on its own side of the eye, on the
        // segment (t = 1/6 from p), not onto the front plane.
        {{5, 0, -3}, {0, 0, -10}, 1, {25.0f / 6, 0, -25.0f / 6}, {0, 0, -10}},
        {{0, 5, -3}, {0, 0, -10}, 1, {0, 25.0f / 6, -25.0f / 6}, {0, 0, -10}},
        // Behind the eye towards the front: the boundary crossed is the front plane.
        {{5, 0, -3}, {0, 0, 10}, 1, {5 - 5 * (4.0f / 9), 0, 5 - 5 * (4.0f / 9)}, {0, 0, 10}},
    };
    for (const LineCase &c : cases) {
        Point3D p = c.p, q = c.q;
        EXPECT_EQ(ClipLine(&p, &q), c.visible) << c.p << " - " << c.q;
        if (c.visible || c.pAfter.z != 0) {
            EXPECT_TRUE(PointNear(p, c.pAfter, 1e-3f)) << c.p << " - " << c.q;
            EXPECT_TRUE(PointNear(q, c.qAfter, 1e-3f)) << c.p << " - " << c.q;
        }
    }
}

TEST_F(ClipTest, AtMostFivePushesPerSegment) {
    // This segment crosses five boundaries on its way into the volume: visible.
    Point3D p{6000, 88000, -72000}, q{-66000, -83000, 50000};
    EXPECT_EQ(ClipLine(&p, &q), 1);
    EXPECT_TRUE(PointNear(p, {-17510.2f, 32163.3f, -32163.3f}, 0.05f)) << p;
    EXPECT_TRUE(PointNear(q, {-22948.5f, 19247.4f, -22948.5f}, 0.05f)) << q;
    // This one would need a sixth push (its visible part runs from (-3227.5, 3075.8, 3227.5) to
    // (20636.4, -18636.4, 20636.4)): counted as invisible.
    Point3D r{-57000, 52000, -36000}, t{65000, -59000, 53000};
    EXPECT_EQ(ClipLine(&r, &t), 0);
}

// Inside the view volume of the fixture's port, with a tolerance for the pushed ends.
bool inVolume(const Point3D &p, float tol) {
    const float a = std::fabs(p.z) + tol;
    return std::fabs(p.x) <= a && std::fabs(p.y) <= a && p.z >= kClipBeyondDepth - tol && p.z <= 32767 + tol;
}

TEST_F(ClipTest, ClippedEndsStayOnTheSegmentAroundTheEye) {
    // Segments scattered around the eye, many with an end behind it: a visible result must be a
    // piece of the segment inside the volume, and an invisible one must have no inside part.
    // The first bad segment stops the test.
    uint32_t seed = 12345;
    auto coordinate = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * 400.0f - 200.0f;
    };
    for (int i = 0; i < 4000; ++i) {
        const Point3D a{coordinate(), coordinate(), coordinate()};
        const Point3D b{coordinate(), coordinate(), coordinate()};
        Point3D p = a, q = b;
        const int visible = ClipLine(&p, &q);
        const Point3D d{b.x - a.x, b.y - a.y, b.z - a.z};
        const float len2 = Scalare(&d, &d);
        int firstIn = -1, lastIn = -1;
        constexpr int kSamples = 200;
        for (int k = 0; k <= kSamples; ++k) {
            Point3D s;
            RefPt3D(&s, &a, &d, static_cast<float>(k) / kSamples);
            if (inVolume(s, 0)) {
                if (firstIn < 0) firstIn = k;
                lastIn = k;
            }
        }
        if (!visible) {
            // Grazing a corner may leave a sample or two inside.
            ASSERT_LE(lastIn - firstIn, 2) << a << " - " << b;
            continue;
        }
        for (const Point3D *end : {&p, &q}) {
            Point3D rel, foot;
            SubPt3D(&rel, end, &a);
            const float t = Scalare(&rel, &d) / len2;
            RefPt3D(&foot, &a, &d, t);
            ASSERT_TRUE(inVolume(*end, 1e-2f)) << a << " - " << b << ": " << *end;
            ASSERT_TRUE(t > -1e-3f && t < 1 + 1e-3f && PointNear(foot, *end, 1e-2f))
                << a << " - " << b << ": " << *end;
        }
    }
}

TEST_F(ClipTest, WithoutSidePlanesOnlyTheDepthsClip) {
    SetCanonicalClipping(0);
    Point3D p{-5000, 0, 100}, q{5000, 0, 40000};
    EXPECT_EQ(ClipLine(&p, &q), 1);
    EXPECT_TRUE(PointNear(p, {-5000, 0, 100}, 0));
    const float t = (32767.0f - 100) / (40000 - 100);
    EXPECT_TRUE(PointNear(q, {-5000 + t * 10000, 0, 32767}, 1e-2f));
}

TEST_F(ClipTest, PushMovesOnlyThePushedEnd) {
    struct {
        void (*push)(Point3D *, const Point3D *);
        Point3D p, q, expected;
    } cases[] = {
        {PushLeft, {300, 0, 100}, {0, 0, 100}, {100, 0, 100}},
        {PushRight, {-300, 7, 100}, {0, 7, 100}, {-100, 7, 100}},
        {PushUp, {0, 300, 100}, {0, 0, 100}, {0, 100, 100}},
        {PushDown, {4, -300, 100}, {4, 0, 100}, {4, -100, 100}},
        {PushBehind, {10, 20, 40000}, {0, 0, 0}, {10 * 32767.0f / 40000, 20 * 32767.0f / 40000, 32767}},
        {PushBeyond, {10, 0, -40000}, {0, 0, 0}, {10 * 32767.0f / 40000, 0, -32767}},
    };
    for (const auto &c : cases) {
        Point3D p = c.p;
        const Point3D q = c.q;
        c.push(&p, &q);
        EXPECT_TRUE(PointNear(p, c.expected, 1e-3f)) << c.p;
        EXPECT_TRUE(PointNear(q, c.q, 0));
    }
    // Push takes the first set bit in the order beyond, behind, down, up, left, right.
    Point3D p{300, 300, 40000};
    const Point3D q{0, 0, 100};
    const uint8_t code = kClipBehind | kClipUp | kClipLeft;
    Push(&code, &p, &q);
    EXPECT_NEAR(p.z, 32767, 1e-2f);
}

TEST_F(ClipTest, ProjectingVariantsReturnZeroForVisible) {
    // Half inside: 0, and the pixel is that of the clipped end (100, 0, 100) -> 300 + 100 * 5.
    Point3D p{0, 0, 100}, q{300, 0, 100};
    Point a{-1, -1}, b{-1, -1};
    EXPECT_EQ(ClipLine3D(&p, &q, &a, &b), 0);
    EXPECT_EQ(a.h, 300);
    EXPECT_EQ(a.v, 200);
    EXPECT_EQ(b.h, 800);
    EXPECT_EQ(b.v, 200);

    Point3D pf{0, 0, 100}, qf{300, 0, 100};
    float af[2], bf[2];
    EXPECT_EQ(ClipLine3Df(&pf, &qf, af, bf), 0);
    EXPECT_FLOAT_EQ(bf[0], 800);
    EXPECT_FLOAT_EQ(bf[1], 200);

    // Wholly outside: 1, the projections are still written.
    Point3D r{200, 0, 100}, s{300, 10, 100};
    EXPECT_EQ(ClipLine3D(&r, &s, &a, &b), 1);
    EXPECT_EQ(a.h, 1300);
    EXPECT_EQ(b.h, 1800);
    EXPECT_EQ(b.v, 250);

    struct {
        Point3D p;
        int clipped;
        int h, v;
        float x, y;
    } points[] = {
        {{10.3f, -20.7f, 100}, 0, 351, 96, 351.5f, 96.5f},
        {{-10.3f, 20.7f, 100}, 0, 248, 303, 248.5f, 303.5f},
        {{-60.3f, -40.1f, 100}, 0, -1, 0, -1.5f, -0.5f}, // cut towards zero, not down
        {{200, 0, 100}, 1, 1300, 200, 1300, 200},
        {{100000, 0, 100}, 1, 32767, 200, 500300, 200}, // pixel held to 16 bits
    };
    for (const auto &c : points) {
        Point pt;
        float f[2];
        EXPECT_EQ(ClipPt3D(&c.p, &pt), c.clipped) << c.p;
        EXPECT_EQ(ClipPt3Df(&c.p, f), c.clipped) << c.p;
        EXPECT_EQ(pt.h, c.h) << c.p;
        EXPECT_EQ(pt.v, c.v) << c.p;
        EXPECT_FLOAT_EQ(f[0], c.x) << c.p;
        EXPECT_FLOAT_EQ(f[1], c.y) << c.p;
    }
}

} // namespace
