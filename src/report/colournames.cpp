// Colour classes and their names (see colournames.h).
#include "report/colournames.h"

#include "report/reportsettings.h"
#include "shell/globals.h"

#include <algorithm>

namespace {

// Saturation at or below which a colour is a grey (a tenth of full saturation).
constexpr uint16_t kGreySaturation = 6552;
// Width of a hue band: a twelfth of the colour circle; the first band is centred on red.
constexpr int32_t kHueBand = 5460;
constexpr int32_t kHueFirstBandHalf = 2730;

} // namespace

HSVColor RGB2HSV(const RGBColor &c) {
    const int32_t r = c.red, g = c.green, b = c.blue;
    const int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
    HSVColor out{0, 0, static_cast<uint16_t>(mx)};
    if (mx == 0) return out;
    const int32_t delta = mx - mn;
    out.saturation = static_cast<uint16_t>(static_cast<int64_t>(delta) * 65535 / mx);
    if (delta == 0) return out;
    // Sixths of the turn: red 0, yellow 1, green 2, cyan 3, blue 4, magenta 5.
    double h;
    if (mx == r)
        h = static_cast<double>(g - b) / delta;
    else if (mx == g)
        h = 2.0 + static_cast<double>(b - r) / delta;
    else
        h = 4.0 + static_cast<double>(r - g) / delta;
    if (h < 0) h += 6.0;
    out.hue = static_cast<uint16_t>(std::min(65535.0, h / 6.0 * 65536.0));
    return out;
}

int32_t ColourClass(const RGBColor &rgb) {
    const double M = 65535.0 * static_cast<double>(multLum);
    const auto L30 = static_cast<int32_t>(M * 0.3), L45 = static_cast<int32_t>(M * 0.45);
    const auto L65 = static_cast<int32_t>(M * 0.65), L85 = static_cast<int32_t>(M * 0.85);
    const HSVColor hsv = RGB2HSV(rgb);
    const int32_t v = hsv.value;
    if (hsv.saturation <= kGreySaturation) {
        if (v < L30) return 41;
        if (v < L45) return 39;
        if (v < L65) return 26;
        if (v < L85) return 13;
        return 40;
    }
    const int32_t h = hsv.hue;
    const int32_t k = h < kHueFirstBandHalf || h > 62789 ? 1 : 2 + (h - kHueFirstBandHalf) / kHueBand;
    if (v < L45) return 26 + k;
    if (v >= L65) return k;
    return 13 + k;
}

int32_t RGB2String(const RGBColor *rgb, std::string &name, int32_t language) {
    name = ReportLanguageString("Color", language, ColourClass(*rgb));
    return 0;
}
