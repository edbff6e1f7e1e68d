// Failure reports of the photometric readers: the localized-text key of the alert ("SMErr10" ...),
// the reader's error with its place (the file and the line) and an English message the caller can
// show (the command line prints it): a lead that says what kind of failure it is, then the error's
// message, "The photometric file is damaged: a.ies, line 7: \"abc\" is not a number in range". A failure the
// reader's alert mode shows also goes to the application's stop alert (shell/alerts.h), with the message as
// its detail; silent reads record their reason too, with `shown` 0, so a caller can still tell why.
#pragma once

#include "support/readerror.h"

#include <initializer_list>
#include <string>
#include <string_view>

struct PhotAlert {
    int shown = 0;    // 1 when the reader's alert mode asked for a stop alert
    std::string key;  // localized-text key of the alert, empty when nothing failed
    std::string lead; // what kind of failure, English ("The photometric file is damaged")
    ReadError error;  // what failed and where
    std::string text; // message for people, English: the lead and the error's message
};

// The last failure of a photometric reader (one program thread reads at a time).
extern PhotAlert PhotLastAlert;

// Forgets the last failure (tests, and readers at their start).
void PhotAlert_Reset();
// Records a failure: the key, the message and whether the alert mode shows it (then the stop alert
// is shown). The first record of a read wins, so the root cause is not replaced by a follow-on
// failure.
void PhotAlert_Set(const char *key, const std::string &text, int shown);
// Records a failure with its place: the text is the lead, ": " and the error's message.
void PhotAlert_Fail(const char *key, const char *lead, const ReadError &error, int shown);
// Gives the recorded failure its line, when it has none yet (the text follows).
void PhotAlert_SetLine(std::size_t line);
// Ends a reader's read at a failure already recorded: throws the recorded error, which the
// reader's entry point catches.
[[noreturn]] void PhotAlert_Throw();
// A message joined from its parts, and a number as people read it ("190", "22.5").
std::string PhotMsg(std::initializer_list<std::string_view> parts);
std::string PhotNum(double v);
// A number the reader keeps as a float, as the file wrote it (to a float's precision, so that
// -0.001 is not shown as -0.001000000047).
std::string PhotNumF(float v);
