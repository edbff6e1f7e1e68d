// User coordinate system: frames from vertex lists and elements, the view-space form, and the
// grid extent of a face in its plane.
#include "input/ucs.h"

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "support/numeric.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr Sys3D kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
// Corner distance of the two axis points used to rebuild the view UCS, cm.
constexpr float kViewAxisLength = 1000.0f;
} // namespace

Sys3D World = kIdentity;
Sys3D ViewUCS = kIdentity;
int32_t ucsT = 0;
int32_t ucsN = 0;
int32_t ucsF = 0;

int32_t SetUCSfromPts(const uint16_t *list, Sys3D *sys) {
    return SetUCSfromPts(list, PtWd.data(), NPunt, sys);
}

int32_t SetUCSfromPts(const uint16_t *list, const Point3D *points, int32_t nPunt, Sys3D *sys) {
    // Vertex lists hold at most 95 vertices; a larger count word (a damaged record) is read as 95,
    // as every other reader of the lists does, and never past the list.
    const int n = std::min<int>(list[0], kFaceMaxVertices);
    if (n < 3) return 0;
    for (int k = 1; k <= n; ++k)
        if (list[k] < 1 || list[k] > nPunt) return 0;
    const Point3D &p0 = points[list[1]];
    for (int i = 2; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const Point3D &pi = points[list[i]];
            const Point3D &pj = points[list[j]];
            if (!AlignedPt3D(&p0, &pi, &pj)) {
                Sys3D s;
                SetLocUCS(&s, &p0, &pi, &pj);
                *sys = s;
                return 1;
            }
        }
    return 0;
}

int32_t SetViewUCS(Sys3D *sys) {
    Point3D p[3] = {{0, 0, 0}, {kViewAxisLength, 0, 0}, {0, kViewAxisLength, 0}};
    if (!(View & kViewResult)) {
        const float keepOZ = thePort3D.sys.OZ;
        thePort3D.sys.OZ = 0.0f;
        for (Point3D &q : p) {
            Point3D w;
            PtToGlobal(&w, &q, &World);
            Transform(w.x, w.y, w.z, &q);
        }
        thePort3D.sys.OZ = keepOZ;
    }
    return SetLocUCS(sys, &p[0], &p[1], &p[2]);
}

void DoUCS(int32_t flag) {
    if (!flag) {
        ucsF = 0;
        ucsT = 0;
        ucsN = 0;
        World = kIdentity;
        return;
    }
    if (actF[0] > 0 && actF[1] >= 1 && actF[1] <= NFace) {
        ucsT = kKindFace;
        ucsN = actF[1];
        World = Face[ucsN].ucs;
    } else if (actH[0] > 0 && actH[1] >= 1 && actH[1] <= NHole && Hole[actH[1]].ownN >= 1 &&
               Hole[actH[1]].ownN <= NFace) {
        ucsT = kKindFace;
        ucsN = Hole[actH[1]].ownN;
        World = Face[ucsN].ucs;
    } else if (actS[0] > 0 && actS[1] >= 1 && actS[1] <= NSorg) {
        ucsT = kKindSorg;
        ucsN = actS[1];
        World = Sorg[ucsN].Bucs;
    } else if (actO[0] > 0 && actO[1] >= 1 && actO[1] <= NObjt) {
        ucsT = kKindObjt;
        ucsN = actO[1];
        World = Objt[ucsN].ucs;
    }
    SetViewUCS(&ViewUCS);
}

int32_t UcsFollowedKind() {
    if (ucsT == kKindFace && ucsN >= 1 && ucsN <= NFace) return kKindFace;
    if (ucsT == kKindObjt && ucsN >= 1 && ucsN <= NObjt) return kKindObjt;
    return 0;
}

void TurnUCS(Sys3D *sys, int32_t axis, float degrees) {
    // Far points keep the rebuilt axes accurate in single precision.
    constexpr double kFar = 10000.0, kNear = 1000.0;
    const double a = std::isfinite(degrees) ? gra2rad(degrees) : 0.0;
    const double c = std::cos(a), s = std::sin(a);
    Point3D onX, inXY;
    switch (axis) {
    case 0:
        onX = Point3D{float(kNear), 0, 0};
        inXY = Point3D{0, float(kFar * c), float(-kFar * s)};
        break;
    case 1:
        onX = Point3D{float(kFar * c), 0, float(kFar * s)};
        inXY = Point3D{0, float(kNear), 0};
        break;
    default:
        onX = Point3D{float(kFar * c), float(-kFar * s), 0};
        inXY = Point3D{float(kFar * s), float(kFar * c), 0};
        break;
    }
    const Point3D origin{sys->OX, sys->OY, sys->OZ};
    Point3D p1, p2;
    PtToGlobal(&p1, &onX, sys);
    PtToGlobal(&p2, &inXY, sys);
    SetLocUCS(sys, &origin, &p1, &p2);
}

void FlipUCS(Sys3D *sys, int32_t axis) {
    if (axis == 0) {
        sys->YX = -sys->YX, sys->YY = -sys->YY, sys->YZ = -sys->YZ;
    } else {
        sys->XX = -sys->XX, sys->XY = -sys->XY, sys->XZ = -sys->XZ;
    }
    sys->ZX = -sys->ZX, sys->ZY = -sys->ZY, sys->ZZ = -sys->ZZ;
    UcsAllign(sys);
}

int32_t GetFaceLimits(FACE *f) {
    f->limT = 32766;
    f->limL = 32766;
    f->limB = -32767;
    f->limR = -32767;

    int32_t su, sw;
    if (f->grid1 < 0) {
        su = f->grid0;
        sw = -f->grid1;
    } else {
        su = sw = (GridRes == 0) ? f->grid0 : f->grid1;
    }
    if (su <= 0 || sw <= 0) return 0;

    const Sys3D &s = f->ucs;
    const int n = f->vertices[0] <= kFaceMaxVertices ? f->vertices[0] : kFaceMaxVertices;
    int32_t left = 32766, right = -32767, top = 32766, bottom = -32767;
    for (int k = 1; k <= n; ++k) {
        const uint16_t v = f->vertices[k];
        if (v >= PtWd.size()) return 0;
        const Point3D &p = PtWd[v];
        const double dx = static_cast<double>(p.x) - s.OX, dy = static_cast<double>(p.y) - s.OY,
                     dz = static_cast<double>(p.z) - s.OZ;
        const double u = dx * s.XX + dy * s.XY + dz * s.XZ;
        const double w = dx * s.YX + dy * s.YY + dz * s.YZ;
        if (!(u >= -32768.0 && u <= 32767.0 && w >= -32768.0 && w <= 32767.0)) return 0;
        const int32_t uq = static_cast<int32_t>(std::trunc(u / su)) * su;
        const int32_t wq = static_cast<int32_t>(std::trunc(w / sw)) * sw;
        if (uq < left) left = uq;
        if (uq > right) right = uq;
        if (wq < top) top = wq;
        if (wq > bottom) bottom = wq;
    }
    // Widened by one step; a grid step large enough to push the extent past 16 bits is refused.
    left -= su;
    right += su;
    top -= sw;
    bottom += sw;
    if (left < -32768 || right > 32767 || top < -32768 || bottom > 32767) return 0;
    f->limL = static_cast<int16_t>(left);
    f->limR = static_cast<int16_t>(right);
    f->limT = static_cast<int16_t>(top);
    f->limB = static_cast<int16_t>(bottom);
    return 1;
}

void Ucs_OnElementDeleted(int32_t kind, int32_t i, int32_t N) {
    if (kind == kKindFace && ucsF == N) ucsF = i != N ? i : 0;
    if (ucsT != kind || ucsN != N) return;
    if (i != N) {
        ucsN = i;
    } else {
        ucsT = 0;
        ucsN = -1;
    }
}

void Ucs_Reset() {
    World = kIdentity;
    ViewUCS = kIdentity;
    ucsT = 0;
    ucsN = 0;
    ucsF = 0;
}
