// Quitting: the question about unsaved changes, the undo file deleted, the main loop ended.
#include "shell/quit.h"

#include "glview/glwindow.h"
#include "persist/undo.h"
#include "platform/application.h"
#include "shell/navdialogs.h"
#include "shell/startup.h"

OSErr DoEnd() {
    if (Changed != 0 && NavRevert(2) == 3) return userCanceledErr;
    Undo_Quit();
    RUNNING = 0;
    // The 3D view, while it shows, holds the program in its own loop with the main window hidden:
    // it closes, so that control returns to the main loop, which then ends.
    if (platform::GLViewRef view = GLActiveWindow(); view != nullptr) glCloseView(view);
    platform::quitEventLoop();
    return noErr;
}
