// B-splines: knot vectors, the sampled curve at its ends and at known parameters, the snap of the
// last parameter, and refused arguments.
#include "support/bspline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct KnotCase {
    int16_t n, k;
    std::vector<int16_t> knots; // x[1..n + k]
};

TEST(BSpline, OpenUniformKnots) {
    const KnotCase cases[] = {
        {4, 4, {0, 0, 0, 0, 1, 1, 1, 1}},
        {5, 3, {0, 0, 0, 1, 2, 3, 3, 3}},
        {3, 2, {0, 0, 1, 2, 2}},
        {6, 1, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const KnotCase &c : cases) {
        std::vector<int16_t> x(c.n + c.k + 1, -1);
        knot(c.n, c.k, x.data());
        EXPECT_EQ(std::vector<int16_t>(x.begin() + 1, x.end()), c.knots) << "n " << c.n << " k " << c.k;
    }
}

bool near(const Point3D &a, const Point3D &b, float tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

TEST(BSpline, CubicBezierSegment) {
    const Point3D b[5] = {{}, {0, 0, 0}, {10, 20, 0}, {30, 20, 5}, {40, 0, 10}};
    int16_t m = 3;
    Point3D p[4];
    ASSERT_EQ(curve_bsplineOpened(4, 4, &m, b, p), noErr);
    const Point3D mid{0.125f * 0 + 0.375f * 10 + 0.375f * 30 + 0.125f * 40, 0.375f * 20 + 0.375f * 20,
                      0.375f * 5 + 0.125f * 10};
    EXPECT_TRUE(near(p[0], {0, 0, 0}, 0));
    EXPECT_TRUE(near(p[1], b[1], 0));
    EXPECT_TRUE(near(p[2], mid, 1e-4f));
    EXPECT_TRUE(near(p[3], b[4], 0));
}

TEST(BSpline, OrderTwoIsTheControlPolygon) {
    const Point3D b[4] = {{}, {0, 0, 0}, {10, 0, 0}, {10, 20, 4}};
    int16_t m = 5;
    Point3D p[6];
    std::fill(std::begin(p), std::end(p), Point3D{7, 7, 7});
    ASSERT_EQ(curve_bsplineOpened(3, 2, &m, b, p), noErr);
    const Point3D expected[6] = {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 2}, {10, 20, 4}};
    for (int i = 0; i <= 5; ++i)
        EXPECT_TRUE(near(p[i], expected[i], 1e-5f)) << i;
}

TEST(BSpline, LastSampleIsTheLastControlPointWhateverTheStepSum) {
    // Many samples over several knots: the summed float steps drift away from the last knot.
    for (int16_t m : {2, 3, 7, 10, 31, 100, 997, 5000}) {
        const int16_t n = 7, k = 4;
        std::vector<Point3D> b(n + 1);
        for (int i = 1; i <= n; ++i)
            b[i] = {static_cast<float>(i * i), static_cast<float>(-3 * i), 1.5f * i};
        std::vector<Point3D> p(m + 1);
        int16_t count = m;
        ASSERT_EQ(curve_bsplineOpened(n, k, &count, b.data(), p.data()), noErr);
        EXPECT_TRUE(near(p[1], b[1], 0)) << m;
        EXPECT_TRUE(near(p[m], b[n], 0)) << m;
        EXPECT_EQ(count, m);
        // The curve stays within the control points' range.
        for (int i = 1; i <= m; ++i)
            ASSERT_TRUE(p[i].x >= 1 - 1e-3f && p[i].x <= 49 + 1e-3f) << m << " " << i;
    }
}

TEST(BSpline, BasisSumsToOneInsideTheKnots) {
    const int16_t n = 6, k = 3;
    int16_t x[n + k + 1];
    knot(n, k, x);
    for (float t : {0.0f, 0.5f, 1.0f, 2.25f, 3.999f, 4.0f}) {
        float N[n + 1];
        basis(k, t, n, x, N);
        float sum = 0;
        for (int i = 1; i <= n; ++i)
            sum += N[i];
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << t;
    }
}

// The sampling asks its stop before the first sample and then every few samples; once it says
// true the samples taken so far are kept, as the whole sampling has them, and the rest stay zero.
TEST(BSpline, StoppedSamplingKeepsTheSamplesTakenBeforeTheStop) {
    const int16_t n = 9, k = 3, m = 40;
    std::vector<Point3D> b(n + 1);
    for (int i = 1; i <= n; ++i)
        b[i] = {static_cast<float>(10 * i), static_cast<float>((i % 3) * 7), 0.5f * i};
    std::vector<Point3D> whole(m + 1);
    int16_t all = m;
    ASSERT_EQ(curve_bsplineOpened(n, k, &all, b.data(), whole.data()), noErr);
    struct Case {
        int stopAt; // the call of the stop that first says true; 0: none
        OSErr result;
        int16_t taken;
    };
    const int every = kSamplesBetweenStops;
    const Case cases[] = {{0, noErr, m},
                          {1, kSamplingStopped, 0},
                          {2, kSamplingStopped, static_cast<int16_t>(every)},
                          {3, kSamplingStopped, static_cast<int16_t>(2 * every)},
                          {4, noErr, m}}; // 40 samples: three looks, at samples 1, 17 and 33
    for (const Case &c : cases) {
        int calls = 0;
        const auto stop = [&] { return c.stopAt > 0 && ++calls >= c.stopAt; };
        std::vector<Point3D> p(m + 1, Point3D{7, 7, 7});
        int16_t count = m;
        EXPECT_EQ(curve_bsplineOpened(n, k, &count, b.data(), p.data(), stop), c.result) << c.stopAt;
        EXPECT_EQ(count, c.taken) << c.stopAt;
        for (int i = 1; i <= m; ++i)
            if (i <= c.taken) {
                EXPECT_TRUE(near(p[i], whole[i], 0)) << c.stopAt << " " << i;
            } else {
                EXPECT_TRUE(near(p[i], {0, 0, 0}, 0)) << c.stopAt << " " << i;
            }
    }
}

struct BadCase {
    int16_t n, k, m;
};

TEST(BSpline, RefusesArgumentsItCannotSample) {
    const BadCase cases[] = {{4, 5, 10}, {0, 1, 10}, {4, 0, 10}, {4, 2, 1}, {4, 2, 0}, {-3, 2, 5}};
    const Point3D b[6] = {{}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    for (const BadCase &c : cases) {
        Point3D p[12];
        std::fill(std::begin(p), std::end(p), Point3D{7, 7, 7});
        int16_t m = c.m;
        EXPECT_EQ(curve_bsplineOpened(c.n, c.k, &m, b, p), paramErr) << c.n << " " << c.k << " " << c.m;
        EXPECT_TRUE(near(p[0], {7, 7, 7}, 0));
    }
}

} // namespace
