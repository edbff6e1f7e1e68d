// Stand-in for the point input and the selection highlight of the interactive tools, until the
// interactive input defines them: three points come from a test hook instead of the mouse, and the
// highlight is not drawn. Replace with the interactive input's own definitions; keep the names.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Asks the user for three points in world coordinates (cm). 0 when the user cancelled; otherwise
// positive with pts filled. (Stand-in: the points set by Input_SetNext3Points, once; 0 without.)
int32_t Get3Points(Point3D *pts, int32_t cursorMode);
// Inverts the highlight of selected element (kind, number); (0, 0) the whole selection.
// (Stand-in: nothing.)
void SelectRgn(int32_t kind, int32_t number);

// ---- Test hooks ----
// The next Get3Points returns these points.
void Input_SetNext3Points(const Point3D *pts);
// No points pending: Get3Points cancels.
void Input_StandinReset();
