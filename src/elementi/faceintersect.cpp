// Face intersections (see the header): the arches of the vault-like objects read from their runs,
// the fitting of a face outline to them, and the click of the line-to-face tool.
#include "elementi/faceintersect.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "shell/alerts.h"
#include "view/view.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// A rewritten outline may leave the face's plane by this much (cm).
constexpr float kPlaneTolerance = 2.0f;
// A moved end farther out than this (cm) is no usable point: the line ran almost parallel.
constexpr float kFarthestPoint = 1.0e7f;

int32_t refuse() {
    SysBeep();
    return 0;
}

// An arch of an object: its chord's ends P and Q and its interior points from P towards Q (world
// point numbers).
struct Arch {
    int32_t P = 0, Q = 0;
    std::vector<int32_t> inner;
};

// Reads the arches of one object from its run. Every mini-face position is checked against the
// run first: a record from a file may name anything.
class ArchReader {
public:
    explicit ArchReader(const OBJT &o) : o_(o) {}

    // Vertex k (1..4) of the mini-face at position m of the table; ok() is false once any read fell
    // outside the object's run, and the reading loops stop there, so that counts from a damaged
    // record never make them run past the run's length.
    int32_t v(int64_t m, int k) {
        if (m < o_.mini || m > o_.mend) {
            ok_ = false;
            return 0;
        }
        const MINI &r = Mini[static_cast<int32_t>(m)];
        return k == 1 ? r.n1 : k == 2 ? r.n2 : k == 3 ? r.n3 : r.n4;
    }
    bool ok() const { return ok_; }

    // The arch at the start of the run of a ring-built object (sphere, cylinder family, dome): the
    // base ring; the end arch: the top ring.
    Arch RingStart() {
        const int64_t r = o_.mini, nxy = o_.nxy;
        Arch a{v(r, 1), v(r + nxy - 1, 2), {}};
        for (int64_t m = r; ok_ && m <= r + nxy - 2; ++m)
            a.inner.push_back(v(m, 2));
        return a;
    }
    Arch RingEnd() {
        const int64_t s = o_.mini + int64_t(o_.nz - 1) * o_.nxy, nxy = o_.nxy;
        Arch a{v(s, 4), v(s + nxy - 1, 3), {}};
        for (int64_t m = s; ok_ && m <= s + nxy - 2; ++m)
            a.inner.push_back(v(m, 3));
        return a;
    }

    // The four side arches of a cross vault, from the raster of its run: A along the side y = 0
    // (the first row), B along y = sizeY (the last row), C along x = 0 (the first mini-face of each
    // row) and D along x = sizeX (the last of each row). Each arch: the points on the side up to
    // the middle, the middle (the crown of the side arch), the points after it.
    Arch SideA() {
        const int64_t r = o_.mini, nxy = o_.nxy, h = half();
        Arch a{v(r + 1, 1), v(r + nxy - 1, 2), {}};
        for (int64_t m = r + 2; ok_ && m <= r + h; ++m)
            a.inner.push_back(v(m, 3));
        a.inner.push_back(v(r + h + 1, 2));
        for (int64_t m = r + h + 1; ok_ && m <= r + nxy - 3; ++m)
            a.inner.push_back(v(m, 3));
        return a;
    }
    Arch SideB() {
        const int64_t nz = o_.nz, h = half(), s = o_.mend - nz + 2;
        Arch a{v(s, 1), v(s + nz - 3, 1), {}};
        for (int64_t m = s + 1; ok_ && m <= s + h - 1; ++m)
            a.inner.push_back(v(m, 3));
        a.inner.push_back(v(s + h - 1, 2));
        for (int64_t m = s + h; ok_ && m <= s + nz - 4; ++m)
            a.inner.push_back(v(m, 3));
        return a;
    }
    // The column arches step from row to row by nz mini-faces. The same interior points serve every
    // way the chord can lie in the outline.
    Arch SideC() {
        const int64_t r = o_.mini;
        return Column(r, 3, o_.mend - o_.nz + 2, 1, r, r + int64_t(o_.nz) * (half() - 1));
    }
    Arch SideD() {
        const int64_t d = o_.mini + o_.nz - 1;
        return Column(d, 2, o_.mend, 3, d, d + int64_t(o_.nz) * half());
    }

private:
    int64_t half() const { return static_cast<int64_t>(std::trunc(o_.nxy / 2.0 - 1)); }

    Arch Column(int64_t pAt, int pk, int64_t qAt, int qk, int64_t base, int64_t middle) {
        const int64_t nz = o_.nz, h = half();
        Arch a{v(pAt, pk), v(qAt, qk), {}};
        for (int64_t t = 1; ok_ && t <= h - 1; ++t)
            a.inner.push_back(v(base + nz * t, 3));
        a.inner.push_back(v(middle, 2));
        for (int64_t t = h; ok_ && t <= o_.nxy - 4; ++t)
            a.inner.push_back(v(base + nz * t, 3));
        return a;
    }

    const OBJT &o_;
    bool ok_ = true;
};

bool samePoint(int32_t a, int32_t b) {
    return EqualPt3D(&PtWd[std::size_t(a)], &PtWd[std::size_t(b)]) != 0;
}

// Inserts the arch into the outline (vertex numbers, positions 0..n-1) where its chord is an edge;
// false, with the outline unchanged, when it is not.
bool insertArch(std::vector<int32_t> &outline, const Arch &a) {
    const auto n = static_cast<int32_t>(outline.size());
    int32_t k = -1; // the last vertex equal to P
    for (int32_t i = 0; i < n; ++i)
        if (samePoint(outline[std::size_t(i)], a.P)) k = i;
    if (k < 0) return false;
    const auto at = [&](int32_t i) { return outline.begin() + i; };
    if (k < n - 1 && samePoint(outline[std::size_t(k + 1)], a.Q)) { // P, I1 .. Im, Q
        outline.insert(at(k + 1), a.inner.begin(), a.inner.end());
    } else if (k > 0 && samePoint(outline[std::size_t(k - 1)], a.Q)) { // Q, Im .. I1, P
        outline.insert(at(k), a.inner.rbegin(), a.inner.rend());
    } else if (k == n - 1 && samePoint(outline[0], a.Q)) { // P last, Q first: I1 .. Im after P
        outline.insert(outline.end(), a.inner.begin(), a.inner.end());
    } else if (k == 0 && samePoint(outline[std::size_t(n - 1)], a.Q)) { // P first, Q last: Im .. I1 before P
        outline.insert(outline.begin(), a.inner.rbegin(), a.inner.rend());
    } else {
        return false;
    }
    return true;
}

bool isPoint(int32_t p) {
    return p >= 1 && p <= NPunt;
}

} // namespace

int32_t IntersectFace2Objt(int32_t f, int32_t o) {
    if (f < 1 || f > NFace || o < 1 || o > NObjt || !ObjtRunUsable(o)) return refuse();
    FACE &face = Face[f];
    const int n = face.vertices[0];
    if (n < 3 || n > kFaceMaxVertices || !ValidPtList(face.vertices, n)) return refuse();
    const OBJT &obj = Objt[o];
    ArchReader read(obj);
    // The arches to try, in order; whether a failed match still rewrites the face.
    std::vector<Arch (ArchReader::*)()> arches;
    bool noMatchRewrites = true;
    switch (obj.type) {
    case kObjtSphere:
    case kObjtBarrel:
    case kObjtCone:
    case kObjtDome:
        arches.push_back(&ArchReader::RingStart);
        if (obj.type == kObjtBarrel || obj.Rd != 0) arches.push_back(&ArchReader::RingEnd);
        break;
    case kObjtCross:
        arches = {&ArchReader::SideA, &ArchReader::SideB, &ArchReader::SideC, &ArchReader::SideD};
        break;
    case kObjtCross2:
        arches = {&ArchReader::SideA};
        noMatchRewrites = false;
        break;
    default:
        return refuse();
    }
    // The interior points of an arch: m of them (side B of a cross vault counts them on nz, which
    // equals nxy on every built vault). An outline they would take past its capacity is refused
    // before any arch is read, and so are counts that no builder makes.
    const bool ring = obj.type != kObjtCross && obj.type != kObjtCross2;
    const int64_t m = static_cast<int64_t>(obj.nxy) - (ring ? 1 : 3);
    if (m < 0 || obj.nz < 1 || n + m > kFaceMaxVertices) return refuse();
    std::vector<int32_t> outline(face.vertices + 1, face.vertices + 1 + n);
    bool matched = false;
    for (auto arch : arches) {
        const Arch a = (read.*arch)();
        if (!read.ok() || !isPoint(a.P) || !isPoint(a.Q)) return refuse();
        for (int32_t p : a.inner)
            if (!isPoint(p)) return refuse();
        if (n + static_cast<int64_t>(a.inner.size()) > kFaceMaxVertices) return refuse();
        if (insertArch(outline, a)) {
            matched = true;
            break;
        }
    }
    if (!matched && !noMatchRewrites) return refuse();
    for (int32_t p : outline)
        if (Pt3DinHalfSpace(&PtWd[std::size_t(p)], &face.ucs.ZX, kPlaneTolerance) != 0) return refuse();
    face.vertices[0] = static_cast<uint16_t>(outline.size());
    for (std::size_t k = 0; k < outline.size(); ++k)
        face.vertices[k + 1] = static_cast<uint16_t>(outline[k]);
    return 1;
}

int32_t FitSelectedFaces2Objt() {
    if (ActiveCount(kKindObjt) != 1 || ActiveCount(kKindFace) < 1) return 0;
    if (EraseVectors() != 1) return 0;
    SaveUndoFile();
    const int32_t o = actO[1];
    int32_t fitted = 0;
    for (int32_t k = 1; k <= actF[0]; ++k)
        fitted += IntersectFace2Objt(actF[std::size_t(k)], o);
    DeletePts();
    MaskLayerZone();
    FileToSave(1);
    DrawView(View, 1);
    return fitted;
}

// ---- The line-to-face tool ----

namespace {

// Where the line through points a and b meets the plane of sys, when it does at a usable place.
std::optional<Point3D> meetPlane(int32_t a, int32_t b, const Sys3D &sys) {
    Point3D out;
    if (!TrimLine(&PtWd[std::size_t(a)], &PtWd[std::size_t(b)], &sys, &out)) return std::nullopt;
    if (!FinitePt3D(out) || !(std::fabs(out.x) <= kFarthestPoint && std::fabs(out.y) <= kFarthestPoint &&
                              std::fabs(out.z) <= kFarthestPoint))
        return std::nullopt;
    return out;
}

bool nearSegment(const Point3D &pick, int32_t a, int32_t b) {
    return _PtInRgnLineView(&pick, a, b) != 0;
}

int64_t screenDist2(int32_t p, Point pick) {
    const Point q = Pt2D[std::size_t(p)];
    const int64_t dh = q.h - pick.h, dv = q.v - pick.v;
    return dh * dh + dv * dv;
}

// The moving end *slot takes the point where the line through it and `fixed` meets the plane,
// unless that point is `fixed` itself. 1 moved, 0 left, -1 no room for the point.
int32_t moveEnd(int32_t moving, int32_t fixed, const Sys3D &plane, uint16_t *slot16, int32_t *slot32) {
    const std::optional<Point3D> at = meetPlane(fixed, moving, plane);
    if (!at || EqualPt3D(&*at, &PtWd[std::size_t(fixed)])) return 0;
    PointReserve reserve(1);
    if (!reserve.ok()) return -1;
    const int32_t p = IndexOfPt3D(*at);
    if (p == 0) return -1;
    if (slot16) *slot16 = static_cast<uint16_t>(p);
    if (slot32) *slot32 = p;
    return 1;
}

} // namespace

int32_t IntersectLine2FaceAt(int32_t f, Point pick) {
    if (f < 1 || f > NFace) return 0;
    const Sys3D plane = Face[f].ucs;
    const Point3D m{static_cast<float>(pick.h), static_cast<float>(pick.v), 0.0f};
    bool changed = false;

    for (int32_t i = NLin_; i >= 1; --i) {
        LINE &l = Lin_[i];
        if (!l.vis || !ValidPtIndex(l.n0) || !ValidPtIndex(l.n1) || !nearSegment(m, l.n0, l.n1)) continue;
        const bool first = screenDist2(l.n0, pick) < screenDist2(l.n1, pick);
        const int32_t r =
            first ? moveEnd(l.n0, l.n1, plane, nullptr, &l.n0) : moveEnd(l.n1, l.n0, plane, nullptr, &l.n1);
        if (r < 0) return 0;
        changed = changed || r > 0;
        break;
    }

    for (int32_t i = NPlin; i >= 1; --i) {
        PLIN &p = Plin[i];
        const int n = p.vertices[0];
        if (!p.vis || n < 2 || n > kPlinMaxVertices || !ValidPtList(p.vertices, n)) continue;
        int32_t r;
        if (nearSegment(m, p.vertices[1], p.vertices[2]))
            r = moveEnd(p.vertices[1], p.vertices[2], plane, &p.vertices[1], nullptr);
        else if (nearSegment(m, p.vertices[n - 1], p.vertices[n]))
            r = moveEnd(p.vertices[n], p.vertices[n - 1], plane, &p.vertices[n], nullptr);
        else
            continue;
        if (r < 0) return 0;
        changed = changed || r > 0;
        break;
    }

    for (int32_t i = NSorg; i >= 1; --i) {
        const SORG &s = Sorg[i];
        if (!s.vis || !ValidPtIndex(s.Bn0) || !ValidPtIndex(s.Bn1) || !ValidPtIndex(s.Bn2) ||
            !nearSegment(m, s.Bn0, s.Bn1))
            continue;
        const std::optional<Point3D> aim = meetPlane(s.Bn0, s.Bn1, plane);
        if (aim && !EqualPt3D(&*aim, &PtWd[std::size_t(s.Bn0)]) &&
            !EqualPt3D(&*aim, &PtWd[std::size_t(s.Bn2)]) && !EqualPt3D(&*aim, &PtWd[std::size_t(s.Bn1)])) {
            PointReserve reserve(1);
            if (!reserve.ok()) return 0;
            // The rebuild renumbers the luminaire's body mini-faces, to which the results belong.
            if (EraseVectors() == 1) changed = ReaimSorg(i, *aim) != 0 || changed;
        }
        break;
    }

    if (changed) {
        MaskLayerZone();
        FileToSave(1);
        DrawView(View, 1);
    }
    return 1;
}
