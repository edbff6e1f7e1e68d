// Arcs and ellipse segments: polylines that approximate a circular or elliptical arc by straight
// segments and keep the arc's radii (rx, ry) and opening angle (ang). CreateArc_ computes the arc
// points (also used by the picture importer for ovals); BuildArc_ makes the arc polyline of the
// arc tool from its picked points. The number of segments and the tool's mode are settings of the
// polygon dialog, saved with the project.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

extern int32_t PolygonEdgeNum; // segments of an arc; the polygon dialog keeps it in 3..92
extern int32_t PolygonMode;    // mode of the arc tool; only mode 1 makes arcs

inline constexpr int32_t kArcEdgesMin = 3;
inline constexpr int32_t kArcEdgesMax = 92; // 92 + 3 vertices fill a polyline's list

// Appends to polyline i's vertex list the edges + 1 points of the arc given by its rx, ry and ang
// (degrees) in the XY plane of frame (origin the centre, rx along X, the angle from X towards Y),
// then its first vertex once more. Each point reuses an equal existing point or is appended; the
// caller has reserved the points. 1 when done; 0 with nothing appended when polyline i does not
// exist, edges is below 1, the list would pass 95 vertices, the radii are not positive or a point
// is not finite.
int32_t CreateArc_(int32_t i, Sys3D frame, int32_t edges);

// The arc of the arc tool from its points: p[0] the centre, p[1] the point that gives the radius
// and the X axis, p[2] the point that gives the opening angle; `given` says how many the user
// picked (the others completed by the point input). The template polyline's rx, ry and ang are
// used when positive, otherwise they come from the points:
//  - fewer than three points given: a full circle (or the template's angle) in the plane of the
//    current user coordinate system moved to the centre, radius |p0 p1|;
//  - three points: the frame through p0, p1 and p2, the angle of p2 in it.
// Appends a copy of the template with vis 1, rx, ry, ang and the closed sector centre, arc points,
// centre (PolygonEdgeNum segments, held to 3..92); the undo snapshot is written just before the
// polyline is appended, so undo removes it. Then collects the points, refreshes visibility and
// regions, draws the arc and marks the document changed. 1 when the arc was made; 0 with nothing
// changed when PolygonMode is not 1, the radius is not positive, three given points are collinear,
// or the reserve or the table growth is refused.
int32_t BuildArc_(const Point3D p[3], int32_t given);

// Defaults: 36 segments, mode 1.
void Arcs_Reset();
