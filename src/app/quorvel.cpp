// Quorvel desktop program: starts the application and shows the main window.
#include "platform/application.h"
#include "shell/startup.h"
#include "platform/mainwindow.h"

int main(int argc, char **argv) {
    platform::ApplicationScope app(argc, argv, platform::AppKind::Gui);
    Startup_Engine();
    platform::showMainWindow("Quorvel");
    return platform::runEventLoop();
}
