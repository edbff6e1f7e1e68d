// The 3D pen on the current drawing surface: pen moves, lines and dots without clipping, and
// clipped segments and polylines.
#include "fGraf3D/3dXFDrawing.h"

#include "platform/canvas.h"

namespace {

// Tells penTo what to do at the projected pixel. The 3D pen is already updated by then, so the
// step affects the canvas alone.
enum class PenStep { Move, Line, Dot };

// Integer pixel of an eye-space point.
void pixelOf(const Point3D *eye, int *h, int *v) {
    Point3D pix;
    Project(eye, &pix);
    *h = PixelToInt16(pix.x);
    *v = PixelToInt16(pix.y);
}

// Transforms the pen with sys, projects it and moves, draws to or dots the canvas pen there.
void penTo(const Sys3D *sys, PenStep step) {
    platform::Canvas *canvas = &platform::currentCanvas();
    // Callers must run setPen or advancePen first, because the target point is read from here and
    // not passed in.
    const Point3D &pen = thePort3D.pen;
    Point3D eye;
    ApplyTransform(pen.x, pen.y, pen.z, &eye, sys);
    int h, v;
    pixelOf(&eye, &h, &v);
    switch (step) {
    case PenStep::Move:
        canvas->moveTo(h, v);
        break;
    case PenStep::Line:
        canvas->lineTo(h, v);
        break;
    case PenStep::Dot:
        canvas->moveTo(h, v);
        // The zero-length line leaves the canvas pen on the dot's pixel, so a following line
        // starts there.
        canvas->line(0, 0);
        break;
    }
}

void setPen(float x, float y, float z) {
    SetPt3D(&thePort3D.pen, x, y, z);
}

// The offset is added in model coordinates, before any transform: a pen at (1, 2, 3) advanced by
// (10, 0, 0) goes to (11, 2, 3). Successive relative calls add up without pixel rounding.
void advancePen(float dx, float dy, float dz) {
    Point3D &pen = thePort3D.pen;
    SetPt3D(&pen, pen.x + dx, pen.y + dy, pen.z + dz);
}

// Transforms both ends, clips them and draws the visible part as a move and a line.
int32_t clippedSegment(const Point3D &a, const Point3D &b, const Sys3D *sys) {
    // Local eye-space copies, since ClipLine takes both ends by address and the caller's points
    // must stay whole. The 3D pen is left to the callers.
    Point3D p, q;
    ApplyTransform(a.x, a.y, a.z, &p, sys);
    ApplyTransform(b.x, b.y, b.z, &q, sys);
    // Leaves before any canvas call, so a segment out of view does not move the canvas pen.
    if (!ClipLine(&p, &q)) return 0;
    platform::Canvas &canvas = platform::currentCanvas();
    int h, v;
    pixelOf(&p, &h, &v);
    canvas.moveTo(h, v);
    pixelOf(&q, &h, &v);
    canvas.lineTo(h, v);
    return 1;
}

} // namespace

void xfMoveTo3D(float x, float y, float z, const Sys3D *sys) {
    setPen(x, y, z);
    penTo(sys, PenStep::Move);
}

void xfMoveToPt3D(const Point3D *p, const Sys3D *sys) {
    xfMoveTo3D(p->x, p->y, p->z, sys);
}

void xfMove3D(float dx, float dy, float dz, const Sys3D *sys) {
    advancePen(dx, dy, dz);
    penTo(sys, PenStep::Move);
}

// The line starts at the canvas pen's last pixel; the old 3D pen is not projected again, even if
// sys differs from the previous call's.
void xfLineTo3D(float x, float y, float z, const Sys3D *sys) {
    setPen(x, y, z);
    penTo(sys, PenStep::Line);
}

void xfLineToPt3D(const Point3D *p, const Sys3D *sys) {
    xfLineTo3D(p->x, p->y, p->z, sys);
}

void xfLine3D(float dx, float dy, float dz, const Sys3D *sys) {
    advancePen(dx, dy, dz);
    penTo(sys, PenStep::Line);
}

void xfDraw3D(float x, float y, float z, const Sys3D *sys) {
    setPen(x, y, z);
    penTo(sys, PenStep::Dot);
}

void xfDrawPt3D(const Point3D *p, const Sys3D *sys) {
    xfDraw3D(p->x, p->y, p->z, sys);
}

int32_t xfDrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, const Sys3D *sys) {
    const Point3D a{x0, y0, z0}, b{x1, y1, z1};
    // Set before clipping, so the 3D pen holds the unclipped end while the canvas pen may stop
    // short of it.
    setPen(x1, y1, z1);
    return clippedSegment(a, b, sys);
}

void xfPolyline3D(int32_t n, const Point3D *points, const Sys3D *sys) {
    if (n < 1) return;
    const Point3D last = points[n - 1];
    setPen(last.x, last.y, last.z);
    // With n = 4 the segments are 2-3, 1-2, 0-1, so the canvas pen does not finish at the last
    // point as the 3D pen does. With n = 1 only the 3D pen changes.
    for (int32_t i = n - 1; i >= 1; --i)
        clippedSegment(points[i - 1], points[i], sys);
}

// The plain forms read thePort3D.sys at each call, so a changed system applies from the next call
// on.
void MoveTo3D(float x, float y, float z) {
    xfMoveTo3D(x, y, z, &thePort3D.sys);
}
void MoveToPt3D(const Point3D *p) {
    xfMoveToPt3D(p, &thePort3D.sys);
}
void Move3D(float dx, float dy, float dz) {
    xfMove3D(dx, dy, dz, &thePort3D.sys);
}
void LineTo3D(float x, float y, float z) {
    xfLineTo3D(x, y, z, &thePort3D.sys);
}
void LineToPt3D(const Point3D *p) {
    xfLineToPt3D(p, &thePort3D.sys);
}
void Line3D(float dx, float dy, float dz) {
    xfLine3D(dx, dy, dz, &thePort3D.sys);
}
void Draw3D(float x, float y, float z) {
    xfDraw3D(x, y, z, &thePort3D.sys);
}
void DrawPt3D(const Point3D *p) {
    xfDrawPt3D(p, &thePort3D.sys);
}
int32_t DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1) {
    return xfDrawLine3D(x0, y0, z0, x1, y1, z1, &thePort3D.sys);
}
