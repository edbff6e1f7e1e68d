// The palette menu's geometry, mouse tracking and information line.
#include "support/palettemenu.h"

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/menubar.h"
#include "platform/popupgrid.h"
#include "shell/globals.h"
#include "support/colour.h"

#include <algorithm>
#include <cmath>
#include <string>

// Both start at 0, which is no item. PaletteMenuChoose writes them for the menu bar's grid and for
// the pop-ups alike, so they do not tell which grid was used last.
int32_t pltMDEF_selItem = 0;
int32_t pltMenuItem = 0;

namespace {

// Rect fields are 16-bit, so a coordinate past the range sticks at the limit instead of wrapping
// to the opposite side.
int16_t px(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// A number as "%3.0f" prints it (rounded to nearest, ties to even, at least three characters),
// without the C library's locale.
std::string field3(double v) {
    const auto n = static_cast<long long>(std::nearbyint(v));
    std::string s = std::to_string(n);
    // 7 becomes "  7"; a number of three or more characters is left whole, so the line can grow
    // wider.
    if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
    return s;
}

} // namespace

// Items count from 1, hence the item - 1: item 38 gives 37, which is row 1, column 1, so its cell
// starts 10 pixels down and 10 across.
Rect PaletteMenuCell(const Rect &r, int32_t item) {
    const int32_t row = (item - 1) / kPaletteMenuColumns;
    const int32_t column = (item - 1) % kPaletteMenuColumns;
    const int32_t top = r.top + kPaletteMenuCell * row;
    const int32_t left = r.left + kPaletteMenuCell * column;
    return Rect{px(top), px(left), px(top + kPaletteMenuCell), px(left + kPaletteMenuCell)};
}

Rect PaletteMenuSwatch(const Rect &r, int32_t item) {
    const Rect cell = PaletteMenuCell(r, item);
    return Rect{px(cell.top + 1), px(cell.left + 1), px(cell.top + 9), px(cell.left + 9)};
}

int32_t PaletteMenuItemAt(const Rect &r, Point pt, int32_t current) {
    const bool inside = pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
    // In a 360 x 79 menu the strip starts at row 7, column 4. Items 253 to 256 fill columns 0 to 3
    // of that row, so the strip hides no item.
    const bool inStrip = pt.v >= r.bottom - kPaletteStripHeight && pt.h >= r.left + kPaletteStripLeft;
    if (!inside || inStrip) return 0;
    const int32_t row = (pt.v - r.top) / kPaletteMenuCell;
    const int32_t column = (pt.h - r.left) / kPaletteMenuCell;
    const int32_t item = row * kPaletteMenuColumns + column + 1;
    // At the standard size the strip already covers the cells past 256; this case needs a larger
    // rectangle.
    return item > kPaletteMenuItems ? current : item;
}

int32_t PaletteMenuChoose(const Rect &r, Point pt, int32_t current) {
    const int32_t item = PaletteMenuItemAt(r, pt, current);
    pltMenuItem = item;
    // An item of 0 clears the framed item above but leaves the last chosen one standing. The test
    // also covers `current`, which can come back unchanged with any value.
    if (item >= 1 && item <= kPaletteMenuItems) pltMDEF_selItem = item;
    return item;
}

Rect PaletteMenuPopUp(Point where, const Rect &bounds) {
    int32_t top = where.v;
    int32_t left = where.h;
    // The overshoot is taken off: with where.v = 750 and a bottom of 768, 829 passes it by 61, so
    // top becomes 689.
    if (top + kPaletteMenuHeight > bounds.bottom) top -= top + kPaletteMenuHeight - bounds.bottom;
    if (left + kPaletteMenuWidth > bounds.right) left -= left + kPaletteMenuWidth - bounds.right;
    return Rect{px(top), px(left), px(top + kPaletteMenuHeight), px(left + kPaletteMenuWidth)};
}

std::string PaletteMenuInfo(int32_t item) {
    // Only the palette index is held to 0..255; the text shows the item number as it was passed.
    const int32_t index = std::clamp(item, 1, kPaletteMenuItems) - 1;
    CGDC c{};
    RGB2CGDC(&PaletR[index], &c);
    const double reflectance = static_cast<double>(CGDCLuminance(c.r, c.g, c.b)) * multLum * 100.0;
    return "#" + field3(item) + " | r" + field3(reflectance) + " | RGB{" + field3(c.r * 100.0) + ", " +
           field3(c.g * 100.0) + ", " + field3(c.b * 100.0) + "}";
}

void PaletteMenuDraw(platform::Canvas &canvas, const Rect &r, int32_t count,
                     const std::function<bool(int32_t item)> &marked, int32_t hot) {
    const int32_t items =
        std::clamp(count, 0, std::min(kPaletteMenuItems, kPaletteMenuRows * kPaletteMenuColumns));
    canvas.penNormal();
    for (int32_t n = 1; n <= items; ++n) {
        canvas.foreColor(PaletR[n - 1]);
        canvas.paintRect(PaletteMenuSwatch(r, n));
        // An empty `marked` means no marks; calling an empty std::function would throw.
        if (marked && marked(n)) {
            canvas.foreColor(RGBColor{0xFFFF, 0, 0});
            canvas.penSize(2, 2);
            canvas.frameRect(PaletteMenuCell(r, n));
            // The 2-pixel pen must not carry over to the highlight frame below.
            canvas.penNormal();
        }
    }
    canvas.foreColor(RGBColor{0, 0, 0});
    // Without a highlighted item the strip is not drawn and the font is not changed.
    if (hot < 1 || hot > kPaletteMenuItems) return;
    // The highlight: the cell framed in exclusive-or mode.
    canvas.penMode(platform::PenMode::Xor);
    canvas.frameRect(PaletteMenuCell(r, hot));
    canvas.penNormal();
    const Rect strip{static_cast<int16_t>(r.bottom - kPaletteStripHeight),
                     static_cast<int16_t>(r.left + kPaletteStripLeft), r.bottom, r.right};
    // The strip is cleared first so that the text of the previously highlighted item does not show
    // through.
    canvas.eraseRect(strip);
    canvas.textFont(platform::kMonacoFont);
    canvas.textSize(9);
    canvas.moveTo(r.left + 60, r.bottom - 1);
    canvas.drawText(PaletteMenuInfo(hot));
    canvas.textFont(platform::kSystemFont);
    canvas.textSize(12);
}

namespace {

// The grid's size, tracking and placing; drawing is the caller's.
platform::MenuGrid paletteGrid() {
    platform::MenuGrid grid;
    grid.width = kPaletteMenuWidth;
    grid.height = kPaletteMenuHeight;
    grid.choose = [](const Rect &bounds, Point where, int32_t current) {
        return PaletteMenuChoose(bounds, where, current);
    };
    grid.place = [](Point where, const Rect &screen) { return PaletteMenuPopUp(where, screen); };
    return grid;
}

} // namespace

void PaletteMenu_InstallPopup(platform::WindowRef w, platform::ControlID c) {
    platform::MenuGrid grid = paletteGrid();
    // The handles are captured by value because the grid keeps this callable after the function
    // returns. Item count and value are read at each drawing, so the mark follows the pop-up's
    // current value.
    grid.draw = [w, c](platform::Canvas &canvas, const Rect &bounds, int32_t hot) {
        const auto count = static_cast<int32_t>(platform::popupItems(w, c).size());
        const int32_t value = platform::controlValue(w, c);
        PaletteMenuDraw(
            canvas, bounds, std::min(count, kPaletteMenuItems),
            [value](int32_t item) { return item == value; }, hot);
    };
    platform::setPopupGrid(w, c, std::move(grid));
}

void PaletteMenu_Install(int32_t menu) {
    platform::MenuGrid grid;
    grid.width = kPaletteMenuWidth;
    grid.height = kPaletteMenuHeight;
    // Marks come from the menu's check marks, so several cells can be framed at once, unlike the
    // pop-up's single value.
    grid.draw = [menu](platform::Canvas &canvas, const Rect &bounds, int32_t hot) {
        PaletteMenuDraw(
            canvas, bounds, std::min(platform::countMenuItems(menu), kPaletteMenuItems),
            [menu](int32_t item) { return platform::menuItemChecked(menu, item); }, hot);
    };
    grid.choose = [](const Rect &bounds, Point where, int32_t current) {
        return PaletteMenuChoose(bounds, where, current);
    };
    grid.place = [](Point where, const Rect &screen) { return PaletteMenuPopUp(where, screen); };
    platform::setMenuGrid(menu, std::move(grid));
}
