// Quorvel desktop program: starts the application, offers to recover the model of an interrupted
// run from its undo file, sets up the menu bar and its command handler, shows the main window, and deletes
// the undo file on quit.
#include "persist/undo.h"
#include "platform/application.h"
#include "platform/mainwindow.h"
#include "shell/commands.h"
#include "shell/menus.h"
#include "shell/startup.h"

int main(int argc, char **argv) {
    platform::ApplicationScope app(argc, argv, platform::AppKind::Gui);
    Startup_Engine();
    Undo_Startup(Undo_DefaultFolder());
    SetUpMenus();
    InstallAppCommandHandler();
    SetMenus();
    platform::showMainWindow("Quorvel");
    const int status = platform::runEventLoop();
    Undo_Quit();
    return status;
}
