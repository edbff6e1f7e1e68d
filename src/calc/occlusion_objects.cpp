// Occlusion by parametric objects: each object type's test of a segment. Objects are opaque, so
// a test answers only whether the segment is blocked. Curved objects are not tested mini-face by
// mini-face: a quadric surface is crossed analytically, flat and column objects as a few
// polygons, vaults and strip objects as planar strips of mini-faces, each strip by the plane of
// its first mini-face. Mini-face numbers and vertex numbers are range-checked: a strip that names
// a mini-face outside the object's run is not tested.
#include "calc/calcstate.h"
#include "calc/occlusion_detail.h"
#include "elementi/faces.h"

#include <algorithm>
#include <cmath>

namespace {

// Object types with a test of their own.
constexpr int32_t kObjtFlat = 9;
constexpr int32_t kObjtVault = 10;
constexpr int32_t kObjtCrossVault = 11;
constexpr int32_t kObjtQuadric = 12;
constexpr int32_t kObjtStrips = 14;
constexpr int32_t kObjtColumns = 100000;
constexpr int32_t kObjtColumns2 = 200000;

// A segment end closer than this to the plane of a strip does not take part in the strip's test;
// a quadric's crossings within this of a segment end on the object are the surface's own points.
constexpr float kStripPlaneTol = 1.0f;  // cm
constexpr double kQuadricNearEnd = 5.0; // cm

// The run of mini-faces of an object, clipped to the table.
struct Run {
    int64_t first;
    int64_t last;
    explicit Run(const OBJT &o) : first(o.mini < 1 ? 1 : o.mini), last(o.mend > NMini ? NMini : o.mend) {}
    const MINI *at(int64_t k) const {
        return k >= first && k <= last ? &Mini[static_cast<int32_t>(k)] : nullptr;
    }
};

// The element numbers of the emitter and the receiving point lie on object o.
bool onObject(int32_t element, const OBJT &o) {
    const int64_t e = int64_t(element) - NFace;
    return e >= o.mini && e <= o.mend;
}

// A vertex picked from a mini-face of the run: which = 1..4, or kLast / kBeforeLast.
constexpr int kLast = -1;
constexpr int kBeforeLast = -2;
struct Pick {
    int64_t k;
    int which;
};

uint16_t pickVertex(const MINI &m, int which) {
    const int n = MiniVertexCount(m);
    if (which == kLast) return MiniVertex(m, n);
    if (which == kBeforeLast) return MiniVertex(m, n > 1 ? n - 1 : 1);
    return MiniVertex(m, which);
}

// The strip test: the plane test of mini-face m1 against the outline of the picked vertices, made
// only when both ends lie more than 1 cm off that plane. False when a mini-face is missing.
template <std::size_t N>
bool stripBlocks(const Run &run, int64_t m1, const Pick (&picks)[N], const Point3D &a, const Point3D &b,
                 VisQuery &q) {
    const MINI *base = run.at(m1);
    if (!base) return false;
    const float *plane = &base->ucs.ZX;
    if (Pt3DinHalfSpace(&a, plane, kStripPlaneTol) == 0 || Pt3DinHalfSpace(&b, plane, kStripPlaneTol) == 0)
        return false;
    Point3D x;
    if (!SegmentCrossing(base->ucs, a, b, &x)) return false;
    PlanePolygon poly(q.outline, base->ucs);
    for (const Pick &p : picks) {
        const MINI *m = run.at(p.k);
        if (!m) return false;
        poly.Add(pickVertex(*m, p.which));
    }
    return poly.Contains(x);
}

// A quadric surface z = sizeX x^2 + sizeY y^2 + sizeZ x y + Axy x + Rx y in the object's frame,
// within |x| <= Ry/2 and |y| <= Rz/2.
bool quadricBlocks(const OBJT &o, const Point3D &a, const Point3D &b, const VisQuery &q) {
    const bool emitterOn = onObject(q.ELST, o), receiverOn = onObject(q.ELEN, o);
    if (emitterOn && receiverOn) return false;
    Point3D la, lb;
    PtToLocal(&la, &a, &o.ucs);
    PtToLocal(&lb, &b, &o.ucs);
    const double sX = o.sizeX, sY = o.sizeY, sZ = o.sizeZ, kx = o.Axy, ky = o.Rx;
    const double halfX = o.Ry / 2.0, halfY = o.Rz / 2.0;
    const auto within = [&](double x, double y) { return std::fabs(x) <= halfX && std::fabs(y) <= halfY; };
    // A crossing near an end that lies on the object is the surface's own point.
    const auto counts = [&](double x, double y, double z) {
        const double da =
            std::sqrt((x - la.x) * (x - la.x) + (y - la.y) * (y - la.y) + (z - la.z) * (z - la.z));
        if (emitterOn) return !(da < kQuadricNearEnd);
        const double db =
            std::sqrt((x - lb.x) * (x - lb.x) + (y - lb.y) * (y - lb.y) + (z - lb.z) * (z - lb.z));
        return !(receiverOn && db < kQuadricNearEnd);
    };
    // Roots of A t^2 + B t + C = 0 in the order tried: the single root when A is 0, else
    // (sqrt(disc) - B) / 2A and then (-B - sqrt(disc)) / 2A. Returns the count (0..2).
    const auto roots = [](double A, double B, double C, double *r) -> int {
        if (A == 0.0) {
            if (B == 0.0) return 0;
            r[0] = -C / B;
            return 1;
        }
        const double disc = B * B - 4.0 * A * C;
        if (!(disc >= 0.0)) return 0;
        const double s = std::sqrt(disc);
        r[0] = (s - B) / (2.0 * A);
        r[1] = (-B - s) / (2.0 * A);
        return 2;
    };

    if (la.x != lb.x) {
        // The line as y = s x + t, z = u x + w.
        const double s = (double(lb.y) - la.y) / (double(lb.x) - la.x), t = la.y - s * la.x;
        const double u = (double(lb.z) - la.z) / (double(lb.x) - la.x), w = la.z - u * la.x;
        const double A = sX + sY * s * s + sZ * s;
        const double B = 2.0 * sY * s * t + sZ * t + kx + ky * s - u;
        const double C = sY * t * t + ky * t - w;
        const double lo = std::fmin(la.x, lb.x) + kQuadricNearEnd,
                     hi = std::fmax(la.x, lb.x) - kQuadricNearEnd;
        double r[2];
        const int n = roots(A, B, C, r);
        for (int i = 0; i < n; ++i) {
            const double x = r[i], y = s * x + t, z = u * x + w;
            if (x >= lo && x <= hi && within(x, y) && counts(x, y, z)) return true;
        }
        return false;
    }
    if (la.y != lb.y) {
        // x fixed; the line as z = u y + w.
        const double x = la.x;
        const double u = (double(lb.z) - la.z) / (double(lb.y) - la.y), w = la.z - u * la.y;
        const double A = sY, B = ky + sZ * x - u, C = x * (sX * x + kx) - w;
        const double lo = std::fmin(la.y, lb.y) + kQuadricNearEnd,
                     hi = std::fmax(la.y, lb.y) - kQuadricNearEnd;
        double r[2];
        const int n = roots(A, B, C, r);
        for (int i = 0; i < n; ++i) {
            const double y = r[i], z = u * y + w;
            if (y >= lo && y <= hi && within(x, y) && counts(x, y, z)) return true;
        }
        return false;
    }
    // A vertical segment: the crossing is the surface's height there.
    const double x = la.x, y = la.y;
    const double z = HyPar_Z(&o, la.x, la.y);
    const double lo = std::fmin(la.z, lb.z) + kQuadricNearEnd, hi = std::fmax(la.z, lb.z) - kQuadricNearEnd;
    return z >= lo && z <= hi && within(x, y) && counts(x, y, z);
}

// A flat object as one polygon in the plane of its first mini-face: the first vertex, the second
// vertex of each mini-face of the first row, and with an inner edge (Rd not 0) the third vertex
// of the last mini-face and the fourth vertices of the last row backwards.
bool flatBlocks(const OBJT &o, const Run &run, const Point3D &a, const Point3D &b, VisQuery &q) {
    if (onObject(q.ELST, o) || onObject(q.ELEN, o)) return false;
    const MINI *base = run.at(o.mini);
    if (!base) return false;
    Point3D x;
    if (!SegmentCrossing(base->ucs, a, b, &x)) return false;
    const int64_t n = o.nxy;
    PlanePolygon poly(q.outline, base->ucs);
    poly.Add(base->n1);
    for (int64_t i = 0; i < n; ++i) {
        const MINI *m = run.at(o.mini + i);
        if (!m) return false;
        poly.Add(m->n2);
    }
    if (o.Rd != 0.0f) {
        const int64_t k = o.mini + int64_t(o.nz) * n - 1;
        const MINI *last = run.at(k);
        if (!last) return false;
        poly.Add(last->n3);
        for (int64_t i = 0; i < n; ++i) {
            const MINI *m = run.at(k - i);
            if (!m) return false;
            poly.Add(m->n4);
        }
    }
    return poly.Contains(x);
}

// Vaults (types 10 and 11) as rings of strips along their length and strips across.
bool vaultBlocks(const OBJT &o, const Run &run, const Point3D &a, const Point3D &b, VisQuery &q) {
    const bool vault = o.type == kObjtVault;
    const int64_t n = o.nxy, nz = o.nz;
    // Every strip names a mini-face of the run, so a damaged record cannot make more strips than
    // the run has mini-faces.
    const int64_t runLength = run.last - run.first + 1;
    const int64_t rings =
        std::min(runLength, vault ? static_cast<int64_t>(std::trunc(double(nz) / 2.0 - 1.0)) : nz - 1);
    const int64_t across = std::min(runLength, static_cast<int64_t>(std::trunc(double(n - 2) / 2.0)));
    for (int64_t g = 0; g < rings; ++g) {
        int64_t m1 = o.mini + g * n, m2 = m1 + n - 1;
        const Pick start[8] = {{m1, 3},     {m1, 2},     {m2, kLast}, {m2, kBeforeLast},
                               {m2 - g, 2}, {m2 - g, 1}, {m1 + g, 1}, {m1 + g, 3}};
        if (stripBlocks(run, m1, start, a, b, q)) return true;
        if (!vault) continue;
        m1 = o.mend - g * n;
        m2 = m1 - n + 1;
        const Pick end[8] = {{m1, 3},     {m1, 2},     {m2, kLast}, {m2, kBeforeLast},
                             {m2 + g, 2}, {m2 + g, 1}, {m1 - g, 1}, {m1 - g, 3}};
        if (stripBlocks(run, m1, end, a, b, q)) return true;
    }
    for (int64_t g = 0; g < across; ++g) {
        const bool first = g == 0;
        int64_t m1 = o.mini + g + 1, m2 = m1 + (nz - 3) * n;
        const Pick side1[8] = {{m1, first ? 1 : 3}, {m1, first ? 2 : 4}, {m2, first ? 3 : 2},
                               {m2, first ? 1 : 3}, {m2 - g * n, 1},     {m2 - g * n, 2},
                               {m1 + g * n, 3},     {m1 + g * n, 1}};
        if (stripBlocks(run, m1, side1, a, b, q)) return true;
        m1 = o.mini + n - g - 2;
        m2 = m1 + (nz - 3) * n;
        if (vault) {
            const Pick side2[8] = {{m1, first ? 1 : 3}, {m1, first ? 3 : 2}, {m2, first ? 2 : 4},
                                   {m2, first ? 1 : 3}, {m2 - g * n, 1},     {m2 - g * n, 3},
                                   {m1 + g * n, 2},     {m1 + g * n, 1}};
            if (stripBlocks(run, m1, side2, a, b, q)) return true;
        } else {
            const Pick side2[4] = {
                {m1, first ? 1 : 3}, {m1, first ? 3 : 2}, {m1 + g * n, 2}, {m1 + g * n, 1}};
            if (stripBlocks(run, m1, side2, a, b, q)) return true;
        }
    }
    return false;
}

// Type 14 as four runs of four-point strips.
bool stripObjectBlocks(const OBJT &o, const Run &run, const Point3D &a, const Point3D &b, VisQuery &q) {
    const int64_t n = o.nxy;
    const int64_t K =
        std::min(run.last - run.first + 1, static_cast<int64_t>(std::trunc(double(n) / 2.0 - 1.0)));
    for (int64_t g = 0; g < K; ++g) {
        int64_t m1 = o.mini + 1 + (n + 1) * g, m2 = m1 + n - 3 - 2 * g;
        const Pick run1[4] = {{m1, 1}, {m2, 1}, {m2, 2}, {m1, 3}};
        if (stripBlocks(run, m1, run1, a, b, q)) return true;
        m1 = o.mend - 1 - (n + 1) * g;
        m2 = m1 - n + 3 + 2 * g;
        const Pick run2[4] = {{m1, 1}, {m2, 1}, {m2, 2}, {m1, 3}};
        if (stripBlocks(run, m1, run2, a, b, q)) return true;
        m1 = o.mini + (n + 1) * g;
        m2 = o.mend - (n - 1) * g - n + 1;
        const Pick run3[4] = {{m1, 1}, {m2, 1}, {m2, 2}, {m1, 3}};
        if (stripBlocks(run, m1, run3, a, b, q)) return true;
        m1 = o.mini + n - 1 + (n - 1) * g;
        m2 = o.mend - (n + 1) * g;
        const Pick run4[4] = {{m1, 1}, {m2, 1}, {m2, 3}, {m1, 2}};
        if (stripBlocks(run, m1, run4, a, b, q)) return true;
    }
    return false;
}

// Column objects: one flat polygon per column j, from the column's first mini-face to its last;
// a column holding the emitter or the receiving point is skipped.
bool columnsBlock(const OBJT &o, const Run &run, const Point3D &a, const Point3D &b, VisQuery &q) {
    const int64_t n = o.nxy;
    if (n <= 0) return false;
    const auto column = [&](int32_t element) -> int64_t {
        return onObject(element, o) ? (int64_t(element) - NFace - o.mini) % n : -1;
    };
    const int64_t emitterColumn = column(q.ELST), receiverColumn = column(q.ELEN);
    const int64_t columns = std::min(n, run.last - run.first + 1);
    for (int64_t j = 0; j < columns; ++j) {
        if (j == emitterColumn || j == receiverColumn) continue;
        const MINI *top = run.at(o.mini + j);
        const MINI *bottom = run.at(o.mini + (int64_t(o.nz) - 1) * n + j);
        if (!top || !bottom) continue;
        Point3D x;
        if (!SegmentCrossing(top->ucs, a, b, &x)) continue;
        PlanePolygon poly(q.outline, top->ucs);
        poly.Add(top->n1);
        poly.Add(top->n2);
        if (o.Rd != 0.0f) poly.Add(bottom->n3);
        poly.Add(bottom->n4);
        if (poly.Contains(x)) return true;
    }
    return false;
}

} // namespace

uint16_t MiniVertex(const MINI &m, int i) {
    switch (i) {
    case 1:
        return m.n1;
    case 2:
        return m.n2;
    case 3:
        return m.n3;
    case 4:
        return m.n4;
    default:
        return i >= 5 && i <= 9 ? m.n5_9[i - 5] : 0;
    }
}

int MiniVertexCount(const MINI &m) {
    return m.n0 < 1 ? 1 : (m.n0 > 9 ? 9 : m.n0);
}

bool OcclusionObjtWhole(const OBJT &o) {
    switch (o.type) {
    case kObjtFlat:
    case kObjtVault:
    case kObjtCrossVault:
    case kObjtQuadric:
    case kObjtStrips:
    case kObjtColumns:
    case kObjtColumns2:
        return true;
    default:
        return false;
    }
}

bool OcclusionObjtCandidate(int32_t o, const Point3D &a, const Point3D &b, bool useBoxes) {
    const OBJT &obj = Objt[o];
    if (ObjtUse(obj) != kUseReflecting || obj.vis == 0) return false;
    if (useBoxes) {
        const BOX3D &bx = box[static_cast<std::size_t>(NFace + o)];
        if (!IntersectBox3D(&a, &b, &bx.min, &bx.max)) return false;
    }
    return true;
}

bool OcclusionMiniBlocks(int32_t m, const Point3D &a, const Point3D &b, const VisQuery &q,
                         std::vector<Point3D> &outline) {
    const int32_t element = NFace + m;
    if (element == q.ELST || element == q.ELEN) return false;
    return MiniPlaneTest(m, a, b, outline);
}

bool OcclusionObjtBlocks(int32_t o, const Point3D &a, const Point3D &b, VisQuery &q, bool useBoxes) {
    if (!OcclusionObjtCandidate(o, a, b, useBoxes)) return false;
    const OBJT &obj = Objt[o];
    const Run run(obj);
    switch (obj.type) {
    case kObjtQuadric:
        return quadricBlocks(obj, a, b, q);
    case kObjtFlat:
        return flatBlocks(obj, run, a, b, q);
    case kObjtVault:
    case kObjtCrossVault:
        return vaultBlocks(obj, run, a, b, q);
    case kObjtStrips:
        return stripObjectBlocks(obj, run, a, b, q);
    case kObjtColumns:
    case kObjtColumns2:
        return columnsBlock(obj, run, a, b, q);
    default:
        for (int64_t m = run.last; m >= run.first; --m)
            if (OcclusionMiniBlocks(static_cast<int32_t>(m), a, b, q, q.outline)) return true;
        return false;
    }
}
