// Application object of the platform layer: a QApplication for the desktop program, a
// QGuiApplication for headless work (fonts, images, PDF), a QCoreApplication for work that draws
// nothing.
#include "platform/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThreadPool>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

namespace platform {
namespace {
std::unique_ptr<QCoreApplication> theApp;
bool theLoopRunning = false; // inside runEventLoop

// The raster engine splits large fills and image conversions over the global thread pool and
// waits for every piece. A pool thread that cannot be started (memory short: its stack is address
// space) leaves its piece unrun, and the wait never ends. Headless drawing therefore keeps one
// pool thread, started now while memory is there and never retired, so that no later drawing has
// to start another; the pieces run on it one after the other. A thread that cannot be started
// even now is memory run out (std::bad_alloc): the pool would lose its first piece of work and
// wait for it for ever.
void keepOneDrawingThread() {
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &) {
        throw std::bad_alloc();
    }
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start([] {});
    pool->waitForDone();
}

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
    else if (kind == AppKind::Headless) {
        theApp = std::make_unique<QGuiApplication>(argc, argv);
        keepOneDrawingThread();
    } else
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
