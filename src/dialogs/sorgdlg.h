// The luminaire dialog "sorg": shows and edits one placed luminaire, or the luminaire template
// (record 0) when no luminaire is selected. The user may pick another model from the current
// luminaire catalogue (a double click on its list), set the lamp data the project may change
// (lumens, watts, colour temperature, maintenance factor), the shades and grid of the optic, the
// body and group colours, the layer, the on/off state, the mirror copies with their offsets and the
// luminaire's number, while the lamp colour, the polar candela diagram and the picture follow the
// working copy tSorg. On OK the luminaire is written back in one undo step: a change of model or
// number rebuilds it in place (and every other luminaire of the same model); a change that alters
// the light asks to discard the results first; a descriptive change does not. "OK for the colour
// group" applies the change to every luminaire of the same group colour.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// Runs the dialog: 0 when the working copy cannot be made (nothing shown), else 1.
int32_t SorgDlg();

// The dialog's event handler (commands and the close box).
int32_t SorgDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The lamp-set choice of a EULUMDAT file, the window "LDTbulbs": one pop-up of the sets' lamp
// types. The chosen set counted from 1, or 0 when the user cancelled.
int SorgDlg_LampSetChoice(int count, const std::vector<std::string> &types);

// Back to the start of the program: no mirror-copy offsets, the dialogs never placed.
void SorgDlg_Reset();
