// Screen regions of the elements: rebuilding every element's region from the current view, the
// near-plane outline of a polygon and the float polygon tests of hit testing. The handles the
// element records keep are in input/rgnhandles.h.
#pragma once

#include "fGraf3D/3d.h"
#include "input/rgnhandles.h"

#include <cstdint>

namespace platform {
class Canvas;
class Region;
} // namespace platform

// A float polygon: element 0 holds the vertex count n (as a float in x, y and z), elements 1..n
// the vertices; only x and y take part in the tests. kPtsRgn3Size entries hold any vertex list.
inline constexpr int kPtsRgn3Size = 96;
using PtsRgn3 = Point3D[kPtsRgn3Size];

// A float rectangle, edges inclusive.
struct FRect3 {
    float x0, y0, x1, y1; // left, top, right, bottom
};

// Rebuilds the region of every element from the current view (PtTr, Pt2D and ClipNear must be
// current); luminaire bodies are taken at the graphic scale without scratch points, so the call
// needs no room in the point store. Returns 0.
int32_t MakeRgns();
// Empties the region of every face, hole, luminaire, object, line, polyline, group and camera.
void PurgeRgns();

// Copies a, b into outA, outB and clips at the near plane (visible: depth > ClipNear): 0 both ends
// visible, 1 outA replaced by the crossing, 2 outB replaced, 3 wholly hidden.
int32_t Clip_Line(const Point3D *a, const Point3D *b, Point3D *outA, Point3D *outB);

// Draws the outline through a count-prefixed vertex list with near-plane clipping: edges k -> k+1
// and, when closed, n -> 1 (joining the near-plane crossings so the outline stays closed). Mirror
// 0 takes the points' view coordinates; 1, 2, 3 mirror the world points (y, x, both negated) and
// add symbeamP[mirror - 1] before the view transform. Lines go to the current canvas.
void Sez3DPoly(const uint16_t *list, int32_t closed, int32_t mirror);
// The same outline through n points given in view coordinates (n >= 2).
void Sez3DPolyView(const Point3D *pts, int32_t n, int32_t closed);
// The region that the closed outline of Sez3DPoly encloses.
platform::Region Sez3DPolyRegion(const uint16_t *list, int32_t mirror);

// Area, cm2, of the polygon through the listed points in the plane of sys (absolute value; the
// winding does not matter, holes are not subtracted).
float CalcArea(const uint16_t *list, const Sys3D *sys);

// Polygon of the listed points in the plane coordinates of sys (z 0).
void _CreatePtsRgn3(const uint16_t *list, const Sys3D *sys, Point3D *out);
// Polygon of the listed points' screen positions (h, v, 0).
void _CreatePtsRgnView(const uint16_t *list, Point3D *out);
// The band 2 pixels either side of the screen segment between points a and b (4 corners).
void _CreatePtsRgnLineView(int32_t a, int32_t b, Point3D *out);
// 1 when pt lies inside the polygon (even-odd rule on x and y), else 0.
int32_t _PtInRgn3(const Point3D *pt, const Point3D *poly);
// 1 when x0 <= x <= x1 and y0 <= y <= y1.
int32_t _PtInRect3(const Point3D *pt, const FRect3 *r);
// 1 when a corner of r, tested in the order (x0,y0), (x0,y1), (x1,y1), (x1,y0), is inside poly.
int32_t _RectInRgn3(const FRect3 *r, const Point3D *poly);
// 1 when a vertex of poly lies in r.
int32_t _RgnInRect3(const Point3D *poly, const FRect3 *r);
// _PtInRgn3 on the screen polygon of the list.
int32_t _PtInRgnView(const Point3D *pt, const uint16_t *list);
// _PtInRgn3 on the band around the screen segment between points a and b.
int32_t _PtInRgnLineView(const Point3D *pt, int32_t a, int32_t b);
// Smallest x and y, largest x and y of the vertices.
void _GetRegionBounds3(const Point3D *poly, FRect3 *out);
