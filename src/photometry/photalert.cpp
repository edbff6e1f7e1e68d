// Failure reports of the photometric readers (see photalert.h).
#include "photometry/photalert.h"

#include "shell/alerts.h"
#include "support/strings.h"

#include <utility>

PhotAlert PhotLastAlert;

void PhotAlert_Reset() {
    PhotLastAlert = PhotAlert{};
}

namespace {

void record(const char *key, std::string lead, const ReadError &error, const std::string &text, int shown) {
    if (!PhotLastAlert.key.empty()) return;
    PhotLastAlert.key = key;
    PhotLastAlert.lead = std::move(lead);
    PhotLastAlert.error = error;
    // Messages quote pieces of damaged files; control bytes (a NUL, a line end, an escape) would
    // cut or break the one-line message a caller prints, so they show as '?'.
    PhotLastAlert.text = text;
    for (char &c : PhotLastAlert.text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    PhotLastAlert.shown = shown;
    // The alert the reader's mode asked for: the key's text, with the reader's message under it.
    if (shown) StopAlertKeyDetail(PhotLastAlert.key.c_str(), PhotLastAlert.text);
}

} // namespace

void PhotAlert_Set(const char *key, const std::string &text, int shown) {
    record(key, "", ReadError::InFile("", text), text, shown);
}

void PhotAlert_Fail(const char *key, const char *lead, const ReadError &error, int shown) {
    record(key, lead, error, std::string(lead) + ": " + error.message(), shown);
}

void PhotAlert_SetLine(std::size_t line) {
    if (PhotLastAlert.key.empty() || PhotLastAlert.error.line != 0 || PhotLastAlert.lead.empty()) return;
    PhotLastAlert.error.line = line;
    PhotLastAlert.text = PhotLastAlert.lead + ": " + PhotLastAlert.error.message();
}

void PhotAlert_Throw() {
    throw PhotLastAlert.error;
}

std::string PhotMsg(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out.append(p.data(), p.size());
    return out;
}

std::string PhotNum(double v) {
    return FormatGeneral(v, 10);
}

std::string PhotNumF(float v) {
    constexpr int kFloatDigits = 7;
    return FormatGeneral(v, kFloatDigits);
}
