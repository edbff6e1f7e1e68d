// The progress window and the long-operation helpers (see progdlg.h).
#include "shell/progdlg.h"

#include "dialogs/dialogframe.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>

platform::WindowRef ProgWindow = nullptr;
Rect ProgDlgR = {-999, -999, -999, -999};
float ProgVal = 0;
float ProgStep = 0;

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindowName = "progressione";
const ControlID kBar = controlID("prog", 1);
const ControlID kMessage = controlID("prog", 2);
const ControlID kCounter = controlID("prog", 3);
const ControlID kTimeLeft = controlID("prog", 4);
const ControlID kStage = controlID("prog", 5);
const ControlID kCancelButton{platform::kCommandCancel, 1};

// Steps of the bar when it shows a fraction (ProgDlgProgress).
constexpr int32_t kFractionSteps = 1000;

PollThrottle::Clock theClock = SteadyMilliseconds;
PollThrottle pumpThrottle;
bool cancelAsked = false;
// The bar's position is worked out from the steps done, not summed step by step in floats, so
// that the steps given at opening fill the bar exactly.
int64_t stepsDone = 0;
int32_t stepsTotal = 1;
int32_t barPixels = 1;
int32_t shownBar = -1;
int32_t pendingCounter = -1; // counter not shown yet; -1 none
int64_t openedAt = 0;
std::string shownTimeLeft;
// The time left as the operation estimates it, while it gives one.
bool ownTimeLeft = false;
double givenTimeLeft = -1;

int32_t handleEvent(platform::WindowRef, const platform::WindowEvent &e) {
    if (e.kind == platform::WindowEventKind::Close || e.command == platform::kCommandCancel) {
        cancelAsked = true;
        return noErr;
    }
    return platform::eventNotHandledErr;
}

// Shows what the updates stored: the counter and the time left.
void refresh() {
    if (pendingCounter >= 0) {
        platform::setControlText(ProgWindow, kCounter, "..." + std::to_string(pendingCounter));
        pendingCounter = -1;
    }
    const double fraction = static_cast<double>(ProgVal) / barPixels;
    const double elapsed = static_cast<double>(theClock() - openedAt) / 1000.0;
    const std::string timeLeft =
        ProgDlgRemainingText(ownTimeLeft ? givenTimeLeft : ProgressRemainingSeconds(fraction, elapsed));
    if (timeLeft != shownTimeLeft) {
        platform::setControlText(ProgWindow, kTimeLeft, timeLeft);
        shownTimeLeft = timeLeft;
    }
}

// One turn of the event queue after showing the state; true when the user asked to cancel since
// the last turn (which forgets it).
bool pump() {
    refresh();
    platform::processEvents();
    const bool asked = cancelAsked;
    cancelAsked = false;
    return asked;
}

// Replaces "^0", "^1" in a localized text.
std::string fillIn(const char *key, long a, long b = 0) {
    std::string text = platform::localizedString(key);
    for (const auto &[mark, value] : {std::pair<const char *, long>{"^0", a}, {"^1", b}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    }
    return text;
}

// The room kept between the closing message and the button under it (pixels).
constexpr int kMessageGap = 6;

// Makes the closing message's box (bounds, in the counter's place) hold its whole text: it takes
// the room of the bar above it, now hidden, and that down to the button; a longer text makes the
// window taller, the button and the line beside it moving down with its foot.
void fitMessage(platform::WindowRef w, Rect *bounds) {
    const int needed = platform::controlTextHeight(w, kMessage, bounds->right - bounds->left);
    const Rect bar = platform::controlBounds(w, kBar);
    const Rect button = platform::controlBounds(w, kCancelButton);
    if (bounds->bottom - bounds->top >= needed) return;
    const int top = std::min<int>(bounds->top, bar.top);
    const int room = std::max<int>(bounds->bottom, button.top - kMessageGap);
    bounds->top = static_cast<int16_t>(top);
    bounds->bottom = static_cast<int16_t>(std::max(room, top + needed));
    const int grow = bounds->bottom - room;
    if (grow <= 0) return;
    for (const ControlID c : {kCancelButton, kTimeLeft}) {
        Rect r = platform::controlBounds(w, c);
        r.top = static_cast<int16_t>(r.top + grow);
        r.bottom = static_cast<int16_t>(r.bottom + grow);
        platform::setControlBounds(w, c, r);
    }
    Rect frame = platform::windowBounds(w);
    frame.bottom = static_cast<int16_t>(frame.bottom + grow);
    platform::setWindowBounds(w, frame);
}

} // namespace

namespace {
std::string lastTitle;
} // namespace

OSErr ProgDlgOpen(int32_t steps, const char *title) {
    // One progress window at a time: a window left open is closed, not lost.
    if (ProgWindow != nullptr) platform::disposeWindow(ProgWindow);
    ProgWindow = nullptr;
    OSErr status = noErr;
    platform::WindowRef w = platform::createWindow(kWindowName, &status);
    if (w == nullptr) return status;
    ProgWindow = w;
    platform::setWindowHandler(w, handleEvent);
    if (ProgDlgR.left == -999)
        platform::placeAtAlertPosition(w);
    else
        platform::setWindowBounds(w, ProgDlgR);
    lastTitle = MacRomanToUtf8(title != nullptr ? title : "");
    platform::setWindowTitle(w, lastTitle);

    const Rect bar = platform::controlBounds(w, kBar);
    barPixels = std::max(1, bar.right - bar.left);
    platform::setControlMinimum(w, kBar, 0);
    platform::setControlMaximum(w, kBar, barPixels);
    // A step count below one would divide by zero or run the bar backwards.
    stepsTotal = std::max(steps, 1);
    stepsDone = 0;
    ProgVal = 0;
    ProgStep = static_cast<float>(barPixels) / static_cast<float>(stepsTotal);

    dlg_Exit = 0;
    cancelAsked = false;
    shownBar = -1;
    pendingCounter = -1;
    shownTimeLeft.clear();
    ownTimeLeft = false;
    givenTimeLeft = -1;
    openedAt = theClock();
    pumpThrottle.setClock(theClock);
    pumpThrottle.reset();
    // Shown in front without taking the keys: they stay with the main window, whose Esc cancels.
    platform::showWindowWithoutKeys(w);
    ProgDlgUpdate(0, -1);
    return noErr;
}

void ProgDlgUpdate(int32_t advance, int32_t counter) {
    if (ProgWindow == nullptr) return;
    stepsDone += advance;
    ProgVal = static_cast<float>(static_cast<double>(stepsDone) * barPixels / stepsTotal);
    const auto bar = static_cast<int32_t>(std::clamp(ProgVal, 0.0f, static_cast<float>(barPixels)));
    // Only a new pixel is drawn, so a million small steps cost a few hundred repaints.
    if (bar != shownBar) {
        platform::setControlValue(ProgWindow, kBar, bar);
        shownBar = bar;
    }
    if (counter >= 0) pendingCounter = counter;
}

int32_t ProgDlgEvent() {
    if (ProgWindow == nullptr) return 0;
    if (pumpThrottle.due() && pump()) return kProgCancel;
    return 0;
}

void ProgDlgClose(const char *message, int32_t wait) {
    if (ProgWindow == nullptr) return;
    platform::WindowRef w = ProgWindow;
    const Rect counter = platform::controlBounds(w, kCounter);
    platform::setControlVisible(w, kBar, false);
    platform::setControlVisible(w, kCounter, false);
    platform::setControlVisible(w, kTimeLeft, false);

    const std::string text = MacRomanToUtf8(message != nullptr ? message : "");
    Rect bounds = platform::controlBounds(w, kMessage);
    bounds.right = counter.right;
    // A message ending in a tab asks for a taller text area (two more lines).
    if (!text.empty() && text.back() == '\t') {
        bounds.top = static_cast<int16_t>(bounds.top - 15);
        bounds.bottom = static_cast<int16_t>(bounds.bottom + 15);
    }
    platform::setControlText(w, kMessage, text);
    const Rect before = platform::windowBounds(w);
    fitMessage(w, &bounds);
    platform::setControlBounds(w, kMessage, bounds);
    platform::setControlVisible(w, kMessage, true);

    if (!text.empty() && wait != 0) {
        // The message stays until the user dismisses it; a cancel asked during the work does not.
        platform::setControlText(w, kCancelButton, platform::localizedString("OK"));
        cancelAsked = false;
        // The message waits for the user: it is made modal, so that it stands in front of a modal
        // window that started the work (a catalogue window) and takes the input that window would
        // otherwise hold back, and the keys go to its button: Return or Esc close it.
        platform::setWindowModal(w);
        platform::selectWindow(w);
        platform::setKeyboardFocus(w, kCancelButton, false);
        pumpThrottle.reset();
        while (ProgDlgEvent() != kProgCancel) {
            // Nobody to wait for: tests and headless runs go on.
            if (!platform::interactive() && !platform::inject::hasStepsFor(kWindowName)) break;
            platform::waitForEvents(static_cast<int>(kProgressPollMs));
        }
    }
    // The place is remembered for the next progress window, its size is the window's own.
    ProgDlgR = platform::windowBounds(w);
    ProgDlgR.bottom = static_cast<int16_t>(ProgDlgR.top + (before.bottom - before.top));
    platform::disposeWindow(w);
    ProgWindow = nullptr;
}

int32_t ProgDlgEventEscAndDrag(platform::WindowRef window) {
    if (window == nullptr) return 0;
    platform::processEvents();
    return platform::takeCloseRequest(window) ? 1 : 0;
}

void ShowHideMenus(uint8_t show) {
    platform::setMenusEnabled(show != 0);
}

void ShowHideFloaters(uint8_t show) {
    platform::showFloatingWindows(show != 0);
}

void printAct() {}

void ProgDlgSetStage(const std::string &stage) {
    if (ProgWindow != nullptr) platform::setControlText(ProgWindow, kStage, stage);
}

std::string ProgDlgRemainingText(double seconds) {
    if (!(seconds >= 0)) return std::string();
    constexpr double kMinute = 60;
    constexpr double kHour = 3600;
    if (seconds < kMinute) {
        // Seconds in steps of five, so the text does not flicker.
        const long s = std::max(5L, static_cast<long>(std::ceil(seconds / 5)) * 5);
        return s >= 60 ? fillIn("ProgLeftOneMin", 1) : fillIn("ProgLeftSec", s);
    }
    if (seconds < kHour) {
        const long minutes = static_cast<long>(std::ceil(seconds / kMinute));
        if (minutes >= 60) return fillIn("ProgLeftHour", 1, 0);
        return minutes == 1 ? fillIn("ProgLeftOneMin", 1) : fillIn("ProgLeftMin", minutes);
    }
    const long hours = static_cast<long>(seconds / kHour);
    const long minutes =
        static_cast<long>(std::ceil((seconds - static_cast<double>(hours) * kHour) / kMinute));
    if (minutes >= 60) return fillIn("ProgLeftHour", hours + 1, 0);
    return fillIn("ProgLeftHour", hours, minutes);
}

void ProgDlgSetTimeLeft(double seconds) {
    if (ProgWindow == nullptr) return;
    ownTimeLeft = true;
    givenTimeLeft = seconds;
}

const std::string &ProgDlg_LastTitle() {
    return lastTitle;
}

void ProgDlg_Reset() {
    if (ProgWindow != nullptr) platform::disposeWindow(ProgWindow);
    ProgWindow = nullptr;
    ProgDlgR = Rect{-999, -999, -999, -999};
    ProgVal = 0;
    ProgStep = 0;
    cancelAsked = false;
    theClock = SteadyMilliseconds;
}

void ProgDlg_SetClock(PollThrottle::Clock clock) {
    theClock = clock != nullptr ? clock : SteadyMilliseconds;
    pumpThrottle.setClock(theClock);
}

// ---- ProgDlgProgress ----

ProgDlgProgress::ProgDlgProgress(const std::string &title) {
    setClock(theClock);
    ShowHideFloaters(0);
    ShowHideMenus(0);
    opened_ = ProgDlgOpen(kFractionSteps, Utf8ToMacRoman(title).c_str()) == noErr;
}

ProgDlgProgress::~ProgDlgProgress() {
    finish(std::string(), false);
}

void ProgDlgProgress::finish(const std::string &message, bool wait) {
    if (finished_) return;
    finished_ = true;
    if (opened_) ProgDlgClose(Utf8ToMacRoman(message).c_str(), wait ? 1 : 0);
    ShowHideFloaters(1);
    ShowHideMenus(1);
}

bool ProgDlgProgress::poll() {
    if (!opened_ || finished_ || ProgWindow == nullptr) return false;
    const auto target = static_cast<int32_t>(std::lround(fraction() * kFractionSteps));
    if (target != shownSteps_) {
        ProgDlgUpdate(target - shownSteps_, -1);
        shownSteps_ = target;
    }
    ProgDlgSetStage(stage());
    return pump();
}
