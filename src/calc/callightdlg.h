// The calculation settings dialog that every calculation from the menu starts with: how far the
// results have come, the source groups, the reflection passes to run, the sky patch level and
// model, the luminaire influence limit (before the direct component) or the exitance threshold
// (for further passes), near-field sampling, saving, the luminaire body precision and occlusion,
// and whether to start again from the direct component. It says which elements the calculation
// updates: while faces or objects are selected only they receive light, else the whole model.
// From it the user reaches the luminance-threshold dialog and comes back. Settings change only on
// OK ('ok  ') or OK with the automatic threshold ('opti'); Cancel leaves everything as it was.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The remembered window rectangle, never placed at start.
extern Rect CalLightDlgR;

// Exit codes besides 1 (continue, or start when there are no results) and 2 (cancelled, or the
// grids could not be built).
inline constexpr int32_t kCalLightRestart = 23;  // start again from the direct component
inline constexpr int32_t kCalLightThreshold = 3; // the threshold branch of 'anlz' (reopens)

// Runs the dialog (window "calc"): 1 go on, 23 start again (results discarded and grids rebuilt,
// NReflex 0), 2 cancelled or the grids failed.
int32_t CalLightDlg();
// Fills the open window from the settings (tests read a window filled without its modal loop).
void CalLightDlg_Fill(platform::WindowRef w);
// The window's command handler.
int32_t CalLightDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);

// Never placed (new session, tests).
void CalLightDlg_Reset();
