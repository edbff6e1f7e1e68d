// The desktop program's main window: the view (a drawing area that shows the picture the shell
// paints into it), the two scroll bars and the section slider, its frame on the display, its title
// and its menus as a whole; and the queue of what the user does in it (clicks in the view, keys,
// bar and slider moves, resizes, close box, repaints), which the shell's event pump reads.
//
// The window is built from the interface file "MainWindow" when it has one; controls are placed
// by the shell (content coordinates), so the layout rules live in one place, the shell's.
#pragma once

#include "platform/image.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Canvas;
class RasterCanvas;

// Creates and shows the main window with the given UTF-8 title. Needs a Gui application. A second
// call shows the existing window again with the new title. With a frame (structure bounds, the
// window manager's frame included), the window is given it before it is shown, so that it appears
// there at once and stands exactly there at that size once the window manager has framed it.
void showMainWindow(const std::string &title, const std::optional<Rect> &frame = std::nullopt);
// True while the main window exists.
bool mainWindowExists();
// Hides the main window or shows it again as it was (while another window stands in for it).
void setMainWindowVisible(bool visible);
bool mainWindowVisible();
// Closes and destroys the main window (the queue is emptied).
void destroyMainWindow();
// Sets the title (UTF-8).
void setMainWindowTitle(const std::string &title);

// The main window's structure bounds (frame included) in global coordinates; false when it is not
// shown.
bool mainWindowFrame(Rect *frame);
// The same, also while the window is hidden by setMainWindowVisible(false): then the structure
// bounds it had when it was hidden. False when there is no window or it was never shown.
bool mainWindowStructure(Rect *frame);
// The widths of the window manager's frame round the main window (the last ones reported while it
// is hidden); false when it has no frame.
bool mainWindowFrameMargins(int32_t *left, int32_t *top, int32_t *right, int32_t *bottom);
// Waits, serving events, until the window manager has put its frame round the shown main window,
// at most ms milliseconds: true when it is framed. False at once on a display no person sees
// (offscreen), where no frame comes.
bool waitForMainWindowFrame(int ms);
// The content area: its top-left corner in global coordinates and its size; false without window.
bool mainWindowContent(Point *topLeft, int32_t *width, int32_t *height);
// Moves the content's top-left corner to topLeft (global) and sizes the content to width x height.
void placeMainWindow(Point topLeft, int32_t width, int32_t height);
// Moves the window so that its structure bounds start at (left, top) and sizes it so that they end
// at (right, bottom).
void setMainWindowFrame(const Rect &frame);
// Bounds of the main display, and the height of a menu bar above the content (0 when the menu bar
// is inside the window, as on Linux desktops).
Rect mainScreenBounds();
int16_t menuBarHeight();

// Enables (true) or disables every menu of the main window's menu bar as a whole.
void setMenusEnabled(bool enabled);
// False while setMenusEnabled(false) is in force.
bool menusEnabled();

// ---- the view and the controls ----

// The controls of the main window.
enum class MainControl { HorizontalBar = 1, VerticalBar = 2, SectionSlider = 3 };
// Places a control (content coordinates) and sets its range and value; no event follows.
void setMainControl(MainControl which, const Rect &bounds, int32_t value, int32_t minimum, int32_t maximum,
                    bool visible);
// Places the view (content coordinates).
void setMainViewRect(const Rect &bounds);
// Thickness of the platform's scroll bars, pixels.
int32_t scrollBarThickness();

// What paints the view: called with a canvas of the view's size (view coordinates start at the
// view's top-left corner, (0, 0)) made ready for drawing; it draws the shell's picture.
using MainViewPainter = std::function<void(RasterCanvas &canvas)>;
void setMainViewPainter(MainViewPainter painter);
// Asks for a repaint of the view (an update event follows when the window system repaints): the
// painter draws the picture anew. Repaints the window system asks for by itself (the window
// uncovered or moved) show the pixels painted last while the view keeps its size.
void invalidateMainView();
// The whole window as the window system shows it (menu bar, view, controls), in the window's
// device pixels, with the view's top-left corner in it; false without window.
// deviceRatio (when given) receives the device pixels per window pixel.
bool grabMainWindow(ImagePixels *image, int32_t *viewLeft, int32_t *viewTop, double *deviceRatio = nullptr);
// The view's pixels as last painted, in device pixels (the view's size times the screen's device
// pixel ratio), and the view's size in its own pixels; false before the view was painted.
bool mainViewPixels(ImagePixels *image, int32_t *viewWidth, int32_t *viewHeight);
// The titles of the menu bar's menus, in order (UTF-8); empty without window or menu bar.
std::vector<std::string> mainMenuTitles();
// Paints the view now into a canvas of its size, as a repaint would, and returns its pixels
// (tests, pictures of the window); false without window.
bool grabMainView(RasterCanvas &canvas);

// The mouse position in view coordinates; false without window.
bool mainViewMouse(Point *mouse);
// True while the mouse button is held, with the mouse position in view coordinates, as the events
// served so far tell; a loop that follows a drag waits with trackViewButton, which serves the
// window system (the button's release is only seen then).
bool mainViewButtonDown(Point *mouse);
// Where the left button came up after press number `press` of the view (MainEvent::press), in
// view coordinates, when the window system has told so by now; false while that press lasts (or
// for a scripted press).
bool mainViewReleasePoint(uint32_t press, Point *where);
// The cursor over the view: 0 the arrow, a negative number the watch, 13 the cursor over a point,
// any other number a tool's cross-hair.
void setMainViewCursor(int32_t cursor);

// ---- drawing on the view outside a paint ----
// While no canvas of its own is current, what the program draws (the selection highlight, rubber
// bands, the prompt strip, point marks, elements drawn straight onto the view) goes to the view's
// feedback canvas (it is the window canvas of platform/canvas.h while the window exists): the
// inverting drawing (xor pen, invert calls) inverts the view's pixels where it falls, so that
// drawing it again removes it, and the rest covers them. Each paint shows the view's picture with
// the feedback over it; the feedback stays until it is cleared (the view drawn anew).

// The feedback canvas, in view coordinates at the view's size; null without window.
Canvas *mainViewFeedback();
bool isMainViewFeedback(const Canvas &canvas);
// Clears the feedback: the view shows its picture alone again.
void clearMainViewFeedback();
// True when something was drawn on the feedback since it was last cleared.
bool mainViewFeedbackDrawn();
// The view as it is shown: the pixels painted last with the feedback over them (device pixels),
// and the view's size; false before the view was painted.
bool mainViewShownPixels(ImagePixels *image, int32_t *viewWidth, int32_t *viewHeight);

// ---- the overlay: transient lines drawn over the view ----

// Lays a transparent layer exactly over the view, through which clicks pass to the view; what is
// drawn on it shows over the picture without changing it. True when it exists (created or already
// there); false without main window.
bool createViewOverlay();
// Removes the layer and repaints the view; nothing when there is none.
void destroyViewOverlay();
bool viewOverlayExists();
// Clears a rectangle of the layer (view coordinates) back to transparent.
void clearViewOverlay(const Rect &r);
// Strokes a 1-pixel dashed line (4 pixels on, 4 off, starting with a dash) in black between two
// points in view coordinates.
void dashedLineOnViewOverlay(double h0, double v0, double h1, double v1);
// The layer's pixel (h, v): true and its colour when something is drawn there, false when it is
// transparent or there is no layer.
bool viewOverlayPixel(int h, int v, RGBColor *colour);

// ---- windows docked to the main window ----

// The main window's toolbar button (a button in a bar along the window's top): its text, its
// tooltip and what a click on it does (called while the window system's events are served). A
// second call replaces the first; nothing without main window.
void setMainToolbarButton(const std::string &text, const std::string &tip, std::function<void()> clicked);

// Puts a window made from an interface file (createWindow) into a drawer at the main window's right
// edge, closed; false without main window. Esc typed anywhere in the drawer is the main window's
// cancel key (as in a palette): the drawer is never closed by a key.
bool dockWindow(WindowRef w);
// Opens or closes the drawer of a docked window; whether it is open.
void setDockOpen(WindowRef w, bool open);
bool dockOpen(WindowRef w);

// The key filter of a text field: called with the key's character (as in MainEvent.character)
// before the field sees it; false swallows the key.
using FieldKeyFilter = std::function<bool(int32_t character)>;
void setFieldKeyFilter(WindowRef w, ControlID c, FieldKeyFilter filter);
// Gives a text field the keyboard focus with its whole text selected.
void focusField(WindowRef w, ControlID c);
// Takes the keyboard focus from the window's fields and gives it to the main view.
void dropFieldFocus(WindowRef w);

// ---- the event queue ----

enum class MainEventKind {
    None,
    MouseDown, // a click in the view (where: view coordinates)
    KeyDown,   // a key typed in the window (character, modifiers)
    Update,    // the view was repainted from its picture with the drawing over it lost
    Resized,   // the content was resized by the user (width, height)
    Control,   // a scroll bar or the slider moved (control, value)
    Close,     // the close box
    Menu,      // a menu choice (menu: ID in the high 16 bits, item in the low 16 bits)
    Drop,      // a file dropped on the view (path: the first dropped file)
    Quit,      // the desktop asks the program to end (the session ends)
    Moved,     // the person moved the window (dx, dy: how far its frame went)
    Suspend,   // the program went to the background (another program's window became active)
    Resume,    // the program came back to the front
    Screen,    // a display was added or removed, or its bounds changed
};
// Modifier bits of an event, the bits of the keyboard state (platform/keyboard.h).
struct MainEvent {
    MainEventKind kind = MainEventKind::None;
    Point where{0, 0}; // view coordinates
    // MouseDown: the window system took the press for the second click of a double click (it
    // reports that press only as such).
    bool doubleClick = false;
    uint32_t when = 0;      // milliseconds since the start of the program
    uint32_t modifiers = 0; // the keyboard state's word 1 when the event happened
    int32_t character = 0;  // KeyDown: the character (Return 13, Enter 3, Esc 27, arrows 28..31)
    MainControl control = MainControl::HorizontalBar;
    int32_t value = 0; // Control: the new value
    // Control: the part pressed: 20 up or left arrow, 21 down or right arrow, 22 and 23 the page
    // areas before and after the thumb, one event per step while held (the control keeps its
    // value: the shell moves it), then 0 when the button comes up; 129 the thumb or any other
    // change of the value (value).
    int32_t part = 129;
    int32_t width = 0, height = 0; // Resized: the new content size
    int32_t dx = 0, dy = 0;        // Moved: the offset, pixels (right and down positive)
    int32_t menu = 0;              // Menu: the choice
    uint32_t press = 0;            // MouseDown: the view's presses counted from 1 (0: scripted)
    std::string path;              // Drop: the file (UTF-8 POSIX path)
};

// Appends an event to the queue (the widgets, the menus and the injector feed it). A new size that
// follows another at the end of the queue takes its place; a move that follows another is added
// to it.
void postMainEvent(const MainEvent &event);
// Takes the oldest queued event. Serves what the window system has pending and the injector's due
// steps; with wait and nothing queued, sleeps in the window system once until something happens
// (no busy wait). False when no event was queued.
bool takeMainEvent(MainEvent *event, bool wait);
// Drops every queued event.
void clearMainEvents();
// True when an event waits in the queue.
bool mainEventQueued();
// Milliseconds since the start of the program, the clock of the events.
uint32_t eventClock();
// The platform's double-click time, milliseconds.
uint32_t doubleClickTime();

} // namespace platform
