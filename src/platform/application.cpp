// Application object of the platform layer: a QApplication for the desktop program, a
// QGuiApplication for headless work (fonts, images, PDF), a QCoreApplication for work that draws
// nothing.
#include "platform/application.h"

#include <QApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace platform {
namespace {
std::unique_ptr<QCoreApplication> theApp;
bool theLoopRunning = false; // inside runEventLoop
} // namespace

void startApplication(int &argc, char **argv, AppKind kind) {
    if (QCoreApplication::instance() != nullptr) return;
    QCoreApplication::setApplicationName("Quorvel");
    // No organisation name: the per-user data folder is then ~/.local/share/Quorvel.
    // Without a session runtime folder (a plain shell, CI) Qt falls back to a private one in /tmp
    // and warns on every start; make that folder ourselves so the headless output stays clean.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = "/tmp/runtime-" + QByteArray::number(static_cast<qulonglong>(::getuid()));
        if (::mkdir(dir.constData(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", dir);
    }
    // Headless work never opens a window, so it needs no display.
    if (kind != AppKind::Gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kind == AppKind::Gui)
        theApp = std::make_unique<QApplication>(argc, argv);
    else if (kind == AppKind::Headless)
        theApp = std::make_unique<QGuiApplication>(argc, argv);
    else
        theApp = std::make_unique<QCoreApplication>(argc, argv);
}

void stopApplication() {
    theApp.reset();
}

bool applicationStarted() {
    return QCoreApplication::instance() != nullptr;
}

int runEventLoop() {
    if (!theApp) return 1;
    theLoopRunning = true;
    const int status = theApp->exec();
    theLoopRunning = false;
    return status;
}

void quitEventLoop() {
    // Outside runEventLoop an exit request would end every modal loop started later at once.
    if (theApp && theLoopRunning) theApp->exit(0);
}

bool displayAvailable() {
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace platform
