// Alerts by localized key, recorded instead of shown until the alert windows exist.
#include "shell/alerts.h"

#include <string>

namespace {
std::string lastKey;
int alertCount = 0;
int beepCount = 0;
int cautionAnswer = 1;
} // namespace

void StopAlertKey(const char *key) {
    lastKey = key ? key : "";
    ++alertCount;
}

void NoteAlertKey(const char *key) {
    StopAlertKey(key);
}

int CautionAlertKey(const char *key, const char * /*cancelKey*/) {
    StopAlertKey(key);
    return cautionAnswer;
}

void SysBeep() {
    ++beepCount;
}

const char *LastAlertKey() {
    return lastKey.c_str();
}
int AlertCount() {
    return alertCount;
}
int BeepCount() {
    return beepCount;
}
void Alerts_SetCautionAnswer(int answer) {
    cautionAnswer = answer == 2 ? 2 : 1;
}

void AlertStandin_Reset() {
    lastKey.clear();
    alertCount = 0;
    beepCount = 0;
    cautionAnswer = 1;
}
