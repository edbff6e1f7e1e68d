// Numeric helpers: angle conversion, signs, interpolation, version packing, four-character
// numbers and float byte reversal.
#include "support/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(Numeric, AnglesSignsAndParity) {
    EXPECT_FLOAT_EQ(gra2rad(180), 3.14159265f);
    EXPECT_FLOAT_EQ(rad2gra(3.14159265f), 180.0f);
    // An exact comparison: the product has to be taken in double and narrowed to float once.
    EXPECT_EQ(gra2rad(90), static_cast<float>(90 * 0.01745329252));
    // Each row pairs a float and an integer of the same sign. Negative zero counts as zero, so the
    // sign cannot be read from the sign bit.
    struct {
        float f;
        int32_t l;
        int sign;
    } signs[] = {{2.5f, 7, 1}, {-0.001f, -9, -1}, {0.0f, 0, 0}, {-0.0f, 0, 0}};
    for (const auto &s : signs) {
        EXPECT_EQ(fsgn(s.f), s.sign) << s.f;
        EXPECT_EQ(lsgn(s.l), s.sign) << s.l;
    }
    // In C++ -3 % 2 is -1, so returning the bare remainder would give -1 here instead of 1.
    EXPECT_EQ(isOdd(-3), 1);
    EXPECT_EQ(isEven(-3), 0);
    EXPECT_EQ(isEven(0), 1);
    EXPECT_EQ(isOdd(4), 0);
}

struct InterpCase {
    float x, x0, x1, y0, y1, expected;
};

// Values outside x0 to x1 are extended along the line, not limited: x = 20 gives 100 + 20 / 10 *
// 100 = 300.
TEST(Numeric, LInterpolate) {
    const InterpCase cases[] = {
        {5, 0, 10, 100, 200, 150}, {0, 0, 10, 100, 200, 100}, {20, 0, 10, 100, 200, 300},
        {-5, 0, 10, 100, 200, 50}, {3, 4, 4, 7, 9, 7}, // x0 = x1 gives y0
    };
    for (const InterpCase &c : cases)
        EXPECT_FLOAT_EQ(LInterpolate(&c.x, &c.x0, &c.x1, &c.y0, &c.y1), c.expected) << c.x;
}

// The arguments are yc, yd, c, d and then x: for x = 2 the result is 10 + (30 - 10) * 2 / 4 = 20.
TEST(Numeric, LinearInterpolationThroughTwoPoints) {
    // The line through (d, yd) = (0, 10) and (c, yc) = (4, 30).
    EXPECT_FLOAT_EQ(LinearInterpolation(30, 10, 4, 0, 2), 20);
    EXPECT_FLOAT_EQ(LinearInterpolation(30, 10, 4, 0, 0), 10);
    EXPECT_FLOAT_EQ(LinearInterpolation(30, 10, 4, 0, 8), 50);
    // With c = d there is no slope and the result is 0, whereas LInterpolate gives y0 in that
    // case.
    EXPECT_EQ(LinearInterpolation(30, 10, 4, 4, 8), 0.0f);
}

struct VersionCase {
    int16_t a, b, c, d;
    uint32_t packed;
};

TEST(Numeric, VersionPackingIsBase255AndOrdered) {
    const VersionCase cases[] = {
        {2, 1, 0, 3, 33227778u}, {2, 0, 254, 254, 33227774u},       {0, 0, 0, 0, 0u},
        {1, 0, 0, 0, 16581375u}, {254, 254, 254, 254, 4228250624u}, // beyond the signed 32-bit range
    };
    for (const VersionCase &c : cases)
        EXPECT_EQ(Vers2UInt32(c.a, c.b, c.c, c.d), c.packed);
    EXPECT_GT(Vers2UInt32(2, 1, 0, 3), Vers2UInt32(2, 0, 254, 254));
}

// The code holds four ASCII characters, first one in the high byte: 0x30313233 is "0123" and gives
// 123, so a leading zero does not mean octal. A minus sign is accepted, a zero byte ends the
// number, and letters give 0.
TEST(Numeric, FourCharacterNumbers) {
    struct {
        uint32_t code;
        int32_t value;
    } cases[] = {{0x30313233u, 123}, {0x30333530u, 350}, {0x39393939u, 9999},
                 {0x2D303132u, -12}, {0x61626364u, 0},   {0x31320000u, 12}};
    for (const auto &c : cases)
        EXPECT_EQ(OSType2Int(c.code), c.value) << std::hex << c.code;
}

TEST(Numeric, FloatByteReversalAndSwaps) {
    const float v = 1.0f; // 0x3F800000
    const float r = fEndianSwap(v);
    uint32_t bits;
    // The bits are copied out because the reversed value is no longer a meaningful number to
    // compare.
    std::memcpy(&bits, &r, sizeof bits);
    EXPECT_EQ(bits, 0x0000803Fu);
    EXPECT_EQ(fEndianSwap(r), v);
    float a = 1, b = 2;
    fswap(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int32_t i = 5, j = -5;
    iswap(&i, &j);
    EXPECT_EQ(i, -5);
}

} // namespace
