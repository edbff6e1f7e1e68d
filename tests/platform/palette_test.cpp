// The default palette: the colour cube, the ramps and black, and the nearest-colour lookup.
#include "platform/palette.h"

#include <gtest/gtest.h>

namespace {
// Exact match on the three channels with no tolerance, so a colour one step off counts as
// different.
bool same(const RGBColor &a, const RGBColor &b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
} // namespace

// The cases sit where the layout turns: in the cube blue steps fastest, then green every 6 entries
// and red every 36. With levels counted down from FFFF in steps of 3333, 214 = 5*36 + 5*6 + 4 is
// the last cube entry, and black waits until 255.
TEST(Palette, KnownEntries) {
    struct Case {
        int index;
        RGBColor colour;
    } cases[] = {
        {0, {0xFFFF, 0xFFFF, 0xFFFF}},   {1, {0xFFFF, 0xFFFF, 0xCCCC}},   {5, {0xFFFF, 0xFFFF, 0x0000}},
        {6, {0xFFFF, 0xCCCC, 0xFFFF}},   {36, {0xCCCC, 0xFFFF, 0xFFFF}},  {214, {0x0000, 0x0000, 0x3333}},
        {215, {0xEEEE, 0x0000, 0x0000}}, {224, {0x1111, 0x0000, 0x0000}}, {225, {0x0000, 0xEEEE, 0x0000}},
        {235, {0x0000, 0x0000, 0xEEEE}}, {244, {0x0000, 0x0000, 0x1111}}, {245, {0xEEEE, 0xEEEE, 0xEEEE}},
        {254, {0x1111, 0x1111, 0x1111}}, {255, {0x0000, 0x0000, 0x0000}},
    };
    for (const Case &c : cases) {
        // The index is streamed before std::hex, so it prints in decimal and only the channels in
        // hex.
        const RGBColor p = platform::paletteColor(c.index);
        EXPECT_TRUE(same(p, c.colour))
            << "entry " << c.index << ": " << std::hex << p.red << " " << p.green << " " << p.blue;
    }
}

TEST(Palette, EntriesAreDistinctAndOutOfRangeIsClamped) {
    const auto &p = platform::defaultPalette();
    // Starting b at a + 1 checks each pair once. A duplicate would also break the self-lookup in
    // NearestIndex, since one index cannot answer for both entries.
    for (int a = 0; a < platform::kPaletteSize; ++a)
        for (int b = a + 1; b < platform::kPaletteSize; ++b)
            EXPECT_FALSE(same(p[a], p[b])) << a << " " << b;
    EXPECT_TRUE(same(platform::paletteColor(-3), p[0]));
    EXPECT_TRUE(same(platform::paletteColor(256), p[255]));
}

TEST(Palette, NearestIndex) {
    struct Case {
        RGBColor colour;
        int index;
    } cases[] = {
        {{0xFFFF, 0xFFFF, 0xFFFF}, 0},
        {{0, 0, 0}, 255},
        {{0x8000, 0x8000, 0x8000}, 249}, // grey 88 is nearer than cube 99 or 66
        {{0xFFFF, 0, 0}, 35},            // pure red is in the cube: FF, 00, 00
        {{0xF000, 0x0100, 0x0000}, 215}, // red ramp EE
        {{0x1000, 0x1000, 0x1000}, 254},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::nearestPaletteIndex(c.colour), c.index) << c.index;
    // Every entry finds itself.
    for (int k = 0; k < platform::kPaletteSize; ++k)
        EXPECT_EQ(platform::nearestPaletteIndex(platform::paletteColor(k)), k);
    // With no entries to search the result is -1, which cannot be mistaken for an index.
    EXPECT_EQ(platform::nearestPaletteIndex(nullptr, 0, RGBColor{0, 0, 0}), -1);
}
