// Stand-in for the result display settings that start-up reads from the preferences, until the
// result display defines them: the colour scale, the isolines and the value labels. Replace with
// the result module's own definitions; keep the names.
#pragma once

#include <cstdint>

extern float Saturation;  // value shown at full colour
extern float Treshold;    // value at or below which the threshold colour is shown
extern int32_t TrshColor; // palette index of the threshold colour
extern int32_t EyeFilter; // true-colour response: 0 linear, 1 square root, 2 fourth root
extern int32_t curveNume; // number of isoline levels
extern float curveMin;    // lowest isoline level
extern float curveMax;    // highest isoline level
extern int16_t CurvSpOrd; // B-spline order of isolines
extern int16_t CurvSpPts; // B-spline points per isoline segment
extern int32_t CurvColor; // palette index of the isolines
extern int32_t ValuColor; // palette index of the value labels

// Zeros, Saturation 1.
void ResultDisplay_StandinReset();
