// Stand-in main window state and the view rectangles of the kept ports; the palette's toggles are
// recorded, not shown.
#include "shell/mainwindow.h"
#include "shell/mainwindow_testhooks.h"

#include "fGraf3D/3d.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "view/view.h"

#include <map>

ScrollControl Hscr, Vscr, Sscr;
int32_t LeftEdge = 0;
int32_t kScrollBarSize = 15;
int32_t kSliderBarSize = 15;

namespace {
std::map<int32_t, int16_t> toggles;

// Runs MainWindow_Reset during static initialization, so it must stay below toggles: the reset
// clears that map, which has to be constructed first.
struct Init {
    Init() { MainWindow_Reset(); }
} init;
} // namespace

void SizeMainWindow(int32_t width, int32_t height) {
    // Height goes before width here, the reverse of this function's own parameters; passing the
    // current topLeft keeps the corner in place.
    MainWindow_Place(MainWindow_Content().topLeft, height, width);
}

void AssignRects() {
    const MainWindowContent content = MainWindow_Content();
    const int32_t w = content.width, h = content.height;
    // Rect takes top, left, bottom, right: an 800 x 600 content with 15-pixel bars and LeftEdge 0
    // gives 0, 0, 585, 785.
    const Rect r{0, static_cast<int16_t>(LeftEdge), static_cast<int16_t>(h - kScrollBarSize),
                 static_cast<int16_t>(w - kScrollBarSize)};
    ViewPort(&thePort3D0, &r);
    Set3DSpace(&thePort3D0);
    ViewPort(&thePort3D3, &r);
    Set3DSpace(&thePort3D3);
    // Copied last, so that thePort3D receives the rectangle just applied; either the plan or the
    // result bit selects thePort3D0.
    thePort3D = (View & (kViewPlan | kViewResult)) ? thePort3D0 : thePort3D3;
}

void DrawControls() {}

void SetPaletteToggle(int32_t number, int16_t value) {
    toggles[number] = value;
}

int16_t PaletteToggle(int32_t number) {
    // Looked up with find, since indexing would insert an entry for a number never set.
    const auto it = toggles.find(number);
    return it == toggles.end() ? 0 : it->second;
}

void UpdateDrawer() {}

void MainWindow_Reset() {
    // The bounds tile an 800 x 600 content: slider 0 to 150 and horizontal bar 150 to 785 along
    // the bottom, vertical bar down to 585, leaving a 15-pixel corner free.
    Hscr = ScrollControl{384, -32000, 32000, Rect{585, 150, 600, 785}, true};
    Vscr = ScrollControl{384, -32000, 32000, Rect{0, 785, 585, 800}, true};
    Sscr = ScrollControl{1000, 0, 1000, Rect{585, 0, 600, 150}, true};
    LeftEdge = 0;
    kScrollBarSize = 15;
    kSliderBarSize = 15;
    toggles.clear();
}
