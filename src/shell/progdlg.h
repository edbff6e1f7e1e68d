// The application-wide progress window "progressione" and what long operations do around it.
// A long operation hides the floating palettes and disables the menus, opens the window with its
// number of steps, advances it and polls it for cancel after each step, closes it with an optional
// closing message, and shows palettes and menus again:
//
//   ShowHideFloaters(0); ShowHideMenus(0); ProgDlgOpen(steps, title);
//   per step: ProgDlgUpdate(1, counter); if (ProgDlgEvent() == -6) stop;
//   ProgDlgClose(message, wait); ShowHideFloaters(1); ShowHideMenus(1);
//
// ProgDlgProgress does the same for engine loops that report through Progress (support/progress.h).
// Updates and polls cost next to nothing: the window is repainted and the user's events served at
// most every kProgressPollMs milliseconds. The window shows the bar, the counter, the time left and
// a Cancel button; Esc (or Ctrl+.), typed in it or in the main window, the close box and Cancel all
// cancel.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"
#include "support/progress.h"

#include <cstdint>
#include <string>

// The open progress window, nullptr when none.
extern platform::WindowRef ProgWindow;
// The window's structure bounds from its last use; every field -999 until it was first placed.
extern Rect ProgDlgR;
// The bar position in pixels since the window opened, and the pixels of one step.
extern float ProgVal;
extern float ProgStep;

// The code ProgDlgEvent returns when the user cancelled.
inline constexpr int32_t kProgCancel = -6;

// Opens the window titled title (Mac OS Roman text) for the given number of steps (fewer than one
// counts as one). noErr, or the status of creating the window; then no window is open and the
// other calls do nothing.
OSErr ProgDlgOpen(int32_t steps, const char *title);
// Moves the bar by advance steps; with counter >= 0 the counter shows "...counter".
void ProgDlgUpdate(int32_t advance, int32_t counter);
// -6 when the user asked to cancel since the last call (Esc, the close box, Cancel), else 0.
int32_t ProgDlgEvent();
// Shows the closing message (Mac OS Roman) in place of the bar and counter; with a message and wait
// non-zero, waits until the user closes the window or presses Esc. Then keeps the window's bounds
// in ProgDlgR and closes it.
void ProgDlgClose(const char *message, int32_t wait);
// The cancel poll of a long operation's own window: serves pending events and returns 1 when the
// window's close box was clicked or Esc pressed in it since the last poll, else 0.
int32_t ProgDlgEventEscAndDrag(platform::WindowRef window);
// Enables (non-zero) or disables every menu of the menu bar as a whole.
void ShowHideMenus(uint8_t show);
// Shows (non-zero) or hides the elements, options and space palettes.
void ShowHideFloaters(uint8_t show);
// Does nothing.
void printAct();

// The stage text shown above the bar (UTF-8); nothing when no window is open.
void ProgDlgSetStage(const std::string &stage);
// "About 2 min left" in the user's language for a number of seconds; "" for a negative number.
std::string ProgDlgRemainingText(double seconds);
// The time left, in seconds, as the operation itself estimates it (a negative number while it
// cannot tell: nothing is shown). Once given, it replaces the window's own estimate, which
// supposes that the rest goes at the pace of what is done, until the window closes.
void ProgDlgSetTimeLeft(double seconds);

// Closes any open window and forgets the bounds (tests); the clock of the poll interval and of the
// estimate can be replaced (tests).
void ProgDlg_Reset();
void ProgDlg_SetClock(PollThrottle::Clock clock);
// The title the last window opened showed, as the person read it (UTF-8; tests).
const std::string &ProgDlg_LastTitle();

// Progress of an engine loop shown in the progress window: opening it hides the palettes and
// disables the menus, the destructor closes it (with finish's message when given) and brings them
// back.
class ProgDlgProgress final : public Progress {
public:
    // title: UTF-8.
    explicit ProgDlgProgress(const std::string &title);
    ~ProgDlgProgress() override;
    // Closes now with a closing message (UTF-8), waiting for the user when wait is set.
    void finish(const std::string &message, bool wait);
    // The window opened.
    bool open() const { return opened_; }

protected:
    bool poll() override;

private:
    bool opened_ = false;
    bool finished_ = false;
    int32_t shownSteps_ = 0;
};
