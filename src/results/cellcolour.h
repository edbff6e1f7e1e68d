// The colour of one result cell, for every drawer of a colour map (the result view, the painted
// patches of the 3D view, the OpenGL scene). True colour: the colour of the light a cell receives
// (calculation grids) or reflects (ordinary surfaces), scaled so that Saturation gives full
// intensity, with the threshold colour at or below Treshold, brightened by the eye filter. False
// colour: the cell's value mapped to an index 0..21 into one of three spectra of 22 colours.
// Each rule exists for 16-bit colours (the raster and picture back end) and for 0..1 floats (the
// PDF back end, its name with an extra "f").
//
// A cell is its index in the result grids (calc/resultgrids.h), the side already added; an index
// outside the grids reads as a cell without light. These run once per cell on every redraw: they
// allocate nothing and read each grid entry once.
#pragma once

#include "platform/qdtypes.h"
#include "support/colour.h"

#include <array>
#include <cstdint>

// False-colour indices run 0..21; spectreMap (0, 22 or 44) picks the spectrum.
inline constexpr int32_t kFalseColourSteps = 22;
inline constexpr int32_t kSpectrumCount = 3;

// The three spectra: entry spectreMap + index. Spectrum 1 runs black, blue, magenta, red, yellow,
// green, cyan, white (channels in thirds); spectrum 2 magenta, blue, cyan, green, yellow, red,
// white (in quarters); spectrum 3 is grey.
extern const std::array<RGBColor, kSpectrumCount * kFalseColourSteps> spectreC;
extern const std::array<CGDC, kSpectrumCount * kFalseColourSteps> spectrefC;

// The true colour of a cell of a surface of face use `use`. colourIndex >= 0 is the palette index
// of the surface side's colour; a negative colourIndex means *colour already holds it.
void IndexTrueColor(int32_t use, int32_t cell, int32_t colourIndex, RGBColor *colour);
void IndexTruefColor(int32_t use, int32_t cell, int32_t colourIndex, CGDC *colour);

// The false-colour index 0..21 of a cell: its light (Lux0 + Lux1, plus Lux2 on surfaces other than
// calculation grids) through SetFalseColor, against white, or against the palette colour
// colourIndex when the map is computed from luminance.
int32_t IndexFalseColor(int32_t use, int32_t cell, int32_t colourIndex);

// The false-colour index of a value against a surface colour: its luminance L (with ModeMap word 0
// bit 0x4, the luminance of a diffuse surface of that colour's reflectance) gives 0 when L <=
// Treshold (or is not a number), 21 above Saturation, otherwise trunc((L - Treshold) x 20 /
// (Saturation - Treshold) + 1), in 1..21.
int32_t SetFalseColor(const CGDC *value, const CGDC *surfaceColour);

// The colour an ordinary surface reflects at a cell: *colour holds the surface colour on entry.
// Without results, or when the light (Lux0 + Lux1 + Lux2) is at or below threshold, the threshold
// colour; otherwise the light filtered by the surface colour, scaled by 1 / saturation and cut.
void ReflectedColor(int32_t cell, RGBColor *colour, float threshold, float saturation);
void ReflectedfColor(int32_t cell, CGDC *colour, float threshold, float saturation);

// The eye filter (EyeFilter 1 square root, 2 fourth root, 0 none) on one channel.
uint16_t EyeFilterChannel(uint16_t v, int32_t filter);
float EyeFilterfChannel(float v, int32_t filter);

// Palette colour i as 0..1 floats.
CGDC PaletteColourf(int32_t i);

// Sets Saturation to the largest single channel of the light (Lux0 + Lux1) of any face cell or
// object mini-face (both sides of surfaces of use 0), at least 1.
void CalcSaturation();
// The top of a colour scale that follows a peak: the smallest value at or above `peak` that cuts
// threshold..top into the legend's range boxes (5 for the spectrum at 22, else 6) of a round
// step (1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 7 or 8 times a power of ten, whole in the units the
// legend writes), so that the legend's bounds are round numbers (a peak of 41,998 lux over 6
// boxes: 42,000 in steps of 7,000; 620 lux: 720 in steps of 120). A peak not above the threshold,
// or not finite, is returned as it is.
float RoundedScaleTop(float peak, float threshold, int32_t spectrum);
// While the scale follows the results (SaturationAuto) and there are results (NReflex above 0):
// CalcSaturation, in false colour rounded up for the legend's classes (RoundedScaleTop); in true
// colour, which has no legend, the peak itself, so that the brightest light shows at full
// intensity. Called before every drawing of results, so that the colours, the legends and the
// dialog show the scale of the results at hand.
void FitSaturationToResults();
// While the scale follows the results, as FitSaturationToResults but for the one surface a result
// view shows: Saturation becomes the peak of that face's cells (kind kKindFace) or that object's
// mini-faces (kKindObjt) on the side shown (side 1: the down side where the surface has one), at
// least 1 and in false colour rounded up for the legend, so that its own range spreads over the
// colours however bright other surfaces are. Without such a surface, the scale of all results.
void FitSaturationToSurface(int32_t kind, int32_t element, int32_t side);
