// Test hooks of the point input (pointinput.cpp): scripted answers for code that tests the callers
// of the moves and of Get3Points without the mouse. Only tests include this header; PointInput_Reset
// (pointinput.h) takes the answers back.
#pragma once

#include "input/pointinput.h"

// The following moves answer with this world vector, without asking.
void PointInput_AnswerMoves(const Point3D &vector);
// The following moves are cancelled without asking.
void PointInput_CancelMoves();
// Moves asked since the reset.
int PointInput_MoveCount();
// The next Get3Points answers these three points (result 3) once, without asking.
void PointInput_AnswerNext3Points(const Point3D *pts);
