// The quarter turns of the UCS and the move of the model origin (see ucscommands.h).
#include "input/ucscommands.h"

#include "elementi/faces.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/cursor3d.h"
#include "input/drawer.h"
#include "input/ucs.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "shell/eventpump.h"
#include "shell/menus.h"
#include "view/view.h"

namespace {

constexpr float kQuarterTurn = 90.0f;
// Cursor number of the origin pick.
constexpr int32_t kOriginCursor = 12;

bool insideView(Point p) {
    const Rect &r = thePort3D.vRect;
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

void startPrompt() {
    DrawCommandMessageCF(0, platform::localizedString("Help2"));
    platform::currentCanvas().penMode(platform::PenMode::Xor);
    SetViewUCS(&ViewUCS);
}

void shiftFrame(Sys3D &s, const Point3D &by) {
    s.OX -= by.x;
    s.OY -= by.y;
    s.OZ -= by.z;
    UcsAllign(&s);
}

} // namespace

void UcsQuarterTurn(int32_t axis) {
    switch (UcsFollowedKind()) {
    case kKindFace: {
        SaveUndoFile();
        FileToSave(1);
        Sys3D &frame = Face[ucsN].ucs;
        if (axis == 2)
            TurnUCS(&frame, 2, kQuarterTurn);
        else
            FlipUCS(&frame, axis);
        World = frame;
        break;
    }
    case kKindObjt:
        if (axis == 2) {
            SaveUndoFile();
            FileToSave(1);
            TurnUCS(&Objt[ucsN].ucs, 2, kQuarterTurn);
        }
        break;
    default:
        TurnUCS(&World, axis, kQuarterTurn);
        ucsN = -1;
        break;
    }
    SetViewUCS(&ViewUCS);
    SetMenus();
    DrawView(View, 1);
}

int32_t MoveModelOrigin() {
    if (View & kViewPaintedResults) {
        DrawView(View & ~kViewPaintedResults, 1);
    } else {
        if (View & kViewPlan) DrawView(View & ~kViewPlan, 1);
        PrepareView();
    }
    startPrompt();
    Point3D picked{0, 0, 0};
    int32_t code = kEventNothing;
    do {
        code = MainEvent(kOriginCursor);
        if (code == kEventViewChanged) {
            startPrompt();
            MainEvent(0); // the pump's next step only settles the view
            continue;
        }
        Point mouse{0, 0};
        Mouse3D(&picked, &mouse);
        // A click outside the view picks nothing; Esc and Return stand wherever the mouse is.
        if (code == kEventClick && !insideView(mouse)) code = kEventNothing;
        if (code == kEventClick) ClickNearPoint(&mouse, &code);
        if (!platform::mainWindowExists()) code = kEventCancel; // the window went away: nothing to pick
    } while (code != kEventClick && code != kEventFinish && code != kEventCancel);
    ExistPt3D(&picked, 1);
    platform::setMainViewCursor(0);
    platform::currentCanvas().penMode(platform::PenMode::Copy);
    DrawCommandMessage(0, "");
    if (code == kEventCancel) return 0;

    SaveUndoFile();
    FileToSave(1);
    const Point3D p = picked;
    for (int32_t i = 1; i <= NPunt; ++i)
        PtWd[i] = Point3D{PtWd[i].x - p.x, PtWd[i].y - p.y, PtWd[i].z - p.z};
    WorldPointsMoved();
    for (int32_t f = 1; f <= NFace; ++f)
        shiftFrame(Face[f].ucs, p);
    for (int32_t o = 1; o <= NObjt; ++o)
        shiftFrame(Objt[o].ucs, p);
    for (int32_t m = 1; m <= NMini; ++m)
        shiftFrame(Mini[m].ucs, p);
    for (int32_t s = 1; s <= NSorg; ++s)
        shiftFrame(Sorg[s].Bucs, p);
    // A camera's frame has its eye point as origin; it moves with the point.
    for (int32_t c = 1; c <= NCamr; ++c)
        shiftFrame(Camr[static_cast<std::size_t>(c)].ucs, p);
    DrawView(View, 1);
    return 1;
}
