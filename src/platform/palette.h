// The default 256-colour palette that the program's element colours index: the 6x6x6 colour cube,
// ramps of red, green, blue and grey, and black last.
#pragma once

#include "platform/qdtypes.h"

#include <array>

namespace platform {

inline constexpr int kPaletteSize = 256;

// The default palette: entries 0..214 are the cube of the channel levels FF, CC, 99, 66, 33, 00
// (red slowest, blue fastest, from white; black left out), 215..224 a red ramp, 225..234 green,
// 235..244 blue and 245..254 grey, each over the levels EE, DD, BB, AA, 88, 77, 55, 44, 22, 11;
// entry 255 is black.
const std::array<RGBColor, kPaletteSize> &defaultPalette();

// Entry `index` of the default palette; an index outside 0..255 is clamped into it.
RGBColor paletteColor(int index);

// The index of the entry of `palette` (count entries) nearest to c by the squared distance of the
// channels; the lowest index wins a tie. -1 when count is not positive.
int nearestPaletteIndex(const RGBColor *palette, int count, const RGBColor &c);
// The same over the default palette.
int nearestPaletteIndex(const RGBColor &c);

} // namespace platform
