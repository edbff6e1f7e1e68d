// Test hooks of the stand-in point input (pointinput_standin.cpp): the moves and three-point
// inputs answer with preset values, or cancel. Only tests include this header.
#pragma once

#include "input/pointinput.h"

// The next moves answer with this world vector.
void PointInput_SetMove(const Point3D &vector);
// The next moves are cancelled (the start-up state).
void PointInput_SetCancel();
// Moves asked since the reset.
int PointInput_MoveCount();
// The next Get3Points answers with these three points, once; without, it cancels.
void PointInput_SetNext3Points(const Point3D *pts);
// Cancelled moves, no preset points, no moves counted.
void PointInput_StandinReset();
