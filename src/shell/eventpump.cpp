// The event pump over the main window's queue (platform/mainwindow.h).
#include "shell/eventpump.h"

#include "calc/resultgrids.h"
#include "elementi/objects.h"
#include "elementi/worldpoints.h"
#include "input/drawer.h"
#include "input/inputsettings.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/keyboard.h"
#include "platform/mainwindow.h"
#include "results/resultpicture.h"
#include "shell/alerts.h"
#include "shell/drop.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "support/keys.h"
#include "view/navigation.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <cmath>
#include <cstdlib>
#include <utility>

int32_t ReturnKeyed = 0;
int32_t bkgRunning = 0;

namespace {

// The last click inside the view rectangle: its time (milliseconds) and place (view coordinates).
uint32_t lastWhen = 0;
Point lastWhere{0, 0};
uint32_t lastPress = 0; // the window system's number of the last click's press
bool clickedBefore = false;

// Largest distance between the two clicks of a double click, pixels either way (inclusive).
constexpr int kDoubleClickSlop = 4;
// Half side of the square around the mouse in which a point shows the snap cursor, pixels.
constexpr int kSnapSquare = 3;
// The cursor shown over a point.
constexpr int32_t kPointCursor = 13;
// Arrow keys scroll this many scroll steps.
constexpr float kArrowScrollSteps = 10.0f;

bool insideView(Point p) {
    const Rect &r = thePort3D.vRect;
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// "<": for every selected object, exchange the up and down sides of its mini-faces in the three
// colour accumulators. Only with results, and only for entries the grids hold.
void swapObjectSides() {
    if (FaceMaskDim < 0) return;
    const int32_t down = FaceMaskDim + NMini;
    const std::size_t size = std::min({Lux0.size(), Lux1.size(), Lux2.size()});
    for (int32_t k = 1; k < static_cast<int32_t>(actO.size()) && k <= actO[0]; ++k) {
        const int32_t o = actO[k];
        if (o < 1 || o > NObjt) continue;
        for (int32_t m = std::max(Objt[o].mini, 1); m <= Objt[o].mend && m <= NMini; ++m) {
            const auto up = static_cast<std::size_t>(FaceMaskDim + m);
            const auto dn = up + static_cast<std::size_t>(down);
            if (dn >= size) continue;
            std::swap(Lux0[up], Lux0[dn]);
            std::swap(Lux1[up], Lux1[dn]);
            std::swap(Lux2[up], Lux2[dn]);
        }
    }
}

// X, Y and Z toggle their axis lock and hold the axis at the value the drawer shows for it.
void lockAxisAtDrawerValue(int32_t character) {
    const int32_t axis = (character | 0x20) - 'x'; // 0 X, 1 Y, 2 Z
    XYZ_Lock(int32_t{1} << axis);
    Point3D typed{};
    XYZ_Get(&typed);
    const float values[3] = {typed.x, typed.y, typed.z};
    XYZfix[axis] = values[axis];
}

} // namespace

void TrackCursor(int32_t cursorNumber, Point mouse) {
    if (View & kViewResult) return;
    int32_t cursor = cursorNumber;
    if (!insideView(mouse)) {
        cursor = 0;
    } else {
        KeyMap keys;
        GetKeys(keys);
        if (AutoSnap || KeyControl(keys, kKeyMaskOption)) {
            for (int32_t i = std::min<int32_t>(NPunt, static_cast<int32_t>(Pt2D.size()) - 1); i >= 1; --i) {
                if (i >= static_cast<int32_t>(PtON.size()) || PtON[i] != 1) continue;
                const Point p = Pt2D[i];
                if (p.h >= mouse.h - kSnapSquare && p.h < mouse.h + kSnapSquare &&
                    p.v >= mouse.v - kSnapSquare && p.v < mouse.v + kSnapSquare) {
                    cursor = kPointCursor;
                    break;
                }
            }
        }
    }
    platform::setMainViewCursor(cursor);
}

int32_t KeyCommand(int32_t character) {
    if (!platform::mainWindowExists()) return kEventNothing;
    switch (character) {
    case 3:
    case 13:
        return kEventFinish;
    case 27:
        platform::dropFieldFocus(WinDrawer);
        XYZ_Lock(0);
        return kEventCancel;
    case 28:
    case 29:
    case 30:
    case 31: {
        const bool horizontal = character == 28 || character == 29;
        const float sign = (character == 28 || character == 30) ? -1.0f : 1.0f;
        UpdateMyControls(horizontal ? Hscr : Vscr,
                         static_cast<int32_t>(sign * kArrowScrollSteps * DeltaScrl));
        if (AutoRegen && !(View & kViewResult)) DrawView(View, 1);
        return kEventViewChanged;
    }
    case '<':
        swapObjectSides();
        SysBeep();
        return kEventNothing;
    case 'N':
    case 'n':
        XYZ_Lock(0);
        return kEventNothing;
    case 'U':
    case 'u':
        DoUCSFly();
        return kEventNothing;
    case 'X':
    case 'x':
    case 'Y':
    case 'y':
    case 'Z':
    case 'z':
        lockAxisAtDrawerValue(character);
        return kEventNothing;
    default:
        return kEventNothing;
    }
}

int32_t MouseInMainWind(const platform::MainEvent &event) {
    if (!insideView(event.where)) return kEventNothing;
    const bool near = std::abs(event.where.h - lastWhere.h) <= kDoubleClickSlop &&
                      std::abs(event.where.v - lastWhere.v) <= kDoubleClickSlop;
    // Quick enough when the window system says so (its own clock timed the two presses), else
    // by the presses' stamps (when they reached the queue; a scripted press carries its step's).
    const bool quick =
        clickedBefore && (event.doubleClick || event.when - lastWhen < platform::doubleClickTime());
    lastWhen = event.when;
    lastWhere = event.where;
    lastPress = event.press;
    clickedBefore = true;
    return near && quick ? kEventDoubleClick : kEventClick;
}

Point LastClickPoint() {
    return lastWhere;
}

bool LastClickReleasePoint(Point *where) {
    return platform::mainViewReleasePoint(lastPress, where);
}

int32_t MouseCommand(const platform::MainEvent &event) {
    using platform::MainEventKind;
    switch (event.kind) {
    case MainEventKind::MouseDown:
        return MouseInMainWind(event);
    case MainEventKind::Resized:
        GrowMainWindow(event.height, event.width);
        // The result view of a face fills the window's new room.
        if (View & kViewResult) FrameResultPort();
        DrawView(View, 1);
        return kEventViewChanged;
    case MainEventKind::Control:
        switch (event.control) {
        case platform::MainControl::HorizontalBar:
            return DoScroll(Hscr, event.part, event.value);
        case platform::MainControl::VerticalBar:
            return DoScroll(Vscr, event.part, event.value);
        case platform::MainControl::SectionSlider:
            return DoScroll(Sscr, event.part, event.value);
        }
        return kEventViewChanged;
    case MainEventKind::Close:
    case MainEventKind::Quit:
        DoEnd();
        return kEventWindow;
    case MainEventKind::Drop:
        DragReceive(event.path);
        return kEventViewChanged;
    case MainEventKind::Moved:
        // The window was dragged: the palettes follow it when they are to.
        if (FloatSnap != 0) MovePalettes(event.dx, event.dy);
        return kEventWindow;
    default:
        return kEventNothing;
    }
}

namespace {

int32_t pumpStep(int32_t cursorNumber) {
    if (!bkgRunning) {
        Point mouse;
        if (platform::mainViewMouse(&mouse)) {
            if (cursorNumber >= 0)
                TrackCursor(cursorNumber, mouse);
            else
                platform::setMainViewCursor(-1);
        }
    }
    if (ReturnKeyed != 0) {
        const int32_t code = ReturnKeyed;
        ReturnKeyed = 0;
        return code;
    }
    platform::MainEvent event;
    if (!platform::takeMainEvent(&event, platform::mainWindowExists())) return kEventNothing;
    switch (event.kind) {
    case platform::MainEventKind::KeyDown:
        if (event.modifiers & kKeyMaskCommand) return kEventNothing; // the menus take their shortcuts
        return KeyCommand(event.character);
    case platform::MainEventKind::Update:
        return kEventRepainted;
    case platform::MainEventKind::Menu:
        return event.menu;
    case platform::MainEventKind::Suspend:
        bkgRunning = 1;
        return kEventNothing;
    case platform::MainEventKind::Resume:
    case platform::MainEventKind::Screen:
        // Back at the front, or the displays changed: the display's bounds are read again, and
        // when they changed the menus are set again and the view is redrawn for them.
        if (event.kind == platform::MainEventKind::Resume) bkgRunning = 0;
        if (RefreshScreenBounds()) {
            SetMenus();
            DrawView(View, 1);
        }
        return kEventNothing;
    default:
        return MouseCommand(event);
    }
}

} // namespace

int32_t MainEvent(int32_t cursorNumber) {
    // Once the program is quitting (Quit chosen from the menus while a tool waited for its point,
    // the close box or the end of the session answered) every loop over the pump ends as on Esc:
    // control goes back to the main loop, which then ends. A tool that went on waiting would hold
    // the program open with nothing on the screen saying why.
    if (RUNNING == 0) return kEventCancel;
    // Whatever the user does next is a new operation: a refusal at the point limit is told again.
    WorldPoints_NewOperation();
    const int32_t code = pumpStep(cursorNumber);
    return RUNNING == 0 ? kEventCancel : code;
}

int32_t WaitClick() {
    // A request to end the program (the close box, the end of the session) ends the wait and is
    // handed back to the queue for the pump; Quit chosen from the menus meanwhile ends it too.
    const auto endsProgram = [](const platform::MainEvent &e) {
        return e.kind == platform::MainEventKind::Close || e.kind == platform::MainEventKind::Quit;
    };
    platform::MainEvent event;
    while (platform::mainWindowExists() && RUNNING != 0) {
        if (!platform::takeMainEvent(&event, true)) continue;
        if (event.kind == platform::MainEventKind::MouseDown) break;
        if (endsProgram(event)) {
            platform::postMainEvent(event);
            return 0;
        }
    }
    while (platform::takeMainEvent(&event, false)) {
        if (endsProgram(event)) {
            platform::postMainEvent(event);
            break;
        }
    }
    return 0;
}

void EventPump_Reset() {
    ReturnKeyed = 0;
    bkgRunning = 0;
    lastWhen = 0;
    lastWhere = Point{0, 0};
    lastPress = 0;
    clickedBefore = false;
}
