// The select tool, the hit tests of a click or rubber band and the XOR highlight of the selection.
#include "input/hittest.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogsettings.h"
#include "elementi/elemkinds.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dClipping.h"
#include "input/cursor3d.h"
#include "input/inputsettings.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/mousehold.h"
#include "platform/mainwindow.h"
#include "platform/region.h"
#include "platform/windows.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "view/view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Length of the axis strokes of a face's highlight, cm.
constexpr float kFaceAxisLength = 100.0f;
// Length of the axis stroke of an object's mini-face in the highlight, cm.
constexpr float kMiniAxisLength = 20.0f;

const Point3D &worldAt(int32_t p) {
    return WorldPointOrOrigin(p);
}
Point screenAt(int32_t p) {
    return Pt2D[p >= 0 && static_cast<std::size_t>(p) < Pt2D.size() ? static_cast<std::size_t>(p) : 0];
}
bool pointNumber(int32_t p) {
    return p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < Pt2D.size();
}

Rect pixelSquare(Point c, int half) {
    return Rect{static_cast<int16_t>(c.v - half), static_cast<int16_t>(c.h - half),
                static_cast<int16_t>(c.v + half), static_cast<int16_t>(c.h + half)};
}

// ---- the visible flag and region of an element of a region kind ----

bool visibleElement(int32_t kind, int32_t i) {
    switch (kind) {
    case kKindFace:
        return Face[i].vis != 0;
    case kKindHole: {
        const int32_t f = Hole[i].ownN;
        return f >= 1 && f <= NFace && Face[f].vis != 0;
    }
    case kKindSorg:
        return Sorg[i].vis != 0;
    case kKindObjt:
        return Objt[i].vis != 0;
    case kKindLine:
        return Lin_[i].vis != 0;
    case kKindPlin:
        return Plin[i].vis != 0;
    case kKindCamr:
        return Camr[static_cast<std::size_t>(i)].vis != 0;
    default:
        return false;
    }
}

const ElementKindInfo &kindInfo(int32_t kind) {
    return *ElementKindOf(kind);
}

bool regionHasPixel(int32_t kind, int32_t i, int h, int v) {
    const platform::Region *r = platform::regionGet(*kindInfo(kind).rgn(i));
    return r && r->contains(h, v);
}

// ---- the spatial index of the region bounds ----

// Side of a cell of the index, pixels.
constexpr int kCellSide = 16;
// At most this many cells across and down (larger spreads use larger cells).
constexpr int kMaxCells = 256;

struct KindIndex {
    uint64_t changes = ~uint64_t(0);
    std::vector<uint32_t> handles; // the region handle of each element when built (index 0 unused)
    int left = 0, top = 0, cols = 0, rows = 0, cell = kCellSide;
    std::vector<std::vector<int32_t>> cells; // element numbers, highest first
};

std::array<KindIndex, 10> theIndex;

bool indexCurrent(const KindIndex &ix, int32_t kind) {
    const ElementKindInfo &info = kindInfo(kind);
    const int32_t n = info.Last();
    if (ix.changes != platform::regionChanges() || static_cast<int32_t>(ix.handles.size()) != n + 1)
        return false;
    for (int32_t i = 1; i <= n; ++i)
        if (*info.rgn(i) != ix.handles[static_cast<std::size_t>(i)]) return false;
    return true;
}

void buildIndex(KindIndex &ix, int32_t kind) {
    const ElementKindInfo &info = kindInfo(kind);
    const int32_t n = info.Last();
    ix.changes = platform::regionChanges();
    ix.handles.assign(static_cast<std::size_t>(n + 1), 0);
    std::vector<Rect> bounds(static_cast<std::size_t>(n + 1), Rect{0, 0, 0, 0});
    int l = 32767, t = 32767, r = -32768, b = -32768;
    for (int32_t i = 1; i <= n; ++i) {
        const uint32_t h = *info.rgn(i);
        ix.handles[static_cast<std::size_t>(i)] = h;
        const platform::Region *rg = platform::regionGet(h);
        if (!rg || rg->isEmpty()) continue;
        const Rect bb = rg->bounds();
        bounds[static_cast<std::size_t>(i)] = bb;
        l = std::min<int>(l, bb.left);
        t = std::min<int>(t, bb.top);
        r = std::max<int>(r, bb.right);
        b = std::max<int>(b, bb.bottom);
    }
    ix.cells.clear();
    ix.cols = ix.rows = 0;
    if (l >= r || t >= b) return;
    ix.left = l;
    ix.top = t;
    ix.cell = kCellSide;
    while ((r - l) / ix.cell + 1 > kMaxCells || (b - t) / ix.cell + 1 > kMaxCells)
        ix.cell *= 2;
    ix.cols = (r - l) / ix.cell + 1;
    ix.rows = (b - t) / ix.cell + 1;
    ix.cells.assign(static_cast<std::size_t>(ix.cols * ix.rows), {});
    for (int32_t i = n; i >= 1; --i) {
        const Rect &bb = bounds[static_cast<std::size_t>(i)];
        if (bb.left >= bb.right || bb.top >= bb.bottom) continue;
        const int c0 = (bb.left - l) / ix.cell, c1 = (bb.right - 1 - l) / ix.cell;
        const int r0 = (bb.top - t) / ix.cell, r1 = (bb.bottom - 1 - t) / ix.cell;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                ix.cells[static_cast<std::size_t>(row * ix.cols + col)].push_back(i);
    }
}

bool indexedKind(int32_t kind) {
    return kind == kKindFace || kind == kKindHole || kind == kKindObjt || kind == kKindLine ||
           kind == kKindPlin;
}

// ---- the highlight ----

struct XorPen {
    platform::Canvas &canvas;
    bool hadClip;
    platform::Region oldClip;
    platform::PenMode oldMode;
    explicit XorPen(platform::Canvas &c)
        : canvas(c), hadClip(c.clipping()), oldClip(hadClip ? c.clip() : platform::Region()),
          oldMode(c.mode()) {
        canvas.penMode(platform::PenMode::Xor);
        canvas.clipRect(thePort3D.vRect);
    }
    ~XorPen() {
        canvas.penMode(oldMode);
        if (hadClip)
            canvas.clipRegion(oldClip);
        else
            canvas.noClip();
    }
    XorPen(const XorPen &) = delete;
    XorPen &operator=(const XorPen &) = delete;
};

void flipSquare(platform::Canvas &c, Point p) {
    c.invertRect(pixelSquare(p, 2));
}

// The 4 x 4 squares at the listed points whose screen h is positive.
void flipVertexSquares(platform::Canvas &c, const uint16_t *list, int maxCount) {
    const int n = std::min<int>(list[0], maxCount);
    for (int k = 1; k <= n; ++k) {
        const Point p = screenAt(list[k]);
        if (p.h > 0) flipSquare(c, p);
    }
}

// A world segment in the XOR pen when some part of it is visible; its projected ends.
bool xorWorldSegment(platform::Canvas &c, const Point3D &a, const Point3D &b, Point *sa, Point *sb) {
    Point3D va, vb, ca, cb;
    myTransform(&a, &va);
    myTransform(&b, &vb);
    if (Clip_Line(&va, &vb, &ca, &cb) == 3) return false;
    if (ClipLine3D(&ca, &cb, sa, sb) != 0) return false;
    c.moveTo(sa->h, sa->v);
    c.lineTo(sb->h, sb->v);
    return true;
}

// A polyline through projected world points (no visibility test), in the XOR pen.
void xorPolyline(platform::Canvas &c, const Point3D *pts, int n) {
    for (int k = 0; k < n; ++k) {
        Point3D v;
        myTransform(&pts[k], &v);
        Point s;
        ClipPt3D(&v, &s);
        if (k == 0)
            c.moveTo(s.h, s.v);
        else
            c.lineTo(s.h, s.v);
    }
}

void flipRegion(platform::Canvas &c, uint32_t h) {
    const platform::Region *r = platform::regionGet(h);
    if (r && !r->isEmpty()) c.invertRegion(*r);
}

bool inGroupMode(int32_t kind, int32_t i) {
    if (!grupON) return false;
    if (kind == kKindHole) {
        if (i < 1 || i > NHole) return false;
        return ElementInGrup(kKindFace, Hole[i].ownN, nullptr) != 0;
    }
    return ElementInGrup(kind, i, nullptr) != 0;
}

bool switchLuminaire(int32_t i);

void highlightSorg(platform::Canvas &c, int32_t i) {
    KeyMap keys;
    GetKeys(keys);
    if (KeyControl(keys, kKeyMaskCommand) && KeyControl(keys, kKeyMaskShift)) switchLuminaire(i);
    const SORG &s = Sorg[i];
    flipRegion(c, s.rgn);
    if (!pointNumber(s.Bn0) || !pointNumber(s.Bn1) || !pointNumber(s.Bn2)) return;
    const Point3D &p1 = worldAt(s.Bn0), &p2 = worldAt(s.Bn1), &p3 = worldAt(s.Bn2);
    const Point3D chain[3] = {p2, p1, p3};
    xorPolyline(c, chain, 3);
    const float dx = p3.x - p1.x, dy = p3.y - p1.y;
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(s, k)) continue;
        Point3D copy[3] = {SorgMirror(p2, k), SorgMirrorMoved(p1, k), SorgMirrorMoved(p3, k)};
        if (SorgSymType != 0) {
            const float sx = k == 2 ? 1.0f : -1.0f, sy = k == 1 ? 1.0f : -1.0f;
            copy[2] = Point3D{copy[1].x + sx * dx, copy[1].y + sy * dy, copy[1].z};
        }
        xorPolyline(c, copy, 3);
    }
}

} // namespace

// ---- hit tests ----

int32_t HitRegionBelowScan(int32_t kind, int16_t h, int16_t v, int32_t from) {
    if (!indexedKind(kind)) return 0;
    const int32_t n = kindInfo(kind).Last();
    for (int32_t i = (from > 0 ? std::min(from - 1, n) : n); i >= 1; --i)
        if (visibleElement(kind, i) && regionHasPixel(kind, i, h, v)) return i;
    return 0;
}

int32_t HitRegionBelow(int32_t kind, int16_t h, int16_t v, int32_t from) {
    if (!indexedKind(kind)) return 0;
    KindIndex &ix = theIndex[static_cast<std::size_t>(kind)];
    if (!indexCurrent(ix, kind)) buildIndex(ix, kind);
    if (ix.cols == 0) return 0;
    const int col = (h - ix.left) >= 0 ? (h - ix.left) / ix.cell : -1;
    const int row = (v - ix.top) >= 0 ? (v - ix.top) / ix.cell : -1;
    if (col < 0 || row < 0 || col >= ix.cols || row >= ix.rows) return 0;
    for (const int32_t i : ix.cells[static_cast<std::size_t>(row * ix.cols + col)]) {
        if (from > 0 && i >= from) continue;
        if (visibleElement(kind, i) && regionHasPixel(kind, i, h, v)) return i;
    }
    return 0;
}

int32_t RectInRect(const Rect *inner, const Rect *outer) {
    return inner->left > outer->left && inner->right < outer->right && inner->top > outer->top &&
                   inner->bottom < outer->bottom
               ? 1
               : 0;
}

int32_t _FindRgnByRectAndKey(uint32_t region, const Rect *rect, const KeyMap keys) {
    const platform::Region *r = platform::regionGet(region);
    if (!r || r->isEmpty()) return 0;
    if (KeyControl(keys, kKeyMaskCommand))
        return r->intersected(platform::Region::fromRect(*rect)).isEmpty() ? 0 : 1;
    if (rect->right - rect->left == 1 && rect->bottom - rect->top == 1)
        return r->contains(rect->left, rect->top) ? 1 : 0;
    const Rect bb = r->bounds();
    return RectInRect(&bb, rect);
}

int32_t _SorgInRect3(int32_t i, const FRect3 *r) {
    const SORG &s = Sorg[i];
    const auto screenIn = [&](int32_t p) {
        if (!pointNumber(p)) return false;
        const Point sp = screenAt(p);
        const Point3D q{float(sp.h), float(sp.v), 0};
        return _PtInRect3(&q, r) != 0;
    };
    if (screenIn(s.Bn0) || screenIn(s.Bn1)) return 1;
    const Point3D corner{r->x0, r->y0, 0};
    for (int32_t m = std::max(s.Bmini, 1); m <= s.Bmend && m <= NMini; ++m) {
        const MINI &mf = Mini[m];
        const uint16_t list[5] = {static_cast<uint16_t>(std::min<int>(mf.n0, 4)), mf.n1, mf.n2, mf.n3, mf.n4};
        for (int k = 1; k <= list[0]; ++k)
            if (screenIn(list[k])) return 1;
        if (_PtInRgnView(&corner, list)) return 1;
    }
    return 0;
}

namespace {

// Switches luminaire i on or off after the user agreed to discard the results (false when not),
// with an undo snapshot of its own; it is redrawn with the normal pen.
bool switchLuminaire(int32_t i) {
    if (EraseVectors() != 1) return false;
    SaveUndoFile();
    FileToSave(1);
    Sorg[i].on = Sorg[i].on == 0 ? 1 : 0;
    platform::Canvas &c = platform::currentCanvas();
    const platform::PenMode mode = c.mode();
    DrawSorg(i);
    c.penMode(mode);
    return true;
}

// Whether element i of kind is taken by the rectangle.
bool taken(int32_t kind, int32_t i, const Rect &rect, const FRect3 &fr, const KeyMap keys) {
    switch (kind) {
    case kKindSorg:
        return _SorgInRect3(i, &fr) != 0;
    case kKindCamr: {
        const CAMR &c = Camr[static_cast<std::size_t>(i)];
        const Point3D eyeWorld{c.ucs.OX, c.ucs.OY, c.ucs.OZ};
        Point3D eye;
        myTransform(&eyeWorld, &eye);
        float f[2];
        if (ClipPt3Df(&eye, f) != 0) return false;
        const Point3D p{f[0], f[1], 0};
        return _PtInRect3(&p, &fr) != 0;
    }
    default:
        return _FindRgnByRectAndKey(*kindInfo(kind).rgn(i), &rect, keys) != 0;
    }
}

} // namespace

int32_t FindRgn(Rect *rect) {
    const FRect3 fr{float(rect->left), float(rect->top), float(rect->right), float(rect->bottom)};
    KeyMap keys;
    GetKeys(keys);
    if (!KeyControl(keys, kKeyMaskShift)) {
        SelectRgn(0, 0);
        for (int32_t k : {1, 2, 3, 4, 5, 6, 7, 9, 8})
            ResizeActiveH(k, 0);
        ucsT = 0;
        if (ucsN > 0) ucsN = -1;
    }
    bool click = false;
    if (rect->left == rect->right && rect->top == rect->bottom) {
        *rect = Rect{static_cast<int16_t>(rect->top - 1), static_cast<int16_t>(rect->left - 1), rect->bottom,
                     rect->right};
        click = true;
        keys[1] = 0;
    }
    const bool switching = KeyControl(keys, kKeyMaskCommand) && KeyControl(keys, kKeyMaskShift);
    bool switchRun = false;
    int32_t result = 0;

    for (const int32_t kind : {kKindSorg, kKindCamr, kKindLine, kKindPlin, kKindHole, kKindObjt, kKindFace}) {
        const ElementKindInfo &info = kindInfo(kind);
        const bool useIndex = click && indexedKind(kind);
        int32_t i = useIndex ? HitRegionBelow(kind, rect->left, rect->top, 0) : info.Last();
        for (; i >= 1; i = useIndex ? HitRegionBelow(kind, rect->left, rect->top, i) : i - 1) {
            if (!useIndex && (!visibleElement(kind, i) || !taken(kind, i, *rect, fr, keys))) continue;
            if (kind == kKindSorg && switching) {
                switchRun = true;
                if (switchLuminaire(i)) result = 1;
                continue;
            }
            if (const int32_t p = IsActive(kind, i); p != 0) {
                SelectRgn(kind, i);
                ActiveList &list = *ActiveListOf(kind);
                const int32_t n = list[0];
                list[static_cast<std::size_t>(p)] = list[static_cast<std::size_t>(n)];
                ResizeActiveH(kind, n - 1);
                if (click) result = 0;
                continue;
            }
            {
                const int32_t n = ActiveCount(kind);
                if (ResizeActiveH(kind, n + 1) != 0) return 0;
                (*ActiveListOf(kind))[static_cast<std::size_t>(n + 1)] = i;
            }
            int32_t group = 0;
            if (grupON) {
                for (int32_t g = NGrup; g >= 1 && group == 0; --g)
                    if (GrupContain(g, kind, i)) group = g;
            }
            if (group != 0) {
                if (IsActive(kKindGrup, group) == 0) {
                    const int32_t n = ActiveCount(kKindGrup);
                    if (ResizeActiveH(kKindGrup, n + 1) != 0) return 0;
                    actG[static_cast<std::size_t>(n + 1)] = group;
                    SelectRgn(kKindGrup, group);
                }
            } else {
                SelectRgn(kind, i);
            }
            if (click) {
                result = 1;
                break;
            }
        }
        if ((click || switchRun) && result) return 1;
    }
    return result;
}

int32_t SelectElem() {
    int32_t code = 0;
    Point mouse{0, 0};
    do {
        code = MainEvent(0);
        Point3D p;
        if (code == kEventViewChanged) {
            SetViewUCS(&ViewUCS);
        } else {
            Mouse3D(&p, &mouse);
        }
        // A click near a point fills the drawer with it and still selects what lies under the mouse
        // (a luminaire's centre, a face's corner): only an Option-click, which asks for the point
        // alone, is withdrawn by the snap.
        if (code == kEventClick) ClickNearPoint(&mouse, &code);
        if (View & kViewPlan) code = 0;
    } while (code != kEventClick && code != kEventDoubleClick && RUNNING != 0);

    if (code == kEventDoubleClick && RUNNING != 0) {
        if (TotalSelected() != 1) return 0;
        // The property command of each kind, as the elements palette sends it.
        static constexpr std::pair<int32_t, uint32_t> kDialogs[] = {
            {kKindFace, platform::fourCharCode("ifac")}, {kKindHole, platform::fourCharCode("ihol")},
            {kKindSorg, platform::fourCharCode("isrg")}, {kKindObjt, platform::fourCharCode("iobj")},
            {kKindLine, platform::fourCharCode("ilin")}, {kKindPlin, platform::fourCharCode("ipln")},
            {kKindCamr, platform::fourCharCode("icam")}};
        for (const auto &[kind, command] : kDialogs) {
            if (ActiveCount(kind) == 0) continue;
            AppCommandHandler(command, 0, 0);
            break;
        }
        return 0;
    }
    if (code != kEventClick || RUNNING == 0) return 0;

    // The rubber band from the click point while the button is held.
    platform::Canvas &canvas = platform::currentCanvas();
    const Point start = mouse;
    Point corner = start;
    const auto bandRect = [&](Point a, Point b) {
        return Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
    };
    {
        XorPen pen(canvas);
        Point m;
        while (platform::trackViewButton(&m)) {
            Point3D p;
            Mouse3D(&p, &m);
            const Rect &vr = thePort3D.vRect;
            if ((m.h == corner.h && m.v == corner.v) || m.h < vr.left || m.h >= vr.right || m.v < vr.top ||
                m.v >= vr.bottom)
                continue;
            canvas.frameRect(bandRect(start, corner));
            canvas.frameRect(bandRect(start, m));
            corner = m;
        }
        canvas.frameRect(bandRect(start, corner));
    }
    Rect r{start.v, start.h, corner.v, corner.h};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    FindRgn(&r);
    SetMenus();
    return kEventCancel;
}

// ---- the highlight ----

void SelectRgn_Face(int32_t i) {
    platform::Canvas &c = platform::currentCanvas();
    const FACE &f = Face[i];
    flipVertexSquares(c, f.vertices, kFaceMaxVertices);
    const int n = std::min<int>(f.vertices[0], kFaceMaxVertices);
    if (n >= 1) {
        double sx = 0, sy = 0, sz = 0;
        for (int k = 1; k <= n; ++k) {
            const Point3D &p = worldAt(f.vertices[k]);
            sx += p.x;
            sy += p.y;
            sz += p.z;
        }
        const Point3D C{float(sx / n), float(sy / n), float(sz / n)};
        const Point3D Z{C.x + kFaceAxisLength * f.ucs.ZX, C.y + kFaceAxisLength * f.ucs.ZY,
                        C.z + kFaceAxisLength * f.ucs.ZZ};
        const Point3D X{C.x + kFaceAxisLength * f.ucs.XX, C.y + kFaceAxisLength * f.ucs.XY,
                        C.z + kFaceAxisLength * f.ucs.XZ};
        Point sa, sb;
        if (xorWorldSegment(c, C, Z, &sa, &sb)) {
            flipSquare(c, sa);
            c.invertOval(pixelSquare(sb, 2));
        }
        xorWorldSegment(c, C, X, &sa, &sb);
    }
    flipRegion(c, f.rgn);
}

void SelectRgn_Objt(int32_t i) {
    platform::Canvas &c = platform::currentCanvas();
    const OBJT &o = Objt[i];
    if (pointNumber(o.n0) && pointNumber(o.n1) && pointNumber(o.n2)) {
        if (o.type == kObjtMeasuring) {
            const Point3D seg[2] = {worldAt(o.n0), worldAt(o.n2)};
            xorPolyline(c, seg, 2);
        } else {
            const Point3D chain[3] = {worldAt(o.n1), worldAt(o.n0), worldAt(o.n2)};
            xorPolyline(c, chain, 3);
        }
    }
    if (o.user != 0) {
        for (int32_t m = std::max(o.mini, 1); m <= o.mend && m <= NMini; ++m) {
            const Sys3D &u = Mini[m].ucs;
            const Point3D centre{u.OX, u.OY, u.OZ};
            Point3D v;
            myTransform(&centre, &v);
            Point s;
            if (ClipPt3D(&v, &s) != 0) continue;
            flipSquare(c, s);
            const Point3D tip{centre.x + kMiniAxisLength * u.XX, centre.y + kMiniAxisLength * u.XY,
                              centre.z + kMiniAxisLength * u.XZ};
            const Point3D seg[2] = {centre, tip};
            xorPolyline(c, seg, 2);
        }
    }
    flipRegion(c, o.rgn);
}

void SelectRgn_Plin(int32_t i) {
    flipVertexSquares(platform::currentCanvas(), Plin[i].vertices, kPlinMaxVertices);
}

void SelectRgn_Lin_(int32_t i) {
    platform::Canvas &c = platform::currentCanvas();
    for (const int32_t p : {Lin_[i].n0, Lin_[i].n1}) {
        const Point s = screenAt(p);
        if (p >= 1 && s.h > 0) flipSquare(c, s);
    }
}

int32_t SelectRgn(int32_t kind, int32_t index) {
    if (kind == 0) {
        for (const int32_t k :
             {kKindObjt, kKindHole, kKindFace, kKindSorg, kKindLine, kKindPlin, kKindCamr}) {
            const ActiveList &list = *ActiveListOf(k);
            for (int32_t p = 1; p <= ActiveCount(k); ++p)
                SelectRgn(k, list[static_cast<std::size_t>(p)]);
        }
        if (grupON)
            for (int32_t p = 1; p <= ActiveCount(kKindGrup); ++p)
                SelectRgn(kKindGrup, actG[static_cast<std::size_t>(p)]);
        return 1;
    }
    const ElementKindInfo *info = ElementKindOf(kind);
    if (!info || index < 1 || index > info->Last()) return 1;
    if (kind == kKindGrup ? !grupON : inGroupMode(kind, index)) return 1;
    XorPen pen(platform::currentCanvas());
    platform::Canvas &c = pen.canvas;
    switch (kind) {
    case kKindFace:
        SelectRgn_Face(index);
        break;
    case kKindHole:
        flipVertexSquares(c, Hole[index].vertices, kHoleMaxVertices);
        flipRegion(c, Hole[index].rgn);
        break;
    case kKindSorg:
        highlightSorg(c, index);
        break;
    case kKindObjt:
        SelectRgn_Objt(index);
        break;
    case kKindLine:
        SelectRgn_Lin_(index);
        break;
    case kKindPlin:
        SelectRgn_Plin(index);
        break;
    case kKindGrup:
        flipRegion(c, Grup[index].rgn);
        break;
    case kKindCamr:
        flipRegion(c, Camr[static_cast<std::size_t>(index)].rgn);
        break;
    default:
        break;
    }
    return 1;
}
