// The rendering dialog: the OpenGL view's light intensities, fog and display switches (the
// settings of glview/glparams.h), edited in place on OK.
#pragma once

#include "platform/windows.h"

#include <cstdint>

// Runs the dialog; 1 after OK (the settings stored, the options palette's body-model and mesh
// buttons following them), 2 after cancel or the close box (nothing changed).
int32_t RenderingDlg();
int32_t RenderingDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
