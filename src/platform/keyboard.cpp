// Keyboard state: the modifiers from the window system, Esc from the key events the application
// sees (the window system keeps no state of ordinary keys) and, on X, from the key events the
// server sends to a second connection of the program's own while a long drawing handles no
// events.
#include "platform/keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

namespace platform {
namespace {

std::optional<uint32_t> injected;
bool escDown = false;
uint64_t presses = 0; // of Esc, real and injected

// The time stamps of the last Esc presses counted: one press may be told twice, by the toolkit's
// key event and by the server's event to the second connection.
std::array<unsigned long, 16> countedTimes{};
std::size_t countedNext = 0;
bool countedAny = false;

// The time stamp of each of the last presses counted, by its number (presses - 1 the newest);
// an injected press has none.
struct Press {
    uint64_t number = 0;
    bool timed = false;
    unsigned long time = 0;
};
std::array<Press, 16> lastPresses{};

// Presses that stopped a drawing: their key events, handled once the drawing is over, reach no one.
std::array<unsigned long, 16> spentTimes{};
std::size_t spentNext = 0;
bool spentAny = false;

void notePress(bool timed, unsigned long time) {
    lastPresses[presses % lastPresses.size()] = Press{presses, timed, time};
    ++presses;
}

void countPress(unsigned long time) {
    if (countedAny && std::find(countedTimes.begin(), countedTimes.end(), time) != countedTimes.end()) return;
    countedTimes[countedNext] = time;
    countedNext = (countedNext + 1) % countedTimes.size();
    countedAny = true;
    notePress(true, time);
}

bool spent(unsigned long time) {
    return spentAny && std::find(spentTimes.begin(), spentTimes.end(), time) != spentTimes.end();
}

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
                if (escDown) {
                    // The press that stopped a drawing has done what it was for.
                    if (spent(k->timestamp())) return true;
                    countPress(k->timestamp());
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

// A second connection to the X server that asks for the key events of the program's windows. The
// server sends a key event to every client that asked for it: while the program draws and handles
// no events, the toolkit's connection keeps them unread, and this one sees them at once.
class XKeyMonitor {
public:
    ~XKeyMonitor() {
        if (c_ != nullptr) xcb_disconnect(c_);
    }

    // Reads what the server has sent: Esc presses are counted (a key's auto-repeat, a release and a
    // press of one time stamp, is not), and Esc is held between a press and a release.
    void poll() {
        if (!ready()) return;
        watchWindows();
        while (xcb_generic_event_t *e = xcb_poll_for_event(c_)) {
            const uint8_t type = e->response_type & 0x7F;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                const auto *k = reinterpret_cast<const xcb_key_press_event_t *>(e);
                if (std::find(escCodes_.begin(), escCodes_.end(), k->detail) != escCodes_.end()) {
                    if (type == XCB_KEY_RELEASE) {
                        // Only the release of a key that was down can begin an auto-repeat pair.
                        if (escDown) lastRelease_ = k->time;
                        releasedWhileDown_ = escDown;
                        escDown = false;
                    } else {
                        const bool repeat = releasedWhileDown_ && k->time == lastRelease_;
                        escDown = true;
                        releasedWhileDown_ = false;
                        if (!repeat) countPress(k->time);
                    }
                }
            }
            std::free(e);
        }
    }

private:
    bool ready() {
        if (c_ != nullptr) return true;
        if (failed_ || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
        failed_ = true;
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (c == nullptr || xcb_connection_has_error(c) != 0) {
            if (c != nullptr) xcb_disconnect(c);
            return false;
        }
        const xcb_setup_t *setup = xcb_get_setup(c);
        const uint8_t first = setup->min_keycode, last = setup->max_keycode;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, first, static_cast<uint8_t>(last - first + 1)), nullptr);
        if (map == nullptr) {
            xcb_disconnect(c);
            return false;
        }
        constexpr xcb_keysym_t kEscapeSym = 0xFF1B;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        const int count = xcb_get_keyboard_mapping_keysyms_length(map);
        const int per = std::max<int>(1, map->keysyms_per_keycode);
        for (int i = 0; i < count; ++i)
            if (syms[i] == kEscapeSym) escCodes_.push_back(static_cast<xcb_keycode_t>(first + i / per));
        std::free(map);
        if (escCodes_.empty()) {
            xcb_disconnect(c);
            return false;
        }
        c_ = c;
        failed_ = false;
        return true;
    }

    // Asks for the key events of every shown window of the program not asked for yet.
    void watchWindows() {
        bool asked = false;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->handle() == nullptr || !w->isVisible()) continue;
            const auto id = static_cast<xcb_window_t>(w->winId());
            if (!watched_.insert(id).second) continue;
            const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
            xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, &mask);
            asked = true;
        }
        if (asked) xcb_flush(c_);
    }

    xcb_connection_t *c_ = nullptr;
    bool failed_ = false;
    std::vector<xcb_keycode_t> escCodes_;
    std::set<xcb_window_t> watched_;
    xcb_timestamp_t lastRelease_ = 0;
    bool releasedWhileDown_ = false;
};

// Brings the Esc state up to date with what the window system has sent.
void pollEsc() {
    watchEsc();
    static XKeyMonitor monitor;
    monitor.poll();
}

} // namespace

uint32_t heldKeys() {
    if (injected) return *injected;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) return 0;
    pollEsc();
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    uint32_t keys = 0;
    if (m & Qt::ShiftModifier) keys |= kHeldShift;
    if (m & Qt::AltModifier) keys |= kHeldOption;
    if (m & Qt::ControlModifier) keys |= kHeldCommand;
    if (escDown) keys |= kHeldEsc;
    return keys;
}

uint64_t escPresses() {
    if (!injected && qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) pollEsc();
    return presses;
}

bool escPressedSince(uint64_t count) {
    const uint64_t now = escPresses();
    if (now <= count) return false;
    const uint64_t kept = lastPresses.size();
    for (uint64_t n = (now - count > kept) ? now - kept : count; n < now; ++n) {
        const Press &p = lastPresses[n % kept];
        if (p.number != n || !p.timed || spent(p.time)) continue;
        spentTimes[spentNext] = p.time;
        spentNext = (spentNext + 1) % spentTimes.size();
        spentAny = true;
    }
    return true;
}

namespace inject {
void holdKeys(uint32_t mask) {
    const bool wasHeld = (injected ? *injected : (escDown ? kHeldEsc : 0u)) & kHeldEsc;
    if ((mask & kHeldEsc) && !wasHeld) notePress(false, 0);
    injected = mask;
}
} // namespace inject

namespace detail {
void releaseHeldKeys() {
    injected.reset();
}
} // namespace detail

} // namespace platform
