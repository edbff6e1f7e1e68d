// The join and extend commands on lines and polylines.
#include "elementi/join.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "view/view.h"

#include <algorithm>
#include <utility>

namespace {

bool samePt(int32_t a, int32_t b) {
    return EqualPt3D(&PtWd[static_cast<std::size_t>(a)], &PtWd[static_cast<std::size_t>(b)]) != 0;
}

bool validLineNum(int32_t l) {
    return l >= 1 && l <= NLin_ && ValidPtIndex(Lin_[l].n0) && ValidPtIndex(Lin_[l].n1);
}

bool lineEndsValid(const LINE &l) {
    return ValidPtIndex(l.n0) && ValidPtIndex(l.n1);
}

// A polyline whose list is sound and whose two ends name points.
bool plinEndsValid(const PLIN &p) {
    const int n = p.vertices[0];
    return n >= 1 && n <= kPlinMaxVertices && ValidPtIndex(p.vertices[1]) && ValidPtIndex(p.vertices[n]);
}

bool validPlinNum(int32_t p) {
    return p >= 1 && p <= NPlin && plinEndsValid(Plin[p]);
}

// Inserts point before vertex 1 (the list has room: fewer than 95 vertices).
void insertFront(PLIN *p, int32_t point) {
    const int n = p->vertices[0];
    for (int k = n; k >= 1; --k)
        p->vertices[k + 1] = p->vertices[k];
    p->vertices[1] = static_cast<uint16_t>(point);
    p->vertices[0] = static_cast<uint16_t>(n + 1);
}

// Appends point after the last vertex (the list has room).
void appendBack(PLIN *p, int32_t point) {
    const int n = p->vertices[0];
    p->vertices[n + 1] = static_cast<uint16_t>(point);
    p->vertices[0] = static_cast<uint16_t>(n + 1);
}

// The selection of kind holds n alone; empty when the list cannot grow (after the alert).
void selectOnly(int32_t kind, int32_t n) {
    if (ResizeActiveH(kind, 1) == 0)
        (*ActiveListOf(kind))[1] = n;
    else
        ResizeActiveH(kind, 0);
}

// Deletes the element at position pos of the selection of kind and drops its entry. The entry is
// first moved to the end of the list: the deletion renumbers the entry that names the table's
// last element, and that is only right when the deleted element's own entry is the last one.
void deleteSelected(int32_t kind, int32_t pos, void (*kill)(int32_t)) {
    ActiveList &list = *ActiveListOf(kind);
    const int32_t count = list[0];
    std::swap(list[static_cast<std::size_t>(pos)], list[static_cast<std::size_t>(count)]);
    kill(list[static_cast<std::size_t>(count)]);
    ResizeActiveH(kind, count - 1);
}

// Join step of two selected lines.
int32_t joinTwoLines() {
    if (ActiveCount(kKindLine) != 2) return 0;
    const int32_t l1 = actL[1], l2 = actL[2];
    if (l1 == l2 || !validLineNum(l1) || !validLineNum(l2)) return 0;
    if (!JoinLine(&Lin_[l1], &Lin_[l2])) return 0;
    KillLine(actL[2]);
    KillLine(actL[1]); // renumbered by the first deletion when it named the last line
    ResizeActiveH(kKindLine, 0);
    selectOnly(kKindPlin, NPlin);
    return 0;
}

// Join step of one selected polyline alone: it becomes a face.
int32_t joinToFace() {
    const int32_t p = actP[1];
    if (p < 1 || p > NPlin) return 0;
    if (EraseVectors() != 1) return 0;
    if (!JoinFace(&Plin[p])) return 0;
    KillPlin(p);
    ResizeActiveH(kKindPlin, 0);
    selectOnly(kKindFace, NFace);
    return 0;
}

// Join step of one polyline and selected lines: the last selected line that touches an end.
int32_t joinLineToPlin() {
    const int32_t pi = actP[1];
    if (!validPlinNum(pi)) return 0;
    PLIN &p = Plin[pi];
    if (p.vertices[0] >= kPlinMaxVertices) return 0;
    const int32_t lines = ActiveCount(kKindLine);
    for (int32_t pos = lines; pos >= 1; --pos) {
        const int32_t li = actL[static_cast<std::size_t>(pos)];
        if (!validLineNum(li)) continue;
        const LINE l = Lin_[li];
        const int32_t first = p.vertices[1], last = p.vertices[p.vertices[0]];
        if (samePt(l.n0, first))
            insertFront(&p, l.n1);
        else if (samePt(l.n1, first))
            insertFront(&p, l.n0);
        else if (samePt(l.n1, last))
            appendBack(&p, l.n0);
        else if (samePt(l.n0, last))
            appendBack(&p, l.n1);
        else
            continue;
        p.rx = p.ry = p.ang = 0.0f; // a polyline with a line added is no longer an arc
        deleteSelected(kKindLine, pos, KillLine);
        return lines - 1 > 0 ? 1 : 0;
    }
    return 0;
}

// Join step of two or more polylines: the second is appended to the first.
int32_t joinTwoPlins() {
    const int32_t a = actP[1], b = actP[2];
    if (a == b || !validPlinNum(a) || !validPlinNum(b)) return 0;
    if (!JoinPlinPlin(&Plin[a], &Plin[b])) return 0;
    deleteSelected(kKindPlin, 2, KillPlin);
    return 0;
}

} // namespace

int32_t Join() {
    const int32_t plins = ActiveCount(kKindPlin), lines = ActiveCount(kKindLine);
    if (plins == 0) return joinTwoLines();
    if (plins == 1 && lines == 0) return joinToFace();
    if (plins == 1) return joinLineToPlin();
    return joinTwoPlins();
}

int32_t JoinLine(const LINE *first, const LINE *second) {
    const LINE f = *first, s = *second;
    if (!lineEndsValid(f) || !lineEndsValid(s)) return 0;
    if (!(samePt(f.n0, s.n0) || samePt(f.n0, s.n1) || samePt(f.n1, s.n0) || samePt(f.n1, s.n1))) return 0;
    if (Plin.Resize(NPlin + 2) != noErr) return 0;
    PLIN p = Plin[0];
    p.rx = p.ry = p.ang = 0.0f;
    p.vertices[0] = 2;
    p.vertices[1] = static_cast<uint16_t>(s.n0);
    p.vertices[2] = static_cast<uint16_t>(s.n1);
    p.col = s.col;
    p.type = s.type;
    p.layer = s.layer;
    AddPlin2List(&p); // grown already: cannot fail; gives vis 1 and a new region
    if (!JoinPlin(&Plin[NPlin], &f)) {
        KillPlin(NPlin);
        return 0;
    }
    return 1;
}

int32_t JoinPlin(PLIN *p, const LINE *l) {
    if (!plinEndsValid(*p) || !lineEndsValid(*l) || p->vertices[0] >= kPlinMaxVertices) return 0;
    const int32_t first = p->vertices[1], last = p->vertices[p->vertices[0]];
    if (samePt(first, l->n0))
        insertFront(p, l->n1);
    else if (samePt(first, l->n1))
        insertFront(p, l->n0);
    else if (samePt(last, l->n0))
        appendBack(p, l->n1);
    else if (samePt(last, l->n1))
        appendBack(p, l->n0);
    else
        return 0;
    return 1;
}

int32_t JoinPlinPlin(PLIN *a, const PLIN *b) {
    if (a == b || !plinEndsValid(*a) || !plinEndsValid(*b)) return 0;
    const int na = a->vertices[0], nb = b->vertices[0];
    if (na + nb > kPlinMaxVertices) return 0;
    bool reverseA, reverseB;
    if (samePt(a->vertices[1], b->vertices[1])) {
        reverseA = true, reverseB = false;
    } else if (samePt(a->vertices[1], b->vertices[nb])) {
        reverseA = true, reverseB = true;
    } else if (samePt(a->vertices[na], b->vertices[1])) {
        reverseA = false, reverseB = false;
    } else if (samePt(a->vertices[na], b->vertices[nb])) {
        reverseA = false, reverseB = true;
    } else {
        return 0;
    }
    // a's vertices but its joining end, then all of b's: b's point stands for the shared vertex.
    uint16_t out[kPlinMaxVertices + 1];
    int n = 0;
    for (int k = 1; k < na; ++k)
        out[++n] = a->vertices[reverseA ? na + 1 - k : k];
    for (int k = 1; k <= nb; ++k)
        out[++n] = b->vertices[reverseB ? nb + 1 - k : k];
    for (int k = 1; k <= n; ++k)
        a->vertices[k] = out[k];
    a->vertices[0] = static_cast<uint16_t>(n);
    return 1;
}

// ---- Extend ----

namespace {

int64_t dist2(Point a, Point b) {
    const int64_t dh = a.h - b.h, dv = a.v - b.v;
    return dh * dh + dv * dv;
}

bool nearSegment(const Point3D &mouse, int32_t a, int32_t b) {
    return _PtInRgnLineView(&mouse, a, b) != 0;
}

// The point numbers now at the pick's moving slot and at the other end of its segment; false when
// the pick no longer names a segment of a live element.
bool pickedEnds(const ExtendPick &pick, int32_t *moving, int32_t *fixed) {
    if (pick.kind == kKindLine) {
        if (!validLineNum(pick.num) || (pick.slot != 0 && pick.slot != 1)) return false;
        const LINE &l = Lin_[pick.num];
        *moving = pick.slot == 0 ? l.n0 : l.n1;
        *fixed = pick.slot == 0 ? l.n1 : l.n0;
        return true;
    }
    if (pick.kind != kKindPlin || pick.num < 1 || pick.num > NPlin) return false;
    const PLIN &p = Plin[pick.num];
    const int n = p.vertices[0];
    if (n < 2 || n > kPlinMaxVertices || (pick.slot != 1 && pick.slot != n)) return false;
    *moving = p.vertices[pick.slot];
    *fixed = p.vertices[pick.slot == 1 ? 2 : n - 1];
    return ValidPtIndex(*moving) && ValidPtIndex(*fixed);
}

} // namespace

int32_t ExtendPickAt(int32_t ref, Point mouse, ExtendPick *out) {
    const Point3D m{static_cast<float>(mouse.h), static_cast<float>(mouse.v), 0.0f};
    for (int32_t i = NLin_; i >= 1; --i) {
        if (i == ref || !Lin_[i].vis || !validLineNum(i)) continue;
        const LINE &l = Lin_[i];
        if (!nearSegment(m, l.n0, l.n1)) continue;
        const bool first = dist2(Pt2D[static_cast<std::size_t>(l.n0)], mouse) <
                           dist2(Pt2D[static_cast<std::size_t>(l.n1)], mouse);
        *out = ExtendPick{kKindLine, i, first ? 0 : 1, first ? l.n0 : l.n1, first ? l.n1 : l.n0};
        return 1;
    }
    for (int32_t i = NPlin; i >= 1; --i) {
        const PLIN &p = Plin[i];
        const int n = p.vertices[0];
        if (!p.vis || n < 2 || n > kPlinMaxVertices || !ValidPtList(p.vertices, n)) continue;
        if (nearSegment(m, p.vertices[1], p.vertices[2])) {
            *out = ExtendPick{kKindPlin, i, 1, p.vertices[1], p.vertices[2]};
            return 1;
        }
        if (nearSegment(m, p.vertices[n - 1], p.vertices[n])) {
            *out = ExtendPick{kKindPlin, i, n, p.vertices[n], p.vertices[n - 1]};
            return 1;
        }
    }
    return 0;
}

int32_t ExtendToLine(const Point3D *r0, const Point3D *r1, const ExtendPick *pick) {
    int32_t moving, fixed;
    if (!pickedEnds(*pick, &moving, &fixed)) return 0;
    Point3D crossing;
    const int32_t r = IntersectPt3D(r0, r1, &PtWd[static_cast<std::size_t>(fixed)],
                                    &PtWd[static_cast<std::size_t>(moving)], &crossing);
    if (r != 1 && r != -1) return 0; // parallel, or the lines share an end
    if (!FinitePt3D(crossing)) return 0;
    PointReserve reserve(1);
    if (!reserve.ok()) return -1;
    const int32_t idx = IndexOfPt3D(crossing);
    if (idx == 0) return -1;
    if (idx == fixed || idx == moving) {
        reserve.Rollback();
        return 0;
    }
    if (pick->kind == kKindLine)
        (pick->slot == 0 ? Lin_[pick->num].n0 : Lin_[pick->num].n1) = idx;
    else
        Plin[pick->num].vertices[pick->slot] = static_cast<uint16_t>(idx);
    MaskLayerZone();
    FileToSave(1);
    DrawView(View, 1);
    return 1;
}
