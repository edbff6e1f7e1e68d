// Editing the vertices of lines, polylines and cameras: the point reserve of one operation, the
// vertex computations of the transforms in the current user coordinate system (World), the
// lookup-or-append of a computed position, and the four-sided face that the extrusions append.
//
// Vertices are never moved in place: an operation computes the new position, reuses an equal
// existing point or appends one, and stores the number. Operations check every input first,
// reserve the points they may append, and only then change the model, so that a refusal leaves
// the model exactly as it was.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Result codes of the line, polyline and camera transforms.
inline constexpr int32_t kTransformDone = 6;
inline constexpr int32_t kTransformFailed = 0;

// Localized key of the alert that refuses an extrusion whose vector is zero or runs along a
// segment (the face would be flat).
inline constexpr const char *kExtrudeFlatAlert = "ExtrudeFlat";

// True when p names a point of the store (1..NPunt).
bool ValidPtIndex(int32_t p);
// True when every entry 1..count of a count-prefixed list names a point of the store.
bool ValidPtList(const uint16_t *list, int count);

// True when every coordinate is finite.
bool FinitePt3D(const Point3D &p);

// The number of an existing point equal to p, or of p appended as a new point; 0 when p is not
// finite or cannot be appended (store full, memory short).
int32_t IndexOfPt3D(const Point3D &p);

// Room for up to k points of one operation (faces, holes, lines, polylines, cameras, placements).
// The constructor reserves (SetPointHSize with NPunt + k; none for k below 1); ok() says whether
// it succeeded. The destructor trims the arrays to the points in use. Rollback() first takes back
// every point appended since the reserve was made (they are the last ones and nothing references
// them yet), so a failed operation leaves the store as it found it.
class PointReserve {
public:
    explicit PointReserve(int32_t k);
    ~PointReserve();
    PointReserve(const PointReserve &) = delete;
    PointReserve &operator=(const PointReserve &) = delete;

    bool ok() const { return ok_; }
    void Rollback();

private:
    int32_t mark_;
    bool ok_;
};

// The vertex computations of the transforms, each on a world point:
// p + v.
Point3D MovedPt3D(const Point3D &p, const Point3D &v);
// Each coordinate in World times the matching factor.
Point3D ScaledPt3D(const Point3D &p, const Point3D &s);
// Turned about the World Z axis by a radians (counter-clockwise, polar angle in double precision).
Point3D RotatedPt3D(const Point3D &p, float a);
// Reflected across the World XZ plane (the World y negated).
Point3D MirroredPt3D(const Point3D &p);

// True when v is shorter than the point tolerance on every axis: p + v would be the point p.
bool TinyVector3D(const Point3D &v);

// The extrusion vector Extr, given in World axes, as a world vector.
Point3D ExtrusionVector();

// Appends a face: a full copy of the face template with the four vertices, no holes, visible, the
// plane system ucs and a new region. Room made beforehand (the table grown for several faces at
// once) is used; otherwise the table grows by one record. The four points must be valid.
// Returns the new face number, 0 when the table could not grow (nothing changed).
int32_t AppendQuadFace(const uint16_t vertices[4], const Sys3D &ucs);
