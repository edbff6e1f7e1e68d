// The test injector: what a person would do to the program's windows, queued in advance so that
// dialogs run their modal loops offscreen without anyone at the keyboard. Steps name their window
// by the name it was created from; they are applied in order, each once a window of that name is
// open, whenever events are served (a modal loop's turn, processEvents, the progress dialog's
// poll). A step for a window that is not open waits, and so do the steps after it.
#pragma once

#include "platform/mainwindow.h"
#include "platform/windows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform::inject {

// Types text into an edit field.
void type(const char *window, ControlID c, const std::string &utf8);
// Sets a check box, radio group or pop-up as a click would (its command follows).
void choose(const char *window, ControlID c, int32_t value);
// Clicks a button.
void press(const char *window, ControlID c);
// Delivers a command as if a control without a number had sent it ('ok  ', 'not!').
void command(const char *window, uint32_t code);
// Selects (or double-clicks) a list item.
void selectItem(const char *window, ControlID c, int32_t item, bool doubleClick = false);
// Clicks the close box.
void closeBox(const char *window);
// Presses Esc in the window.
void escape(const char *window);
// Hands the open window to look, as a person looks at it between two steps (a test reads what a
// view draws or what a control shows at that point of the dialog).
void look(const char *window, std::function<void(WindowRef)> look);

// The main window (applied once it exists). Its events are stamped from the injector's own clock,
// never the machine's: each main-window step comes kStepMilliseconds after the one before it, and a
// pause adds its time. Two clicks are as far apart as the steps say, however long the program takes
// between applying them, so queued clicks at one place make a double click on any machine:
// a click at a point of the view (view coordinates) with the modifier keys held,
void clickInView(int16_t h, int16_t v, uint32_t modifiers = 0);
// a press at (h0, v0) dragged to (h1, v1) and released there (from the press on, the mouse is where
// the steps put it: the press's point, then the drag's end while the button is polled),
void dragInView(int16_t h0, int16_t v0, int16_t h1, int16_t v1, uint32_t modifiers = 0);
// the mouse moved to a point of the view without a click,
void moveMouse(int16_t h, int16_t v);
// a key typed in the window (its character as the event pump knows it: Return 13, Esc 27 ...),
void key(int32_t character, uint32_t modifiers = 0);
// a press on a part of a scroll bar or the slider: an arrow or a page area (parts 20 to 23), which
// the platform repeats `repeats` more times before the button comes up, or the thumb dragged to
// value (part 129),
void pressControl(MainControl control, int32_t part, int32_t repeats = 0, int32_t value = 0);
// a resize of the content by the user, or its close box.
void resizeMainWindow(int32_t width, int32_t height);
void closeMainWindow();
// The person waits: the main-window steps after this one are stamped `milliseconds` later (a click
// after a pause longer than the double-click time starts a new click).
void pause(uint32_t milliseconds);
// The time between two main-window steps.
inline constexpr uint32_t kStepMilliseconds = 10;

// Types one key into a control of a window (its character as the event pump knows it), through
// the control's key filter; modifiers: the held keys (kHeldCommand is Control).
void keyInField(const char *window, ControlID c, int32_t character, uint32_t modifiers = 0);

// Steps not yet applied.
int pending();
// True when a queued step names the window.
bool hasStepsFor(const char *window);
// Modal loops ended because nothing was queued for them and nobody could answer.
int starved();
// Forgets the queued steps and the counts; the steps queued after it are stamped a minute later, so
// that no click before the reset makes a double click with one after it.
void reset();

// Applies the due steps (the platform calls this; tests need not).
void applyDue();

namespace detail {
// Counts a modal loop ended for want of steps (the window layer calls this).
void noteStarved();
// The mouse as the steps put it: its place and the places a held button passes through (polls of
// the button take them one by one, then report it released). False while the real mouse counts.
bool injectedMouse(Point *where);
// The main window read an event (the mouse goes to a scripted click's place), or dropped every
// unread one.
void mainEventTaken(const MainEvent &event);
void mainEventsCleared();
bool injectedButtonDown(Point *where);
} // namespace detail

} // namespace platform::inject
