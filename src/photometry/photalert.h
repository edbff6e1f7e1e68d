// Failure reports of the photometric readers: the localized-text key of the alert ("SMErr10" ...)
// and an English message the caller can show (the command line prints it). A failure the reader's
// alert mode shows also goes to the application's stop alert (shell/alerts.h), with the message as
// its detail; silent reads record their reason too, with `shown` 0, so a caller can still tell why.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

struct PhotAlert {
    int shown = 0;    // 1 when the reader's alert mode asked for a stop alert
    std::string key;  // localized-text key of the alert, empty when nothing failed
    std::string text; // message for people, English
};

// The last failure of a photometric reader (one program thread reads at a time).
extern PhotAlert PhotLastAlert;

// Forgets the last failure (tests, and readers at their start).
void PhotAlert_Reset();
// Records a failure: the key, the message and whether the alert mode shows it (then the stop alert
// is shown). The first record of a read wins, so the root cause is not replaced by a follow-on
// failure.
void PhotAlert_Set(const char *key, const std::string &text, int shown);
// A message joined from its parts, and a number as people read it ("190", "22.5").
std::string PhotMsg(std::initializer_list<std::string_view> parts);
std::string PhotNum(double v);
