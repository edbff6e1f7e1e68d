// Stand-in for the result display settings that projects store, until the result evaluation and
// display defines them. Replace with that module's own definitions; keep the names.
#pragma once

#include <cstdint>

extern uint32_t ModeMap[3];      // display-mode words: colour map, isolines, value labels
extern int16_t CurvSpOrd;        // B-spline order of isolines
extern int16_t CurvSpPts;        // B-spline points per isoline segment
extern float curveMin, curveMax; // lowest and highest isoline level
extern int32_t curveNume;        // number of isoline levels
extern float Saturation;         // value shown as the brightest colour
extern float Treshold;           // threshold of the colour scale
extern int32_t TrshColor;        // palette index of values at or below the threshold
extern int32_t CurvColor;        // palette index of the isolines
extern int32_t ValuColor;        // palette index of the value labels

void ResultDisplay_StandinReset();
