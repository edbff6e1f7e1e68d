// Float colour arithmetic, 16-bit conversions, luminance and the colour-temperature table.
#include "support/colour.h"

#include "fGraf3D/3d.h"
#include "platform/canvas.h"

#include <cmath>
#include <cstdint>

namespace {

// One step of the colour-temperature table: the colour of every temperature up to `upTo` kelvin
// (and above the previous step's limit).
struct CTStep {
    float upTo;
    uint16_t red, green, blue;
};

// The last row (upTo = infinity) serves every temperature above 9000 K.
constexpr CTStep kCTTable[] = {
    {1000.0f, 65535, 47802, 7196},  {1500.0f, 65535, 49858, 38036}, {2000.0f, 64250, 53970, 46003},
    {2500.0f, 63569, 56360, 45875}, {3000.0f, 63736, 57311, 40349}, {3500.0f, 63569, 57671, 38010},
    {4000.0f, 63479, 59624, 36751}, {4500.0f, 61423, 59367, 39578}, {5000.0f, 58082, 59881, 43176},
    {5500.0f, 57054, 59881, 46003}, {6000.0f, 56540, 60138, 48830}, {6500.0f, 56283, 60652, 51657},
    {7000.0f, 56283, 61166, 54484}, {7500.0f, 57825, 60652, 56283}, {8000.0f, 57568, 61680, 58339},
    {8500.0f, 58339, 61423, 59110}, {9000.0f, 59110, 61680, 60138}, {INFINITY, 59367, 62451, 61937},
};
constexpr int kCTSteps = sizeof kCTTable / sizeof kCTTable[0];

const CTStep &ctStep(float kelvin) {
    for (int i = 0; i < kCTSteps - 1; ++i)
        if (kelvin <= kCTTable[i].upTo) return kCTTable[i];
    return kCTTable[kCTSteps - 1];
}

// The integer part of a scaled channel held to 0..65535: a negative channel (never a light)
// gives 0 instead of wrapping round to a bright value, a NaN gives 0.
uint16_t channel16(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= kRGB16Max) return 65535;
    return static_cast<uint16_t>(v);
}

} // namespace

CGDC *CGDCSet(CGDC *c, float r, float g, float b) {
    c->r = r;
    c->g = g;
    c->b = b;
    return c;
}

CGDC *CGDCScale(CGDC *c, float k) {
    if (k == 1.0f) return c;
    if (k == 0.0f) return CGDCSet(c, 0.0f, 0.0f, 0.0f);
    return CGDCSet(c, k * c->r, k * c->g, k * c->b);
}

CGDC *CGDCWeight(CGDC *c, const CGDC *w) {
    return CGDCSet(c, c->r * w->r, c->g * w->g, c->b * w->b);
}

CGDC *CGDCAccumulate(CGDC *c, float r, float g, float b) {
    return CGDCSet(c, c->r + r, c->g + g, c->b + b);
}

float CGDCLuminance(float r, float g, float b) {
    return static_cast<float>(kLumWeightR * r + kLumWeightG * g + kLumWeightB * b);
}

float CGDCMax(const CGDC *c) {
    if (c->r > c->g) return c->r > c->b ? c->r : c->b;
    return c->g > c->b ? c->g : c->b;
}

CGDC *RGB2CGDC(const RGBColor *rgb, CGDC *out) {
    return CGDCSet(out, static_cast<float>(rgb->red * kRGB16ToFloat),
                   static_cast<float>(rgb->green * kRGB16ToFloat),
                   static_cast<float>(rgb->blue * kRGB16ToFloat));
}

RGBColor CGDC2RGB(CGDC c) {
    const float m = CGDCMax(&c);
    const float k = m > 1.0f ? kRGB16Max / m : kRGB16Max;
    return RGBColor{channel16(c.r * k), channel16(c.g * k), channel16(c.b * k)};
}

RGBColor *CGDC2RGB(RGBColor *out, CGDC c) {
    *out = CGDC2RGB(c);
    return out;
}

RGBColor *CGDC2RGB(RGBColor *out, float r, float g, float b) {
    return CGDC2RGB(out, CGDC{r, g, b});
}

RGBColor *CGDC2RGBcut(const CGDC *c, RGBColor *out, float k) {
    CGDC s = *c;
    CGDCScale(&s, k);
    return RGBSet(out, channel16(s.r), channel16(s.g), channel16(s.b));
}

CGDC *CGDCCut(const CGDC *c, CGDC *out, float k) {
    CGDC s = *c;
    CGDCScale(&s, k);
    return CGDCSet(out, s.r > 1.0f ? 1.0f : s.r, s.g > 1.0f ? 1.0f : s.g, s.b > 1.0f ? 1.0f : s.b);
}

namespace {

// The pen colour for a float colour: k c cut to 16 bits, or white for accumulated light above 1.
RGBColor penColour(const CGDC *c, float k) {
    if (c->r > 1.0f || c->g > 1.0f || c->b > 1.0f) return RGBColor{65535, 65535, 65535};
    RGBColor rgb;
    CGDC2RGBcut(c, &rgb, kRGB16Max * k);
    return rgb;
}

} // namespace

void CGDCForeColor(const CGDC *c, float k) {
    platform::currentCanvas().foreColor(penColour(c, k));
}

void CGDCBackColor(const CGDC *c, float k) {
    platform::currentCanvas().backColor(penColour(c, k));
}

RGBColor *RGBSet(RGBColor *rgb, uint16_t r, uint16_t g, uint16_t b) {
    rgb->red = r;
    rgb->green = g;
    rgb->blue = b;
    return rgb;
}

RGBColor *CT2RGB(float kelvin, RGBColor *out) {
    const CTStep &s = ctStep(kelvin);
    return RGBSet(out, s.red, s.green, s.blue);
}

CGDC *CT2CGDC(float kelvin, CGDC *out) {
    const CTStep &s = ctStep(kelvin);
    auto twoDecimals = [](uint16_t v) {
        return static_cast<float>(std::round(v / static_cast<double>(kRGB16Max) * 100.0) / 100.0);
    };
    return CGDCSet(out, twoDecimals(s.red), twoDecimals(s.green), twoDecimals(s.blue));
}
