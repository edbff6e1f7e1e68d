// The object builders and the steps they share. BuildObjt (objects.h) finds the builder of a
// record's type in one table and calls it; each builder lives in its own file (objt_box.cpp,
// objt_table.cpp, ...) and writes only its points and mini-faces: the frame, the reservation of
// points, the memory check, the growth of the tables, the defining points and the storing of the
// record are the steps of ObjtBuild below. The free-form transforms use the same steps.
//
// A build either appends one object (record NObjt, its run at the end of Mini, its points at the
// end of the point store) or changes nothing: every refusal comes before the first append.
#pragma once

#include "elementi/objects.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dUtils.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <new>
#include <vector>

// A builder: makes the object of record o (its own copy) at the defining points pts[0..2] and
// appends it as number NObjt; 1, or 0 with nothing appended.
using ObjtBuilder = int32_t (*)(OBJT o, const Point3D *pts);

int32_t BuildObjt_free(OBJT o, const Point3D *pts);   // types 0 and 13
int32_t BuildObjt_table(OBJT o, const Point3D *pts);  // type 1
int32_t BuildObjt_chair(OBJT o, const Point3D *pts);  // type 2
int32_t BuildObjt_box(OBJT o, const Point3D *pts);    // type 3
int32_t BuildObjt_bed(OBJT o, const Point3D *pts);    // type 4
int32_t BuildObjt_armch(OBJT o, const Point3D *pts);  // type 5
int32_t BuildObjt_spher(OBJT o, const Point3D *pts);  // type 6 (objt_sphere.cpp)
int32_t BuildObjt_cylin(OBJT o, const Point3D *pts);  // types 7, 8, 9 and 32767 (objt_cylinder.cpp)
int32_t BuildObjt_cross(OBJT o, const Point3D *pts);  // type 10 (objt_vault.cpp)
int32_t BuildObjt_cross2(OBJT o, const Point3D *pts); // type 11 (objt_vault2.cpp)
int32_t BuildObjt_quadr(OBJT o, const Point3D *pts);  // type 12 (objt_quadric.cpp)
int32_t BuildObjt_dish(OBJT o, const Point3D *pts);   // type 14 (objt_dish.cpp)
int32_t BuildObjt_nail(OBJT o, const Point3D *pts);   // type 15, the pendentive (objt_pendentive.cpp)
int32_t BuildObjt_pdome(OBJT o, const Point3D *pts);  // type 16 (objt_dome.cpp)

// The cross vault of both forms: blocks 4 the whole vault (type 10), blocks 2 the half vault
// (type 11), which is the part of the whole vault of twice its depth up to that vault's centre line.
int32_t BuildCrossVault(OBJT o, const Point3D *pts, int32_t blocks);

// The radius and aperture of a circular barrel vault (type 7) from its span sizeX and rise sizeY:
// with flag 0, Rx = Ry = the radius of the circle through the arc's ends and top, and Axy = the
// angle in degrees the arc subtends at its centre (more than 180 when the rise exceeds half the
// span). Any other flag, or a span or rise that is not a positive number, leaves the record as
// it is. Rz and sizeZ are not touched.
void Objt_cylinFromSize(OBJT *o, int16_t flag);

// The builder of a type, nullptr for a type without one.
ObjtBuilder ObjtBuilderOf(int32_t type);
// Test hook: builds objects of `type` with fn instead of the table's builder (nullptr: the table's
// again). Returns the builder plugged in before (nullptr when there was none).
ObjtBuilder Objt_PlugBuilder(int32_t type, ObjtBuilder fn);

// Lengths and coordinates that a build accepts, cm: finite and at most this large, so that every
// point made from them stays finite.
inline constexpr float kObjtMaxLength = 1.0e7f;
// True when every value is finite and within kObjtMaxLength.
bool ObjtLengthsUsable(std::initializer_list<float> values);

// True when object i exists and its run is a usable source of vertices: 1 <= mini <= mend <=
// NMini, every mini-face with 3 or 4 vertices that are points 1..NPunt. A record read from a file
// or the clipboard may say anything; the vertex copies check it with this first.
bool ObjtRunUsable(int32_t i);

// Widens the box lo..hi by the vertices of mini-face m (MiniFaceGetLimits on its vertex list).
void WidenByMini(const MINI &m, Point3D *lo, Point3D *hi);

// p + s v in single precision: one RefPt3D, as the builders' point tables are written.
inline Point3D Ref(const Point3D &p, const Point3D &v, float s) {
    Point3D out;
    RefPt3D(&out, &p, &v, s);
    return out;
}

// The inset of the furniture builders (table skirt, chair legs): starting from the largest float,
// each size in turn that is below the current inset makes it 0.05 x that size (formed in double,
// rounded to float). So it is 0.05 x the first size unless a later size is below that value.
float ObjtInset(std::initializer_list<float> sizes);

// ---- Helpers of the curved builders ----

// The grid step of o that the builders use now: g0 when GridRes is 0, g1 when it is 1. A builder
// that has to lower the step writes the new one back through the reference, and the stored object
// keeps it.
int32_t &ObjtActiveGrid(OBJT &o);

// A subdivision count from a quotient: cut towards zero, 0 for NaN, held within +-2^40 so that a
// count can be multiplied by a small factor and compared with the point limit without overflow
// (two counts are tested against the limit before they are multiplied: ObjtBuild::RingsFit).
int64_t ObjtCount(double v);

// The refusal of a build whose parameters give no usable subdivision (a count, a radius or a grid
// step of 0 or less): the system beep and 0, nothing appended.
int32_t ObjtRefuse();

// Where the ray from the centre at angle lon (radians, from +x towards +y) meets the ellipse of
// semi-axes a along x and b along y (both single precision). The slope tan lon is used unless the
// ray is within 1e-4 of vertical (|cos lon| <= 1e-4); there the ellipse's own parameterisation
// (a cos lon, b sin lon) is taken. So a 45 degree ray lands on the diagonal, not at the ellipse's
// parameter 45 degrees.
void EllipseRayPoint(float a, float b, float lon, float *x, float *y);

// The frame of a build and the floor corners of the furniture builders: origin P0, axes X, Y, Z,
// A = P0 + sizeX X, B = P0 + sizeY Y, C = A + sizeY Y.
struct ObjtCorners {
    Point3D P0, X, Y, Z, A, B, C;
};

// The vertices of the mini-faces first .. first + len - 1, in order, each through move, into out;
// false when one is not a usable coordinate or memory is short. The run must be usable
// (ObjtRunUsable).
template <class Move>
bool CollectRunVertices(int32_t first, int32_t len, Move move, std::vector<Point3D> &out) {
    try {
        out.reserve(4 * static_cast<std::size_t>(len));
    } catch (const std::bad_alloc &) {
        return false;
    }
    for (int32_t m = first; m < first + len; ++m) {
        const MINI &r = Mini[m];
        const uint16_t v[4] = {r.n1, r.n2, r.n3, r.n4};
        for (int k = 0; k < r.n0; ++k) {
            const Point3D q = move(PtWd[v[k]]);
            if (!ObjtLengthsUsable({q.x, q.y, q.z})) return false;
            out.push_back(q);
        }
    }
    return true;
}

class ObjtBuild {
public:
    explicit ObjtBuild(const OBJT &o) : o_(o) {}

    // The record being built (the builder's copy) and its frame's origin and axes.
    OBJT &rec() { return o_; }
    Point3D Origin() const { return Point3D{o_.ucs.OX, o_.ucs.OY, o_.ucs.OZ}; }
    Point3D AxisX() const { return Point3D{o_.ucs.XX, o_.ucs.XY, o_.ucs.XZ}; }
    Point3D AxisY() const { return Point3D{o_.ucs.YX, o_.ucs.YY, o_.ucs.YZ}; }
    Point3D AxisZ() const { return Point3D{o_.ucs.ZX, o_.ucs.ZY, o_.ucs.ZZ}; }
    ObjtCorners Corners() const;

    // The steps of a parametric build that appends `points` world points (the three defining
    // points included) and `minis` mini-faces: Frame, Claim, then the defining points.
    bool Begin(const Point3D *pts, int64_t points, int64_t minis);

    // Step 1: the frame from the three points (origin pts[0], X towards pts[1], pts[2] on the
    // positive Y side). false, silently, for collinear points or unusable coordinates.
    bool Frame(const Point3D *pts);
    // Steps 2 to 5: reserve `points` world points (beyond the 16-bit point numbers or without
    // memory: the note alert "Error10"), check the free memory for the record and `minis`
    // mini-faces (its own "Error3" alert), grow both tables (silently), then claim record NObjt + 1.
    // false with nothing changed when a step refuses.
    bool Claim(int64_t points, int64_t minis);
    // The first test of Claim on its own, for builders that need scratch memory before they claim:
    // true when `points` more world points keep within the 16-bit point numbers; otherwise the
    // note alert "Error10" and false.
    static bool PointsFit(int64_t points);
    // PointsFit for a mesh of `rings` rings of `perRing` points, tested on each count alone before
    // the builder multiplies them: counts from the largest usable lengths at a 1 cm step can make a
    // product beyond 64 bits.
    static bool RingsFit(int64_t rings, int64_t perRing) { return PointsFit(rings) && PointsFit(perRing); }
    // Step 6: appends P0, P0 + 100 X and P0 + 100 Y as the defining points n0, n1, n2.
    void DefiningPoints();

    // Appends a world point (always a new entry) and returns its number within this build: the
    // first point appended is 1.
    int32_t Point(const Point3D &p);
    // The world-point number of point k of this build.
    int32_t Global(int32_t k) const { return base_ + k; }
    // Appends a mini-face through points of this build (3 or 4 of them, in vertex order) owned by
    // the new object, and extends the run to it.
    void Face(std::initializer_list<int32_t> pts);
    void Face(const int32_t *pts, int32_t count);

    // Appends the point at local position l of the build's frame (taken to world coordinates) and
    // returns its number within this build.
    int32_t LocalPoint(const Point3D &l);

    // The mini-faces of a mesh of rings (the sphere, the dome and the cylinder family): rings 0 ..
    // rings - 1 of perRing + 1 points each appended first as points 4, 5, ... of the build, then
    // either one more ring (the top) or a single point (the apex or pole). Band by band from ring 0,
    // each band in ring order: quadrilaterals (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j), and in
    // the last band with an apex the triangles (i, j), (i, j + 1), apex.
    void RingFaces(int32_t rings, int32_t perRing, bool apex);

    // The profile of a vault over a rectangle (the cross vaults, the dish) along the half diagonal
    // d from `centre` to the frame's origin: n = trunc(pi/2 d / g) points at the grid step g, point i
    // at the angle t = i pi/2 / (n - 1), at the distance d sin t from the centre and the height
    // height(i, n, t), in the frame's coordinates. `blocks` quarters will be claimed: their points must
    // keep within the point numbers (the note alert "Error10" otherwise). false when refused: fewer
    // than two points (after the system beep: the step divides by n - 1), sizes that are no
    // positive lengths, no usable grid step (beep), or memory short.
    bool VaultProfile(const Point3D &centre, int32_t blocks,
                      const std::function<float(int32_t, int32_t, float)> &height,
                      std::vector<Point3D> &prof);

    // The quarter grid of a vault over a rectangle from its profile along the half diagonal: prof
    // holds n points in the build's frame, 0 the crown above the centre and n - 1 the corner at the
    // origin. Grid point (r, c), stored at r n + c in world coordinates, lies at the x of profile
    // point c and the y of point r, at the height of point max(r, c) when `larger` (the horizontal
    // sections are rectangles: the dish), else of point min(r, c) (two webs meeting at the groins:
    // the cross vault). false when memory is short.
    bool QuarterGrid(const std::vector<Point3D> &prof, bool larger, std::vector<Point3D> &q) const;

    // The mirrored-quarter raster of the vaults over a rectangle (the cross vaults and the dish).
    // q holds a quarter grid of n x n world points row by row: row 0 and column 0 lie on the
    // rectangle's centre lines (q[0] is the crown), row n - 1 on the side y = 0 and column n - 1 on
    // the side x = 0 of the frame. Appends `blocks` (2 or 4) blocks of n x n points: 1 the quarter,
    // 2 its mirror image across the plane through `centre` along the frame's Y and Z axes (x
    // negated), 3 across both planes, 4 across the plane along X and Z (y negated); the crown is
    // copied unmirrored into every block. Then the mini-faces, cell by cell, as a raster from the
    // side y = 0 (and, with 4 blocks, on to the side y = sizeY), each row of 2n mini-faces from x = 0
    // to x = sizeX: quadrilaterals, and the cells on a quarter's diagonal (the groins) split into
    // two triangles along it; every normal points up, to the outside of the vault. The caller has
    // claimed blocks x n^2 points and blocks x n (n - 1) mini-faces for it.
    void QuarterRaster(const std::vector<Point3D> &q, int32_t n, int32_t blocks, const Point3D &centre);

    // The copy of a run: the vertices verts (those of the mini-faces first .. first + len - 1 of
    // Mini, moved, as CollectRunVertices gives them) appended as new points, one new mini-face per
    // source mini-face with its vertex count; then the object is closed as a free-form object
    // (CloseFreeForm) around the new vertices.
    void CopyRun(int32_t first, int32_t len, const std::vector<Point3D> &verts);

    // The closing of a free-form object: sizes from the box min..max of its vertices, three new
    // defining points min, min + 100 cm along world x and along world y, and the world-aligned
    // frame with its origin at min.
    void CloseFreeForm(const Point3D &min, const Point3D &max);

    // Steps 8 and 9: stores the record as object NObjt with a new empty region and trims the point
    // reserve. Returns 1.
    int32_t Store();

private:
    OBJT o_;
    int32_t base_ = 0;       // NPunt before the build
    int32_t wantPoints_ = 0; // what Claim reserved, checked by Store
    int32_t wantMinis_ = 0;
};
