// Stand-in quit: no question about unsaved changes yet; the undo file goes and the main loop ends.
#include "shell/quit.h"

#include "persist/undo.h"
#include "shell/startup.h"

void DoEnd() {
    Undo_Quit();
    RUNNING = 0;
}
