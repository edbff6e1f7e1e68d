// Stand-in for the view-rendering state until the view subsystem defines it: the bit set of the
// current view mode, the near section depth and the view transform of one point. Replace with
// the view module's own definitions; keep the names.
#pragma once

#include <cstdint>

// Bits of the current view mode: 1 plan drawing, 2 painted result patches, 8 result view,
// 32 outlined result patches, 0x40 the OpenGL viewer is open.
extern int32_t View;

inline constexpr int32_t kViewPlan = 1;
inline constexpr int32_t kViewResult = 8;

void View_StandinReset();

#include "fGraf3D/3d.h"

// Depth of the near section plane in view coordinates: a point lies in front of it when its view
// depth is greater. Set by the view preparation and the section slider.
extern float ClipNear;

// The world point p in the coordinates of the current view (rotation, eye and centre of
// thePort3D; no projection); in the result view p is first expressed in World.
void myTransform(const Point3D *p, Point3D *out);
