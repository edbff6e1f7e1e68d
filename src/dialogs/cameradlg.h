// The camera dialog "camera": moves the first selected observer camera to typed coordinates and
// sets its layer. It needs a selected camera; there is no camera template.
#pragma once

#include "platform/windows.h"

#include <cstdint>

// Runs the dialog on the first selected camera; without one (or without cameras) nothing is
// shown. The change is made by OK itself, before the window closes. Returns 0.
int32_t CamrDlg();

// The dialog's event handler; Cancel and the close box are left to the dialog frame.
int32_t CamrDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
