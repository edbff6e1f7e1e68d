// Windows and dialogs of the interface files, their controls, command handlers, modal loops,
// custom drawing views and lists. Plain C++: the Qt widgets stay inside the platform layer.
//
// A window is created by name from the interface file "<name>.ui" (Qt Designer format) compiled
// into the program under resources/ui/, or from a folder added with addInterfaceFolder. A control
// is found by a four-character signature and a number: its objectName is the signature, '_' and
// the number ("prog_1", "clup_3"; a signature may hold blanks, "ok  _1"), and the same signature
// may repeat with other numbers. A text property that begins with '@' is a strings-table key
// ("@OK" shows the localized text of "OK").
//
// Commands: a button, check box, radio button or pop-up whose dynamic property "command" holds a
// four-character code delivers that code to the window's handler when the user acts on it; the
// OK and Cancel buttons of a button box deliver 'ok  ' and 'not!' unless they carry their own,
// and are found as the controls of those codes and the number 0.
// The close box and the Esc key deliver a close event. Nothing else closes a window that has a
// handler: the handler decides.
//
// A tab control or slider with a command sends it whenever the person changes it (a slider while
// it is dragged, too); values set by the program send nothing.
//
// Control values follow the old control semantics: a check box is 0 or 1, a radio group (a
// container of radio buttons) and a pop-up count their items from 1, a progress bar, slider or
// spin box holds its number. Texts are UTF-8 at this boundary.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Canvas;
struct ImagePixels;

// A four-character code as one number, its first character in the high byte.
constexpr uint32_t fourCharCode(const char (&s)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3]));
}
// The four characters of a code ("ok  ").
std::string fourCharText(uint32_t code);

inline constexpr uint32_t kCommandOK = fourCharCode("ok  ");
inline constexpr uint32_t kCommandCancel = fourCharCode("not!");

// A control: its signature and its number.
struct ControlID {
    uint32_t signature = 0;
    int32_t id = 0;
};
inline ControlID controlID(const char (&sig)[5], int32_t id) {
    return ControlID{fourCharCode(sig), id};
}

// A window or dialog. Valid from createWindow until disposeWindow.
struct WindowRecord;
using WindowRef = WindowRecord *;

// What reaches a window's handler.
enum class WindowEventKind {
    Command, // a control's command (command, control)
    Close,   // the close box or the Esc key
};
struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Command;
    uint32_t command = 0; // the command code (Command)
    ControlID control;    // the control that sent it; {0, 0} when none
};

// A handler returns noErr when it consumed the event, or eventNotHandledErr to let the standard
// handling go on (a close event not handled hides the window).
inline constexpr int32_t eventNotHandledErr = -9874;
using WindowHandler = std::function<int32_t(WindowRef, const WindowEvent &)>;

// ---- interface files ----

// Adds a folder (a path ending in '/' or not) searched before the compiled-in interface files.
void addInterfaceFolder(const std::string &folder);
// Forgets the added folders.
void clearInterfaceFolders();
// True when windows can be made (a widget application exists).
bool windowsAvailable();
// True when a person can answer a window: windows are available and the display is a real one
// (not the offscreen or minimal platform of tests and headless runs).
bool interactive();

// ---- windows ----

// Creates the window named `name`, hidden. Returns nullptr and sets *status (when given) to
// fnfErr when there is no such interface file, ioErr when it cannot be read or built, paramErr
// when windows are not available.
WindowRef createWindow(const char *name, OSErr *status = nullptr);
// Hides and destroys the window; a modal loop still running on it ends.
void disposeWindow(WindowRef w);
// The name it was created from.
const std::string &windowName(WindowRef w);
// The open window of that name most recently created, or nullptr.
WindowRef findWindow(const char *name);

void showWindow(WindowRef w);
// Makes the window application-modal before it is first shown, so that runModalLoop shows it as it
// is. (Modality changes only when a window is shown: a window already on the screen would have to
// be taken off and mapped again, which a window manager may still be busy placing.)
void setWindowModal(WindowRef w);
void hideWindow(WindowRef w);
bool windowVisible(WindowRef w);
// Brings the window to the front and gives it the keyboard.
void selectWindow(WindowRef w);
// Brings the window to the front without taking the keyboard from the window that has it (a
// progress window): the window manager is never asked to activate it, so that no activation of it
// can arrive after it is gone and leave the keys with nothing. Esc typed in the main window while
// it is shown is its Esc (its close).
void showWindowWithoutKeys(WindowRef w);
// The shown window of showWindowWithoutKeys most recently shown takes an Esc typed in the main
// window: true when one did.
bool escapeToWindowWithoutKeys();
void setWindowTitle(WindowRef w, const std::string &utf8);
std::string windowTitle(WindowRef w);

// The window's structure bounds (frame included) in global coordinates.
Rect windowBounds(WindowRef w);
// Moves and sizes the window so that its structure bounds become r.
void setWindowBounds(WindowRef w, const Rect &r);
// Places the window at the alert position over the main window (over the screen when there is
// none): centred horizontally, a third of the free height from the top.
void placeAtAlertPosition(WindowRef w);

// Installs the window's handler (replacing any earlier one).
void setWindowHandler(WindowRef w, WindowHandler handler);
// Delivers an event to the window's handler as if the user had caused it; returns the handler's
// result (eventNotHandledErr when there is none).
int32_t sendWindowEvent(WindowRef w, const WindowEvent &event);

// True when the close box or Esc reached the window since the last call (which forgets it).
bool takeCloseRequest(WindowRef w);

// Floating palettes: a window marked floating is hidden and shown again by showFloatingWindows
// only. It has no close, minimise or maximise box (nothing would bring it back), and its close
// events and Esc do not hide it: Esc typed in it goes to the main window's queue as the cancel key.
void setWindowFloating(WindowRef w, bool floating);
// Hides every visible floating window (remembering them), or shows again every one it hid,
// wherever they were hidden from, in the order they were marked. Showing waits while the modal
// loop of a window other than the one just ended still runs (a dialog opened from a dialog): the
// outer dialog shows them when it ends.
void showFloatingWindows(bool show);

// ---- modal loops and the event queue ----

// Shows the window application-modal and runs a loop until quitModalLoop (or disposeWindow).
// When no person can answer (see interactive) and the test injector has nothing left for it, the
// window gets a close event instead of waiting, and if the handler ignores that the loop ends.
void runModalLoop(WindowRef w);
// Ends the window's modal loop (also when asked before the loop has started).
void quitModalLoop(WindowRef w);
// True while a modal loop runs on the window.
bool inModalLoop(WindowRef w);
// Serves every pending event without waiting (and applies due test-injector steps).
void processEvents();
// Serves events for up to ms milliseconds, sleeping while there are none.
void waitForEvents(int ms);

// ---- controls ----

bool controlExists(WindowRef w, ControlID c);
int32_t controlValue(WindowRef w, ControlID c);
void setControlValue(WindowRef w, ControlID c, int32_t value);
int32_t controlMinimum(WindowRef w, ControlID c);
int32_t controlMaximum(WindowRef w, ControlID c);
void setControlMinimum(WindowRef w, ControlID c, int32_t value);
// For a pop-up the maximum is its item count: raising it adds empty items, lowering it drops items.
void setControlMaximum(WindowRef w, ControlID c, int32_t value);
// The text of an edit field, label or button title, or a pop-up's chosen item.
std::string controlText(WindowRef w, ControlID c);
void setControlText(WindowRef w, ControlID c, const std::string &utf8);
// Replaces a pop-up's items.
void setPopupItems(WindowRef w, ControlID c, const std::vector<std::string> &items);
std::vector<std::string> popupItems(WindowRef w, ControlID c);
// Gives item i of a pop-up a colour swatch of colours[i] (the palette pop-ups).
void setPopupSwatches(WindowRef w, ControlID c, const std::vector<RGBColor> &colours);
// Item (1-based) of a pop-up offered or greyed out; an item out of range is ignored (false).
void setPopupItemEnabled(WindowRef w, ControlID c, int32_t item, bool enabled);
bool popupItemEnabled(WindowRef w, ControlID c, int32_t item);
void setControlVisible(WindowRef w, ControlID c, bool visible);
bool controlVisible(WindowRef w, ControlID c); // shown on its own account, even in a hidden window
void setControlEnabled(WindowRef w, ControlID c, bool enabled);
bool controlEnabled(WindowRef w, ControlID c);
// The text shown when the mouse rests on the control (also while it is disabled); "" none.
void setControlHelp(WindowRef w, ControlID c, const std::string &utf8);
std::string controlHelp(WindowRef w, ControlID c);
// Bounds in the window's content coordinates.
Rect controlBounds(WindowRef w, ControlID c);
void setControlBounds(WindowRef w, ControlID c, const Rect &r);
// The height in pixels that the control's text takes in its font when its lines are wrapped at
// `width` pixels (a label that wraps its words; any other control shows its text on one line);
// 0 when there is no such control.
int32_t controlTextHeight(WindowRef w, ControlID c, int32_t width);
// Gives an edit field the keyboard focus; with selectAll its whole text is selected.
void setKeyboardFocus(WindowRef w, ControlID c, bool selectAll);
// The selected part of an edit field's text, as character positions [start, end).
void textSelection(WindowRef w, ControlID c, int32_t *start, int32_t *end);

// ---- custom drawing views ----

// Draws a view: the canvas covers the view, bounds is (0, 0, height, width).
using DrawHandler = std::function<void(Canvas &canvas, const Rect &bounds)>;
// Makes the control a drawing view painted by the handler.
void setDrawHandler(WindowRef w, ControlID c, DrawHandler handler);
// Marks the view for redrawing.
void invalidateControl(WindowRef w, ControlID c);
// Runs the view's handler on the given canvas (tests, pictures of a dialog); false without one.
bool drawControlInto(WindowRef w, ControlID c, Canvas &canvas);
// The control as the window system shows it, in device pixels (its size times the screen's device
// pixel ratio); false without the control.
bool grabControl(WindowRef w, ControlID c, ImagePixels *image);

// Presses and releases of the mouse button in a drawing view, in the view's own coordinates, and,
// for a view whose moves are tracked (setViewMouseTracking), the moves over it: Drag while the
// button is held (also outside the view once pressed in it), Hover otherwise.
enum class ViewMouse {
    Down,
    Up,
    Drag,
    Hover,
};
using ViewMouseHandler = std::function<void(WindowRef, ControlID, Point where, ViewMouse)>;
// Reports the view's clicks to handler; with pointingHand the pointer is a pointing hand while it
// is over the view (and the arrow elsewhere).
void setViewMouseHandler(WindowRef w, ControlID c, ViewMouseHandler handler, bool pointingHand);
// Reports the moves of the mouse over the view to its mouse handler as well (Drag and Hover).
void setViewMouseTracking(WindowRef w, ControlID c, bool track);
// The pointer's shape while it is over a view.
enum class ViewCursor {
    Arrow,
    PointingHand,
    ResizeUpDown,
};
void setViewCursor(WindowRef w, ControlID c, ViewCursor cursor);
ViewCursor viewCursor(WindowRef w, ControlID c);

// ---- keyboard shortcuts ----

// A key pressed anywhere in the window with the Command (Control) key held, given as the key's
// name ("Down", "Up", "A" ...), sends command to the window's handler.
void setWindowShortcut(WindowRef w, const std::string &key, uint32_t command);
// The keys that press button c of the window ("Ctrl+S"), as its interface file gives them (or its
// text's mnemonic); empty when none, or when c is no button.
std::string buttonShortcut(WindowRef w, ControlID c);

// ---- lists ----

// What a list tells its owner.
enum class ListMessage {
    SelectionChanged,
    DoubleClick,
};
// Gives the text of one cell: item from 1, property the column's four-character code. Returns 0
// with *out set, or a non-zero code when the item has no such property (the cell stays empty).
using ListDataCallback = std::function<int32_t(int32_t item, uint32_t property, std::string *out)>;
using ListNotifyCallback = std::function<void(WindowRef, ControlID, int32_t item, ListMessage)>;
// Turns a list control (a list, tree or table view) into a list of count items whose cells come
// from data; its columns are the properties (four-character codes) given, in order.
void setListData(WindowRef w, ControlID c, const std::vector<uint32_t> &columns, int32_t count,
                 ListDataCallback data, ListNotifyCallback notify = nullptr);
// Heads the list's columns with these texts (UTF-8, in column order; an empty text keeps the
// heading the property gives), and the heading a column shows (column from 0).
void setListColumnTitles(WindowRef w, ControlID c, const std::vector<std::string> &titles);
std::string listColumnTitle(WindowRef w, ControlID c, int32_t column);
// The number of columns the list shows (0 for a control that is no list or has no data yet).
int32_t listColumnCount(WindowRef w, ControlID c);
int32_t listItemCount(WindowRef w, ControlID c);
// The selected item (from 1), 0 when none.
int32_t listSelectedItem(WindowRef w, ControlID c);
// Selects an item (0 clears the selection) and scrolls it to the middle of the view.
void selectListItem(WindowRef w, ControlID c, int32_t item);
// The text the list shows in a cell of an item (tests).
std::string listCellText(WindowRef w, ControlID c, int32_t item, int32_t column);
// Orders two items by one property (column): true when item1 comes before item2.
using ListCompareCallback = std::function<bool(int32_t item1, int32_t item2, uint32_t property)>;
// Lets the person sort the list by a column (a click on its header) with compare; the items keep
// their numbers, only the rows they are shown in change. Column headers show the localized text of
// the key "list.<property>" when there is one.
void setListCompare(WindowRef w, ControlID c, ListCompareCallback compare);
// Sorts the list by a column (from 0) as a click on its header does.
void sortList(WindowRef w, ControlID c, int32_t column, bool ascending);
// The item shown in a row (from 1, top to bottom); 0 when there is no such row.
int32_t listItemAtRow(WindowRef w, ControlID c, int32_t row);
// Lists whose cells a person may edit: editable tells which (item, property) may be, edited gets
// the new text of a finished edit (a double click is left to the list's notification).
using ListEditableCallback = std::function<bool(int32_t item, uint32_t property)>;
using ListEditedCallback = std::function<void(int32_t item, uint32_t property, const std::string &utf8)>;
void setListEditing(WindowRef w, ControlID c, ListEditableCallback editable, ListEditedCallback edited);

// ---- what a person does (the test injector acts through these) ----

// Clicks a button, check box or radio button (its command follows).
void userPress(WindowRef w, ControlID c);
// Types text into an edit field, replacing what it held.
void userType(WindowRef w, ControlID c, const std::string &utf8);
// Chooses a value as the person would: a check box or radio group is clicked when its value
// differs, a pop-up item is chosen; the control's command follows.
void userChoose(WindowRef w, ControlID c, int32_t value);
// Selects or double-clicks a list item.
void userSelectListItem(WindowRef w, ControlID c, int32_t item, bool doubleClick);
// Selects several items at once (Shift or Ctrl clicks).
void userSelectListItems(WindowRef w, ControlID c, const std::vector<int32_t> &items);
// Edits a cell of an editable list and confirms the edit; false when the cell is not editable.
bool userEditListCell(WindowRef w, ControlID c, int32_t item, int32_t column, const std::string &utf8);
// The close box.
void userClose(WindowRef w);
// Clicks a drawing view at a point of its own coordinates (press and release).
void userClickInControl(WindowRef w, ControlID c, Point where);
// Presses the button at from in a drawing view, moves the mouse to each point of path in turn and
// releases it at the last one (view coordinates); a view not tracking moves sees only the press
// and the release.
void userDragInControl(WindowRef w, ControlID c, Point from, const std::vector<Point> &path);
// Moves the mouse over a drawing view without a button held.
void userHoverInControl(WindowRef w, ControlID c, Point where);

} // namespace platform
