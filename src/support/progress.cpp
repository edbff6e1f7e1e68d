// Progress reporting and the throttled cancel poll (see progress.h).
#include "support/progress.h"

#include <chrono>
#include <cmath>

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ProgressRemainingSeconds(double fraction, double elapsedSeconds) {
    constexpr double kLeastFraction = 0.02;
    constexpr double kLeastSeconds = 1.0;
    if (!(fraction >= kLeastFraction) || !(elapsedSeconds >= kLeastSeconds) || !std::isfinite(elapsedSeconds))
        return -1;
    if (fraction >= 1) return 0;
    return elapsedSeconds * (1 - fraction) / fraction;
}

void Progress::setFraction(double fraction) {
    if (!(fraction > 0)) fraction = 0; // NaN too
    fraction_ = fraction > 1 ? 1 : fraction;
}

bool Progress::cancelRequested() {
    if (!cancelled_ && throttle_.due() && poll()) cancelled_ = true;
    return cancelled_;
}

void Progress::show() {
    throttle_.reset();
    cancelRequested();
}

void ConsoleProgress::finish(const std::string &message) {
    show();
    if (message.empty()) return;
    std::fprintf(out_, "%s\n", message.c_str());
    std::fflush(out_);
}

bool ConsoleProgress::poll() {
    // A hair added so that 0.3 counts as three tenths despite its binary form.
    const int tenths = static_cast<int>(std::floor(fraction() * 10 + 1e-9));
    if (stage() == shownStage_ && tenths == shownTenths_) return false;
    shownStage_ = stage();
    shownTenths_ = tenths;
    // Whole percent as an integer: no locale-dependent formatting of numbers.
    const long percent = std::lround(fraction() * 100);
    if (stage().empty())
        std::fprintf(out_, "%ld%%\n", percent);
    else
        std::fprintf(out_, "%s: %ld%%\n", stage().c_str(), percent);
    std::fflush(out_);
    return false;
}
