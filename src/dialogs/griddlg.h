// The drawing-grid and graphic-scale dialogs. The grid dialog (window "grid", command 'OSGR')
// edits the construction grid (shown or not, its extent and step on the plane of the user
// coordinate system, its colour) and the background colour of the 3D view, and writes them to the
// preferences on OK so that they are the next start's defaults. The graphic-scale dialog (window
// "gscale", command 'OSCD') sets the model scale factor GScale to a power of ten with one slider.
#pragma once

#include "platform/windows.h"

#include <cstdint>

namespace platform {
class Canvas;
}

// Runs the grid dialog; on OK the grid settings are stored and written to the preferences in one
// rewrite of the file ("G_bound", "G_color", "G_backg", "G_snap_", "G_visib"), and the view (the
// OpenGL view when it is open) is drawn again. Cancel leaves every setting as it was, the colours
// chosen in the pop-ups too.
void GridDlg();
int32_t GridDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
// The two swatches: view 18 the grid colour, any other the background colour.
void GridDlg_DrawHViews(int32_t view, platform::Canvas &canvas, const Rect &bounds);

// The slider value that shows a graphic scale: trunc(3 + log10(scale + 0.001)).
int32_t GScaleSliderValue(float scale);
// Runs the graphic-scale dialog: on OK GScale = 10^(s - 3) for the slider value s and the view is
// redrawn, else the view is updated from its picture; returns that call's result.
int32_t GScaleDlg();
int32_t GScaleDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
