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
#include <cfloat>
#include <cmath>

namespace {

// Object types (OBJT.type) with a test of their own: a flat annulus sector, the two cross-vault
// forms, a quadric surface, a dish, and the two column forms.
constexpr int32_t kTypeAnnulus = 9;
constexpr int32_t kTypeCross = 10;
constexpr int32_t kTypeCross2 = 11;
constexpr int32_t kTypeQuadric = 12;
constexpr int32_t kTypeDish = 14;
constexpr int32_t kTypeColumns = 100000;
constexpr int32_t kTypeColumns2 = 200000;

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

// One planar polygon of an object's test: tested in the plane of its base mini-face against the
// outline through its vertices. A strip is tested only when both segment ends lie more than 1 cm
// off that plane; a column's polygon (column >= 0) is skipped when the emitter or the receiving
// point lies on that column.
struct ObjtPolygon {
    const MINI *base;
    const std::vector<uint16_t> &ids;
    bool strip;
    int64_t column;
};

// Fills ids with the picked vertices; false when a pick names a mini-face outside the run.
template <std::size_t N> bool gather(const Run &run, const Pick (&picks)[N], std::vector<uint16_t> &ids) {
    ids.clear();
    for (const Pick &p : picks) {
        const MINI *m = run.at(p.k);
        if (!m) return false;
        ids.push_back(pickVertex(*m, p.which));
    }
    return true;
}

// A flat object as one polygon in the plane of its first mini-face: the first vertex, the second
// vertex of each mini-face of the first row, and with an inner edge (Rd not 0) the third vertex
// of the last mini-face and the fourth vertices of the last row backwards.
template <class F> bool flatPolygons(const OBJT &o, const Run &run, std::vector<uint16_t> &ids, F &&f) {
    const MINI *base = run.at(o.mini);
    if (!base) return false;
    const int64_t n = o.nxy;
    ids.clear();
    ids.push_back(base->n1);
    for (int64_t i = 0; i < n; ++i) {
        const MINI *m = run.at(o.mini + i);
        if (!m) return false;
        ids.push_back(m->n2);
    }
    if (o.Rd != 0.0f) {
        const int64_t k = o.mini + int64_t(o.nz) * n - 1;
        const MINI *last = run.at(k);
        if (!last) return false;
        ids.push_back(last->n3);
        for (int64_t i = 0; i < n; ++i) {
            const MINI *m = run.at(k - i);
            if (!m) return false;
            ids.push_back(m->n4);
        }
    }
    return f(ObjtPolygon{base, ids, false, -1});
}

// Vaults (types 10 and 11) as rings of strips along their length and strips across.
template <class F> bool vaultPolygons(const OBJT &o, const Run &run, std::vector<uint16_t> &ids, F &&f) {
    const bool vault = o.type == kTypeCross;
    const int64_t n = o.nxy, nz = o.nz;
    // Every strip names a mini-face of the run, so a damaged record cannot make more strips than
    // the run has mini-faces.
    const int64_t runLength = run.last - run.first + 1;
    const int64_t rings =
        std::min(runLength, vault ? static_cast<int64_t>(std::trunc(double(nz) / 2.0 - 1.0)) : nz - 1);
    const int64_t across = std::min(runLength, static_cast<int64_t>(std::trunc(double(n - 2) / 2.0)));
    const auto strip = [&](int64_t m1, const auto &picks) {
        const MINI *base = run.at(m1);
        return base && gather(run, picks, ids) && f(ObjtPolygon{base, ids, true, -1});
    };
    for (int64_t g = 0; g < rings; ++g) {
        int64_t m1 = o.mini + g * n, m2 = m1 + n - 1;
        const Pick start[8] = {{m1, 3},     {m1, 2},     {m2, kLast}, {m2, kBeforeLast},
                               {m2 - g, 2}, {m2 - g, 1}, {m1 + g, 1}, {m1 + g, 3}};
        if (strip(m1, start)) return true;
        if (!vault) continue;
        m1 = o.mend - g * n;
        m2 = m1 - n + 1;
        const Pick end[8] = {{m1, 3},     {m1, 2},     {m2, kLast}, {m2, kBeforeLast},
                             {m2 + g, 2}, {m2 + g, 1}, {m1 - g, 1}, {m1 - g, 3}};
        if (strip(m1, end)) return true;
    }
    for (int64_t g = 0; g < across; ++g) {
        const bool first = g == 0;
        int64_t m1 = o.mini + g + 1, m2 = m1 + (nz - 3) * n;
        const Pick side1[8] = {{m1, first ? 1 : 3}, {m1, first ? 2 : 4}, {m2, first ? 3 : 2},
                               {m2, first ? 1 : 3}, {m2 - g * n, 1},     {m2 - g * n, 2},
                               {m1 + g * n, 3},     {m1 + g * n, 1}};
        if (strip(m1, side1)) return true;
        m1 = o.mini + n - g - 2;
        m2 = m1 + (nz - 3) * n;
        if (vault) {
            const Pick side2[8] = {{m1, first ? 1 : 3}, {m1, first ? 3 : 2}, {m2, first ? 2 : 4},
                                   {m2, first ? 1 : 3}, {m2 - g * n, 1},     {m2 - g * n, 3},
                                   {m1 + g * n, 2},     {m1 + g * n, 1}};
            if (strip(m1, side2)) return true;
        } else {
            const Pick side2[4] = {
                {m1, first ? 1 : 3}, {m1, first ? 3 : 2}, {m1 + g * n, 2}, {m1 + g * n, 1}};
            if (strip(m1, side2)) return true;
        }
    }
    return false;
}

// Type 14 as four runs of four-point strips.
template <class F> bool stripPolygons(const OBJT &o, const Run &run, std::vector<uint16_t> &ids, F &&f) {
    const int64_t n = o.nxy;
    const int64_t K =
        std::min(run.last - run.first + 1, static_cast<int64_t>(std::trunc(double(n) / 2.0 - 1.0)));
    const auto strip = [&](int64_t m1, int64_t m2, int third, int fourth) {
        const Pick picks[4] = {{m1, 1}, {m2, 1}, {m2, third}, {m1, fourth}};
        const MINI *base = run.at(m1);
        return base && gather(run, picks, ids) && f(ObjtPolygon{base, ids, true, -1});
    };
    for (int64_t g = 0; g < K; ++g) {
        int64_t m1 = o.mini + 1 + (n + 1) * g;
        if (strip(m1, m1 + n - 3 - 2 * g, 2, 3)) return true;
        m1 = o.mend - 1 - (n + 1) * g;
        if (strip(m1, m1 - n + 3 + 2 * g, 2, 3)) return true;
        if (strip(o.mini + (n + 1) * g, o.mend - (n - 1) * g - n + 1, 2, 3)) return true;
        if (strip(o.mini + n - 1 + (n - 1) * g, o.mend - (n + 1) * g, 3, 2)) return true;
    }
    return false;
}

// Column objects: one flat polygon per column j, from the column's first mini-face to its last.
template <class F> bool columnPolygons(const OBJT &o, const Run &run, std::vector<uint16_t> &ids, F &&f) {
    const int64_t n = std::min<int64_t>(o.nxy, run.last - run.first + 1);
    for (int64_t j = 0; j < n; ++j) {
        const MINI *top = run.at(o.mini + j);
        const MINI *bottom = run.at(o.mini + (int64_t(o.nz) - 1) * o.nxy + j);
        if (!top || !bottom) continue;
        ids.clear();
        ids.push_back(top->n1);
        ids.push_back(top->n2);
        if (o.Rd != 0.0f) ids.push_back(bottom->n3);
        ids.push_back(bottom->n4);
        if (f(ObjtPolygon{top, ids, false, j})) return true;
    }
    return false;
}

// Every polygon of the test of a flat, vault, strip or column object, until f returns true.
template <class F> bool forEachPolygon(const OBJT &o, const Run &run, std::vector<uint16_t> &ids, F &&f) {
    switch (o.type) {
    case kTypeAnnulus:
        return flatPolygons(o, run, ids, f);
    case kTypeCross:
    case kTypeCross2:
        return vaultPolygons(o, run, ids, f);
    case kTypeDish:
        return stripPolygons(o, run, ids, f);
    case kTypeColumns:
    case kTypeColumns2:
        return columnPolygons(o, run, ids, f);
    default:
        return false;
    }
}

// The polygon tests of object o against segment a-b.
bool polygonsBlock(const OBJT &o, const Run &run, const Point3D &a, const Point3D &b, VisQuery &q) {
    if (o.type == kTypeAnnulus && (onObject(q.ELST, o) || onObject(q.ELEN, o))) return false;
    // The columns holding the emitter and the receiving point (-1: none).
    int64_t emitterColumn = -1, receiverColumn = -1;
    if ((o.type == kTypeColumns || o.type == kTypeColumns2) && o.nxy > 0) {
        if (onObject(q.ELST, o)) emitterColumn = (int64_t(q.ELST) - NFace - o.mini) % o.nxy;
        if (onObject(q.ELEN, o)) receiverColumn = (int64_t(q.ELEN) - NFace - o.mini) % o.nxy;
    }
    return forEachPolygon(o, run, q.ids, [&](const ObjtPolygon &p) {
        if (p.column >= 0 && (p.column == emitterColumn || p.column == receiverColumn)) return false;
        const float *plane = &p.base->ucs.ZX;
        if (p.strip && (Pt3DinHalfSpace(&a, plane, kStripPlaneTol) == 0 ||
                        Pt3DinHalfSpace(&b, plane, kStripPlaneTol) == 0))
            return false;
        Point3D x;
        if (!SegmentCrossing(p.base->ucs, a, b, &x)) return false;
        PlanePolygon poly(q.outline, p.base->ucs);
        for (uint16_t id : p.ids)
            poly.Add(id);
        return poly.Contains(x);
    });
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

// The box of a quadric surface's part within its limits: |x| <= Ry/2, |y| <= Rz/2 and |z| at most
// the sum of the height function's terms' largest magnitudes there, in world coordinates.
void quadricReach(const OBJT &o, BOX3D *out) {
    const double X = std::fabs(o.Ry) / 2.0, Y = std::fabs(o.Rz) / 2.0;
    const double Z = std::fabs(o.sizeX) * X * X + std::fabs(o.sizeY) * Y * Y + std::fabs(o.sizeZ) * X * Y +
                     std::fabs(o.Axy) * X + std::fabs(o.Rx) * Y;
    if (!(X <= FLT_MAX && Y <= FLT_MAX && Z <= FLT_MAX)) {
        *out = BOX3D{{-FLT_MAX, -FLT_MAX, -FLT_MAX}, {FLT_MAX, FLT_MAX, FLT_MAX}};
        return;
    }
    for (int c = 0; c < 8; ++c) {
        Point3D p;
        Sys3DApply(&o.ucs, float(c & 1 ? X : -X), float(c & 2 ? Y : -Y), float(c & 4 ? Z : -Z), &p);
        WidenBox(out, p);
    }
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
    case kTypeAnnulus:
    case kTypeCross:
    case kTypeCross2:
    case kTypeQuadric:
    case kTypeDish:
    case kTypeColumns:
    case kTypeColumns2:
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
    if (obj.type == kTypeQuadric) return quadricBlocks(obj, a, b, q);
    if (OcclusionObjtWhole(obj)) return polygonsBlock(obj, run, a, b, q);
    for (int64_t m = run.last; m >= run.first; --m)
        if (OcclusionMiniBlocks(static_cast<int32_t>(m), a, b, q, q.outline)) return true;
    return false;
}

void ObjtReachBox(int32_t o, BOX3D *out) {
    *out = EmptyBox();
    const OBJT &obj = Objt[o];
    if (obj.type == kTypeQuadric) {
        quadricReach(obj, out);
        return;
    }
    std::vector<uint16_t> ids;
    forEachPolygon(obj, Run(obj), ids, [&](const ObjtPolygon &p) {
        WidenByPlaneRect(out, p.base->ucs, p.ids.data(), static_cast<int>(p.ids.size()));
        return false;
    });
}

void MiniReachBox(int32_t m, BOX3D *out) {
    *out = EmptyBox();
    const MINI &mf = Mini[m];
    uint16_t ids[9];
    const int n = MiniVertexCount(mf);
    for (int k = 1; k <= n; ++k)
        ids[k - 1] = MiniVertex(mf, k);
    WidenByPlaneRect(out, mf.ucs, ids, n);
}
