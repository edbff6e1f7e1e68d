// The face dialog "face": the layer, use, colours, grid steps, transmittance, road data and
// number of one face, or of the face template (record 0) when no face is selected. The layout of
// the use-dependent controls and the reading of the use pop-up are shared with the object dialog.
#pragma once

#include "platform/windows.h"

#include <cstdint>

// Runs the dialog on the first selected face (or the template) and applies the result. Returns 0.
int32_t FaceDlg();

// The dialog's event handler; Cancel and the close box are left to the dialog frame.
int32_t FaceDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The use code of an item of the use pop-up 'user' 5: items 2..8 give 1, 2, 4, 8, 16, 32, 64, any
// other item 0.
int32_t Dlg_GetUser(int32_t item);

// Sets the use pop-up from use (uses outside the table give item 1) and shows, hides, activates
// and deactivates the controls that depend on it. count and width fill the road fields of uses 8
// and 16 (lanes and lane width as shown), q0 the q0 field; for the transmitting uses 32 and 64
// width is the transmittance in percent that the transmittance field shows. Controls missing
// from the window are skipped.
void Dlg_SetUser(platform::WindowRef w, int32_t use, int32_t count, float width, float q0);

// The colour commands of the face and object dialogs: 'clup' and 'cldn' take the colour pop-ups
// 'clup' 3 and 'cldn' 4 into *upper and *lower (both, while dlg_Lock holds them together), 'lock'
// unlocks them, 'unlk' locks them with the lower colour made the upper one; the swatches 'dwup' 18
// and 'dwdn' 19 are redrawn. False for any other command.
bool Dlg_ColourCommand(platform::WindowRef w, uint32_t command, int32_t *upper, int32_t *lower);
