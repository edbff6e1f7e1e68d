// The number a user sees for one result cell: horizontal illuminance, luminance, colour shares,
// daylight factor, vertical, semicylindrical and observer illuminance, the glare indices, the
// contrast rendering factor, the road luminances of the standard view and of six observers, and
// the ratio of road luminance to vertical illuminance. The quantity is one ResultQuantity bit of
// a display-mode word; which bits a surface has follows its face use. Value labels of the result
// view and of DXF, the report's tables, the isolines and the statistics read cells through here.
//
// A value that cannot be computed (a daylight factor without sky light, a contrast rendering
// factor or glare rating whose formula has no finite value at the cell) is not available: its
// text is "-", and its value 0. No text ever shows a number that is not finite.
#pragma once

#include "support/colour.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Room callers give the value text.
inline constexpr std::size_t kValueTextSize = 256;
// The text of a value that is not available.
inline constexpr const char *kNotAvailableText = "-";

// The value of the quantity named by word 2 of map at a cell, times resultMULT, with its text in
// text (kValueTextSize bytes). use: the surface's face use; cell: the up-side index of the cell or
// mini-face; side: for an ordinary surface the offset of the side shown (0 up, FaceMaskDim + NMini
// down), ignored by calculation grids and road surfaces; reflectance: of the side shown (callers
// pass -1 for calculation grids). A cell in a void opening of a face (while a face is selected),
// or a cell outside the grids, gives 0 and an empty text; a quantity the use does not have gives 0.
float Extract4Values(const uint32_t *map, int32_t use, int32_t cell, int32_t side, float reflectance,
                     char *text);

// The quantity that decides a mode word for a surface of face use `use`: the first of its bits in
// the use's order (grids: Vx+, Vy+, Vx-, Vy-, Sx+, Eo, horizontal, daylight factor, CGI, UGR, CRF,
// GR, colour shares; roads: horizontal, Eo, luminance, observers 1..6, the ratio; others:
// horizontal, luminance, daylight factor); 0 when none of them is set.
uint32_t DecidingQuantity(uint32_t word, int32_t use);

// The value of one quantity at a cell, before resultMULT; nullopt when not available. Arguments
// as Extract4Values.
std::optional<float> CellQuantity(uint32_t quantity, int32_t use, int32_t cell, int32_t side,
                                  float reflectance);

// The colour shares of a colour packed into one number, -(R x 1000000 + G x 1000 + B), R, G and B
// the rounded percentages of the channels in their sum; carried in double so that they read back
// exactly.
double ExtractRGB(float r, float g, float b);

// The horizontal illuminance of the sky at the site's hour (effSky x powSky of the sun record),
// lux; not available while the sky gives no light.
std::optional<float> SkyIlluminance();
// The daylight factor of a cell in percent, truncated to a whole number: 100 E over the sky's
// illuminance; not available while the sky gives no light.
std::optional<float> DaylightFactor(float E);

// The reflectance of palette colour i: its luminance times multLum.
float PaletteReflectance(int32_t i);
// The same in whole percent, rounded to the nearest: the one figure every list, swatch, wizard and
// report shows beside the colour's number (palette index + 1).
int32_t PaletteReflectancePercent(int32_t i);
