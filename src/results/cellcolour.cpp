// True and false colours of result cells, the three false-colour spectra, the eye filter and the
// default saturation from the results.
#include "results/cellcolour.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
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

namespace {

// The two colour forms, 16-bit channels for the raster and picture back end and 0..1 floats for
// the PDF back end, and what differs between them; the rules themselves are written once below.
struct Form16 {
    using Colour = RGBColor;
    static Colour palette(int32_t i) { return paletteColour(i); }
    // The light times k, each channel cut at full scale.
    static void scaled(const CGDC &light, float k, Colour *out) { CGDC2RGBcut(&light, out, kRGB16Max * k); }
    // A surface colour as the filter of the light it reflects.
    static CGDC filter(const Colour &c) {
        CGDC w;
        RGB2CGDC(&c, &w);
        return w;
    }
    static void reflected(int32_t cell, Colour *c) { ReflectedColor(cell, c, Treshold, Saturation); }
    static void eyeFilter(Colour *c, int32_t f) {
        c->red = EyeFilterChannel(c->red, f);
        c->green = EyeFilterChannel(c->green, f);
        c->blue = EyeFilterChannel(c->blue, f);
    }
};

struct FormF {
    using Colour = CGDC;
    static Colour palette(int32_t i) { return PaletteColourf(i); }
    static void scaled(const CGDC &light, float k, Colour *out) { finiteColour(CGDCCut(&light, out, k)); }
    static CGDC filter(const Colour &c) { return c; }
    static void reflected(int32_t cell, Colour *c) { ReflectedfColor(cell, c, Treshold, Saturation); }
    static void eyeFilter(Colour *c, int32_t f) {
        c->r = EyeFilterfChannel(c->r, f);
        c->g = EyeFilterfChannel(c->g, f);
        c->b = EyeFilterfChannel(c->b, f);
    }
};

template <class Form>
void reflectedColour(int32_t cell, typename Form::Colour *colour, float threshold, float saturation) {
    CGDC light{};
    if (NReflex < 1 || !(Luminance(light = cellLight(cell, true)) > threshold)) {
        *colour = Form::palette(TrshColor);
        return;
    }
    const CGDC w = Form::filter(*colour);
    CGDCWeight(&light, &w);
    Form::scaled(light, saturationScale(saturation), colour);
}

template <class Form>
void trueColour(int32_t use, int32_t cell, int32_t colourIndex, typename Form::Colour *colour) {
    if (colourIndex >= 0) *colour = Form::palette(colourIndex);
    if (IsCalcGridUse(use)) {
        const CGDC light = cellLight(cell, false);
        if (Luminance(light) > Treshold)
            Form::scaled(light, saturationScale(Saturation), colour);
        else
            *colour = Form::palette(TrshColor);
    } else {
        Form::reflected(cell, colour);
    }
    if (EyeFilter == 1 || EyeFilter == 2) Form::eyeFilter(colour, EyeFilter);
}

} // namespace

void ReflectedColor(int32_t cell, RGBColor *colour, float threshold, float saturation) {
    reflectedColour<Form16>(cell, colour, threshold, saturation);
}

void ReflectedfColor(int32_t cell, CGDC *colour, float threshold, float saturation) {
    reflectedColour<FormF>(cell, colour, threshold, saturation);
}

void IndexTrueColor(int32_t use, int32_t cell, int32_t colourIndex, RGBColor *colour) {
    trueColour<Form16>(use, cell, colourIndex, colour);
}

void IndexTruefColor(int32_t use, int32_t cell, int32_t colourIndex, CGDC *colour) {
    trueColour<FormF>(use, cell, colourIndex, colour);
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
            if (ObjtUseCode(objt) == 0)
                peakOfCells(FaceMaskDim + objt.mini + down, FaceMaskDim + objt.mend + down, &peak);
        }
    }
    Saturation = peak;
}

float RoundedScaleTop(float peak, float threshold, int32_t spectrum) {
    // The legend's range boxes: five for the spectrum run in quarters, else six.
    constexpr int32_t kQuarterSpectrum = 22;
    const int32_t boxes = spectrum == kQuarterSpectrum ? 5 : 6;
    const double span = static_cast<double>(peak) - threshold;
    if (!(span > 0) || !std::isfinite(span)) return peak;
    // A step a rounding above a round one keeps it.
    const double step = span / boxes * (1.0 - 1e-6);
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    // The round steps, as multiples of a power of ten: close enough together that a scale of
    // whole-number ranges grows by a quarter at most.
    static constexpr double kRound[] = {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 10, 12};
    for (const double m : kRound) {
        const double candidate = m * power;
        if (candidate < step) continue;
        // The legend writes whole numbers from a step of 1 up, else as many decimals as make
        // the step one unit of the last: the step must be a whole number of that unit, or the
        // bounds would be cut (0.25 shows as 0.2).
        const double unit = candidate >= 1.0 ? 1.0 : std::pow(10.0, std::floor(std::log10(candidate) + 1e-9));
        const double units = candidate / unit;
        if (std::fabs(units - std::round(units)) > 1e-6) continue;
        const double top = threshold + boxes * candidate;
        if (top >= peak && std::isfinite(static_cast<float>(top))) return static_cast<float>(top);
    }
    return peak;
}

namespace {

// The top of the automatic scale for a peak: rounded up in false colour, whose legend shows the
// classes; true colour has no legend and scales the light by 1 / top, so the peak itself is the
// top and the brightest cell shows at full intensity.
float automaticTop(float peak) {
    return (ModeMap[kModeMapColour] & kMapFalseColour) != 0 ? RoundedScaleTop(peak, Treshold, spectreMap)
                                                            : peak;
}

} // namespace

void FitSaturationToResults() {
    if (SaturationAuto && NReflex > 0) {
        CalcSaturation();
        Saturation = automaticTop(Saturation);
    }
}

void FitSaturationToSurface(int32_t kind, int32_t element, int32_t side) {
    if (!SaturationAuto || NReflex <= 0) return;
    float peak = 1.0f;
    int32_t first = 0, last = -1;
    bool twoSided = false;
    if (FaceMaskDim >= 0 && kind == kKindFace && element >= 1 && element <= NFace) {
        const FACE &face = Face[element];
        const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
        if (face.offset >= 0 && cells > 0 && face.offset + cells <= FaceMaskDim) {
            first = face.offset + 1;
            last = static_cast<int32_t>(face.offset + cells);
            twoSided = face.user == 0;
        }
    } else if (FaceMaskDim >= 0 && kind == kKindObjt && element >= 1 && element <= NObjt) {
        const OBJT &objt = Objt[element];
        if (objt.mini >= 1 && objt.mend <= NMini && objt.mini <= objt.mend) {
            first = FaceMaskDim + objt.mini;
            last = FaceMaskDim + objt.mend;
            twoSided = ObjtUseCode(objt) == 0;
        }
    }
    if (last < first) {
        CalcSaturation();
        Saturation = automaticTop(Saturation);
        return;
    }
    const int32_t down = (side != 0 && twoSided) ? FaceMaskDim + NMini : 0;
    peakOfCells(first + down, last + down, &peak);
    Saturation = automaticTop(peak);
}
