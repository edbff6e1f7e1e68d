// The hole dialog "hole": whether one opening of a face is void, glazed or opaque, the colour of
// its glazing or filling, its thickness and the extinction coefficient of its glazing; or the hole
// template (record 0) when no hole is selected. The use of the owning face overrides the choice:
// holes of virtual faces (use 1) are void, and holes that are not void in road faces (8, 16) are
// opaque with the face's upper colour.
#pragma once

#include "platform/windows.h"

#include <cstdint>

// Runs the dialog on the first selected hole (or the template) and applies the result. Returns 0.
int32_t HoleDlg();

// The dialog's event handler; Cancel and the close box are left to the dialog frame.
int32_t HoleDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
