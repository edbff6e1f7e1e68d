// Application object of the platform layer: a QApplication for the desktop program, a
// QGuiApplication for headless work (fonts, images, PDF).
#include "platform/application.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {
std::unique_ptr<QGuiApplication> theApp;
} // namespace

void startApplication(int& argc, char** argv, AppKind kind)
{
    if (QCoreApplication::instance() != nullptr) return;
    QCoreApplication::setApplicationName("Quorvel");
    QCoreApplication::setOrganizationName("Quorvel");
    // Headless work never opens a window, so it needs no display.
    if (kind == AppKind::Headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kind == AppKind::Gui)
        theApp = std::make_unique<QApplication>(argc, argv);
    else
        theApp = std::make_unique<QGuiApplication>(argc, argv);
}

void stopApplication() { theApp.reset(); }

bool applicationStarted() { return QCoreApplication::instance() != nullptr; }

int runEventLoop() { return theApp ? theApp->exec() : 1; }

bool displayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace platform
