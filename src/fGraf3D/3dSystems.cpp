// Coordinate systems and planes: construction from three points, global/local conversion,
// composition with rotations and scalings, and the plane and in-plane intersection tests.
#include "fGraf3D/3dSystems.h"

#include "support/numeric.h"

#include <cmath>
#include <cstdint>

namespace {

// pi / 2 as the zenith of a system is measured from the horizon (radians).
constexpr double kHalfPi = 1.570796;
// Crossings farther out than this on any axis (centimetres) are refused by Intersect: beyond it a
// point no longer fits the 16-bit screen and grid ranges.
constexpr float kIntersectLimit = 32760.0f;
// Two segments whose ends differ by less than this across the first one count as parallel (cm).
constexpr float kParallelTolerance = 1.0f;
// TrimLine takes the line as constant in x (then in z) when its ends differ by at most this (cm).
constexpr float kTrimAxisTolerance = 1.0f;

struct Vec {
    double x, y, z;
};

Vec sub(const Point3D &a, const Point3D &b) {
    return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z};
}

Vec cross(const Vec &a, const Vec &b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

Vec normalised(const Vec &v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

Vec divided(const Vec &v, double len) {
    return {v.x / len, v.y / len, v.z / len};
}

void storeAxes(Sys3D *sys, const Vec &X, const Vec &Y, const Vec &Z, const Point3D &origin) {
    sys->XX = static_cast<float>(X.x);
    sys->XY = static_cast<float>(X.y);
    sys->XZ = static_cast<float>(X.z);
    sys->YX = static_cast<float>(Y.x);
    sys->YY = static_cast<float>(Y.y);
    sys->YZ = static_cast<float>(Y.z);
    sys->ZX = static_cast<float>(Z.x);
    sys->ZY = static_cast<float>(Z.y);
    sys->ZZ = static_cast<float>(Z.z);
    sys->OX = origin.x;
    sys->OY = origin.y;
    sys->OZ = origin.z;
    UcsAllign(sys);
}

// The unit edge u = (b - a)/|b - a| and the unit normal u x w normalised, w = (c - a)/|c - a|, in
// double precision (the lengths from DistPt3D); false when the three points are collinear.
bool edgeAndNormal(const Point3D &a, const Point3D &b, const Point3D &c, Vec *u, Vec *normal) {
    if (AlignedPt3D(&a, &b, &c)) return false;
    *u = divided(sub(b, a), DistPt3D(&a, &b));
    const Vec w = divided(sub(c, a), DistPt3D(&a, &c));
    *normal = normalised(cross(*u, w));
    return true;
}

// The axes of a system as a 3x3 matrix by rows, and back.
void axesOf(const Sys3D *s, float m[3][3]) {
    m[0][0] = s->XX, m[0][1] = s->XY, m[0][2] = s->XZ;
    m[1][0] = s->YX, m[1][1] = s->YY, m[1][2] = s->YZ;
    m[2][0] = s->ZX, m[2][1] = s->ZY, m[2][2] = s->ZZ;
}

void setAxes(Sys3D *s, const float m[3][3]) {
    s->XX = m[0][0], s->XY = m[0][1], s->XZ = m[0][2];
    s->YX = m[1][0], s->YY = m[1][1], s->YZ = m[1][2];
    s->ZX = m[2][0], s->ZY = m[2][1], s->ZZ = m[2][2];
}

// An identity system whose rows are replaced by an elementary rotation.
Sys3D elementary(float r0x, float r0y, float r0z, float r1x, float r1y, float r1z, float r2x, float r2y,
                 float r2z) {
    Sys3D m;
    UcsToIdentity(&m);
    const float rows[3][3] = {{r0x, r0y, r0z}, {r1x, r1y, r1z}, {r2x, r2y, r2z}};
    setAxes(&m, rows);
    return m;
}

// Right-multiplies sys's axes by the elementary system m (through a copy); origin becomes m's.
void multiplyBy(Sys3D *sys, const Sys3D &m) {
    const Sys3D copy = *sys;
    MultiplySys3D(sys, &copy, &m);
}

} // namespace

Sys3D *UcsToIdentity(Sys3D *sys) {
    *sys = Sys3D{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    return sys;
}

int32_t SetLocUCS(Sys3D *sys, const Point3D *p0, const Point3D *p1, const Point3D *p2) {
    Vec u, normal;
    const Point3D origin = *p0; // p0 may be sys's own origin
    if (!edgeAndNormal(*p0, *p1, *p2, &u, &normal)) {
        UcsToIdentity(sys);
        return 0;
    }
    // X along p0-p1, Z the normal, Y = Z x X towards p2.
    storeAxes(sys, u, cross(normal, u), normal, origin);
    return 1;
}

int32_t SetInvUCS(Sys3D *sys, const Point3D *p0, const Point3D *p1, const Point3D *p2) {
    Vec u, normal;
    const Point3D origin = *p0;
    if (!edgeAndNormal(*p0, *p1, *p2, &u, &normal)) {
        UcsToIdentity(sys);
        return 0;
    }
    // Z along p0-p1, Y the normal, X = Y x Z.
    storeAxes(sys, cross(normal, u), normal, u, origin);
    return 1;
}

int32_t UcsAllign(Sys3D *sys) {
    sys->ZD = -(sys->ZX * sys->OX + sys->ZY * sys->OY + sys->ZZ * sys->OZ);
    return 1;
}

Point3D *PtToGlobal(Point3D *out, const Point3D *p, const Sys3D *sys) {
    return Sys3DApply(sys, p->x, p->y, p->z, out);
}

Point Project2D(const Point3D *p, const Sys3D *sys) {
    Point3D l;
    PtToLocal(&l, p, sys);
    Point pt;
    pt.h = PixelToInt16(static_cast<double>(l.x) + 0.5);
    pt.v = PixelToInt16(static_cast<double>(l.y) + 0.5);
    return pt;
}

Point2Df Project2Df(const Point3D *p, const Sys3D *sys) {
    Point3D l;
    PtToLocal(&l, p, sys);
    return Point2Df{l.x, l.y};
}

Point3D *Project2D3(Point3D *out, const Point3D *p, const Sys3D *sys) {
    Point3D l;
    PtToLocal(&l, p, sys);
    return SetPt3D(out, l.x, l.y, 0.0f);
}

void MultiplySys3D(Sys3D *out, const Sys3D *a, const Sys3D *b) {
    float ma[3][3], mb[3][3], mo[3][3];
    axesOf(a, ma);
    axesOf(b, mb);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mo[r][c] = ma[r][0] * mb[0][c] + ma[r][1] * mb[1][c] + ma[r][2] * mb[2][c];
    const float ox = b->OX, oy = b->OY, oz = b->OZ;
    setAxes(out, mo);
    out->OX = ox;
    out->OY = oy;
    out->OZ = oz;
}

void Rotate(Sys3D *sys, float ax, float ay, float az) {
    const double ry = gra2rad(ay), rx = gra2rad(ax), rz = gra2rad(az);
    float c = static_cast<float>(std::cos(ry)), s = static_cast<float>(std::sin(ry));
    multiplyBy(sys, elementary(c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c));
    c = static_cast<float>(std::cos(rx)), s = static_cast<float>(std::sin(rx));
    multiplyBy(sys, elementary(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c));
    c = static_cast<float>(std::cos(rz)), s = static_cast<float>(std::sin(rz));
    multiplyBy(sys, elementary(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f));
}

void Scale(Sys3D *sys, float sx, float sy, float sz) {
    multiplyBy(sys, elementary(sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, sz));
}

void Translate(Sys3D *sys, float x, float y, float z) {
    sys->OX = x;
    sys->OY = y;
    sys->OZ = z;
}

void ScalarMultiplySys3D(float k, Sys3D *sys) {
    float m[3][3];
    axesOf(sys, m);
    for (auto &row : m)
        for (float &v : row)
            v *= k;
    setAxes(sys, m);
}

void AddSys3D(Sys3D *out, const Sys3D *a, const Sys3D *b) {
    float ma[3][3], mb[3][3];
    axesOf(a, ma);
    axesOf(b, mb);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ma[r][c] += mb[r][c];
    setAxes(out, ma);
}

int32_t Intersect(const Point3D *p0, const Point3D *p1, const float *plane, Point3D *out) {
    const float n[3] = {plane[0], plane[1], plane[2]};
    const float d = plane[3];
    const float s[3] = {p0->x, p0->y, p0->z};
    const float e[3] = {p1->x, p1->y, p1->z};
    const float den = n[0] * (s[0] - e[0]) + n[1] * (s[1] - e[1]) + n[2] * (s[2] - e[2]);
    if (den == 0.0f) return 0;

    // Parametrise the line by the first coordinate k in which its ends differ: every other
    // coordinate j is s[j] + (q[k] - s[k]) m[j] with the slope m[j] = (e[j] - s[j]) / (e[k] - s[k]).
    int k = 0;
    while (k < 2 && s[k] == e[k])
        ++k;
    float m[3];
    for (int j = 0; j < 3; ++j)
        m[j] = (j == k) ? 1.0f : (e[j] - s[j]) / (e[k] - s[k]);
    float num = -d;
    float slopeDen = 0.0f;
    for (int j = 0; j < 3; ++j) {
        slopeDen += n[j] * m[j];
        if (j != k) num += n[j] * (s[k] * m[j] - s[j]);
    }
    if (slopeDen == 0.0f) return 0;
    float q[3];
    q[k] = num / slopeDen;
    for (int j = 0; j < 3; ++j)
        if (j != k) q[j] = s[j] + (q[k] - s[k]) * m[j];

    const float lo = s[k] < e[k] ? s[k] : e[k];
    const float hi = s[k] < e[k] ? e[k] : s[k];
    const bool onSegment = q[k] >= lo && q[k] <= hi;
    // Only the upper bound is applied; a crossing far out on the negative side is returned.
    if (q[0] > kIntersectLimit || q[1] > kIntersectLimit || q[2] > kIntersectLimit) return 0;
    SetPt3D(out, q[0], q[1], q[2]);
    return onSegment ? 2 : 1;
}

int32_t TrimLine(const Point3D *p0, const Point3D *p1, const Sys3D *sys, Point3D *out) {
    const float a = sys->ZX, b = sys->ZY, c = sys->ZZ, d = sys->ZD;
    const Point3D s = *p0, e = *p1;
    if (std::fabs(s.x - e.x) > kTrimAxisTolerance) {
        const float my = (e.y - s.y) / (e.x - s.x);
        const float mz = (e.z - s.z) / (e.x - s.x);
        const float den = a + b * my + c * mz;
        if (den == 0.0f) return 0;
        const float x = (b * (s.x * my - s.y) + c * (s.x * mz - s.z) - d) / den;
        SetPt3D(out, x, s.y + (x - s.x) * my, s.z + (x - s.x) * mz);
        return 1;
    }
    if (std::fabs(s.z - e.z) > kTrimAxisTolerance) {
        const float m = (e.y - s.y) / (e.z - s.z);
        const float den = b * m + c;
        if (den == 0.0f) return 0;
        const float z = -(a * s.x - b * (s.z * m - s.y) + d) / den;
        SetPt3D(out, s.x, s.y + (z - s.z) * m, z);
        return 1;
    }
    if (b == 0.0f) return 0;
    SetPt3D(out, s.x, -(c * s.z + a * s.x + d) / b, s.z);
    return 1;
}

int32_t IntersectPt3D(const Point3D *a, const Point3D *b, const Point3D *c, const Point3D *d, Point3D *out) {
    const Point3D A = *a, B = *b, C = *c, D = *d;
    if (EqualPt3D(&A, &C) || EqualPt3D(&A, &D)) return 2;
    if (EqualPt3D(&B, &C) || EqualPt3D(&B, &D)) return 3;
    SetPt3D(out, 0.0f, 0.0f, 0.0f);
    int32_t result = 1;
    Sys3D sys;
    if (!SetLocUCS(&sys, &A, &B, &C) && !SetLocUCS(&sys, &A, &B, &D)) return 0;
    Point3D lb, lc, ld;
    PtToLocal(&lb, &B, &sys);
    PtToLocal(&lc, &C, &sys);
    PtToLocal(&ld, &D, &sys);
    if (std::fabs(lc.y - ld.y) < kParallelTolerance) return 0;
    const float x = lc.x - lc.y * (ld.x - lc.x) / (ld.y - lc.y);
    if (x > lb.x || x < 0.0f) result = -1;
    if ((x > lc.x && x > ld.x) || (x < lc.x && x < ld.x)) result = -1;
    if ((0.0f > lc.y && 0.0f > ld.y) || (0.0f < lc.y && 0.0f < ld.y)) result = -1;
    const Point3D local = {x, 0.0f, 0.0f};
    PtToGlobal(out, &local, &sys);
    return result;
}

int32_t IntersectPt3DExist(const Point3D *a, const Point3D *b, const Point3D *c, const Point3D *p) {
    const Point3D A = *a, B = *b, C = *c, P = *p;
    Sys3D sys;
    if (!SetLocUCS(&sys, &A, &B, &C)) return 0;
    Point3D lb, lc, lp;
    PtToLocal(&lb, &B, &sys);
    PtToLocal(&lc, &C, &sys);
    PtToLocal(&lp, &P, &sys);
    if (std::fabs(lc.y - lp.y) < kParallelTolerance) return 0;
    if ((lc.y >= 0.0f && lp.y >= 0.0f) || (lc.y <= 0.0f && lp.y <= 0.0f)) return 0;
    const float x = lc.x - lc.y * (lp.x - lc.x) / (lp.y - lc.y);
    return x > 0.0f && x < lb.x;
}

int32_t OffsetAngle(const Point3D *a, const Point3D *b, const Point3D *c, float dist, Point3D *out) {
    const Point3D A = *a, B = *b, C = *c;
    Sys3D s1, s2;
    if (!SetLocUCS(&s1, &A, &B, &C)) return 0;
    const Point3D y1 = {s1.YX, s1.YY, s1.YZ};
    Point3D p1, p2;
    RefPt3D(&p1, &A, &y1, -dist);
    RefPt3D(&p2, &B, &y1, -dist);
    if (!SetLocUCS(&s2, &C, &B, &A)) return 0;
    const Point3D y2 = {s2.YX, s2.YY, s2.YZ};
    Point3D p3, p4;
    RefPt3D(&p3, &C, &y2, -dist);
    RefPt3D(&p4, &B, &y2, -dist);
    return IntersectPt3D(&p1, &p2, &p3, &p4, out);
}

float UcsAzimut(const Sys3D *sys) {
    return static_cast<float>(std::atan2(sys->ZY, sys->ZX));
}

float UcsZenit(const Sys3D *sys) {
    // A unit axis stored in floats can show |ZZ| a rounding above 1: hold it to acos's domain.
    double zz = sys->ZZ;
    if (zz > 1.0) zz = 1.0;
    if (zz < -1.0) zz = -1.0;
    return static_cast<float>(kHalfPi - std::acos(zz));
}

int32_t SetRaw(Sys3D *sys, float a1, float a2) {
    const double s1 = std::sin(a1), c1 = std::cos(a1), s2 = std::sin(a2), c2 = std::cos(a2);
    *sys = Sys3D{};
    sys->ZX = static_cast<float>(s2 * s1);
    sys->ZY = static_cast<float>(s2 * c1);
    sys->ZZ = static_cast<float>(c2);
    return 1;
}

float Determinante(const float *m) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}
