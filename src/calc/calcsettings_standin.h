// Stand-in for calculation settings that start-up reads from the preferences, until the
// calculation defines them: the luminaire body precision and sampling steps, the occlusion switch,
// the glare-rating multiplier, the driver's age of road glare and the average luminance
// coefficients of the road reflection tables. Replace with the calculation's own definitions;
// keep the names.
#pragma once

#include <cstdint>

extern int32_t Prec4Sorg[5]; // [0]: luminaire body precision 0..2 (0 = point source)
extern float Step4Sorg[3];   // body sampling step per precision level, cm
extern int32_t NoShadows;    // 1 = no occlusion tests
extern float GRmult;         // multiplier of the glare rating GR
extern int32_t DriverAge;    // driver's age of road glare, years
extern float Qo[8];          // q0 of the road reflection tables

// Zeros, GRmult 1, and the q0 of the road tables (0.10, 0.07, 0.07).
void CalcSettings_StandinReset();
