// The float 3D kit: its record types (points and vectors, coordinate systems, the 3D view port),
// the current view port `thePort3D` and the viewing pipeline model -> eye -> pixel.
// The records are written raw into element records, project files and the clipboard, so their
// layouts are file formats: the static_asserts below pin sizes and offsets.
// Including this header gives the whole kit: point operations (3dUtils.h), coordinate systems
// and planes (3dSystems.h), view-volume clipping (3dClipping.h) and the 3D pen (3dXFDrawing.h).
#pragma once

#include "platform/qdtypes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// A point or a vector; model lengths are centimetres.
struct Point3D {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Point3D) == 12);
static_assert(offsetof(Point3D, y) == 4 && offsetof(Point3D, z) == 8);

// A coordinate system: the X, Y and Z axes as the rows of a 3x3 matrix, the plane constant
// ZD = -(Z . origin), and the origin. Z with ZD is also the plane Z . p + ZD = 0.
struct Sys3D {
    float XX, XY, XZ;
    float YX, YY, YZ;
    float ZX, ZY, ZZ;
    float ZD;
    float OX, OY, OZ;
};
static_assert(sizeof(Sys3D) == 52);
static_assert(offsetof(Sys3D, ZX) == 24 && offsetof(Sys3D, ZD) == 36 && offsetof(Sys3D, OX) == 40);

// The state of one view of the model (164 bytes, host byte order in memory).
struct Port3D {
    Rect vRect;  // pixel rectangle of the view
    float viewH; // vRect.right - vRect.left
    float viewV; // vRect.bottom - vRect.top
    float xLeft; // visible window in eye-plane model units
    float yTop;
    float xRight;
    float yBottom;
    float xDelta;     // xRight - xLeft
    float yDelta;     // yBottom - yTop
    Point3D pen;      // 3D pen position, model coordinates
    Point3D rot;      // viewing rotation about x, y, z, degrees
    Point3D eyeIN;    // eye offset: x, y shift; z the eye distance
    Point3D eye;      // derived: (0, 0, -eyeIN.z)
    float centerX;    // pixel column of the projection centre
    float centerY;    // pixel row of the projection centre
    float near;       // section depth; takes no part in clipping
    float _far;       // farthest visible eye depth
    float zoom;       // perspective constant, pixels
    uint8_t parallel; // 0 perspective, non-zero parallel projection
    uint8_t spare[3]; // no meaning; ignored when read
    Sys3D sys;        // viewing transformation (origin = eye offset)
};
static_assert(sizeof(Port3D) == 164);
static_assert(offsetof(Port3D, viewH) == 8 && offsetof(Port3D, pen) == 40 && offsetof(Port3D, eye) == 76);
static_assert(offsetof(Port3D, centerX) == 88 && offsetof(Port3D, zoom) == 104);
static_assert(offsetof(Port3D, parallel) == 108 && offsetof(Port3D, sys) == 112);
static_assert(offsetof(Port3D, rot) == 52 && offsetof(Port3D, eyeIN) == 64 && offsetof(Port3D, near) == 96);
static_assert(offsetof(Port3D, _far) == 100 && offsetof(Port3D, xLeft) == 16 &&
              offsetof(Port3D, yDelta) == 36);

// A float pixel or plane position (x, then y); the same two floats that the float variants of the
// clipping calls write through an f32[2].
struct Point2Df {
    float x;
    float y;
};
static_assert(sizeof(Point2Df) == 8);

// The current view port: every projection and 3D pen call without an explicit system uses it.
extern Port3D thePort3D;

// Puts the kit's state back to its start-up values: `thePort3D` zeroed, side-plane clipping on,
// no current canvas.
void ResetGraf3D();

// out = origin + x*X + y*Y + z*Z in single precision, summed left to right. The one arithmetic
// behind ApplyTransform, PtToGlobal and Transform, kept inline because it runs for every vertex.
inline Point3D *Sys3DApply(const Sys3D *sys, float x, float y, float z, Point3D *out) {
    const float ox = sys->OX + x * sys->XX + y * sys->YX + z * sys->ZX;
    const float oy = sys->OY + x * sys->XY + y * sys->YY + z * sys->ZY;
    const float oz = sys->OZ + x * sys->XZ + y * sys->YZ + z * sys->ZZ;
    out->x = ox;
    out->y = oy;
    out->z = oz;
    return out;
}

// Integer pixel of a float coordinate: cut towards zero and held to the 16-bit range (a NaN, from a
// point projected at the eye, gives 0), so far-away points never wrap to the other side.
inline int16_t PixelToInt16(double v) {
    if (!(v == v)) return 0;
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return static_cast<int16_t>(v);
}

// Initialises a port for the current drawing surface: identity system, pen at the origin, view
// rectangle = the surface's bounds, near -32767, far 32767, perspective, zoom 1, then the derived
// fields. rot and eyeIN are left as they are (callers set them before drawing).
void InitGraf3D(Port3D *port);
// The same for an explicit view rectangle (what InitGraf3D does once it has the surface's bounds).
void InitGraf3D(Port3D *port, const Rect *bounds);
// Sets vRect, viewH, viewV and the projection centre (float halves of the size).
void ViewPort(Port3D *port, const Rect *r);
// Recomputes the sys origin, the visible window and the eye after eyeIN, zoom or vRect changed.
Port3D *Set3DSpace(Port3D *port);
// Sets the axes, ZD and origin of thePort3D's system to the identity.
void Identity();

// Model to eye coordinates through thePort3D.sys.
inline Point3D *Transform(float x, float y, float z, Point3D *out) {
    return Sys3DApply(&thePort3D.sys, x, y, z, out);
}

// Eye coordinates to window pixels (floats, out.z = 0) with thePort3D. Perspective divides by the
// depth without a guard: callers clip first.
inline Point3D *Project(const Point3D *p, Point3D *out) {
    const Port3D &port = thePort3D;
    float x;
    float y;
    if (port.parallel != 0) {
        x = port.centerX + p->x;
        y = port.centerY + p->y;
    } else {
        const float f = port.zoom / p->z;
        x = port.centerX + p->x * f;
        y = port.centerY + p->y * f;
    }
    out->x = x;
    out->y = y;
    out->z = 0.0f;
    return out;
}

// A window pixel to the eye plane of thePort3D in model units, without the eye offset:
// (xDelta (h - centerX) / viewH, yDelta (v - centerY) / viewV, 0).
Point3D GetMouse3D(const Point *pt);
Point3D *GetMouse3D(Point3D *out, const Point *pt);
// The same from a float window position (x, then y).
Point3D CGMouse3DGet(const float *p);
Point3D *CGMouse3DGet(Point3D *out, const float *p);

#include "fGraf3D/3dUtils.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dClipping.h"
#include "fGraf3D/3dXFDrawing.h"
