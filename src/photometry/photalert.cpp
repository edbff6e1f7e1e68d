// Failure reports of the photometric readers (see photalert.h).
#include "photometry/photalert.h"

#include "shell/alerts.h"
#include "support/strings.h"

PhotAlert PhotLastAlert;

void PhotAlert_Reset() {
    PhotLastAlert = PhotAlert{};
}

void PhotAlert_Set(const char *key, const std::string &text, int shown) {
    if (!PhotLastAlert.key.empty()) return;
    PhotLastAlert.key = key;
    // Messages quote pieces of damaged files; control bytes (a NUL, a line end, an escape) would
    // cut or break the one-line message a caller prints, so they show as '?'.
    PhotLastAlert.text = text;
    for (char &c : PhotLastAlert.text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    PhotLastAlert.shown = shown;
    // The alert the reader's mode asked for: the key's text, with the reader's message under it.
    if (shown) StopAlertKeyDetail(PhotLastAlert.key.c_str(), PhotLastAlert.text);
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
