// Stand-in alert service: records the key of each alert instead of showing it.
#include "shell/alerts_standin.h"

#include <string>

namespace {
std::string lastKey;
int alertCount = 0;
} // namespace

void StopAlertKey(const char *key) {
    lastKey = key ? key : "";
    ++alertCount;
}

void NoteAlertKey(const char *key) {
    StopAlertKey(key);
}

const char *LastAlertKey() {
    return lastKey.c_str();
}
int AlertCount() {
    return alertCount;
}

void AlertStandin_Reset() {
    lastKey.clear();
    alertCount = 0;
}
