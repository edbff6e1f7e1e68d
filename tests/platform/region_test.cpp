// Regions: rectangles and polygons as pixel sets, set operations, hit tests and the handle table.
#include "platform/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using platform::Region;

namespace {
Point pt(int h, int v) {
    return Point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
}
} // namespace

TEST(Region, RectangleCoversItsPixelsOnly) {
    const Region r = Region::fromRect(Rect{10, 20, 30, 50}); // top, left, bottom, right
    struct Case {
        int h, v;
        bool inside;
    } cases[] = {
        {20, 10, true},  {49, 29, true}, {50, 29, false}, {49, 30, false},
        {19, 10, false}, {20, 9, false}, {35, 20, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(r.contains(c.h, c.v), c.inside) << c.h << "," << c.v;
    const Rect b = r.bounds();
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.left, 20);
    EXPECT_EQ(b.bottom, 30);
    EXPECT_EQ(b.right, 50);
}

TEST(Region, DegenerateShapesAreEmpty) {
    EXPECT_TRUE(Region::fromRect(Rect{10, 10, 10, 20}).isEmpty());
    EXPECT_TRUE(Region::fromRect(Rect{10, 20, 5, 10}).isEmpty()); // inverted
    const std::vector<Point> two = {pt(0, 0), pt(10, 10)};
    EXPECT_TRUE(Region::fromPolygon(two).isEmpty());
    EXPECT_TRUE(Region::fromPolygon(nullptr, 5).isEmpty());
    const std::vector<Point> flat = {pt(0, 5), pt(10, 5), pt(20, 5)};
    EXPECT_TRUE(Region::fromPolygon(flat).isEmpty());
    const Rect b = Region().bounds();
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 0);
}

TEST(Region, SquarePolygonEqualsItsRectangle) {
    const std::vector<Point> square = {pt(5, 5), pt(25, 5), pt(25, 15), pt(5, 15)};
    EXPECT_EQ(Region::fromPolygon(square), Region::fromRect(Rect{5, 5, 15, 25}));
}

// A "U" (concave) outline: the notch between the arms is outside.
TEST(Region, ConcavePolygonHitTests) {
    const std::vector<Point> u = {pt(0, 0),  pt(10, 0), pt(10, 20), pt(20, 20),
                                  pt(20, 0), pt(30, 0), pt(30, 30), pt(0, 30)};
    const Region r = Region::fromPolygon(u);
    struct Case {
        int h, v;
        bool inside;
    } cases[] = {
        {5, 5, true},                    // left arm
        {25, 5, true},                   // right arm
        {15, 5, false},                  // the notch
        {15, 19, false}, {15, 20, true}, // notch bottom edge: first row below it is inside
        {15, 25, true},                  // base
        {9, 10, true},   {10, 10, false}, {19, 10, false}, {20, 10, true}, {0, 0, true},
        {29, 29, true},  {30, 29, false}, {29, 30, false}, {-1, 5, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(r.contains(c.h, c.v), c.inside) << c.h << "," << c.v;
    const Rect b = r.bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.right, 30);
    EXPECT_EQ(b.bottom, 30);
}

// A self-crossing star: the even-odd rule leaves its centre pentagon outside.
TEST(Region, SelfCrossingPolygonUsesEvenOdd) {
    const std::vector<Point> star = {pt(50, 0), pt(79, 90), pt(2, 34), pt(98, 34), pt(21, 90)};
    const Region r = Region::fromPolygon(star);
    EXPECT_FALSE(r.contains(50, 50)); // centre: crossed twice
    EXPECT_TRUE(r.contains(50, 10));  // top point
    EXPECT_TRUE(r.contains(10, 36));  // left point
    EXPECT_FALSE(r.contains(50, 95));
}

TEST(Region, SetOperations) {
    const Region a = Region::fromRect(0, 0, 20, 20); // left, top, right, bottom
    const Region b = Region::fromRect(10, 10, 30, 30);
    struct Case {
        const char *name;
        Region r;
        bool at5, at15, at25;
    } cases[] = {
        {"union", a.united(b), true, true, true},
        {"intersection", a.intersected(b), false, true, false},
        {"difference", a.subtracted(b), true, false, false},
        {"xor", a.xored(b), true, false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.r.contains(5, 5), c.at5) << c.name;
        EXPECT_EQ(c.r.contains(15, 15), c.at15) << c.name;
        EXPECT_EQ(c.r.contains(25, 25), c.at25) << c.name;
    }
    EXPECT_TRUE(a.subtracted(a).isEmpty());
    EXPECT_EQ(a.translated(10, 10).intersected(b),
              Region::fromRect(10, 10, 30, 30).intersected(a.translated(10, 10)));
    const Rect u = a.united(b).bounds();
    EXPECT_EQ(u.right, 30);
    EXPECT_EQ(u.bottom, 30);
}

// The region of a polygon against a direct even-odd test of every pixel centre, for shapes with
// long and short edges, spikes, shared rows and self-crossings.
TEST(Region, PolygonMatchesAPixelCentreTest) {
    auto inside = [](const std::vector<Point> &poly, double x, double y) {
        bool in = false;
        for (std::size_t k = 0; k < poly.size(); ++k) {
            const Point &a = poly[k];
            const Point &b = poly[(k + 1) % poly.size()];
            if ((a.v < y) != (b.v < y) && x < a.h + (y - a.v) * (b.h - a.h) / double(b.v - a.v)) in = !in;
        }
        return in;
    };
    std::vector<std::vector<Point>> shapes = {
        {pt(0, 0), pt(40, 3), pt(5, 6), pt(38, 9), pt(2, 39)},                 // zigzag
        {pt(20, 0), pt(21, 39), pt(22, 0), pt(39, 20), pt(0, 21), pt(39, 22)}, // spikes
        {pt(0, 10), pt(10, 10), pt(10, 0), pt(30, 30), pt(30, 10), pt(39, 10), pt(20, 39)},
    };
    unsigned seed = 12345;
    for (int n : {7, 23, 61}) {
        std::vector<Point> poly;
        for (int k = 0; k < n; ++k) {
            seed = seed * 1103515245u + 12345u;
            const int h = int((seed >> 8) % 44) - 2;
            seed = seed * 1103515245u + 12345u;
            poly.push_back(pt(h, int((seed >> 8) % 44) - 2));
        }
        shapes.push_back(poly);
    }
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const Region r = Region::fromPolygon(shapes[s]);
        int wrong = 0;
        for (int v = -3; v < 43; ++v)
            for (int h = -3; h < 43; ++h)
                wrong += r.contains(h, v) != inside(shapes[s], h + 0.5, v + 0.5);
        EXPECT_EQ(wrong, 0) << "shape " << s;
    }
}

// A polygon of tens of thousands of short edges over the whole 16-bit range (a circle) is
// converted by its edges, not by its edges times its rows.
TEST(Region, ManyEdgedPolygonOverTheWholeRange) {
    constexpr int kPoints = 32000;
    std::vector<Point> circle;
    for (int k = 0; k < kPoints; ++k) {
        const double a = 2 * 3.141592653589793 * k / kPoints;
        circle.push_back(pt(int(std::lround(32000 * std::cos(a))), int(std::lround(32000 * std::sin(a)))));
    }
    const Region r = Region::fromPolygon(circle);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_TRUE(r.contains(31990, 0));
    EXPECT_FALSE(r.contains(32010, 0));
    EXPECT_FALSE(r.contains(23000, 23000)); // beyond the rim on the diagonal
    EXPECT_TRUE(r.contains(22000, 22000));
}

// Coordinates far outside the pixel range must not overflow the width or the move: the region
// keeps every pixel in the 16-bit range and its bounds clamp to it.
TEST(Region, HugeCoordinatesAndMovesStayExact) {
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const Region all = Region::fromRect(kMin, kMin, kMax, kMax);
    ASSERT_FALSE(all.isEmpty());
    for (int x : {-32768, 0, 32767}) {
        EXPECT_TRUE(all.contains(x, x)) << x;
    }
    const Rect b = all.bounds();
    EXPECT_EQ(b.left, -32768);
    EXPECT_EQ(b.bottom, 32767);
    EXPECT_TRUE(Region::fromRect(kMax, 0, kMin, 10).isEmpty());
    const Region small = Region::fromRect(0, 0, 10, 10);
    struct Case {
        int dh, dv;
    } moves[] = {{kMax, 0}, {kMin, kMax}, {0, kMin}};
    for (const Case &m : moves) {
        const Region far = small.translated(m.dh, m.dv);
        EXPECT_FALSE(far.isEmpty()) << m.dh << " " << m.dv;
        EXPECT_FALSE(far.contains(5, 5)) << m.dh << " " << m.dv;
        // Moving far again never wraps round to the start.
        EXPECT_FALSE(far.translated(m.dh, m.dv).contains(5, 5)) << m.dh << " " << m.dv;
    }
    EXPECT_TRUE(Region().translated(kMax, kMax).isEmpty());
    EXPECT_EQ(small.translated(-5, 7), Region::fromRect(-5, 7, 5, 17));
}

TEST(Region, CopiesAreIndependent) {
    Region a = Region::fromRect(0, 0, 10, 10);
    Region b = a;
    b = b.united(Region::fromRect(20, 20, 30, 30));
    EXPECT_FALSE(a.contains(25, 25));
    EXPECT_TRUE(b.contains(25, 25));
    Region c = std::move(b);
    EXPECT_TRUE(c.contains(25, 25));
    EXPECT_TRUE(b.isEmpty()); // NOLINT: a moved-from region stays usable and empty
}

class RegionHandles : public ::testing::Test {
protected:
    void SetUp() override { platform::resetRegions(); }
    void TearDown() override { platform::resetRegions(); }
};

TEST_F(RegionHandles, NewGetSetDispose) {
    const uint32_t h = platform::regionNew();
    ASSERT_NE(h, 0u);
    ASSERT_NE(platform::regionGet(h), nullptr);
    EXPECT_TRUE(platform::regionGet(h)->isEmpty());
    EXPECT_TRUE(platform::regionSet(h, Region::fromRect(0, 0, 5, 5)));
    EXPECT_TRUE(platform::regionGet(h)->contains(2, 2));
    EXPECT_EQ(platform::regionCount(), 1u);
    platform::regionDispose(h);
    EXPECT_EQ(platform::regionCount(), 0u);
    EXPECT_EQ(platform::regionGet(h), nullptr);
    EXPECT_FALSE(platform::regionSet(h, Region()));
    platform::regionDispose(h); // twice: nothing happens
    platform::regionDispose(0);
    EXPECT_EQ(platform::regionCount(), 0u);
}

// A handle copied into another record, or read from a file, must not reach a region that reused
// its slot after the original was disposed.
// A region reached through its handle stays valid while more handles are made, and copying one
// handle's region into a new handle reads it whole (the table grows meanwhile).
TEST_F(RegionHandles, RegionsStayPutWhileTheTableGrows) {
    const uint32_t first = platform::regionNew(Region::fromRect(0, 0, 7, 7));
    const Region *kept = platform::regionGet(first);
    ASSERT_NE(kept, nullptr);
    uint32_t previous = first;
    for (int k = 0; k < 300; ++k) {
        const uint32_t copy = platform::regionNew(*platform::regionGet(previous));
        ASSERT_NE(copy, 0u);
        ASSERT_NE(platform::regionGet(copy), nullptr);
        EXPECT_EQ(*platform::regionGet(copy), Region::fromRect(0, 0, 7, 7)) << k;
        previous = copy;
    }
    EXPECT_TRUE(kept->contains(6, 6));
    EXPECT_EQ(kept, platform::regionGet(first));
    EXPECT_EQ(platform::regionCount(), 301u);
    EXPECT_FALSE(platform::regionSet(0, Region()));
}

TEST_F(RegionHandles, StaleAndForeignHandlesAreRefused) {
    const uint32_t old = platform::regionNew(Region::fromRect(0, 0, 5, 5));
    platform::regionDispose(old);
    const uint32_t fresh = platform::regionNew(Region::fromRect(0, 0, 9, 9));
    EXPECT_NE(fresh, old);
    EXPECT_EQ(platform::regionGet(old), nullptr);
    ASSERT_NE(platform::regionGet(fresh), nullptr);
    for (uint32_t junk : {0u, 0xFFFFFFFFu, 0x00FFFFFFu, 12345u, fresh + 1})
        EXPECT_EQ(platform::regionGet(junk), nullptr) << junk;
    platform::regionDispose(old); // must not free `fresh`
    EXPECT_NE(platform::regionGet(fresh), nullptr);
    // Elements created and deleted many times over (the slots are reused again and again): the
    // old handle stays dead.
    platform::regionDispose(fresh);
    for (int k = 0; k < 1000; ++k) {
        const uint32_t h = platform::regionNew();
        ASSERT_NE(h, old);
        platform::regionDispose(h);
    }
    EXPECT_EQ(platform::regionGet(old), nullptr);
}

TEST_F(RegionHandles, ResetDisposesEverythingAndKillsOldHandles) {
    std::vector<uint32_t> handles;
    for (int k = 0; k < 5; ++k)
        handles.push_back(platform::regionNew());
    platform::resetRegions();
    EXPECT_EQ(platform::regionCount(), 0u);
    for (uint32_t h : handles)
        EXPECT_EQ(platform::regionGet(h), nullptr);
    const uint32_t h = platform::regionNew();
    EXPECT_NE(platform::regionGet(h), nullptr);
}
