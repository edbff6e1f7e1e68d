// The main window as the view lays it out: the section slider and the two scroll bars (value,
// range, bounds, shown), the view's left margin and the theme's bar sizes, the sizing of the
// window's content, the view rectangles of the two kept ports (AssignRects), the drawing of the
// controls, the options palette's toggles and the coordinate drawer. The window's place and size
// are the document's (shell/document.h).
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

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
// Draws the window's controls (the window system draws them: nothing to do here).
void DrawControls();

// The options palette's toggles by control number (71 'fmod' ... 76 'fgrs').
void SetPaletteToggle(int32_t number, int16_t value);
// Sets the coordinate drawer's result-map controls from ModeMap.
void UpdateDrawer();

// The controls as created, the palette's toggles off.
void MainWindow_Reset();
