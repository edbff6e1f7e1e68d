// The application's alerts by localized key ("Error3", "Error2" ...) and the system beep. An
// alert shows the text of its key from the strings tables in an application-modal message box;
// when nobody can answer (the command line, the offscreen platform of tests) it is one line on
// standard error and takes its first button. Every alert and beep is also counted and its key
// kept, so that callers and tests can see what an operation raised, and tests can give the
// answer of caution alerts in advance.
#pragma once

#include <string>
#include <vector>

// Shows a stop alert with the localized text of key (one OK button).
void StopAlertKey(const char *key);
// The same with a detail line under the key's text (the file concerned, the reader's reason).
void StopAlertKeyDetail(const char *key, const std::string &detail);
// Shows a note alert with the localized text of key (one OK button).
void NoteAlertKey(const char *key);
// The same with a detail line under the key's text.
void NoteAlertKeyDetail(const char *key, const std::string &detail);
// The same with "^0" in the key's text replaced by param (UTF-8).
void NoteAlertKeyParam(const char *key, const std::string &param);
// The same with "^0", "^1" ... replaced by the params in order (the text is never a format).
void NoteAlertKeyParams(const char *key, const std::vector<std::string> &params);
// The same with a detail under the text (several lines allowed).
void NoteAlertKeyParamsDetail(const char *key, const std::vector<std::string> &params,
                              const std::string &detail);
// Shows a caution alert with the localized text of key, the default OK button and a cancel button
// titled with the localized text of cancelKey ("No", "Cancel"); 1 for OK, 2 for the cancel button.
int CautionAlertKey(const char *key, const char *cancelKey);
// The same with a detail under the key's text.
int CautionAlertKeyDetail(const char *key, const std::string &detail, const char *cancelKey);
// The same with a third button titled with the localized text of otherKey; 3 for it.
int CautionAlertKey3(const char *key, const char *cancelKey, const char *otherKey);
// The question before changes not saved would be lost (key: its text): the buttons "Save" (the
// default), "Cancel" (also Esc and the close box) and "Don't Save"; 1 save, 2 cancel, 3 do not
// save. An answer given in advance (Alerts_SetCautionAnswer) is taken as it is.
int SaveChangesAlert(const char *key);
// The system beep.
void SysBeep();

// ---- Test hooks ----

// The key of the last alert ("" when none), and how many alerts there were since the reset.
const char *LastAlertKey();
// The titles of the last alert's buttons, the default one first (also when the answer was given
// in advance).
const std::vector<std::string> &LastAlertButtons();
// The text and the detail of the last alert as shown, one after the other ("" when none).
const std::string &LastAlertText();
int AlertCount();
// Beeps since the reset.
int BeepCount();
// The answer the next caution alerts take without being shown (1 OK, 2 the cancel button, 3 the
// third button of a three-button alert, which a two-button one takes as 2); 0 shows them again.
void Alerts_SetCautionAnswer(int answer);
// Forgets the alerts and beeps counted and the answer given in advance (test fixtures).
void Alerts_Reset();
