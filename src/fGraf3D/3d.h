// The float 3D kit's record types: points and vectors, coordinate systems and the 3D view port.
// All three are written raw into element records, project files and the clipboard, so their
// layouts are file formats: the static_asserts below pin sizes and offsets.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>

// A point or a vector; model lengths are centimetres.
struct Point3D {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Point3D) == 12);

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
    Rect vRect;       // pixel rectangle of the view
    float viewH;      // vRect.right - vRect.left
    float viewV;      // vRect.bottom - vRect.top
    float xLeft;      // visible window in eye-plane model units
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
