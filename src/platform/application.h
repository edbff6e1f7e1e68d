// The process-wide application object of the platform layer. The desktop program, the headless
// command and the tests start it once; drawing text, fonts and windows need it.
#pragma once

namespace platform {

enum class AppKind {
    NoDrawing, // files and figures only: no fonts, no pictures (command-line commands that draw
               // nothing); the font database is never loaded, not even to be torn down at the end
    Headless,  // fonts, images and PDF only; never opens a window (command line, engine tests)
    Gui,       // windows and dialogs (desktop program, interface tests)
};

// Creates the application object when none exists yet. argc/argv must outlive the object.
void startApplication(int &argc, char **argv, AppKind kind);

// Destroys the application object; must run before main returns (Qt's objects must not outlive
// the static data of the process).
void stopApplication();

// Starts the application for the life of a scope (main's body).
class ApplicationScope {
public:
    ApplicationScope(int &argc, char **argv, AppKind kind) { startApplication(argc, argv, kind); }
    ~ApplicationScope() { stopApplication(); }
    ApplicationScope(const ApplicationScope &) = delete;
    ApplicationScope &operator=(const ApplicationScope &) = delete;
};

// True once startApplication has run.
bool applicationStarted();

// Runs the desktop event loop until the last window closes; returns the exit code.
int runEventLoop();

// Ends runEventLoop (with exit code 0) once control returns to it; nothing when it is not running.
void quitEventLoop();

// True when a display is reachable (an X11 or Wayland session).
bool displayAvailable();

} // namespace platform
