// The 3D cursor, the point snap of a click and the drawer point as an existing world point.
#include "input/cursor3d.h"

#include "calc/calcsettings.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/drawer.h"
#include "input/inputsettings.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "platform/mousehold.h"
#include "platform/mainwindow.h"
#include "support/keys.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/units.h"
#include "view/view.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A coordinate counts as moved when it changed by more than this, cm.
constexpr float kMovedTolerance = 0.01f;
// Half side of the square around the mouse in which a click snaps to a point, pixels.
constexpr int kSnapSquare = 3;
// Half side of the mark of an existing point, pixels.
constexpr int kExistMark = 4;

// The remembered points of one cursor: the last UCS point shown and the last world point handed out.
struct Remembered {
    Point3D ucs{0, 0, 0};
    Point3D world{0, 0, 0};
};
Remembered theMouse;
Remembered theTrack;

bool insideView(Point p) {
    const Rect &r = thePort3D.vRect;
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

float displayFactor() {
    return cm2unit * (GScale != 0.0f ? GScale : 1.0f);
}

// The value a field shows for cm, read back in cm: what the drawer will hand out.
float shownCm(float cm) {
    char text[32];
    CursorFieldText(cm, text, sizeof text);
    const float f = displayFactor();
    return f != 0.0f ? ChgVirgola(text) / f : cm;
}

// The common step of both cursors: the view-space point on the plane of ViewUCS under a window
// point, snapped and locked, written to the drawer when it moved.
void track(const Point3D &window, Remembered &keep) {
    const float plane[4] = {ViewUCS.ZX, ViewUCS.ZY, ViewUCS.ZZ, ViewUCS.ZD};
    Point3D hit;
    if (Intersect(&window, &thePort3D.eye, plane, &hit) == 0) return;
    Point3D p;
    Untransform(hit.x, hit.y, hit.z, &p);
    const bool result = (View & kViewResult) != 0;
    if (!result) {
        Point3D l;
        PtToLocal(&l, &p, &World);
        p = l;
        SnapPt3D(&p, snap[snapON != 0 ? 1 : 0]);
    }
    if (XYZLock & 1) p.x = XYZfix[0];
    if (XYZLock & 2) p.y = XYZfix[1];
    if (XYZLock & 4) p.z = XYZfix[2];
    if (std::fabs(p.x - keep.ucs.x) <= kMovedTolerance && std::fabs(p.y - keep.ucs.y) <= kMovedTolerance &&
        std::fabs(p.z - keep.ucs.z) <= kMovedTolerance)
        return;
    const float c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        char text[32];
        CursorFieldText(c[k], text, sizeof text);
        XYZ_SetField(k + 1, text);
    }
    // The point handed out is the one the fields give back, so that a click and a Return agree.
    keep.ucs = Point3D{shownCm(p.x), shownCm(p.y), shownCm(p.z)};
    if (result)
        keep.world = keep.ucs;
    else
        PtToGlobal(&keep.world, &keep.ucs, &World);
}

} // namespace

void CursorFieldText(float cm, char *out, std::size_t size) {
    const float shown = cm * displayFactor();
    // The whole-number test is made on the value shown: in inches 100 cm is 39.37, not "39".
    const double rounded = std::round(static_cast<double>(shown) * 100.0) / 100.0;
    const bool whole = std::fabs(rounded - std::round(rounded)) < 0.005;
    std::string text = FormatFixed(rounded, whole ? 0 : 2);
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    if (text[0] != ' ' && text[0] != '-') text.insert(0, 1, ' ');
    std::snprintf(out, size, "%s", text.c_str());
}

void Untransform(float x, float y, float z, Point3D *out) {
    const Sys3D &s = thePort3D.sys;
    const float dx = x - s.OX, dy = y - s.OY, dz = z;
    out->x = s.XX * dx + s.XY * dy + s.XZ * dz;
    out->y = s.YX * dx + s.YY * dy + s.YZ * dz;
    out->z = s.ZX * dx + s.ZY * dy + s.ZZ * dz;
}

Point3D *Mouse3D(Point3D *world, Point *mouse) {
    Point m{0, 0};
    if (platform::mainViewMouse(&m) && insideView(m)) {
        Point3D w;
        GetMouse3D(&w, &m);
        track(w, theMouse);
    }
    if (mouse) *mouse = m;
    *world = theMouse.world;
    return world;
}

Point3D *CGMouse3DTrack(Point3D *world, const float *viewPoint) {
    Point3D w;
    CGMouse3DGet(&w, viewPoint);
    track(w, theTrack);
    *world = theTrack.world;
    return world;
}

int32_t ClickNearPoint(Point *mouse, int32_t *code) {
    KeyMap keys;
    GetKeys(keys);
    const bool option = KeyControl(keys, kKeyMaskOption) != 0;
    if (!AutoSnap && !option) return 0;
    Point m{0, 0};
    platform::mainViewMouse(&m);
    if (mouse) *mouse = m;
    int32_t found = 0;
    const int32_t last = std::min<int32_t>(NPunt, static_cast<int32_t>(Pt2D.size()) - 1);
    for (int32_t i = last; i >= 1 && found == 0; --i) {
        if (static_cast<std::size_t>(i) < PtON.size() && PtON[static_cast<std::size_t>(i)] != 1) continue;
        const Point p = Pt2D[static_cast<std::size_t>(i)];
        if (p.h >= m.h - kSnapSquare && p.h < m.h + kSnapSquare && p.v >= m.v - kSnapSquare &&
            p.v < m.v + kSnapSquare)
            found = i;
    }
    if (found != 0) {
        Point3D l;
        const Point3D w = WorldPointOrOrigin(found);
        PtToLocal(&l, &w, &World);
        const float c[3] = {l.x, l.y, l.z};
        for (int k = 0; k < 3; ++k) {
            if (XYZLock & (1 << k)) continue;
            XYZ_SetField(k + 1, FormatFixed(c[k] * displayFactor(), 2));
        }
    }
    if ((found != 0 && !AutoSnap) || (option && AutoSnap)) *code = 0;
    return found != 0 ? 1 : 0;
}

int32_t ExistPt3D(Point3D *p, int32_t useZ) {
    Point3D u;
    XYZ_Get(&u);
    if (!useZ) u.z = 0.0f;
    PtToGlobal(p, &u, &World);
    const int32_t last = std::min<int32_t>(NPunt, static_cast<int32_t>(PtWd.size()) - 1);
    for (int32_t i = last; i >= 1; --i) {
        const Point3D &q = PtWd[static_cast<std::size_t>(i)];
        if (std::fabs(q.x - p->x) <= kMovedTolerance && std::fabs(q.y - p->y) <= kMovedTolerance &&
            std::fabs(q.z - p->z) <= kMovedTolerance) {
            *p = q;
            if (static_cast<std::size_t>(i) < Pt2D.size()) {
                // The mark flashes once: painted and painted again, which removes it.
                const Point s = Pt2D[static_cast<std::size_t>(i)];
                const Rect r{static_cast<int16_t>(s.v - kExistMark), static_cast<int16_t>(s.h - kExistMark),
                             static_cast<int16_t>(s.v + kExistMark), static_cast<int16_t>(s.h + kExistMark)};
                platform::Canvas &c = platform::currentCanvas();
                c.invertOval(r);
                Point held;
                while (platform::trackViewButton(&held)) {
                }
                c.invertOval(r);
            }
            return i;
        }
    }
    return 0;
}

int32_t ResizeWorld(int32_t k, Rect *rect) {
    if (k == 0) return 0;
    if (k > 0) {
        rect->left = static_cast<int16_t>(rect->left * k);
        rect->right = static_cast<int16_t>(rect->right * k);
        rect->top = static_cast<int16_t>(rect->top * k);
        rect->bottom = static_cast<int16_t>(rect->bottom * k);
        thePort3D.zoom *= static_cast<float>(k);
    } else {
        thePort3D.zoom *= -1.0f / static_cast<float>(k);
    }
    ViewPort(&thePort3D, rect);
    Set3DSpace(&thePort3D);
    return 0;
}

void Cursor3D_Reset() {
    theMouse = Remembered{};
    theTrack = Remembered{};
}
