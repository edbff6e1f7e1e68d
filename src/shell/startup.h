// Start-up of the program's engine state, shared by the desktop program and the headless command:
// the running version, every module's start-up state (the reset table), the application folder with its
// preferences, the locale's number separators, every default the preferences give (units, templates, place
// and sun, tunnel, road and area) and the view ports with the standard views. Windows and menus are the
// desktop program's own later steps.
#pragma once

#include "platform/qdtypes.h"

// Runs the steps in order; noErr, or the status of the application folder when it could not be
// prepared (the program then runs on its built-in defaults, as with a missing preference), or
// memFullErr when the luminaire template could not be made.
OSErr Startup_Engine();
