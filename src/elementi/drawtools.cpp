// The interactive drawing and editing tools (see drawtools.h).
#include "elementi/drawtools.h"

#include "calc/resultgrids.h"
#include "elementi/arcs.h"
#include "elementi/elemdraw.h"
#include "elementi/faceintersect.h"
#include "elementi/join.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/offsets.h"
#include "elementi/plines.h"
#include "elementi/tooltrack.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/drawer.h"
#include "input/pointinput.h"
#include "input/regions.h"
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
#include <cstdlib>

namespace {

// Cursor numbers of the tools.
constexpr int32_t kCursorDraw = 5;
constexpr int32_t kCursorReshape = 10;
constexpr int32_t kCursorExtend = 17;
constexpr int32_t kCursorOffset = 18;
constexpr int32_t kCursorCamera = 21;
constexpr int32_t kCursorArc = 22;
// A polyline being drawn ends by itself at this many vertices.
constexpr int kPlinToolMaxVertices = 94;
// Half the side of the pick box around the mouse that finds a line's end, pixels.
constexpr int kEndPickBox = 4;

const Point3D &at(int32_t point) {
    return PtWd[static_cast<std::size_t>(point)];
}

// The point number of a picked position: the existing point the drawer named, or a new one.
int32_t pointOf(const Point3D &p, int32_t existing) {
    return existing != 0 ? existing : AddPt3D2List(p);
}

// The common end of a tool that made an element: points collected, visibility, the view and the
// regions refreshed, the element drawn, the document changed.
template <class Draw> void finishNew(Draw draw) {
    DeletePts();
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    draw();
    UpdateOffscreen();
    platform::currentCanvas().foreColor(kPenBlack);
    FileToSave(1);
}

// The element's frame made the current user coordinate system, the view redrawn without result
// patches, and the distance picked as the y coordinate of a point in it (0 when cancelled).
float pickOffsetDistance(const Sys3D &frame) {
    World = frame;
    ucsT = 0;
    ucsN = -1;
    SetViewUCS(&ViewUCS);
    DrawView(View & ~(kViewPaintedResults | kViewOutlined), 1);
    SetMenus();
    platform::clearMainEvents();
    const int32_t code = Tool_TrackPoint(kCursorOffset, "Help21", nullptr, kPickInsideOnly, nullptr);
    DrawCommandMessage(0, "");
    if (code == kEventCancel) return 0;
    Point3D typed;
    XYZ_Get(&typed);
    return typed.y;
}

} // namespace

int32_t NewLine() {
    Tool_PrepareView();
    for (;;) {
        PointReserve reserve(3);
        if (!reserve.ok()) return 0;
        Point3D a, b;
        int32_t ea = 0, eb = 0;
        if (Tool_TrackPoint(kCursorDraw, "Help16", nullptr, 0, &a, &ea) == kEventCancel) break;
        if (Tool_TrackPoint(kCursorDraw, "Help17", &a, kPickDouble | kPickInsideOnly, &b, &eb) ==
            kEventCancel)
            break;
        DrawCommandMessage(0, "");
        LINE work;
        LineToLine(&Lin_[0], &work, 1);
        work.n0 = pointOf(a, ea);
        work.n1 = pointOf(b, eb);
        if (work.n0 == 0 || work.n1 == 0) return 0;
        // Both clicks on one point: no line, and the tool ends.
        if (work.n0 == work.n1) return 0;
        SaveUndoFile();
        work.vis = 1;
        if (AddLine2List(&work) != 0) return 0;
        finishNew([] { DrawLine(NLin_); });
        if (NLin_ == 1) SetMenus();
    }
    DrawCommandMessage(0, "");
    return 0;
}

int32_t ReshapeLine(int32_t i) {
    if (i < 1 || i > NLin_ || !ValidPtIndex(Lin_[i].n0) || !ValidPtIndex(Lin_[i].n1)) return 0;
    PointReserve reserve(2);
    if (!reserve.ok()) return 0;
    // A new end appended in the next slot is shown and can be snapped to at once.
    PtON[static_cast<std::size_t>(NPunt) + 1] = 1;
    if ((View & kViewPaintedResults) != 0)
        DrawView(View & ~kViewPaintedResults, 1);
    else
        SetMenus();
    PrepareView();
    const LINE kept = Lin_[i];
    if (Tool_TrackPoint(kCursorReshape, "Help12", nullptr, kPickInsideOnly, nullptr) == kEventCancel) {
        DrawCommandMessage(0, "");
        return 0;
    }
    // The end inside the pick box around the click moves (the second when both are).
    const Point m = Tool_LastMouse();
    const auto near = [m](int32_t point) {
        const Point p = Pt2D[static_cast<std::size_t>(point)];
        return std::abs(p.h - m.h) <= kEndPickBox && std::abs(p.v - m.v) <= kEndPickBox;
    };
    int32_t moving = 0;
    if (near(kept.n0)) moving = 1;
    if (near(kept.n1)) moving = 2;
    if (moving == 0) {
        DrawCommandMessageKey(0, "Help14");
        return 1;
    }
    const Point3D fixed = at(moving == 1 ? kept.n1 : kept.n0);
    Point3D p;
    int32_t existing = 0;
    if (Tool_TrackPoint(kCursorReshape, "Help13", &fixed, kPickInsideOnly, &p, &existing) == kEventCancel) {
        DrawCommandMessage(0, "");
        return 0;
    }
    const int32_t idx = pointOf(p, existing);
    if (idx == 0) return 0;
    SaveUndoFile();
    Lin_[i] = kept;
    (moving == 1 ? Lin_[i].n0 : Lin_[i].n1) = idx;
    FileToSave(1);
    DrawView(View, 1);
    DrawCommandMessage(0, "");
    return 1;
}

int32_t NewPlin() {
    Tool_PrepareView();
    for (;;) {
        PointReserve reserve(kPlinMaxVertices + 1);
        if (!reserve.ok()) return 0;
        Point3D p;
        int32_t existing = 0;
        if (Tool_TrackPoint(kCursorDraw, "Help16", nullptr, 0, &p, &existing) == kEventCancel) break;
        PLIN work;
        PlinToPlin(&Plin[0], &work);
        work.vertices[0] = 1;
        work.vertices[1] = static_cast<uint16_t>(pointOf(p, existing));
        if (work.vertices[1] == 0) return 0;
        // The chain drawn so far, drawn again after a view change (and erased when done).
        const auto chain = [&work] {
            for (int k = 1; k < work.vertices[0]; ++k)
                Tool_XorSegment(at(work.vertices[k]), at(work.vertices[k + 1]));
        };
        bool cancelled = false;
        while (work.vertices[0] < kPlinToolMaxVertices) {
            const Point3D anchor = at(work.vertices[work.vertices[0]]);
            const int32_t code = Tool_TrackPoint(kCursorDraw, "Help17", &anchor,
                                                 kPickDouble | kPickInsideOnly, &p, &existing, chain);
            if (code == kEventCancel) {
                cancelled = true;
                break;
            }
            // A double click's first click added the vertex already.
            if (code == kEventDoubleClick) break;
            const int32_t idx = pointOf(p, existing);
            if (idx == 0) return 0;
            Tool_XorSegment(anchor, at(idx));
            work.vertices[++work.vertices[0]] = static_cast<uint16_t>(idx);
        }
        chain();
        DrawCommandMessage(0, "");
        if (cancelled) return 0;
        SaveUndoFile();
        if (AddPlin2List(&work) != 0) return 0;
        finishNew([] { DrawPlin(NPlin); });
        if (NPlin == 1) SetMenus();
    }
    DrawCommandMessage(0, "");
    return 0;
}

int32_t NewArc_() {
    Tool_PrepareView();
    if (PolygonMode != 1) return 0;
    Point3D pts[3];
    const int32_t given = Get3Points(pts, kCursorArc);
    if (given == 0) return 0;
    (void)BuildArc_(pts, std::min(given, 3));
    if (NPlin == 1) SetMenus();
    return 0;
}

int32_t NewCamr() {
    if (NCamr >= kCamrMax) {
        SysBeep();
        return 0;
    }
    UpdateOffscreen();
    if (EraseVectors() == 2) return 0;
    Tool_PrepareView();
    SetViewUCS(&ViewUCS);
    Point3D p;
    const int32_t code = Tool_TrackPoint(kCursorCamera, "Help22", nullptr, kPickInsideOnly, &p);
    platform::setMainViewCursor(0);
    DrawCommandMessage(0, "");
    if (code == kEventCancel) return kEventCancel;
    // The snapshot before the camera is added, as for lines: undo takes the camera away.
    SaveUndoFile();
    if (AddCamr2List(&p) != 0) return 0;
    finishNew([] { DrawCamr(NCamr); });
    SetMenus();
    return kEventViewChanged;
}

int32_t IntersectLine2Face(int32_t f) {
    PrepareView();
    for (;;) {
        const int32_t code = Tool_TrackPoint(kCursorExtend, "Help20", nullptr, kPickInsideOnly, nullptr);
        if (code == kEventCancel) break;
        if (code != kEventClick) continue;
        DrawCommandMessage(0, "");
        if (IntersectLine2FaceAt(f, Tool_LastMouse()) == 0) break;
    }
    DrawCommandMessage(0, "");
    return 0;
}

int32_t IntersectLine2Line(int32_t i) {
    if (i < 1 || i > NLin_ || !ValidPtIndex(Lin_[i].n0) || !ValidPtIndex(Lin_[i].n1)) return 0;
    const Point3D r0 = at(Lin_[i].n0), r1 = at(Lin_[i].n1);
    PrepareView();
    for (;;) {
        const int32_t code = Tool_TrackPoint(kCursorExtend, "Help20", nullptr, kPickInsideOnly, nullptr);
        if (code == kEventCancel) break;
        if (code != kEventClick) continue;
        ExtendPick pick;
        if (ExtendPickAt(i, Tool_LastMouse(), &pick) == 0) continue;
        DrawCommandMessage(0, "");
        if (ExtendToLine(&r0, &r1, &pick) < 0) break;
    }
    DrawCommandMessage(0, "");
    return 0;
}

int32_t OffsetLine(int32_t i) {
    Sys3D frame;
    if (LineOffsetFrame(i, &frame) == 0) return 0;
    const float d = pickOffsetDistance(frame);
    return d != 0 ? OffsetLineBy(i, d) : 0;
}

int32_t OffsetPlin(int32_t i) {
    Sys3D frame;
    if (PlinOffsetFrame(i, &frame) == 0) return 0;
    const float d = pickOffsetDistance(frame);
    return d != 0 ? OffsetPlinBy(i, d) : 0;
}
