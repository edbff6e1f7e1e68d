// True and false colours of result cells, the three false-colour spectra, the eye filter and the
// default saturation from the results.
#include "results/cellcolour.h"

#include "calc/calc_standin.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "results/cellaccess.h"
#include "results/modemap.h"
#include "shell/globals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The spectra in steps of each channel: spectrum 1 in thirds, spectrum 2 in quarters.
struct Steps {
    uint8_t r, g, b;
};
constexpr Steps kSpectrum1[kFalseColourSteps] = {
    {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {3, 0, 3}, {3, 0, 2},
    {3, 0, 1}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}, {1, 3, 0}, {0, 3, 0},
    {0, 3, 1}, {0, 3, 2}, {0, 3, 3}, {1, 3, 3}, {2, 3, 3}, {3, 3, 3},
};
constexpr Steps kSpectrum2[kFalseColourSteps] = {
    {4, 0, 4}, {3, 0, 4}, {2, 0, 4}, {1, 0, 4}, {0, 0, 4}, {0, 1, 4}, {0, 2, 4}, {0, 3, 4},
    {0, 4, 4}, {0, 4, 3}, {0, 4, 2}, {0, 4, 1}, {0, 4, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0},
    {4, 4, 0}, {4, 3, 0}, {4, 2, 0}, {4, 1, 0}, {4, 0, 0}, {4, 4, 4},
};
constexpr uint16_t kThirds16[4] = {0, 21845, 43690, 65535};
constexpr uint16_t kQuarters16[5] = {0, 16384, 32768, 49151, 65535};
constexpr float kThirdsF[4] = {0.0f, 0.3333f, 0.6666f, 1.0f};
constexpr float kQuartersF[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
// The grey spectrum's 16-bit levels (entry 13 is 38752 and entry 21 is not white, as shipped).
constexpr uint16_t kGrey16[kFalseColourSteps] = {
    0,     2979,  5958,  8937,  11915, 14894, 17873, 20852, 23831, 26810, 29788,
    32768, 35746, 38752, 41704, 44683, 47662, 50641, 53620, 56598, 59577, 62556,
};

constexpr std::array<RGBColor, kSpectrumCount * kFalseColourSteps> makeSpectra16() {
    std::array<RGBColor, kSpectrumCount * kFalseColourSteps> t{};
    for (int k = 0; k < kFalseColourSteps; ++k) {
        const Steps &a = kSpectrum1[k];
        const Steps &b = kSpectrum2[k];
        t[k] = RGBColor{kThirds16[a.r], kThirds16[a.g], kThirds16[a.b]};
        t[kFalseColourSteps + k] = RGBColor{kQuarters16[b.r], kQuarters16[b.g], kQuarters16[b.b]};
        t[2 * kFalseColourSteps + k] = RGBColor{kGrey16[k], kGrey16[k], kGrey16[k]};
    }
    return t;
}
constexpr std::array<CGDC, kSpectrumCount * kFalseColourSteps> makeSpectraF() {
    std::array<CGDC, kSpectrumCount * kFalseColourSteps> t{};
    for (int k = 0; k < kFalseColourSteps; ++k) {
        const Steps &a = kSpectrum1[k];
        const Steps &b = kSpectrum2[k];
        const float grey = static_cast<float>(k) / 21.0f;
        t[k] = CGDC{kThirdsF[a.r], kThirdsF[a.g], kThirdsF[a.b]};
        t[kFalseColourSteps + k] = CGDC{kQuartersF[b.r], kQuartersF[b.g], kQuartersF[b.b]};
        t[2 * kFalseColourSteps + k] = CGDC{grey, grey, grey};
    }
    return t;
}

// The eye filters' scales: 255.998 x sqrt(65535) and 4096 x 65535^0.25 stay within 16 bits.
constexpr double kSqrtScale = 255.998;
constexpr double kFourthRootScale = 4096.0;

constexpr CGDC kNoLight{0.0f, 0.0f, 0.0f};

// Lux0 + Lux1 of a cell, plus Lux2 when withPass (the light of the pass in progress); no light
// outside the grids.
inline CGDC cellLight(int32_t cell, bool withPass) {
    if (!LuxIndexValid(cell)) return kNoLight;
    CGDC s = LuxTotal(static_cast<std::size_t>(cell));
    if (withPass) {
        const CGDC &c = Lux2[static_cast<std::size_t>(cell)];
        CGDCAccumulate(&s, c.r, c.g, c.b);
    }
    return s;
}

inline RGBColor paletteColour(int32_t i) {
    return PaletR[std::clamp(i, 0, 255)];
}

// 1 / saturation. A saturation that is not a number above 0 (refused where it is set, but an old
// project may carry one) scales as 1, so the colours never come from a division by zero.
inline float saturationScale(float saturation) {
    return std::isfinite(saturation) && saturation > 0.0f ? 1.0f / saturation : 1.0f;
}

// Any channel that is not a finite number becomes 0.
inline CGDC *finiteColour(CGDC *c) {
    for (float *v : {&c->r, &c->g, &c->b})
        if (!std::isfinite(*v)) *v = 0.0f;
    return c;
}

} // namespace

const std::array<RGBColor, kSpectrumCount *kFalseColourSteps> spectreC = makeSpectra16();
const std::array<CGDC, kSpectrumCount *kFalseColourSteps> spectrefC = makeSpectraF();

CGDC PaletteColourf(int32_t i) {
    const RGBColor c = paletteColour(i);
    return CGDC{c.red / kRGB16Max, c.green / kRGB16Max, c.blue / kRGB16Max};
}

uint16_t EyeFilterChannel(uint16_t v, int32_t filter) {
    double f;
    switch (filter) {
    case 1:
        f = std::sqrt(static_cast<double>(v)) * kSqrtScale;
        break;
    case 2:
        f = std::sqrt(std::sqrt(static_cast<double>(v))) * kFourthRootScale;
        break;
    default:
        return v;
    }
    return static_cast<uint16_t>(std::min(f, 65535.0));
}

float EyeFilterfChannel(float v, int32_t filter) {
    if (!(v > 0.0f)) return v;
    switch (filter) {
    case 1:
        return std::sqrt(v);
    case 2:
        return std::sqrt(std::sqrt(v));
    default:
        return v;
    }
}

void ReflectedColor(int32_t cell, RGBColor *colour, float threshold, float saturation) {
    if (NReflex < 1) {
        *colour = paletteColour(TrshColor);
        return;
    }
    CGDC s = cellLight(cell, true);
    if (!(Luminance(s) > threshold)) {
        *colour = paletteColour(TrshColor);
        return;
    }
    CGDC w;
    RGB2CGDC(colour, &w);
    CGDCWeight(&s, &w);
    CGDC2RGBcut(&s, colour, kRGB16Max * saturationScale(saturation));
}

void ReflectedfColor(int32_t cell, CGDC *colour, float threshold, float saturation) {
    if (NReflex < 1) {
        *colour = PaletteColourf(TrshColor);
        return;
    }
    CGDC s = cellLight(cell, true);
    if (!(Luminance(s) > threshold)) {
        *colour = PaletteColourf(TrshColor);
        return;
    }
    CGDCWeight(&s, colour);
    finiteColour(CGDCCut(&s, colour, saturationScale(saturation)));
}

void IndexTrueColor(int32_t use, int32_t cell, int32_t colourIndex, RGBColor *colour) {
    if (colourIndex >= 0) *colour = paletteColour(colourIndex);
    if (IsCalcGridUse(use)) {
        const CGDC c = cellLight(cell, false);
        if (Luminance(c) > Treshold)
            CGDC2RGBcut(&c, colour, kRGB16Max * saturationScale(Saturation));
        else
            *colour = paletteColour(TrshColor);
    } else {
        ReflectedColor(cell, colour, Treshold, Saturation);
    }
    if (EyeFilter == 1 || EyeFilter == 2) {
        colour->red = EyeFilterChannel(colour->red, EyeFilter);
        colour->green = EyeFilterChannel(colour->green, EyeFilter);
        colour->blue = EyeFilterChannel(colour->blue, EyeFilter);
    }
}

void IndexTruefColor(int32_t use, int32_t cell, int32_t colourIndex, CGDC *colour) {
    if (colourIndex >= 0) *colour = PaletteColourf(colourIndex);
    if (IsCalcGridUse(use)) {
        const CGDC c = cellLight(cell, false);
        if (Luminance(c) > Treshold)
            finiteColour(CGDCCut(&c, colour, saturationScale(Saturation)));
        else
            *colour = PaletteColourf(TrshColor);
    } else {
        ReflectedfColor(cell, colour, Treshold, Saturation);
    }
    if (EyeFilter == 1 || EyeFilter == 2) {
        colour->r = EyeFilterfChannel(colour->r, EyeFilter);
        colour->g = EyeFilterfChannel(colour->g, EyeFilter);
        colour->b = EyeFilterfChannel(colour->b, EyeFilter);
    }
}

int32_t SetFalseColor(const CGDC *value, const CGDC *surfaceColour) {
    float L = Luminance(*value);
    if ((ModeMap[kModeMapColour] & kMapFromLuminance) != 0) L = L * iPi * multLum * Luminance(*surfaceColour);
    if (!(L > Treshold)) return 0; // also a value that is not a number
    // At Saturation itself the top index, whatever the rounding of the scale below (and the top
    // index against a saturation that is not a number).
    if (!(L < Saturation)) return kFalseColourSteps - 1;
    // Here Treshold < L < Saturation, so the divisor is above 0.
    const float k = (L - Treshold) * 20.0f / (Saturation - Treshold) + 1.0f;
    return std::clamp(static_cast<int32_t>(k), 1, kFalseColourSteps - 1);
}

int32_t IndexFalseColor(int32_t use, int32_t cell, int32_t colourIndex) {
    const CGDC value = cellLight(cell, !IsCalcGridUse(use));
    static constexpr CGDC kWhite{1.0f, 1.0f, 1.0f};
    if ((ModeMap[kModeMapColour] & kMapFromLuminance) != 0) {
        const CGDC surface = PaletteColourf(colourIndex);
        return SetFalseColor(&value, &surface);
    }
    return SetFalseColor(&value, &kWhite);
}

namespace {

// Raises *peak to the largest channel of the light of cells first..last (nothing when they do not
// all lie in the grids); values that are not finite numbers are passed over.
void peakOfCells(int32_t first, int32_t last, float *peak) {
    if (first < 1 || !LuxIndexValid(last)) return;
    for (int32_t c = first; c <= last; ++c) {
        const CGDC s = LuxTotal(static_cast<std::size_t>(c));
        const float m = CGDCMax(&s);
        if (m > *peak && std::isfinite(m)) *peak = m;
    }
}

} // namespace

void CalcSaturation() {
    float peak = 1.0f;
    if (FaceMaskDim >= 0) {
        const int32_t down = FaceMaskDim + NMini;
        for (int32_t f = 1; f <= NFace; ++f) {
            const FACE &face = Face[f];
            const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
            if (face.offset < 0 || cells <= 0 || face.offset + cells > FaceMaskDim) continue;
            const int32_t first = face.offset + 1;
            const int32_t last = static_cast<int32_t>(face.offset + cells);
            peakOfCells(first, last, &peak);
            if (face.user == 0) peakOfCells(first + down, last + down, &peak);
        }
        for (int32_t o = 1; o <= NObjt; ++o) {
            const OBJT &objt = Objt[o];
            if (objt.mini < 1 || objt.mend > NMini || objt.mini > objt.mend) continue;
            peakOfCells(FaceMaskDim + objt.mini, FaceMaskDim + objt.mend, &peak);
            if (ObjtFaceUse(objt) == 0)
                peakOfCells(FaceMaskDim + objt.mini + down, FaceMaskDim + objt.mend + down, &peak);
        }
    }
    Saturation = peak;
}
