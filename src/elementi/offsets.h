// Parallel offsets of lines and polylines: a copy of the element at a signed distance in the
// element's own plane, with mitred corners for polylines. The element's plane becomes the current
// user coordinate system (World, following no element), so that the offset tool can take the
// distance as the y coordinate of a point picked in it; that system stays in force afterwards.
//
// The frame of a line is the plane through the line and the world origin (through the point
// (a.y, b.x, 0) when the line starts or ends at the origin): origin the first end a, X towards the
// second end b, the third point on the positive Y side, so that a positive distance offsets
// towards the world origin. A line whose frame points are collinear (a line through the origin)
// cannot be offset. A polyline's frame is the plane of its vertices 1, 2 and 3 (origin vertex 1,
// X towards vertex 2, vertex 3 on the positive Y side); a polyline of two vertices takes the frame
// of its segment in the plane that holds the current user coordinate system's Z axis. A positive
// distance offsets towards the positive Y side of the frame.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// The offset frame of line i: 1; 0 with the system beep when the line and the third point are
// collinear (a line through the world origin, a line without length) or i is not a line.
int32_t LineOffsetFrame(int32_t i, Sys3D *frame);
// The offset frame of polyline i: 1; 0 with the system beep when its first three vertices are
// collinear, 0 without a message when a later vertex lies more than 1 cm off that plane.
int32_t PlinOffsetFrame(int32_t i, Sys3D *frame);

// Parallel copy of line i at distance d: makes the line's frame the current user coordinate
// system, then appends a full copy of the line with both ends moved by d along the frame's Y axis
// (visible, a new region), after writing the undo snapshot; collects the points, refreshes
// visibility and regions, draws the new line and marks the document changed. 1 when made; 0 with
// the model unchanged when the frame cannot be built, d is 0 or not finite, or the reserve or the
// table growth is refused.
int32_t OffsetLineBy(int32_t i, float d);

// Parallel copy of polyline i at distance d: each segment moves by d along its left normal in the
// frame's plane; a corner is the crossing of the lines of the two moved segments that meet there
// (mitred, also beyond the segments), or their shared point when they continue straight on. A
// closed polyline (last vertex the first) gets a mitred closing corner too. Repeated consecutive
// corners are kept once, and a repeated vertex of the source is no segment. Appends a copy of the
// polyline (rx, ry, ang 0, visible, a new region) through the corners after writing the undo
// snapshot, then tidies up as OffsetLineBy. 1 when made; 0 with the model unchanged as for lines,
// with the stop alert "Error21" when two moved segments are parallel without touching (the
// polyline turns back on itself), and with the system beep when the corners meet in fewer than two
// distinct points (a closed outline offset inwards by half its width).
int32_t OffsetPlinBy(int32_t i, float d);
