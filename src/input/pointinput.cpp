// Point input through the 3D cursor: three points, the two-click move, the luminaire's point drag,
// the vertex editor and the stretch (see pointinput.h). The waiting itself is Tool_Track's.
#include "input/pointinput_testhooks.h"

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tooltrack.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/cursor3d.h"
#include "input/drawer.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "shell/eventpump.h"
#include "support/keys.h"
#include "support/uihelpers.h"
#include "view/view.h"

#include "input/visibility.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Distance of the points a double click makes up from the first one, cm.
constexpr float kMadeUpDistance = 100.0f;
// A luminaire's orientation point made up from its position, cm along the UCS X axis.
constexpr float kLuminaireOrientation = 10.0f;
// Smallest difference in x and y between a luminaire's position and its aiming point that keeps
// a double-clicked third point, cm.
constexpr float kLuminaireSpread = 1.0f;
// Half the side of the box around the mouse that picks a point, pixels.
constexpr int kPickHalfBox = 4;
// The vertex editor inserts no vertex into a list that holds this many.
constexpr int kInsertLimit = 94;
// A face or hole outline keeps at least this many vertices.
constexpr int kOutlineMinVertices = 3;
// Planarity tolerance of the stretch, cm.
constexpr float kStretchPlaneTol = 1.0f;
// Points a rebuilt object appends (its three defining points), and the stretch's own spare room.
constexpr int32_t kPointsPerRebuiltObjt = 3;
constexpr int32_t kStretchSpare = 4;

// Scripted answers.
enum class MoveAnswer { Ask, Vector, Cancel };
MoveAnswer moveAnswer = MoveAnswer::Ask;
Point3D movePreset{0, 0, 0};
int moveCount = 0;
std::optional<std::array<Point3D, 3>> next3;

Point3D along(const Point3D &p, float ax, float ay, float az, float d) {
    return Point3D{p.x + d * ax, p.y + d * ay, p.z + d * az};
}

// The drawer's point taken to world through World, without looking for an existing point.
Point3D typedPoint() {
    Point3D u, w;
    XYZ_Get(&u);
    PtToGlobal(&w, &u, &World);
    return w;
}

bool inPickBox(Point p, Point m) {
    return p.h >= m.h - kPickHalfBox && p.h < m.h + kPickHalfBox && p.v >= m.v - kPickHalfBox &&
           p.v < m.v + kPickHalfBox;
}

// The screen position of a world point in the view as it is now (the one the user clicks on).
Point screenOf(int32_t point) {
    Point s{-32768, -32768};
    Tool_ScreenPoint(PtWd[static_cast<std::size_t>(point)], &s);
    return s;
}

bool validList(const uint16_t *list, int maxCount) {
    if (list == nullptr || list[0] > maxCount) return false;
    for (int k = 1; k <= list[0]; ++k)
        if (list[k] < 1 || list[k] > NPunt) return false;
    return true;
}

void removeAt(uint16_t *list, int pos) {
    for (int k = pos; k < list[0]; ++k)
        list[k] = list[k + 1];
    --list[0];
}

void insertAfter(uint16_t *list, int pos, uint16_t value) {
    for (int k = list[0]; k > pos; --k)
        list[k + 1] = list[k];
    list[pos + 1] = value;
    ++list[0];
}

// A face or hole is selected and the UCS is not the plane of the owner face.
bool faceEditRefused(int32_t owner) {
    const bool faceEdit = ActiveCount(kKindFace) + ActiveCount(kKindHole) > 0;
    return faceEdit && (ucsT != kKindFace || ucsN != owner);
}

// The selection lists as they are (a rolled-back stretch gives them back).
struct SelectionCopy {
    std::vector<ActiveList> lists;
    void take() {
        lists.clear();
        for (int32_t kind = 1; kind <= 9; ++kind)
            lists.push_back(*ActiveListOf(kind));
    }
    void give() const {
        for (int32_t kind = 1; kind <= 9; ++kind)
            *ActiveListOf(kind) = lists[static_cast<std::size_t>(kind - 1)];
    }
};

// The plane through a count-prefixed list into sys with its origin at the centroid; false when
// the points are collinear.
bool planeAtCentroid(const uint16_t *list, Sys3D *sys) {
    if (SetUCSfromPts(list, sys) == 0) return false;
    double x = 0, y = 0, z = 0;
    for (int k = 1; k <= list[0]; ++k) {
        const Point3D &p = PtWd[list[k]];
        x += p.x;
        y += p.y;
        z += p.z;
    }
    sys->OX = static_cast<float>(x / list[0]);
    sys->OY = static_cast<float>(y / list[0]);
    sys->OZ = static_cast<float>(z / list[0]);
    UcsAllign(sys);
    return true;
}

bool offPlane(const Point3D &p, const Sys3D &sys) {
    return Pt3DinHalfSpace(&p, &sys.ZX, kStretchPlaneTol) != 0;
}

// The stretch's repair of the faces: each face's plane rebuilt from its moved vertices. false
// when a face is no longer planar (nothing more is tested).
bool refitFaces() {
    for (int32_t f = NFace; f >= 1; --f) {
        FACE &face = Face[f];
        Sys3D s;
        if (!validList(face.vertices, kFaceMaxVertices) || SetUCSfromPts(face.vertices, &s) == 0)
            return false;
        for (int k = 1; k <= face.vertices[0]; ++k)
            if (offPlane(PtWd[face.vertices[k]], s)) return false;
        // The old origin projected onto the new plane.
        const Point3D oldOrigin{face.ucs.OX, face.ucs.OY, face.ucs.OZ};
        Point3D local, origin;
        PtToLocal(&local, &oldOrigin, &s);
        local.z = 0;
        PtToGlobal(&origin, &local, &s);
        s.OX = origin.x;
        s.OY = origin.y;
        s.OZ = origin.z;
        UcsAllign(&s);
        face.ucs = s;
    }
    return true;
}

// The stretch's repair of the mini-faces; marks the owners of those it moved. false when a
// four-sided one left its plane.
bool refitMinis(const std::vector<uint8_t> &inside, std::vector<uint8_t> &objtMark,
                std::vector<uint8_t> &sorgMark) {
    for (int32_t m = NMini; m >= 1; --m) {
        MINI &mini = Mini[m];
        const uint16_t list[6] = {mini.n0, mini.n1, mini.n2, mini.n3, mini.n4, 0};
        if (!validList(list, 4)) continue;
        Sys3D s;
        if (!planeAtCentroid(list, &s)) continue;
        mini.ucs = s;
        if (mini.n0 <= 3) continue;
        int counted = 0;
        for (int k = 1; k <= list[0]; ++k) {
            if (inside[list[k]] == 0) continue;
            if (offPlane(PtWd[list[k]], s)) return false;
            ++counted;
        }
        if (counted < 1) continue;
        if (mini.ownT == kKindObjt && mini.ownN >= 1 && mini.ownN <= NObjt) objtMark[mini.ownN] = 1;
        if (mini.ownT == kKindSorg && mini.ownN >= 1 && mini.ownN <= NSorg) sorgMark[mini.ownN] = 1;
    }
    return true;
}

// A marked object becomes a free form framed by the box of its mini-faces.
void refitObjt(OBJT &o) {
    Point3D lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t m = o.mini; m >= 1 && m <= o.mend && m <= NMini; ++m) {
        const MINI &mini = Mini[m];
        const uint16_t list[6] = {mini.n0, mini.n1, mini.n2, mini.n3, mini.n4, 0};
        if (validList(list, 4)) MiniFaceGetLimits(list, &lo, &hi);
    }
    if (lo.x > hi.x) return; // no usable mini-face
    o.type = kObjtFree;
    o.sizeX = hi.x - lo.x;
    o.sizeY = hi.y - lo.y;
    o.sizeZ = hi.z - lo.z;
    const Point3D p0 = lo, p1{lo.x + kMadeUpDistance, lo.y, lo.z}, p2{lo.x, lo.y + kMadeUpDistance, lo.z};
    o.n0 = AddPt3D2List(p0);
    o.n1 = AddPt3D2List(p1);
    o.n2 = AddPt3D2List(p2);
    SetLocUCS(&o.ucs, &p0, &p1, &p2);
}

} // namespace

int32_t Get3Points(Point3D *pts, int32_t cursor) {
    if (next3) {
        for (int k = 0; k < 3; ++k)
            pts[k] = (*next3)[static_cast<std::size_t>(k)];
        next3.reset();
        return 3;
    }
    SetViewUCS(&ViewUCS);
    const int32_t promptBase = cursor == kCursorLuminaire ? 5 : 3;
    int32_t result = 3;
    bool doubled = false;
    for (int idx = 0; idx < 3; ++idx) {
        const std::string key =
            idx == 0 ? std::string("Help2") : "Help" + std::to_string(promptBase + idx - 1);
        ToolTrack t;
        t.flags = kPickDouble;
        if (idx >= 1) {
            t.anchors[0] = &pts[0];
            t.relative = &pts[0];
        }
        // From the third point on, the first two points' segment is shown as well.
        const auto firstSegment = [pts] { Tool_XorSegment(pts[0], pts[1]); };
        if (idx == 2) {
            firstSegment();
            t.redrawn = firstSegment;
        }
        Point3D p;
        const int32_t code = Tool_Track(cursor, key.c_str(), t, &p);
        if (idx == 2) firstSegment();
        if (code == kEventCancel) return 0;
        pts[idx] = code == kEventFinish ? typedPoint() : p;
        if (code == kEventDoubleClick) {
            // Only the first point counts: the others follow from the UCS axes.
            const Sys3D &w = World;
            pts[1] = along(pts[0], w.XX, w.XY, w.XZ, kMadeUpDistance);
            pts[2] = along(pts[0], w.YX, w.YY, w.YZ, kMadeUpDistance);
            result = 1;
            doubled = true;
            break;
        }
    }
    if (!doubled && isDoubleClick() != 0) {
        result = 2;
        doubled = true;
    }
    DrawCommandMessageKey(0, "Help1");
    if (!doubled) return result;
    if (cursor == kCursorLuminaire) {
        const Point3D &p0 = pts[0];
        if (result == 2 && std::fabs(pts[1].x - p0.x) > kLuminaireSpread &&
            std::fabs(pts[1].y - p0.y) > kLuminaireSpread) {
            pts[2] = Point3D{p0.x, p0.y, p0.z + kMadeUpDistance};
            return 2;
        }
        const Sys3D &w = World;
        pts[1] = p0.z > 0 ? Point3D{p0.x, p0.y, 0} : along(p0, -w.ZX, -w.ZY, -w.ZZ, kMadeUpDistance);
        pts[2] = along(p0, w.XX, w.XY, w.XZ, kLuminaireOrientation);
        return 1;
    }
    if (cursor == kCursorFreeFace) return 4;
    return result;
}

int32_t DoMove(int32_t *from, int32_t *to, Point3D *vector, int32_t cursor) {
    ++moveCount;
    if (moveAnswer == MoveAnswer::Cancel) return 0;
    if (moveAnswer == MoveAnswer::Vector) {
        if (from) *from = 0;
        if (to) *to = 0;
        if (vector) *vector = movePreset;
        return 1;
    }
    const bool onPlane = cursor == kCursorOnPlane;
    const int32_t pumpCursor = onPlane ? 0 : cursor;
    if (vector) *vector = Point3D{0, 0, 0};
    SetViewUCS(&ViewUCS);
    ToolTrack first;
    first.flags = kPickInsideOnly | (onPlane ? kPickOnPlane : 0u);
    Point3D base;
    int32_t baseIdx = 0;
    if (Tool_Track(pumpCursor, "Help7", first, &base, &baseIdx) == kEventCancel) {
        DrawCommandMessageKey(0, "Help1");
        return 0;
    }
    ToolTrack second;
    second.anchors[0] = &base;
    second.relative = &base;
    second.flags = onPlane ? kPickOnPlane : 0u;
    Point3D dest;
    int32_t destIdx = 0;
    const int32_t code = Tool_Track(pumpCursor, "Help8", second, &dest, &destIdx);
    DrawCommandMessageKey(0, "Help1");
    if (code == kEventCancel) return 0;
    if (from) *from = baseIdx;
    if (to) *to = destIdx;
    if (vector) *vector = Point3D{dest.x - base.x, dest.y - base.y, dest.z - base.z};
    return 1;
}

int32_t DoReshape(const int32_t *pts, int32_t *which, Point3D *newPt, int32_t cursor) {
    for (int k = 0; k < 3; ++k)
        if (pts[k] < 1 || pts[k] > NPunt) return 0;
    SetViewUCS(&ViewUCS);
    int32_t picked = -1;
    while (picked < 0) {
        ToolTrack pick;
        pick.flags = kPickInsideOnly | kPickNoFinish;
        if (Tool_Track(cursor, "Help9", pick, nullptr) == kEventCancel) {
            DrawCommandMessageKey(0, "Help1");
            return 0;
        }
        const Point m = Tool_LastMouse();
        // From the third point down, so that the first under the click wins.
        for (int k = 2; k >= 0; --k)
            if (inPickBox(screenOf(pts[k]), m)) picked = k;
    }
    const Point3D origin = PtWd[static_cast<std::size_t>(pts[picked])];
    ToolTrack drag;
    drag.anchors[0] = &origin;
    drag.relative = &origin;
    Point3D p;
    const int32_t code = Tool_Track(0, "Help10", drag, &p);
    DrawCommandMessageKey(0, "Help1");
    if (code == kEventCancel) return 0;
    *which = picked;
    *newPt = p;
    return 1;
}

int32_t ReshapePoly(uint16_t *list, int32_t cursor, int32_t owner) {
    if (!validList(list, kFaceMaxVertices) || list[0] < 1) return 0;
    if (faceEditRefused(owner)) return 0;
    const bool closed = ActiveCount(kKindFace) + ActiveCount(kKindHole) > 0;
    const int n = list[0];
    SetViewUCS(&ViewUCS);

    ToolTrack pick;
    pick.flags = kPickNoSnap | kPickNoFinish;
    const int32_t code = Tool_Track(cursor, "Help18", pick, nullptr);
    if (code == kEventCancel) {
        DrawCommandMessageKey(0, "Help1");
        return -6;
    }
    KeyMap keys;
    GetKeys(keys);
    const bool option = KeyControl(keys, kKeyMaskOption) != 0;
    if (faceEditRefused(owner)) return 0;

    const Point m = Tool_LastMouse();
    int sel = 0, prev = 0, next = 0;
    for (int pos = n; pos >= 1 && sel == 0; --pos)
        if (inPickBox(screenOf(list[pos]), m)) {
            sel = pos;
            prev = pos == 1 ? n : pos - 1;
            next = pos == n ? 1 : pos + 1;
        }
    if (sel == 0 && closed && n >= 2 && PtInLine(m, screenOf(list[n]), screenOf(list[1])) != 0) {
        sel = prev = n;
        next = 1;
    }
    for (int k = n - 1; k >= 1 && sel == 0; --k)
        if (PtInLine(m, screenOf(list[k]), screenOf(list[k + 1])) != 0) {
            sel = prev = k;
            next = k + 1;
        }
    if (sel == 0) {
        DrawCommandMessageKey(0, "Help1");
        return 1;
    }
    const bool edge = sel == prev || sel == next;
    const Point3D origin = PtWd[list[sel]];

    if (option && !edge) {
        // A face or hole keeps three corners: a removal below that is refused.
        if (closed && n <= kOutlineMinVertices) {
            SysBeep();
        } else {
            removeAt(list, sel);
        }
        DrawCommandMessageKey(0, "Help1");
        return sel + 1;
    }

    // The dragged point's feedback: the edges from its neighbours (an open chain's end has one).
    const Point3D before = PtWd[list[prev]], after = PtWd[list[next]];
    ToolTrack drag;
    drag.relative = &origin;
    drag.flags = closed ? kPickOnPlane : 0u;
    if (edge || closed || sel != 1) drag.anchors[0] = &before;
    if (edge || closed || sel != n) drag.anchors[1] = &after;
    Point3D q;
    int32_t existing = 0;
    const int32_t end = Tool_Track(cursor, "Help19", drag, &q, &existing);
    DrawCommandMessageKey(0, "Help1");
    if (end == kEventCancel) return -6;
    if (faceEditRefused(owner)) return 0;
    const int32_t idx = existing != 0 ? existing : AppendPt3D(q);
    if (idx == 0) return 0;
    const auto point = static_cast<uint16_t>(idx);

    if (edge) {
        if (point != list[prev] && point != list[next] && n < kInsertLimit) insertAfter(list, sel, point);
        return sel + 1;
    }
    const bool ontoNeighbour = point == list[prev] || point == list[next];
    const bool chainEnd = point == list[1] || point == list[n];
    if (ontoNeighbour && (closed || !chainEnd)) {
        if (closed && n <= kOutlineMinVertices) {
            SysBeep();
            return sel + 1;
        }
        removeAt(list, sel);
    } else {
        list[sel] = point;
    }
    return sel + 1;
}

int32_t StretchRgn(const uint16_t *outline) {
    if (!validList(outline, kPtsRgn3Size - 1) || outline[0] < 3) return 0;
    int32_t from = 0, to = 0;
    Point3D d;
    if (DoMove(&from, &to, &d, 0) == 0) return 0;
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) return 0;

    if (SetPointHSize(NPunt + kStretchSpare) != 0) {
        SysBeep();
        return 0;
    }
    std::vector<uint8_t> objtMark, sorgMark, inside;
    std::vector<uint8_t> before;
    SelectionCopy selection;
    try {
        objtMark.assign(static_cast<std::size_t>(NObjt) + 1, 0);
        sorgMark.assign(static_cast<std::size_t>(NSorg) + 1, 0);
        inside.assign(static_cast<std::size_t>(NPunt) + 1, 0);
        selection.take();
    } catch (const std::bad_alloc &) {
        SysBeep();
        return 0;
    }
    // The model as it is, to go back to in memory when the stretch fails.
    if (Undo_WriteSnapshot(&before) != noErr) {
        SysBeep();
        return 0;
    }
    SaveUndoFile();

    PtsRgn3 s;
    _CreatePtsRgnView(outline, s);
    for (int32_t i = 1; i <= NPunt; ++i) {
        const Point p2 = Pt2D[static_cast<std::size_t>(i)];
        const Point3D sp{static_cast<float>(p2.h), static_cast<float>(p2.v), 0};
        if (PtON[static_cast<std::size_t>(i)] == 0 || _PtInRgn3(&sp, s) == 0) continue;
        inside[static_cast<std::size_t>(i)] = 1;
        const Point3D &p = PtWd[static_cast<std::size_t>(i)];
        PtWd[static_cast<std::size_t>(i)] = Point3D{p.x + d.x, p.y + d.y, p.z + d.z};
    }
    WorldPointsMoved();

    bool ok = refitFaces() && refitMinis(inside, objtMark, sorgMark);
    // Room for the three defining points of every object to be rebuilt, before any is.
    int32_t rebuilt = 0;
    for (const uint8_t mark : objtMark)
        rebuilt += mark;
    if (ok && SetPointHSize(NPunt + kStretchSpare + kPointsPerRebuiltObjt * rebuilt) != 0) ok = false;
    if (ok) {
        for (int32_t i = 1; i <= NSorg; ++i) {
            if (sorgMark[static_cast<std::size_t>(i)] == 0) continue;
            SORG &l = Sorg[i];
            if (l.Bn0 < 1 || l.Bn0 > NPunt || l.Bn1 < 1 || l.Bn1 > NPunt || l.Bn2 < 1 || l.Bn2 > NPunt)
                continue;
            SetInvUCS(&l.Bucs, &PtWd[l.Bn0], &PtWd[l.Bn1], &PtWd[l.Bn2]);
        }
        for (int32_t i = 1; i <= NObjt; ++i)
            if (objtMark[static_cast<std::size_t>(i)] != 0) refitObjt(Objt[i]);
    }
    if (!ok) {
        SysBeep();
        // Back to the model before the stretch, in memory: the undo file keeps that same model and
        // no redo of the failed state is left behind.
        if (UndoRedo_Load(before) == noErr) selection.give();
        MaskLayerZone();
    } else {
        DeletePts();
        FileToSave(1);
    }
    DrawView(View, 1);
    return 1;
}

int32_t AbortElem(const uint16_t *list) {
    platform::Canvas &c = platform::currentCanvas();
    const platform::PenMode mode = c.mode();
    if (validList(list, kFaceMaxVertices))
        for (int k = 1; k < list[0]; ++k)
            Tool_XorSegment(PtWd[list[k]], PtWd[list[k + 1]]);
    DeletePts();
    c.penMode(mode);
    return 0;
}

void PointInput_AnswerMoves(const Point3D &vector) {
    movePreset = vector;
    moveAnswer = MoveAnswer::Vector;
}

void PointInput_CancelMoves() {
    moveAnswer = MoveAnswer::Cancel;
}

int PointInput_MoveCount() {
    return moveCount;
}

void PointInput_AnswerNext3Points(const Point3D *pts) {
    next3 = std::array<Point3D, 3>{pts[0], pts[1], pts[2]};
}

void PointInput_Reset() {
    moveAnswer = MoveAnswer::Ask;
    movePreset = Point3D{0, 0, 0};
    moveCount = 0;
    next3.reset();
}
