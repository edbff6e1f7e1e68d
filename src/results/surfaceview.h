// The single-surface result view: the results of the first selected face (or, with no face
// selected, of the first selected parametric object) drawn flat in the surface's own plane
// coordinates through the plan-and-result port. A face shows its outline and its grid of result
// cells clipped to the outline less its openings; an object a flat layout of its mini-faces, one
// pattern per object type. Cells take their true or false colour, value labels are written on
// them, and object cells may be outlined. It is the first layer of the result overlay.
//
// ViewSing draws in the pixel model on the current canvas; qzViewSing is the vector twin on a
// canvas's path model (float corners, float colours, labels centred in the mini system font, a
// label length measured from the texts). The false-colour legend that closes the drawing is the
// caller's.
#pragma once

#include "elementi/objects.h"
#include "fGraf3D/3d.h"

#include <cstdint>

namespace platform {
class Canvas;
}

// The surface last shown: element kind (1 face, 4 object), element number, side (0 up, 1 down).
extern int32_t resultE[3];
// Its cell rectangle in Rect order: first column, first row, last column, last row; all 0 for an
// object or when nothing was shown.
extern int16_t resultR[4];

// Draws the view; bounds (minimum and maximum corner) widen by every outline vertex of the face
// and every corner of an object cell, in plane coordinates.
void ViewSing(Point3D *bounds);
void qzViewSing(platform::Canvas &context, Point3D *bounds);

// The flat layout of an object's mini-faces: the grid step g, the subdivisions nx and ny, the
// sector angle da (radians), the ring width dr and the outer radius R of the rings layout, and
// the steps sx, sy of the cross and dish layouts. A layout whose numbers cannot be formed (no
// subdivisions, a zero divisor) has no cells.
struct ObjectLayout {
    float g = 0, nx = 0, ny = 0, da = 1, dr = 1, R = 0, sx = 0, sy = 0;
    bool cells = false;
};
ObjectLayout ObjectLayoutOf(const OBJT &o);

// resultE and resultR back to 0.
void SurfaceView_Reset();
