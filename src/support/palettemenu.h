// The palette menu: element colours chosen from a grid of swatches, 36 columns of 10 x 10 pixel
// cells in up to 8 rows, with an information strip along the bottom that names the colour under
// the mouse (index, reflectance, RGB percentages). Item n (1..256) stands for palette entry
// n - 1. The menu bar's colour menu is this grid (PaletteMenu_Install): the platform's menu shows
// the drawing and reports the mouse, this code draws, tracks and names the colours.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Canvas;
}

inline constexpr int32_t kPaletteMenuColumns = 36;
inline constexpr int32_t kPaletteMenuRows = 8;
inline constexpr int32_t kPaletteMenuCell = 10;   // pixels
inline constexpr int32_t kPaletteMenuWidth = 360; // pixels
inline constexpr int32_t kPaletteMenuHeight = 79; // pixels
inline constexpr int32_t kPaletteMenuItems = 256;
// The information strip: from this many pixels right of the left edge, over the bottom 9 pixels.
inline constexpr int32_t kPaletteStripLeft = 40;
inline constexpr int32_t kPaletteStripHeight = 9;

// The item last chosen (1..256) and the item last framed by the highlight.
extern int32_t pltMDEF_selItem;
extern int32_t pltMenuItem;

// The cell of item n (1-based) in a menu whose rectangle is r.
Rect PaletteMenuCell(const Rect &r, int32_t item);
// The swatch of item n: the 8 x 8 square one pixel inside its cell's top-left corner.
Rect PaletteMenuSwatch(const Rect &r, int32_t item);
// The item under pt: 0 outside the menu or inside the information strip; an item past 256 gives
// `current` back.
int32_t PaletteMenuItemAt(const Rect &r, Point pt, int32_t current);
// Tracks the mouse as the menu does: the item under pt becomes the framed one (pltMenuItem) and,
// when it is 1..256, the chosen one (pltMDEF_selItem). Returns it.
int32_t PaletteMenuChoose(const Rect &r, Point pt, int32_t current);
// The menu's rectangle when it pops up with its top-left corner at `where`, moved up and left so
// that it stays inside bounds.
Rect PaletteMenuPopUp(Point where, const Rect &bounds);
// The information line of item n: "#%3ld | r%3.0f | RGB{%3.0f, %3.0f, %3.0f}" with the item
// number, the reflectance (luminance x multLum x 100) and the red, green and blue shares x 100.
std::string PaletteMenuInfo(int32_t item);

// Draws the menu into r: the swatch of every palette colour of `count` (at most 8 rows of 36), a
// 2-pixel red frame round the cell of every item marked(n) says is marked (the current colour),
// and, for hot in 1..256, the highlight frame of its cell (exclusive-or, InvertItem) with its
// information line in the strip, 60 pixels from the left edge on the last pixel row, in the
// monospaced font at 9 points.
void PaletteMenuDraw(platform::Canvas &canvas, const Rect &r, int32_t count,
                     const std::function<bool(int32_t item)> &marked, int32_t hot);
// Makes the menu `menu` of the menu bar the palette grid: 360 x 79, drawn by PaletteMenuDraw with
// the items the menu checks marked, tracked by PaletteMenuChoose and popped up by
// PaletteMenuPopUp. Its items (n for palette entry n - 1) keep their commands.
void PaletteMenu_Install(int32_t menu);
// Makes the colour pop-up c of dialog w the palette grid, as PaletteMenu_Install does for a menu:
// its items (n for palette entry n - 1) drawn as swatches with the pop-up's value, the current
// colour, marked.
void PaletteMenu_InstallPopup(platform::WindowRef w, platform::ControlID c);
