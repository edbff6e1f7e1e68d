// The interactive tools that draw faces and holes and reshape faces, holes, luminaires and
// polylines with the mouse. Each runs its own loop through the 3D cursor (elementi/tooltrack.h and
// input/pointinput.h), writes its own undo snapshot where it creates an element, and redraws what
// it changed. The menu commands and the elements palette start them (shell/commands.cpp).
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// The area an outline (count-prefixed list of world point indices) encloses in the plane of sys,
// cm2: its vertices taken into the plane's coordinates, the plane's z left out.
double OutlineArea(const uint16_t *list, const Sys3D &sys);
// An outline smaller than this (cm2) encloses nothing: its points lie on one line or in one place,
// as when coordinates typed for another plane all fall on one line of this one.
inline constexpr double kMinOutlineArea = 1.0;

// Faces drawn vertex by vertex on the plane of the current user coordinate system, one face per
// cycle until Esc: a double click (after three vertices) or a click on the first vertex ends a
// face, the 94th vertex too. An outline that encloses no area is refused with a message
// ("NoAreaOutline") and the tool goes on. -6 at the end (also when the results were kept), 0 when
// the points could not be reserved.
int32_t NewFace();
// Walls: two base points, raised by the extrusion vector into a four-sided face, one per cycle
// until Esc. -6 at the end, 0 when the results were kept.
int32_t NewWall();
// Faces on a plane first fixed by three points, further vertices drawn on it, one face per cycle
// until Esc. -6 after Esc during the further vertices; 0 when the three points were not given
// (Esc while picking them) or points could not be reserved.
int32_t NewFaceFree();
// Drags the vertices of face i on its own plane (which becomes the user coordinate system), one
// edit after another until Esc: the vertex editor's last code (-6 after Esc, 0 refused), or 0
// when the edited outline has no grid extent (the face is kept as it was).
int32_t ReshapeFace(int32_t i);

// A hole drawn inside the first selected face, on its plane. -6 in every case (with a beep when no
// face is selected or it holds 23 holes already). An outline that encloses no area in the face's
// plane is refused with a message ("NoAreaOutline") and leaves nothing behind.
int32_t NewHole();
// Drags the vertices of hole i on its face's plane, one edit after another until Esc: the vertex
// editor's last code, or 0 when a point could not be reserved.
int32_t ReshapeHole(int32_t i);

// Picks one of luminaire i's three placing points and drags it: the luminaire is rebuilt there
// under its number. 1 rebuilt, 0 cancelled or refused (nothing changed).
int32_t ReshapeSorg(int32_t i);

// Drags the vertices of polyline i, one edit after another until Esc (an edit that would make
// 96 or more vertices is ignored; an arc becomes a plain polyline): the vertex editor's last code,
// or 0 when a point could not be reserved.
int32_t ReshapePlin(int32_t i);
