// Waiting, double clicks, two-state buttons, rectangle limits and line hit geometry.
#include "support/uihelpers.h"

#include "platform/application.h"
#include "platform/mainwindow.h"

#include <algorithm>
#include <vector>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

namespace {
constexpr int32_t kMillisecondsPerSecond = 1000;
constexpr int32_t kTicksPerSecond = 60;

// Sleeps (serving the window system when there is one) until the event clock reaches `until`.
void sleepUntil(uint32_t until) {
    for (;;) {
        const uint32_t now = platform::eventClock();
        // The signed reading of the unsigned difference keeps the test right when the 32-bit clock
        // wraps: with now 0xFFFFFFFB and until 5 the difference is 10, so 10 ms remain. A sleep
        // that ends early just goes round again.
        if (static_cast<int32_t>(until - now) <= 0) return;
        const int ms = static_cast<int>(until - now);
        if (platform::applicationStarted())
            platform::waitForEvents(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}
} // namespace

void Wait(int32_t ticks) {
    if (ticks <= 0) return;
    // Rounded up, so the wait is not shorter than asked: 1 tick gives (1000 + 59) / 60 = 17 ms.
    // The 64-bit product keeps large tick counts from overflowing.
    const int64_t ms =
        (static_cast<int64_t>(ticks) * kMillisecondsPerSecond + kTicksPerSecond - 1) / kTicksPerSecond;
    sleepUntil(platform::eventClock() + static_cast<uint32_t>(ms));
}

int32_t isDoubleClick() {
    const uint32_t until = platform::eventClock() + platform::doubleClickTime();
    int32_t clicked = 0;
    // A request to end the program that comes meanwhile is handed back to the queue afterwards:
    // the wait takes only the clicks.
    std::vector<platform::MainEvent> ends;
    for (;;) {
        platform::MainEvent e;
        // The queue is emptied before the clock is looked at, so a click already queued when the
        // time runs out still counts.
        while (platform::takeMainEvent(&e, false)) {
            if (e.kind == platform::MainEventKind::MouseDown) clicked = 1;
            if (e.kind == platform::MainEventKind::Close || e.kind == platform::MainEventKind::Quit)
                ends.push_back(e);
        }
        if (static_cast<int32_t>(until - platform::eventClock()) <= 0) {
            // Posted only once the reading is over; put back inside the loop, they would be taken
            // again on the next round.
            for (const platform::MainEvent &end : ends)
                platform::postMainEvent(end);
            return clicked;
        }
        // A short sleep at a time, so that a click is read soon after it comes.
        constexpr uint32_t kStep = 10;
        sleepUntil(std::min(until, platform::eventClock() + kStep));
    }
}

int32_t ToggleCtrlButton(platform::WindowRef w, platform::ControlID c) {
    if (w == nullptr || !platform::controlExists(w, c)) return 0;
    const int32_t value = platform::controlValue(w, c) == 2 ? 1 : 2;
    platform::setControlValue(w, c, value);
    return value == 2 ? 1 : 0;
}

void LimitRect(Rect *r, int16_t minLeft, int16_t maxRight, int16_t minTop, int16_t maxBottom) {
    // Ordering comes first because each limit is applied to one edge only: left 50, right 10
    // within 0 to 40 becomes 10 to 50, then 10 to 40.
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
    r->left = std::max(r->left, minLeft);
    r->right = std::min(r->right, maxRight);
    r->top = std::max(r->top, minTop);
    r->bottom = std::min(r->bottom, maxBottom);
}

platform::Region RgnLine(Point p0, Point p1) {
    // One point has no direction or length, so the end moves to give a 45-degree segment; the
    // points are copies, and the caller's stay as they were.
    if (p0.h == p1.h && p0.v == p1.v) {
        ++p1.h;
        ++p1.v;
    }
    constexpr double kQuarterTurn = 1.57075;
    const double a =
        p1.h == p0.h ? kQuarterTurn : std::atan(static_cast<double>(p1.v - p0.v) / (p1.h - p0.h));
    // (s, c) is the 2-pixel offset across the segment: a flat one has a = 0, thus s = 0 and c = 2,
    // and its corners lie 2 above and 2 below.
    const double s = 2 * std::sin(a), c = 2 * std::cos(a);
    const auto cut = [](double x) { return static_cast<int16_t>(std::trunc(x)); };
    // Point takes v before h. The corners run along one side and back along the other, so the
    // outline does not cross itself.
    const Point corners[4] = {
        Point{cut(p0.v + c), cut(p0.h - s)},
        Point{cut(p1.v + c), cut(p1.h - s)},
        Point{cut(p1.v - c), cut(p1.h + s)},
        Point{cut(p0.v - c), cut(p0.h + s)},
    };
    return platform::Region::fromPolygon(corners, 4);
}

int32_t PtInLine(Point pt, Point p0, Point p1) {
    const int dh = p1.h - p0.h, dv = p1.v - p0.v;
    const auto strictlyBetween = [](int x, int a, int b) { return x > std::min(a, b) && x < std::max(a, b); };
    // Tested before the slope is computed, which also keeps dh = 0 out of the division.
    if (dh >= -5 && dh <= 5) {
        if (std::abs(pt.h - p0.h) > 6) return 0;
        return strictlyBetween(pt.v, p0.v, p1.v) ? 1 : 0;
    }
    if (dv >= -5 && dv <= 5) {
        if (std::abs(pt.v - p0.v) > 6) return 0;
        return strictlyBetween(pt.h, p0.h, p1.h) ? 1 : 0;
    }
    if (pt.h < std::min(p0.h, p1.h) || pt.h > std::max(p0.h, p1.h)) return 0;
    const double k = static_cast<double>(dv) / dh;
    // Height of the line at pt.h minus pt.v. Truncation lets distances just under 6 pass: 5.9
    // becomes 5 and hits, 6.0 misses.
    const double d = std::trunc(pt.h * k + p0.v - p0.h * k - pt.v);
    return d >= -5 && d <= 5 ? 1 : 0;
}
