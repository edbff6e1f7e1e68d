// Keyboard state: the modifiers from the window system, Esc from the key events the application
// sees (the window system keeps no state of ordinary keys).
#include "platform/keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <optional>

namespace platform {
namespace {

std::optional<uint32_t> injected;
bool escDown = false;
uint64_t presses = 0; // of Esc, real and injected
uint64_t lastPressTime = UINT64_MAX; // the time stamp of the last Esc press counted

// Watches every key event of the application for Esc going down and up.
class EscWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Escape && !k->isAutoRepeat()) {
                escDown = event->type() == QEvent::KeyPress;
                // A key event goes up the widgets one by one, each time through this filter: one
                // press, one time stamp.
                if (escDown && k->timestamp() != lastPressTime) {
                    ++presses;
                    lastPressTime = k->timestamp();
                }
            }
        }
        return false;
    }
};

void watchEsc() {
    static QCoreApplication *watched = nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr || app == watched) return;
    watched = app;
    escDown = false;
    app->installEventFilter(new EscWatcher(app));
}

} // namespace

uint32_t heldKeys() {
    if (injected) return *injected;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) return 0;
    watchEsc();
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    uint32_t keys = 0;
    if (m & Qt::ShiftModifier) keys |= kHeldShift;
    if (m & Qt::AltModifier) keys |= kHeldOption;
    if (m & Qt::ControlModifier) keys |= kHeldCommand;
    if (escDown) keys |= kHeldEsc;
    return keys;
}

uint64_t escPresses() {
    if (!injected && qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) watchEsc();
    return presses;
}

namespace inject {
void holdKeys(uint32_t mask) {
    const bool wasHeld = (injected ? *injected : (escDown ? kHeldEsc : 0u)) & kHeldEsc;
    if ((mask & kHeldEsc) && !wasHeld) ++presses;
    injected = mask;
}
} // namespace inject

namespace detail {
void releaseHeldKeys() {
    injected.reset();
}
} // namespace detail

} // namespace platform
