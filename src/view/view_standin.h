// Stand-in for the view-rendering state until the view subsystem defines it: the bit set of the
// current view mode. Replace with the view module's own definition; keep the name.
#pragma once

#include <cstdint>

// Bits of the current view mode: 1 plan drawing, 2 painted result patches, 8 result view,
// 32 outlined result patches, 0x40 the OpenGL viewer is open.
extern int32_t View;

inline constexpr int32_t kViewPlan = 1;
inline constexpr int32_t kViewResult = 8;

void View_StandinReset();
