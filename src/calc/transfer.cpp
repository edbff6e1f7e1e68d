// The transfer to a receiving point: the near-field test, the illuminance of each emitter kind,
// the user terms of calculation grids and roads, the contrast-rendering terms and the road
// reflection tables.
#include "calc/transfer.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "shell/globals.h"
#include "support/numeric.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

// Radians to degrees, as the transfer's angles are turned into table coordinates.
constexpr float kRadToDegF = static_cast<float>(kRadToDeg);
constexpr float kDegToRadF = static_cast<float>(kDegToRad);
// A mini-face narrower than this in either direction is never subdivided, cm.
constexpr float kMinSampledExtent = 2.0f;
// Sub-cells per side in the near field and in the very near field.
constexpr int kNearSamples = 4;
constexpr int kVeryNearSamples = 8;
// A receiving point within this distance of a re-emitting element's plane gets nothing from it, cm.
constexpr float kSideTolerance = 1.0f;

float dotZ(const Point3D &d, const Sys3D &s) {
    return d.x * s.ZX + d.y * s.ZY + d.z * s.ZZ;
}
float dotX(const Point3D &d, const Sys3D &s) {
    return d.x * s.XX + d.y * s.XY + d.z * s.XZ;
}
float dotY(const Point3D &d, const Sys3D &s) {
    return d.x * s.YX + d.y * s.YY + d.z * s.YZ;
}

void setColour(Contribution *c, const CGDC &colour) {
    c->v[0] = colour.r;
    c->v[1] = colour.g;
    c->v[2] = colour.b;
}

// The point q in the axes of frame s taken from origin p (as PtToLocal in s moved to p; the plane
// constant plays no part).
Point3D localFrom(const Sys3D &s, const Point3D &p, const Point3D &q) {
    const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y,
                 dz = static_cast<double>(q.z) - p.z;
    return Point3D{static_cast<float>(s.XX * dx + s.XY * dy + s.XZ * dz),
                   static_cast<float>(s.YX * dx + s.YY * dy + s.YZ * dz),
                   static_cast<float>(s.ZX * dx + s.ZY * dy + s.ZZ * dz)};
}

// atan2(y, x) in single precision, radians (within a few units in the last place): the arctangent
// reduced to |t| <= tan(pi/8) and a polynomial there. The contrast-rendering tables are read by
// such angles for every pair of a calculation grid, so the call of the library's is spared.
float fastAtan2(float y, float x) {
    constexpr float kPi = 3.14159265f, kHalfPi = 1.57079633f, kQuarterPi = 0.785398163f;
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0.0f && ay == 0.0f) return 0.0f;
    const bool swap = ay > ax;
    float t = swap ? ax / ay : ay / ax; // 0..1
    float base = 0.0f;
    if (t > 0.41421356f) {
        base = kQuarterPi;
        t = (t - 1.0f) / (t + 1.0f);
    }
    const float z = t * t;
    float a =
        base +
        ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
             t +
         t);
    if (swap) a = kHalfPi - a;
    if (x < 0.0f) a = kPi - a;
    return y < 0.0f ? -a : a;
}

// The polar angle of p from the z axis, radians, as Point3D2Spherical computes it.
float polarAngle(const Point3D &p) {
    const double len = std::sqrt(static_cast<double>(p.x * p.x + p.y * p.y + p.z * p.z));
    if (len == 0.0) return 0.0f;
    const double c = std::clamp(p.z / len, -1.0, 1.0);
    return static_cast<float>(std::acos(c));
}

// A sample range: (first, last, step) over lo..hi in n sub-cells, the first at the centre of the
// first sub-cell.
void sampleRange(float lo, float hi, int n, float range[3]) {
    const float step = (hi - lo) / static_cast<float>(n);
    range[0] = lo + step * 0.5f;
    range[1] = hi;
    range[2] = step;
}

// The samples of a range in order: from first while not past last, in steps (at most `cap`).
template <class Body> void forRange(const float range[3], int cap, Body &&body) {
    int n = 0;
    for (float v = range[0]; v <= range[1] && n < cap; v += range[2], ++n)
        body(v);
}

// The position of a camera: its eye point, or its frame's origin when it has none.
Point3D cameraPoint(const CAMR &cam) {
    if (cam.eye > 0 && static_cast<std::size_t>(cam.eye) < PtWd.size())
        return PtWd[static_cast<std::size_t>(cam.eye)];
    return Point3D{cam.ucs.OX, cam.ucs.OY, cam.ucs.OZ};
}

// The luminaire gives light that the shooting loop must sample over its luminous body: it has
// flaps or a louvre grid.
bool hasShades(const SORG &s) {
    return s.Stop[1] * (s.Sleft[2] + s.Stop[2] + s.Srigh[2] + s.Sbot[2]) +
               s.Sgrid[2] * (s.Sgrid[0] + s.Sgrid[1]) !=
           0.0f;
}

// The body sample step of the current luminaire: the one the direct component chose (word 3 of
// Num_4Sorg), else that of the body precision.
float bodyStep(const ShotState &s) {
    if (s.Num_4Sorg[3] > 0.0f) return s.Num_4Sorg[3];
    const int p = Prec4Sorg[0] < 0 ? 0 : (Prec4Sorg[0] > 2 ? 2 : Prec4Sorg[0]);
    return Step4Sorg[p];
}

// A call of the user terms that a sample of a subdivided receiving point leaves for later: the
// values it fills are those of the last sample that computes them, so only that one is computed.
struct PendingTerms {
    bool due = false;
    Point3D at{};
    Point3D ray{};
    float I = 0.0f;
    float E = 0.0f;
    CGDC colour{};
};

// The user terms of a sample (values 3..11, and for a re-emitter value 12), now or, with pending,
// later.
void userTerms(const ShotState &s, int32_t kind, const Point3D &at, int32_t use, float I, float E,
               const CGDC &colour, Contribution *c, PendingTerms *pending) {
    if (pending != nullptr) {
        *pending = PendingTerms{true, at, ShotRay(s), I, E, colour};
        c->v[kCtbGlareSum] = 0.0f; // the call clears it; a luminaire sets it again
        return;
    }
    CalcRadiosity_user(s, at, use, I, E, c);
    if (kind == kEmitFaceCell || kind == kEmitMini)
        c->v[kCtbReflectedL] = c->v[kCtbVxPlus] * iPi * multLum * CGDCLuminance(colour.r, colour.g, colour.b);
}

// The illuminance of one luminaire sample at the receiving plane, with the user terms (which take
// it before the plane's cosine) and the glare sum.
float luminaireSample(ShotState &s, int32_t index, int32_t user, int32_t use, Contribution *c,
                      PendingTerms *pending) {
    if (index < 1 || index > NSorg) return 0.0f;
    const SORG &lum = Sorg[index];
    setColour(c, s.COUP);
    if (Rmax < kRmaxUnlimited) {
        const double flux = static_cast<double>(lum.lumen) * lum.manut * 1000.0 * lum.Lnum;
        const double reach = static_cast<double>(s.DIST) * s.DIST / flux;
        if (!(reach <= Rmax)) return 0.0f; // beyond the influence limit (or no flux at all)
    }
    float I = 0.0f;
    float E = 0.0f; // before the receiving plane's cosine
    float onPlane = 0.0f;
    const bool sampled = s.DIST < s.Dist4Sorg || hasShades(lum);
    if (sampled) {
        // The luminous body point by point, from its own frame (its centre alone when no step is
        // usable). Each point lights the plane by its own cosine there, close to a large body the
        // directions to its points differing widely; only the points on the side that the shooting
        // loop lights (the side of the body's centre, a centre in the plane lighting the front).
        const float towards = EmitterSide(kEmitSorg, s.PTST, s.UCEN) < 0 ? -1.0f : 1.0f;
        const float step = bodyStep(s);
        const bool stepped = step > 0.0f;
        const float st = stepped ? step : 1.0f;
        const float hx = stepped ? s.Num_4Sorg[0] : 0.0f;
        const float hy = stepped ? s.Num_4Sorg[1] : 0.0f;
        const float hz = stepped ? s.Num_4Sorg[2] : 0.0f;
        const int cap = 2 * kMaxBodySamplesPerSide + 1;
        int nz = 0;
        for (float z = -hz; z <= hz && nz < cap; z += st, ++nz) {
            int ny = 0;
            for (float y = -hy; y <= hy && ny < cap; y += st, ++ny) {
                int nx = 0;
                for (float x = -hx; x <= hx && nx < cap; x += st, ++nx) {
                    const Point3D local{x, y, z};
                    Point3D b;
                    PtToGlobal(&b, &local, &s.UCST);
                    const Sys3D copy = FrameAt(s.UCST, b);
                    SetShotDistance(&s, DistPt3D(&b, &s.PTEN));
                    I = CalcIntensity(&lum, &b, &s.PTEN, &copy, &local);
                    const float e = s.Mult4Sorg * I * kCdPerCm2ToLux * s.iDIS2;
                    const Point3D d{(b.x - s.PTEN.x) * s.iDIS, (b.y - s.PTEN.y) * s.iDIS,
                                    (b.z - s.PTEN.z) * s.iDIS};
                    E += e;
                    onPlane += e * std::max(0.0f, towards * dotZ(d, s.UCEN));
                }
            }
        }
    } else {
        const Point3D zero{0.0f, 0.0f, 0.0f};
        I = CalcIntensity(&lum, &s.PTST, &s.PTEN, &s.UCST, &zero);
        E = I * kCdPerCm2ToLux * s.iDIS2;
    }
    if (E > 0.0f && user != 0) {
        userTerms(s, kEmitSorg, s.PTEN, use, I, E, s.COUP, c, pending);
        // The glare of the emitter as shot: the luminaire or a mirrored copy, at its point in its
        // frame.
        c->v[kCtbGlareSum] = CalcCGIsum(&lum, &s.PTST, s.UCST, &s.PTEN, s.UCEN, ShotRay(s));
    }
    if (!(E > 0.0f)) return E;
    return sampled ? onPlane : E * std::fabs(dotZ(ShotRay(s), s.UCEN));
}

// The illuminance of one sample of the receiving point q from emitter (kind, index), before
// occlusion; c's colour and the user terms are set (those left for later with pending).
float sampleIlluminance(ShotState &s, int32_t kind, int32_t index, int32_t user, int32_t use,
                        const Point3D &q, Contribution *c, PendingTerms *pending) {
    const Point3D d = ShotRay(s);
    float E = 0.0f;
    switch (kind) {
    case kEmitHoleCell:
    case kEmitSky:
    case kEmitSun: {
        setColour(c, s.COUP);
        const int h = SunHourIndex(Place.hour);
        if (kind == kEmitHoleCell) {
            if (index < 1 || index > NHole) break;
            const float t = ExtTransparence(&Hole[index], s.RAGG);
            const float g = d.z <= 0.0f ? Place.albedo : 1.0f;
            // The sky seen through a cell of the opening: its luminance times the cell's area
            // and the cosine at the opening (the cosine at the receiving plane follows).
            const float atOpening = std::fabs(dotZ(d, s.UCST));
            E = s.iDIS2 * s.SUST * t * Sun.effSky[h] * Sun.powSky * g * atOpening * SkyRelativeLuminance(d);
        } else if (kind == kEmitSky) {
            // The patch carries its share of the sky's light (SUST): its share of the
            // illuminance the unobstructed sky gives a horizontal plane, as from its direction.
            E = Sun.powSky * Sun.effSky[h] * s.SUST;
        } else {
            E = Sun.toNorm * Sun.powSun * Sun.effSun;
        }
        if (user != 0 && E > 0.0f) userTerms(s, kind, s.PTEN, use, 0.0f, E, s.COUP, c, pending);
        if (E > 0.0f && kind == kEmitSky) {
            // The plane's share of the patch, slice by slice on one side of the plane. A receiver
            // that measures one side (a calculation grid, a road) takes that side's slices wherever
            // the patch's centre lies, so that a patch in its plane, or behind it with part of its
            // sky in front, still gives it that part. An ordinary surface takes the side the patch
            // lies on (the shooting loop's rule, a patch in the plane lighting the front; where the
            // plane cuts the patch's sky, the loop shoots each side from a far point on that side).
            float side = static_cast<float>(MeasuredSide(use));
            if (side == 0.0f) side = Pt3DinHalfSpace(&s.PTST, &s.UCEN.ZX, 1.0f) < 0 ? -1.0f : 1.0f;
            float share = 0.0f;
            for (int k = 0; k < kSkySlices; ++k) {
                const float *v = &s.RAGG[kSkySliceWords[k]];
                share += std::max(0.0f, side * (v[0] * s.UCEN.ZX + v[1] * s.UCEN.ZY + v[2] * s.UCEN.ZZ));
            }
            E = Sun.powSky * Sun.effSky[h] * share;
        } else if (E > 0.0f) {
            E *= std::fabs(dotZ(d, s.UCEN));
        }
        break;
    }
    case kEmitSorg:
        E = luminaireSample(s, index, user, use, c, pending);
        break;
    case kEmitFaceCell:
    case kEmitMini: {
        int32_t side = Pt3DinHalfSpace(&q, &s.UCST.ZX, kSideTolerance);
        // A sample of a subdivided receiving cell beyond the emitter's plane from the receiving
        // point itself lies off the receiving surface's side of that plane (a cell of a floor that
        // reaches past the wall it meets): it takes nothing, never the light of the other side.
        if (pending != nullptr && side != 0) {
            const int32_t own = Pt3DinHalfSpace(&s.PTEN, &s.UCST.ZX, kSideTolerance);
            if (own != 0 && own != side) side = 0;
        }
        const float cosEmitter = std::fabs(dotZ(d, s.UCST));
        CGDC colour = s.COUP;
        if (side > 0) {
            E = s.iDIS2 * cosEmitter * s.E_UP;
        } else if (side < 0) {
            E = s.iDIS2 * cosEmitter * s.E_DN;
            colour = s.CODN;
        }
        setColour(c, colour);
        if (user != 0) userTerms(s, kind, q, use, 0.0f, E, colour, c, pending);
        E *= std::fabs(dotZ(d, s.UCEN));
        break;
    }
    default:
        break;
    }
    return E;
}

// The rectangle of a cell of face f (its cell size) centred on p along the axes of frame u, into
// out. Returns 4, or 0 when f is no face or has no cell size.
int32_t cellRectangle(int32_t f, const Point3D &p, const Sys3D &u, Point3D out[4]) {
    if (f < 1 || f > NFace) return 0;
    float w, h;
    if (!FaceCellSize(Face[f], &w, &h) || !(w > 0.0f) || !(h > 0.0f)) return 0;
    const float xs[4] = {-w / 2.0f, w / 2.0f, w / 2.0f, -w / 2.0f};
    const float ys[4] = {-h / 2.0f, -h / 2.0f, h / 2.0f, h / 2.0f};
    for (int k = 0; k < 4; ++k)
        out[k] = Point3D{p.x + xs[k] * u.XX + ys[k] * u.YX, p.y + xs[k] * u.XY + ys[k] * u.YY,
                         p.z + xs[k] * u.XZ + ys[k] * u.YZ};
    return 4;
}

// The vertices of the mini-face of element (NFace + its number) into out: 3 for a triangle, else
// its first 4. Returns their number, 0 when element is no mini-face or has fewer than 3.
int32_t miniOutline(int32_t element, Point3D out[4]) {
    if (element <= NFace || element > NFace + NMini) return 0;
    const MINI &m = Mini[element - NFace];
    if (m.n0 < 3) return 0;
    const int count = m.n0 == 3 ? 3 : 4;
    const uint16_t ids[4] = {m.n1, m.n2, m.n3, m.n4};
    for (int k = 0; k < count; ++k)
        out[k] = WorldPointOrOrigin(ids[k]);
    return count;
}

// The outline of re-emitter kind of s into out (room for 4 points): a face cell's rectangle, the
// cell's size centred on the emitter's point along its frame's axes (the rectangle its near-field
// samples span), or a mini-face's vertices. Returns the number of points, 0 when there is none.
int32_t emitterOutline(const ShotState &s, int32_t kind, Point3D out[4]) {
    if (kind == kEmitFaceCell) return cellRectangle(s.ELST, s.PTST, s.UCST, out);
    if (kind == kEmitMini) return miniOutline(s.ELST, out);
    return 0;
}

// The sum over the closed outline p[0..n-1] (relative to the receiving point) of the angle each
// edge subtends times the unit normal of the plane through the point and the edge.
void contourSum(const double (*p)[3], int n, double sum[3]) {
    sum[0] = sum[1] = sum[2] = 0.0;
    for (int i = 0; i < n; ++i) {
        const double *a = p[i], *b = p[(i + 1) % n];
        const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        if (!(len > 0.0)) continue; // the point lies on the edge's line: the edge subtends nothing
        const double angle = std::atan2(len, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
        for (int k = 0; k < 3; ++k)
            sum[k] += angle * c[k] / len;
    }
}

// The part of the outline p[0..n-1] in front of the plane through the origin with normal nrm (the
// side nrm points to), into out (room for 2n points). Returns its number of points.
int clipOutline(const double (*p)[3], int n, const double nrm[3], double (*out)[3]) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const double *a = p[i], *b = p[(i + 1) % n];
        const double da = a[0] * nrm[0] + a[1] * nrm[1] + a[2] * nrm[2];
        const double db = b[0] * nrm[0] + b[1] * nrm[1] + b[2] * nrm[2];
        if (da >= 0.0) {
            for (int k = 0; k < 3; ++k)
                out[m][k] = a[k];
            ++m;
        }
        if ((da >= 0.0) != (db >= 0.0)) {
            const double t = da / (da - db);
            for (int k = 0; k < 3; ++k)
                out[m][k] = a[k] + t * (b[k] - a[k]);
            ++m;
        }
    }
    return m;
}

// The largest outline the exact transfer takes (a clipped quadrilateral has at most 8 points).
constexpr int kMaxOutline = 8;

// The illuminance per unit luminance at q on the plane of unit normal nrm from the part of polygon
// [0..n-1] (3..kMaxOutline points) in front of that plane. rel, when not null, receives the outline
// relative to q.
double frontIlluminance(const Point3D *polygon, int32_t n, const double q[3], const double nrm[3],
                        double (*rel)[3] = nullptr) {
    double own[kMaxOutline][3];
    double(*p)[3] = rel != nullptr ? rel : own;
    for (int i = 0; i < n; ++i) {
        p[i][0] = double(polygon[i].x) - q[0];
        p[i][1] = double(polygon[i].y) - q[1];
        p[i][2] = double(polygon[i].z) - q[2];
    }
    double part[2 * kMaxOutline][3], sum[3];
    const int m = clipOutline(p, n, nrm, part);
    if (m < 3) return 0.0;
    contourSum(part, m, sum);
    return 0.5 * std::fabs(sum[0] * nrm[0] + sum[1] * nrm[1] + sum[2] * nrm[2]);
}

// Gauss-Legendre nodes and weights of four points on 0..1: exact for polynomials up to degree 7,
// within a few millionths of the exact average over a cell of what a neighbouring cell that
// meets it at an edge gives.
constexpr double kGaussNode[4] = {0.5 - 0.5 * 0.8611363115940526, 0.5 - 0.5 * 0.3399810435848563,
                                  0.5 + 0.5 * 0.3399810435848563, 0.5 + 0.5 * 0.8611363115940526};
constexpr double kGaussWeight[4] = {0.5 * 0.3478548451374538, 0.5 * 0.6521451548625461,
                                    0.5 * 0.6521451548625461, 0.5 * 0.3478548451374538};
// The receiving area is cut into at most this many pieces along each side when it is larger than
// the emitter, whose light then gathers on a part of it.
constexpr int kMaxAveragePieces = 4;

// The average over the receiving area r (a quadrilateral; a triangle repeats its last point) of
// the illuminance per unit luminance on the plane of unit normal nrm from the part of the emitting
// polygon [0..n-1] in front of it; the points of r beyond the emitter's plane (emitter, from the
// side `own` of it, where the receiving point lies) take nothing. size is the emitter's size: an
// area larger than it is cut into pieces, each integrated by the Gauss rule of four by four points
// mapped bilinearly onto it.
double areaAverage(const Point3D *polygon, int32_t n, const Point3D r[4], const double nrm[3],
                   const Sys3D &emitter, int32_t own, float size) {
    // The corner a and the bilinear map a + u e1 + v e2 + u v e3 of the area.
    double c[4][3], a[3], e1[3], e2[3], e3[3];
    for (int i = 0; i < 4; ++i) {
        c[i][0] = r[i].x;
        c[i][1] = r[i].y;
        c[i][2] = r[i].z;
    }
    for (int k = 0; k < 3; ++k) {
        a[k] = c[0][k];
        e1[k] = c[1][k] - c[0][k];
        e2[k] = c[3][k] - c[0][k];
        e3[k] = c[2][k] - c[1][k] - c[3][k] + c[0][k];
    }
    const double span = std::max(DistPt3D(&r[0], &r[2]), DistPt3D(&r[1], &r[3]));
    const int pieces =
        size > 0.0f ? std::clamp(static_cast<int>(std::ceil(span / size)), 1, kMaxAveragePieces) : 1;
    double sum = 0.0, area = 0.0;
    for (int pv = 0; pv < pieces; ++pv)
        for (int pu = 0; pu < pieces; ++pu)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const double u = (pu + kGaussNode[i]) / pieces, v = (pv + kGaussNode[j]) / pieces;
                    // The point, and the area element there: |dP/du x dP/dv|.
                    double q[3], du[3], dv[3];
                    for (int k = 0; k < 3; ++k) {
                        q[k] = a[k] + u * e1[k] + v * e2[k] + u * v * e3[k];
                        du[k] = e1[k] + v * e3[k];
                        dv[k] = e2[k] + u * e3[k];
                    }
                    const double cx = du[1] * dv[2] - du[2] * dv[1], cy = du[2] * dv[0] - du[0] * dv[2],
                                 cz = du[0] * dv[1] - du[1] * dv[0];
                    const double w =
                        kGaussWeight[i] * kGaussWeight[j] * std::sqrt(cx * cx + cy * cy + cz * cz);
                    area += w;
                    const double off = emitter.ZX * q[0] + emitter.ZY * q[1] + emitter.ZZ * q[2] + emitter.ZD;
                    if (off * own > 0.0) sum += w * frontIlluminance(polygon, n, q, nrm);
                }
    return area > 0.0 ? sum / area : 0.0;
}

// The receiving area of s for the cell-area average: the receiving face cell's rectangle centred
// on its point, or the receiving mini-face (a triangle repeats its last point). False when it has
// none.
bool receivingArea(const ShotState &s, Point3D r[4]) {
    if (s.ELEN >= 1 && s.ELEN <= NFace) return cellRectangle(s.ELEN, s.PTEN, s.UCEN, r) == 4;
    const int32_t n = miniOutline(s.ELEN, r);
    if (n == 3) r[3] = r[2];
    return n >= 3;
}

// The illuminance of the receiving point of s from re-emitter kind taken over the emitter's
// outline (NearFieldExact), with c's colour and, for a receiver with user terms, those terms from
// the direction of the irradiance vector. The emitter's side facing the point gives its intensity
// term spread evenly over the outline; a point within kSideTolerance of its plane gets nothing. Only
// the part of the outline in front of the side of the receiving plane being calculated lights it:
// the side a calculation grid or a road measures, else the side the emitter's point lies on (as the
// shooting loop accumulates it). A surface that re-emits what it receives (user 0) takes the average
// over its cell or mini-face, so that what it receives is the light that reaches its area, as
// what an emitter sends into a closed room all arrives; a grid or a road takes the value at its
// point.
float nearFieldIlluminance(ShotState &s, int32_t kind, int32_t user, int32_t use, Contribution *c) {
    const int32_t side = Pt3DinHalfSpace(&s.PTEN, &s.UCST.ZX, kSideTolerance);
    const CGDC colour = side < 0 ? s.CODN : s.COUP;
    const float term = side > 0 ? s.E_UP : (side < 0 ? s.E_DN : 0.0f);
    setColour(c, colour);
    Point3D outline[4];
    const int32_t n = emitterOutline(s, kind, outline);
    int32_t towards = MeasuredSide(use);
    if (towards == 0) towards = EmitterSide(kind, s.PTST, s.UCEN) < 0 ? -1 : 1;
    const double nrm[3] = {towards * double(s.UCEN.ZX), towards * double(s.UCEN.ZY),
                           towards * double(s.UCEN.ZZ)};
    double onPlane = 0.0;
    Point3D vec{0.0f, 0.0f, 0.0f};
    if (term > 0.0f && s.SUST > 0.0f && n >= 3) {
        Point3D area[4];
        if (user == 0 && receivingArea(s, area))
            onPlane = areaAverage(outline, n, area, nrm, s.UCST, side, s.Dist4Elst);
        else
            onPlane = DiffusePolygonIlluminance(
                outline, n, s.PTEN,
                Point3D{static_cast<float>(nrm[0]), static_cast<float>(nrm[1]), static_cast<float>(nrm[2])},
                &vec);
    }
    const double luminance = s.SUST > 0.0f ? double(term) / s.SUST : 0.0;
    const double along = std::sqrt(double(vec.x) * vec.x + double(vec.y) * vec.y + double(vec.z) * vec.z);
    if (user != 0) {
        // The terms that take the light's direction (the vertical and semicylindrical illuminances)
        // take it along the irradiance vector: the light arrives from there, not from the emitter's
        // point, where the emitter fills much of the receiving point's view.
        const Point3D ray = ShotRay(s), from = s.PTST;
        if (along > 0.0) {
            const Point3D d{static_cast<float>(vec.x / along), static_cast<float>(vec.y / along),
                            static_cast<float>(vec.z / along)};
            SetShotRay(&s, d);
            s.PTST = Point3D{s.PTEN.x + d.x * s.DIST, s.PTEN.y + d.y * s.DIST, s.PTEN.z + d.z * s.DIST};
        }
        userTerms(s, kind, s.PTEN, use, 0.0f, static_cast<float>(luminance * along), colour, c, nullptr);
        SetShotRay(&s, ray);
        s.PTST = from;
    }
    return static_cast<float>(luminance * onPlane);
}

// The caller state of the shot-state entry points, its obstacle memory kept in the OBST_* globals.
VisQuery driverQuery;

// The sky luminance distribution F of model `model` at elevation e and azimuth phi, radians, in
// the precision of T.
template <class T> T skyFactor(int32_t model, T e, T phi) {
    if (model == 0) return std::fabs((T(1) + T(2) * std::sin(e)) * T(0.3333));
    return std::fabs((T(1) + T(2) * std::sin(phi)) * (T(1) + T(0.3) * std::cos(e) * std::cos(phi)));
}

// Steps of the numerical integral of F over the sky hemisphere, along the azimuth and the
// elevation: the midpoint rule on cells of a quarter and a half degree, well within 10^-5 of the
// exact value for both models.
constexpr int kSkyIntegralAzimuthSteps = 1440;
constexpr int kSkyIntegralElevationSteps = 180;

// The integral of F x sin(elevation) over the sky hemisphere (dw = cos e de dphi), sr.
double horizontalIntegral(int32_t model) {
    constexpr double kTurn = 2.0 * std::numbers::pi, kQuarter = std::numbers::pi / 2.0;
    const double da = kTurn / kSkyIntegralAzimuthSteps, de = kQuarter / kSkyIntegralElevationSteps;
    double sum = 0.0;
    for (int j = 0; j < kSkyIntegralElevationSteps; ++j) {
        const double e = (j + 0.5) * de;
        double ring = 0.0;
        for (int i = 0; i < kSkyIntegralAzimuthSteps; ++i)
            ring += skyFactor(model, e, (i + 0.5) * da);
        sum += ring * std::sin(e) * std::cos(e);
    }
    return sum * da * de;
}

} // namespace

float SkyLuminanceFactor(const Point3D &d) {
    Point3D sph;
    Point3D2Spherical(&d, &sph);
    return skyFactor(SkyModel, Pi / 2.0f - sph.z, sph.y);
}

double SkyLuminanceFactor(int32_t model, double e, double phi) {
    return skyFactor(model, e, phi);
}

double SkyHorizontalIntegral(int32_t model) {
    // Each model's integral is taken once, on first use; the statics make that safe for workers.
    if (model == 0) {
        static const double zero = horizontalIntegral(0);
        return zero;
    }
    static const double other = horizontalIntegral(1);
    return other;
}

float SkyRelativeLuminance(const Point3D &d) {
    return static_cast<float>(SkyLuminanceFactor(d) / SkyHorizontalIntegral(SkyModel));
}

int32_t EmitterSide(int32_t kind, const Point3D &p, const Sys3D &plane) {
    return Pt3DinHalfSpace(&p, &plane.ZX, kind == kEmitSorg ? 0.0f : kEmitterSideTolerance);
}

bool NearFieldExact(const ShotState &s, int32_t kind) {
    if (kind != kEmitFaceCell && kind != kEmitMini) return false;
    if (!Calc_controllaDimensioni || !(s.Dist4Elst < FLT_MAX)) return false;
    const float dist = std::max(1.0f, DistPt3D(&s.PTST, &s.PTEN));
    if (!(dist < s.Dist4Elst)) return false;
    const Sys3D &u = s.UCST;
    const float h = std::fabs(u.ZX * s.PTEN.x + u.ZY * s.PTEN.y + u.ZZ * s.PTEN.z + u.ZD);
    const float share =
        s.Dist4Elen < kSmallerReceiver * s.Dist4Elst ? kExactNearShareSmaller : kExactNearShare;
    if (!(h < share * s.Dist4Elst)) return false;
    Point3D outline[4];
    return emitterOutline(s, kind, outline) >= 3;
}

double DiffusePolygonIlluminance(const Point3D *polygon, int32_t n, const Point3D &q, const Point3D &normal,
                                 Point3D *vector) {
    if (vector != nullptr) *vector = Point3D{0.0f, 0.0f, 0.0f};
    if (n < 3 || n > kMaxOutline) return 0.0;
    const double at[3] = {q.x, q.y, q.z};
    const double nrm[3] = {normal.x, normal.y, normal.z};
    double p[kMaxOutline][3];
    const double E = frontIlluminance(polygon, n, at, nrm, p);
    if (vector != nullptr) {
        double sum[3], centre[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                centre[k] += p[i][k];
        contourSum(p, n, sum);
        // The sum's sign follows the outline's turning; the vector points towards the emitter.
        const double s = sum[0] * centre[0] + sum[1] * centre[1] + sum[2] * centre[2] < 0.0 ? -0.5 : 0.5;
        *vector = Point3D{static_cast<float>(s * sum[0]), static_cast<float>(s * sum[1]),
                          static_cast<float>(s * sum[2])};
    }
    return E;
}

int32_t CheckElementDimension(int32_t element, float distance, float size, float xRange[3], float yRange[3],
                              float *weight) {
    *weight = 1.0f;
    for (float *r : {xRange, yRange}) {
        r[0] = 0.0f;
        r[1] = 0.0f;
        r[2] = 1.0f;
    }
    if (!(distance < size) || size == FLT_MAX || !Calc_controllaDimensioni) return 0;
    const int n = distance < 0.5f * size ? kVeryNearSamples : kNearSamples;
    float x0, x1, y0, y1;
    if (element >= 1 && element <= NFace) {
        float w, h;
        if (!FaceCellSize(Face[element], &w, &h)) return 0;
        x0 = -w / 2.0f;
        x1 = w / 2.0f;
        y0 = -h / 2.0f;
        y1 = h / 2.0f;
    } else if (element > NFace && element <= NFace + NMini) {
        const MINI &m = Mini[element - NFace];
        const int count = m.n0 < 3 ? 0 : (m.n0 > 4 ? 4 : m.n0);
        if (count == 0) return 0;
        const uint16_t ids[4] = {m.n1, m.n2, m.n3, m.n4};
        x0 = y0 = FLT_MAX;
        x1 = y1 = -FLT_MAX;
        for (int k = 0; k < count; ++k) {
            const Point3D &p = WorldPointOrOrigin(ids[k]);
            const Point pt = Project2D(&p, &m.ucs);
            x0 = std::fmin(x0, float(pt.h));
            x1 = std::fmax(x1, float(pt.h));
            y0 = std::fmin(y0, float(pt.v));
            y1 = std::fmax(y1, float(pt.v));
        }
        if (x1 - x0 < kMinSampledExtent || y1 - y0 < kMinSampledExtent) return 0;
    } else {
        return 0;
    }
    *weight = 1.0f / static_cast<float>(n * n);
    sampleRange(x0, x1, n, xRange);
    sampleRange(y0, y1, n, yRange);
    return 1;
}

void CalcRadiosity(ShotState &s, VisQuery &q, int32_t kind, int32_t index, int32_t user, int32_t use,
                   Contribution *c, bool clear) {
    float xr[3], yr[3], w;
    const bool exact = NearFieldExact(s, kind);
    const int32_t r =
        !exact && s.DIST < s.Dist4Elen ? CheckElementDimension(s.ELEN, s.DIST, s.Dist4Elen, xr, yr, &w) : 0;
    float E = 0.0f;
    if (exact) {
        E = nearFieldIlluminance(s, kind, user, use, c);
    } else if (r == 0) {
        E = sampleIlluminance(s, kind, index, user, use, s.PTEN, c, nullptr);
    } else {
        // The receiving cell in sub-cells, each seen from the emitter point.
        const Point3D src = s.PTST;
        const float keptDist = s.DIST;
        float sumE = 0.0f, sum5 = 0.0f;
        PendingTerms pending;
        forRange(yr, kVeryNearSamples, [&](float y) {
            forRange(xr, kVeryNearSamples, [&](float x) {
                const Point3D at{s.PTEN.x + x * s.UCEN.XX + y * s.UCEN.YX,
                                 s.PTEN.y + x * s.UCEN.XY + y * s.UCEN.YY,
                                 s.PTEN.z + x * s.UCEN.XZ + y * s.UCEN.YZ};
                SetShotDistance(&s, DistPt3D(&src, &at));
                SetShotRay(
                    &s, Point3D{(src.x - at.x) * s.iDIS, (src.y - at.y) * s.iDIS, (src.z - at.z) * s.iDIS});
                const float Es = sampleIlluminance(s, kind, index, user, use, at, c, &pending);
                sumE += w * Es;
                sum5 += w * c->v[kCtbGlareSum];
            });
        });
        if (pending.due) {
            const Point3D lastRay = ShotRay(s);
            SetShotRay(&s, pending.ray);
            userTerms(s, kind, pending.at, use, pending.I, pending.E, pending.colour, c, nullptr);
            SetShotRay(&s, lastRay);
        }
        E = sumE;
        c->v[kCtbGlareSum] = sum5;
        s.DIST = keptDist;
    }
    // A sky patch gives a receiver that measures one side its user terms from the patch's
    // direction even where none of its sky lies on the measured side: they are shadowed all the same.
    const bool skyTerms = kind == kEmitSky && user != 0;
    if (!NoShadows) {
        float v = 1.0f;
        if ((E > 0.0f || skyTerms) && !clear && q.known != SegmentSeen::kClear) {
            if (q.known == SegmentSeen::kBlocked) {
                // Stopped by an opaque element, as an earlier query of this segment found: the
                // answer 0 (the colour, scaled by E below, is 0 whatever its tint).
                v = 0.0f;
            } else {
                q.ELST = s.ELST;
                q.ELEN = s.ELEN;
                q.ray = ShotRay(s);
                CGDC colour{c->v[0], c->v[1], c->v[2]};
                v = IsVisible(&s.PTST, &s.PTEN, &colour, kind, index, &q);
                setColour(c, colour);
            }
            E *= v;
        }
        if (user != 0 && v < 1.0f)
            for (int k = kCtbVxPlus; k <= kCtbReflectedL; ++k)
                c->v[k] *= v;
    }
    // User terms only, but for a sky patch whose sky reaches the measured side (its share above)
    // and a near re-emitter part of whose outline lies in front of it (the part that lies there).
    if (user == -1 && !((kind == kEmitSky || exact) && MeasuredSide(use) != 0)) E = 0.0f;
    const float L = CGDCLuminance(c->v[0], c->v[1], c->v[2]);
    if (L != 0.0f) {
        const float k = E / L;
        c->v[0] *= k;
        c->v[1] *= k;
        c->v[2] *= k;
    } else {
        c->v[0] = c->v[1] = c->v[2] = 0.0f;
    }
    if (E == 0.0f && user != 0) c->v[kCtbGlareSum] = 0.0f;
}

void CalcRadiosity(int32_t kind, int32_t index, int32_t user, int32_t use, Contribution *c) {
    driverQuery.memory = ObstacleMemory{OBST_TYPE, OBST_FACE, OBST_OBJT, OBST_SORG, OBST_MINI};
    CalcRadiosity(TheShot, driverQuery, kind, index, user, use, c);
    OBST_TYPE = driverQuery.memory.type;
    OBST_FACE = driverQuery.memory.face;
    OBST_OBJT = driverQuery.memory.objt;
    OBST_SORG = driverQuery.memory.sorg;
    OBST_MINI = driverQuery.memory.mini;
}

void CalcRadiosity_user(const ShotState &s, const Point3D &P, int32_t use, float I, float E,
                        Contribution *c) {
    const Sys3D &F = s.UCEN; // its axes; the origin is P
    for (int k = kCtbVxPlus; k <= 11; ++k)
        c->v[k] = 0.0f;
    const Point3D d = ShotRay(s);
    if (use == kUseGridUp || use == kUseGridDown) {
        const float a = dotX(d, F) * E;
        if (a > 0.0f)
            c->v[kCtbVxPlus] = a;
        else
            c->v[kCtbVxMinus] = -a;
        const float b = dotY(d, F) * E;
        if (b > 0.0f)
            c->v[kCtbVyPlus] = b;
        else
            c->v[kCtbVyMinus] = -b;
        const Point3D p = localFrom(F, P, s.PTST);
        if (c->v[kCtbVxPlus] > 0.0f) {
            const float sq = p.x * p.x + p.y * p.y;
            const float cs = sq > 0.0f ? std::fabs(p.x) / std::sqrt(sq) : -1.0f;
            c->v[kCtbSxPlus] = cs > 0.001f ? iPi * c->v[kCtbVxPlus] * (cs + 1.0f) / cs : 0.0f;
        }
        if (!s.skipVeil) {
            const float g = (Pi / 2.0f - polarAngle(p)) * kRadToDegF;
            const float g2 = std::fmax(g * g, kVeilMinElevation * kVeilMinElevation);
            c->v[kCtbVeil] = E / g2;
        }
        if (NCamr > 0) {
            const Point3D cam{Camr[1].ucs.OX, Camr[1].ucs.OY, Camr[1].ucs.OZ};
            Point3D u{cam.x - P.x, cam.y - P.y, cam.z - P.z};
            const float len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
            if (len > 0.0f) {
                u = Point3D{u.x / len, u.y / len, u.z / len};
                c->v[kCtbObserver] = std::fmax(0.0f, (d.x * u.x + d.y * u.y + d.z * u.z) * E);
            }
        }
    } else if (use == kUseRoadC1 || use == kUseRoadC2) {
        const Point3D p = localFrom(F, P, s.PTST);
        // Only an emitter above the road plane lights the road as the tables describe.
        if (!(p.z > 0.0f)) return;
        Point3D sph;
        Point3D2Spherical(&p, &sph);
        const float gamma = sph.z * kRadToDegF;
        float beta = sph.y * kRadToDegF;
        if (beta > 180.0f) beta = 360.0f - beta;
        const float h2 = p.z * p.z;
        c->v[kCtbRoadStandard] = I * CoefficienteRidottoDiLuminanza(use, gamma, beta, s.Q0EN) / h2;
        for (int32_t k = 1; k <= NCamr && k <= kCamrMax; ++k) {
            const Point3D cl = localFrom(F, P, cameraPoint(Camr[static_cast<std::size_t>(k)]));
            if (!(cl.x < 0.0f)) continue;
            Point3D csph;
            Point3D2Spherical(&cl, &csph);
            const float a = csph.y * kRadToDegF - 180.0f;
            const float betaK = std::fabs(beta - a);
            c->v[kCtbRoadCamera0 + k] = CoefficienteRidottoDiLuminanza(use, gamma, betaK, s.Q0EN) * I / h2;
        }
    }
}

void CalcRadiosity_user(const Point3D *P, int32_t use, float I, float E, Contribution *c) {
    CalcRadiosity_user(TheShot, *P, use, I, E, c);
}

void CalcCRF(Contribution *c, const Sys3D *frame, const Point3D *emitterPt, const Point3D *receivingPt) {
    c->v[kCtbCrfBack] = 1.0f;
    c->v[kCtbCrfTask] = 1.0f;
    const Point3D p = localFrom(*frame, *receivingPt, *emitterPt);
    if (!(p.x >= 0.0f)) return;
    const float az = fastAtan2(p.y, p.x) * kRadToDegCrf + 90.0f;
    if (!(az >= 0.0f && az <= 180.0f)) return;
    const float delta = fastAtan2(std::sqrt(p.x * p.x + p.y * p.y), p.z) * kRadToDegCrf;
    if (!(delta >= 0.0f && delta <= kCrfMaxDelta)) return;
    const float L = CGDCLuminance(c->v[0], c->v[1], c->v[2]);
    int col = 1;
    while (col < kCrfColumns - 1 && !(delta <= float(kCrfDelta[col])))
        ++col;
    --col;
    int row = 1;
    while (row < kCrfRows - 1 && !(az <= float(kCrfAzimuth[row])))
        ++row;
    --row;
    const float d0 = float(kCrfDelta[col]), d1 = float(kCrfDelta[col + 1]);
    const float a0 = float(kCrfAzimuth[row]), a1 = float(kCrfAzimuth[row + 1]);
    const auto table = [&](const float(*t)[kCrfColumns]) {
        const float r0 = LinearInterpolation(t[row][col + 1], t[row][col], d1, d0, delta);
        const float r1 = LinearInterpolation(t[row + 1][col + 1], t[row + 1][col], d1, d0, delta);
        return LinearInterpolation(r1, r0, a1, a0, az);
    };
    c->v[kCtbCrfBack] = L * table(kCrfBackground);
    c->v[kCtbCrfTask] = L * table(kCrfTask);
}

float CoefficienteRidottoDiLuminanza(int32_t use, float gammaDeg, float betaDeg, float q0en) {
    const float(*t)[kRoadColumns] = crl[use == kUseRoadC1 ? 0 : 1];
    const float tg = std::tan(gammaDeg * kDegToRadF);
    int i = kRoadColumns - 1;
    while (i > 0 && clrB[i] > betaDeg)
        --i;
    int j = kRoadRows - 1;
    while (j > 0 && clrG[j] > tg)
        --j;
    const auto rowValue = [&](int row) {
        if (i == kRoadColumns - 1) return t[row][kRoadColumns - 1];
        return LInterpolate(&betaDeg, &clrB[i], &clrB[i + 1], &t[row][i], &t[row][i + 1]);
    };
    const float rj = rowValue(j);
    if (j == kRoadRows - 1) return q0en * rj;
    const float rj1 = rowValue(j + 1);
    return q0en * LInterpolate(&tg, &clrG[j], &clrG[j + 1], &rj, &rj1);
}

float CoefficienteRidottoDiLuminanza(int32_t use, float gammaDeg, float betaDeg) {
    return CoefficienteRidottoDiLuminanza(use, gammaDeg, betaDeg, TheShot.Q0EN);
}
