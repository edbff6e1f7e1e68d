// Float colour: luminance weights, conversions with values above 1 (scale or cut), the
// colour-temperature table at its boundaries.
#include "support/colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct LuminanceCase {
    float r, g, b, expected;
};

// The weights are 77/256, 151/256 and 28/256, which add up to 256/256. Such fractions are exact in
// a float, so the results can be compared with EXPECT_EQ rather than with a tolerance.
TEST(Colour, LuminanceWeightsAddUpToOne) {
    const LuminanceCase cases[] = {
        {1, 1, 1, 1.0f},
        {1, 0, 0, 0.30078125f},
        {0, 1, 0, 0.58984375f},
        {0, 0, 1, 0.109375f},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {4, 4, 4, 4.0f},
        {0.25f, 0.5f, 0.75f, 0.4521484375f},
    };
    for (const LuminanceCase &c : cases)
        EXPECT_EQ(CGDCLuminance(c.r, c.g, c.b), c.expected) << c.r << c.g << c.b;
}

TEST(Colour, GreyHasItsOwnValueAsLuminance) {
    // Exact only when the weighted sum is taken in double (each product and sum then exact).
    for (float v : {0.1f, 0.3f, 0.7f, 0.999f, 1.7f, 12.345f, 1e-3f, 65535.0f})
        EXPECT_EQ(CGDCLuminance(v, v, v), v) << v;
}

struct ToRGBCase {
    CGDC c;
    RGBColor scaled; // CGDC2RGB
    // The factor from a float channel to 16 bits: 65535 takes 1.0 to full scale, 65535 / 2 takes
    // 2.0 there.
    float k;
    RGBColor cut; // CGDC2RGBcut with k
};

TEST(Colour, ScaleDownOrCutAboveOne) {
    const ToRGBCase cases[] = {
        {{2, 1, 0}, {65535, 32767, 0}, 65535, {65535, 65535, 0}},
        {{0.5f, 0.5f, 0.5f}, {32767, 32767, 32767}, 65535, {32767, 32767, 32767}},
        {{1, 1, 1}, {65535, 65535, 65535}, 65535, {65535, 65535, 65535}},
        {{0, 0, 4}, {0, 0, 65535}, 65535 / 4.0f, {0, 0, 65535}},
        {{0.25f, 3, 1.5f}, {5461, 65535, 32767}, 65535 / 2.0f, {8191, 65535, 49151}},
        // A negative channel (no light) gives 0 instead of wrapping to a bright value.
        {{-0.5f, 0.5f, 0}, {0, 32767, 0}, 65535, {0, 32767, 0}},
    };
    for (const ToRGBCase &c : cases) {
        const RGBColor s = CGDC2RGB(c.c);
        EXPECT_EQ(s.red, c.scaled.red) << c.c.r;
        EXPECT_EQ(s.green, c.scaled.green) << c.c.g;
        EXPECT_EQ(s.blue, c.scaled.blue) << c.c.b;
        RGBColor viaOut;
        // The form that takes an output pointer and three channels must agree with the one that
        // returns the colour.
        CGDC2RGB(&viaOut, c.c.r, c.c.g, c.c.b);
        EXPECT_EQ(viaOut.green, s.green);
        RGBColor cut;
        CGDC2RGBcut(&c.c, &cut, c.k);
        EXPECT_EQ(cut.red, c.cut.red) << c.c.r;
        EXPECT_EQ(cut.green, c.cut.green) << c.c.g;
        EXPECT_EQ(cut.blue, c.cut.blue) << c.c.b;
    }
}

// The factor is applied before the limit: 2 * 0.8 = 1.6 becomes 1, while -0.25 * 0.8 = -0.2 stays
// negative, unlike in the 16-bit conversions, which give 0 for it. The source colour is left as it
// was.
TEST(Colour, CutClampsFromAboveOnly) {
    const CGDC c{2, 0.5f, -0.25f};
    CGDC out;
    CGDCCut(&c, &out, 0.8f);
    EXPECT_EQ(out.r, 1.0f);
    EXPECT_EQ(out.g, 0.4f);
    EXPECT_EQ(out.b, -0.2f);
    EXPECT_EQ(c.r, 2.0f);
}

TEST(Colour, ScaleByZeroClearsEvenInfinities) {
    const float inf = std::numeric_limits<float>::infinity();
    CGDC c{inf, 1, -inf};
    // Infinity times 0 is NaN in floating point, and NaN compares unequal to 0, so a plain
    // multiplication would not pass here. A factor of 0 has to set the channels to 0.
    CGDCScale(&c, 0);
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    CGDC d{inf, 0.3f, 2};
    CGDCScale(&d, 1);
    EXPECT_EQ(d.r, inf);
    EXPECT_EQ(d.g, 0.3f);
    CGDCScale(&d, 2);
    EXPECT_EQ(d.b, 4.0f);
}

TEST(Colour, ArithmeticAndMax) {
    CGDC c;
    CGDCSet(&c, 0.5f, 0.25f, 1);
    CGDCAccumulate(&c, 0.5f, 0.25f, 1);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.b, 2.0f);
    const CGDC w{0.5f, 2, 0};
    CGDCWeight(&c, &w);
    EXPECT_EQ(c.r, 0.5f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 0.0f);
    // The largest value stands in each of the three places, and two rows have a tie for it.
    const CGDC maxes[] = {{3, 1, 2}, {1, 3, 2}, {1, 2, 3}, {2, 2, 1}, {1, 2, 2}};
    for (const CGDC &m : maxes)
        EXPECT_EQ(CGDCMax(&m), std::fmax(m.r, std::fmax(m.g, m.b)));
}

// The factor 1.5259e-5 is slightly less than 1/65535: the full channel becomes about 0.9999986,
// and times 65535 that is 65534.9, which drops to 65534.
TEST(Colour, SixteenBitToFloat) {
    const RGBColor rgb{65535, 32768, 0};
    CGDC c;
    RGB2CGDC(&rgb, &c);
    EXPECT_FLOAT_EQ(c.r, static_cast<float>(65535 * 1.5259e-5));
    EXPECT_FLOAT_EQ(c.g, static_cast<float>(32768 * 1.5259e-5));
    EXPECT_EQ(c.b, 0.0f);
    // Back to 16 bits the full channel loses a step (65535 * 1.5259e-5 is just below 1).
    EXPECT_EQ(CGDC2RGB(c).red, 65534);
}

struct CTCase {
    float kelvin;
    RGBColor expected;
};

// A row of the table includes its upper limit: 1000 still gives the first row and 1000.5 the next,
// and likewise at 3000 and 9000. Temperatures below the table, even negative ones, take the first
// row, and those above 9000 share the last.
TEST(Colour, TemperatureTableBoundaries) {
    const CTCase cases[] = {
        {500, {65535, 47802, 7196}},      {1000, {65535, 47802, 7196}},  {1000.5f, {65535, 49858, 38036}},
        {2999.9f, {63736, 57311, 40349}}, {3000, {63736, 57311, 40349}}, {3000.5f, {63569, 57671, 38010}},
        {6500, {56283, 60652, 51657}},    {9000, {59110, 61680, 60138}}, {9000.5f, {59367, 62451, 61937}},
        {20000, {59367, 62451, 61937}},   {-5, {65535, 47802, 7196}},
    };
    for (const CTCase &c : cases) {
        // Starting from values that no row expects makes a channel left unwritten show up.
        RGBColor out{1, 2, 3};
        EXPECT_EQ(CT2RGB(c.kelvin, &out), &out);
        EXPECT_EQ(out.red, c.expected.red) << c.kelvin;
        EXPECT_EQ(out.green, c.expected.green) << c.kelvin;
        EXPECT_EQ(out.blue, c.expected.blue) << c.kelvin;
        CGDC f;
        CT2CGDC(c.kelvin, &f);
        // The float form is rounded to hundredths, so it may differ from the 16-bit value by half
        // a hundredth; the 1e-6 allows for float error. For 1000 K, blue is 7196 / 65535 = 0.1098
        // and becomes 0.11.
        EXPECT_NEAR(f.r, c.expected.red / 65535.0, 0.005 + 1e-6) << c.kelvin;
        EXPECT_FLOAT_EQ(f.b * 100, std::round(f.b * 100)) << c.kelvin;
    }
}

} // namespace
