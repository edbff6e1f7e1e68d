// The road wizard's dialog "ROAD": luminaire layout, lighting standard, road surface and its q0,
// glare set-up, lanes and lane width, the swept spacing, mounting height, overhang and tilt (each
// minimum/maximum/step), the side bands, the driver age and the project texts. Every field is
// checked before anything changes: a refused OK keeps the dialog open on the field to mend and
// leaves the road definition, the q0 table and the preferences as they were. An accepted OK
// clears the project and runs the optimisation sweep over the luminaires selected in the
// catalogue list: one combination is built at once, several are calculated and listed, and the
// one picked is built (one undo step back to the empty project).
#pragma once

#include "platform/canvas.h"
#include "platform/windows.h"

#include <cstdint>

// Runs the dialog: 1 when the sweep ran, 2 when cancelled, 0 when the working luminaire record
// cannot be prepared (nothing is shown).
int32_t RoadDlg();

// The dialog's event handler (commands and the close box).
int32_t RoadDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The plan of the luminaire layout RDEF.layout into bounds (the view 'road' 19): the carriageway
// with its lanes, the side bands and the luminaires on their arms: one row on either side,
// staggered, opposite pairs or a row on the central median.
void RoadDlg_DrawHVRoad(platform::Canvas &c, const Rect &bounds);

// Fills the controls of an open "ROAD" window from RDEF, the q0 and the project texts.
void RoadDlg_Fill(platform::WindowRef w);

// What OK runs after the dialog closed on the accepted definition: the optimisation sweep with its
// progress and result list. 1 when a road was built.
int32_t RoadDlg_RunSweep();
