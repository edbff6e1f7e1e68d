// Interactive point input through the 3D cursor: the three-point input, the two-click move, the
// pick-and-drag of a luminaire's three defining points, the vertex editor of faces, holes and
// polylines, and the stretch of every visible point inside a drawn outline. Each routine runs its
// own loop over the event pump (elementi/tooltrack.h) and takes its points from the drawer's
// fields, so typed coordinates, axis locks, the snap step and the point snap all apply.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Cursor numbers that give the inputs a meaning of their own.
inline constexpr int32_t kCursorFreeFace = 1;  // Get3Points: a double click answers 4
inline constexpr int32_t kCursorOnPlane = 2;   // DoMove: both points on the UCS plane
inline constexpr int32_t kCursorLuminaire = 3; // Get3Points: the luminaire placement rules

// Asks the user for three points in world coordinates (cm). 0 when the user cancelled; 3 for
// three clicks or Returns; 1 when a double click ended the input early (the second and third
// points then follow from the first), 2 when the third click was a double click; with cursor
// kCursorFreeFace a double click answers 4; with kCursorLuminaire a double click places the
// aiming point below the first point (see pointinput.cpp).
int32_t Get3Points(Point3D *pts, int32_t cursor);

// Two-click move input: the base point and the destination point (world-point numbers, 0 for
// positions that are no existing point) and the world vector between them. Cursor kCursorOnPlane
// takes both points on the UCS plane. 1, or 0 when the user cancelled.
int32_t DoMove(int32_t *from, int32_t *to, Point3D *vector, int32_t cursor);

// Pick one of three points (numbers pts[0..2]) by a click within 4 pixels and drag it: which gets
// its position 0..2 (the lowest when several lie under the click), newPt its new world position.
// 1, or 0 when the user cancelled.
int32_t DoReshape(const int32_t *pts, int32_t *which, Point3D *newPt, int32_t cursor);

// The vertex editor on a count-prefixed list of at most 95 vertices, changed in place: a click
// on a vertex drags it (merging it with a neighbour it is dropped on), Option-click removes it, a
// click on an edge inserts a dragged vertex there. owner is the face whose plane a face or hole
// edit needs as the UCS. 0 refused (a selected face or hole whose face is not the UCS), -6
// cancelled, else the position of the edited vertex + 1 (1 when the click hit nothing).
int32_t ReshapePoly(uint16_t *list, int32_t cursor, int32_t owner);

// Moves every visible point whose screen position lies inside the screen outline of the
// count-prefixed vertex list by a two-click displacement, then repairs the faces, mini-faces,
// luminaires and objects it touched. A stretch that bends a face or a four-sided mini-face out
// of its plane by more than 1 cm is refused with a beep and the model is left exactly as it was.
// 1 done (also when refused that way), 0 cancelled or out of memory (nothing changed).
int32_t StretchRgn(const uint16_t *outline);

// Erases the XOR chain through the listed points that a drawing tool showed, removes the points
// no element references, and returns 0. For the tools that are abandoned halfway.
int32_t AbortElem(const uint16_t *list);

// ---- Scripted answers (pointinput_testhooks.h sets them) ----

// Back to asking the user; no moves counted.
void PointInput_Reset();
