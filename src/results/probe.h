// The result probe: the result command ('IRSU') shows the result view of the selected face or
// object and lets the user pick a block of its cells, a rectangle on faces and on objects of
// rectangular layout, a block of rings and sectors on objects of circular plan; the cells picked
// are gathered into a ResultArray and shown as the result table at the bottom of the view, which
// is also put on the clipboard. A selected table object shows the values of its top at once; an
// object without a result grid is refused with a beep. The probe keeps taking picks until the
// result view is left.
//
// A pick is a drag in the view: the press anchors a corner (or, on objects of circular plan, the
// first ring and angle), a rubber band follows the mouse while the button is held, and the release
// closes the rectangle or the sector. A press that comes up where it went down is a click: the
// next click (or the release of a drag from it) closes the pick then; Return after the first click
// picks the anchored cell alone and Esc drops the pick. The prompt strip says how to pick while
// no table stands there.
#pragma once

#include "fGraf3D/3d.h"
#include "results/resulttable.h"
#include "results/statistics.h"

#include <cstdint>

// 'IRSU': the table object's top or the refusal of an object without grid (1), or else the
// result view entered (or left, when it was shown) and the probe's picks for as long as it lasts
// (0).
int32_t ResultCommand();

// With exactly one element selected, an object of type 1 (a table): shows the result table of its
// top's single cell and returns 1; otherwise 0 with nothing drawn.
int32_t ResultValue_GetTable();
// With exactly one element selected, an object of a type without a result grid (0, 2, 3, 4, 5,
// 15): beeps and returns 1; otherwise 0.
int32_t ResultValue_GetObjt();
// One wait for a pick and at most one evaluation; leaves the result view's bit when the view was
// left or the program is quitting. Returns 0.
int32_t ResultValue_Get();

// Entering the result view of the first selected face shows the side of it that faced the eye in
// the view it is entered from (the side the last preparation of that view found, Face[].side):
// a room looked at from inside shows the insides of its walls and ceiling, a building looked at
// from outside their outsides. A face seen edge-on keeps the side shown before; the side-of-plan
// command turns the view round afterwards, and the drawing names the side it shows. Leaving the
// result view by the result command (or Esc) gives the plan back the side it was seen from.
void ShowSideFacingTheEye();

// The evaluation of a pick of face `face` between the plane points p1 and p2 (its plane
// coordinates, cm): the cells under the rectangle, with the frame, the table and the clipboard
// drawn on the current canvas. A pick of a road face that holds every cell its road figures
// count (the whole carriageway; the grid reaches a cell beyond the face all round, where no pick
// of the road as drawn goes) shows the whole-road table of those figures; any other pick of a
// road shows the statistics of the cells picked, side-band cells included, under a caption that
// says so. Returns the number of cells counted (0: nothing but the frame drawn).
int32_t ProbeFace(int32_t face, Point3D p1, Point3D p2);
// The evaluation of a rectangle pick between plane points p1 and p2 of the flat layout of object
// `objt` (types 7, 10, 11, 12, 13, 14, 32767); the mini-faces counted. Other types: beep, 0.
int32_t ProbeObjectRect(int32_t objt, Point3D p1, Point3D p2);
// The evaluation of a sector pick on object `objt` of circular plan (types 6, 8, 9, 16) from the
// anchor's and the end's screen points; the mini-faces counted (0 when the sector misses it).
int32_t ProbeObjectSector(int32_t objt, Point anchor, Point end);
// Evaluates and outlines the block of rings ring0..ring1 and sectors sector0..sector1 of object
// `objt` of circular plan; draws the table when a mini-face was counted. Returns 1.
int32_t DrawObjtLux(int32_t objt, int16_t ring0, int16_t sector0, int16_t ring1, int16_t sector1);

// The table of the last evaluation (empty lines when it counted nothing) and its cell count.
const ResultTable &ProbeLastTable();
int32_t ProbeLastCount();

// The plane point of the result view under a view pixel (the inverse of the view's projection of
// the plane z = 0).
Point3D ResultPlanePointAt(Point pixel);

// Forgets the last evaluation (tests, new project).
void Probe_Reset();
