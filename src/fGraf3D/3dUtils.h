// Points and vectors: the small operations on Point3D that all model geometry is written in
// (arithmetic, comparison with the model's tolerance, distances, snapping, centroids, bounds,
// spherical coordinates, collinearity, a segment-against-box rejection and the far point of a ray).
// Free functions over plain records: none allocates, none keeps state. Points are passed by
// address; an out-address may be one of the inputs, and builders return it.
#pragma once

#include "fGraf3D/3d.h"

#include <cmath>
#include <cstdint>

// Absolute tolerance of the collinearity and coplanarity tests (square centimetres).
extern const float Precision3D;
// Coordinate used for a point at infinity along a ray (centimetres).
extern const float Infinity3D;
// Two model points closer than this on every axis are one point (centimetres, inclusive).
inline constexpr double kEqualPtTolerance = 0.01;

inline Point3D *SetPt3D(Point3D *p, float x, float y, float z) {
    p->x = x;
    p->y = y;
    p->z = z;
    return p;
}
Point3D *AddPt3D(Point3D *out, const Point3D *a, const Point3D *b);
Point3D *SubPt3D(Point3D *out, const Point3D *a, const Point3D *b);
// The midpoint: 0.5 (a + b) per coordinate.
Point3D *AvgPt3D(Point3D *out, const Point3D *a, const Point3D *b);
// out = p + t * dir.
Point3D *RefPt3D(Point3D *out, const Point3D *p, const Point3D *dir, float t);
// p = k * p in place.
Point3D *ScalePt3D(Point3D *p, float k);
// Each coordinate of p times the matching coordinate of k, in place.
Point3D *Scale3Pt3D(Point3D *p, const Point3D *k);
// out = v / |v|; out is left untouched when |v| is exactly 0.
Point3D *NormalizePt3D(Point3D v, Point3D *out);
// Writes a . b to *out and returns out.
float *Point3DDot(const Point3D *a, const Point3D *b, float *out);
float Scalare(const Point3D *a, const Point3D *b);
// out = a x b.
Point3D *Point3DCross(const Point3D *a, const Point3D *b, Point3D *out);
// 1 when every coordinate differs by at most 0.01 (compared in double), else 0.
int32_t EqualPt3D(const Point3D *a, const Point3D *b);
// How many of the n points differ from every point before them (EqualPt3D): the corners an outline
// really has, whatever its repeats.
int32_t CountDistinctPt3D(const Point3D *pts, int32_t n);
// 1 when every coordinate differs by at most tol (per axis, not a distance), else 0.
int32_t NearPt3D(const Point3D *a, const Point3D *b, float tol);
inline float Dist2Pt3D(const Point3D *a, const Point3D *b) {
    const float dx = a->x - b->x;
    const float dy = a->y - b->y;
    const float dz = a->z - b->z;
    return dx * dx + dy * dy + dz * dz;
}
// Square root of Dist2Pt3D taken in double.
inline float DistPt3D(const Point3D *a, const Point3D *b) {
    return static_cast<float>(std::sqrt(static_cast<double>(Dist2Pt3D(a, b))));
}
// Mean of n consecutive points; (0, 0, 0) when n <= 0.
Point3D *GravityPt3D(Point3D *out, const Point3D *points, int32_t n);
// Rounds each coordinate in place to a multiple of step, halves away from zero.
Point3D *SnapPt3D(Point3D *p, float step);
// Widens the x and y ranges of box (box[0] minimum, box[1] maximum corner) to hold p; z untouched.
void BoundPt3D2(Point3D *box, const Point3D *p);
// out = (length, azimuth in [0, 2 pi), polar angle from +Z), radians.
Point3D *Point3D2Spherical(const Point3D *p, Point3D *out);
// 1 when the three points are collinear (every component of (a-b) x (c-b) within Precision3D).
int32_t AlignedPt3D(const Point3D *a, const Point3D *b, const Point3D *c);
// 0 when the segment a-b certainly misses the box (touching a face counts as missing), else 1.
int32_t IntersectBox3D(const Point3D *a, const Point3D *b, const Point3D *boxMin, const Point3D *boxMax);
// The far point of the ray from p along the unit vector dir, at Infinity3D on its dominant axis.
Point3D *Pt3DToInfinity(Point3D *out, const Point3D *p, const Point3D *dir);
