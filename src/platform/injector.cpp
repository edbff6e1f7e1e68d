// The test injector's queue of steps.
#include "platform/injector.h"

#include "platform/keyboard.h"
#include "platform/windows_internal.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace platform::inject {

namespace {

enum class Action { Type, Choose, Press, Command, SelectItem, CloseBox, Escape, Main, KeyInField, Look };

// The name main-window steps carry.
constexpr const char *kMainWindowName = "MainWindow";

struct Step {
    Action action;
    std::string window;
    ControlID control;
    int32_t value = 0;
    std::string text;
    uint32_t code = 0;
    MainEvent event{};                     // Main
    std::vector<Point> drag{};             // Main: where a held button moves the mouse after the press
    bool moveOnly = false;                 // Main: the mouse moves, no event
    uint32_t pause = 0;                    // Main: the clock moves on, no event
    std::function<void(WindowRef)> look{}; // Look
};

// The mouse as the steps left it.
std::optional<Point> mouseAt;
std::deque<Point> mouseDrag;

std::deque<Step> queue;
int starvedCount = 0;

// The clock main-window events are stamped from. It starts half the counter's range away from the
// event clock, so that an injected click and one the window system timed never pair into a double
// click.
constexpr uint32_t kStepClockStart = 0x80000000u;
// How far a reset moves the clock on: longer than any double-click time.
constexpr uint32_t kResetGapMilliseconds = 60000;
uint32_t stepClock = kStepClockStart;
// Clicks posted to the main window and not read yet, oldest first.
std::deque<Step> unreadPresses;

void push(Step step) {
    queue.push_back(std::move(step));
}

// The key of a character as the window system would deliver it.
void sendKey(WindowRef w, ControlID c, int32_t character, uint32_t modifiers) {
    QWidget *target = findControl(w, c);
    if (target == nullptr) return;
    int key = 0;
    QString text;
    switch (character) {
    case 3:
        key = Qt::Key_Enter;
        text = "\r";
        break;
    case 13:
        key = Qt::Key_Return;
        text = "\r";
        break;
    case 27:
        key = Qt::Key_Escape;
        text = QString(QChar(27));
        break;
    case 9:
        key = Qt::Key_Tab;
        text = "\t";
        break;
    case 8:
        key = Qt::Key_Backspace;
        text = QString(QChar(8));
        break;
    default:
        text = QString(QChar(character));
        key = QChar(character).toUpper().unicode();
        break;
    }
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (modifiers & kHeldShift) held |= Qt::ShiftModifier;
    if (modifiers & kHeldOption) held |= Qt::AltModifier;
    if (modifiers & kHeldCommand) held |= Qt::ControlModifier;
    QKeyEvent press(QEvent::KeyPress, key, held, text);
    QCoreApplication::sendEvent(target, &press);
}

void apply(const Step &s, WindowRef w) {
    switch (s.action) {
    case Action::Type:
        userType(w, s.control, s.text);
        break;
    case Action::Choose:
        userChoose(w, s.control, s.value);
        break;
    case Action::Press:
        userPress(w, s.control);
        break;
    case Action::Command:
        sendWindowEvent(w, WindowEvent{WindowEventKind::Command, s.code, ControlID{}});
        break;
    case Action::SelectItem:
        userSelectListItem(w, s.control, s.value, s.code != 0);
        break;
    case Action::CloseBox:
        userClose(w);
        break;
    case Action::Escape:
        // The key reaches the window as the close box does.
        userClose(w);
        break;
    case Action::Main:
        break;
    case Action::KeyInField:
        sendKey(w, s.control, s.value, s.code);
        break;
    case Action::Look:
        if (s.look) s.look(w);
        break;
    }
}

void pushMain(MainEvent e) {
    Step s{Action::Main, kMainWindowName, ControlID{}, 0, {}, 0};
    s.event = e;
    push(std::move(s));
}

} // namespace

void type(const char *window, ControlID c, const std::string &utf8) {
    push(Step{Action::Type, window, c, 0, utf8, 0});
}

void choose(const char *window, ControlID c, int32_t value) {
    push(Step{Action::Choose, window, c, value, {}, 0});
}

void press(const char *window, ControlID c) {
    push(Step{Action::Press, window, c, 0, {}, 0});
}

void command(const char *window, uint32_t code) {
    push(Step{Action::Command, window, ControlID{}, 0, {}, code});
}

void selectItem(const char *window, ControlID c, int32_t item, bool doubleClick) {
    push(Step{Action::SelectItem, window, c, item, {}, doubleClick ? 1u : 0u});
}

void closeBox(const char *window) {
    push(Step{Action::CloseBox, window, ControlID{}, 0, {}, 0});
}

void escape(const char *window) {
    push(Step{Action::Escape, window, ControlID{}, 0, {}, 0});
}

void look(const char *window, std::function<void(WindowRef)> look) {
    Step s{Action::Look, window, ControlID{}, 0, {}, 0};
    s.look = std::move(look);
    push(std::move(s));
}

void keyInField(const char *window, ControlID c, int32_t character, uint32_t modifiers) {
    push(Step{Action::KeyInField, window, c, character, {}, modifiers});
}

void clickInView(int16_t h, int16_t v, uint32_t modifiers) {
    MainEvent e;
    e.kind = MainEventKind::MouseDown;
    e.where = Point{v, h};
    e.modifiers = modifiers;
    pushMain(e);
}

void dragInView(int16_t h0, int16_t v0, int16_t h1, int16_t v1, uint32_t modifiers) {
    MainEvent e;
    e.kind = MainEventKind::MouseDown;
    e.where = Point{v0, h0};
    e.modifiers = modifiers;
    Step s{Action::Main, kMainWindowName, ControlID{}, 0, {}, 0};
    s.event = e;
    s.drag = {Point{v1, h1}};
    push(std::move(s));
}

void moveMouse(int16_t h, int16_t v) {
    Step s{Action::Main, kMainWindowName, ControlID{}, 0, {}, 0};
    s.event.where = Point{v, h};
    s.moveOnly = true;
    push(std::move(s));
}

void key(int32_t character, uint32_t modifiers) {
    MainEvent e;
    e.kind = MainEventKind::KeyDown;
    e.character = character;
    e.modifiers = modifiers;
    pushMain(e);
}

void pressControl(MainControl control, int32_t part, int32_t repeats, int32_t value) {
    MainEvent e;
    e.kind = MainEventKind::Control;
    e.control = control;
    e.part = part;
    e.value = value;
    const bool step = part >= 20 && part <= 23;
    for (int32_t k = 0; k <= (step ? repeats : 0); ++k)
        pushMain(e);
    if (!step) return;
    e.part = 0;
    pushMain(e);
}

void resizeMainWindow(int32_t width, int32_t height) {
    MainEvent e;
    e.kind = MainEventKind::Resized;
    e.width = width;
    e.height = height;
    pushMain(e);
}

void closeMainWindow() {
    MainEvent e;
    e.kind = MainEventKind::Close;
    pushMain(e);
}

void pause(uint32_t milliseconds) {
    Step s{Action::Main, kMainWindowName, ControlID{}, 0, {}, 0};
    s.pause = milliseconds;
    push(std::move(s));
}

int pending() {
    return static_cast<int>(queue.size());
}

bool hasStepsFor(const char *window) {
    for (const Step &s : queue)
        if (s.window == window) return true;
    return false;
}

int starved() {
    return starvedCount;
}

void reset() {
    queue.clear();
    starvedCount = 0;
    mouseAt.reset();
    mouseDrag.clear();
    unreadPresses.clear();
    stepClock += kResetGapMilliseconds;
    platform::detail::releaseHeldKeys();
}

void applyDue() {
    // A step may open a window with a modal loop of its own, which applies the following steps
    // from inside this call; each step is taken off the queue before it acts.
    while (!queue.empty()) {
        if (queue.front().action == Action::Main) {
            if (!mainWindowExists()) return;
            const Step step = queue.front();
            queue.pop_front();
            if (step.pause != 0) {
                stepClock += step.pause;
                continue;
            }
            if (step.moveOnly) {
                mouseAt = step.event.where;
                mouseDrag.assign(step.drag.begin(), step.drag.end());
            } else if (step.event.kind == MainEventKind::MouseDown) {
                // The mouse goes to a click's place when the click is read, so that a tool that
                // follows the mouse between clicks sees each queued click at its own place.
                unreadPresses.push_back(step);
            }
            if (step.moveOnly) continue;
            MainEvent e = step.event;
            stepClock += kStepMilliseconds;
            e.when = stepClock;
            postMainEvent(e);
            continue;
        }
        WindowRef w = findWindow(queue.front().window.c_str());
        if (w == nullptr || !windowVisible(w)) return;
        const Step step = queue.front();
        queue.pop_front();
        apply(step, w);
    }
}

namespace detail {
void noteStarved() {
    ++starvedCount;
}

void mainEventTaken(const MainEvent &event) {
    if (event.kind != MainEventKind::MouseDown || unreadPresses.empty()) return;
    const Step step = unreadPresses.front();
    unreadPresses.pop_front();
    mouseAt = step.event.where;
    mouseDrag.assign(step.drag.begin(), step.drag.end());
}

void mainEventsCleared() {
    while (!unreadPresses.empty()) {
        // A click thrown away still moved the mouse.
        mouseAt = unreadPresses.front().event.where;
        mouseDrag.clear();
        unreadPresses.pop_front();
    }
}

bool injectedMouse(Point *where) {
    if (!mouseAt) return false;
    *where = *mouseAt;
    return true;
}

bool injectedButtonDown(Point *where) {
    if (!mouseAt) return false;
    if (!mouseDrag.empty()) {
        mouseAt = mouseDrag.front();
        mouseDrag.pop_front();
        *where = *mouseAt;
        return true;
    }
    *where = *mouseAt;
    return false;
}
} // namespace detail

} // namespace platform::inject
