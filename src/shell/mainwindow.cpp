// The main window: its content geometry, the view rectangle of the kept ports, the section slider
// and the scroll bars, the options palette's toggles, the title, and the creation of the window at
// start-up with its positions from the preferences. The state lives here so that the engine and
// the tests work the same with or without a window on the display; when the window exists every
// change is shown in it.
#include "shell/mainwindow.h"

#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"
#include "glview/glparams.h"
#include "input/drawer.h"
#include "input/inputsettings.h"
#include "results/modemap.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "support/units.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "support/prefs.h"
#include "support/unicode.h"
#include "view/grid.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

ScrollControl Hscr, Vscr, Sscr;
int32_t LeftEdge = 0;
int32_t kScrollBarSize = 15;
int32_t kSliderBarSize = 15;
float ScrBound[4] = {0, 0, 1920, 1080};
platform::WindowRef WinDrawer = nullptr;
platform::WindowRef WinS = nullptr;
platform::WindowRef WinO = nullptr;
platform::WindowRef WinE = nullptr;

namespace {
// The content as last placed, used while no window is shown.
MainWindowContent window = {600, 800, Point{60, 40}};
std::string title;
std::map<int32_t, int16_t> toggles;
// The palettes that had no stored place at start-up, placed beside the main window.
std::vector<platform::WindowRef> newPalettes;

// Size of the window made when the preferences give none, and its corner.
constexpr Point kDefaultCorner{50, 100};
constexpr int32_t kDefaultWidth = wind_Hmin + 400 + 100;
constexpr int32_t kDefaultHeight = wind_Vmin + 50 + 70;
// Room between palettes placed beside the main window, and between them and it, pixels.
constexpr int kPaletteGap = 8;
// How long start-up waits for the window manager to frame the main window, milliseconds.
constexpr int kFrameWait = 2000;

int16_t toInt16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

void showControl(platform::MainControl which, const ScrollControl &c) {
    platform::setMainControl(which, c.bounds, c.value, c.minimum, c.maximum, c.visible);
}
} // namespace

int16_t GetMBarHeight() {
    return platform::menuBarHeight();
}

MainWindowContent MainWindow_Content() {
    MainWindowContent c = window;
    if (platform::mainWindowContent(&c.topLeft, &c.width, &c.height)) return c;
    return window;
}

void MainWindow_Place(Point topLeft, int32_t height, int32_t width) {
    window = MainWindowContent{height, width, topLeft};
    platform::placeMainWindow(topLeft, width, height);
}

void SizeMainWindow(int32_t width, int32_t height) {
    MainWindow_Place(MainWindow_Content().topLeft, height, width);
}

void AssignRects() {
    const MainWindowContent content = MainWindow_Content();
    const int32_t w = content.width, h = content.height;
    const Rect r{0, toInt16(LeftEdge), toInt16(h - kScrollBarSize), toInt16(w - kScrollBarSize)};
    ViewPort(&thePort3D0, &r);
    Set3DSpace(&thePort3D0);
    ViewPort(&thePort3D3, &r);
    Set3DSpace(&thePort3D3);
    thePort3D = (View & (kViewPlan | kViewResult)) ? thePort3D0 : thePort3D3;
    platform::setMainViewRect(r);
}

void FitViewToWindow() {
    if (!platform::mainWindowExists()) return;
    const MainWindowContent content = MainWindow_Content();
    GrowMainWindow(content.height, content.width);
    DrawControls();
}

void DrawControls() {
    if (!platform::mainWindowExists()) return;
    showControl(platform::MainControl::HorizontalBar, Hscr);
    showControl(platform::MainControl::VerticalBar, Vscr);
    showControl(platform::MainControl::SectionSlider, Sscr);
    platform::invalidateMainView();
}

namespace {
// The options palette's buttons by number: their command codes.
constexpr uint32_t kToggleCodes[] = {platform::fourCharCode("fmod"), platform::fourCharCode("fmsh"),
                                     platform::fourCharCode("fsnp"), platform::fourCharCode("frgn"),
                                     platform::fourCharCode("fgrd"), platform::fourCharCode("fgrs")};
constexpr int32_t kFirstToggle = 71;
} // namespace

void SetPaletteToggle(int32_t number, int16_t value) {
    toggles[number] = value;
    const int32_t k = number - kFirstToggle;
    if (WinO != nullptr && k >= 0 && k < static_cast<int32_t>(std::size(kToggleCodes)))
        platform::setControlValue(WinO, platform::ControlID{kToggleCodes[k], number}, value == 1 ? 1 : 0);
}

int16_t PaletteToggle(int32_t number) {
    const auto it = toggles.find(number);
    return it == toggles.end() ? 0 : it->second;
}

namespace {

platform::ControlID drawerControl(int32_t number) {
    return platform::controlID("drwr", number);
}

constexpr uint32_t kModeOn = 0x1;               // word 0, 1, 2: colour map, isolines, values
constexpr uint32_t kModeFalseColour = 0x2;      // word 0
constexpr uint32_t kModeLogLevels = 0x80000000; // word 1

// The drawer's result-mode check boxes: at least one of colour map, isolines and values stays on.
void drawerModeCommand(uint32_t command) {
    using platform::fourCharCode;
    struct Mode {
        uint32_t command;
        int32_t box;
        int word;
    };
    static constexpr Mode modes[] = {
        {fourCharCode("mapc"), 8, 0}, {fourCharCode("mapl"), 9, 1}, {fourCharCode("mapv"), 10, 2}};
    for (const Mode &m : modes) {
        if (command != m.command) continue;
        const bool anyOn = platform::controlValue(WinDrawer, drawerControl(8)) != 0 ||
                           platform::controlValue(WinDrawer, drawerControl(9)) != 0 ||
                           platform::controlValue(WinDrawer, drawerControl(10)) != 0;
        if (!anyOn) {
            platform::setControlValue(WinDrawer, drawerControl(m.box), 1);
            return;
        }
        ModeMap[m.word] ^= kModeOn;
        UpdateDrawer();
    }
    if (command == fourCharCode("mapf")) ModeMap[0] ^= kModeFalseColour;
    if (command == fourCharCode("mapg")) ModeMap[1] ^= kModeLogLevels;
}

// The drawer's axis-lock boxes toggle their lock; the held values stay as they are.
void drawerLockCommand(uint32_t command) {
    using platform::fourCharCode;
    if (command == fourCharCode("lckx")) XYZ_Lock(1);
    if (command == fourCharCode("lcky")) XYZ_Lock(2);
    if (command == fourCharCode("lckz")) XYZ_Lock(4);
}

} // namespace

void UpdateDrawer() {
    if (WinDrawer == nullptr) return;
    platform::setControlValue(WinDrawer, drawerControl(8), (ModeMap[0] & kModeOn) ? 1 : 0);
    platform::setControlValue(WinDrawer, drawerControl(9), (ModeMap[1] & kModeOn) ? 1 : 0);
    platform::setControlValue(WinDrawer, drawerControl(10), (ModeMap[2] & kModeOn) ? 1 : 0);
    platform::setControlValue(WinDrawer, drawerControl(14), (ModeMap[0] & kModeFalseColour) ? 1 : 0);
    platform::setControlEnabled(WinDrawer, drawerControl(14), (ModeMap[0] & kModeOn) != 0);
    platform::setControlValue(WinDrawer, drawerControl(15), (ModeMap[1] & kModeLogLevels) ? 1 : 0);
    platform::setControlEnabled(WinDrawer, drawerControl(15), (ModeMap[1] & kModeOn) != 0);
    // Characters 11 and 12 of the label name the length unit.
    std::string label = platform::controlText(WinDrawer, drawerControl(100));
    if (label.size() >= 13) label.replace(11, 2, unitActive == 1 ? "in" : "cm");
    platform::setControlText(WinDrawer, drawerControl(100), label);
}

int32_t uEditTextValidatorFunction(int32_t character, int32_t field) {
    switch (character) {
    case 3:
    case 13:
        ReturnKeyed = kEventFinish;
        return 0;
    case 27:
        ReturnKeyed = kEventCancel;
        return 0;
    case 9: {
        // On to the next coordinate field that takes a value (z is skipped while points are taken
        // on the UCS plane), back to x after the last, its whole text selected.
        int32_t next = field >= 1 && field < 3 ? field + 1 : 1;
        if (next == 3 && Drawer_IsPlaneOnly()) next = 1;
        platform::focusField(WinDrawer, drawerControl(next));
        return 0;
    }
    case 8:
    case '-':
    case ',':
    case '.':
        return 1;
    default:
        if (character >= '0' && character <= '9') return 1;
        KeyCommand(character);
        return 0;
    }
}

void ToggleDrawer() {
    if (WinDrawer == nullptr) return;
    platform::setDockOpen(WinDrawer, !platform::dockOpen(WinDrawer));
    if (platform::dockOpen(WinDrawer)) platform::focusField(WinDrawer, drawerControl(1));
}

void SetWindTitle(const char *name) {
    // The name, "-" and the active layer's name.
    const int32_t layer = std::clamp<int32_t>(ALyer, 0, kMaxLayers - 1);
    title = std::string(name ? name : "") + "-" + LyerName[layer];
    platform::setMainWindowTitle(MacRomanToUtf8(title));
}

const char *WindTitle() {
    return title.c_str();
}

void KeepMainWindowTitleOnDisplay() {
    Rect frame{};
    if (!platform::mainWindowFrame(&frame)) return;
    const int top = static_cast<int>(ScrBound[1]);
    if (frame.top >= top) return;
    frame.bottom = toInt16(frame.bottom + top - frame.top);
    frame.top = toInt16(top);
    platform::setMainWindowFrame(frame);
}

void PlaceMainWindowOnScreen(Rect *frame) {
    // A window lower than the display starts below the menu bar and ends on the display's last
    // line; one wider than the display fills its width.
    const int32_t screenWidth = static_cast<int32_t>(ScrBound[2]);
    const int32_t screenHeight = static_cast<int32_t>(ScrBound[3]);
    if (frame->bottom > screenHeight) {
        frame->top = toInt16(GetMBarHeight() + 20);
        frame->bottom = toInt16(screenHeight - 1);
    }
    if (frame->right > screenWidth) {
        frame->left = 1;
        frame->right = toInt16(screenWidth - 1);
    }
}

namespace {

// A palette's place: its frame's left and top from the preference key, pulled back onto the
// display when the display has shrunk since. False without the key (or with an empty one).
bool placePalette(platform::WindowRef w, const char *key) {
    char text[256] = "";
    int left = 0, top = 0;
    if (GetPrefString(key, text) != 0 || std::sscanf(text, "%d %d", &left, &top) != 2) return false;
    const Rect r = platform::windowBounds(w);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int screenWidth = static_cast<int>(ScrBound[2]), screenHeight = static_cast<int>(ScrBound[3]);
    left = std::clamp(left, 0, std::max(0, screenWidth - width));
    const int menuBar = GetMBarHeight();
    top = std::clamp(top, menuBar, std::max(menuBar, screenHeight - height));
    platform::setWindowBounds(
        w, Rect{toInt16(top), toInt16(left), toInt16(top + height), toInt16(left + width)});
    return true;
}

// Moves a window's frame so that its top-left corner comes to (left, top); its size stays.
void moveFrameTo(platform::WindowRef w, int left, int top) {
    const Rect r = platform::windowBounds(w);
    platform::setWindowBounds(w, Rect{toInt16(top), toInt16(left), toInt16(top + r.bottom - r.top),
                                      toInt16(left + r.right - r.left)});
}

// Creates a palette whose commands go to the dispatcher, hidden, at its stored place when there
// is one (*placed tells).
platform::WindowRef createPalette(const char *name, const char *key, bool *placed) {
    *placed = false;
    platform::WindowRef w = platform::createWindow(name);
    if (w == nullptr) return nullptr;
    platform::setWindowFloating(w, true);
    *placed = placePalette(w, key);
    platform::setWindowHandler(w, [](platform::WindowRef, const platform::WindowEvent &e) {
        if (e.kind == platform::WindowEventKind::Command) AppCommandHandler(e.command, 0, 0);
        return e.kind == platform::WindowEventKind::Command ? int32_t{noErr} : platform::eventNotHandledErr;
    });
    return w;
}

void writePalettePosition(platform::WindowRef w, const char *key) {
    if (w == nullptr) return;
    const Rect r = platform::windowBounds(w);
    char text[64];
    std::snprintf(text, sizeof text, "%d\t%d", r.left, r.top);
    SetPrefString(key, text);
}

} // namespace

bool RefreshScreenBounds() {
    const Rect screen = platform::mainScreenBounds();
    const float bounds[4] = {static_cast<float>(screen.left), static_cast<float>(screen.top),
                             static_cast<float>(screen.right - screen.left),
                             static_cast<float>(screen.bottom - screen.top)};
    if (std::equal(std::begin(bounds), std::end(bounds), std::begin(ScrBound))) return false;
    std::copy(std::begin(bounds), std::end(bounds), std::begin(ScrBound));
    // A palette left beyond a display that has shrunk could not be reached any more.
    const int left = static_cast<int>(ScrBound[0]), top = static_cast<int>(ScrBound[1]);
    const int right = left + static_cast<int>(ScrBound[2]), bottom = top + static_cast<int>(ScrBound[3]);
    for (platform::WindowRef w : {WinE, WinS, WinO}) {
        if (w == nullptr) continue;
        const Rect r = platform::windowBounds(w);
        if (r.left >= left && r.left < right && r.top >= top && r.top < bottom) continue;
        moveFrameTo(w, std::clamp<int>(r.left, left, std::max(left, right - (r.right - r.left))),
                    std::clamp<int>(r.top, top, std::max(top, bottom - (r.bottom - r.top))));
    }
    return true;
}

int32_t SetUpWindows() {
    (void)RefreshScreenBounds();

    // The stored frame is the window's before it is shown: shown first at another place and size,
    // the window manager's late answers to that showing could undo the stored frame.
    Rect frame;
    char text[256] = "";
    int left = 0, top = 0, right = 0, bottom = 0;
    if (GetPrefString("G_windw", text) == 0 &&
        std::sscanf(text, "%d %d %d %d", &left, &top, &right, &bottom) == 4 && right > left && bottom > top) {
        platform::showMainWindow("", Rect{toInt16(top), toInt16(left), toInt16(bottom), toInt16(right)});
    } else {
        platform::showMainWindow("");
        MainWindow_Place(kDefaultCorner, kDefaultHeight, kDefaultWidth);
    }
    if (platform::mainWindowFrame(&frame)) {
        Rect placed = frame;
        PlaceMainWindowOnScreen(&placed);
        if (placed.top != frame.top || placed.left != frame.left || placed.bottom != frame.bottom ||
            placed.right != frame.right)
            platform::setMainWindowFrame(placed);
    }
    // The window manager is given a moment to put its frame round the window, so that the frame's
    // title bar can be kept on the display and the palettes placed beside the frame.
    platform::waitForMainWindowFrame(kFrameWait);
    KeepMainWindowTitleOnDisplay();

    // The coordinate drawer at the window's right edge, open before the view is laid out beside it.
    WinDrawer = platform::createWindow("Drawer");
    if (WinDrawer != nullptr) {
        platform::dockWindow(WinDrawer);
        for (int32_t field = 1; field <= 3; ++field)
            platform::setFieldKeyFilter(WinDrawer, drawerControl(field), [field](int32_t c) {
                return uEditTextValidatorFunction(c, field) != 0;
            });
        platform::setWindowHandler(WinDrawer, [](platform::WindowRef, const platform::WindowEvent &e) {
            if (e.kind == platform::WindowEventKind::Command) {
                drawerLockCommand(e.command);
                drawerModeCommand(e.command);
                // Every box of the result display (colour map, false colours, isolines,
                // logarithmic levels, values) redraws a view that shows results at once: the result
                // view of a surface and the 3D view painted with the results.
                constexpr int32_t kShowsResults = kViewResult | kViewPaintedResults | kViewOutlined;
                if ((View & kShowsResults) && e.command >> 8 == (platform::fourCharCode("map ") >> 8))
                    DrawView(View, 1);
            }
            return platform::eventNotHandledErr;
        });
        UpdateDrawer();
        platform::setControlVisible(WinDrawer, drawerControl(20), false);
        // Open from the start, with the keyboard in its x field; the toolbar button opens and
        // closes it.
        ToggleDrawer();
        platform::setMainToolbarButton(platform::localizedString("DrawerButton"),
                                       platform::localizedString("DrawerButtonTip"), [] { ToggleDrawer(); });
    }

    LeftEdge = 0;
    kScrollBarSize = platform::scrollBarThickness();
    kSliderBarSize = kScrollBarSize;
    const MainWindowContent content = MainWindow_Content();
    GrowMainWindow(content.height, content.width);
    platform::setMainViewPainter([](platform::RasterCanvas &canvas) { PaintMainView(canvas); });
    SetWindTitle(Utf8ToMacRoman(platform::localizedString("NewProject")).c_str());
    DrawControls();

    // The palettes are placed before they are shown, so that the window manager keeps them where
    // they are put; those without a stored place go beside the main window's frame, which the
    // window manager is given a moment to put round it first.
    bool placedS = false, placedO = false, placedE = false;
    WinS = createPalette("FloatWinSpace", "G_winsw", &placedS);
    WinO = createPalette("FloatWinOption", "G_winow", &placedO);
    WinE = createPalette("FloatWinElem", "G_winew", &placedE);
    newPalettes.clear();
    for (const auto &[w, placed] :
         {std::pair{WinE, placedE}, std::pair{WinO, placedO}, std::pair{WinS, placedS}})
        if (w != nullptr && !placed) newPalettes.push_back(w);
    if (!newPalettes.empty()) PlacePalettesBesideMainWindow(newPalettes);
    for (platform::WindowRef w : {WinS, WinO, WinE})
        if (w != nullptr) platform::showWindow(w);
    // Its buttons are pressed while their setting is on.
    SetPaletteToggle(71, myGLparam[0] != 0 ? 2 : 1);
    SetPaletteToggle(72, myGLparam[3] != 0 ? 1 : 2);
    SetPaletteToggle(73, AutoSnap != 0 ? 1 : 2);
    SetPaletteToggle(74, AutoRegen != 0 ? 1 : 2);
    SetPaletteToggle(75, Grid != 0 ? 1 : 2);
    SetPaletteToggle(76, snapON != 0 ? 1 : 2);
    return 0;
}

void MovePalettes(int32_t dx, int32_t dy) {
    // No move leaves each palette where it is: its place is not read and set again (read while
    // the window manager is still framing it, it could be off by the frame's widths).
    if (dx == 0 && dy == 0) return;
    const int32_t left = static_cast<int32_t>(ScrBound[0]), top = static_cast<int32_t>(ScrBound[1]);
    const int32_t right = left + static_cast<int32_t>(ScrBound[2]);
    const int32_t bottom = top + static_cast<int32_t>(ScrBound[3]);
    for (platform::WindowRef w : {WinE, WinS, WinO}) {
        if (w == nullptr) continue;
        const Rect r = platform::windowBounds(w);
        const int32_t h = r.left + dx, v = r.top + dy;
        if (h >= left && h < right && v >= top && v < bottom) moveFrameTo(w, h, v);
    }
}

void PlacePalettesBesideMainWindow(const std::vector<platform::WindowRef> &palettes) {
    Rect main{};
    if (!platform::mainWindowFrame(&main)) {
        const MainWindowContent c = MainWindow_Content();
        main =
            Rect{c.topLeft.v, c.topLeft.h, toInt16(c.topLeft.v + c.height), toInt16(c.topLeft.h + c.width)};
    }
    const int screenLeft = static_cast<int>(ScrBound[0]);
    const int screenTop = static_cast<int>(ScrBound[1]) + GetMBarHeight();
    const int screenRight = static_cast<int>(ScrBound[0] + ScrBound[2]);
    const int screenBottom = static_cast<int>(ScrBound[1] + ScrBound[3]);
    int columnWidth = 0;
    for (platform::WindowRef w : palettes)
        if (w != nullptr) {
            const Rect r = platform::windowBounds(w);
            columnWidth = std::max(columnWidth, r.right - r.left);
        }
    // The first column right of the window when it fits there, else left of it, else at the
    // display's right edge (over the window, where the drawer is); further columns go on outwards.
    int x = main.right + kPaletteGap, step = columnWidth + kPaletteGap;
    if (x + columnWidth > screenRight) {
        x = main.left - kPaletteGap - columnWidth;
        step = -step;
        if (x < screenLeft) x = screenRight - columnWidth;
    }
    const int firstTop = std::max<int>(main.top, screenTop);
    int y = firstTop;
    for (platform::WindowRef w : palettes) {
        if (w == nullptr) continue;
        const Rect r = platform::windowBounds(w);
        const int width = r.right - r.left, height = r.bottom - r.top;
        if (y > firstTop && y + height > screenBottom) {
            x += step;
            y = firstTop;
        }
        const int left = std::clamp(x, screenLeft, std::max(screenLeft, screenRight - width));
        const int top = std::clamp(y, screenTop, std::max(screenTop, screenBottom - height));
        moveFrameTo(w, left, top);
        y += height + kPaletteGap;
    }
}

void PlaceNewPalettes() {
    if (!newPalettes.empty()) PlacePalettesBesideMainWindow(newPalettes);
    newPalettes.clear();
}

void CloseWindows() {
    newPalettes.clear();
    for (platform::WindowRef *w : {&WinDrawer, &WinS, &WinO, &WinE}) {
        if (*w != nullptr) platform::disposeWindow(*w);
        *w = nullptr;
    }
    platform::destroyMainWindow();
}

void WriteWindowPositions() {
    Rect frame;
    if (!platform::mainWindowFrame(&frame)) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d\t%d\t%d\t%d", frame.left, frame.top, frame.right, frame.bottom);
    SetPrefString("G_windw", text);
    writePalettePosition(WinS, "G_winsw");
    writePalettePosition(WinO, "G_winow");
    writePalettePosition(WinE, "G_winew");
}

std::vector<Point> OverlayPoints;

int32_t OverlayCreate() {
    return platform::createViewOverlay() ? noErr : paramErr;
}

void OverlayDestroy() {
    platform::destroyViewOverlay();
}

void TrackCGLine(const Rect *clear, Point pt) {
    if (!platform::viewOverlayExists() || OverlayPoints.empty()) return;
    if (clear != nullptr) platform::clearViewOverlay(*clear);
    const Point &from = OverlayPoints.back();
    const double dx = thePort3D.eye.x, dy = thePort3D.eye.y;
    platform::dashedLineOnViewOverlay(from.h + dx, from.v + dy, pt.h + dx, pt.v + dy);
}

void MainWindow_Reset() {
    Hscr = ScrollControl{384, -32000, 32000, Rect{585, 150, 600, 785}, true};
    Vscr = ScrollControl{384, -32000, 32000, Rect{0, 785, 585, 800}, true};
    Sscr = ScrollControl{1000, 0, 1000, Rect{585, 0, 600, 150}, true};
    LeftEdge = 0;
    kScrollBarSize = 15;
    kSliderBarSize = 15;
    toggles.clear();
    window = MainWindowContent{600, 800, Point{60, 40}};
    title.clear();
    ScrBound[0] = 0, ScrBound[1] = 0, ScrBound[2] = 1920, ScrBound[3] = 1080;
}
