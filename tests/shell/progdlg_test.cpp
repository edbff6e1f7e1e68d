// Tests of the progress window offscreen: the bar arithmetic, the counter, cancelling by Esc, the
// close box and the Cancel button, the closing message with and without waiting, the remembered
// position, the poll interval and the progress interface on top of it.
#include "shell/progdlg.h"

#include "dialogs/dialogframe.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::controlID;

const platform::ControlID kBar = controlID("prog", 1);
const platform::ControlID kMessage = controlID("prog", 2);
const platform::ControlID kCounter = controlID("prog", 3);
const platform::ControlID kTimeLeft = controlID("prog", 4);
const platform::ControlID kStage = controlID("prog", 5);

int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

class ProgDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProgDlg_Reset();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        fakeNow = 100000;
        ProgDlg_SetClock(fakeClock);
    }
    void TearDown() override {
        ProgDlg_Reset();
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
    }
    // One poll interval later, then a poll.
    static int32_t later() {
        fakeNow += kProgressPollMs;
        return ProgDlgEvent();
    }
    static int32_t barWidth() {
        const Rect b = platform::controlBounds(ProgWindow, kBar);
        return b.right - b.left;
    }
};

TEST_F(ProgDlgTest, TheStepsGivenAtOpeningFillTheBarExactly) {
    for (int32_t steps : {1, 3, 7, 400, 999}) {
        dlg_Exit = 5;
        ASSERT_EQ(ProgDlgOpen(steps, "Calcolo"), noErr);
        EXPECT_EQ(dlg_Exit, 0);
        EXPECT_EQ(platform::windowTitle(ProgWindow), "Calcolo");
        EXPECT_EQ(platform::controlMaximum(ProgWindow, kBar), barWidth());
        EXPECT_FLOAT_EQ(ProgStep, static_cast<float>(barWidth()) / static_cast<float>(steps));
        for (int32_t k = 0; k < steps; ++k)
            ProgDlgUpdate(1, -1);
        EXPECT_EQ(platform::controlValue(ProgWindow, kBar), barWidth()) << steps;
        EXPECT_FLOAT_EQ(ProgVal, static_cast<float>(barWidth()));
        ProgDlgClose("", 0);
        EXPECT_EQ(ProgWindow, nullptr);
    }
}

TEST_F(ProgDlgTest, AStepCountBelowOneCountsAsOne) {
    ASSERT_EQ(ProgDlgOpen(0, "x"), noErr);
    ProgDlgUpdate(1, -1);
    EXPECT_EQ(platform::controlValue(ProgWindow, kBar), barWidth());
    ProgDlgClose("", 0);
    ASSERT_EQ(ProgDlgOpen(-5, "x"), noErr);
    EXPECT_GT(ProgStep, 0);
    ProgDlgClose("", 0);
}

TEST_F(ProgDlgTest, CounterTimeLeftAndStage) {
    ASSERT_EQ(ProgDlgOpen(100, "x"), noErr);
    ProgDlgUpdate(1, 7);
    EXPECT_EQ(later(), 0);
    EXPECT_EQ(platform::controlText(ProgWindow, kCounter), "...7");
    ProgDlgUpdate(1, -1); // -1 leaves the counter alone
    EXPECT_EQ(later(), 0);
    EXPECT_EQ(platform::controlText(ProgWindow, kCounter), "...7");
    // 25 of 100 steps in 10 s: 30 s to go.
    ProgDlgUpdate(23, 25);
    fakeNow = 100000 + 10000; // opened at 100000
    EXPECT_EQ(ProgDlgEvent(), 0);
    EXPECT_EQ(platform::controlText(ProgWindow, kTimeLeft), "About 30 seconds left");
    // The operation's own estimate replaces the window's, and says nothing while it is unknown.
    ProgDlgSetTimeLeft(4);
    EXPECT_EQ(later(), 0);
    EXPECT_EQ(platform::controlText(ProgWindow, kTimeLeft), "About 5 seconds left");
    ProgDlgSetTimeLeft(-1);
    EXPECT_EQ(later(), 0);
    EXPECT_EQ(platform::controlText(ProgWindow, kTimeLeft), "");
    ProgDlgSetStage("Reflections");
    EXPECT_EQ(platform::controlText(ProgWindow, kStage), "Reflections");
    ProgDlgClose("", 0);
    // Closed: every call does nothing.
    ProgDlgUpdate(5, 5);
    EXPECT_EQ(ProgDlgEvent(), 0);
    ProgDlgClose("done", 1);
}

TEST_F(ProgDlgTest, EscTheCloseBoxAndCancelAllCancelOnce) {
    for (void (*cancel)() : {+[] { platform::inject::escape("progressione"); },
                             +[] { platform::inject::closeBox("progressione"); },
                             +[] {
                                 platform::inject::press("progressione", {platform::kCommandCancel, 1});
                             }}) {
        ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
        EXPECT_EQ(ProgDlgEvent(), 0);
        cancel();
        EXPECT_EQ(later(), kProgCancel);
        EXPECT_EQ(later(), 0); // the cancel is reported once
        EXPECT_NE(ProgWindow, nullptr);
        ProgDlgClose("", 0);
    }
}

TEST_F(ProgDlgTest, EventsAreServedAtMostOncePerInterval) {
    ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
    EXPECT_EQ(ProgDlgEvent(), 0); // the first poll serves events
    platform::inject::escape("progressione");
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(ProgDlgEvent(), 0); // within the interval: the queue is not looked at
    EXPECT_EQ(platform::inject::pending(), 1);
    fakeNow += kProgressPollMs;
    EXPECT_EQ(ProgDlgEvent(), kProgCancel);
    ProgDlgClose("", 0);
}

TEST_F(ProgDlgTest, TheClosingMessageWaitsForTheUserOnlyWhenAsked) {
    // wait 0: closes at once, the queued Esc is left for nobody.
    ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
    platform::inject::escape("progressione");
    ProgDlgClose("Done", 0);
    EXPECT_EQ(ProgWindow, nullptr);
    EXPECT_EQ(platform::inject::pending(), 1);
    platform::inject::reset();

    // wait 1 and a message: stays until Esc.
    ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
    platform::inject::escape("progressione");
    ProgDlgClose("Done", 1);
    EXPECT_EQ(ProgWindow, nullptr);
    EXPECT_EQ(platform::inject::pending(), 0);

    // wait 1 and an empty message: closes at once.
    ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
    platform::inject::escape("progressione");
    ProgDlgClose("", 1);
    EXPECT_EQ(platform::inject::pending(), 1);
}

TEST_F(ProgDlgTest, AMessageEndingInATabGetsATallerTextArea) {
    for (const char *message : {"Done", "Done\t"}) {
        ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
        platform::WindowRef w = ProgWindow;
        const Rect counter = platform::controlBounds(w, kCounter);
        const Rect before = platform::controlBounds(w, kMessage);
        // Look at the window between the layout and the disposal: a queued step runs while the
        // close waits, and the window is still there.
        Rect shown{};
        bool seen = false;
        platform::setWindowHandler(w, [&](platform::WindowRef win, const platform::WindowEvent &) {
            shown = platform::controlBounds(win, kMessage);
            seen = platform::controlVisible(win, kMessage) && !platform::controlVisible(win, kBar);
            return int32_t{noErr};
        });
        platform::inject::command("progressione", platform::fourCharCode("look"));
        platform::inject::escape("progressione");
        ProgDlgClose(message, 1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(shown.right, counter.right);
        const int grow = message[4] == '\t' ? 30 : 0;
        EXPECT_EQ((shown.bottom - shown.top) - (before.bottom - before.top), grow) << message;
        platform::inject::reset();
    }
}

// A closing message of several lines (the calculation of a selection says so after its time)
// is shown whole: its box holds every line of it, the button stands below it inside the window,
// and the next progress window opens at the usual size.
TEST_F(ProgDlgTest, ALongClosingMessageFitsItsBox) {
    const std::string longMessage =
        "Calculation completed in 12 s\n" + platform::localizedCount("CalcPartialDone", 1);
    const platform::ControlID kButton{platform::kCommandCancel, 1};
    for (const std::string &message : {std::string("Done"), longMessage}) {
        SCOPED_TRACE(message);
        ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
        platform::WindowRef w = ProgWindow;
        const Rect opened = platform::windowBounds(w);
        Rect text{}, button{}, window{};
        int32_t needed = 0;
        platform::setWindowHandler(w, [&](platform::WindowRef win, const platform::WindowEvent &) {
            text = platform::controlBounds(win, kMessage);
            button = platform::controlBounds(win, kButton);
            window = platform::windowBounds(win);
            needed = platform::controlTextHeight(win, kMessage, text.right - text.left);
            return int32_t{noErr};
        });
        platform::inject::command("progressione", platform::fourCharCode("look"));
        platform::inject::escape("progressione");
        ProgDlgClose(message.c_str(), 1);
        EXPECT_GE(needed, 12);
        EXPECT_GE(text.bottom - text.top, needed);
        EXPECT_GE(text.top, 0);
        EXPECT_LE(text.bottom, button.top) << "the message runs under the button";
        EXPECT_LE(button.bottom, window.bottom - window.top) << "the button is out of the window";
        EXPECT_EQ(ProgDlgR.bottom - ProgDlgR.top, opened.bottom - opened.top);
        platform::inject::reset();
    }
}

TEST_F(ProgDlgTest, ReopensWhereTheUserLeftIt) {
    EXPECT_EQ(ProgDlgR.left, -999);
    ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
    platform::setWindowBounds(ProgWindow, Rect{150, 170, 300, 610}); // the user drags it
    ProgDlgClose("", 0);
    EXPECT_EQ(ProgDlgR.left, 170);
    EXPECT_EQ(ProgDlgR.top, 150);
    ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
    const Rect b = platform::windowBounds(ProgWindow);
    EXPECT_EQ(b.left, 170);
    EXPECT_EQ(b.top, 150);
    ProgDlgClose("", 0);
}

// A long operation's own window (no handler of its own, as the optimisation loops have it): its
// close box and Esc are each reported once.
TEST_F(ProgDlgTest, AnOperationsOwnWindowReportsItsCloseBoxAndEsc) {
    EXPECT_EQ(ProgDlgEventEscAndDrag(nullptr), 0);
    for (void (*cancel)() : {+[] { platform::inject::closeBox("progressione"); },
                             +[] { platform::inject::escape("progressione"); }}) {
        platform::WindowRef w = platform::createWindow("progressione");
        ASSERT_NE(w, nullptr);
        platform::showWindow(w);
        EXPECT_EQ(ProgDlgEventEscAndDrag(w), 0);
        cancel();
        EXPECT_EQ(ProgDlgEventEscAndDrag(w), 1);
        EXPECT_EQ(ProgDlgEventEscAndDrag(w), 0);
        EXPECT_EQ(platform::inject::pending(), 0);
        platform::disposeWindow(w);
    }
}

TEST_F(ProgDlgTest, TheProgressInterfaceDrivesTheWindow) {
    {
        ProgDlgProgress p("Calculation");
        ASSERT_TRUE(p.open());
        EXPECT_EQ(platform::windowTitle(ProgWindow), "Calculation");
        p.setStage("Direct light");
        p.setFraction(0.5);
        EXPECT_FALSE(p.cancelRequested());
        EXPECT_EQ(platform::controlValue(ProgWindow, kBar), barWidth() / 2);
        EXPECT_EQ(platform::controlText(ProgWindow, kStage), "Direct light");
        platform::inject::escape("progressione");
        EXPECT_FALSE(p.cancelRequested()); // within the interval
        fakeNow += kProgressPollMs;
        EXPECT_TRUE(p.cancelRequested());
        EXPECT_TRUE(p.cancelRequested());
    }
    EXPECT_EQ(ProgWindow, nullptr); // closed by the destructor
}

TEST(ProgDlgText, TimeLeftInWordsAndRoundedUp) {
    platform::setLanguage(platform::Language::English);
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {-1, ""},
        {0, "About 5 seconds left"},
        {12, "About 15 seconds left"},
        {58, "About 1 minute left"},
        {61, "About 2 minutes left"},
        {3599, "About 1 h 0 min left"},
        {3600, "About 1 h 0 min left"},
        {5000, "About 1 h 24 min left"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgDlgRemainingText(c.seconds), c.text) << c.seconds;
    platform::setLanguage(platform::Language::Italian);
    EXPECT_EQ(ProgDlgRemainingText(61), "Circa 2 minuti rimanenti");
    platform::resetLocalizedStrings();
}

} // namespace
