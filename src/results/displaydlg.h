// The result display settings dialog (window "results"): the three display-mode words, the colour
// scale, the multiplier of displayed values, the isoline levels and their smoothing, the limit
// curve of the tunnel diagram, the colours of the threshold, the isolines and the labels, and the
// label text size. Everything changes on OK only, except the three colours and the computed
// saturation ('maxb'), which are written at once and survive Cancel.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The remembered window rectangle, never placed at start.
extern Rect IResultDlgR;

// Runs the dialog; after OK the view is drawn again (unless the OpenGL viewer is open).
void IResultDlg();
// Fills the open window from the settings for face use `use` (0: no restriction).
void IResultDlg_Fill(platform::WindowRef w, int32_t use);
// The window's command handler.
int32_t IResultDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
// Shows the quantities of words 1 and 2 in the two quantity pop-ups, activates each with its
// overlay and disables the items that the use does not offer.
void IResultDlg_PopMenusSet(platform::WindowRef w, const uint32_t *words, int32_t use);
// Rebuilds the three words from the check boxes and the two quantity pop-ups; a word whose overlay
// is off is 0.
void IResultDlg_PopMenusGet(platform::WindowRef w, uint32_t *words);
// Activates and deactivates the controls that depend on the overlays and options.
void IResultDlg_SetButtons(platform::WindowRef w, int32_t use);

// Never placed (new session, tests).
void IResultDlg_Reset();
