// The interactive drawing and editing tools of lines, polylines, arcs and cameras, and the tools
// that fit lines to a face or a reference line and offset them by a picked distance. Each runs its
// own input loop through the 3D cursor (elementi/tooltrack.h), writes its own undo snapshot and
// redraws what it made; the geometry steps they end in are those of lines.h, plines.h, arcs.h,
// maincam.h, join.h, faceintersect.h and offsets.h.
#pragma once

#include <cstdint>

// Lines from picked points, one line per pair of points, until Esc. 0.
int32_t NewLine();
// Moves the end of line i nearest the click to a new picked position. 1 (also when the click hit
// no end), 0 when cancelled or the points could not be reserved.
int32_t ReshapeLine(int32_t i);
// Polylines from picked points until Esc: a double click ends one (a click on the first point
// closes it), the 94th vertex too. 0.
int32_t NewPlin();
// An arc (or a full circle, or an ellipse segment from the template's radii) from up to three
// picked points: centre, radius point, angle point. 0.
int32_t NewArc_();
// A camera at a picked position: -4 when placed, -6 when cancelled, 0 when six cameras exist
// (with the beep) or the results could not be discarded.
int32_t NewCamr();
// Moves the clicked end of a line or polyline (or a luminaire's aiming point) onto face f's plane,
// one click after another, until Esc. 0.
int32_t IntersectLine2Face(int32_t f);
// Moves the clicked end of a line or of a polyline's end segment onto the extension of line i,
// one click after another, until Esc. 0.
int32_t IntersectLine2Line(int32_t i);
// A parallel copy of line i (polyline i) at the distance of a picked point: the element's frame
// becomes the current user coordinate system, and the y coordinate of the picked point in it is
// the distance. 1 when made, 0 otherwise (cancelled, distance 0, no frame).
int32_t OffsetLine(int32_t i);
int32_t OffsetPlin(int32_t i);
