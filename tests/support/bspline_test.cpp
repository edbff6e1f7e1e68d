// B-splines: knot vectors, the sampled curve at its ends and at known parameters, the snap of the
// last parameter, refused arguments, and the sampling over the few control points of each span
// against the plain sum of every basis function over every control point.
#include "support/bspline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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

// The plain sampling: the same parameters (summed steps, the last one snapped onto the last knot)
// and, at each, every basis function times every control point summed in turn. Only the samples
// i with (i - 1) % every == 0, and the last `every`, are worked out (the others stay (0, 0, 0)),
// so that very long chains stay quick to check.
std::vector<Point3D> plainSamples(int16_t n, int16_t k, int16_t m, const std::vector<Point3D> &b, int every) {
    std::vector<int16_t> x(static_cast<std::size_t>(n) + k + 1, 0);
    knot(n, k, x.data());
    std::vector<float> N(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<Point3D> p(static_cast<std::size_t>(m) + 1, Point3D{0, 0, 0});
    const float last = x[n + k];
    const float step = last / static_cast<float>(m - 1);
    float t = 0.0f;
    for (int i = 1; i <= m; ++i) {
        if (last - t < 5e-6f || i == m) t = last;
        if ((i - 1) % every == 0 || i > m - every) {
            basis(k, t, n, x.data(), N.data());
            float px = 0.0f, py = 0.0f, pz = 0.0f;
            for (int j = 1; j <= n; ++j) {
                px += N[j] * b[j].x;
                py += N[j] * b[j].y;
                pz += N[j] * b[j].z;
            }
            p[i] = Point3D{px, py, pz};
        }
        t += step;
    }
    return p;
}

bool sameBits(const Point3D &a, const Point3D &b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Control polygons of the kinds isolines give.
enum class Chain {
    Wavy,      // a closed wavy ring: its last point repeats its first
    Repeated,  // every point twice in a row, and a run of one point five times
    Straight,  // evenly spaced on one line
    FarAway,   // world coordinates some hundred metres from the origin, with signed zeros
    Scattered, // irregular, with points far apart and close together
};

std::vector<Point3D> chain(Chain kind, int16_t n) {
    std::vector<Point3D> b(static_cast<std::size_t>(n) + 1, Point3D{0, 0, 0});
    for (int i = 1; i <= n; ++i) {
        const float f = static_cast<float>(i);
        Point3D &q = b[static_cast<std::size_t>(i)];
        switch (kind) {
        case Chain::Wavy: {
            const float a = 6.2831853f * static_cast<float>(i - 1) / static_cast<float>(std::max(n - 1, 1));
            const float r = 300.0f + 7.0f * std::sin(23.0f * a);
            q = i == n ? b[1] : Point3D{r * std::cos(a), r * std::sin(a), 0.0f};
            break;
        }
        case Chain::Repeated: {
            const float g = static_cast<float>(i > 3 && i < 9 ? 4 : (i + 1) / 2);
            q = {1.5f * g, -0.25f * g * g, 2.0f};
            break;
        }
        case Chain::Straight:
            q = {10.0f * f, 5.0f * f, -1.0f * f};
            break;
        case Chain::FarAway:
            q = {40000.0f + 0.37f * f, -25000.0f + std::cos(f) * 3.0f, i % 4 == 0 ? -0.0f : 0.0f};
            break;
        case Chain::Scattered:
            q = {std::fmod(f * 7919.0f, 613.0f) * 0.1f, std::fmod(f * 104729.0f, 89.0f) - 44.5f, f * 1e-3f};
            break;
        }
    }
    return b;
}

struct SamplingCase {
    Chain kind;
    int16_t n, k, m;
    int every; // the plain sampling's stride (1: every sample)
};

// Sampling only the control points of each sample's span gives, bit for bit, the samples of the
// plain sum, for every order the view allows (and order 1), chains no longer than the order, short
// and long ones, fewer samples than control points and the most the sampling can give.
TEST(BSpline, SpanSamplingIsThePlainSumToTheBit) {
    const SamplingCase cases[] = {
        {Chain::Straight, 1, 1, 2, 1},      {Chain::Straight, 2, 2, 2, 1},
        {Chain::Scattered, 6, 1, 25, 1},    {Chain::Scattered, 4, 4, 9, 1},
        {Chain::Wavy, 3, 3, 16, 1},         {Chain::Repeated, 12, 2, 60, 1},
        {Chain::Repeated, 12, 3, 61, 1},    {Chain::Repeated, 12, 4, 59, 1},
        {Chain::Wavy, 25, 2, 125, 1},       {Chain::Wavy, 25, 3, 125, 1},
        {Chain::Wavy, 25, 4, 125, 1},       {Chain::Scattered, 50, 3, 5, 1},
        {Chain::FarAway, 40, 3, 200, 1},    {Chain::FarAway, 40, 4, 203, 1},
        {Chain::Scattered, 31, 10, 155, 1}, {Chain::Straight, 10, 10, 50, 1},
        {Chain::Wavy, 700, 3, 3500, 1},     {Chain::Scattered, 900, 4, 4500, 1},
        {Chain::Wavy, 6000, 3, 30000, 97},  {Chain::FarAway, 20000, 4, 32767, 997},
    };
    for (const SamplingCase &c : cases) {
        const std::vector<Point3D> b = chain(c.kind, c.n);
        const std::vector<Point3D> plain = plainSamples(c.n, c.k, c.m, b, c.every);
        std::vector<Point3D> p(static_cast<std::size_t>(c.m) + 1, Point3D{7, 7, 7});
        int16_t count = c.m;
        ASSERT_EQ(curve_bsplineOpened(c.n, c.k, &count, b.data(), p.data()), noErr) << c.n << " " << c.k;
        EXPECT_EQ(count, c.m);
        EXPECT_TRUE(sameBits(p[0], {0, 0, 0}));
        int differ = 0;
        for (int i = 1; i <= c.m; ++i)
            if ((i - 1) % c.every == 0 || i > c.m - c.every)
                if (!sameBits(p[i], plain[i]) && ++differ <= 3)
                    ADD_FAILURE() << "n " << c.n << " k " << c.k << " m " << c.m << " sample " << i << ": ("
                                  << p[i].x << ", " << p[i].y << ", " << p[i].z << ") against (" << plain[i].x
                                  << ", " << plain[i].y << ", " << plain[i].z << ")";
        EXPECT_EQ(differ, 0) << "n " << c.n << " k " << c.k << " m " << c.m;
        EXPECT_TRUE(near(p[c.m], b[c.n], 0)) << "n " << c.n << " k " << c.k;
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
