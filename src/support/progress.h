// Progress of a long operation and the user's wish to stop it, as engine loops report and poll
// them (the calculation's passes, the readers of large files). No interface types here: the
// desktop program implements Progress with its progress dialog (shell/progdlg.h), the command line
// with ConsoleProgress or NullProgress.
//
// A loop reports the fraction done and what it is doing whenever it likes; both only store a
// value. It asks cancelRequested() as often as it likes too: between polls that costs one read
// of a monotonic clock, and the implementation's poll (which shows the state and serves the
// user's events) runs at most once every kProgressPollMs milliseconds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The shortest time between two polls of the user, milliseconds.
inline constexpr int64_t kProgressPollMs = 50;

// Milliseconds of a monotonic clock.
int64_t SteadyMilliseconds();

// Lets a poll through at most once per interval: due() is true on its first call and then when at
// least the interval has passed since it was last true. The clock can be replaced (tests).
class PollThrottle {
public:
    using Clock = int64_t (*)();
    explicit PollThrottle(int64_t intervalMs = kProgressPollMs, Clock clock = SteadyMilliseconds)
        : interval_(intervalMs), clock_(clock) {}
    bool due() {
        const int64_t now = clock_();
        if (started_ && now - last_ < interval_) return false;
        started_ = true;
        last_ = now;
        return true;
    }
    // The next due() is true again.
    void reset() { started_ = false; }
    void setClock(Clock clock) { clock_ = clock; }
    int64_t now() const { return clock_(); }

private:
    int64_t interval_;
    Clock clock_;
    int64_t last_ = 0;
    bool started_ = false;
};

// The seconds still to go when the fraction done took elapsedSeconds, assuming the same pace;
// -1 while there is too little to go by (under 2 % done or under one second spent).
double ProgressRemainingSeconds(double fraction, double elapsedSeconds);

class Progress {
public:
    virtual ~Progress() = default;
    Progress() = default;
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The fraction of the whole operation done: clamped to 0..1, NaN counts as 0.
    void setFraction(double fraction);
    // What the operation is doing now, UTF-8 ("Reflection pass 2").
    void setStage(const std::string &stage) { stage_ = stage; }
    double fraction() const { return fraction_; }
    const std::string &stage() const { return stage_; }

    // True once the user asked to stop (it stays true). Polls the user at most every
    // kProgressPollMs milliseconds; in between it answers from the last poll.
    bool cancelRequested();

    // Polls now, whatever the interval: the state reported last is shown (the end of a stage that
    // took less than an interval is not skipped).
    void show();
    // The end of the operation: shows the last state and then the closing message (UTF-8; nothing
    // more when it is empty). Nothing by default.
    virtual void finish(const std::string &message) { (void)message; }

    // Replaces the clock of the poll interval (tests).
    void setClock(PollThrottle::Clock clock) { throttle_.setClock(clock); }

protected:
    // Shows the state and serves the user; true when the user asked to stop.
    virtual bool poll() = 0;

private:
    double fraction_ = 0;
    std::string stage_;
    bool cancelled_ = false;
    PollThrottle throttle_;
};

// Reports nothing and never cancels.
class NullProgress final : public Progress {
protected:
    bool poll() override { return false; }
};

// Writes one line to a stream whenever the stage changes or another tenth of the work is done
// ("Direct light: 40%"), and at the end the closing message as a line of its own; never cancels.
class ConsoleProgress final : public Progress {
public:
    explicit ConsoleProgress(std::FILE *out) : out_(out) {}
    void finish(const std::string &message) override;

protected:
    bool poll() override;

private:
    std::FILE *out_;
    std::string shownStage_;
    int shownTenths_ = -1;
};
