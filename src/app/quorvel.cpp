// Quorvel desktop program: starts the engine, the main window and its menu bar with the command
// handler, offers to recover the model of an interrupted run from its undo file, opens the project
// named on the command line (`quorvel FILE.qrv` or a plain-text project) or else shows the start
// wizard, runs the main loop until quitting, and writes the window positions back to the
// preferences.
#include "persist/undo.h"
#include "platform/appfolder.h"
#include "platform/application.h"
#include "shell/commands.h"
#include "shell/document.h"
#include "shell/about.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "shell/startwiz.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    platform::ApplicationScope app(argc, argv, platform::AppKind::Gui);
    Startup_Engine();
    Startup_TestFault();
    RegisterMyHelpBook();
    SetUpMenus();
    InstallAppCommandHandler();
    const std::string project = argc > 1 ? argv[1] : "";
    std::string why;
    // The recent projects are kept beside the preferences.
    Document_SetUpRecent(platform::applicationFolder() + "/recent-documents.txt");
    // A project refused has had its alert; the reason goes to the log as well.
    Startup_Desktop(Undo_DefaultFolder(), project, &why);
    if (!why.empty()) std::fprintf(stderr, "quorvel: %s\n", why.c_str());
    SetMenus();
    // Without a project the start wizard greets the user, unless told not to; it may quit.
    if (project.empty() && StartWizardIfWanted() == 2) DoEnd();
    MainLoop();
    Startup_WriteBack();
    CloseWindows();
    return 0;
}
