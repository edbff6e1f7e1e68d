// Polyline table: copy, compare, append and delete; the transforms, the extrusion, the explosion
// into lines and the drawing.
#include "elementi/plines.h"

#include "elementi/elemdraw.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/lines.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "shell/globals.h"

// Keeps the polylines in a table numbered from 1, so it is held one slot longer than NPlin. A
// record stores numbers of points in the shared table PtWd, not coordinates, so a transform finds
// numbers for the new positions and puts them in the record's vertex list. Move, scale, rotate,
// mirror and duplicate all run through transformPlin, which does everything that can fail before
// it touches that list. Extrusion and explosion likewise reserve room first, then fill the face
// and line tables.
ElementTable<PLIN> Plin{"Plin"};
int32_t NPlin = 0;

// The region handle stays behind because each slot owns its own: with a shared handle, KillPlin
// would dispose of a region that another record still uses.
void PlinToPlin(const PLIN *src, PLIN *dst) {
    if (src == dst) return;
    dst->layer = src->layer;
    dst->rx = src->rx;
    dst->ry = src->ry;
    dst->vis = src->vis;
    dst->col = src->col;
    dst->ang = src->ang;
    dst->thick = src->thick;
    dst->type = src->type;
    CopyCountedList(dst->vertices, src->vertices, kPlinMaxVertices);
}

// Vertices, layer, type and visibility are not compared, so polylines in different places can be
// equal.
int32_t EqualPlin(const PLIN *a, const PLIN *b) {
    return a->col == b->col && a->rx == b->rx && a->ry == b->ry && a->ang == b->ang && a->thick == b->thick;
}

int32_t AddPlin2List(const PLIN *p) {
    // Taken before the table grows, so p may itself point into Plin even if growth moves the
    // records.
    const PLIN copy = *p;
    // One slot for the new record and one for the unused slot 0: with 3 polylines the table gets 5
    // slots and the new record is number 4.
    if (Plin.Resize(NPlin + 2) != noErr) return kAppendFailed;
    ++NPlin;
    PlinToPlin(&copy, &Plin[NPlin]);
    Plin[NPlin].vis = 1;
    Plin[NPlin].rgn = NewRgnHandle();
    return 0;
}

void KillPlin(int32_t i) {
    if (i < 1 || i > NPlin) return;
    const int32_t N = NPlin;
    RenumberActiveOnDelete(kKindPlin, i, N);
    // The last slot's region goes, not that of slot i. Deleting 2 of 5 disposes of region 5,
    // copies record 5 into slot 2, and slot 2 keeps its own handle.
    DisposeRgnHandle(Plin[N].rgn);
    if (i != N) PlinToPlin(&Plin[N], &Plin[i]);
    Plin[N].rgn = 0;
    --NPlin;
    Plin.Resize(NPlin + 1);
    Grup_OnElementDeleted(kKindPlin, i, N);
}

void Plin_Reset() {
    Plin.Reset();
    NPlin = 0;
}

// A stored count of 200 gives 95, so a loop over the result stays inside the list; validPlin
// refuses such a record instead.
int PlinCount(const PLIN &p) {
    return p.vertices[0] < kPlinMaxVertices ? p.vertices[0] : kPlinMaxVertices;
}

// ---- Transforms ----

namespace {

bool validPlin(int32_t i) {
    return i >= 1 && i <= NPlin && Plin[i].vertices[0] <= kPlinMaxVertices &&
           ValidPtList(Plin[i].vertices, Plin[i].vertices[0]);
}

// Appends a copy of polyline i (its visibility kept) after the free-memory check.
bool appendPlinCopy(int32_t i) {
    if (NotEnoughMemory(sizeof(PLIN))) return false;
    const PLIN copy = Plin[i];
    if (AddPlin2List(&copy) != 0) return false;
    // AddPlin2List sets vis to 1, which would make the copy of a hidden polyline visible.
    Plin[NPlin].vis = copy.vis;
    return true;
}

// Gives the vertices of polyline `target` (0: the copy) the numbers of xf applied to polyline i's
// vertices; with copy a copy of polyline i is appended first. `room` points are reserved.
// Everything that can fail is checked or reserved before the model changes.
template <class Xf> int32_t transformPlin(int32_t i, int32_t copy, int32_t target, int32_t room, Xf xf) {
    if (!validPlin(i)) return kTransformFailed;
    const int n = Plin[i].vertices[0];
    Point3D moved[kPlinMaxVertices + 1];
    for (int k = 1; k <= n; ++k) {
        moved[k] = xf(PtWd[Plin[i].vertices[k]]);
        if (!FinitePt3D(moved[k])) return kTransformFailed;
    }
    PointReserve reserve(room);
    if (!reserve.ok()) return kTransformFailed;
    if (copy && !appendPlinCopy(i)) return kTransformFailed;
    // Only now does NPlin name the copy; before the append it was still the previous last
    // polyline.
    if (target == 0) target = NPlin;
    uint16_t list[kPlinMaxVertices + 1];
    for (int k = 1; k <= n; ++k) {
        const int32_t idx = IndexOfPt3D(moved[k]);
        if (idx == 0) {
            // The points added so far are taken back and the appended copy is removed; the
            // target's list has not been written yet.
            reserve.Rollback();
            if (copy) KillPlin(NPlin);
            return kTransformFailed;
        }
        list[k] = static_cast<uint16_t>(idx);
    }
    for (int k = 1; k <= n; ++k)
        Plin[target].vertices[k] = list[k];
    return kTransformDone;
}

// Points reserved by the move, scale, mirror and duplicate: a whole list and one more.
constexpr int32_t kPlinReserve = kPlinMaxVertices + 1;

} // namespace

int32_t MovePlin(int32_t i, const Point3D *v) {
    const Point3D d = *v;
    return transformPlin(i, 0, i, kPlinReserve, [&](const Point3D &p) { return MovedPt3D(p, d); });
}

int32_t ScalePlin(int32_t i, const Point3D *s) {
    const Point3D k = *s;
    const int32_t r =
        transformPlin(i, 0, i, kPlinReserve, [&](const Point3D &p) { return ScaledPt3D(p, k); });
    if (r == kTransformDone) Plin[i].rx = Plin[i].ry = Plin[i].ang = 0.0f; // a scaled arc is no arc
    return r;
}

int32_t RotatePlin(int32_t i, int32_t copy, float a) {
    // The number is checked before the record is read; a bad one gives 0 here and is refused by
    // transformPlin.
    const int32_t n = i >= 1 && i <= NPlin ? Plin[i].vertices[0] : 0;
    return transformPlin(i, copy, i, copy ? 2 * n : n, [&](const Point3D &p) { return RotatedPt3D(p, a); });
}

int32_t MirrorPlin(int32_t i, int32_t copy) {
    return transformPlin(i, copy, i, kPlinReserve, [](const Point3D &p) { return MirroredPt3D(p); });
}

int32_t DuplicatePlin(int32_t i, const Point3D *v) {
    const Point3D d = *v;
    // Target 0 moves the appended copy and leaves polyline i in place, whereas RotatePlin and
    // MirrorPlin move i and leave the copy.
    return transformPlin(i, 1, 0, kPlinReserve, [&](const Point3D &p) { return MovedPt3D(p, d); });
}

int32_t ExtrudePlin(int32_t i) {
    if (!validPlin(i)) return kTransformFailed;
    const PLIN p = Plin[i];
    const int n = p.vertices[0];
    const Point3D E = ExtrusionVector();
    if (!FinitePt3D(E)) return kTransformFailed;
    if (TinyVector3D(E)) {
        StopAlertKey(kExtrudeFlatAlert);
        return kTransformFailed;
    }
    // Every face's frame first: a segment along the vector refuses the whole extrusion.
    Sys3D ucs[kPlinMaxVertices + 1];
    bool makes[kPlinMaxVertices + 1] = {};
    int faces = 0;
    for (int k = 1; k < n; ++k) {
        const Point3D &a = PtWd[p.vertices[k]], &b = PtWd[p.vertices[k + 1]];
        if (EqualPt3D(&a, &b)) continue;
        const Point3D bE = MovedPt3D(b, E), aE = MovedPt3D(a, E);
        if (!FinitePt3D(aE) || !FinitePt3D(bE)) return kTransformFailed;
        // The frame has its origin at b and X towards a. It fails when bE lies on the line through
        // them, that is, when the segment runs along E.
        if (!SetLocUCS(&ucs[k], &b, &a, &bE)) {
            StopAlertKey(kExtrudeFlatAlert);
            return kTransformFailed;
        }
        makes[k] = true;
        ++faces;
    }
    // One point per vertex is enough, since neighbouring faces share the swept copy of their
    // common vertex.
    PointReserve reserve(n);
    if (!reserve.ok() || NotEnoughMemory(static_cast<std::size_t>(faces) * sizeof(FACE)))
        return kTransformFailed;
    if (Face.Resize(NFace + faces + 1) != noErr) return kTransformFailed;

    // The swept copy of each vertex that a face uses, looked up in the order the faces' vertices
    // ask for them: (k + 1) + E before k + E.
    uint16_t swept[kPlinMaxVertices + 1] = {};
    for (int k = 1; k < n; ++k) {
        if (!makes[k]) continue;
        // 0 marks a vertex not yet swept. With three vertices the order is 2, 1, 3: the second
        // segment finds 2 already done.
        for (int v : {k + 1, k}) {
            if (swept[v] != 0) continue;
            const int32_t idx = IndexOfPt3D(MovedPt3D(PtWd[p.vertices[v]], E));
            if (idx == 0) { // cannot happen once the reserve is made; leave everything as it was
                reserve.Rollback();
                Face.Resize(NFace + 1);
                return kTransformFailed;
            }
            swept[v] = static_cast<uint16_t>(idx);
        }
    }
    for (int k = 1; k < n; ++k) {
        if (!makes[k]) continue;
        const uint16_t v[4] = {p.vertices[k], p.vertices[k + 1], swept[k + 1], swept[k]};
        const Point3D corners[4] = {PtWd[v[0]], PtWd[v[1]], PtWd[v[2]], PtWd[v[3]]};
        Point3D centre;
        GravityPt3D(&centre, corners, 4);
        // For a segment from (0,0,0) to (400,0,0) and E = (0,0,300), the origin moves from
        // (400,0,0) to (200,0,150).
        ucs[k].OX = centre.x; // the plane constant is kept: the centroid lies in the same plane
        ucs[k].OY = centre.y;
        ucs[k].OZ = centre.z;
        AppendQuadFace(v, ucs[k]);
    }
    return kTransformDone;
}

int32_t ExplodePlin(int32_t i) {
    if (!validPlin(i)) return 0;
    const PLIN p = Plin[i];
    // Five vertices give four lines; a single vertex gives none, and the polyline is then simply
    // removed.
    const int32_t lines = p.vertices[0] > 1 ? p.vertices[0] - 1 : 0;
    if (NotEnoughMemory(static_cast<std::size_t>(lines) * sizeof(LINE))) return 0;
    // Growing once for all the lines keeps the reference l valid in the loop and leaves no step
    // there that could stop halfway.
    if (Lin_.Resize(NLin_ + lines + 1) != noErr) return 0;
    for (int32_t k = 1; k <= lines; ++k) {
        ++NLin_;
        LINE &l = Lin_[NLin_];
        LineToLine(&Lin_[0], &l, 1);
        l.vis = 1;
        l.n0 = p.vertices[k];
        l.n1 = p.vertices[k + 1];
        l.col = p.col;
        l.type = p.type;
        l.thick = p.thick;
        l.layer = p.layer;
        l.rgn = NewRgnHandle();
    }
    KillPlin(i);
    return 1;
}

// ---- Drawing ----

void DrawPlin(int32_t i) {
    if (i < 0 || i > NPlin) return;
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    // With i 0 and an empty table this gives 1 to 0, so nothing is drawn.
    const int32_t first = i == 0 ? 1 : i, last = i == 0 ? NPlin : i;
    for (int32_t k = first; k <= last; ++k) {
        const PLIN &p = Plin[k];
        if (!p.vis) continue;
        // Only the low 16 bits of thick reach the pen: 65538 draws 2 pixels wide.
        const int16_t pen = static_cast<int16_t>(p.thick & 0xFFFF);
        canvas.penSize(pen, pen);
        if (BWdrawing < 1)
            canvas.foreColor(PaletteEntry(PlinPaletteIndex(p.col)));
        else
            canvas.foreColor(BWdrawing == 2 && p.type == kLineTypeCable ? kPenRed : kPenBlack);
        Sez3DPoly(p.vertices, 0, 0);

        Point pixel;
        if ((EnumElements & kEnumLines) && PlinCount(p) >= 1 && ValidPtIndex(p.vertices[1]) &&
            LabelPixel(PtTr[p.vertices[1]], &pixel)) {
            if (BWdrawing < 1) {
                canvas.backColor(kPenMagenta);
                canvas.foreColor(kPenBlack);
            }
            char label[kLabelSize];
            NumberLabel(k, label);
            DrawElementLabel(label, pixel, BWdrawing < 1);
        }
    }
    // Pen and colours are put back because the loop leaves those of the last polyline or label
    // set.
    canvas.penSize(1, 1);
    canvas.foreColor(kPenBlack);
    canvas.backColor(kPenWhite);
}
