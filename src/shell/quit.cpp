// Quitting: the question about unsaved changes, the undo file deleted, the main loop ended.
#include "shell/quit.h"

#include "persist/undo.h"
#include "platform/application.h"
#include "shell/navdialogs.h"
#include "shell/startup.h"

OSErr DoEnd() {
    if (Changed != 0 && NavRevert(2) == 3) return userCanceledErr;
    Undo_Quit();
    RUNNING = 0;
    platform::quitEventLoop();
    return noErr;
}
