// Conversions between faces and other elements: a face into a closed polyline along its outline,
// a planar polyline into a face, and a face lying inside another into a hole of the other.
#include "elementi/faces.h"

#include "elementi/faceutil.h"
#include "elementi/holes.h"
#include "elementi/plines.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/regions.h"
#include "input/selection.h"

#include <algorithm>
#include <cstdlib>

int32_t ExplodeFace(int32_t i) {
    if (i < 1 || i > NFace || !SoundVertexList(Face[i].vertices)) return 0;
    if (NotEnoughMemory(sizeof(PLIN))) return 0;
    const FACE &f = Face[i];
    PLIN p{};
    PlinToPlin(&Plin[0], &p);
    CopyCountedList(p.vertices, f.vertices, kPlinMaxVertices);
    const int n = f.vertices[0];
    if (n < kPlinMaxVertices) { // closed by repeating the first vertex, when there is room
        p.vertices[n + 1] = f.vertices[1];
        p.vertices[0] = static_cast<uint16_t>(n + 1);
    }
    p.col = std::clamp(f.colUP, 0, 255) + 1; // polylines hold palette index + 1
    p.layer = f.layer;
    if (AddPlin2List(&p) != 0) return 0;
    KillFace(i);
    return 1;
}

int32_t JoinFace(PLIN *p) {
    if (!p || p->vertices[0] > kPlinMaxVertices) return 0;
    const uint16_t *v = p->vertices;
    int n = v[0];
    if (n < 3) return 0;
    for (int k = 1; k <= n; ++k)
        if (v[k] < 1 || v[k] > NPunt) return 0;

    Sys3D sys;
    if (!SetLocUCS(&sys, &PtWd[v[1]], &PtWd[v[2]], &PtWd[v[3]])) return 0;
    for (int k = 1; k <= n; ++k) {
        const Point3D &q = PtWd[v[k]];
        const double d = double(sys.ZX) * q.x + double(sys.ZY) * q.y + double(sys.ZZ) * q.z + sys.ZD;
        if (d > kFacePlaneTol || d < -kFacePlaneTol) return 0;
    }
    // A closed polyline repeats its first vertex; the face does not. (Three entries of which the
    // last repeats the first are collinear and were refused above.)
    const bool closed = EqualPt3D(&PtWd[v[1]], &PtWd[v[n]]) != 0;
    if (Face.Resize(NFace + 2) != noErr) return 0;
    if (closed) p->vertices[0] = static_cast<uint16_t>(--n);

    Point3D pts[kPlinMaxVertices];
    for (int k = 1; k <= n; ++k)
        pts[k - 1] = PtWd[v[k]];
    Point3D centre;
    GravityPt3D(&centre, pts, n);
    sys.OX = centre.x;
    sys.OY = centre.y;
    sys.OZ = centre.z;
    UcsAllign(&sys);

    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(&Face[0], &f, 1);
    f.holes[0] = 0;
    // The polyline's palette index, |col| - 1, held to the palette.
    const int64_t magnitude = p->col > 0 ? int64_t{p->col} : -int64_t{p->col};
    f.colUP = f.colDN = static_cast<int32_t>(std::clamp<int64_t>(magnitude - 1, 0, 255));
    f.layer = p->layer;
    f.ucs = sys;
    CopyCountedList(f.vertices, p->vertices, kFaceMaxVertices);
    f.vis = 1;
    f.rgn = NewRgnHandle();
    return 1;
}

namespace {

// 1 when every vertex of face inner, projected perpendicularly onto the plane of face host, lies
// inside host's outline (even-odd rule).
bool liesInside(int32_t inner, int32_t host) {
    PtsRgn3 poly;
    _CreatePtsRgn3(Face[host].vertices, &Face[host].ucs, poly);
    const uint16_t *v = Face[inner].vertices;
    for (int k = 1; k <= v[0]; ++k) {
        Point3D l;
        PtToLocal(&l, &PtWd[v[k]], &Face[host].ucs);
        l.z = 0.0f;
        if (!_PtInRgn3(&l, poly)) return false;
    }
    return true;
}

} // namespace

int32_t FaceToHole(int32_t h, int32_t g) {
    if (h < 1 || h > NFace || g < 1 || g > NFace || h == g) return 0;
    if (!SoundVertexList(Face[h].vertices) || !SoundVertexList(Face[g].vertices)) return 0;
    if (!liesInside(g, h)) {
        std::swap(h, g);
        if (!liesInside(g, h)) return 0;
    }
    if (Face[h].holes[0] >= kFaceMaxHoles) return 0;

    const int n = Face[g].vertices[0];
    PointReserve reserve(n + 1);
    if (!reserve.ok()) return 0;
    HOLE work{};
    HoleToHole(&Hole[0], &work, 0);
    // Glazed in g's upper colour (palette index + 1), as h's use code allows.
    work.col = HoleUseColour(std::clamp(Face[g].colUP, 0, 255) + 1, Face[h].user);
    work.vertices[0] = static_cast<uint16_t>(n);
    for (int k = 1; k <= n; ++k) {
        // g's vertex projected perpendicularly onto h's plane.
        Point3D l, w;
        PtToLocal(&l, &PtWd[Face[g].vertices[k]], &Face[h].ucs);
        l.z = 0.0f;
        PtToGlobal(&w, &l, &Face[h].ucs);
        const int32_t p = AddPt3D2List(w);
        if (p == 0) {
            reserve.Rollback();
            return 0;
        }
        work.vertices[k] = static_cast<uint16_t>(p);
    }
    if (AddHole2Face(&work, h) == 0) {
        reserve.Rollback();
        return 0;
    }

    const int32_t last = NFace;
    KillFace(g);
    const int32_t host = h == last ? g : h; // the last face moved into g's slot
    if (ResizeActiveH(kKindFace, 1) == 0) {
        actF[1] = host;
    } else {
        ResizeActiveH(kKindFace, 0);
    }
    return 1;
}
