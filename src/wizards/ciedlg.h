// The utilisation-factor room wizard's dialog "CIE": the room, the mounting and working-plane
// heights, the roof, the target illuminance, the colours, the grid step and one or two luminaire
// types of the catalogue; the window estimates live by the lumen method the utilisation factor,
// the luminaires needed, their power and a number of rows, and can write the utilisation-factor
// table of type A as a file. OK replaces the project by the room with its lattice of luminaires
// (one undo step back to the empty project); Cancel changes nothing.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The dialog's last window bounds; never placed at start-up.
extern Rect CIE_dlgR;

// Runs the dialog over the catalogue named catalogue (relative to the luminaire folder). 1 when it
// ran (OK or Cancel), 0 when the two working luminaire records cannot be prepared (nothing shown).
int32_t CIE_dlg(const char *catalogue);

// Recomputes and shows every result field; 1 when it had to correct the mounting or working-plane
// height field (that field then has the focus with its text selected), else 0. Nothing once the
// dialog has ended.
int16_t CIE_dlg_Update(platform::WindowRef w);

// The dialog's event handler (commands and the close box).
int32_t CIE_dlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Back to the start of the program: never placed.
void CIE_dlg_Reset();
