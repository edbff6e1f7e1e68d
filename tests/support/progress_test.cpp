// Tests of the engine-side progress interface: the poll interval, the time-left arithmetic, the
// clamping of fractions and the console report.
#include "support/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

class CountingProgress final : public Progress {
public:
    int polls = 0;
    bool answer = false;

protected:
    bool poll() override {
        ++polls;
        return answer;
    }
};

TEST(Progress, ThePollRunsAtMostOncePerInterval) {
    fakeNow = 1000;
    CountingProgress p;
    p.setClock(fakeClock);
    for (int k = 0; k < 1000; ++k)
        EXPECT_FALSE(p.cancelRequested());
    EXPECT_EQ(p.polls, 1); // the first call polls, the others fall within the interval
    fakeNow += kProgressPollMs - 1;
    p.cancelRequested();
    EXPECT_EQ(p.polls, 1);
    fakeNow += 1;
    p.cancelRequested();
    EXPECT_EQ(p.polls, 2);

    // A cancel stays, and the user is not polled again.
    p.answer = true;
    fakeNow += kProgressPollMs;
    EXPECT_TRUE(p.cancelRequested());
    p.answer = false;
    fakeNow += kProgressPollMs;
    EXPECT_TRUE(p.cancelRequested());
    EXPECT_EQ(p.polls, 3);
}

TEST(Progress, FractionsAreClampedAndTimeLeftNeedsEnoughToGoBy) {
    NullProgress p;
    const struct { double in, out; } fractions[] = {{0.25, 0.25}, {-1, 0}, {2, 1}, {NAN, 0}, {INFINITY, 1}};
    for (const auto &c : fractions) {
        p.setFraction(c.in);
        EXPECT_EQ(p.fraction(), c.out) << c.in;
    }
    EXPECT_FALSE(p.cancelRequested());

    const struct {
        double fraction, elapsed, left;
    } cases[] = {
        {0.25, 10, 30},  // a quarter in 10 s: 30 s to go
        {0.5, 60, 60},   // half way
        {1.0, 60, 0},    // done
        {0.01, 100, -1}, // too little done to say
        {0.5, 0.5, -1},  // too little time spent
        {NAN, 10, -1},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ProgressRemainingSeconds(c.fraction, c.elapsed), c.left)
            << c.fraction << " " << c.elapsed;
}

// What a console progress on the fake clock, stage "Direct light", writes while `drive` runs it.
template <class Drive> std::string ConsoleText(Drive drive) {
    std::FILE *out = std::tmpfile();
    if (out == nullptr) return "no temporary file";
    {
        fakeNow = 0;
        ConsoleProgress p(out);
        p.setClock(fakeClock);
        p.setStage("Direct light");
        drive(p);
    }
    std::rewind(out);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out) != nullptr)
        text += buf;
    std::fclose(out);
    return text;
}

TEST(Progress, TheConsoleReportWritesStagesAndTenths) {
    const std::string text = ConsoleText([](ConsoleProgress &p) {
        for (int k = 0; k <= 20; ++k) {
            p.setFraction(k / 20.0);
            fakeNow += kProgressPollMs;
            EXPECT_FALSE(p.cancelRequested());
        }
    });
    EXPECT_EQ(text.find("Direct light: 0%\n"), 0u) << text;
    EXPECT_NE(text.find("Direct light: 50%\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Direct light: 100%\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Direct light: 55%"), std::string::npos) << text; // one line a tenth
}

TEST(Progress, TheConsoleShowsTheEndOfAShortStageAndAClosingLine) {
    const std::string text = ConsoleText([](ConsoleProgress &p) {
        EXPECT_FALSE(p.cancelRequested());
        // The stage ends within one poll interval: a poll now is throttled, show() is not.
        p.setFraction(1.0);
        EXPECT_FALSE(p.cancelRequested());
        p.show();
        p.finish("Calculation completed in 0h 0' 0.1\"");
    });
    EXPECT_EQ(text, "Direct light: 0%\nDirect light: 100%\nCalculation completed in 0h 0' 0.1\"\n");
}

} // namespace
