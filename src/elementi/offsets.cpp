// Parallel offsets of lines and polylines.
#include "elementi/offsets.h"

#include "elementi/elemdraw.h"
#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "view/view.h"

#include <cmath>

namespace {

// Planarity tolerance of a polyline's later vertices against the plane of its first three, cm.
constexpr float kPlanarTolerance = 1.0f;
// Distance of the frame's third point from the first end, cm (any length well above the point
// tolerance gives the same frame).
constexpr double kFrameArm = 100.0;
// Below this |sin| of the angle between two segments their lines are taken as parallel.
constexpr double kParallelSine = 1e-6;

struct Vec2 {
    double x, y;
};

// The frame of the segment a-b: the plane through it that holds the current user coordinate
// system's Z axis (its Y axis when the segment runs along Z); X along a-b, Y to the left of it.
bool segmentFrame(const Point3D &a, const Point3D &b, Sys3D *frame) {
    const double ux0 = double(b.x) - a.x, uy0 = double(b.y) - a.y, uz0 = double(b.z) - a.z;
    const double len = std::sqrt(ux0 * ux0 + uy0 * uy0 + uz0 * uz0);
    if (EqualPt3D(&a, &b) || !(len > 0.0)) return false;
    const double u[3] = {ux0 / len, uy0 / len, uz0 / len};
    // The plane's normal: the part of the reference axis across the segment.
    auto across = [&](double rx, double ry, double rz, double n[3]) {
        const double k = rx * u[0] + ry * u[1] + rz * u[2];
        n[0] = rx - k * u[0], n[1] = ry - k * u[1], n[2] = rz - k * u[2];
        return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    };
    constexpr double kAlongAxis = 1e-3; // the segment runs along the axis within about 0.06 degrees
    double n[3];
    double nl = across(World.ZX, World.ZY, World.ZZ, n);
    if (nl < kAlongAxis) nl = across(World.YX, World.YY, World.YZ, n);
    if (!(nl > 0.0)) return false;
    // Y = N x u: to the left of the segment seen from the normal.
    const double y[3] = {(n[1] * u[2] - n[2] * u[1]) / nl, (n[2] * u[0] - n[0] * u[2]) / nl,
                         (n[0] * u[1] - n[1] * u[0]) / nl};
    const Point3D c{static_cast<float>(a.x + kFrameArm * y[0]), static_cast<float>(a.y + kFrameArm * y[1]),
                    static_cast<float>(a.z + kFrameArm * y[2])};
    return SetLocUCS(frame, &a, &b, &c) != 0;
}

// The frame becomes the current user coordinate system, following no element.
void makeFrameCurrent(const Sys3D &frame) {
    World = frame;
    ucsT = 0;
    ucsN = -1;
    SetViewUCS(&ViewUCS);
}

bool usableDistance(float d) {
    return d != 0.0f && std::isfinite(d);
}

// The common end of both offsets: points collected, visibility, the view and the regions
// refreshed, the new element drawn, the document changed.
template <class Draw> void finishOffset(Draw draw) {
    DeletePts();
    MaskLayerZone();
    PrepareView();
    draw();
    MakeRgns();
    platform::currentCanvas().foreColor(kPenBlack);
    FileToSave(1);
    UpdateOffscreen();
}

// The left normal in the frame's plane of the segment p -> q: (-u.y, u.x, 0), u = (q - p)/|q - p|.
Point3D leftNormal(const Point3D &p, const Point3D &q) {
    Point3D u;
    SubPt3D(&u, &q, &p);
    const float len = DistPt3D(&p, &q);
    return Point3D{-u.y / len, u.x / len, 0.0f};
}

struct Segment {
    Point3D p, q; // the moved segment, frame coordinates
};

// The corner where moved segment s meets the next moved segment t: the crossing of their lines
// (mitred, also beyond the segments), or their shared end. 0 when their lines are parallel (within
// the crossing test's tolerance) and the second turns back; 1 otherwise with the corner in *out.
int32_t mitreCorner(const Segment &s, const Segment &t, Point3D *out) {
    const int32_t r = IntersectPt3D(&s.p, &s.q, &t.p, &t.q, out);
    if (r == 1 || r == -1) return 1;
    if (r == 2) return *out = s.p, 1;
    if (r == 3) return *out = s.q, 1;
    // The crossing test takes lines whose ends differ by less than a centimetre across as
    // parallel. Only segments that turn back have no corner; segments that go on nearly straight,
    // or a short one at an angle, still meet: their corner comes from the plain line crossing, or
    // lies between the two moved ends.
    const Vec2 u{double(s.q.x) - s.p.x, double(s.q.y) - s.p.y},
        v{double(t.q.x) - t.p.x, double(t.q.y) - t.p.y};
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (!(lu > 0.0 && lv > 0.0)) return 0;
    const double cross = (u.x * v.y - u.y * v.x) / (lu * lv), dot = (u.x * v.x + u.y * v.y) / (lu * lv);
    if (dot < 0.0) return 0;
    if (std::fabs(cross) < kParallelSine) {
        AvgPt3D(out, &s.q, &t.p);
        return 1;
    }
    // s.p + k u = t.p + j v, solved for k in the plane.
    const double wx = double(t.p.x) - s.p.x, wy = double(t.p.y) - s.p.y;
    const double k = (wx * v.y - wy * v.x) / (u.x * v.y - u.y * v.x);
    *out = Point3D{static_cast<float>(s.p.x + k * u.x), static_cast<float>(s.p.y + k * u.y),
                   static_cast<float>(s.p.z + k * (double(s.q.z) - s.p.z))};
    return 1;
}

} // namespace

int32_t LineOffsetFrame(int32_t i, Sys3D *frame) {
    if (i < 1 || i > NLin_ || !ValidPtIndex(Lin_[i].n0) || !ValidPtIndex(Lin_[i].n1)) {
        SysBeep();
        return 0;
    }
    const Point3D &a = PtWd[static_cast<std::size_t>(Lin_[i].n0)];
    const Point3D &b = PtWd[static_cast<std::size_t>(Lin_[i].n1)];
    // The third point is the world origin, unless the line starts or ends there.
    const Point3D origin{0, 0, 0};
    Point3D c = origin;
    if (EqualPt3D(&origin, &a) || EqualPt3D(&origin, &b)) c = Point3D{a.y, b.x, 0};
    if (SetLocUCS(frame, &a, &b, &c) == 0) {
        SysBeep();
        return 0;
    }
    return 1;
}

int32_t PlinOffsetFrame(int32_t i, Sys3D *frame) {
    const int n = i >= 1 && i <= NPlin ? Plin[i].vertices[0] : 0;
    if (n < 2 || n > kPlinMaxVertices || !ValidPtList(Plin[i].vertices, n)) {
        SysBeep();
        return 0;
    }
    const uint16_t *v = Plin[i].vertices;
    if (n == 2) {
        if (segmentFrame(PtWd[v[1]], PtWd[v[2]], frame)) return 1;
        SysBeep();
        return 0;
    }
    if (!SetLocUCS(frame, &PtWd[v[1]], &PtWd[v[2]], &PtWd[v[3]])) {
        SysBeep();
        return 0;
    }
    for (int k = n; k >= 4; --k)
        if (Pt3DinHalfSpace(&PtWd[v[k]], &frame->ZX, kPlanarTolerance) != 0) return 0;
    return 1;
}

int32_t OffsetLineBy(int32_t i, float d) {
    Sys3D frame;
    if (!LineOffsetFrame(i, &frame)) return 0;
    makeFrameCurrent(frame);
    if (!usableDistance(d)) return 0;
    Point3D moved[2];
    const int32_t ends[2] = {Lin_[i].n0, Lin_[i].n1};
    for (int k = 0; k < 2; ++k) {
        Point3D l;
        PtToLocal(&l, &PtWd[static_cast<std::size_t>(ends[k])], &frame);
        l.y += d;
        PtToGlobal(&moved[k], &l, &frame);
        if (!FinitePt3D(moved[k])) return 0;
    }
    PointReserve reserve(3);
    if (!reserve.ok() || Lin_.Resize(NLin_ + 2) != noErr) return 0;
    // The snapshot comes once nothing can refuse, so a refused offset keeps the previous undo.
    SaveUndoFile();
    LINE copy = Lin_[i];
    copy.vis = 1;
    copy.n0 = IndexOfPt3D(moved[0]); // finite and reserved: found or appended
    copy.n1 = IndexOfPt3D(moved[1]);
    AddLine2List(&copy); // grown already: cannot fail
    finishOffset([] { DrawLine(NLin_); });
    return 1;
}

int32_t OffsetPlinBy(int32_t i, float d) {
    Sys3D frame;
    if (!PlinOffsetFrame(i, &frame)) return 0;
    makeFrameCurrent(frame);
    if (!usableDistance(d)) return 0;
    const PLIN src = Plin[i];
    const int n = src.vertices[0];

    // The vertices in frame coordinates; a vertex equal to the one before adds no segment.
    Point3D local[kPlinMaxVertices + 1];
    int m = 0;
    for (int k = 1; k <= n; ++k) {
        const Point3D &w = PtWd[src.vertices[k]];
        if (m > 0 && EqualPt3D(&w, &PtWd[src.vertices[k - 1]])) continue;
        PtToLocal(&local[++m], &w, &frame);
    }
    if (m < 2) return 0;
    const bool closed = m >= 4 && EqualPt3D(&PtWd[src.vertices[1]], &PtWd[src.vertices[n]]);

    Segment seg[kPlinMaxVertices + 1];
    for (int k = 1; k < m; ++k) {
        Point3D shift = leftNormal(local[k], local[k + 1]);
        ScalePt3D(&shift, d);
        AddPt3D(&seg[k].p, &local[k], &shift);
        AddPt3D(&seg[k].q, &local[k + 1], &shift);
    }
    Point3D corner[kPlinMaxVertices + 1];
    corner[1] = seg[1].p;
    corner[m] = seg[m - 1].q;
    for (int k = 2; k < m; ++k)
        if (!mitreCorner(seg[k - 1], seg[k], &corner[k])) {
            StopAlertKey("Error21");
            return 0;
        }
    if (closed) {
        if (!mitreCorner(seg[m - 1], seg[1], &corner[1])) {
            StopAlertKey("Error21");
            return 0;
        }
        corner[m] = corner[1];
    }
    Point3D world[kPlinMaxVertices + 1];
    for (int k = 1; k <= m; ++k) {
        PtToGlobal(&world[k], &corner[k], &frame);
        if (!FinitePt3D(world[k])) return 0;
    }
    // The corners may all meet (a closed outline offset inwards by half its width): a polyline
    // needs two distinct corners.
    if (CountDistinctPt3D(world + 1, m) < 2) {
        SysBeep();
        return 0;
    }

    PointReserve reserve(n + 1);
    if (!reserve.ok() || Plin.Resize(NPlin + 2) != noErr) return 0;
    SaveUndoFile(); // as for lines: only once the offset is sure to be made
    PLIN copy = src;
    copy.rx = copy.ry = copy.ang = 0.0f;
    int count = 0;
    for (int k = 1; k <= m; ++k) {
        const int32_t idx = IndexOfPt3D(world[k]);              // finite and reserved: found or appended
        if (count > 0 && copy.vertices[count] == idx) continue; // a repeated corner is kept once
        copy.vertices[++count] = static_cast<uint16_t>(idx);
    }
    copy.vertices[0] = static_cast<uint16_t>(count);
    AddPlin2List(&copy); // grown already: cannot fail; visible, a new region
    finishOffset([] { DrawPlin(NPlin); });
    return 1;
}
