// Tests of the palette menu's geometry and information line.
#include "support/palettemenu.h"

#include "platform/canvas.h"
#include "shell/globals.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The menu lies away from the origin, so a calculation that forgets to subtract or add its top or
// left gives a wrong result.
const Rect kMenu = {100, 200, 100 + kPaletteMenuHeight, 200 + kPaletteMenuWidth};

// Cells are 10 pixels square, 36 to a row, and items count from 1. The point (25, 53) is in row 2,
// column 5, so its item is 2 * 36 + 5 + 1 = 78. Outside the cells the result is 0 even when an
// item was current before.
TEST(PaletteMenu, ThePointUnderTheMouseGivesItsItem) {
    struct Case {
        int dv, dh;
        int32_t current, expected;
    };
    const Case cases[] = {
        {25, 53, 0, 2 * 36 + 5 + 1},                       // row 2, column 5
        {0, 0, 0, 1},                                      // the first cell
        {kPaletteMenuHeight - 1, 15, 0, 254},              // the last row, left of the strip
        {kPaletteMenuHeight - 1, kPaletteStripLeft, 7, 0}, // the information strip
        {-1, 10, 3, 0},                                    // above the menu
        {10, kPaletteMenuWidth, 3, 0},                     // right of it
    };
    for (const Case &c : cases) {
        const Point pt{static_cast<int16_t>(kMenu.top + c.dv), static_cast<int16_t>(kMenu.left + c.dh)};
        EXPECT_EQ(PaletteMenuItemAt(kMenu, pt, c.current), c.expected) << c.dv << "," << c.dh;
    }
}

// The two globals differ once the mouse leaves the menu: pltMenuItem drops to 0, while
// pltMDEF_selItem keeps the last item hit. The first point is in row 0, column 2, which is item 3.
TEST(PaletteMenu, ChoosingKeepsTheLastItemForTheCaller) {
    pltMDEF_selItem = 0;
    PaletteMenuChoose(kMenu,
                      Point{static_cast<int16_t>(kMenu.top + 5), static_cast<int16_t>(kMenu.left + 25)}, 0);
    EXPECT_EQ(pltMDEF_selItem, 3);
    EXPECT_EQ(pltMenuItem, 3);
    PaletteMenuChoose(kMenu, Point{static_cast<int16_t>(kMenu.bottom + 5), kMenu.left}, 3);
    EXPECT_EQ(pltMDEF_selItem, 3) << "no item chosen outside the menu";
    EXPECT_EQ(pltMenuItem, 0);
}

TEST(PaletteMenu, CellsAndSwatches) {
    // Item 37 is the first of the second row, since the first row holds items 1 to 36.
    const Rect cell = PaletteMenuCell(kMenu, 37);
    EXPECT_EQ(cell.top, kMenu.top + 10);
    EXPECT_EQ(cell.left, kMenu.left);
    const Rect swatch = PaletteMenuSwatch(kMenu, 37);
    EXPECT_EQ(swatch.top, cell.top + 1);
    EXPECT_EQ(swatch.right - swatch.left, 8);
}

// Placed at 770, the menu would end at 849, which is 49 below the screen, so it moves up by 49.
// Near the right edge it moves left in the same way.
TEST(PaletteMenu, APopUpNearTheBottomMovesUp) {
    const Rect screen = {0, 0, 800, 1200};
    const Rect r = PaletteMenuPopUp(Point{800 - 30, 100}, screen);
    EXPECT_EQ(r.top, 800 - 30 - 49);
    EXPECT_EQ(r.bottom, 800);
    const Rect right = PaletteMenuPopUp(Point{10, 1100}, screen);
    EXPECT_EQ(right.right, 1200);
}

TEST(PaletteMenu, TheInformationLineNamesTheColour) {
    Shell_GlobalsReset();
    // Items count from 1 and the palette array from 0, so item 1 shows PaletR[0]. The channels are
    // printed as percentages of 65535.
    PaletR[0] = RGBColor{65535, 0, 0};
    multLum = 1.0f;
    EXPECT_EQ(PaletteMenuInfo(1), "#  1 | r 30 | RGB{100,   0,   0}");
    // The palette and multLum are globals, so they are put back for the tests that follow.
    Shell_GlobalsReset();
}

// A palette of 100 colours draws 100 swatches; the marked item gets the red 2-pixel frame round its
// cell, the highlighted one the exclusive-or frame and its line in the strip.
TEST(PaletteMenu, TheGridDrawsTheSwatchesTheMarkAndTheHighlight) {
    // Counts drawing commands in the text of the display list. The blank at the end of each
    // searched name keeps longer command names from matching.
    const auto count = [](const std::string &text, const std::string &what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    platform::DisplayList plain(kMenu);
    // An empty mark function and highlight 0 mean no mark and no highlight, so neither a frame nor
    // text is drawn.
    PaletteMenuDraw(plain, kMenu, 100, {}, 0);
    EXPECT_EQ(count(plain.dump(), "paintRect "), 100);
    EXPECT_EQ(count(plain.dump(), "frameRect "), 0);
    EXPECT_EQ(count(plain.dump(), "drawText "), 0);

    platform::DisplayList marked(kMenu);
    PaletteMenuDraw(
        marked, kMenu, 256, [](int32_t item) { return item == 5; }, 78);
    const std::string dump = marked.dump();
    EXPECT_EQ(count(dump, "paintRect "), 256);
    const Rect cell5 = PaletteMenuCell(kMenu, 5), cell78 = PaletteMenuCell(kMenu, 78);
    // Builds the command text as the dump writes it, in the order top, left, bottom, right.
    const auto frame = [](const Rect &r) {
        return "frameRect " + std::to_string(r.top) + " " + std::to_string(r.left) + " " +
               std::to_string(r.bottom) + " " + std::to_string(r.right);
    };
    const std::size_t red = dump.find("foreColor ffff 0000 0000");
    ASSERT_NE(red, std::string::npos);
    // Both searches start at the red colour, so the pen size has to be set between the colour and
    // the frame. A missing frame would give npos, the largest value, and pass this comparison; the
    // next line therefore asks for the frame itself.
    EXPECT_LT(dump.find("penSize 2 2", red), dump.find(frame(cell5), red));
    EXPECT_NE(dump.find(frame(cell5)), std::string::npos) << dump.substr(dump.size() - 600);
    const std::size_t xorMode = dump.find("penMode xor");
    ASSERT_NE(xorMode, std::string::npos) << dump.substr(dump.size() - 600);
    // The search starts at the mode change, so the highlight frame must come after it.
    EXPECT_NE(dump.find(frame(cell78), xorMode), std::string::npos);
    EXPECT_NE(dump.find(PaletteMenuInfo(78)), std::string::npos);
}

} // namespace
