// Glare and contrast figures of one calculation-grid cell, from the terms the calculation leaves
// in the cell's spare channels: the glare index CGI, the unified glare rating UGR (summed here
// over the luminaires, with the Guth position index from its table), the glare rating GR and the
// contrast rendering factor CRF. A cell is the up-side index of a calculation-grid cell; the
// functions find its down-side entry themselves. Nothing here changes any state.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <optional>

// The Guth position index by T/R (row: lateral offset over distance along the line of sight,
// 0.0..3.0 in steps of 0.1) and H/R (column: height over that distance, 0.0..1.9 in steps of 0.1).
inline constexpr int kPositionIndexRows = 31;
inline constexpr int kPositionIndexColumns = 20;
extern const float PositionIndexTable[kPositionIndexRows][kPositionIndexColumns];

// The position index of a luminaire at (x, y, z) in the observer frame (x along the line of sight,
// y across it, z along the normal), x > 0: row trunc(10 |y / x|) and column trunc(10 |z / x|),
// each held to the table.
float PositionIndex(float x, float y, float z);

// The projected area of the luminous shape of sizes size[0..2] along the axes X, Y, Z of frame
// `axes`, seen along the unit vector u, in the units of size squared: a box's faces (seen from
// behind as well), or the round opening, cylinder or ball that signed sizes give
// (Sorg_LuminousShape).
float AreaApparente(const float *size, const Sys3D *axes, const Point3D *u);

// CGI = 8 log10(2 (1 + Ed / 500) / (Ed + Ei) x X), Ed and Ei the direct and indirect vertical
// illuminance at the eye and X the glare sum of the luminaires; 0 when Ed + Ei or X is not above
// 0, or when the index would not be above 0.
float ExtractCGI(int32_t cell);

// UGR = 8 log10(0.25 / Lb x sum of L^2 w / p^2), Lb = Ei / pi the background luminance, for the
// observer at the cell of the first selected face looking along the face's +x axis, over the
// luminaires switched on in the calculation; 0 with no selected face, outside its grid, without
// indirect vertical illuminance, without a luminaire in front of the observer, or when the
// rating would not be above 0.
float ExtractUGR(int32_t cell);
// The same for an observer at a cell of calculation-grid face `face`, whatever the selection (the
// whole-surface figures of a grid that is not the first selected face).
float FaceCellUGR(int32_t face, int32_t cell);

// CRF = |(a - b) x 109.05125 / a| from the two contrast terms a and b of the cell; not available
// when a is 0 or the terms are not numbers. ExtractCRF gives 0 where it is not available.
std::optional<float> CellCRF(int32_t cell);
float ExtractCRF(int32_t cell);

// GR = |27 + 24 log10(LumVeloPLAY x 10 x veiling sum)| x GRmult; 0 while no playing field gave
// LumVeloPLAY, not available when the veiling sum is not above 0. ExtractGR gives 0 where it is
// not available.
std::optional<float> CellGR(int32_t cell);
float ExtractGR(int32_t cell);
