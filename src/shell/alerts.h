// The application's alerts by localized key ("Error3", "Error2" ...). Until the alert service
// with its windows exists, an alert is not shown: its key is recorded so that callers and tests
// can see which alert an operation raised, and a caution alert takes a preset answer. The names
// and meanings below are the service's; only the bodies change when it is built.
#pragma once

// Shows a stop alert with the localized text of key (one OK button).
void StopAlertKey(const char *key);
// Shows a note alert with the localized text of key (one OK button).
void NoteAlertKey(const char *key);
// Shows a caution alert with the localized text of key, the default OK button and a cancel button
// titled with the localized text of cancelKey ("No", "Cancel"); 1 for OK, 2 for the cancel button.
int CautionAlertKey(const char *key, const char *cancelKey);
// The system beep.
void SysBeep();

// ---- Test hooks ----

// The key of the last alert recorded ("" when none), and how many were recorded since the reset.
const char *LastAlertKey();
int AlertCount();
// Beeps since the reset.
int BeepCount();
// The answer the next caution alerts take (1 OK by default, 2 the cancel button).
void Alerts_SetCautionAnswer(int answer);
// Forgets the recorded alerts and beeps, answers OK again (test fixtures, new project).
void AlertStandin_Reset();
