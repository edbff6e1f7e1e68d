// The held mouse button, on the application's mouse state.
#include "platform/mousehold.h"

#include "platform/injector.h"
#include "platform/mainwindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace platform {

namespace {
int heldPolls = 0;
// The longest wait for the next position of a drag, milliseconds.
constexpr int kTrackWaitMs = 16;
} // namespace

bool buttonStillDown() {
    if (heldPolls > 0) {
        --heldPolls;
        return true;
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) return false;
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

bool trackViewButton(Point *mouse) {
    if (!mainWindowExists()) return false;
    Point injected;
    if (!inject::detail::injectedMouse(&injected)) {
        // The window system's mouse events update the button state; the timer bounds the wait.
        QEventLoop loop;
        QTimer::singleShot(kTrackWaitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeSocketNotifiers);
    }
    return mainViewButtonDown(mouse);
}

namespace inject {
void holdButton(int polls) {
    heldPolls = polls > 0 ? polls : 0;
}
} // namespace inject

} // namespace platform
