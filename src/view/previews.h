// The navigation previews: while the view is zoomed, panned, turned or cut (view/navigation.h)
// every step is shown at once as a fast wireframe instead of the full drawing. In the 3D view the
// preview outlines the whole model in cyan (lines, polylines, faces without their holes, a few
// characteristic lines of each object's mini-face grid, a small circle for each luminaire) over
// the reference grid; in the plan and result views it outlines only the surface being viewed, or
// shows the axes of the user coordinate system when none is selected. No regions, no fills, no
// hidden lines.
//
// The preview is drawn on the current canvas and recorded at the same time as the cached
// picture of the 3D view (WPic0), so that the window shows it until the next full redraw.
#pragma once

#include "fGraf3D/3d.h"

// Draws and records one preview: SpeedViewAll in the 3D view, SpeedViewSing in the plan and
// result views; the view must be prepared (Set3DSpace on thePort3D).
void SpeedView();
// The 3D-view preview on the current canvas.
void SpeedViewAll();
// The plan and result-view preview on the current canvas.
void SpeedViewSing();
// The twelve edges of a box: four bottom corners p[0..3], then the four top corners p[4..7].
void DrawCube(const Point3D p[8]);
