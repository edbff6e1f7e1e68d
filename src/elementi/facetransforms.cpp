// Face copies and transforms (duplicate, move, scale, rotate, mirror), the offset of an outline
// and the extrusion of side faces.
//
// Every transform runs the same course: the new position of every vertex of the face and of its
// holes is computed first (nothing changes when one is not a finite number); room for the new
// points is reserved; each position becomes a world point (an equal existing point is reused);
// the new plane system is checked; the copy is appended when one is asked for; and only then are
// the new vertex lists and the plane system written. A refusal at any step takes back the points
// it appended, so the model is left as it was.
#include "elementi/faces.h"

#include "dialogs/dialogsettings.h"
#include "elementi/holes.h"
#include "elementi/faceutil.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/regions.h"
#include "input/ucs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Length of the axis points that carry a plane system through a rotation or a mirroring, cm.
constexpr float kAxisProbe = 100.0f;
// A normal that moved less than this (per component) under a scaling is kept as it was.
constexpr double kSameNormal = 1e-6;
// Grid steps stay within 1 cm and the 16-bit extent of the grid.
constexpr double kMinGridStep = 1.0;
constexpr double kMaxGridStep = 32767.0;

// Face i exists, its outline is sound and every hole of its list is a sound hole of it.
bool soundFace(int32_t i) {
    if (i < 1 || i > NFace) return false;
    const FACE &f = Face[i];
    if (!SoundVertexList(f.vertices) || f.holes[0] > kFaceMaxHoles) return false;
    for (int k = 1; k <= f.holes[0]; ++k) {
        const int32_t h = f.holes[k];
        if (h < 1 || h > NHole || Hole[h].ownN != i || !SoundVertexList(Hole[h].vertices)) return false;
    }
    return true;
}

// The vertex lists of a face and its holes, as point numbers, in the order the transforms visit
// them: the face's own, then each hole's in the order of the face's hole list.
struct FaceOutlines {
    std::array<uint16_t, 96> face{};
    std::array<std::array<uint16_t, 96>, kFaceMaxHoles> holes{};
    int holeCount = 0;
};

// Total vertices of face i and its holes (face i sound).
int32_t vertexTotal(int32_t i) {
    const FACE &f = Face[i];
    int32_t k = f.vertices[0];
    for (int h = 1; h <= f.holes[0]; ++h)
        k += Hole[f.holes[h]].vertices[0];
    return k;
}

// The positions of face i's vertices and its holes' vertices sent through move, in visiting
// order; false when one is not finite.
template <class Move> bool movedPositions(int32_t i, Move move, std::vector<Point3D> &out) {
    out.clear();
    auto add = [&](const uint16_t *list) {
        for (int k = 1; k <= list[0]; ++k) {
            const Point3D p = move(PtWd[list[k]]);
            if (!FinitePt3D(p)) return false;
            out.push_back(p);
        }
        return true;
    };
    const FACE &f = Face[i];
    if (!add(f.vertices)) return false;
    for (int h = 1; h <= f.holes[0]; ++h)
        if (!add(Hole[f.holes[h]].vertices)) return false;
    return true;
}

// The new vertex lists of face i from the positions (same counts, same order), each position a
// world point; false when a point could not be appended.
bool outlinesAt(int32_t i, const std::vector<Point3D> &pos, FaceOutlines *out) {
    std::size_t at = 0;
    auto fill = [&](const uint16_t *list, uint16_t *dst) {
        dst[0] = list[0];
        for (int k = 1; k <= list[0]; ++k) {
            const int32_t n = AddPt3D2List(pos[at++]);
            if (n == 0) return false;
            dst[k] = static_cast<uint16_t>(n);
        }
        return true;
    };
    const FACE &f = Face[i];
    if (!fill(f.vertices, out->face.data())) return false;
    out->holeCount = f.holes[0];
    for (int h = 1; h <= f.holes[0]; ++h)
        if (!fill(Hole[f.holes[h]].vertices, out->holes[static_cast<std::size_t>(h - 1)].data()))
            return false;
    return true;
}

// Writes the outlines into face dst and its holes (the same counts as the face they came from).
void writeOutlines(int32_t dst, const FaceOutlines &o) {
    FACE &f = Face[dst];
    CopyCountedList(f.vertices, o.face.data(), kFaceMaxVertices);
    for (int h = 1; h <= o.holeCount && h <= f.holes[0]; ++h)
        CopyCountedList(Hole[f.holes[h]].vertices, o.holes[static_cast<std::size_t>(h - 1)].data(),
                        kHoleMaxVertices);
}

// Appends a full copy of face i and copies of its holes that name the copy as owner, in the same
// order. false when memory is short or a table cannot grow (tables and counts as they were).
bool appendFaceCopy(int32_t i) {
    const int m = Face[i].holes[0];
    if (NotEnoughMemory(sizeof(FACE) + sizeof(HOLE) * static_cast<std::size_t>(m))) return false;
    if (Hole.Resize(NHole + 1 + m) != noErr) return false;
    if (Face.Resize(NFace + 2) != noErr) {
        Hole.Resize(NHole + 1);
        return false;
    }
    ++NFace;
    FaceToFace(&Face[i], &Face[NFace], 1);
    Face[NFace].rgn = NewRgnHandle();
    for (int k = 1; k <= m; ++k) {
        ++NHole;
        HOLE &h = Hole[NHole];
        HoleToHole(&Hole[Face[i].holes[k]], &h, 0);
        h.ownT = kKindFace;
        h.ownN = NFace;
        h.rgn = NewRgnHandle();
        Face[NFace].holes[k] = static_cast<uint16_t>(NHole);
    }
    return true;
}

// Which face a transform changes and whether a copy is made.
enum class CopyMode {
    None,     // face i changes
    LeaveOld, // a copy keeps the old place, face i changes (rotate, mirror with the copy flag)
    MoveCopy, // a copy is appended and changed, face i stays (duplicate)
};

// The course shared by the five transforms. move gives a point's new position; plane gets the
// source face's plane system and the new outline of the face and writes the new plane system, or
// refuses the result with false.
template <class Move, class Plane>
int32_t transformFace(int32_t i, CopyMode mode, int32_t reserveFactor, Move move, Plane plane) {
    if (!soundFace(i)) return 0;
    std::vector<Point3D> pos;
    if (!movedPositions(i, move, pos)) return 0;

    PointReserve reserve(reserveFactor * vertexTotal(i));
    if (!reserve.ok()) return 0;
    FaceOutlines outlines;
    Sys3D sys = Face[i].ucs;
    if (!outlinesAt(i, pos, &outlines) || !plane(Face[i].ucs, outlines.face.data(), &sys)) {
        reserve.Rollback();
        return 0;
    }
    if (mode != CopyMode::None && !appendFaceCopy(i)) {
        reserve.Rollback();
        return 0;
    }

    const int32_t target = mode == CopyMode::MoveCopy ? NFace : i;
    writeOutlines(target, outlines);
    Face[target].ucs = sys;
    UcsAllign(&Face[target].ucs);
    if (mode == CopyMode::LeaveOld)
        for (int k = 1; k <= Face[i].holes[0]; ++k) {
            Hole[Face[i].holes[k]].ownT = kKindFace;
            Hole[Face[i].holes[k]].ownN = i;
        }
    return kFaceOpDone;
}

// A plane system moved by a translation.
auto translatedPlane(const Point3D &v) {
    return [v](const Sys3D &old, const uint16_t *, Sys3D *out) {
        *out = old;
        out->OX += v.x;
        out->OY += v.y;
        out->OZ += v.z;
        return FinitePt3D(Point3D{out->OX, out->OY, out->OZ});
    };
}

// A plane system carried by a rigid motion: rebuilt from the moved origin and the moved points
// kAxisProbe along its X axis and along ySign times its Y axis.
template <class Move> auto carriedPlane(Move move, float ySign) {
    return [move, ySign](const Sys3D &old, const uint16_t *, Sys3D *out) {
        const Point3D o{old.OX, old.OY, old.OZ};
        const Point3D x{o.x + kAxisProbe * old.XX, o.y + kAxisProbe * old.XY, o.z + kAxisProbe * old.XZ};
        const float y = ySign * kAxisProbe;
        const Point3D yp{o.x + y * old.YX, o.y + y * old.YY, o.z + y * old.YZ};
        const Point3D mo = move(o), mx = move(x), my = move(yp);
        return SetLocUCS(out, &mo, &mx, &my) != 0;
    };
}

// Vector v in the axes of World, and back.
Point3D toWorldAxes(const Point3D &v) {
    const Sys3D &w = World;
    return Point3D{w.XX * v.x + w.XY * v.y + w.XZ * v.z, w.YX * v.x + w.YY * v.y + w.YZ * v.z,
                   w.ZX * v.x + w.ZY * v.y + w.ZZ * v.z};
}
Point3D fromWorldAxes(const Point3D &v) {
    const Sys3D &w = World;
    return Point3D{v.x * w.XX + v.y * w.YX + v.z * w.ZX, v.x * w.XY + v.y * w.YY + v.z * w.ZY,
                   v.x * w.XZ + v.y * w.YZ + v.z * w.ZZ};
}

// Unit vector of v, or false when v has no length.
bool unit(const Point3D &v, Point3D *out) {
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    *out = Point3D{float(v.x / len), float(v.y / len), float(v.z / len)};
    return true;
}

// The point p scaled by f along the axes of World about its origin.
Point3D scaledPoint(const Point3D &p, const Point3D &f) {
    Point3D l, g;
    PtToLocal(&l, &p, &World);
    Scale3Pt3D(&l, &f);
    return *PtToGlobal(&g, &l, &World);
}

} // namespace

int32_t DuplicateFace(int32_t i, Point3D offset) {
    if (!FinitePt3D(offset)) return 0;
    auto move = [offset](const Point3D &p) {
        return Point3D{p.x + offset.x, p.y + offset.y, p.z + offset.z};
    };
    return transformFace(i, CopyMode::MoveCopy, 1, move, translatedPlane(offset));
}

int32_t MoveFace(int32_t i, Point3D vector) {
    if (!FinitePt3D(vector)) return 0;
    auto move = [vector](const Point3D &p) {
        return Point3D{p.x + vector.x, p.y + vector.y, p.z + vector.z};
    };
    return transformFace(i, CopyMode::None, 1, move, translatedPlane(vector));
}

int32_t RotateFace(int32_t i, int32_t copy, float angle) {
    if (!std::isfinite(angle)) return 0;
    const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
    auto move = [c, s](const Point3D &p) {
        Point3D l, g;
        PtToLocal(&l, &p, &World);
        const Point3D r{static_cast<float>(l.x * c - l.y * s), static_cast<float>(l.x * s + l.y * c), l.z};
        return *PtToGlobal(&g, &r, &World);
    };
    return transformFace(i, copy ? CopyMode::LeaveOld : CopyMode::None, copy ? 2 : 1, move,
                         carriedPlane(move, 1.0f));
}

int32_t MirrorFace(int32_t i, int32_t copy) {
    auto move = [](const Point3D &p) {
        Point3D l, g;
        PtToLocal(&l, &p, &World);
        l.y = -l.y;
        return *PtToGlobal(&g, &l, &World);
    };
    // The point against the Y axis makes the new normal the mirror image of the old one.
    return transformFace(i, copy ? CopyMode::LeaveOld : CopyMode::None, copy ? 2 : 1, move,
                         carriedPlane(move, -1.0f));
}

int32_t ScaleFace(int32_t i, Point3D f) {
    if (!FinitePt3D(f)) return 0;
    auto move = [f](const Point3D &p) { return scaledPoint(p, f); };
    auto plane = [f](const Sys3D &old, const uint16_t *outline, Sys3D *out) {
        // The scaled outline must still be planar.
        Sys3D through;
        if (!SetUCSfromPts(outline, &through)) return false;
        for (int k = 1; k <= outline[0]; ++k) {
            const Point3D &p = PtWd[outline[k]];
            const double d =
                double(through.ZX) * p.x + double(through.ZY) * p.y + double(through.ZZ) * p.z + through.ZD;
            if (std::fabs(d) > kFacePlaneTol) return false;
        }
        *out = old;
        const Point3D o = scaledPoint(Point3D{old.OX, old.OY, old.OZ}, f);
        out->OX = o.x;
        out->OY = o.y;
        out->OZ = o.z;
        // Normals go through the inverse transpose of the scaling: its cofactors, with the sign of
        // the determinant so that a negative factor mirrors the normal as MirrorFace does.
        const Point3D z = toWorldAxes(Point3D{old.ZX, old.ZY, old.ZZ});
        const double det = double(f.x) * f.y * f.z;
        const double sign = det < 0.0 ? -1.0 : 1.0;
        Point3D n;
        if (!unit(fromWorldAxes(Point3D{float(sign * f.y * f.z * z.x), float(sign * f.x * f.z * z.y),
                                        float(sign * f.x * f.y * z.z)}),
                  &n))
            return false;
        if (std::fabs(n.x - old.ZX) <= kSameNormal && std::fabs(n.y - old.ZY) <= kSameNormal &&
            std::fabs(n.z - old.ZZ) <= kSameNormal)
            return true; // the axes still lie in the plane: they stay
        // The plane turned: X follows the scaled X axis (which stays square to the new normal),
        // or, when that vanished, lies square to the scaled Y axis.
        Point3D sx = toWorldAxes(Point3D{old.XX, old.XY, old.XZ});
        Scale3Pt3D(&sx, &f);
        Point3D x;
        if (!unit(fromWorldAxes(sx), &x)) {
            Point3D sy = toWorldAxes(Point3D{old.YX, old.YY, old.YZ});
            Scale3Pt3D(&sy, &f);
            Point3D yw = fromWorldAxes(sy), c;
            if (!unit(*Point3DCross(&n, &yw, &c), &x)) return false;
        }
        Point3D y;
        Point3DCross(&n, &x, &y);
        out->XX = x.x, out->XY = x.y, out->XZ = x.z;
        out->YX = y.x, out->YY = y.y, out->YZ = y.z;
        out->ZX = n.x, out->ZY = n.y, out->ZZ = n.z;
        return true;
    };
    const int32_t done = transformFace(i, CopyMode::None, 1, move, plane);
    if (done != kFaceOpDone || Face[i].grid1 >= 0) return done;

    // A rectangular grid follows the mean factor; its steps stay usable (at least 1 cm, the
    // rectangular form kept by a negative grid1).
    const double mean = std::fabs((double(f.x) + f.y + f.z) / 3.0);
    auto step = [mean](int32_t g) {
        const double s = std::trunc(std::fabs(double(g)) * mean);
        return static_cast<int32_t>(std::clamp(s, kMinGridStep, kMaxGridStep));
    };
    FACE &face = Face[i];
    face.grid0 = step(face.grid0);
    face.grid1 = -step(face.grid1);
    return done;
}

// ---- Offset ----

namespace {

// The corner at b of a-b-c with both edges shifted by dist (OffsetAngle). When the shifted edges
// touch at an end (a distance below the point tolerance, or a zero dist), OffsetAngle reports it
// without writing the corner: the corner is then that end, a (code 2) or b (code 3) shifted.
bool offsetCorner(const Point3D &a, const Point3D &b, const Point3D &c, float dist, Point3D *out) {
    const int32_t r = OffsetAngle(&a, &b, &c, dist, out);
    if (r == 0) return false;
    if (r == 2 || r == 3) {
        Sys3D s;
        SetLocUCS(&s, &a, &b, &c);
        const Point3D y{s.YX, s.YY, s.YZ};
        RefPt3D(out, r == 2 ? &a : &b, &y, -dist);
    }
    return FinitePt3D(*out);
}

} // namespace

int32_t OffsetVertexList(const uint16_t *list, const Sys3D *sys, float dist, uint16_t *out) {
    const int n = std::min<int>(list[0], kFaceMaxVertices);
    for (int k = 1; k <= n; ++k)
        if (list[k] < 1 || list[k] > NPunt) return 0;
    PtsRgn3 poly;
    _CreatePtsRgn3(list, sys, poly);
    // A corner listed twice in a row (the same point or an equal one) is one corner: its repeats
    // make no edge, and an edge of no length would turn the corner out of the plane or drop it.
    uint16_t distinct[kFaceMaxVertices];
    int m = 0;
    for (int j = 1; j <= n; ++j)
        if (m == 0 || !EqualPt3D(&PtWd[list[j]], &PtWd[distinct[m - 1]])) distinct[m++] = list[j];
    while (m > 1 && EqualPt3D(&PtWd[distinct[m - 1]], &PtWd[distinct[0]]))
        --m;
    Point3D corners[kFaceMaxVertices];
    int kept = 0;
    for (int j = 0; j < m; ++j) {
        const Point3D &prev = PtWd[distinct[j == 0 ? m - 1 : j - 1]];
        const Point3D &cur = PtWd[distinct[j]];
        const Point3D &next = PtWd[distinct[j == m - 1 ? 0 : j + 1]];
        Point3D c;
        if (!offsetCorner(prev, cur, next, dist, &c)) continue; // collinear edges
        Point3D l;
        PtToLocal(&l, &c, sys);
        l.z = 0.0f;
        const float s = _PtInRgn3(&l, poly) ? 1.0f : -1.0f;
        if (s * dist > 0.0f && !offsetCorner(prev, cur, next, -dist, &c)) continue;
        corners[kept++] = c;
    }
    // Corners that meet (an outline offset inwards by half its width) enclose nothing either.
    if (CountDistinctPt3D(corners, kept) < 3) return 0;
    for (int k = 0; k < kept; ++k) {
        const int32_t p = AddPt3D2List(corners[k]);
        if (p == 0) return 0;
        out[k + 1] = static_cast<uint16_t>(p);
    }
    out[0] = static_cast<uint16_t>(kept);
    return kept;
}

int32_t OffsetFace(int32_t i, float dist, int32_t copy) {
    if (!std::isfinite(dist) || i < 1 || i > NFace || !SoundVertexList(Face[i].vertices)) return 0;
    const int n = Face[i].vertices[0];
    PointReserve reserve(n + 1);
    if (!reserve.ok()) return 0;

    uint16_t list[96];
    if (OffsetVertexList(Face[i].vertices, &Face[i].ucs, dist, list) == 0) {
        reserve.Rollback();
        return 0;
    }

    if (!copy) {
        CopyCountedList(Face[i].vertices, list, kFaceMaxVertices);
        return 1;
    }
    if (Face.Resize(NFace + 2) != noErr) {
        reserve.Rollback();
        return 0;
    }
    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(&Face[i], &f, 1);
    f.vis = 1;
    CopyCountedList(f.vertices, list, kFaceMaxVertices);
    f.rgn = NewRgnHandle();
    f.holes[0] = 0;
    return 1;
}

// ---- Extrusion ----

int32_t ExtrudeFace(int32_t i) {
    if (i < 1 || i > NFace || !SoundVertexList(Face[i].vertices)) return 0;
    const uint16_t *v = Face[i].vertices;
    const int n = v[0];

    // H: Extr from the axes of World into world axes.
    Point3D g;
    PtToGlobal(&g, &Extr, &World);
    const Point3D H{g.x - World.OX, g.y - World.OY, g.z - World.OZ};
    const Point3D zero{0, 0, 0};
    if (!FinitePt3D(H) || EqualPt3D(&H, &zero)) return 0; // the raised edge would be the edge itself

    // Each side face's plane: origin b, X towards a, through b + H. An edge parallel to H has none.
    Sys3D planes[kFaceMaxVertices];
    Point3D raised[kFaceMaxVertices + 1];
    for (int k = 1; k <= n; ++k) {
        const Point3D &p = PtWd[v[k]];
        raised[k] = Point3D{p.x + H.x, p.y + H.y, p.z + H.z};
        if (!FinitePt3D(raised[k])) return 0;
    }
    for (int j = 1; j <= n; ++j) {
        const int b = j == n ? 1 : j + 1;
        if (!SetLocUCS(&planes[j - 1], &PtWd[v[b]], &PtWd[v[j]], &raised[b])) return 0;
    }

    PointReserve reserve(n);
    if (!reserve.ok() || NotEnoughMemory(sizeof(FACE) * static_cast<std::size_t>(n))) return 0;
    if (Face.Resize(NFace + 1 + n) != noErr) return 0;

    // The raised points in the order the edges first ask for them: b then a of the first edge,
    // then b of each later edge.
    uint16_t up[kFaceMaxVertices + 1];
    for (int k : {2, 1})
        up[k] = static_cast<uint16_t>(AddPt3D2List(raised[k]));
    for (int k = 3; k <= n; ++k)
        up[k] = static_cast<uint16_t>(AddPt3D2List(raised[k]));
    if (std::find(up + 1, up + n + 1, uint16_t{0}) != up + n + 1) {
        reserve.Rollback();
        Face.Resize(NFace + 1);
        return 0;
    }

    const int32_t first = NFace + 1;
    for (int j = 1; j <= n; ++j) {
        const int b = j == n ? 1 : j + 1;
        FACE &side = Face[first + j - 1];
        FaceToFace(&Face[0], &side, 1);
        const uint16_t *src = Face[i].vertices;
        side.vertices[0] = 4;
        side.vertices[1] = src[j];
        side.vertices[2] = src[b];
        side.vertices[3] = up[b];
        side.vertices[4] = up[j];
        side.holes[0] = 0;
        side.vis = 1;
        Sys3D s = planes[j - 1];
        Point3D mid;
        AvgPt3D(&mid, &PtWd[src[j]], &PtWd[src[b]]);
        s.OX = mid.x;
        s.OY = mid.y;
        s.OZ = mid.z;
        UcsAllign(&s);
        side.ucs = s;
        side.rgn = NewRgnHandle();
    }
    NFace += n;
    return kFaceOpDone;
}
