// Pictures of results in false colour, as tests look at them: the share of a picture's pixels
// that are, to a few units a channel, colours of the current false-colour spectrum (what the
// legend gives), leaving out its black, white and grey entries, which a drawing without colours
// has too. Surfaces in their own colours, lines, greys and the background count for nothing;
// colours shaded by lights or blended with a background miss too.
#pragma once

#include "platform/image.h"
#include "results/cellcolour.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

// The share among the pixels of the rectangle left..right x top..bottom (every `step`-th pixel of
// every `step`-th row; the whole picture when right or bottom is 0).
inline double SpectrumShare(const platform::ImagePixels &p, int step = 2, int left = 0, int top = 0,
                            int right = 0, int bottom = 0) {
    if (right <= 0) right = p.width;
    if (bottom <= 0) bottom = p.height;
    std::size_t hits = 0, all = 0;
    for (int v = top; v < bottom; v += step)
        for (int h = left; h < right; h += step) {
            const RGBColor c = p.at(h, v);
            ++all;
            for (int k = 0; k < kFalseColourSteps; ++k) {
                const RGBColor &e = spectreC[std::size_t(spectreMap + k)];
                // Black and white ends of a spectrum (and any grey) are no proof of a colour map.
                const int top = std::max({e.red, e.green, e.blue}) / 257,
                          low = std::min({e.red, e.green, e.blue}) / 257;
                if (top - low < 64) continue;
                if (std::abs(c.red / 257 - e.red / 257) <= 3 &&
                    std::abs(c.green / 257 - e.green / 257) <= 3 &&
                    std::abs(c.blue / 257 - e.blue / 257) <= 3) {
                    ++hits;
                    break;
                }
            }
        }
    return all > 0 ? double(hits) / double(all) : 0.0;
}
