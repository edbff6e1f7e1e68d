// The bounds of the isoline settings wherever they come from (the preferences, a project file, the
// display settings dialog): the number of levels and the B-spline that smooths each isoline.
#pragma once

#include <cstdint>

inline constexpr int32_t kMaxCurveLevels = 100; // curveNume: 1 .. this
inline constexpr int32_t kMaxSplineOrder = 10;  // CurvSpOrd: 2 .. this
inline constexpr int32_t kMaxSplinePoints = 50; // CurvSpPts: 1 .. this
