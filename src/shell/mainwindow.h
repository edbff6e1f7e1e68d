// The main window as the view lays it out: the section slider and the two scroll bars (value,
// range, bounds, shown), the view's left margin and the theme's bar sizes, the sizing of the
// window's content, the view rectangles of the two kept ports (AssignRects), the drawing of the
// controls, the options palette's toggles and the coordinate drawer, the window's creation at
// start-up and its frame kept in the preferences at quit. The window's place, size and title are
// declared with the document (shell/document.h), which projects store.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <vector>

// A scroll bar or slider of the main window.
struct ScrollControl {
    int32_t value;
    int32_t minimum;
    int32_t maximum;
    Rect bounds; // in the window's content coordinates
    bool visible;
};
// Hscr and Vscr: the horizontal and vertical scroll bars (-32000 .. 32000, value 384 at
// creation); Sscr: the section slider (0 .. 1000, value 1000 at creation).
extern ScrollControl Hscr, Vscr, Sscr;

extern int32_t LeftEdge;       // left margin of the view rectangle in the window, pixels
extern int32_t kScrollBarSize; // thickness of a scroll bar, pixels
extern int32_t kSliderBarSize; // width of the vertical bar, pixels

// Sizes the main window's content to width x height without an update; its corner stays.
void SizeMainWindow(int32_t width, int32_t height);
// Sets the view rectangle to (LeftEdge, 0) .. (content right - kScrollBarSize, content bottom -
// kScrollBarSize) in content coordinates, applies it to thePort3D0 and thePort3D3 (view port and
// 3D window) and copies the port of the current mode into thePort3D.
void AssignRects();
// The view rectangle, the ports and the bars laid out again for the content as it stands now
// (GrowMainWindow with the content's own size), when there is a main window: a project brings
// the view rectangle of the window it was saved from, and the sizes the window system reports
// while the window is set up are dropped. Entering the result view does it.
void FitViewToWindow();
// Shows the controls' values and places in the window (the window system draws them) and asks
// for a repaint of the view from its cached picture.
void DrawControls();

// The options palette's toggles by control number (71 'fmod' ... 76 'fgrs'): 1 on, 2 off; the
// value last set (0 when never set).
void SetPaletteToggle(int32_t number, int16_t value);
int16_t PaletteToggle(int32_t number);
// The coordinate drawer (a drawer at the main window's right edge); null without window.
extern platform::WindowRef WinDrawer;
// The floating palettes beside the main window: space (view navigation, buttons 51 to 62), options
// (toggles 71 to 76) and elements (creation tools and property dialogs); null without window.
// Their buttons' commands go to AppCommandHandler.
extern platform::WindowRef WinS, WinO, WinE;
// The main window was moved by dx, dy pixels: the palettes elements (WinE), space (WinS) and
// options (WinO), in that order, are moved as far, each only when its frame's new top-left corner
// lies on the display (ScrBound). The caller decides whether they follow (FloatSnap).
void MovePalettes(int32_t dx, int32_t dy);
// Places palettes that have no stored place beside the main window's frame, one under the other
// in a column right of it, else left of it, else at the display's right edge, a further column
// beside the first when one is too short; palettes of the list that are null are left out.
void PlacePalettesBesideMainWindow(const std::vector<platform::WindowRef> &palettes);
// Start-up, once the window has its place (a project opened at start-up may have moved it): the
// palettes that had no stored place are placed beside it again (PlacePalettesBesideMainWindow).
void PlaceNewPalettes();
// Sets the coordinate drawer's result-map controls from ModeMap and its unit label from
// unitActive.
void UpdateDrawer();
// The key filter of the drawer's x, y and z fields (field 1, 2 or 3 is the one typed in): digits,
// backspace, '-', ',' and '.' enter the field (1); Enter and Return leave -3 and Esc -6 for the
// next MainEvent (ReturnKeyed), Tab goes on to the next field (z skipped while points are taken on
// the UCS plane, x after the last) with its text selected, and any other key acts as in the main
// window (KeyCommand); those return 0 and never reach the field.
int32_t uEditTextValidatorFunction(int32_t character, int32_t field = 0);
// Opens the drawer when closed (focus to its x field), closes it when open.
void ToggleDrawer();

// Start-up: reads the display's bounds into ScrBound, creates and shows the main window at the
// place the preferences keep ("G_windw": left, top, right, bottom of its frame), pulled onto the
// display, lays out the view and its controls and titles it as a new project. 0.
int32_t SetUpWindows();
// Reads the main display's bounds (what the window manager leaves to windows) into ScrBound; when
// they changed since they were last read, the palettes whose frame's top-left corner is no longer
// on the display are moved onto it. True when the bounds changed. Start-up reads them here, and
// the event pump again when the program comes back to the front or the display changes.
bool RefreshScreenBounds();
// Pulls a window frame (global coordinates) onto the display ScrBound: a frame whose bottom lies
// below the display starts 20 pixels below the menu bar and ends on the display's last line; one
// wider than the display spans it from 1 to its width - 1.
void PlaceMainWindowOnScreen(Rect *frame);
// Moves the main window down when its frame's top (its title bar, by which the person drags it)
// lies above the display's top: the menu bar and the tool bar stand between the frame's top and
// the content here, so a content top that keeps the title on a display with the menu bar above
// the windows does not keep it here. Nothing without a shown window.
void KeepMainWindowTitleOnDisplay();
// Closes the drawer and the main window (end of the program, tests).
void CloseWindows();
// Quit: writes the main window's frame to "G_windw" (nothing without a window) and the left and
// top of each palette's frame to "G_winsw", "G_winow" and "G_winew".
void WriteWindowPositions();

// ---- the overlay: transient lines over the view ----

// The points of the line a tool is tracking on the overlay, in view pixels; TrackCGLine draws from
// the last one.
extern std::vector<Point> OverlayPoints;
// Lays the transparent overlay over the view (clicks pass through it to the view): noErr, or
// paramErr without main window.
int32_t OverlayCreate();
// Removes the overlay and shows the view without it; nothing when there is none. Every command
// does this first (ActiveCommandClear).
void OverlayDestroy();
// Clears `clear` on the overlay and draws a dashed line from the last of OverlayPoints to pt, both
// shifted by the x and y of thePort3D's eye; nothing without overlay or points.
void TrackCGLine(const Rect *clear, Point pt);

// The controls as created, the palette's toggles off, an 800 x 600 content without title, a
// 1920 x 1080 display.
void MainWindow_Reset();
