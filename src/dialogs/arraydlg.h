// The array dialogs: a polar (rotational, optionally helical) series of the selected elements,
// and a grid of rows and columns. The command that opens them clears the axis locks, discards the
// results and writes the undo snapshot; when the dialog returns non-zero it tidies up and redraws.
// The values are offered again the next time; they are not saved.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

extern int32_t dlg_Ndup; // polar: instances in the series, the selected elements included
extern float dlg_Astp;   // polar: angle step, degrees
extern float dlg_Estp;   // polar: elevation step along the world Z axis, cm
extern int32_t dlg_Ncol; // rectangular: columns (the rows are dlg_Nrow of the dialog frame)
extern float dlg_Drow;   // rectangular: row spacing along the UCS Y axis, cm
extern float dlg_Dcol;   // rectangular: column spacing along the UCS X axis, cm
extern Rect ArrayPolarDlgR;
extern Rect ArrayRectDlgR;

// The most instances a series or a grid may hold: a count beyond it is refused in the dialog with
// a message before anything is made (the pass counters are 16-bit values). So is a count whose
// copies the model's points cannot hold (worked out from the selection, modellimits.h): the
// message says how many instances fit.
inline constexpr int32_t kArrayMaxInstances = 32767;

// Polar series: each pass leaves an instance where the selection was and moves the selection one
// step on (turned by the angle step about the Z axis of the UCS or of the picked frame, raised by
// the elevation step). -4 when made (also when it stopped at a failing element), 0 when cancelled
// or when the picked points are collinear.
int32_t ArrayPolarDlg();
// Grid: a copy of the selection at every (row, column) but (0, 0), columns along the UCS X axis,
// rows along its Y axis; the selection stays. -4 when made, 0 when cancelled.
int32_t ArrayRectDlg();

int32_t ArrayPolarDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
int32_t ArrayRectDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Values 0, never placed.
void ArrayDlg_Reset();
