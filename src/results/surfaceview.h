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

#include "elementi/faces.h"
#include "elementi/objects.h"
#include "fGraf3D/3d.h"
#include "results/labelplacement.h"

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

// Where the values of a face's cells are shown. The grid of a face may run past its outline (a
// road's outer rows of cells straddle its edges), and a cell shows only the part of it within the
// outline: its value stands at the centre of that part, within the plane extent (minimum and
// maximum corner) of the outline, not at the cell's centre beyond the face's edge. The extent of
// the face's outline in its own plane coordinates: false when the outline names no point.
bool FacePlaneExtent(const FACE &face, Point3D *lo, Point3D *hi);
// The point of cell (row, column) of the face (its grid steps from FaceGridSteps) within the
// extent lo..hi: the cell's centre when the cell lies wholly within it, else the centre of its part
// within it; false when no area of the cell lies within it (the face does not show the cell).
bool FaceCellShownPoint(const FACE &face, const Point3D &lo, const Point3D &hi, int32_t row, int32_t column,
                        Point3D *at);
// The box the outline of the first selected face takes on the view (thePort3D), the room its
// labels are written in; false when no face is selected or its outline names no point.
bool SelectedFaceScreenBox(TextBox *box);

// resultE and resultR back to 0.
void SurfaceView_Reset();
