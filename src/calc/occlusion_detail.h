// Inside the occlusion tests: the test of one face, one object and one mini-face against a
// segment, shared by the table scans and the index so that both decide every element alike.
// Only the occlusion files (and the optic simulation, for the mini-face outlines) include this header.
#pragma once

#include "calc/occlusion.h"
#include "elementi/objects.h"

#include <cstdint>
#include <vector>

// Outcome of one face: the segment misses it, passes it (an empty or glazed hole, a translucent
// face met steeply enough), or is blocked.
enum class FaceOutcome { kMiss, kPass, kBlock };

// True when box holds one entry per face, object and luminaire of the current tables.
bool BoxesUsable();

// Face f against segment a-b for the caller q (skipping its emitting and receiving elements,
// calculation grids and invisible faces; with useBoxes the face's box first). A pass through
// glazing or a translucent face appends its factor and colour to q.passes.
FaceOutcome OcclusionTestFace(int32_t f, const Point3D &a, const Point3D &b, VisQuery &q, bool useBoxes);

// Object o may block: its use is 0, it is visible, and (with useBoxes) its box is not rejected.
bool OcclusionObjtCandidate(int32_t o, const Point3D &a, const Point3D &b, bool useBoxes);
// True when object o is tested as a whole by its type's test (quadric, flat, vaults, strips,
// columns); the other types are tested mini-face by mini-face.
bool OcclusionObjtWhole(const OBJT &o);
// Object o blocks segment a-b (candidate check and its type's test).
bool OcclusionObjtBlocks(int32_t o, const Point3D &a, const Point3D &b, VisQuery &q, bool useBoxes);
// Mini-face m of an object tested mini-face by mini-face blocks segment a-b: it is neither the
// emitting nor the receiving element and its plane test succeeds. The owner's checks are the
// caller's.
bool OcclusionMiniBlocks(int32_t m, const Point3D &a, const Point3D &b, const VisQuery &q,
                         std::vector<Point3D> &outline);

// The plane test of mini-face m against its own outline: the segment crosses its plane inside
// the segment at a point inside the outline.
bool MiniPlaneTest(int32_t m, const Point3D &a, const Point3D &b, std::vector<Point3D> &outline);

// Where segment a-b crosses the plane of frame inside the segment, in the frame's coordinates
// (z dropped); false when it does not.
bool SegmentCrossing(const Sys3D &frame, const Point3D &a, const Point3D &b, Point3D *local);

// A polygon of world points taken into the plane coordinates of a frame, tested by the even-odd
// rule of the region code (_PtInRgn3): an edge counts when the point's y lies in its half-open y
// range and the crossing lies left of the point. Any number of vertices.
class PlanePolygon {
public:
    PlanePolygon(std::vector<Point3D> &store, const Sys3D &frame) : pts_(store), frame_(frame) {
        pts_.clear();
    }
    // Appends world point id (0 or out of range: the origin, as the region code reads it).
    void Add(uint32_t id);
    // Takes n points already in the frame's plane coordinates (as Add would make them).
    void Assign(const Point3D *local, std::size_t n) { pts_.assign(local, local + n); }
    bool Contains(const Point3D &p) const;
    // Whether p lies within `gap` of the outline (plane coordinates, cm).
    bool Touches(const Point3D &p, double gap) const;

private:
    std::vector<Point3D> &pts_;
    const Sys3D &frame_;
};

// ---- Where an element can stop a segment, for the index ----
// The box holding every point at which the element's test can find a crossing: the crossing lies
// in the element's plane (or on a quadric surface) within the plane-coordinate extent of the
// polygon it is tested against, which for polygons of mini-faces off their base plane, faces off
// their frame's plane, and quadrics between their mini-faces is not within the vertices' box.

// A box that holds nothing (min the largest float, max minus it).
BOX3D EmptyBox();
// Widens b to hold p.
void WidenBox(BOX3D *b, const Point3D &p);
// Widens b to hold the rectangle in the plane of frame spanned by the plane coordinates of the
// world points ids[0..n-1].
void WidenByPlaneRect(BOX3D *b, const Sys3D &frame, const uint16_t *ids, int n);
// Face f: its outline and its holes in its plane.
void FaceReachBox(int32_t f, BOX3D *out);
// An object tested as a whole (OcclusionObjtWhole): its polygons, or its quadric surface.
void ObjtReachBox(int32_t o, BOX3D *out);
// A mini-face: its outline in its plane.
void MiniReachBox(int32_t m, BOX3D *out);

// Vertex i (1..9) of mini-face m; its count clamped to 1..9.
uint16_t MiniVertex(const MINI &m, int i);
int MiniVertexCount(const MINI &m);
