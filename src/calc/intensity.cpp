// Luminous intensity from the candela table, cut by flaps and louvres, and the glare sums.
#include "calc/intensity.h"

#include "calc/calcstate.h"
#include "elementi/objects.h"
#include "shell/globals.h"
#include "support/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Radians to tens of degrees and back, in single precision: the candela planes are 10 degrees
// apart.
constexpr float kRadToPlane = 5.729578f;
constexpr float kPlaneToRad = 0.1745329f;
// Candela values are per 1000 lamp lumens.
constexpr double kPerKilolumen = 0.001;
// cm to m and cm2 to m2.
constexpr double kCmToM = 0.01;
constexpr double kCm2ToM2 = 0.0001;
// The glare sum counts a luminaire closer than this as this far away, cm.
constexpr double kLeastGlareDistance = 1.0;
// A gamma half a degree past a row reads the next row; directions given in float coordinates
// reach the half degree only to within about 1e-6 degree, so ties are taken this generously.
constexpr double kRowTieTolerance = 1e-5; // degrees
// The largest gamma row of the table.
constexpr int kLastRow = kCandGammas - 1;
constexpr int kLastPlane = kCandPlanes - 1;

// True when a flap (length L cm, angle A degrees below the horizontal, hinged at distance hinge
// from the luminaire's centre) cuts the direction at gamma (radians).
bool flapCuts(double gamma, double hinge, double L, double angleDeg) {
    const double A = angleDeg * kDegToRad;
    const double beta = std::atan2(hinge + L * std::cos(A), L * std::sin(A));
    return gamma >= beta;
}

// The flaps of s that take part at C (radians, 0..2 pi) cut the direction at gamma.
bool flapsCut(const SORG *s, double gamma, double C, const Point3D *o) {
    const double twoPi = 2.0 * double(Pi);
    const double pi = double(Pi);
    const double phi = std::atan2(double(s->BsizeY), double(s->BsizeX));
    const double halfY = s->BsizeY / 2.0, halfX = s->BsizeX / 2.0;
    struct Flap {
        const float *shade;
        bool inSector;
        double hinge;
    };
    const Flap flaps[4] = {
        {s->Stop, C <= phi || C >= twoPi - phi, halfY - o->x},
        {s->Sbot, C >= pi - phi && C <= pi + phi, o->x + halfY},
        {s->Sleft, C >= phi && C <= pi - phi, halfX - o->y},
        {s->Srigh, C >= pi + phi && C <= twoPi - phi, o->y + halfX},
    };
    for (const Flap &f : flaps) {
        const double L = f.shade[1], A = f.shade[2];
        if (A > 0.0 && f.inSector && flapCuts(gamma, f.hinge, L, A)) return true;
    }
    return false;
}

// The louvre grid of s (cell widths Gx, Gy and blade height H, cm) cuts the direction.
bool louvreCuts(const SORG *s, double gamma, double C) {
    const double Gx = s->Sgrid[0], Gy = s->Sgrid[1], H = s->Sgrid[2];
    const double cosC = std::cos(C), sinC = std::sin(C);
    if (Gx * H != 0.0 && cosC != 0.0 && gamma >= std::atan2(Gx, 2.0 * H * std::fabs(cosC))) return true;
    if (Gy * H != 0.0 && sinC != 0.0 && gamma >= std::atan2(Gy, 2.0 * H * std::fabs(sinC))) return true;
    return false;
}

// Cosines of the row boundaries: gamma reaches row g (g - 0.5 degrees and more, less the tie
// tolerance) exactly when its cosine is at most kRowCos[g]; decreasing in g.
std::array<double, kCandGammas> makeRowCos() {
    std::array<double, kCandGammas> t{};
    t[0] = 2.0; // every cosine reaches row 0
    for (int g = 1; g < kCandGammas; ++g)
        t[g] = std::cos((g - 0.5 - kRowTieTolerance) * kDegToRad);
    return t;
}
const std::array<double, kCandGammas> kRowCos = makeRowCos();

// The table row of a direction whose cosine with the frame's z axis is c: the nearest whole
// degree of gamma, as trunc(gamma in degrees + 0.5), found among the row boundaries (no acos).
int gammaRow(double c) {
    int lo = 0, hi = kLastRow;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (c <= kRowCos[mid])
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

float dot(const Point3D &a, float x, float y, float z) {
    return a.x * x + a.y * y + a.z * z;
}

// Both frames have the same three axes.
bool sameAxes(const Sys3D &a, const Sys3D &b) {
    return a.XX == b.XX && a.XY == b.XY && a.XZ == b.XZ && a.YX == b.YX && a.YY == b.YY && a.YZ == b.YZ &&
           a.ZX == b.ZX && a.ZY == b.ZY && a.ZZ == b.ZZ;
}

// The direction v, given in world axes as seen from frame `from`, carried into frame `to`: the same
// components along to's axes as v has along from's.
Point3D turnedInto(const Point3D &v, const Sys3D &from, const Sys3D &to) {
    const double x = double(v.x) * from.XX + double(v.y) * from.XY + double(v.z) * from.XZ;
    const double y = double(v.x) * from.YX + double(v.y) * from.YY + double(v.z) * from.YZ;
    const double z = double(v.x) * from.ZX + double(v.y) * from.ZY + double(v.z) * from.ZZ;
    return Point3D{static_cast<float>(x * to.XX + y * to.YX + z * to.ZX),
                   static_cast<float>(x * to.XY + y * to.YY + z * to.ZY),
                   static_cast<float>(x * to.XZ + y * to.YZ + z * to.ZZ)};
}

} // namespace

float CalcIntensity(const SORG *s, const Point3D *P, const Point3D *Q, const Sys3D *F, const Point3D *o) {
    const float *cand = Sorg_Row(s, 0);
    if (!cand) return 0.0f;
    (void)P; // the direction is taken in F, whose origin is the luminaire point
    Point3D q;
    PtToLocal(&q, Q, F);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return 0.0f;

    // Gamma from the direction itself: a target closer than 1 cm keeps its true direction (the
    // 1 cm floor belongs to the distance of the illuminance, not to the angle).
    const double d = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    double c = d > 0.0 ? q.z / d : 1.0;
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    const int row = gammaRow(c);

    float C = std::atan2(q.y, q.x);
    if (C < 0.0f) C += 2.0f * Pi;

    const bool flaps = s->Stop[1] > 0.0f && row <= 90;
    const bool louvre = s->Sgrid[2] != 0.0f && (s->Sgrid[0] != 0.0f || s->Sgrid[1] != 0.0f);
    if (flaps || louvre) {
        const double gamma = std::acos(c);
        if (flaps && flapsCut(s, gamma, C, o)) return 0.0f;
        if (louvre && louvreCuts(s, gamma, C)) return 0.0f;
    }

    // Linear in C between the plane below and the next one (after C 350 comes C 0 again).
    int i = static_cast<int>(C * kRadToPlane);
    i = i < 0 ? 0 : (i > kLastPlane ? kLastPlane : i);
    const int j = i == kLastPlane ? 0 : i + 1;
    const float t0 = cand[i * kCandGammas + row];
    const float t1 = cand[j * kCandGammas + row];
    float t = 0.0f;
    if (t0 + t1 > 0.0f) t = t0 + (t1 - t0) * (C - float(i) * kPlaneToRad) * kRadToPlane;
    return static_cast<float>(double(s->lumen) * t * kPerKilolumen * s->manut * s->Lnum);
}

float CalcCGIsum(const SORG *s, const Point3D *lumPt, const Sys3D &lumFrame, const Point3D *recvPt,
                 Sys3D recvFrame, const Point3D &ray) {
    const Point3D zero{0, 0, 0};
    const float I = CalcIntensity(s, lumPt, recvPt, &lumFrame, &zero);
    if (!(I > 0.0f)) return 0.0f;
    recvFrame.OX = recvPt->x;
    recvFrame.OY = recvPt->y;
    recvFrame.OZ = recvPt->z;
    UcsAllign(&recvFrame);
    Point3D p;
    PtToLocal(&p, lumPt, &recvFrame);
    if (p.x < 0.0f) return 0.0f;
    const float P = CalcPositionIndex(p.x, p.y, p.z);
    if (!(P > 0.0f)) return 0.0f;
    // The published sum takes the distance in metres (the solid angle A / d^2 in steradians with A
    // in square metres); a luminaire closer than 1 cm counts as 1 cm away.
    const double d = std::max(double(DistPt3D(lumPt, recvPt)), kLeastGlareDistance);
    const double k = 1.0 / (d * kCmToM);

    // Luminous area seen along the ray: the parts of the body that face the point. The body's side
    // faces are those of the record's own body, turned into lumFrame (a mirrored copy's frame).
    const Point3D back{-ray.x, -ray.y, -ray.z};
    const bool ownFrame = sameAxes(lumFrame, s->Bucs);
    double A = 0.0;
    if (s->lsizeX < 0.0f || s->lsizeY < 0.0f || s->lsizeZ < 0.0f) {
        // A round opening, cylinder or ball (an IES file's signed sizes): its outline seen from
        // the point, the opening only from the side it faces.
        const LuminousShape shape = Sorg_LuminousShape(s->lsizeX, s->lsizeY, s->lsizeZ);
        A = Sorg_LuminousAreaSeen(shape, dot(back, lumFrame.XX, lumFrame.XY, lumFrame.XZ),
                                  dot(back, lumFrame.YX, lumFrame.YY, lumFrame.YZ),
                                  dot(back, lumFrame.ZX, lumFrame.ZY, lumFrame.ZZ), true);
    } else {
        const double face = double(s->lsizeX) * s->lsizeY * dot(back, lumFrame.ZX, lumFrame.ZY, lumFrame.ZZ);
        if (face > 0.0) A += face;
        if (s->lsizeZ > 0.0f) {
            for (int side = 2; side <= 5; ++side) {
                const int32_t m = s->Bmini + side;
                if (m < 1 || m > NMini) continue;
                const Sys3D &u = Mini[m].ucs;
                const Point3D n = ownFrame ? Point3D{u.ZX, u.ZY, u.ZZ}
                                           : turnedInto(Point3D{u.ZX, u.ZY, u.ZZ}, s->Bucs, lumFrame);
                const double area = double(s->lsizeZ) * (side <= 3 ? s->lsizeY : s->lsizeX);
                const double seen = area * dot(back, n.x, n.y, n.z);
                if (seen > 0.0) A += seen;
            }
        }
    }
    const double m2 = A * kCm2ToM2;
    if (!(m2 > 0.0)) return 0.0f;
    const double g = double(I) * k / P;
    return static_cast<float>(g * g / m2);
}

float CalcCGIsum(const SORG *s, const Point3D *lumPt, const Point3D *recvPt, Sys3D recvFrame) {
    return CalcCGIsum(s, lumPt, s->Bucs, recvPt, recvFrame, ShotRay(TheShot));
}

float CalcPositionIndex(float x, float y, float z) {
    if (x == 0.0f || !(z > 0.0f)) return 0.0f;
    const double R = std::fabs(double(x)), T = std::fabs(double(y)), H = z;
    const double h = H / R, t = T / R;
    // Outside the published table: too far aside, too high, or high close above the line of sight.
    if (!(t <= 3.0) || !(h <= 1.9)) return 0.0f;
    if ((t < 0.4 && h > 1.7) || (t < 0.8 && h > 1.8)) return 0.0f;
    // Luckiesh-Guth: alpha the angle from the vertical of the plane through the line of sight and
    // the source, beta the angle between the line of sight and the source, both in degrees.
    const double alpha = std::atan2(t, h) * kRadToDeg;
    const double beta = std::atan(std::sqrt(h * h + t * t)) * kRadToDeg;
    const double lnP = (35.2 - 0.31889 * alpha - 1.22 * std::exp(-2.0 * alpha / 9.0)) * 1e-3 * beta +
                       (21.0 + 0.26667 * alpha - 0.002963 * alpha * alpha) * 1e-5 * beta * beta;
    const double P = std::exp(lnP);
    return P < 0.001 ? 0.0f : static_cast<float>(P);
}
