// Regions: rectangles and polygons as pixel sets, set operations, hit tests and the handle table.
#include "platform/region.h"

#include <gtest/gtest.h>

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
