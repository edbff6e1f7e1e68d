// Stand-in for the view-rendering state until the view subsystem defines it: the bit set of the
// current view mode, the near section depth and the view transform of one point. Replace with
// the view module's own definitions; keep the names.
#pragma once

#include <cstdint>

// Bits of the current view mode: 1 plan drawing, 2 painted result patches, 8 result view,
// 32 outlined result patches, 0x40 the OpenGL viewer is open.
extern int32_t View;

inline constexpr int32_t kViewPlan = 1;
inline constexpr int32_t kViewPaintedResults = 2;
inline constexpr int32_t kViewResult = 8;

void View_StandinReset();

#include "fGraf3D/3d.h"

// Depth of the near section plane in view coordinates: a point lies in front of it when its view
// depth is greater. Set by the view preparation and the section slider.
extern float ClipNear;

// The world point p in the coordinates of the current view (rotation, eye and centre of
// thePort3D; no projection); in the result view p is first expressed in World.
void myTransform(const Point3D *p, Point3D *out);

// The single redraw entry of the main view (stand-in: prepares the view and rebuilds the screen
// regions, draws nothing). With record non-zero the drawing also becomes the cached picture.
void DrawView(int32_t view, int32_t record);
// Transforms every visible point into PtTr (view coordinates) and Pt2D (screen position) through
// thePort3D. Returns 1. (The stand-in leaves the sides of faces and the section depth alone.)
int32_t PrepareView();
// Refreshes the cached picture of the current view mode from the window (stand-in: nothing).
void UpdateOffscreen();
// Shows the 3D model view for a tool that takes points in it: without the painted result patches,
// or out of the plan drawing (each a redraw), else the view as it is, prepared.
void ShowModelViewForInput();
