// Building a luminaire placement: the orientation point squared to the aiming line, the aiming
// frame, the record with a candela table of its own, and the body box of mini-faces; and the
// new-luminaire command that places the template at points the user gives.
//
// Everything that can refuse the build (equal or collinear points, the point reservation, the
// memory check, the table growths, the candela table) is settled before the first point is
// written, so a refused build leaves the point store, the tables and their counts as they were.
#include "elementi/sources.h"

#include "calc/resultgrids.h"
#include "elementi/faceutil.h"
#include "elementi/miniruns.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/pointinput.h"
#include "input/regions.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/menus.h"
#include "view/view.h"

#include <cmath>

namespace {

// Faces of a body box with depth.
constexpr int32_t kBoxFaces = 6;
// Cursor mode of the three-point input with the luminaire prompts (position, aiming point,
// orientation point).
constexpr int32_t kSorgPointsCursor = 3;

// Vertex positions (0-based into F1..F4, B1..B4) of the box faces in the order they are appended:
// front, back, -X side, +X side, -Y side, +Y side.
constexpr int kBoxFaceCorners[kBoxFaces][4] = {
    {0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 6, 5}, {3, 0, 4, 7}, {0, 1, 5, 4}, {2, 3, 7, 6},
};

// A body face of placement `owner` through four point numbers: its frame from vertices 1, 2 and 4,
// origin the centroid of the four, every other word 0.
MINI bodyFace(const int32_t idx[4], int32_t owner) {
    MINI m{};
    m.n0 = 4;
    m.n1 = static_cast<uint16_t>(idx[0]);
    m.n2 = static_cast<uint16_t>(idx[1]);
    m.n3 = static_cast<uint16_t>(idx[2]);
    m.n4 = static_cast<uint16_t>(idx[3]);
    m.ownN = owner;
    m.ownT = kKindSorg;
    const Point3D corners[4] = {PtWd[m.n1], PtWd[m.n2], PtWd[m.n3], PtWd[m.n4]};
    SetLocUCS(&m.ucs, &corners[0], &corners[1], &corners[3]);
    Point3D centre;
    GravityPt3D(&centre, corners, 4);
    m.ucs.OX = centre.x;
    m.ucs.OY = centre.y;
    m.ucs.OZ = centre.z;
    return m;
}

// The corners F1..F4 (the front face) and B1..B4 of the body of the frame f, sx x sy x sz cm;
// each step q + t * axis in single precision as RefPt3D takes it.
void boxCorners(const Sys3D &f, float sx, float sy, float sz, Point3D c[8]) {
    const Point3D P{f.OX, f.OY, f.OZ};
    const Point3D X{f.XX, f.XY, f.XZ}, Y{f.YX, f.YY, f.YZ}, Z{f.ZX, f.ZY, f.ZZ};
    Point3D a;
    RefPt3D(&a, &P, &Y, -0.5f * sy);
    RefPt3D(&c[0], &a, &X, 0.5f * sx);
    RefPt3D(&c[1], &c[0], &X, -sx);
    RefPt3D(&c[2], &c[1], &Y, sy);
    RefPt3D(&c[3], &c[2], &X, sx);
    if (sz <= 0.0f) return;
    for (int k = 0; k < 4; ++k) {
        RefPt3D(&c[k], &c[k], &Z, 0.5f * sz); // the front face lies half the depth towards the aim
        RefPt3D(&c[k + 4], &c[k], &Z, -sz);
    }
}

} // namespace

int32_t SorgBuildPoints(const SORG &record) {
    return 3 + (record.BsizeZ > 0.0f ? 8 : 4);
}

int32_t BuildSorg(SORG record, const Point3D *pts) {
    const Point3D p0 = pts[0], p1 = pts[1];
    Point3D p2 = pts[2];
    if (!FinitePt3D(p0) || !FinitePt3D(p1) || !FinitePt3D(p2)) return 0;
    if (EqualPt3D(&p1, &p0) || EqualPt3D(&p2, &p0) || EqualPt3D(&p1, &p2)) return 0;
    const float sx = record.BsizeX, sy = record.BsizeY, sz = record.BsizeZ;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz)) return 0;

    // Square the orientation point: along the aiming line into the plane through the position.
    // An orientation point on the aiming line gives no frame: the placement would have no
    // defined turn about its aiming line, so it is refused rather than aimed at random.
    Sys3D local;
    if (!SetLocUCS(&local, &p0, &p1, &p2)) return 0;
    Point3D l;
    PtToLocal(&l, &p2, &local);
    l.x = 0.0f;
    PtToGlobal(&p2, &l, &local);
    Sys3D frame;
    if (EqualPt3D(&p2, &p0) || EqualPt3D(&p2, &p1) || !SetInvUCS(&frame, &p0, &p1, &p2)) return 0;
    UcsAllign(&frame);

    const bool deep = sz > 0.0f;
    const int cornerCount = deep ? 8 : 4;
    Point3D corners[8];
    boxCorners(frame, sx, sy, sz, corners);
    for (int k = 0; k < cornerCount; ++k)
        if (!FinitePt3D(corners[k])) return 0;

    // Room for exactly the points this build may append (SorgBuildPoints), so that a model can
    // take luminaires up to its last point, as the wizards' lattice checks count them.
    PointReserve reserve(SorgBuildPoints(record));
    if (!reserve.ok() || NotEnoughMemory(kSorgBuildBytes)) return 0;
    const int32_t faces = deep ? kBoxFaces : 1;
    if (Sorg.Resize(NSorg + 2) != noErr) return 0;
    if (Mini.Resize(NMini + 1 + faces) != noErr) {
        Sorg.Resize(NSorg + 1);
        return 0;
    }
    SORG &placed = Sorg[NSorg + 1]; // a cleared record
    if (!Sorg_Init(&placed)) {
        Sorg.Resize(NSorg + 1);
        Mini.Resize(NMini + 1);
        return 0;
    }

    // From here on nothing fails: the reserve holds room for every point.
    const int32_t n0 = AddPt3D2List(p0), n1 = AddPt3D2List(p1), n2 = AddPt3D2List(p2);
    int32_t c[8] = {};
    for (int k = 0; k < cornerCount; ++k)
        c[k] = AppendPt3D(corners[k]);

    ++NSorg;
    record.Bn0 = n0;
    record.Bn1 = n1;
    record.Bn2 = n2;
    record.Bucs = frame;
    SorgToSorg(&record, &placed, kSorgAll);
    placed.rgn = NewRgnHandle();
    placed.Bmini = NMini + 1;
    for (int32_t f = 0; f < faces; ++f) {
        const int32_t idx[4] = {c[kBoxFaceCorners[f][0]], c[kBoxFaceCorners[f][1]], c[kBoxFaceCorners[f][2]],
                                c[kBoxFaceCorners[f][3]]};
        Mini[++NMini] = bodyFace(idx, NSorg);
    }
    placed.Bmend = NMini;
    QRV_CHECK_MINI_RUNS();
    return 1;
}

int32_t NewSorg() {
    if (EraseVectors() != 1) return 0;
    ShowModelViewForInput();
    platform::currentCanvas().penNormal();
    platform::currentCanvas().penMode(platform::PenMode::Xor);
    Point3D pts[3];
    while (Get3Points(pts, kSorgPointsCursor) != 0) {
        SaveUndoFile();
        if (BuildSorg(Sorg[0], pts) == 0) return 0;
        DeletePts();
        MaskLayerZone();
        PrepareView();
        MakeRgns();
        DrawSorg(NSorg);
        platform::currentCanvas().penNormal();
        FileToSave(1);
        UpdateOffscreen();
        if (NSorg == 1) SetMenus();
    }
    return 0;
}
