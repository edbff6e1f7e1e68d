// Stand-in for the calculation state and services that the result evaluation reads until the
// calculation core defines them: the source-group states, the glare-rating terms, 1/pi, the world
// point of a face cell and the intensity of a placed luminaire towards a point. Replace with the
// calculation core's own definitions; keep the names.
#pragma once

#include "calc/calcsettings_standin.h"
#include "fGraf3D/3d.h"
#include "photometry/sorg.h"

#include <cstdint>

// 1 / pi in single precision.
inline constexpr float iPi = 0.31830987f;

// The world point of cell (row, column) of face f: code 15 (and every code of a fully or
// three-quarter covered cell) the cell centre, code 0 the grid node (row, column); the stand-in
// gives the centre for every other code too.
Point3D *PtFromLux(Point3D *out, int32_t code, int32_t row, int32_t column, int32_t f);

// Luminous intensity in cd of luminaire s from point P towards point Q in the luminaire frame F:
// the candela table at the nearest whole gamma and C interpolated between its 10-degree planes,
// times lumen x 0.001 x manut x Lnum. The stand-in has no flaps and no louvre (offset not read).
float CalcIntensity(const SORG *s, const Point3D *P, const Point3D *Q, const Sys3D *F, const Point3D *offset);

// Back to no source groups, no playing field (the calculation settings' start-up values).
void CalcStandin_Reset();
