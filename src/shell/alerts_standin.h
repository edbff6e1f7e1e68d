// Stand-in for the application's alerts until the shell's alert service exists: an alert is not
// shown, its localized key ("Error3", ...) is recorded so that callers and tests can see which
// alert an operation raised. Replace with the real alert service; keep the call sites.
#pragma once

// Records a stop alert with the localized text of key (one OK button).
void StopAlertKey(const char *key);
// Records a note alert with the localized text of key (one OK button).
void NoteAlertKey(const char *key);

// The key of the last alert recorded ("" when none), and how many were recorded since the reset.
const char *LastAlertKey();
int AlertCount();
// Forgets the recorded alerts (test fixtures, new project).
void AlertStandin_Reset();
