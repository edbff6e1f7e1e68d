// The default 256-colour palette and the nearest-colour lookup.
#include "platform/palette.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {
// 8-bit channel levels of the colour cube, from full to none.
constexpr uint8_t kCubeLevels[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
// 8-bit levels of the red, green, blue and grey ramps, from light to dark.
constexpr uint8_t kRampLevels[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

// Multiplying by 0x101 repeats the byte in both halves of the 16-bit channel: 0xCC gives 0xCCCC,
// and 0xFF gives the full 0xFFFF.
constexpr uint16_t widen(uint8_t level) {
    return static_cast<uint16_t>(level * 0x101);
}

std::array<RGBColor, kPaletteSize> buildPalette() {
    std::array<RGBColor, kPaletteSize> p{};
    int n = 0;
    // A cube colour's index is 36 * r + 6 * g + b, counting positions in kCubeLevels: FF, 99, 33
    // are positions 0, 2, 4, so index 16.
    for (uint8_t r : kCubeLevels)
        for (uint8_t g : kCubeLevels)
            for (uint8_t b : kCubeLevels)
                if (n < 215) p[n++] = RGBColor{widen(r), widen(g), widen(b)}; // the 216th is black
    for (uint8_t l : kRampLevels)
        p[n++] = RGBColor{widen(l), 0, 0};
    for (uint8_t l : kRampLevels)
        p[n++] = RGBColor{0, widen(l), 0};
    for (uint8_t l : kRampLevels)
        p[n++] = RGBColor{0, 0, widen(l)};
    for (uint8_t l : kRampLevels)
        p[n++] = RGBColor{widen(l), widen(l), widen(l)};
    // n is 255 here: 215 cube colours and four ramps of ten.
    p[n] = RGBColor{0, 0, 0};
    return p;
}
} // namespace

const std::array<RGBColor, kPaletteSize> &defaultPalette() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<RGBColor, kPaletteSize> palette = buildPalette();
    return palette;
}

RGBColor paletteColor(int index) {
    return defaultPalette()[std::clamp(index, 0, kPaletteSize - 1)];
}

int nearestPaletteIndex(const RGBColor *palette, int count, const RGBColor &c) {
    if (palette == nullptr || count <= 0) return -1;
    int best = 0;
    uint64_t bestDistance = UINT64_MAX;
    for (int k = 0; k < count; ++k) {
        // The 64-bit type is needed: a channel can differ by 65535, and three such squares add up
        // to 12884508675, beyond 32 bits.
        const int64_t dr = int64_t(palette[k].red) - c.red;
        const int64_t dg = int64_t(palette[k].green) - c.green;
        const int64_t db = int64_t(palette[k].blue) - c.blue;
        const uint64_t d = uint64_t(dr * dr + dg * dg + db * db);
        // The strict comparison keeps the earlier entry when distances are equal.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

int nearestPaletteIndex(const RGBColor &c) {
    // For example, red 0x8000 with no green or blue gives 219: ramp level 0x8888 is 2184 away,
    // 0x7777 is 2185.
    return nearestPaletteIndex(defaultPalette().data(), kPaletteSize, c);
}

} // namespace platform
