// The 3D pen: a turtle in model space on top of the canvas's 2D pen. Each call sets or advances
// thePort3D.pen (model coordinates, untransformed), transforms it into eye coordinates with a
// Sys3D, projects it with thePort3D and moves or draws the canvas pen to that pixel (cut towards
// zero, held to 16 bits). The `xf` forms take the system as their last argument; the plain forms
// use thePort3D.sys. Only DrawLine3D and xfPolyline3D clip; the others project whatever they get,
// so callers use them for geometry known to be in view. They draw on the current canvas
// (platform::currentCanvas); without one set they only move the 3D pen.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

void xfMoveTo3D(float x, float y, float z, const Sys3D *sys);
void xfMoveToPt3D(const Point3D *p, const Sys3D *sys);
void xfMove3D(float dx, float dy, float dz, const Sys3D *sys);
void xfLineTo3D(float x, float y, float z, const Sys3D *sys);
void xfLineToPt3D(const Point3D *p, const Sys3D *sys);
void xfLine3D(float dx, float dy, float dz, const Sys3D *sys);
// One dot: a move to the point's pixel and a line of length 0.
void xfDraw3D(float x, float y, float z, const Sys3D *sys);
void xfDrawPt3D(const Point3D *p, const Sys3D *sys);
// The clipped segment between the two points; the pen ends at the second point whatever is
// drawn. 1 when some part was drawn, 0 when none is in view.
int32_t xfDrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const Sys3D *sys);
// The n - 1 segments of the polyline, each clipped and drawn as its own move and line, from the
// last segment to the first; the pen ends at points[n - 1]. Nothing happens for n < 1.
void xfPolyline3D(int32_t n, const Point3D *points, const Sys3D *sys);

void MoveTo3D(float x, float y, float z);
void MoveToPt3D(const Point3D *p);
void Move3D(float dx, float dy, float dz);
void LineTo3D(float x, float y, float z);
void LineToPt3D(const Point3D *p);
void Line3D(float dx, float dy, float dz);
void Draw3D(float x, float y, float z);
void DrawPt3D(const Point3D *p);
int32_t DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1);
