// Object transforms: move, rotate, mirror, scale and duplicate. A parametric object is never
// changed in place: the transform computes three new defining points (and, for scaling, new
// parameters), builds a new object from a copy of the record, and replaces the old one by it, so
// the object keeps its number, selection and groups while its run moves to the end of the table.
// Free-form objects have no parameters to rebuild from after a move, rotation or mirror: those
// three copy them vertex by vertex; scaling and duplication go through the free-form builder.
#include "elementi/objt_build.h"

#include "elementi/miniruns.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/ucs.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The MainEventCode of a changed view: what every successful transform returns.
constexpr int32_t kViewChanged = -4;

bool isFreeForm(const OBJT &o) {
    return o.type == kObjtFree || o.type == kObjtFreeMesh;
}

// The three defining points of object i; false when i or one of its point numbers is out of range.
bool definingPoints(int32_t i, Point3D *P) {
    if (i < 1 || i > NObjt) return false;
    const int32_t n[3] = {Objt[i].n0, Objt[i].n1, Objt[i].n2};
    for (int k = 0; k < 3; ++k) {
        if (n[k] < 1 || n[k] > NPunt) return false;
        P[k] = PtWd[static_cast<std::size_t>(n[k])];
    }
    return true;
}

// Point rotation about World's Z axis: the radius and the angle in double, each result in float.
Point3D rotated(const Point3D &p, float angle) {
    Point3D L, out;
    PtToLocal(&L, &p, &World);
    const float r2 = L.x * L.x + L.y * L.y;
    const auto r = static_cast<float>(std::sqrt(static_cast<double>(r2)));
    const auto t = static_cast<float>(angle + std::atan2(static_cast<double>(L.y), static_cast<double>(L.x)));
    L.x = static_cast<float>(r * std::cos(static_cast<double>(t)));
    L.y = static_cast<float>(r * std::sin(static_cast<double>(t)));
    return *PtToGlobal(&out, &L, &World);
}

// Reflection across World's XZ plane.
Point3D mirrored(const Point3D &p) {
    Point3D L, out;
    PtToLocal(&L, &p, &World);
    L.y = -L.y;
    return *PtToGlobal(&out, &L, &World);
}

// An angle in degrees reflected across the frame's XZ plane, in [0, 360).
float reflectedAngle(float start, float span) {
    float a = std::fmod(-(start + span), 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}

// The mirror image of a parametric object is the same kind of object built in a reflected frame.
// A frame built from three points is right-handed, so the reflection is combined with one of the
// shape's own symmetries S: the new frame is (mirror) o (frame) o S, which is right-handed, and the
// record changes as S changes the shape's parameters. Q gets the three defining points of that
// frame before the mirror: the caller reflects them. rec is a copy of the object's record.
void mirrorFrame(OBJT &rec, const Point3D &p0, Point3D *Q) {
    const Point3D X{rec.ucs.XX, rec.ucs.XY, rec.ucs.XZ}, Y{rec.ucs.YX, rec.ucs.YY, rec.ucs.YZ};
    constexpr float kArm = 100.0f; // cm, as the stored defining points
    switch (rec.type) {
    case kObjtSphere:
    case kObjtDome:
        // Symmetric across the XZ plane once the longitudes run the other way: y negated.
        rec.sizeZ = reflectedAngle(rec.sizeZ, rec.Axy);
        break;
    case kObjtBarrel:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtMeasuring:
        rec.Rz = reflectedAngle(rec.Rz, rec.Axy);
        break;
    case kObjtQuadric:
        // z(x, -y) is the surface with the coefficients of x y and of y negated.
        rec.sizeZ = -rec.sizeZ;
        rec.Rx = -rec.Rx;
        break;
    case kObjtPendentive:
        // Symmetric across the vertical plane of the bisector once the two spans change places.
        std::swap(rec.sizeX, rec.sizeY);
        Q[0] = p0;
        Q[1] = Ref(p0, Y, kArm);
        Q[2] = Ref(p0, X, kArm);
        return;
    default:
        // Furniture, the cross vaults and the dish are symmetric across the plane x = sizeX / 2:
        // the corner on X becomes the new origin and the origin the point on X.
        Q[0] = Ref(p0, X, rec.sizeX);
        Q[1] = p0;
        Q[2] = Ref(p0, Y, rec.sizeY);
        return;
    }
    // y negated: the same origin and X axis, the Y axis reversed.
    Q[0] = p0;
    Q[1] = Ref(p0, X, kArm);
    Q[2] = Ref(p0, Y, -kArm);
}

// The rebuild pattern: builds rec at P; then either the new object replaces object i (it takes
// number i with i's selection and groups), or, with keep, object i stays and (when select) the
// selection entry of i names the new object.
int32_t rebuild(int32_t i, const OBJT &rec, const Point3D *P, int32_t keep, bool select) {
    if (BuildObjt(rec, P) == 0) return 0;
    if (!keep)
        ReplaceObjt(i);
    else if (select)
        ObjtSelectionToLast(i);
    QRV_CHECK_MINI_RUNS();
    return kViewChanged;
}

// The vertex copy of the free-form move, rotation and mirror: every vertex of object i's run goes
// through `move` and is appended as a new point, the mini-faces are made afresh in the same vertex
// order, and the copy gets the sizes, frame and defining points of its new vertices.
template <class Move> int32_t copyFreeForm(int32_t i, int32_t keep, bool mirror, Move move) {
    if (!ObjtRunUsable(i)) return 0;
    OBJT rec{};
    ObjtToObjt(&Objt[i], &rec, 1);
    const int32_t first = rec.mini, len = rec.mend - rec.mini + 1;
    std::vector<Point3D> verts;
    if (!CollectRunVertices(first, len, move, verts)) return 0;
    ObjtBuild b(rec);
    // A mirrored mini-face's normal points to the other physical side, so the colours change
    // sides to stay where they were. For use codes 32 and 64 cDN holds a gloss or transmission
    // factor, not a colour, and nothing is exchanged.
    if (mirror && !ObjtCdnIsFactor(rec)) std::swap(b.rec().cUP, b.rec().cDN);
    if (!b.Claim(static_cast<int32_t>(verts.size()) + 3, len)) return 0;
    b.CopyRun(first, len, verts);
    b.Store();
    if (keep)
        ObjtSelectionToLast(i);
    else
        ReplaceObjt(i);
    QRV_CHECK_MINI_RUNS();
    return kViewChanged;
}

// A grid step scaled by the mean factor (the sum of the factors in float, the rest in double). A
// positive step stays at least 1, so that the grid builders always have a step to divide by, and
// within the 32-bit range.
int32_t scaledGrid(int32_t g, const Point3D &f) {
    const float sum = (f.x + f.y) + f.z;
    const double v = std::trunc(g * static_cast<double>(sum) / 3.0);
    if (g <= 0) return g;
    if (!(v >= 1.0)) return 1;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// The record of an object scaled by the factors f along its X, Y and Z: the lengths among its
// parameters scale, and nothing else does. For the furniture and the free-form objects these are
// the three sizes, the three radii and Rd (with f.x). The curved types give some of these fields
// other meanings: angles (start latitudes and longitudes, start angles), counts (the dome's
// sectors), the subdivision factor of a barrel vault and the coefficients of a quadric, which
// follow the surface z' = f.z q(x' / f.x, y' / f.y).
void scaleParameters(OBJT &rec, const Point3D &f) {
    switch (rec.type) {
    case kObjtSphere:
    case kObjtDome:
        rec.Rx *= f.x;
        rec.Ry *= f.y;
        rec.Rz *= f.z;
        rec.Rd *= f.x;
        return;
    case kObjtBarrel:
    case kObjtMeasuring:
    case kObjtCone:
    case kObjtAnnulus:
        rec.sizeX *= f.x; // span and rise of a barrel vault
        rec.sizeY *= f.y;
        rec.sizeZ *= f.z; // the height
        rec.Rx *= f.x;
        rec.Ry *= f.y;
        if (rec.type == kObjtCone || rec.type == kObjtAnnulus) rec.Rd *= f.x; // the top or inner radius
        return;
    case kObjtQuadric:
        rec.sizeX *= f.z / (f.x * f.x);
        rec.sizeY *= f.z / (f.y * f.y);
        rec.sizeZ *= f.z / (f.x * f.y);
        rec.Axy *= f.z / f.x;
        rec.Rx *= f.z / f.y;
        rec.Ry *= f.x; // the extents
        rec.Rz *= f.y;
        return;
    case kObjtCross:
    case kObjtCross2:
    case kObjtDish:
        rec.sizeX *= f.x;
        rec.sizeY *= f.y;
        rec.sizeZ *= f.z;
        rec.Rd *= f.z; // a height
        return;
    default:
        rec.sizeX *= f.x;
        rec.sizeY *= f.y;
        rec.sizeZ *= f.z;
        rec.Rx *= f.x;
        rec.Ry *= f.y;
        rec.Rz *= f.z;
        rec.Rd *= f.x;
        return;
    }
}

} // namespace

int32_t MoveObjt(int32_t i, const Point3D *v) {
    Point3D P[3];
    if (!definingPoints(i, P) || !ObjtLengthsUsable({v->x, v->y, v->z})) return 0;
    if (isFreeForm(Objt[i])) return MoveObjt_free(i, v, 0);
    for (Point3D &p : P)
        p = Point3D{p.x + v->x, p.y + v->y, p.z + v->z};
    return rebuild(i, Objt[i], P, 0, true);
}

int32_t DuplicateObjt(int32_t i, const Point3D *v) {
    Point3D P[3];
    if (!definingPoints(i, P) || !ObjtLengthsUsable({v->x, v->y, v->z})) return 0;
    for (Point3D &p : P)
        p = Point3D{p.x + v->x, p.y + v->y, p.z + v->z};
    return rebuild(i, Objt[i], P, 1, false);
}

int32_t RotateObjt(int32_t i, int32_t keep, float angle) {
    Point3D P[3];
    if (!definingPoints(i, P) || !std::isfinite(angle)) return 0;
    if (isFreeForm(Objt[i])) return RotateObjt_free(i, keep, angle);
    for (Point3D &p : P)
        p = rotated(p, angle);
    return rebuild(i, Objt[i], P, keep, true);
}

int32_t MirrorObjt(int32_t i, int32_t keep) {
    Point3D P[3];
    if (!definingPoints(i, P)) return 0;
    const OBJT &o = Objt[i];
    if (isFreeForm(o)) return MirrorObjt_free(i, keep);
    OBJT rec{};
    ObjtToObjt(&o, &rec, 1);
    Point3D Q[3];
    mirrorFrame(rec, P[0], Q);
    for (Point3D &p : Q)
        p = mirrored(p);
    return rebuild(i, rec, Q, keep, true);
}

int32_t ScaleObjt(int32_t i, const Point3D *f) {
    Point3D P[3];
    if (!definingPoints(i, P) || !std::isfinite(f->x) || !std::isfinite(f->y) || !std::isfinite(f->z))
        return 0;
    for (Point3D &p : P) {
        Point3D L;
        PtToLocal(&L, &p, &World);
        L = Point3D{L.x * f->x, L.y * f->y, L.z * f->z};
        PtToGlobal(&p, &L, &World);
    }
    OBJT rec{};
    ObjtToObjt(&Objt[i], &rec, 1);
    scaleParameters(rec, *f);
    rec.g0 = scaledGrid(rec.g0, *f);
    rec.g1 = scaledGrid(rec.g1, *f);
    return rebuild(i, rec, P, 0, true);
}

int32_t MoveObjt_free(int32_t i, const Point3D *v, int32_t keep) {
    const Point3D d = *v;
    if (!ObjtLengthsUsable({d.x, d.y, d.z})) return 0;
    return copyFreeForm(i, keep, false, [d](const Point3D &p) {
        return Point3D{p.x + d.x, p.y + d.y, p.z + d.z};
    });
}

int32_t RotateObjt_free(int32_t i, int32_t keep, float angle) {
    if (!std::isfinite(angle)) return 0;
    return copyFreeForm(i, keep, false, [angle](const Point3D &p) { return rotated(p, angle); });
}

int32_t MirrorObjt_free(int32_t i, int32_t keep) {
    return copyFreeForm(i, keep, true, [](const Point3D &p) { return mirrored(p); });
}
