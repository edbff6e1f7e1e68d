// Float colour: light accumulated per channel, its conversions to and from the platform's 16-bit
// colour, its luminance (the scalar value of a colour everywhere in the program) and the colour
// of a lamp's colour temperature.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>

// Three 32-bit floats r, g, b (12 bytes, written raw into result grids and files). Nominal range
// 0..1 per channel; sums above 1 stand for accumulated light.
struct CGDC {
    float r;
    float g;
    float b;
};
static_assert(sizeof(CGDC) == 12);
static_assert(offsetof(CGDC, g) == 4 && offsetof(CGDC, b) == 8);

// Luminance weights 77/256, 151/256 and 28/256: they add up to exactly 1, so a grey (v, v, v)
// has luminance v.
inline constexpr double kLumWeightR = 0.30078125;
inline constexpr double kLumWeightG = 0.58984375;
inline constexpr double kLumWeightB = 0.109375;
// 16-bit channel to float channel (about 1/65535; full scale reads 0.9999986).
inline constexpr double kRGB16ToFloat = 1.5259e-5;
// Full scale of a 16-bit channel.
inline constexpr float kRGB16Max = 65535.0f;

CGDC *CGDCSet(CGDC *c, float r, float g, float b);
// c = k c in place; k = 1 leaves c untouched, k = 0 gives exactly (0, 0, 0) (even from infinities).
CGDC *CGDCScale(CGDC *c, float k);
// c = c * w channel by channel (filtering by a coloured surface).
CGDC *CGDCWeight(CGDC *c, const CGDC *w);
// Adds (r, g, b) to c.
CGDC *CGDCAccumulate(CGDC *c, float r, float g, float b);
// 0.30078125 r + 0.58984375 g + 0.109375 b, computed in double.
float CGDCLuminance(float r, float g, float b);
// The largest channel (ties resolve towards the later channel).
float CGDCMax(const CGDC *c);
// out = each 16-bit channel x 1.5259e-5.
CGDC *RGB2CGDC(const RGBColor *rgb, CGDC *out);
// The 16-bit colour of c, scaled down as a whole when its largest channel exceeds 1 (the hue is
// kept and the largest channel comes out at 65535). Negative channels give 0.
RGBColor CGDC2RGB(CGDC c);
RGBColor *CGDC2RGB(RGBColor *out, CGDC c);
RGBColor *CGDC2RGB(RGBColor *out, float r, float g, float b);
// out = each channel of k c as an integer, above 65535 cut to 65535 (negatives give 0).
RGBColor *CGDC2RGBcut(const CGDC *c, RGBColor *out, float k);
// out = k c with each channel above 1 cut to 1 (no lower cut).
CGDC *CGDCCut(const CGDC *c, CGDC *out, float k);
// Set the current drawing surface's foreground (background) colour to k c in 16-bit form, or to
// white when any channel of c exceeds 1. Nothing happens without a drawing surface.
void CGDCForeColor(const CGDC *c, float k);
void CGDCBackColor(const CGDC *c, float k);
RGBColor *RGBSet(RGBColor *rgb, uint16_t r, uint16_t g, uint16_t b);
// The colour of a colour temperature (kelvin) from the 18-step table; returns out.
RGBColor *CT2RGB(float kelvin, RGBColor *out);
// The same steps as float colours, each channel rounded to two decimals.
CGDC *CT2CGDC(float kelvin, CGDC *out);
