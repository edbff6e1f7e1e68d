// Interactive point input through the 3D cursor: the two-click move input and the three-point input.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Two-click move input on the plane of the current user coordinate system: the base point and the
// destination point (world-point numbers, 0 for positions that are no existing point) and the
// world vector between them. 1, or 0 when the user cancelled.
int32_t DoMove(int32_t *from, int32_t *to, Point3D *vector, int32_t cursor);

// Asks the user for three points in world coordinates (cm). 0 when the user cancelled; otherwise
// positive with pts filled.
int32_t Get3Points(Point3D *pts, int32_t cursorMode);
