// Arc points and the arc polyline of the arc tool.
#include "elementi/arcs.h"

#include "elementi/elemdraw.h"
#include "elementi/plines.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "support/numeric.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kDefaultEdges = 36;
// Below this |cos t| the direction is taken as a right angle and the point as (a cos t, b sin t).
constexpr double kRightAngleCos = 0.0001;
constexpr float kDegreesHalfTurn = 180.0f;
constexpr float kFullTurnDegrees = 360.0f;

} // namespace

int32_t PolygonEdgeNum = kDefaultEdges;
int32_t PolygonMode = 1;

int32_t CreateArc_(int32_t i, Sys3D frame, int32_t edges) {
    if (i < 1 || i > NPlin || edges < 1) return 0;
    const PLIN &arc = Plin[i];
    const int count = arc.vertices[0];
    if (count < 1 || count + edges + 2 > kPlinMaxVertices) return 0;
    const float a = arc.rx, b = arc.ry, A = arc.ang;
    if (!(a > 0.0f) || !(b > 0.0f) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(A)) return 0;

    // The points first: nothing is appended unless every one of them is finite.
    const float step = (Pi * A) / (static_cast<float>(edges) * kDegreesHalfTurn);
    const float quarter = Pi / 2.0f, threeQuarters = 3.0f * Pi / 2.0f;
    Point3D points[kPlinMaxVertices];
    for (int32_t k = 0; k <= edges; ++k) {
        const float t = static_cast<float>(k) * step;
        const double c = std::cos(t), s = std::sin(t);
        double x, y;
        if (std::fabs(c) > kRightAngleCos) {
            // The point of the ellipse x2/a2 + y2/b2 = 1 seen from the centre in the direction t.
            const double q = s / c;
            x = 1.0 / std::sqrt(q * q / (static_cast<double>(b) * b) + 1.0 / (static_cast<double>(a) * a));
            if (t >= quarter && t <= threeQuarters) x = -x;
            y = x * q;
        } else {
            x = a * c;
            y = b * s;
        }
        const Point3D local{static_cast<float>(x), static_cast<float>(y), 0.0f};
        PtToGlobal(&points[k], &local, &frame);
        if (!FinitePt3D(points[k])) return 0;
    }

    const int32_t mark = NPunt;
    uint16_t list[kPlinMaxVertices];
    for (int32_t k = 0; k <= edges; ++k) {
        const int32_t idx = IndexOfPt3D(points[k]);
        if (idx == 0) { // no room reserved: take back the points of this call
            NPunt = mark;
            return 0;
        }
        list[k] = static_cast<uint16_t>(idx);
    }
    PLIN &out = Plin[i];
    for (int32_t k = 0; k <= edges; ++k)
        out.vertices[count + 1 + k] = list[k];
    out.vertices[count + edges + 2] = out.vertices[1];
    out.vertices[0] = static_cast<uint16_t>(count + edges + 2);
    return 1;
}

int32_t BuildArc_(const Point3D p[3], int32_t given) {
    if (PolygonMode != 1 || given < 1) return 0;
    for (int k = 0; k < 3; ++k)
        if (!FinitePt3D(p[k])) return 0;
    const PLIN &tmpl = Plin[0];
    const float a = tmpl.rx > 0.0f ? tmpl.rx : DistPt3D(&p[0], &p[1]);
    if (!(a > 0.0f)) return 0;
    const float b = tmpl.ry > 0.0f ? tmpl.ry : a;
    Sys3D frame;
    float A;
    if (given < 3) {
        A = tmpl.ang > 0.0f ? tmpl.ang : kFullTurnDegrees;
        frame = World;
        frame.OX = p[0].x;
        frame.OY = p[0].y;
        frame.OZ = p[0].z;
        UcsAllign(&frame);
    } else {
        if (!SetLocUCS(&frame, &p[0], &p[1], &p[2])) return 0;
        if (tmpl.ang > 0.0f) {
            A = tmpl.ang;
        } else {
            Point3D l;
            PtToLocal(&l, &p[2], &frame);
            A = rad2gra(std::atan2(static_cast<double>(l.y), static_cast<double>(l.x)));
        }
    }
    const int32_t edges = std::clamp(PolygonEdgeNum, kArcEdgesMin, kArcEdgesMax);

    PointReserve reserve(kPlinMaxVertices + 1);
    if (!reserve.ok() || Plin.Resize(NPlin + 2) != noErr) return 0;
    // The snapshot holds the model without the arc, so that undo takes the arc away.
    SaveUndoFile();
    const int32_t centre = IndexOfPt3D(p[0]); // finite and reserved: found or appended
    PLIN arc = Plin[0];
    arc.rx = a;
    arc.ry = b;
    arc.ang = A;
    arc.vertices[0] = 1;
    arc.vertices[1] = static_cast<uint16_t>(centre);
    AddPlin2List(&arc); // the table has grown already: cannot fail
    if (centre == 0 || !CreateArc_(NPlin, frame, edges)) {
        KillPlin(NPlin);
        reserve.Rollback();
        return 0;
    }
    DeletePts();
    MaskLayerZone();
    PrepareView();
    DrawPlin(NPlin);
    MakeRgns();
    platform::currentCanvas().foreColor(kPenBlack);
    FileToSave(1);
    UpdateOffscreen();
    if (NPlin == 1) SetMenus();
    return 1;
}

void Arcs_Reset() {
    PolygonEdgeNum = kDefaultEdges;
    PolygonMode = 1;
}
