// Failure reports of the photometric readers (see photalert.h).
#include "photometry/photalert.h"

PhotAlert PhotLastAlert;

void PhotAlert_Reset() {
    PhotLastAlert = PhotAlert{};
}

void PhotAlert_Set(const char *key, const std::string &text, int shown) {
    if (!PhotLastAlert.key.empty()) return;
    PhotLastAlert.key = key;
    PhotLastAlert.text = text;
    PhotLastAlert.shown = shown;
}
