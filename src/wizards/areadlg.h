// The outdoor area wizard's dialog "AREA": the area's length, width and mounting height, the
// target illuminance, the grid step, the ground colour, the ground-face switch, the project texts
// and the luminaire of the area catalogue. While the user types, the lumen method estimates the
// luminaires needed, their power and a number of rows. OK adds the ground face and the lattice of
// luminaires to the current project as one undo step; Cancel adds nothing.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The dialog's last window bounds; never placed at start-up.
extern Rect AREAdlgR;

// Runs the dialog over the catalogue named catalogue (relative to the luminaire folder; the area
// catalogue "A_sorhg" is listed instead when one is set). 1 when the dialog ran, 0 when the working
// luminaire record cannot be prepared (nothing is shown).
int32_t AREAdlg(const char *catalogue);

// The dialog's event handler (commands and the close box).
int32_t AREAdlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Recomputes and shows the estimate from the fields; nothing once the dialog has ended. 0.
int32_t AREAdlg_Update(platform::WindowRef w);

// Back to the start of the program: never placed, the ground face asked for.
void AREAdlg_Reset();
