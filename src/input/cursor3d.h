// The 3D cursor: the mouse turned into a point on the plane of the current user coordinate system,
// rounded to the snap step, with locked axes held, shown in the drawer's coordinate fields in the
// display unit. The drawer fields are the one source of every accepted point: a click or Return
// takes what they hold, whether the cursor, the point snap or the user wrote it.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstdint>

// Follows the mouse: the world point of the cursor (in the result view: plane coordinates), kept
// as it was while the mouse is outside the view or its ray misses the plane. Writes the drawer's
// x, y, z fields when the point moved. mouse receives the mouse point.
Point3D *Mouse3D(Point3D *world, Point *mouse);
// The same computation for a float point of the view (no test against the view rectangle), with
// its own remembered points.
Point3D *CGMouse3DTrack(Point3D *world, const float *viewPoint);
// View space (without the depth offset of the port) back to world coordinates.
void Untransform(float x, float y, float z, Point3D *out);
// The point snap of a click: with AutoSnap or Option held, the highest-numbered visible snap point
// within 3 pixels of the mouse writes its coordinates into the unlocked drawer fields. The click
// is withdrawn (code 0) when Option snapped without AutoSnap, and whenever Option is held with
// AutoSnap. 1 when a point was found.
int32_t ClickNearPoint(Point *mouse, int32_t *code);
// The drawer's point (z only when useZ) in world coordinates into p; the number of an existing
// point at that position (p then takes its exact position), or 0.
int32_t ExistPt3D(Point3D *p, int32_t useZ);
// Rescales the view port for drawing at another pixel size (k > 0 multiplies the rectangle and
// the zoom, k < 0 divides the zoom by -k and keeps the rectangle, 0 does nothing). 0.
int32_t ResizeWorld(int32_t k, Rect *rect);

// The text a drawer field shows for a UCS coordinate of `cm` centimetres: the value in the display
// unit, with two decimals unless that value is a whole number.
void CursorFieldText(float cm, char *out, std::size_t size);

// Remembered points back to the origin (new program state, tests).
void Cursor3D_Reset();
