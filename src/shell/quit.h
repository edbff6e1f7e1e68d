// Quitting: the end of a run asked for by the user (the main window's close box, the quit
// command). The undo file is deleted and the main loop stops (RUNNING, shell/startup.h).
#pragma once

// Ends the run: asks nothing of the user yet, deletes the undo file and clears RUNNING.
void DoEnd();
