// Quitting: the end of a run asked for by the user (the quit command, the main window's close
// box, the desktop's request to end the session). With unsaved changes the user is asked to save
// them first; then the undo file is deleted and the main loop stops (RUNNING, shell/startup.h).
#pragma once

#include "platform/qdtypes.h"
#include "shell/navdialogs.h"

// Ends the run. With unsaved changes the question of NavRevert (2) comes first: Cancel, or a
// save that was cancelled or failed, keeps the program running and returns userCanceledErr with
// nothing else done. Otherwise the undo file is deleted, RUNNING cleared (every loop over the event
// pump then ends as on Esc), the 3D view closed when it shows, and noErr returned.
OSErr DoEnd();
