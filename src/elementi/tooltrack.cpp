// The tools' shared input loop (see tooltrack.h).
#include "elementi/tooltrack.h"

#include "fGraf3D/3dClipping.h"
#include "input/cursor3d.h"
#include "input/drawer.h"
#include "input/hittest.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "view/view.h"

namespace {

Point lastMouse{0, 0};

bool insideView(Point m) {
    const Rect &r = thePort3D.vRect;
    return m.h >= r.left && m.h < r.right && m.v >= r.top && m.v < r.bottom;
}

// The screen point of a world point; false when it projects outside the view volume.
bool screenPoint(const Point3D &world, Point *out) {
    Point3D t;
    myTransform(&world, &t);
    return ClipPt3D(&t, out) == 0;
}

void xorLine(Point a, Point b) {
    platform::Canvas &c = platform::currentCanvas();
    const platform::PenMode oldMode = c.mode();
    c.penMode(platform::PenMode::Xor);
    c.moveTo(a.h, a.v);
    c.lineTo(b.h, b.v);
    c.penMode(oldMode);
}

// The rubber line from the anchor to the mouse as it is on the screen.
struct Band {
    const Point3D *anchor;
    bool shown = false;
    Point from{0, 0}, to{0, 0};
    void erase() {
        if (shown) xorLine(from, to);
        shown = false;
    }
    void follow(Point m) {
        if (anchor == nullptr || !insideView(m)) return;
        Point a;
        if (!screenPoint(*anchor, &a)) return;
        if (shown && a.h == from.h && a.v == from.v && m.h == to.h && m.v == to.v) return;
        erase();
        from = a;
        to = m;
        xorLine(from, to);
        shown = true;
    }
};

} // namespace

void Tool_ClearPaintedResults() {
    if ((View & kViewPaintedResults) != 0)
        DrawView(View & ~kViewPaintedResults, 1);
    else
        PrepareView();
}

void Tool_PrepareView() {
    if ((View & kViewPaintedResults) != 0)
        DrawView(View & ~kViewPaintedResults, 1);
    else if ((View & kViewPlan) != 0)
        DrawView(View & ~kViewPlan, 1);
    PrepareView();
    SelectRgn(0, 0);
    platform::clearMainEvents();
    platform::setMainViewCursor(0);
}

void Tool_XorSegment(const Point3D &a, const Point3D &b) {
    Point pa, pb;
    if (!screenPoint(a, &pa) || !screenPoint(b, &pb)) return;
    xorLine(pa, pb);
}

bool Tool_ScreenPoint(const Point3D &world, Point *out) {
    return screenPoint(world, out);
}

Point Tool_LastMouse() {
    return lastMouse;
}

int32_t Tool_TrackPoint(int32_t cursor, const char *promptKey, const Point3D *anchor, uint32_t flags,
                        Point3D *point, int32_t *existing, const std::function<void()> &redrawn) {
    ToolTrack t;
    t.anchors[0] = anchor;
    t.relative = anchor;
    t.flags = flags;
    t.redrawn = redrawn;
    return Tool_Track(cursor, promptKey, t, point, existing);
}

namespace {

// The drawer shows that its z is not taken for as long as a wait takes points on the plane.
class PlaneOnlyScope {
public:
    explicit PlaneOnlyScope(bool on) : on_(on && !Drawer_IsPlaneOnly()) {
        if (on_) Drawer_PlaneOnly(true);
    }
    ~PlaneOnlyScope() {
        if (on_) Drawer_PlaneOnly(false);
    }
    PlaneOnlyScope(const PlaneOnlyScope &) = delete;
    PlaneOnlyScope &operator=(const PlaneOnlyScope &) = delete;

private:
    bool on_;
};

} // namespace

int32_t Tool_Track(int32_t cursor, const char *promptKey, const ToolTrack &t, Point3D *point,
                   int32_t *existing) {
    const uint32_t flags = t.flags;
    const PlaneOnlyScope planeOnly((flags & kPickOnPlane) != 0);
    const std::function<void()> &redrawn = t.redrawn;
    DrawCommandMessageKey(0, promptKey);
    Band bands[2] = {Band{t.anchors[0]}, Band{t.anchors[1]}};
    int32_t code = 0;
    for (;;) {
        if (!platform::mainWindowExists() || RUNNING == 0) {
            code = kEventCancel;
            break;
        }
        code = MainEvent(cursor);
        if (code == kEventNothing && !platform::interactive() && platform::inject::pending() == 0) {
            // Nobody at the keyboard and no scripted step left: the tool ends as on Esc.
            platform::inject::detail::noteStarved();
            code = kEventCancel;
            break;
        }
        Point mouse{0, 0};
        Point3D cursorPoint;
        if (code == kEventViewChanged || code == kEventRepainted) {
            // The redraw erased the line and the prompt.
            for (Band &band : bands)
                band.shown = false;
            SetViewUCS(&ViewUCS);
            DrawCommandMessageKey(0, promptKey);
            if (t.stillValid && !t.stillValid()) {
                code = kEventCancel;
                break;
            }
            if (redrawn) redrawn();
            continue;
        }
        if (t.stillValid && !t.stillValid()) {
            code = kEventCancel;
            break;
        }
        Mouse3D(&cursorPoint, &mouse);
        lastMouse = mouse;
        for (Band &band : bands)
            if (!t.bandWhere || t.bandWhere(mouse))
                band.follow(mouse);
            else
                band.erase();
        if (t.relative != nullptr) XYZ_DrawOthers(t.relative);
        if (code == kEventClick || code == kEventDoubleClick) {
            if ((flags & kPickInsideOnly) != 0 && !insideView(LastClickPoint())) continue;
            lastMouse = LastClickPoint();
            Point m = lastMouse;
            if ((flags & kPickNoSnap) == 0) ClickNearPoint(&m, &code);
            if (code == 0) continue; // the snap withdrew the click
        }
        if (code == kEventFinish && (flags & kPickNoFinish) != 0) continue;
        if (code == kEventClick || code == kEventFinish) break;
        if (code == kEventDoubleClick && (flags & kPickDouble) != 0) break;
        if (code == kEventCancel && (flags & kPickNoCancel) == 0) break;
    }
    for (Band &band : bands)
        band.erase();
    // Esc ends the tool: the status line no longer asks for its point but tells what a click does
    // now (a tool that goes on shows its own prompt again at its next point).
    if (code == kEventCancel) DrawCommandMessageKey(0, "Help1");
    Point3D p;
    const int32_t found = ExistPt3D(&p, (flags & kPickOnPlane) != 0 ? 0 : 1);
    if (point != nullptr) *point = p;
    if (existing != nullptr) *existing = found;
    return code;
}
