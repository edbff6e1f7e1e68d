// The user coordinate system dialog (see ucsdlg.h).
#include "dialogs/ucsdlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/tables.h"
#include "fGraf3D/3dSystems.h"
#include "input/pointinput.h"
#include "input/ucs.h"
#include "persist/undo.h"
#include "shell/alerts.h"
#include "shell/menus.h"
#include "view/view.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

Rect UcsDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kPick = controlID("3pts", 3), kTurnZ = controlID("edtZ", 4), kTurnY = controlID("edtY", 5),
                kTurnX = controlID("edtX", 6), kFlipX = controlID("180X", 7), kFlipY = controlID("180Y", 8),
                kLabelY = controlID("rotY", 10), kLabelX = controlID("rotX", 11);

// Exit code of the pick button.
constexpr int32_t kExitPick = 3;
// Cursor number of the three-point input of the UCS.
constexpr int32_t kPickCursor = 12;
// What the dialog returns after OK or the pick button.
constexpr int32_t kUcsDlgDone = -4;

bool hasText(WindowRef w, ControlID c) {
    return platform::controlExists(w, c) &&
           platform::controlText(w, c).find_first_not_of(" \t") != std::string::npos;
}

void show(WindowRef w, std::initializer_list<ControlID> controls, bool visible) {
    for (const ControlID c : controls)
        platform::setControlVisible(w, c, visible);
}

void layout(WindowRef w) {
    switch (UcsFollowedKind()) {
    case kKindFace:
        show(w, {kFlipX, kFlipY, kPick, kTurnZ}, true);
        show(w, {kTurnX, kTurnY, kLabelX, kLabelY}, false);
        break;
    case kKindObjt:
        show(w, {kTurnZ}, true);
        show(w, {kFlipX, kFlipY, kPick, kTurnX, kTurnY, kLabelX, kLabelY}, false);
        break;
    default:
        show(w, {kPick, kTurnX, kTurnY, kTurnZ, kLabelX, kLabelY}, true);
        show(w, {kFlipX, kFlipY}, false);
        break;
    }
}

void reportFaceLimits(FACE &face) {
    if (!GetFaceLimits(&face)) StopAlertKey("Error18");
}

// Degrees of a whole-number field made non-negative; a value past the 16 bits the object keeps
// is taken modulo a full turn.
int32_t wholeDegrees(WindowRef w, ControlID c) {
    int32_t a = DlgGetInt(w, c);
    if (a < 0) a = a % 360 + 360;
    if (a > 0xFFFF) a %= 360;
    return a;
}

void rotateFace(WindowRef w) {
    FACE &face = Face[ucsN];
    Sys3D frame = face.ucs;
    bool changed = false;
    const auto beforeChange = [&changed] {
        // One snapshot before the first change, so that undo brings the face back as it was.
        if (!changed) SaveUndoFile();
        changed = true;
    };
    if (platform::controlValue(w, kFlipX) != 0) {
        beforeChange();
        FlipUCS(&frame, 0);
    }
    if (platform::controlValue(w, kFlipY) != 0) {
        beforeChange();
        FlipUCS(&frame, 1);
    }
    if (hasText(w, kTurnZ)) {
        beforeChange();
        TurnUCS(&frame, 2, DlgGetFloat(w, kTurnZ));
    }
    face.ucs = frame;
    if (changed) FileToSave(1);
    World = frame;
    reportFaceLimits(face);
}

void rotateObject(WindowRef w) {
    if (!hasText(w, kTurnZ)) return;
    SaveUndoFile();
    OBJT &o = Objt[ucsN];
    const int32_t a = wholeDegrees(w, kTurnZ);
    o.user =
        static_cast<int32_t>((static_cast<uint32_t>(a) << 16) | (static_cast<uint32_t>(o.user) & 0xFFFFu));
    for (int32_t m = std::max(o.mini, 1); m <= o.mend && m <= NMini; ++m)
        TurnUCS(&Mini[m].ucs, 2, static_cast<float>(a));
    FileToSave(1);
}

void rotateFree(WindowRef w) {
    const std::pair<ControlID, int32_t> turns[] = {{kTurnX, 0}, {kTurnY, 1}, {kTurnZ, 2}};
    for (const auto &[field, axis] : turns) {
        if (!hasText(w, field)) continue;
        TurnUCS(&World, axis, DlgGetFloat(w, field));
        ucsN = -1;
    }
}

// The two flip boxes: at most one is on.
void flipBoxes(WindowRef w, ControlID clicked, ControlID other) {
    if (platform::controlValue(w, clicked) != 0) platform::setControlValue(w, other, 0);
    dlg_LocalRot = platform::controlValue(w, kFlipX) != 0   ? 1
                   : platform::controlValue(w, kFlipY) != 0 ? 2
                                                            : 0;
}

void confirm(WindowRef w, int32_t exitCode) {
    const int32_t kind = UcsFollowedKind();
    if ((kind == kKindFace || kind == kKindObjt) && EraseVectors() == 2) {
        DlgQuit(w, 2);
        return;
    }
    if (exitCode == 1) UcsDlg_Rotate(w);
    DlgQuit(w, exitCode);
}

// Points on the plane of the UCS: each taken into World, its z set to 0, taken back.
void ontoUcsPlane(Point3D *p, int n) {
    for (int k = 0; k < n; ++k) {
        Point3D local;
        PtToLocal(&local, &p[k], &World);
        local.z = 0.0f;
        PtToGlobal(&p[k], &local, &World);
    }
}

} // namespace

void UcsDlg_Rotate(WindowRef w) {
    switch (UcsFollowedKind()) {
    case kKindFace:
        rotateFace(w);
        break;
    case kKindObjt:
        rotateObject(w);
        break;
    default:
        rotateFree(w);
        break;
    }
    SetViewUCS(&ViewUCS);
    SetMenus();
}

int32_t UcsDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (e.command == platform::kCommandOK) {
        confirm(w, 1);
        return noErr;
    }
    if (e.command == platform::fourCharCode("3pts")) {
        confirm(w, kExitPick);
        return noErr;
    }
    if (e.command == platform::fourCharCode("180X")) {
        flipBoxes(w, kFlipX, kFlipY);
        return noErr;
    }
    if (e.command == platform::fourCharCode("180Y")) {
        flipBoxes(w, kFlipY, kFlipX);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t UcsDlg() {
    DialogSpec dialog;
    dialog.windowName = "ucs";
    dialog.remembered = &UcsDlgR;
    dialog.handler = UcsDlg_EventHandle;
    dialog.fill = layout;
    dialog.focus = kTurnZ;
    const int32_t exit = DlgRun(dialog);
    if (exit == 1) {
        DrawView(View, 1);
        return kUcsDlgDone;
    }
    if (exit == kExitPick) {
        UcsDlg_Move();
        return kUcsDlgDone;
    }
    return 0;
}

int32_t UcsDlg_Move() {
    Point3D p[3]{};
    const int32_t got = Get3Points(p, kPickCursor);
    if (got == 0) return 0;
    const bool onFace = UcsFollowedKind() == kKindFace;
    if (onFace) {
        SaveUndoFile();
        ontoUcsPlane(p, 3);
        FileToSave(1);
    } else {
        ucsN = -1;
    }
    World.OX = p[0].x;
    World.OY = p[0].y;
    World.OZ = p[0].z;
    UcsAllign(&World);
    if (got == 3) {
        // Collinear points give the identity frame; a face keeps its own plane instead.
        Sys3D s = World;
        if (SetLocUCS(&s, &p[0], &p[1], &p[2]) || !onFace) World = s;
    }
    if (onFace) {
        Face[ucsN].ucs = World;
        reportFaceLimits(Face[ucsN]);
    }
    SetViewUCS(&ViewUCS);
    DrawView(View, 1);
    return got;
}

void UcsDlg_Reset() {
    UcsDlgR = kRectNeverPlaced;
}
