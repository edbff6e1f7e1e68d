// Hole table: copy, compare, delete and the owner bookkeeping shared with the faces; appending a
// hole to a face, moving and copying it within the face, its offset, its reveal and its drawing.
#include "elementi/holes.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/faceutil.h"
#include "elementi/objects.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/pointinput.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "shell/menus.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <limits>

ElementTable<HOLE> Hole{"Hole"};
int32_t NHole = 0;

void HoleToHole(const HOLE *src, HOLE *dst, int32_t full) {
    if (src == dst) return;
    dst->fram = src->fram;
    dst->glas = src->glas;
    dst->col = src->col;
    dst->thic = src->thic;
    dst->exco = src->exco;
    dst->trsp = src->trsp;
    dst->Kter = src->Kter;
    CopyCountedList(dst->vertices, src->vertices, kHoleMaxVertices);
    if (full) {
        dst->ownT = src->ownT;
        dst->ownN = src->ownN;
    }
}

int32_t EqualHole(const HOLE *a, const HOLE *b) {
    return a->fram == b->fram && a->glas == b->glas && a->thic == b->thic && a->exco == b->exco &&
           a->trsp == b->trsp && a->Kter == b->Kter;
}

void Hole_RewriteOwners() {
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        const int m = face.holes[0] <= kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
        for (int k = 1; k <= m; ++k) {
            const int32_t h = face.holes[k];
            if (h >= 1 && h <= NHole) Hole[h].ownN = f;
        }
    }
}

namespace {

// Removes hole h from the hole list of face f (the list's last entry takes its place).
void removeFromFace(int32_t f, int32_t h) {
    if (f < 1 || f > NFace) return;
    FACE &face = Face[f];
    const int m = face.holes[0] <= kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
    for (int k = 1; k <= m; ++k)
        if (face.holes[k] == h) {
            face.holes[k] = face.holes[m];
            face.holes[0] = static_cast<uint16_t>(m - 1);
            return;
        }
}

// In the hole list of face f, the entry `from` becomes `to`.
void renameInFace(int32_t f, int32_t from, int32_t to) {
    if (f < 1 || f > NFace) return;
    FACE &face = Face[f];
    const int m = face.holes[0] <= kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
    for (int k = 1; k <= m; ++k)
        if (face.holes[k] == from) {
            face.holes[k] = static_cast<uint16_t>(to);
            return;
        }
}

} // namespace

void KillHole(int32_t i) {
    if (i < 1 || i > NHole) return;
    const int32_t N = NHole;

    RenumberActiveOnDelete(kKindHole, i, N);
    removeFromFace(Hole[i].ownN, i);
    if (i != N) renameInFace(Hole[N].ownN, N, i);

    DisposeRgnHandle(Hole[N].rgn);
    if (i != N) HoleToHole(&Hole[N], &Hole[i], 0);
    Hole[N].rgn = 0;
    --NHole;
    Hole.Resize(NHole + 1);

    Hole_RewriteOwners();
}

void Hole_Reset() {
    Hole.Reset();
    NHole = 0;
}

// ---- Appending ----

int32_t HoleUseColour(int32_t col, int32_t user) {
    if (user == 1) return 0;
    if (user == 8 || user == 16) return col > 0 ? -col : col;
    return col;
}

namespace {

// Room for one more hole of face f: a free entry in its hole list, the memory check and the table
// growth. false with nothing changed.
bool holeRoom(int32_t f) {
    if (f < 1 || f > NFace || Face[f].holes[0] >= kFaceMaxHoles) return false;
    if (NotEnoughMemory(sizeof(HOLE))) return false;
    return Hole.Resize(NHole + 2) == noErr;
}

// Appends rec as hole NHole + 1 of face f (room made by holeRoom): with full 0 the owner words are
// not copied from rec; the owner is (1, f) either way.
int32_t appendHole(const HOLE *rec, int32_t f, int32_t full) {
    const HOLE copy = *rec; // rec may lie in the table
    ++NHole;
    HOLE &h = Hole[NHole];
    HoleToHole(&copy, &h, full);
    h.ownT = kKindFace;
    h.ownN = f;
    h.rgn = NewRgnHandle();
    FACE &face = Face[f];
    face.holes[++face.holes[0]] = static_cast<uint16_t>(NHole);
    return NHole;
}

// The owner face of hole i when both are sound, else 0.
int32_t soundOwner(int32_t i) {
    if (i < 1 || i > NHole || !SoundVertexList(Hole[i].vertices)) return 0;
    const int32_t f = Hole[i].ownN;
    if (f < 1 || f > NFace || !SoundVertexList(Face[f].vertices)) return 0;
    return f;
}

} // namespace

int32_t AddHole2Face(const HOLE *rec, int32_t f) {
    if (!holeRoom(f)) return 0;
    return appendHole(rec, f, 0);
}

int32_t NewHole_Append(const HOLE *work, int32_t f) {
    if (!holeRoom(f)) return 0;
    SaveUndoFile();
    const int32_t h = appendHole(work, f, 0);
    Hole[h].col = HoleUseColour(Hole[h].col, Face[f].user);
    DeletePts();
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    DrawFace(f);
    platform::currentCanvas().foreColor(RGBColor{0, 0, 0});
    FileToSave(1);
    UpdateOffscreen();
    if (NHole == 1) SetMenus();
    return 1;
}

// ---- Moving and copying within the face ----

namespace {

// Makes face f the user frame when it is not, and shows the model without painted result patches.
void faceFrame(int32_t f) {
    constexpr int32_t kPaintedPatches = 2;
    if (ucsT != kKindFace || ucsN != f) {
        ucsT = kKindFace;
        ucsN = f;
        World = Face[f].ucs;
        SetViewUCS(&ViewUCS);
        DrawView(View & ~kPaintedPatches, 0);
    } else if (View & kPaintedPatches) {
        DrawView(View & ~kPaintedPatches, 0);
    } else {
        SetMenus();
    }
}

// The start shared by the move and the copy of hole i (owner f): stale results discarded (false
// when the user keeps them), the face made the user frame, the move vector asked for (false when
// cancelled). The vector is kept in the face's plane, so that the hole stays on it.
bool askHoleMove(int32_t f, Point3D *v) {
    if (EraseVectors() == 2) return false;
    faceFrame(f);
    int32_t from = 0, to = 0;
    constexpr int32_t kCursorOnPlane = 2;
    if (DoMove(&from, &to, v, kCursorOnPlane) == 0 || !FinitePt3D(*v)) return false;
    const Sys3D &s = Face[f].ucs;
    const float across = v->x * s.ZX + v->y * s.ZY + v->z * s.ZZ;
    *v = Point3D{v->x - across * s.ZX, v->y - across * s.ZY, v->z - across * s.ZZ};
    return true;
}

// work's vertices: hole i's moved by v, each a world point. false (with a beep) when a moved
// vertex lies outside face f's outline, or a point could not be added.
bool movedInsideFace(int32_t i, int32_t f, const Point3D &v, HOLE *work) {
    PtsRgn3 poly;
    _CreatePtsRgn3(Face[f].vertices, &Face[f].ucs, poly);
    const uint16_t *src = Hole[i].vertices;
    for (int k = 1; k <= src[0]; ++k) {
        const Point3D &p = PtWd[src[k]];
        const Point3D q{p.x + v.x, p.y + v.y, p.z + v.z};
        const int32_t n = AddPt3D2List(q);
        if (n == 0) return false;
        work->vertices[k] = static_cast<uint16_t>(n);
        Point3D l;
        PtToLocal(&l, &q, &Face[f].ucs);
        if (!_PtInRgn3(&l, poly)) {
            SysBeep();
            return false;
        }
    }
    return true;
}

// The move (copy 0) or the copy (copy non-zero) of hole i by the vector the user gives.
int32_t moveOrCopyHole(int32_t i, bool copy) {
    const int32_t f = soundOwner(i);
    if (f == 0 || (copy && Face[f].holes[0] >= kFaceMaxHoles)) return 0;
    Point3D v;
    if (!askHoleMove(f, &v)) return 0;
    HOLE work = Hole[i];
    PointReserve reserve(Hole[i].vertices[0]);
    if (!reserve.ok()) return 0;
    SaveUndoFile();
    if (!movedInsideFace(i, f, v, &work) || (copy && !holeRoom(f))) {
        reserve.Rollback();
        return 0;
    }
    if (!copy) {
        SaveUndoFile();
        HoleToHole(&work, &Hole[i], 1);
        return kFaceOpDone;
    }
    const int32_t h = appendHole(&work, f, 1);
    if (actH[0] > 0 || ResizeActiveH(kKindHole, 1) == 0) actH[1] = h;
    return 1;
}

} // namespace

int32_t MoveHole(int32_t i) {
    return moveOrCopyHole(i, false);
}

int32_t DuplicateHole(int32_t i) {
    return moveOrCopyHole(i, true);
}

int32_t ScaleHole() {
    return 0;
}

// ---- Offset ----

int32_t OffsetHole(int32_t i, float d) {
    const int32_t f = soundOwner(i);
    if (f == 0 || !std::isfinite(d)) return 0;
    PointReserve reserve(Hole[i].vertices[0] + 1);
    if (!reserve.ok()) return 0;
    uint16_t list[96];
    if (OffsetVertexList(Hole[i].vertices, &Face[f].ucs, d, list) == 0) {
        reserve.Rollback();
        return 0;
    }
    CopyCountedList(Hole[i].vertices, list, kHoleMaxVertices);
    return 1;
}

// ---- The reveal ----

int32_t ExtrudeHole(int32_t i) {
    const int32_t f = soundOwner(i);
    if (f == 0) return 0;
    const int n = Hole[i].vertices[0];

    // E: Extr taken as a vector of the face's plane system.
    const Sys3D &fs = Face[f].ucs;
    Point3D g;
    PtToGlobal(&g, &Extr, &fs);
    const Point3D E{g.x - fs.OX, g.y - fs.OY, g.z - fs.OZ};
    const Point3D zero{0, 0, 0};
    if (!FinitePt3D(E) || EqualPt3D(&E, &zero)) return 0; // the band would have no width

    // Every band face needs a plane: origin b, X towards a, through b + E.
    Point3D raised[kHoleMaxVertices + 1];
    for (int k = 1; k <= n; ++k) {
        const Point3D &p = PtWd[Hole[i].vertices[k]];
        raised[k] = Point3D{p.x + E.x, p.y + E.y, p.z + E.z};
        if (!FinitePt3D(raised[k])) return 0;
    }
    for (int a = 1; a <= n; ++a) {
        const int b = a == n ? 1 : a + 1;
        Sys3D s;
        if (!SetLocUCS(&s, &PtWd[Hole[i].vertices[b]], &PtWd[Hole[i].vertices[a]], &raised[b])) return 0;
    }

    constexpr int kDefiningPoints = 3;
    if (NotEnoughMemory(sizeof(MINI) * static_cast<std::size_t>(n) + sizeof(OBJT))) return 0;
    PointReserve reserve(n + kDefiningPoints);
    if (!reserve.ok()) return 0;
    if (Mini.Resize(NMini + 1 + n) != noErr) return 0;
    if (Objt.Resize(NObjt + 2) != noErr) {
        Mini.Resize(NMini + 1);
        return 0;
    }
    auto giveUp = [&] {
        reserve.Rollback();
        Objt.Resize(NObjt + 1);
        Mini.Resize(NMini + 1);
        return 0;
    };

    // The raised points in the order the edges first ask for them (b + E, then a + E), and the
    // bounding box of the band.
    uint16_t up[kHoleMaxVertices + 1];
    Point3D lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Point3D hi{-lo.x, -lo.y, -lo.z};
    for (int k = 1; k <= n; ++k) {
        const int at = k == 1 ? 2 : k == 2 ? 1 : k;
        const int32_t p = AddPt3D2List(raised[at]);
        if (p == 0) return giveUp();
        up[at] = static_cast<uint16_t>(p);
        const uint16_t edge[3] = {2, Hole[i].vertices[at], up[at]};
        MiniFaceGetLimits(edge, &lo, &hi);
    }
    constexpr float kAxisLength = 100.0f;
    const Point3D axes[kDefiningPoints] = {
        lo, {lo.x + kAxisLength, lo.y, lo.z}, {lo.x, lo.y + kAxisLength, lo.z}};
    int32_t defining[kDefiningPoints];
    for (int k = 0; k < kDefiningPoints; ++k)
        if ((defining[k] = AddPt3D2List(axes[k])) == 0) return giveUp();

    ++NObjt;
    OBJT &o = Objt[NObjt];
    ObjtToObjt(&Objt[0], &o, 1);
    o.user = 0;
    o.type = kObjtFree;
    o.vis = 1;
    o.g0 = o.g1 = 1;
    o.nxy = o.nz = 0;
    o.model[0] = '\0';
    o.mini = o.mend = NMini + 1;
    o.rgn = NewRgnHandle();
    for (int a = 1; a <= n; ++a) {
        const int b = a == n ? 1 : a + 1;
        ++NMini;
        MINI &m = Mini[NMini];
        m = MINI{};
        m.n0 = 4;
        m.n1 = Hole[i].vertices[a];
        m.n2 = Hole[i].vertices[b];
        m.n3 = up[b];
        m.n4 = up[a];
        m.ownN = NObjt;
        m.ownT = kKindObjt;
        m.col = o.cUP;
        // X from the second vertex towards the first, origin then at the centroid.
        SetLocUCS(&m.ucs, &PtWd[m.n2], &PtWd[m.n1], &PtWd[m.n3]);
        const Point3D corners[4] = {PtWd[m.n1], PtWd[m.n2], PtWd[m.n3], PtWd[m.n4]};
        Point3D c;
        GravityPt3D(&c, corners, 4);
        m.ucs.OX = c.x;
        m.ucs.OY = c.y;
        m.ucs.OZ = c.z;
        o.mend = NMini;
    }
    o.sizeX = std::fabs(hi.x - lo.x);
    o.sizeY = std::fabs(hi.y - lo.y);
    o.sizeZ = std::fabs(hi.z - lo.z);
    o.n0 = defining[0];
    o.n1 = defining[1];
    o.n2 = defining[2];
    SetLocUCS(&o.ucs, &PtWd[o.n0], &PtWd[o.n1], &PtWd[o.n2]);
    return kFaceOpDone;
}
