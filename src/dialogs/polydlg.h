// The polygon dialog "polygon": the settings of the arc tool, which draws arcs, circles and
// regular polygons as polylines: the edges of a full turn (PolygonEdgeNum), the tool's mode
// (PolygonMode), and the fixed radii and angle with the layer, thickness and colour of the
// selected polyline or of the polyline template. A radius or the angle whose box is off is kept
// negative: the tool then takes it from the picked points.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The remembered position; never placed at start-up.
extern Rect PgonDlgR;

// Runs the dialog and applies the result: 1 when it ended with OK, else 0.
int32_t PgonDlg();

// The dialog's event handler: a radius or an angle typed as 0, negative or not a number refuses
// the OK (the edge count and mode read before are kept).
int32_t PgonDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Back to the start of the program: never placed.
void PgonDlg_Reset();
