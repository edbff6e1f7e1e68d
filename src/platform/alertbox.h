// Alerts and the beep on the platform: an application-modal message box with one or two buttons.
// When no person can answer (no windows, or the offscreen and minimal platforms of tests and
// headless runs) an alert is one line on standard error and takes its first button.
#pragma once

#include <string>

namespace platform {

enum class AlertKind {
    Stop,    // a failure: the operation did not happen
    Note,    // information
    Caution, // a question before something that cannot be undone
};

// Shows the alert: text (UTF-8), an optional detail below it, the default button titled okTitle
// and, when cancelTitle is not empty, a second button that also answers Esc. Returns 1 for the
// first button, 2 for the second (the close box counts as the second when there is one).
int showAlert(AlertKind kind, const std::string &text, const std::string &detail, const std::string &okTitle,
              const std::string &cancelTitle);

// The system beep (nothing without a display).
void beep();

} // namespace platform
