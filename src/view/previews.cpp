// The navigation previews.
#include "view/previews.h"

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dClipping.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dXFDrawing.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "platform/mainwindow.h"
#include "shell/globals.h"
#include "view/grid.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Draws fast wireframes by turning point lists, object types and mini-face numbers into short
// lists of points. The public entry redirects the current canvas to a display list, lets one of
// two painters draw into it, then replays the list on the window and keeps it in WPic0. The model
// painter goes through polyline and the 3D pen, and grid objects go through Walk, which draws when
// it is destroyed. The surface painter works in a plane frame and goes through projected and
// closedOutline. Vertex numbers pass isPoint before pointAt reads them, and an invalid list yields
// no drawing at all.
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kCyan{0, 0xFFFF, 0xFFFF};
// Half side of the square a luminaire's circle is framed in, pixels.
constexpr int kLuminaireRadius = 5;
// Length of the user coordinate system's axes in the plan and result preview, cm.
constexpr float kAxisLength = 200.0f;

// Point numbers start at 1, so 0 fails. The lower bound is tested before the cast to an unsigned
// type, where a negative number would turn into a huge index. With NPunt 10 and a PtWd of 11
// entries, 1 to 10 pass.
bool isPoint(int64_t p) {
    return p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < PtWd.size();
}
// Does no range check, so call it after isPoint. The result refers into PtWd itself; copy it if
// PtWd may grow while it is in use.
const Point3D &pointAt(int64_t p) {
    return PtWd[static_cast<std::size_t>(p)];
}

// A polyline through world points with the 3D pen: a move to the first, lines to the others.
void polyline(const std::vector<Point3D> &points, bool closed) {
    if (points.empty()) return;
    MoveToPt3D(&points.front());
    for (std::size_t k = 1; k < points.size(); ++k)
        LineToPt3D(&points[k]);
    // The closing edge is a separate line back to the first point, so a closed list must not
    // repeat that point at its end.
    if (closed) LineToPt3D(&points.front());
}

// A vertex list of world points ([0] the count): its points, or nothing when one is not a point.
std::vector<Point3D> listPoints(const uint16_t *list, int maxCount) {
    std::vector<Point3D> points;
    const int n = list[0];
    // A count of 0 or above maxCount gives an empty result before any vertex is read, so the loop
    // stays within the maximum that the caller passes for its array.
    if (n < 1 || n > maxCount) return points;
    for (int k = 1; k <= n; ++k) {
        // Drops the points gathered so far, since joining the remaining vertices across a gap
        // would draw an edge the element does not have.
        if (!isPoint(list[k])) return {};
        points.push_back(pointAt(list[k]));
    }
    return points;
}

// One walk over the mini-faces of an object: V(m, k) appends vertex k (1 to 4, 0 for the last,
// vertex number n0) of mini-face m. A walk that reaches a mini-face outside the object's run, or
// a vertex that is no point, is not drawn at all.
class Walk {
public:
    // Keeps a reference to the object, which therefore has to outlive the walk.
    explicit Walk(const OBJT &o) : o_(o) {}
    Walk &V(int64_t m, int k) {
        // The number must lie in the object's own run and also in the global range 1 to NMini, so
        // a stale run end cannot lead past the mini-faces in use.
        if (m < o_.mini || m > o_.mend || m < 1 || m > NMini) {
            bad_ = true;
            return *this;
        }
        const MINI &f = Mini[static_cast<int32_t>(m)];
        // A k of 0 picks the last vertex whatever the shape: with n0 equal to 3 it is n3, with n0
        // equal to 4 it is n4. Other values of vertex give point 0, which isPoint rejects.
        const int vertex = k == 0 ? f.n0 : k;
        const uint16_t p = vertex == 1   ? f.n1
                           : vertex == 2 ? f.n2
                           : vertex == 3 ? f.n3
                           : vertex == 4 ? f.n4
                                         : 0;
        if (!isPoint(p)) {
            bad_ = true;
            return *this;
        }
        points_.push_back(pointAt(p));
        return *this;
    }
    // The vertex count of mini-face m, 0 when it is outside the run (the walk is then not drawn).
    int count(int64_t m) {
        if (m < o_.mini || m > o_.mend || m < 1 || m > NMini) {
            bad_ = true;
            return 0;
        }
        return Mini[static_cast<int32_t>(m)].n0;
    }
    // Drawing happens here, so a walk appears when its scope ends. A temporary such as
    // Walk(o).V(a, 1).V(b, 0) draws at the end of its statement, and the inner blocks in the
    // functions below finish one line before the next starts.
    ~Walk() {
        if (!bad_) polyline(points_, false);
    }
    // A copy would draw the same line a second time from its own destructor.
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

private:
    const OBJT &o_;
    std::vector<Point3D> points_;
    bool bad_ = false;
};

// Axis 0 is X and 1 is Y; other values give Z.
Point3D axisOf(const Sys3D &s, int axis) {
    if (axis == 0) return Point3D{s.XX, s.XY, s.XZ};
    if (axis == 1) return Point3D{s.YX, s.YY, s.YZ};
    return Point3D{s.ZX, s.ZY, s.ZZ};
}
Point3D plus(const Point3D &a, const Point3D &d, float k) {
    return Point3D{a.x + k * d.x, a.y + k * d.y, a.z + k * d.z};
}

// The four corners of the object's first mini-face moved by k1 and by k2 along the object's Z.
bool baseCube(const OBJT &o, float k1, float k2, Point3D p[8]) {
    const int64_t m = o.mini;
    if (m < 1 || m > o.mend || m > NMini) return false;
    const MINI &f = Mini[static_cast<int32_t>(m)];
    const uint16_t corners[4] = {f.n1, f.n2, f.n3, f.n4};
    const Point3D z = axisOf(o.ucs, 2);
    for (int k = 0; k < 4; ++k) {
        if (!isPoint(corners[k])) return false;
        p[k] = plus(pointAt(corners[k]), z, k1);
        p[k + 4] = plus(pointAt(corners[k]), z, k2);
    }
    return true;
}

// Truncation toward zero of a mini-face number given with halves.
int64_t trunc64(double v) {
    return static_cast<int64_t>(std::trunc(v));
}

// Mini-faces are numbered row by row, c to a row. With mini 1, nxy 4 and nz 3 the first row is 1
// to 4 and q is 9, the start of the last row. The first ring follows vertices 1 and 2 of the first
// row, the second the far edge of the last row.
void sphereOutline(const OBJT &o, bool secondRing) {
    const int64_t m0 = o.mini, c = o.nxy, r = o.nz, q = m0 + (r - 1) * c;
    {
        Walk s1(o);
        s1.V(m0, 1);
        for (int64_t i = 0; i < c; ++i)
            s1.V(m0 + i, 2);
    }
    if (secondRing) {
        Walk s2(o);
        s2.V(q, 0);
        for (int64_t i = 0; i < c; ++i)
            s2.V(q + i, 3);
    }
}

void sphere(const OBJT &o) {
    const int64_t m0 = o.mini, c = o.nxy, r = o.nz;
    sphereOutline(o, o.Rd != 0);
    {
        // Runs up the first column, one point per row. The last vertex is asked for as 0 so that
        // both three- and four-sided mini-faces work.
        Walk s3(o);
        s3.V(m0, 1);
        for (int64_t j = 0; j < r; ++j)
            s3.V(m0 + c * j, 0);
    }
    {
        Walk s4(o);
        s4.V(m0 + c - 1, 2);
        for (int64_t j = 1; j <= r; ++j)
            s4.V(m0 + c * j - 1, 3);
    }
    Walk s5(o);
    // The middle column. With mini 1 and nxy 5 the start is 2.5, cut to 2, and the rows give 2, 7
    // and 12, so the line stays in one column. With nxy 1 the number falls just before the run and
    // the walk draws nothing.
    s5.V(trunc64(m0 + c / 2.0 - 1), 2);
    for (int64_t j = 1; j <= r; ++j)
        s5.V(trunc64(m0 + c * (j - 0.5) - 1), 3);
}

// The sides are straight, so two end points per line are enough where sphere visits each row. With
// mini 1, nxy 12 and nz 3 the middle line goes from mini-face 6 to 30, the same column two rows
// on.
void cylinder(const OBJT &o) {
    const int64_t m0 = o.mini, c = o.nxy, r = o.nz, q = m0 + (r - 1) * c;
    sphereOutline(o, o.Rd != 0 || o.type == kObjtBarrel);
    Walk(o).V(m0, 1).V(q, 0);
    Walk(o).V(m0 + c - 1, 2).V(m0 + r * c - 1, 3);
    Walk(o).V(trunc64(m0 + c / 2.0 - 1), 2).V(trunc64(m0 + c * (r - 0.5) - 1), 3);
}

// The first walk of both cross vaults, along the row of the first mini-faces.
void crossFirstRow(Walk &w, const OBJT &o) {
    const int64_t m0 = o.mini, c = o.nxy, h = trunc64(c / 2.0 - 1);
    w.V(m0 + 1, 1);
    for (int64_t i = 2; i <= h; ++i)
        w.V(m0 + i, 3);
    // The max gives the index at which the loop above stops, including the case where it does not
    // run at all: with h at 1 the index is still 2.
    w.V(m0 + std::max<int64_t>(2, h + 1), 2);
    for (int64_t i = h + 1; i < c - 1; ++i)
        w.V(m0 + i, 3);
    w.V(m0 + std::max<int64_t>(h + 1, c - 1), 2);
}

void cross(const OBJT &o) {
    const int64_t m0 = o.mini, m1 = o.mend, c = o.nxy, r = o.nz, h = trunc64(c / 2.0 - 1);
    // Here p is an offset back from the end of the run and s is the last of the first r
    // mini-faces; the walks x4 and x5 step by r from m0 and from s.
    const int64_t p = m1 - r + 2, s = m0 + r - 1;
    {
        Walk x1(o);
        crossFirstRow(x1, o);
    }
    {
        Walk x2(o);
        x2.V(p, 1);
        for (int64_t i = 1; i < h; ++i)
            x2.V(p + i, 3);
        x2.V(p + std::max<int64_t>(1, h) - 1, 2);
        for (int64_t i = h; i < r - 3; ++i)
            x2.V(p + i, 3);
        x2.V(p + std::max<int64_t>(h, r - 3), 1);
    }
    // Joins the middles of the two edges drawn by x1 and x2.
    Walk(o).V(m0 + h + 1, 2).V(p + h - 1, 2);
    {
        Walk x4(o);
        x4.V(m0, 3);
        for (int64_t i = 1; i < h; ++i)
            x4.V(m0 + r * i, 3);
        x4.V(m0 + r * (h - 1), 2);
        for (int64_t i = h; i < r - 3; ++i)
            x4.V(m0 + r * i, 3);
        x4.V(p, 1);
    }
    {
        Walk x5(o);
        x5.V(s, 2);
        for (int64_t i = 1; i < h; ++i)
            x5.V(s + r * i, 3);
        x5.V(s + r * h, 2);
        for (int64_t i = h; i < r - 3; ++i)
            x5.V(s + r * i, 3);
        x5.V(m1, 3);
    }
    Walk(o).V(m0 + r * (h - 1), 2).V(s + r * h, 2);
}

void cross2(const OBJT &o) {
    const int64_t m0 = o.mini, m1 = o.mend, c = o.nxy, r = o.nz, s = m0 + c - 1;
    {
        Walk y1(o);
        crossFirstRow(y1, o);
        for (int64_t i = 1; i < r - 1; ++i)
            y1.V(s + c * i, 3);
        // The vertex number comes from the shape of corner s: 3 when that mini-face is a triangle,
        // 4 when it has four sides. Should s be outside the run, count has already marked the walk
        // as not to be drawn.
        y1.V(m1, y1.count(s));
        y1.V(m0 + c * (r - 2), 2);
        for (int64_t i = r - 2; i >= 1; --i)
            y1.V(m0 + c * i, 3);
        // Walk draws open lines, so the outline returns to its starting vertex by hand.
        y1.V(m0 + 1, 1);
    }
    const int64_t t = c / 2;
    Walk(o).V(m0 + t, 2).V(m1 - t, 3);
}

// Steps of 2 along a row and of 2 * c between rows mean two mini-faces per grid cell. With mini 1,
// nxy 3 and nz 2 the run ends at 12, and the outline takes 1, 3, 5, then 6 and 12, then 12, 10, 8,
// and finally 7 and 1, back at its start.
void quadric(const OBJT &o) {
    const int64_t m0 = o.mini, m1 = o.mend, c = o.nxy, r = o.nz;
    {
        Walk q1(o);
        q1.V(m0, 1);
        for (int64_t i = 0; i < 2 * c - 1; i += 2)
            q1.V(m0 + i, 2);
        for (int64_t i = m0 + 2 * c - 1; i <= m1; i += 2 * c)
            q1.V(i, 2);
        for (int64_t i = 0; i < 2 * c; i += 2)
            q1.V(m1 - i, 3);
        for (int64_t i = m1 - 2 * c + 1; i >= m0; i -= 2 * c)
            q1.V(i, 1);
    }
    {
        Walk q2(o);
        q2.V(m0 + c, 1);
        for (int64_t i = 0; i < r; ++i)
            q2.V(m0 + c + 2 * c * i, 3);
    }
    Walk q3(o);
    q3.V(m0 + c * r, 1);
    for (int64_t i = 0; i < 2 * c; i += 2)
        q3.V(m0 + c * r + i, 2);
}

void dish(const OBJT &o) {
    const int64_t m0 = o.mini, m1 = o.mend, c = o.nxy, h = trunc64(c / 2.0 - 1);
    {
        Walk d1(o);
        // The four corners of the grid, then back to the first, so that the diagonal which follows
        // continues from that corner without a separate pen move.
        d1.V(m0, 3).V(m0 + c - 1, 2).V(m1, 3).V(m1 - c + 1, 2).V(m0, 3);
        // A step of c + 1 goes one row on and one column across, which makes a diagonal; the
        // second walk uses c - 1 to go the other way.
        for (int64_t i = 0; i < h; ++i)
            d1.V(m0 + (c + 1) * i, 1);
        // Starts the second half of the diagonal past the middle. With mini 1 and nxy 6, h is 2
        // and q is 16, so the diagonal takes 1 and 8, then 16 and 23.
        const int64_t q = trunc64(m0 + c * (h + 0.5));
        for (int64_t i = 0; i < h; ++i)
            d1.V(q + (c + 1) * i, 1);
    }
    Walk d2(o);
    d2.V(m0 + c - 1, 2);
    for (int64_t i = 0; i < h; ++i)
        d2.V(m0 + c - 1 + (c - 1) * i, 1);
    const int64_t q = trunc64(m0 + c - 1 + c * (h - 0.5));
    for (int64_t i = 0; i < h; ++i)
        d2.V(q + (c - 1) * i, 1);
}

// The outline of one object by its type.
void objectOutline(const OBJT &o) {
    Point3D p[8];
    const float sZ = o.sizeZ;
    // Types drawn as a box or a single line return from this switch, so they do not need a
    // mini-face grid. The other types fall through to the grid check and the second switch.
    switch (o.type) {
    case kObjtFree:
    case kObjtFreeMesh: {
        // The box is built from the frame and the sizes alone, so it is drawn even when the object
        // has no usable mini-faces.
        const Point3D origin{o.ucs.OX, o.ucs.OY, o.ucs.OZ};
        const Point3D x = axisOf(o.ucs, 0), y = axisOf(o.ucs, 1), z = axisOf(o.ucs, 2);
        p[0] = origin;
        p[1] = plus(origin, x, o.sizeX);
        p[2] = plus(p[1], y, o.sizeY);
        p[3] = plus(origin, y, o.sizeY);
        for (int k = 0; k < 4; ++k)
            p[k + 4] = plus(p[k], z, sZ);
        DrawCube(p);
        return;
    }
    case kObjtTable:
        // The first mini-face is the upper side here and the box extends downwards by sizeZ.
        if (baseCube(o, 0, -sZ, p)) DrawCube(p);
        return;
    case kObjtChair:
    case kObjtBed:
    case kObjtArmchair:
        // The box reaches half of sizeZ to each side of the first mini-face: with 80, from +40 to
        // -40 along the object's Z.
        if (baseCube(o, sZ / 2, -sZ / 2, p)) DrawCube(p);
        return;
    case kObjtBox:
        if (baseCube(o, 0, sZ, p)) DrawCube(p);
        return;
    case kObjtMeasuring:
        if (isPoint(o.n0) && isPoint(o.n2)) polyline({pointAt(o.n0), pointAt(o.n2)}, false);
        return;
    default:
        break;
    }
    // The grid walks need a grid of at least one column and one row.
    if (o.nxy < 1 || o.nz < 1) return;
    switch (o.type) {
    case kObjtSphere:
    case kObjtDome:
        sphere(o);
        break;
    case kObjtBarrel:
    case kObjtCone:
    case kObjtAnnulus:
        cylinder(o);
        break;
    case kObjtCross:
        cross(o);
        break;
    case kObjtCross2:
        cross2(o);
        break;
    case kObjtQuadric:
        quadric(o);
        break;
    case kObjtDish:
        dish(o);
        break;
    default:
        break;
    }
}

// A point of a plane frame (x, y, z given in that frame) through the view port onto the canvas.
Point projected(const Point3D &local) {
    Point3D v;
    Transform(local.x, local.y, local.z, &v);
    Point pixel{0, 0};
    ClipPt3D(&v, &pixel);
    return pixel;
}

// A closed outline through points of a plane frame.
void closedOutline(platform::Canvas &canvas, const std::vector<Point3D> &local) {
    if (local.empty()) return;
    const Point first = projected(local.front());
    canvas.moveTo(first.h, first.v);
    for (std::size_t k = 1; k < local.size(); ++k) {
        const Point p = projected(local[k]);
        canvas.lineTo(p.h, p.v);
    }
    canvas.lineTo(first.h, first.v);
}

// A vertex list expressed in a face's frame.
std::vector<Point3D> inFrame(const uint16_t *list, int maxCount, const Sys3D &frame) {
    std::vector<Point3D> points = listPoints(list, maxCount);
    for (Point3D &p : points) {
        // The copy keeps input and output apart, because PtToLocal would otherwise write into the
        // point it is still reading.
        const Point3D world = p;
        PtToLocal(&p, &world, &frame);
    }
    return points;
}

// The developed outline of an object in its own parameter plane.
std::vector<Point3D> developedOutline(const OBJT &o) {
    const int32_t c = o.nxy, r = o.nz;
    const float g = static_cast<float>(GridRes == 0 ? o.g0 : o.g1);
    std::vector<Point3D> points;
    switch (o.type) {
    case kObjtSphere:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtDome: {
        // Guards the division by c below.
        if (c < 1) break;
        // The cone's developed radius is its slant height beyond the inner radius.
        const float R = o.type == kObjtCone ? o.Rd + std::hypot(o.sizeZ, o.Rx) : o.Rx;
        // The angle of one column in radians: an Axy of 360 with 12 columns gives 30 degrees,
        // about 0.524.
        const double phi = o.Axy / static_cast<double>(c) * M_PI / 180.0;
        points.push_back(Point3D{R, 0, 0});
        for (int32_t k = 1; k <= c; ++k)
            points.push_back(Point3D{static_cast<float>(R * std::cos(k * phi)),
                                     static_cast<float>(R * std::sin(k * phi)), 0});
        // The end of the radial side. With Rd 0 this is the centre and completes a plain sector;
        // with a larger Rd the loop below comes back along the inner arc to angle 0.
        points.push_back(Point3D{static_cast<float>(o.Rd * std::cos(c * phi)),
                                 static_cast<float>(o.Rd * std::sin(c * phi)), 0});
        if (o.Rd > 0)
            for (int32_t k = c - 1; k >= 0; --k)
                points.push_back(Point3D{static_cast<float>(o.Rd * std::cos(k * phi)),
                                         static_cast<float>(o.Rd * std::sin(k * phi)), 0});
        break;
    }
    case kObjtBarrel:
    case kObjtFreeMesh:
        points = {{0, 0, 0}, {c * g, 0, 0}, {c * g, r * g, 0}, {0, r * g, 0}};
        break;
    case kObjtCross:
    case kObjtCross2:
    case kObjtDish:
        points = {{0, 0, 0}, {o.sizeX, 0, 0}, {o.sizeX, o.sizeY, 0}, {0, o.sizeY, 0}};
        break;
    case kObjtQuadric:
        // This parameter plane has its origin in the middle: 10 columns of 20 run from -100 to
        // 100.
        points = {{-c * g / 2, -r * g / 2, 0},
                  {c * g / 2, -r * g / 2, 0},
                  {c * g / 2, r * g / 2, 0},
                  {-c * g / 2, r * g / 2, 0}};
        break;
    default:
        break;
    }
    return points;
}

// The axes of the user coordinate system, 200 cm each, labelled at their ends.
void ucsAxes(platform::Canvas &canvas) {
    const Point3D origin{World.OX, World.OY, World.OZ};
    static const char *const kLabels[3] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        const Point3D end = plus(origin, axisOf(World, axis), kAxisLength);
        Point3D a, b;
        myTransform(&origin, &a);
        myTransform(&end, &b);
        Point pa, pb;
        // A nonzero result skips the axis and its label together, before pa and pb are used.
        if (ClipLine3D(&a, &b, &pa, &pb) != 0) continue;
        canvas.moveTo(pa.h, pa.v);
        canvas.lineTo(pb.h, pb.v);
        canvas.drawText(kLabels[axis]);
    }
}

} // namespace

// The first line draws four edges, the second the other four plus the edge from p[4] to p[0], and
// the loop the remaining three.
void DrawCube(const Point3D p[8]) {
    polyline({p[0], p[1], p[2], p[3], p[0]}, false);
    polyline({p[4], p[5], p[6], p[7], p[4], p[0]}, false);
    for (int k = 1; k < 4; ++k)
        polyline({p[k + 4], p[k]}, false);
}

void SpeedViewAll() {
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    // The index is clamped so that a background colour outside 0 to 255 cannot read beyond the
    // palette.
    canvas.backColor(BWdrawing > 0 ? kWhite : PaletR[std::clamp<int32_t>(BckgColor, 0, 255)]);
    canvas.eraseRect(thePort3D.vRect);
    Griglia(-Grid);
    // Pen and colour are set after the grid, so the outlines do not depend on the state the grid
    // drawing leaves.
    canvas.penNormal();
    canvas.foreColor(kCyan);

    for (int32_t i = 1; i <= NLin_; ++i) {
        const LINE &l = Lin_[i];
        if (l.vis != 0 && isPoint(l.n0) && isPoint(l.n1)) polyline({pointAt(l.n0), pointAt(l.n1)}, false);
    }
    for (int32_t i = 1; i <= NPlin; ++i)
        if (Plin[i].vis != 0) polyline(listPoints(Plin[i].vertices, kPlinMaxVertices), false);
    for (int32_t i = 1; i <= NFace; ++i)
        if (Face[i].vis != 0) polyline(listPoints(Face[i].vertices, kFaceMaxVertices), true);
    for (int32_t i = 1; i <= NObjt; ++i)
        if (Objt[i].vis != 0) objectOutline(Objt[i]);
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (s.vis == 0) continue;
        Point3D v;
        Transform(s.Bucs.OX, s.Bucs.OY, s.Bucs.OZ, &v);
        Point c{0, 0};
        ClipPt3D(&v, &c);
        // Rect takes top, left, bottom, right, so v comes before h: a centre at h 100, v 50 gives
        // 45, 95, 55, 105.
        canvas.frameOval(
            Rect{static_cast<int16_t>(c.v - kLuminaireRadius), static_cast<int16_t>(c.h - kLuminaireRadius),
                 static_cast<int16_t>(c.v + kLuminaireRadius), static_cast<int16_t>(c.h + kLuminaireRadius)});
    }
    // The canvas is left in Xor mode, so later drawing on it must choose its own mode.
    canvas.penMode(platform::PenMode::Xor);
}

void SpeedViewSing() {
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    canvas.backColor(kWhite);
    canvas.foreColor(kCyan);
    canvas.clipRect(thePort3D.vRect);
    canvas.eraseRect(thePort3D.vRect);

    // The first selected face wins over a selected object, and the index is checked because it may
    // no longer name an existing face.
    if (ActiveCount(kKindFace) > 0 && actF[1] >= 1 && actF[1] <= NFace) {
        const FACE &f = Face[actF[1]];
        closedOutline(canvas, inFrame(f.vertices, kFaceMaxVertices, f.ucs));
        const int holes = std::min<int>(f.holes[0], kFaceMaxHoles);
        // Holes are laid out in the frame of the face, not one of their own, so that they fall in
        // the right place within its outline.
        for (int k = 1; k <= holes; ++k)
            if (f.holes[k] >= 1 && f.holes[k] <= NHole)
                closedOutline(canvas, inFrame(Hole[f.holes[k]].vertices, kHoleMaxVertices, f.ucs));
    } else if (ActiveCount(kKindObjt) > 0 && actO[1] >= 1 && actO[1] <= NObjt) {
        closedOutline(canvas, developedOutline(Objt[actO[1]]));
    } else {
        ucsAxes(canvas);
    }
}

void SpeedView() {
    // Taken before the scope below changes the current canvas; afterwards it would name the
    // recording.
    platform::Canvas &window = platform::currentCanvas();
    const Rect view = thePort3D.vRect;
    auto picture = std::make_unique<platform::DisplayList>(view);
    {
        // While this scope lives, the painters' calls to currentCanvas reach the recording. It has
        // to end before the replay.
        platform::CurrentCanvasScope scope(*picture);
        picture->clipRect(view);
        if ((View & (kViewPlan | kViewResult)) == 0)
            SpeedViewAll();
        else
            SpeedViewSing();
    }
    window.clipRect(view);
    picture->replay(window);
    // Ownership passes to WPic0, replacing the earlier picture, so picture is empty from here on
    // and the replay must come first.
    WPic0 = std::move(picture);
    platform::invalidateMainView();
}
