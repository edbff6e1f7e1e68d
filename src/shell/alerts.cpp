// Alerts by localized key on the platform's message box.
#include "shell/alerts.h"

#include "platform/alertbox.h"
#include "platform/localized.h"

namespace {
std::string lastKey;
std::string lastText;
std::vector<std::string> lastButtons;
int alertCount = 0;
int beepCount = 0;
int cautionAnswer = 0; // 0: ask; 1 or 2: the answer given in advance

void note(const char *key, std::vector<std::string> buttons = {platform::localizedString("OK")}) {
    lastKey = key ? key : "";
    lastButtons = std::move(buttons);
    ++alertCount;
}

int show(platform::AlertKind kind, const char *key, const std::string &detail, const char *cancelKey) {
    note(key, cancelKey ? std::vector<std::string>{platform::localizedString("OK"),
                                                   platform::localizedString(cancelKey)}
                        : std::vector<std::string>{platform::localizedString("OK")});
    lastText = platform::localizedString(key) + (detail.empty() ? "" : "\n" + detail);
    return platform::showAlert(kind, platform::localizedString(key), detail, platform::localizedString("OK"),
                               cancelKey ? platform::localizedString(cancelKey) : std::string());
}
} // namespace

void StopAlertKey(const char *key) {
    show(platform::AlertKind::Stop, key, std::string(), nullptr);
}

void StopAlertKeyDetail(const char *key, const std::string &detail) {
    show(platform::AlertKind::Stop, key, detail, nullptr);
}

void NoteAlertKey(const char *key) {
    show(platform::AlertKind::Note, key, std::string(), nullptr);
}

void NoteAlertKeyDetail(const char *key, const std::string &detail) {
    show(platform::AlertKind::Note, key, detail, nullptr);
}

void NoteAlertKeyParam(const char *key, const std::string &param) {
    NoteAlertKeyParams(key, {param});
}

void NoteAlertKeyParams(const char *key, const std::vector<std::string> &params) {
    NoteAlertKeyParamsDetail(key, params, std::string());
}

void NoteAlertKeyParamsDetail(const char *key, const std::vector<std::string> &params,
                              const std::string &detail) {
    note(key);
    std::string text = platform::localizedString(key);
    for (std::size_t k = 0; k < params.size(); ++k) {
        const std::string mark = "^" + std::to_string(k);
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), params[k]);
    }
    lastText = text + (detail.empty() ? "" : "\n" + detail);
    platform::showAlert(platform::AlertKind::Note, text, detail, platform::localizedString("OK"),
                        std::string());
}

int CautionAlertKey(const char *key, const char *cancelKey) {
    return CautionAlertKeyDetail(key, std::string(), cancelKey);
}

int CautionAlertKeyDetail(const char *key, const std::string &detail, const char *cancelKey) {
    if (cautionAnswer != 0) {
        note(key,
             {platform::localizedString("OK"), platform::localizedString(cancelKey ? cancelKey : "Cancel")});
        return cautionAnswer == 1 ? 1 : 2;
    }
    return show(platform::AlertKind::Caution, key, detail, cancelKey ? cancelKey : "Cancel") == 2 ? 2 : 1;
}

namespace {
int threeButtons(const char *key, const char *okKey, const char *cancelKey, const char *otherKey) {
    const std::string ok = platform::localizedString(okKey), cancel = platform::localizedString(cancelKey),
                      other = platform::localizedString(otherKey);
    note(key, {ok, cancel, other});
    if (cautionAnswer != 0) return cautionAnswer;
    return platform::showAlert3(platform::AlertKind::Caution, platform::localizedString(key), ok, cancel,
                                other);
}
} // namespace

int CautionAlertKey3(const char *key, const char *cancelKey, const char *otherKey) {
    return threeButtons(key, "OK", cancelKey, otherKey);
}

int SaveChangesAlert(const char *key) {
    return threeButtons(key, "Save", "Cancel", "DontSave");
}

void SysBeep() {
    ++beepCount;
    platform::beep();
}

const char *LastAlertKey() {
    return lastKey.c_str();
}
const std::vector<std::string> &LastAlertButtons() {
    return lastButtons;
}
const std::string &LastAlertText() {
    return lastText;
}
int AlertCount() {
    return alertCount;
}
int BeepCount() {
    return beepCount;
}
void Alerts_SetCautionAnswer(int answer) {
    cautionAnswer = (answer >= 1 && answer <= 3) ? answer : 0;
}

void Alerts_Reset() {
    lastKey.clear();
    lastText.clear();
    lastButtons.clear();
    alertCount = 0;
    beepCount = 0;
    cautionAnswer = 0;
}
