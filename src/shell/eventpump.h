// The event pump: one step of reading what the user did in the main window, as a small code for
// the calling loop. The main loop and every interactive tool call MainEvent in their own loops and
// react to its code: they take a point on a click, finish on -3, rebuild their view-dependent
// state on -4 and -5 and abandon on -6. Menu choices dispatched from inside the pump run before
// it returns.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

namespace platform {
struct MainEvent;
}

// Codes of MainEvent (any other non-zero value is a menu choice: menu ID in the high 16 bits,
// item in the low 16 bits).
inline constexpr int32_t kEventClick = -1;       // a click inside the view rectangle
inline constexpr int32_t kEventDoubleClick = -2; // a second click within the double-click time and 4 pixels
inline constexpr int32_t kEventFinish = -3;      // Enter or Return
inline constexpr int32_t kEventViewChanged = -4; // scroll bar, section slider, arrow key, resize
inline constexpr int32_t kEventRepainted = -5;   // the view was repainted from its cached picture
inline constexpr int32_t kEventCancel = -6;      // Esc
inline constexpr int32_t kEventNothing = 0;
inline constexpr int32_t kEventWindow = 1; // a window dragged or a close box clicked

// A code left by the drawer's key filter (-3 or -6), returned by the next MainEvent; 0 none.
extern int32_t ReturnKeyed;
// 1 while the program is in the background: the cursor is left alone.
extern int32_t bkgRunning;

// One step of the pump: shapes the cursor for cursorNumber (0 the arrow, negative the watch,
// 1..23 the tools' cursors), returns a pending ReturnKeyed, else reads at most one event and
// returns its code. When nothing is pending it waits in the window system for the next event
// (the program sleeps while idle); with no main window it returns 0 at once. Once the program is
// quitting (RUNNING 0, whether the step answered the close box or a Quit chosen from the menus
// ran while it waited) it returns -6, as for Esc, so that the loop calling it ends.
int32_t MainEvent(int32_t cursorNumber);

// The cursor for the mouse at `mouse` (view coordinates): the arrow outside the view rectangle;
// inside, cursor 13 when snapping to points (AutoSnap or Option held) finds a visible point within
// 3 pixels, else the cursor asked for.
void TrackCursor(int32_t cursorNumber, Point mouse);

// The keyboard map of the main window (character as the pump knows it: Return 13, Esc 27, the
// arrows 28 to 31 ...).
int32_t KeyCommand(int32_t character);
// A mouse-down in the main window's view: -1, or -2 for a second click within the double-click
// time and 4 pixels of the last one.
int32_t MouseInMainWind(const platform::MainEvent &event);
// Any event that concerns a window part (resize, close box, bars and slider, clicks).
int32_t MouseCommand(const platform::MainEvent &event);

// Waits until the person clicks in the view (sleeping in the window system between events, which
// are read and not dispatched), then discards every event still pending; returns 0. A request to
// end the program (the close box, the end of the session) is not lost: it ends the wait and stays
// queued for the pump; a Quit chosen from the menus meanwhile ends the wait too. With no main
// window nothing can be clicked and it returns 0 at once.
int32_t WaitClick();

// The view point of the last click that MainEvent reported (-1 or -2).
Point LastClickPoint();
// Where the button came up after the last click's press, when the window system has told so by
// now (the press may have been read long after it happened); false while it is held, or for a
// scripted click.
bool LastClickReleasePoint(Point *where);

// No pending code, in the foreground, no last click.
void EventPump_Reset();
