// The face, hole, luminaire and polyline tools of the mouse (see shapetools.h).
#include "elementi/shapetools.h"

#include "calc/resultgrids.h"
#include "elementi/elemdraw.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/tooltrack.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/drawer.h"
#include "input/hittest.h"
#include "input/pointinput.h"
#include "input/regions.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/mainwindow.h"
#include "shell/alerts.h"
#include "shell/eventpump.h"
#include "shell/menus.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

// Cursor numbers of the tools.
constexpr int32_t kCursorFace = 5;
constexpr int32_t kCursorReshapeFace = 6;
constexpr int32_t kCursorReshapeHole = 7;
constexpr int32_t kCursorReshapeSorg = 8;
constexpr int32_t kCursorReshapePlin = 10;
// Points reserved for one face or hole outline, and for one wall.
constexpr int32_t kOutlineReserve = 96;
constexpr int32_t kHoleReserve = 95;
constexpr int32_t kWallReserve = 5;
// An outline being drawn ends by itself at this many vertices.
constexpr int kToolMaxVertices = 94;
// A face takes one more hole only while it holds fewer than this many.
constexpr int kHoleToolLimit = 23;
// An edit is kept only while the outline holds fewer than this many vertices.
constexpr int kEditedMaxVertices = 96;
// Bytes a face record costs (the memory check before the table grows).
constexpr std::size_t kFaceBytes = sizeof(FACE);

const Point3D &at(int32_t point) {
    return PtWd[static_cast<std::size_t>(point)];
}

int32_t pointOf(const Point3D &p, int32_t existing) {
    return existing != 0 ? existing : AddPt3D2List(p);
}

// Draws (XOR) the open chain through the vertices of a count-prefixed list; drawing it again
// erases it.
void xorChain(const uint16_t *list) {
    for (int k = 1; k < list[0]; ++k)
        Tool_XorSegment(at(list[k]), at(list[k + 1]));
}

// The plane system of a drawn outline: from vertices 1, 2 and 3, its origin at the centroid of
// every vertex. false when the first three are collinear.
bool outlinePlane(const uint16_t *list, Sys3D *sys) {
    if (SetLocUCS(sys, &at(list[1]), &at(list[2]), &at(list[3])) == 0) return false;
    double x = 0, y = 0, z = 0;
    for (int k = 1; k <= list[0]; ++k) {
        x += at(list[k]).x;
        y += at(list[k]).y;
        z += at(list[k]).z;
    }
    sys->OX = static_cast<float>(x / list[0]);
    sys->OY = static_cast<float>(y / list[0]);
    sys->OZ = static_cast<float>(z / list[0]);
    UcsAllign(sys);
    return true;
}

// An outline that encloses no area is refused: its points are taken back and the user is told
// why (typed coordinates are taken in the current coordinate system, and coordinates meant for
// another plane can all fall on one line of this one).
bool refuseFlatOutline(const uint16_t *list, const Sys3D *plane, PointReserve &reserve) {
    if (list[0] >= 3 && plane != nullptr && OutlineArea(list, *plane) >= kMinOutlineArea) return false;
    reserve.Rollback();
    StopAlertKey("NoAreaOutline");
    return true;
}

enum class Made { Face, NoExtent, NoMemory };

// Appends the drawn face `work` (plane system set): its grid extent first ("Message18" when it has
// none), then the undo snapshot and the append, the points collected and the view refreshed.
Made appendDrawnFace(FACE *work, int32_t vis, bool drawIt) {
    if (GetFaceLimits(work) == 0) {
        StopAlertKey("Message18");
        return Made::NoExtent;
    }
    if (NotEnoughMemory(kFaceBytes) != 0 || Face.Resize(NFace + 2) != noErr) return Made::NoMemory;
    SaveUndoFile();
    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(work, &f, 1);
    f.holes[0] = 0;
    if (vis != 0) f.vis = vis;
    f.rgn = NewRgnHandle();
    DeletePts();
    MaskLayerZone();
    PrepareView();
    if (drawIt) DrawFace(NFace);
    MakeRgns();
    FileToSave(1);
    return Made::Face;
}

// The end of a cycle that made a face.
void afterFace() {
    platform::currentCanvas().foreColor(kPenBlack);
    UpdateOffscreen();
    if (NFace == 1) SetMenus();
}

// The end of a face or wall cycle: the face appended and drawn, or (no grid extent) its points
// taken back and the view redrawn. false when memory ran out: the tool ends.
bool finishDrawnFace(FACE *work, int32_t vis, PointReserve &reserve) {
    const Made made = appendDrawnFace(work, vis, true);
    if (made != Made::Face) reserve.Rollback();
    if (made == Made::NoMemory) return false;
    if (made == Made::NoExtent)
        DrawView(View, 1);
    else
        afterFace();
    return true;
}

// Draws the further vertices of an outline on the UCS plane after those already in the list.
// accept (when given) says whether a click at a mouse point counts. Ends on a double click (with
// at least three vertices), a click on the first vertex (closing, with more than three), or at
// the tool's vertex limit: true; false on Esc. The chain drawn stays shown.
bool drawOutline(uint16_t *list, bool closeOnFirst, const std::function<bool(Point)> &accept = nullptr,
                 const std::function<bool()> &stillValid = nullptr) {
    for (;;) {
        const Point3D anchor = at(list[list[0]]);
        ToolTrack t;
        t.anchors[0] = &anchor;
        t.relative = &anchor;
        t.flags = kPickOnPlane | (list[0] >= 3 ? kPickDouble : 0u);
        t.redrawn = [list] { xorChain(list); };
        t.bandWhere = accept;
        t.stillValid = stillValid;
        Point3D p;
        int32_t existing = 0;
        const int32_t code = Tool_Track(kCursorFace, "Help17", t, &p, &existing);
        if (code == kEventCancel) return false;
        if ((code == kEventClick || code == kEventDoubleClick) && accept && !accept(Tool_LastMouse()))
            continue;
        if (code == kEventDoubleClick) return true;
        const int32_t idx = pointOf(p, existing);
        if (idx == 0) return false;
        Tool_XorSegment(anchor, at(idx));
        list[++list[0]] = static_cast<uint16_t>(idx);
        if (closeOnFirst && list[0] > 3 && list[list[0]] == list[1]) {
            // Closed on its first vertex: the repeated vertex goes (with its edge on the screen).
            Tool_XorSegment(anchor, at(idx));
            --list[0];
            return true;
        }
        if (list[0] >= kToolMaxVertices) return true;
    }
}

// Makes face f the user coordinate system when it is not, and shows the model without painted
// result patches (and, when asked, without outlined ones).
void faceAsUcs(int32_t f, int32_t clearBits) {
    if (ucsT != kKindFace || ucsN != f) {
        ucsT = kKindFace;
        ucsN = f;
        World = Face[f].ucs;
        SetViewUCS(&ViewUCS);
        DrawView(View & ~clearBits, 1);
    } else if ((View & clearBits) != 0) {
        DrawView(View & ~clearBits, 1);
    }
    SetMenus();
}

// One reshape cycle's point: room for the point the editor may append, drawn when it is.
bool reserveEditPoint(PointReserve &reserve) {
    if (!reserve.ok()) return false;
    PtON[static_cast<std::size_t>(NPunt) + 1] = 1;
    return true;
}

} // namespace

double OutlineArea(const uint16_t *list, const Sys3D &sys) {
    const int n = list[0];
    if (n < 3) return 0.0;
    double twice = 0.0;
    Point3D a, b;
    PtToLocal(&b, &at(list[n]), &sys);
    for (int k = 1; k <= n; ++k) {
        a = b;
        PtToLocal(&b, &at(list[k]), &sys);
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(twice) / 2.0;
}

int32_t NewFace() {
    if (EraseVectors() != 1) return kEventCancel;
    Tool_PrepareView();
    platform::currentCanvas().penNormal();
    for (;;) {
        ToolTrack first;
        first.flags = kPickOnPlane;
        Point3D p;
        int32_t existing = 0;
        if (Tool_Track(kCursorFace, "Help16", first, &p, &existing) == kEventCancel) break;
        PointReserve reserve(kOutlineReserve);
        if (!reserve.ok()) return 0;
        FACE work{};
        FaceToFace(&Face[0], &work, 1);
        work.vertices[0] = 1;
        work.vertices[1] = static_cast<uint16_t>(pointOf(p, existing));
        if (work.vertices[1] == 0) return 0;
        const bool done = drawOutline(work.vertices, true);
        xorChain(work.vertices);
        DrawCommandMessage(0, "");
        if (!done) {
            reserve.Rollback();
            return kEventCancel;
        }
        const bool plane = outlinePlane(work.vertices, &work.ucs);
        if (refuseFlatOutline(work.vertices, plane ? &work.ucs : nullptr, reserve)) {
            DrawView(View, 1);
            continue;
        }
        if (!finishDrawnFace(&work, 1, reserve)) return kEventCancel;
    }
    DrawCommandMessage(0, "");
    return kEventCancel;
}

int32_t NewWall() {
    if (EraseVectors() != 1) return 0;
    Tool_PrepareView();
    platform::currentCanvas().penNormal();
    for (;;) {
        ToolTrack first;
        Point3D a, b;
        int32_t ea = 0, eb = 0;
        if (Tool_Track(kCursorFace, "Help16", first, &a, &ea) == kEventCancel) break;
        PointReserve reserve(kWallReserve);
        if (!reserve.ok()) return kEventCancel;
        const int32_t ia = pointOf(a, ea);
        ToolTrack second;
        second.anchors[0] = &a;
        second.relative = &a;
        second.flags = kPickInsideOnly | kPickDouble;
        const int32_t code = Tool_Track(kCursorFace, "Help17", second, &b, &eb);
        DrawCommandMessage(0, "");
        if (code == kEventCancel || ia == 0) {
            reserve.Rollback();
            return kEventCancel;
        }
        const int32_t ib = pointOf(b, eb);
        if (ib == 0 || ib == ia) {
            reserve.Rollback();
            return kEventCancel;
        }
        a = at(ia);
        b = at(ib);
        const Point3D h = ExtrusionVector();
        const Point3D bh = MovedPt3D(b, h), ah = MovedPt3D(a, h);
        FACE work{};
        FaceToFace(&Face[0], &work, 1);
        // Origin B, X towards A, the raised B on the plane's Y side: the normal is (A - B) x H.
        if (!FinitePt3D(h) || SetLocUCS(&work.ucs, &b, &a, &bh) == 0) {
            SysBeep();
            reserve.Rollback();
            return kEventCancel;
        }
        work.ucs.OX = (a.x + b.x) / 2;
        work.ucs.OY = (a.y + b.y) / 2;
        work.ucs.OZ = (a.z + b.z) / 2;
        UcsAllign(&work.ucs);
        const int32_t v[4] = {AddPt3D2List(ah), AddPt3D2List(bh), ib, ia};
        if (v[0] == 0 || v[1] == 0) {
            reserve.Rollback();
            return kEventCancel;
        }
        work.vertices[0] = 4;
        for (int k = 0; k < 4; ++k)
            work.vertices[k + 1] = static_cast<uint16_t>(v[k]);
        if (!finishDrawnFace(&work, 0, reserve)) return kEventCancel;
    }
    DrawCommandMessage(0, "");
    return kEventCancel;
}

int32_t NewFaceFree() {
    if (EraseVectors() != 1) return kEventCancel;
    Tool_PrepareView();
    for (;;) {
        PointReserve reserve(kOutlineReserve);
        if (!reserve.ok()) {
            SysBeep();
            return 0;
        }
        const Sys3D savedWorld = World;
        const int32_t savedT = ucsT, savedN = ucsN;
        const auto restoreWorld = [&] {
            World = savedWorld;
            ucsT = savedT;
            ucsN = savedN;
            SetViewUCS(&ViewUCS);
        };
        Point3D pts[3];
        const int32_t given = Get3Points(pts, kCursorFreeFace);
        if (given < 3) return 0;
        FACE work{};
        FaceToFace(&Face[0], &work, 1);
        work.vertices[0] = 3;
        for (int k = 0; k < 3; ++k) {
            const int32_t idx = AddPt3D2List(pts[k]);
            if (idx == 0) return 0;
            work.vertices[k + 1] = static_cast<uint16_t>(idx);
        }
        if (given != 4) {
            // The cursor and the drawer work on the plane of the three points meanwhile.
            Sys3D plane;
            if (SetLocUCS(&plane, &at(work.vertices[1]), &at(work.vertices[2]), &at(work.vertices[3])) == 0) {
                reserve.Rollback();
                return kEventCancel;
            }
            World = plane;
            ucsT = 0;
            ucsN = -1;
            SetViewUCS(&ViewUCS);
            SetMenus();
            DrawView(View, 1);
            platform::currentCanvas().penNormal();
            xorChain(work.vertices);
            const bool done = drawOutline(work.vertices, false);
            xorChain(work.vertices);
            DrawCommandMessage(0, "");
            restoreWorld();
            if (!done) {
                reserve.Rollback();
                DrawView(View, 1);
                return kEventCancel;
            }
        }
        const bool plane = outlinePlane(work.vertices, &work.ucs);
        if (refuseFlatOutline(work.vertices, plane ? &work.ucs : nullptr, reserve)) {
            DrawView(View, 1);
            return kEventCancel;
        }
        const Made made = appendDrawnFace(&work, 1, false);
        if (made == Made::NoMemory) {
            reserve.Rollback();
            DrawView(View, 1);
            return kEventCancel;
        }
        if (made == Made::NoExtent) reserve.Rollback();
        DrawView(View, 1);
        if (made == Made::Face && NFace == 1) SetMenus();
    }
}

int32_t ReshapeFace(int32_t i) {
    if (i < 1 || i > NFace) return 0;
    faceAsUcs(i, kViewPaintedResults | kViewOutlined);
    for (;;) {
        PointReserve reserve(1);
        if (!reserveEditPoint(reserve)) return 0;
        FACE work{};
        FaceToFace(&Face[i], &work, 1);
        const int32_t r = ReshapePoly(work.vertices, kCursorReshapeFace, i);
        if (r > 0 && work.vertices[0] < kEditedMaxVertices) {
            if (GetFaceLimits(&work) == 0) {
                StopAlertKey("Message18");
                reserve.Rollback();
                DrawView(View, 1);
                return 0;
            }
            FaceToFace(&work, &Face[i], 1);
            Face[i].vertices[0] = work.vertices[0];
            FileToSave(1);
            DrawView(View, 1);
            continue;
        }
        if (r <= 0) return r;
    }
}

int32_t NewHole() {
    const int32_t f = ActiveCount(kKindFace) > 0 ? actF[1] : 0;
    if (f < 1 || f > NFace || Face[f].holes[0] >= kHoleToolLimit) {
        SysBeep();
        return kEventCancel;
    }
    if (EraseVectors() != 1) return kEventCancel;
    if ((View & kViewPlan) != 0) DrawView(View & ~kViewPlan, 1);
    faceAsUcs(f, kViewPaintedResults);
    SelectRgn(0, 0);
    platform::clearMainEvents();
    // A click counts only inside the face's outline on the screen.
    const auto insideFace = [f](Point m) {
        const Point3D mp{static_cast<float>(m.h), static_cast<float>(m.v), 0};
        return _PtInRgnView(&mp, Face[f].vertices) != 0;
    };
    // The first point waits while a face stays selected and the coordinate system follows an
    // element; the outline, while the coordinate system is still the face's.
    const auto stillSelected = [] { return ActiveCount(kKindFace) > 0 && ucsN >= 1; };
    const auto stillOnFace = [f] { return ucsT == kKindFace && ucsN == f; };
    Point3D p;
    int32_t existing = 0;
    for (;;) {
        ToolTrack first;
        first.flags = kPickOnPlane;
        first.stillValid = stillSelected;
        const int32_t code = Tool_Track(kCursorOnPlane, "Help16", first, &p, &existing);
        if (code == kEventCancel) {
            DrawCommandMessage(0, "");
            return kEventCancel;
        }
        if (code == kEventFinish || insideFace(Tool_LastMouse())) break;
    }
    PointReserve reserve(kHoleReserve);
    if (!reserve.ok()) return kEventCancel;
    HOLE work{};
    HoleToHole(&Hole[0], &work, 0);
    work.vertices[0] = 1;
    work.vertices[1] = static_cast<uint16_t>(pointOf(p, existing));
    if (work.vertices[1] == 0) return kEventCancel;
    const bool done = drawOutline(work.vertices, true, insideFace, stillOnFace);
    DrawCommandMessage(0, "");
    if (!done) {
        AbortElem(work.vertices);
        reserve.Rollback();
        return kEventCancel;
    }
    xorChain(work.vertices);
    if (refuseFlatOutline(work.vertices, &Face[f].ucs, reserve)) {
        DrawView(View, 1);
        return kEventCancel;
    }
    (void)NewHole_Append(&work, f);
    return kEventCancel;
}

int32_t ReshapeHole(int32_t i) {
    if (i < 1 || i > NHole) return 0;
    const int32_t f = Hole[i].ownN;
    if (f < 1 || f > NFace) return 0;
    for (;;) {
        PointReserve reserve(1);
        if (!reserveEditPoint(reserve)) return 0;
        faceAsUcs(f, kViewPaintedResults);
        HOLE work{};
        HoleToHole(&Hole[i], &work, 1);
        const int32_t r = ReshapePoly(work.vertices, kCursorReshapeHole, f);
        if (r > 0 && work.vertices[0] < kEditedMaxVertices) {
            HoleToHole(&work, &Hole[i], 1);
            FileToSave(1);
            DrawView(View, 1);
        }
        if (r < 1) return r;
    }
}

int32_t ReshapeSorg(int32_t i) {
    if (i < 1 || i > NSorg) return 0;
    PointReserve reserve(1);
    if (!reserve.ok()) return 0;
    const SORG &s = Sorg[i];
    const int32_t pts[3] = {s.Bn0, s.Bn1, s.Bn2};
    int32_t which = 0;
    Point3D p;
    if (DoReshape(pts, &which, &p, kCursorReshapeSorg) == 0) return 0;
    if (RepointSorg(i, which, p) == 0) {
        reserve.Rollback();
        return 0;
    }
    FileToSave(1);
    MaskLayerZone();
    DrawView(View, 1);
    return 1;
}

int32_t ReshapePlin(int32_t i) {
    if (i < 1 || i > NPlin) return 0;
    if (ActiveCount(kKindFace) + ActiveCount(kKindHole) + ActiveCount(kKindSorg) + ActiveCount(kKindObjt) > 0)
        DoUCS(1);
    else
        SetViewUCS(&ViewUCS);
    DrawView(View & ~(kViewPaintedResults | kViewOutlined), 1);
    SetMenus();
    for (;;) {
        PointReserve reserve(1);
        if (!reserveEditPoint(reserve)) return 0;
        PLIN work = Plin[i];
        const int32_t r = ReshapePoly(work.vertices, kCursorReshapePlin, i);
        if (r > 0 && work.vertices[0] < kEditedMaxVertices) {
            std::copy(std::begin(work.vertices), std::end(work.vertices), std::begin(Plin[i].vertices));
            Plin[i].rx = Plin[i].ry = Plin[i].ang = 0;
            FileToSave(1);
            DrawView(View, 1);
        }
        if (r < 1) return r;
    }
}
