// Coordinate systems and planes: building a Sys3D from three points, converting points between
// global and local coordinates, projecting onto a system's plane, composing systems with
// rotations and scalings, and the plane questions of the modeller and the calculation (side of a
// plane, line against plane, line against line in a plane, offset of a corner).
// A plane is four consecutive floats (a, b, c, d) of a x + b y + c z + d = 0, usually &sys.ZX.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Sets sys to the identity system; returns sys.
Sys3D *UcsToIdentity(Sys3D *sys);
// The local system with p0 as origin, p1 on the positive X axis and p2 on the positive Y side of
// the XY plane; 1, or 0 with sys the identity when the points are collinear. p0 may be sys's own
// origin.
int32_t SetLocUCS(Sys3D *sys, const Point3D *p0, const Point3D *p1, const Point3D *p2);
// The aiming system: origin p0, Z from p0 towards p1, Y the normal of the plane p0 p1 p2,
// X = Y x Z; 1, or 0 with sys the identity when the points are collinear.
int32_t SetInvUCS(Sys3D *sys, const Point3D *p0, const Point3D *p1, const Point3D *p2);
// ZD = -(Z . origin) after the origin or Z changed; returns 1.
int32_t UcsAllign(Sys3D *sys);

// out = origin + x*X + y*Y + z*Z, single precision.
inline Point3D *ApplyTransform(float x, float y, float z, Point3D *out, const Sys3D *sys) {
    return Sys3DApply(sys, x, y, z, out);
}
Point3D *PtToGlobal(Point3D *out, const Point3D *p, const Sys3D *sys);
// out = (X.d, Y.d, Z.d) with d = p - origin, in double precision rounded to float.
inline Point3D *PtToLocal(Point3D *out, const Point3D *p, const Sys3D *sys) {
    const double dx = static_cast<double>(p->x) - sys->OX;
    const double dy = static_cast<double>(p->y) - sys->OY;
    const double dz = static_cast<double>(p->z) - sys->OZ;
    out->x = static_cast<float>(sys->XX * dx + sys->XY * dy + sys->XZ * dz);
    out->y = static_cast<float>(sys->YX * dx + sys->YY * dy + sys->YZ * dz);
    out->z = static_cast<float>(sys->ZX * dx + sys->ZY * dy + sys->ZZ * dz);
    return out;
}
// The plane coordinates (X.d, Y.d) as a pixel point, each plus 0.5 and cut towards zero.
Point Project2D(const Point3D *p, const Sys3D *sys);
Point2Df Project2Df(const Point3D *p, const Sys3D *sys);
// out = (X.d, Y.d, 0).
Point3D *Project2D3(Point3D *out, const Point3D *p, const Sys3D *sys);

// out's axes = a's axes x b's axes; out's origin = b's origin; out's ZD is not written.
void MultiplySys3D(Sys3D *out, const Sys3D *a, const Sys3D *b);
// axes = axes x Ry(ay) x Rx(ax) x Rz(az), angles in degrees; origin (0, 0, 0); ZD unchanged.
void Rotate(Sys3D *sys, float ax, float ay, float az);
// axes = axes x diag(sx, sy, sz); origin (0, 0, 0); ZD unchanged.
void Scale(Sys3D *sys, float sx, float sy, float sz);
// origin = (x, y, z); ZD unchanged.
void Translate(Sys3D *sys, float x, float y, float z);
// The nine axis values times k.
void ScalarMultiplySys3D(float k, Sys3D *sys);
// out's nine axis values = a's plus b's.
void AddSys3D(Sys3D *out, const Sys3D *a, const Sys3D *b);

// 1 when a x + b y + c z + d > tol, -1 when below -tol, else 0.
inline int32_t Pt3DinHalfSpace(const Point3D *p, const float *plane, float tol) {
    const float v = plane[0] * p->x + plane[1] * p->y + plane[2] * p->z + plane[3];
    if (v > tol) return 1;
    if (v < -tol) return -1;
    return 0;
}
// Where the line p0-p1 meets the plane: 2 on the segment (ends included), 1 on the line outside
// it, 0 when parallel or when a coordinate of the crossing exceeds 32760 (out then unchanged).
int32_t Intersect(const Point3D *p0, const Point3D *p1, const float *plane, Point3D *out);
// Where the line p0-p1 meets the plane of sys: 1, or 0 when it cannot be solved.
int32_t TrimLine(const Point3D *p0, const Point3D *p1, const Sys3D *sys, Point3D *out);
// Crossing of the lines a-b and c-d in their common plane: 2 or 3 when a or b equals c or d (out
// not written), 0 when degenerate or parallel, 1 inside both segments, -1 otherwise.
int32_t IntersectPt3D(const Point3D *a, const Point3D *b, const Point3D *c, const Point3D *d, Point3D *out);
// 1 when the segment c-p crosses the open segment a-b, else 0.
int32_t IntersectPt3DExist(const Point3D *a, const Point3D *b, const Point3D *c, const Point3D *p);
// The corner at b of the polyline a-b-c moved by dist away from the inside of the angle: the
// result of IntersectPt3D on the two shifted edges, or 0.
int32_t OffsetAngle(const Point3D *a, const Point3D *b, const Point3D *c, float dist, Point3D *out);

// Direction of the Z axis, radians: atan2(ZY, ZX) and pi/2 - acos(ZZ).
float UcsAzimut(const Sys3D *sys);
float UcsZenit(const Sys3D *sys);
// X and Y zero, Z = (sin a2 sin a1, sin a2 cos a1, cos a2), ZD and origin zero; returns 1.
int32_t SetRaw(Sys3D *sys, float a1, float a2);
// Determinant of nine floats taken as a 3x3 matrix by rows.
float Determinante(const float *m);
