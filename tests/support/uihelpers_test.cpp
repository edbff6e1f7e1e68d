// The user interface's small services: rectangle limits, the hit geometry of drawn lines, two-state
// buttons, waiting and the double-click test.
#include "support/uihelpers.h"

#include "platform/injector.h"
#include "platform/mainwindow.h"

#include <gtest/gtest.h>

namespace {

Point pt(int h, int v) {
    return Point{static_cast<int16_t>(v), static_cast<int16_t>(h)};
}

TEST(UiHelpers, LimitRectOrdersThenClamps) {
    struct Case {
        Rect in;
        int16_t minLeft, maxRight, minTop, maxBottom;
        Rect out;
    };
    // Rects are top, left, bottom, right.
    const Case cases[] = {
        {{50, 300, 10, 100}, 0, 200, 0, 40, {10, 100, 40, 200}}, // swapped both ways, then clamped
        {{5, 6, 20, 30}, 0, 200, 0, 40, {5, 6, 20, 30}},         // inside: unchanged
        {{-10, -20, 90, 500}, 0, 200, 0, 40, {0, 0, 40, 200}},   // every edge clamped
        {{30, 30, 30, 30}, 40, 200, 0, 40, {30, 40, 30, 30}},    // a point left of the limit
    };
    for (const Case &c : cases) {
        Rect r = c.in;
        LimitRect(&r, c.minLeft, c.maxRight, c.minTop, c.maxBottom);
        EXPECT_TRUE(r.top == c.out.top && r.left == c.out.left && r.bottom == c.out.bottom &&
                    r.right == c.out.right)
            << r.top << " " << r.left << " " << r.bottom << " " << r.right;
    }
}

TEST(UiHelpers, PtInLine) {
    struct Case {
        Point pt, p0, p1;
        int32_t on;
    };
    const Case cases[] = {
        // Nearly horizontal: 6 pixels across, ends excluded.
        {pt(50, 16), pt(10, 10), pt(100, 10), 1},
        {pt(50, 17), pt(10, 10), pt(100, 10), 0},
        {pt(50, 4), pt(10, 10), pt(100, 10), 1},
        {pt(10, 10), pt(10, 10), pt(100, 10), 0},
        {pt(100, 10), pt(10, 10), pt(100, 10), 0},
        {pt(99, 10), pt(100, 10), pt(10, 13), 1}, // the ends in either order
        // Nearly vertical.
        {pt(26, 50), pt(20, 0), pt(23, 100), 1},
        {pt(27, 50), pt(20, 0), pt(23, 100), 0},
        {pt(20, 100), pt(20, 0), pt(23, 100), 0},
        // A run of exactly 5 pixels either way is still nearly vertical: 6 pixels across from the
        // start, though the point lies outside the segment's horizontal range.
        {pt(22, 50), pt(20, 0), pt(15, 100), 1},
        {pt(13, 50), pt(15, 0), pt(20, 100), 1},
        {pt(27, 50), pt(20, 0), pt(15, 100), 0},
        // Slanted: within 5 pixels along v, inside the range of h (ends included).
        {pt(50, 25), pt(0, 0), pt(100, 50), 1},
        {pt(50, 30), pt(0, 0), pt(100, 50), 1},
        {pt(50, 31), pt(0, 0), pt(100, 50), 0},
        {pt(50, 20), pt(0, 0), pt(100, 50), 1},
        {pt(50, 19), pt(0, 0), pt(100, 50), 0},
        {pt(50, 11), pt(0, 0), pt(100, 33), 1}, // 5.5 cut to 5
        {pt(50, 10), pt(0, 0), pt(100, 33), 0},
        {pt(50, 22), pt(0, 0), pt(100, 33), 1}, // -5.5 cut to -5
        {pt(50, 23), pt(0, 0), pt(100, 33), 0},
        {pt(0, 0), pt(0, 0), pt(100, 50), 1},
        {pt(101, 50), pt(0, 0), pt(100, 50), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PtInLine(c.pt, c.p0, c.p1), c.on)
            << "(" << c.pt.h << " " << c.pt.v << ") on (" << c.p0.h << " " << c.p0.v << ")-(" << c.p1.h << " "
            << c.p1.v << ")";
}

TEST(UiHelpers, RgnLineIsABandFourPixelsWide) {
    struct Case {
        Point p0, p1;
        Point inside, outside;
    };
    const Case cases[] = {
        {pt(10, 10), pt(20, 10), pt(15, 8), pt(15, 12)},  // rows 8..11
        {pt(10, 10), pt(20, 10), pt(10, 11), pt(20, 10)}, // columns 10..19
        {pt(30, 5), pt(30, 40), pt(28, 20), pt(32, 20)},  // vertical: columns 28..30
        {pt(5, 5), pt(5, 5), pt(5, 4), pt(9, 9)},         // one point: one pixel long
    };
    for (const Case &c : cases) {
        const platform::Region band = RgnLine(c.p0, c.p1);
        EXPECT_TRUE(band.contains(c.inside)) << c.inside.h << " " << c.inside.v;
        EXPECT_FALSE(band.contains(c.outside)) << c.outside.h << " " << c.outside.v;
    }
    EXPECT_EQ(RgnLine(pt(10, 10), pt(20, 10)).bounds().top, 8);
    EXPECT_EQ(RgnLine(pt(10, 10), pt(20, 10)).bounds().bottom, 12);
}

TEST(UiHelpers, ToggleCtrlButtonOfAMissingButton) {
    EXPECT_EQ(ToggleCtrlButton(nullptr, platform::controlID("fsnp", 73)), 0);
}

TEST(UiHelpers, WaitLastsItsTicksAndADoubleClickIsAClickWithinTheTime) {
    uint32_t start = platform::eventClock();
    Wait(6);
    EXPECT_GE(platform::eventClock() - start, 100u);

    platform::showMainWindow("");
    for (bool click : {true, false}) {
        platform::inject::reset();
        platform::clearMainEvents();
        if (click) platform::inject::clickInView(20, 20);
        start = platform::eventClock();
        EXPECT_EQ(isDoubleClick(), click ? 1 : 0);
        EXPECT_GE(platform::eventClock() - start, platform::doubleClickTime());
        platform::MainEvent e;
        EXPECT_FALSE(platform::takeMainEvent(&e, false) && e.kind == platform::MainEventKind::MouseDown)
            << "the click was consumed";
    }
    platform::inject::reset();
    platform::destroyMainWindow();
}

// A request to end the program (the close box, the end of the session) that comes while a tool
// starts (and throws away the clicks and keys waiting) or while a click waits for its second is
// still there afterwards, once, for the event pump to answer.
TEST(UiHelpers, ARequestToEndTheProgramOutlivesTheQueueBeingCleared) {
    platform::showMainWindow("");
    for (const platform::MainEventKind end : {platform::MainEventKind::Close, platform::MainEventKind::Quit})
        for (const bool doubleClickWait : {false, true}) {
            platform::inject::reset();
            platform::clearMainEvents();
            platform::MainEvent e;
            for (const platform::MainEventKind kind :
                 {platform::MainEventKind::MouseDown, end, platform::MainEventKind::KeyDown}) {
                e.kind = kind;
                e.when = platform::eventClock();
                platform::postMainEvent(e);
            }
            if (doubleClickWait)
                (void)isDoubleClick();
            else
                platform::clearMainEvents();
            int ends = 0, clicks = 0;
            while (platform::takeMainEvent(&e, false)) {
                ends += e.kind == end ? 1 : 0;
                clicks += e.kind == platform::MainEventKind::MouseDown ? 1 : 0;
            }
            EXPECT_EQ(ends, 1) << "kind " << static_cast<int>(end) << ", double-click wait " << doubleClickWait;
            EXPECT_EQ(clicks, 0) << "kind " << static_cast<int>(end) << ", double-click wait " << doubleClickWait;
        }
    platform::inject::reset();
    platform::destroyMainWindow();
}

} // namespace
