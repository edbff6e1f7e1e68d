// Points and vectors: arithmetic, tolerances, snapping, bounds, spherical coordinates,
// collinearity, the box rejection test and the far point of a ray.
#include "fGraf3D/3dUtils.h"

#include <cmath>
#include <cstdint>

const float Precision3D = 1e-5f;
const float Infinity3D = 1e7f;

namespace {

// 2 pi, added to a negative azimuth (radians).
constexpr double kTwoPi = 6.28318530718;
// Direction components are compared in ten-thousandths to find the axis of a ray.
constexpr float kAxisResolution = 10000.0f;
constexpr float kFullAxis = 10000.0f;

int sign(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

} // namespace

Point3D *AddPt3D(Point3D *out, const Point3D *a, const Point3D *b) {
    return SetPt3D(out, a->x + b->x, a->y + b->y, a->z + b->z);
}

Point3D *SubPt3D(Point3D *out, const Point3D *a, const Point3D *b) {
    return SetPt3D(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

Point3D *AvgPt3D(Point3D *out, const Point3D *a, const Point3D *b) {
    return SetPt3D(out, 0.5f * (a->x + b->x), 0.5f * (a->y + b->y), 0.5f * (a->z + b->z));
}

Point3D *RefPt3D(Point3D *out, const Point3D *p, const Point3D *dir, float t) {
    return SetPt3D(out, p->x + t * dir->x, p->y + t * dir->y, p->z + t * dir->z);
}

Point3D *ScalePt3D(Point3D *p, float k) {
    return SetPt3D(p, k * p->x, k * p->y, k * p->z);
}

Point3D *Scale3Pt3D(Point3D *p, const Point3D *k) {
    return SetPt3D(p, p->x * k->x, p->y * k->y, p->z * k->z);
}

Point3D *NormalizePt3D(Point3D v, Point3D *out) {
    const double len = std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y + v.z * v.z));
    if (len == 0.0) return out;
    return SetPt3D(out, static_cast<float>(v.x / len), static_cast<float>(v.y / len),
                   static_cast<float>(v.z / len));
}

float *Point3DDot(const Point3D *a, const Point3D *b, float *out) {
    *out = Scalare(a, b);
    return out;
}

float Scalare(const Point3D *a, const Point3D *b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

Point3D *Point3DCross(const Point3D *a, const Point3D *b, Point3D *out) {
    return SetPt3D(out, a->y * b->z - b->y * a->z, a->z * b->x - b->z * a->x, a->x * b->y - b->x * a->y);
}

int32_t EqualPt3D(const Point3D *a, const Point3D *b) {
    return std::fabs(static_cast<double>(a->x - b->x)) <= kEqualPtTolerance &&
           std::fabs(static_cast<double>(a->y - b->y)) <= kEqualPtTolerance &&
           std::fabs(static_cast<double>(a->z - b->z)) <= kEqualPtTolerance;
}

int32_t CountDistinctPt3D(const Point3D *pts, int32_t n) {
    int32_t distinct = 0;
    for (int32_t k = 0; k < n; ++k) {
        int32_t j = 0;
        while (j < k && !EqualPt3D(&pts[j], &pts[k]))
            ++j;
        distinct += j == k;
    }
    return distinct;
}

int32_t NearPt3D(const Point3D *a, const Point3D *b, float tol) {
    return std::fabs(a->x - b->x) <= tol && std::fabs(a->y - b->y) <= tol && std::fabs(a->z - b->z) <= tol;
}

Point3D *GravityPt3D(Point3D *out, const Point3D *points, int32_t n) {
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    if (n > 0) {
        const float k = static_cast<float>(1.0 / n);
        for (int32_t i = 0; i < n; ++i) {
            sx += points[i].x * k;
            sy += points[i].y * k;
            sz += points[i].z * k;
        }
    }
    return SetPt3D(out, sx, sy, sz);
}

namespace {

// trunc(v r + 0.5 s) step with s the sign of v. The cut towards zero is done on the float value
// (the same result as a cut to a 32-bit integer wherever that fits), so a quotient beyond the
// 32-bit range keeps its value instead of wrapping.
float snapOne(float v, float r, float step) {
    const double q = static_cast<double>(v * r) + 0.5 * sign(v);
    return static_cast<float>(std::trunc(q)) * step;
}

} // namespace

Point3D *SnapPt3D(Point3D *p, float step) {
    // A zero or non-finite step has no multiples to snap to: the point stays as it is.
    const float r = 1.0f / step;
    if (!std::isfinite(r) || !std::isfinite(step) || r == 0.0f) return p;
    return SetPt3D(p, snapOne(p->x, r, step), snapOne(p->y, r, step), snapOne(p->z, r, step));
}

void BoundPt3D2(Point3D *box, const Point3D *p) {
    if (p->x < box[0].x) box[0].x = p->x;
    if (p->y < box[0].y) box[0].y = p->y;
    if (p->x > box[1].x) box[1].x = p->x;
    if (p->y > box[1].y) box[1].y = p->y;
}

Point3D *Point3D2Spherical(const Point3D *p, Point3D *out) {
    const double len = std::sqrt(static_cast<double>(p->x * p->x + p->y * p->y + p->z * p->z));
    double polar = 0.0;
    if (len != 0.0) {
        // The float sum of squares can leave |z| a rounding above the length: hold the cosine
        // to [-1, 1] so an axis-aligned vector gives 0 or pi, never NaN.
        double c = p->z / len;
        if (c > 1.0) c = 1.0;
        if (c < -1.0) c = -1.0;
        polar = std::acos(c);
    }
    double azimuth = 0.0;
    if (!(p->x == 0.0f && p->y == 0.0f)) {
        azimuth = std::atan2(static_cast<double>(p->y), static_cast<double>(p->x));
        if (azimuth < 0.0) azimuth += kTwoPi;
    }
    return SetPt3D(out, static_cast<float>(len), static_cast<float>(azimuth), static_cast<float>(polar));
}

int32_t AlignedPt3D(const Point3D *a, const Point3D *b, const Point3D *c) {
    const float ux = a->x - b->x, uy = a->y - b->y, uz = a->z - b->z;
    const float wx = c->x - b->x, wy = c->y - b->y, wz = c->z - b->z;
    const float cz = ux * wy - uy * wx;
    const float cx = wy * uz - wz * uy;
    const float cy = ux * wz - wx * uz;
    return std::fabs(cz) <= Precision3D && std::fabs(cx) <= Precision3D && std::fabs(cy) <= Precision3D;
}

int32_t IntersectBox3D(const Point3D *a, const Point3D *b, const Point3D *boxMin, const Point3D *boxMax) {
    if (boxMin->x >= a->x && boxMin->x >= b->x) return 0;
    if (boxMin->y >= a->y && boxMin->y >= b->y) return 0;
    if (boxMin->z >= a->z && boxMin->z >= b->z) return 0;
    if (a->x >= boxMax->x && b->x >= boxMax->x) return 0;
    if (a->y >= boxMax->y && b->y >= boxMax->y) return 0;
    if (a->z >= boxMax->z && b->z >= boxMax->z) return 0;
    return 1;
}

Point3D *Pt3DToInfinity(Point3D *out, const Point3D *p, const Point3D *dir) {
    const float from[3] = {p->x, p->y, p->z};
    const float d[3] = {dir->x, dir->y, dir->z};
    // Whole ten-thousandths, cut towards zero; kept as floats (exact in this range) so that a
    // direction that is not unit, or not a number, cannot overflow an integer conversion.
    float n[3];
    for (int a = 0; a < 3; ++a)
        n[a] = std::trunc(std::fabs(d[a]) * kAxisResolution);

    float res[3] = {from[0], from[1], from[2]};
    // A direction along an axis: that coordinate goes to infinity, the others stay.
    for (int a = 0; a < 3; ++a) {
        if (n[a] == kFullAxis) {
            res[a] = sign(d[a]) * Infinity3D;
            return SetPt3D(out, res[0], res[1], res[2]);
        }
    }
    // The dominant axis, ties going to x, then y.
    int axis = 2;
    if (n[0] >= n[1] && n[0] >= n[2])
        axis = 0;
    else if (n[1] >= n[0] && n[1] >= n[2])
        axis = 1;
    // A direction shorter than 1e-4 on every axis ties at 0 and would pick x even when its x is 0;
    // take its largest component instead. A null direction has no far point: out = p.
    if (d[axis] == 0.0f) {
        axis = 0;
        for (int a = 1; a < 3; ++a)
            if (std::fabs(d[a]) > std::fabs(d[axis])) axis = a;
        if (d[axis] == 0.0f) return SetPt3D(out, from[0], from[1], from[2]);
    }
    const float c = sign(d[axis]) * Infinity3D;
    const float t = (c - from[axis]) / d[axis];
    for (int a = 0; a < 3; ++a)
        res[a] = (a == axis) ? c : from[a] + t * d[a];
    return SetPt3D(out, res[0], res[1], res[2]);
}
