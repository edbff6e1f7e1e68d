// Stand-in for the interactive point input until the 3D cursor and its tools exist: the two-click
// move input and the three-point input answer with preset values (or a cancel), and the selection
// highlight is not drawn, so that the operations built on them can be driven without a user.
// Replace with the input module's own definitions; keep the names.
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

// Inverts the highlight of selected element (kind, number); (0, 0) the whole selection.
void SelectRgn(int32_t kind, int32_t number);

// ---- Test hooks ----
// The next moves answer with this world vector.
void PointInput_SetMove(const Point3D &vector);
// The next moves are cancelled (the start-up state).
void PointInput_SetCancel();
// Moves asked since the reset.
int PointInput_MoveCount();
// The next Get3Points answers with these three points, once; without, it cancels.
void PointInput_SetNext3Points(const Point3D *pts);
void PointInput_StandinReset();
