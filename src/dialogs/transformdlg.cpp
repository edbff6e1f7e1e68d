// The rotate, scale and mirror dialogs (see transformdlg.h).
#include "dialogs/transformdlg.h"

#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/tooltrack.h"
#include "elementi/vertexedit.h"
#include "fGraf3D/3dSystems.h"
#include "input/drawer.h"
#include "input/pointinput.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/mainwindow.h"

#include <cmath>

// Each of the three dialogs runs through DlgRun with a DialogSpec. Its handler copies the controls
// into the shared dlg_ values when the user confirms, and only after the window has closed is the
// selection changed. The frame for the change travels in the global World: it is set from picked
// points, an element's own axes or a base point, the element routines are then called, and
// WorldKept puts the old World back. The selection is walked kind by kind through ActiveCount and
// ActiveEntry, with groups at the end. The dlg_ values outlive a run, so the next opening shows
// the last entries.
Rect RotateDlgR = kRectNeverPlaced;
Rect ScaleDlgR = kRectNeverPlaced;
Rect MirrorDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

// Returned by ScaleDlg and MirrorDlg once the work has run, even if elements refused, but by
// RotateDlg only when no element refused.
constexpr int32_t kDone = -4;
constexpr uint32_t kCommandPick = platform::fourCharCode("3pts");

const ControlID kRotDupl = controlID("dupl", 4), kRotAngle = controlID("rota", 5);
// The signatures of these boxes, and of the scale lock below, double as the command codes that the
// handlers compare with e.command.
const ControlID kLocal[3] = {controlID("locX", 7), controlID("locY", 8), controlID("locZ", 9)};
const ControlID kScale[3] = {controlID("scaX", 3), controlID("scaY", 4), controlID("scaZ", 5)};
const ControlID kScaleLock = controlID("lock", 12);
const ControlID kMirDupl = controlID("dupl", 3);

// Angles are degrees in the window and radians in dlg_Rot: 90 typed is stored as about 1.5708, and
// fillRotate multiplies it back to 90.
constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;

// World as it was when a dialog opened, given back on every way out, with the arrow cursor.
struct WorldKept {
    // Copied at the point of declaration, so a WorldKept must be declared before the first write
    // to World.
    Sys3D saved = World;
    ~WorldKept() {
        World = saved;
        platform::setMainViewCursor(0);
    }
};

// ---- rotate ----

void fillRotate(WindowRef w) {
    platform::setControlValue(w, kRotDupl, dlg_Dupl != 0 ? 1 : 0);
    DlgSetFloat(w, kRotAngle, dlg_Rot * kDegPerRad, 1);
    for (int k = 0; k < 3; ++k)
        platform::setControlValue(w, kLocal[k], dlg_LocalRot == k + 1 ? 1 : 0);
}

// Turns the selection about World (the rotation frame): faces, luminaires and objects each about
// their own axis when asked, then lines, polylines and groups. False at the first refusal.
bool rotateSelection(const Sys3D &frame) {
    // World is reset for each element because RotateDlg_LocalRotation leaves it alone in mode 0;
    // without the reset an element could inherit the axes of the one before it.
    const auto local = [&frame](const Sys3D &own) {
        World = frame;
        RotateDlg_LocalRotation(&own, dlg_LocalRot);
    };
    for (int32_t k = 1; k <= ActiveCount(kKindFace); ++k) {
        const int32_t i = ActiveEntry(kKindFace, k);
        local(Face[i].ucs);
        if (RotateFace(i, dlg_Dupl, dlg_Rot) != kFaceOpDone) return false;
    }
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k) {
        const int32_t i = ActiveEntry(kKindSorg, k);
        local(Sorg[i].Bucs);
        if (RotateSorg(i, dlg_Dupl, dlg_Rot) == 0) return false;
    }
    for (int32_t k = 1; k <= ActiveCount(kKindObjt); ++k) {
        const int32_t i = ActiveEntry(kKindObjt, k);
        local(Objt[i].ucs);
        if (RotateObjt(i, dlg_Dupl, dlg_Rot) == 0) return false;
    }
    // The loops above may have left an element's own axes in World. Lines, polylines and groups
    // turn about the common frame whatever dlg_LocalRot says.
    World = frame;
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k)
        if (RotateLine(ActiveEntry(kKindLine, k), dlg_Dupl, dlg_Rot) == 0) return false;
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k)
        if (RotatePlin(ActiveEntry(kKindPlin, k), dlg_Dupl, dlg_Rot) == 0) return false;
    // Groups last: turning a group empties the other selection lists.
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k) {
        if (RotateGrup(ActiveEntry(kKindGrup, k), dlg_Dupl, dlg_Rot) == 0) return false;
        // The slot is rewritten only after its own group has been turned, because ActiveEntry
        // reads the group number from it first.
        SetActiveEntry(kKindGrup, k, NGrup);
    }
    return true;
}

// ---- scale ----

void setScaleLock(WindowRef w) {
    // Locking copies the X text over Y and Z. Unlocking changes no text, it only makes the two
    // fields editable again, starting from the copied values.
    if (dlg_Lock != 0) {
        const std::string x = platform::controlText(w, kScale[0]);
        platform::setControlText(w, kScale[1], x);
        platform::setControlText(w, kScale[2], x);
    }
    platform::setControlEnabled(w, kScale[1], dlg_Lock == 0);
    platform::setControlEnabled(w, kScale[2], dlg_Lock == 0);
}

// Factors are shown as percentages, so 0.5 appears as 50. A stored factor of zero or less, such as
// one not yet set, appears as 100. The lock is applied here without setScaleLock, so no text is
// copied between the fields.
void fillScale(WindowRef w) {
    const float f[3] = {dlg_p3dA.x, dlg_p3dA.y, dlg_p3dA.z};
    for (int k = 0; k < 3; ++k)
        DlgSetFloat(w, kScale[k], f[k] > 0 ? 100.0 * f[k] : 100.0, 3);
    platform::setControlValue(w, kScaleLock, dlg_Lock != 0 ? 1 : 0);
    platform::setControlEnabled(w, kScale[1], dlg_Lock == 0);
    platform::setControlEnabled(w, kScale[2], dlg_Lock == 0);
}

// The routines receive only the factors; the base point reaches them through the origin of World,
// which ScaleDlg must have set beforehand.
void scaleSelection() {
    const Point3D *f = &dlg_p3dA;
    // A refused element stays as it was and the work goes on.
    for (int32_t k = 1; k <= ActiveCount(kKindFace); ++k)
        (void)ScaleFace(ActiveEntry(kKindFace, k), *f);
    for (int32_t k = 1; k <= ActiveCount(kKindObjt); ++k)
        (void)ScaleObjt(ActiveEntry(kKindObjt, k), f);
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k)
        (void)ScaleLine(ActiveEntry(kKindLine, k), f);
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k)
        (void)ScalePlin(ActiveEntry(kKindPlin, k), f);
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k)
        (void)ScaleSorg(ActiveEntry(kKindSorg, k), f);
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k)
        (void)ScaleGrup(ActiveEntry(kKindGrup, k), f);
}

// ---- mirror ----

// False at the first refusal.
bool mirrorSelection() {
    // The mirror frame is passed in World, so MirrorDlg sets it before calling. Elements handled
    // before a refusal are not taken back here.
    for (int32_t k = 1; k <= ActiveCount(kKindFace); ++k)
        if (MirrorFace(ActiveEntry(kKindFace, k), dlg_Dupl) != kFaceOpDone) return false;
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k)
        if (MirrorSorg(ActiveEntry(kKindSorg, k), dlg_Dupl) == 0) return false;
    for (int32_t k = 1; k <= ActiveCount(kKindObjt); ++k)
        if (MirrorObjt(ActiveEntry(kKindObjt, k), dlg_Dupl) == 0) return false;
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k)
        if (MirrorLine(ActiveEntry(kKindLine, k), dlg_Dupl) == 0) return false;
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k)
        if (MirrorPlin(ActiveEntry(kKindPlin, k), dlg_Dupl) == 0) return false;
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k)
        if (MirrorGrup(ActiveEntry(kKindGrup, k), dlg_Dupl) == 0) return false;
    return true;
}

} // namespace

// ---- the three-point frame ----

int32_t DlgThreePointFrame(int32_t cursor, Sys3D *frame, Point3D pts[3], int32_t *built) {
    *built = 0;
    // The return value is what Get3Points gave, and only 3 means that a frame was tried. With any
    // other value *frame is not written and *built stays 0, so callers have to test both results.
    const int32_t given = Get3Points(pts, cursor);
    if (given != 3) return given;
    if (ucsN > 0) {
        // A UCS that follows an element: the points are taken onto its plane.
        for (int k = 0; k < 3; ++k) {
            Point3D l;
            // For example, a point with local coordinates (20, 30, 12) becomes (20, 30, 0) and is
            // converted back to world coordinates. The caller's pts are changed too, so they agree
            // with the frame built from them.
            PtToLocal(&l, &pts[k], &World);
            l.z = 0;
            PtToGlobal(&pts[k], &l, &World);
        }
    }
    *built = SetLocUCS(frame, &pts[0], &pts[1], &pts[2]) != 0 ? 1 : 0;
    return given;
}

// Mode 0, or any value outside 1 to 3, leaves World untouched. Mode 3 takes the element's frame as
// it is, since its Z is already the wanted axis. Modes 1 and 2 build a new frame from three points
// on the element's axes.
void RotateDlg_LocalRotation(const Sys3D *frame, int32_t mode) {
    if (mode < 1 || mode > 3) return;
    World = *frame;
    if (mode == 3) return;
    // The element's origin and the points 1000 cm along its axes, in world coordinates.
    Point3D o, px, py, pz;
    const Point3D lo{0, 0, 0}, lx{1000, 0, 0}, ly{0, 1000, 0}, lz{0, 0, 1000};
    PtToGlobal(&o, &lo, frame);
    PtToGlobal(&px, &lx, frame);
    PtToGlobal(&py, &ly, frame);
    PtToGlobal(&pz, &lz, frame);
    // The point order fixes the direction of Z: Y then Z gives +X, and Z then X gives +Y. Swapping
    // the last two arguments would reverse Z and with it the sense of the turn.
    if (mode == 1)
        SetLocUCS(&World, &o, &py, &pz); // Z along the element's X axis
    else
        SetLocUCS(&World, &o, &pz, &px); // Z along the element's Y axis
}

int32_t RotateDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    for (int k = 0; k < 3; ++k) {
        // The axis choice is stored at the click itself, while the duplicate flag and the angle
        // are read only when the dialog is confirmed.
        if (e.command != kLocal[k].signature) continue;
        // At most one axis: the clicked box as the click left it, the other two off.
        const bool on = platform::controlValue(w, kLocal[k]) != 0;
        for (int j = 0; j < 3; ++j)
            if (j != k) platform::setControlValue(w, kLocal[j], 0);
        dlg_LocalRot = on ? k + 1 : 0;
        return noErr;
    }
    if (e.command != platform::kCommandOK && e.command != kCommandPick) return platform::eventNotHandledErr;
    dlg_Dupl = platform::controlValue(w, kRotDupl) != 0 ? 1 : 0;
    dlg_Rot = static_cast<float>(DlgGetFloat(w, kRotAngle) / kDegPerRad);
    // The exit code tells RotateDlg how to go on: 3 asks for three points first, 1 turns about the
    // current World.
    DlgQuit(w, e.command == kCommandPick ? 3 : 1);
    return noErr;
}

int32_t RotateDlg() {
    DialogSpec spec;
    spec.windowName = "rotate";
    spec.remembered = &RotateDlgR;
    spec.handler = RotateDlg_EventHandle;
    spec.fill = fillRotate;
    spec.focus = kRotAngle;
    const int32_t exit = DlgRun(spec);

    // Declared before the first return, so the arrow cursor and World come back on the early exits
    // as well.
    WorldKept kept;
    Sys3D frame = World;
    if (exit != 1 && exit != 3) return 0;
    if (exit == 3) {
        Point3D pts[3];
        Sys3D picked;
        int32_t built = 0;
        // With fewer than three points, frame keeps the current World and a typed angle is still
        // applied about it. Three points that give no frame end the command.
        if (DlgThreePointFrame(14, &picked, pts, &built) == 3) {
            if (built == 0) return 0;
            // A typed angle takes precedence over the picked one. The first two points give the
            // local X direction, so a third point at local (0, 5) yields a quarter turn. The
            // result stays in dlg_Rot and is shown at the next opening.
            if (dlg_Rot == 0) {
                // The angle that turns the direction p0 -> p1 onto p0 -> p2.
                Point3D l;
                PtToLocal(&l, &pts[2], &picked);
                dlg_Rot = static_cast<float>(std::atan2(l.y, l.x));
            }
            frame = picked;
        }
    }
    // Without an angle nothing is touched, and no duplicate is made even when one was asked for.
    if (dlg_Rot == 0) return 0;
    platform::setMainViewCursor(-1); // the watch
    return rotateSelection(frame) ? kDone : 0;
}

int32_t ScaleDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (e.command == kScaleLock.signature) {
        // Stored at once, because setScaleLock reads dlg_Lock and not the check box.
        dlg_Lock = platform::controlValue(w, kScaleLock) != 0 ? 1 : 0;
        setScaleLock(w);
        return noErr;
    }
    if (e.command != platform::kCommandOK) return platform::eventNotHandledErr;
    dlg_p3dA = Point3D{0, 0, 0};
    dlg_p3dA.x = 0.01f * DlgGetFloat(w, kScale[0]);
    // While locked, X alone counts: text typed there after the lock was set is not copied to the
    // other fields, so those are not read. Typing 50 gives 0.5 on all three axes.
    dlg_p3dA.y = dlg_p3dA.x;
    dlg_p3dA.z = dlg_p3dA.x;
    if (dlg_Lock == 0) {
        dlg_p3dA.y = 0.01f * DlgGetFloat(w, kScale[1]);
        dlg_p3dA.z = 0.01f * DlgGetFloat(w, kScale[2]);
    }
    // A factor that is not positive (or text that is no number) changes nothing.
    if (!(dlg_p3dA.x > 0) || !(dlg_p3dA.y > 0) || !(dlg_p3dA.z > 0)) dlg_p3dA = Point3D{1, 1, 1};
    DlgQuit(w, 1);
    return noErr;
}

int32_t ScaleDlg() {
    DialogSpec spec;
    spec.windowName = "scale";
    spec.remembered = &ScaleDlgR;
    spec.handler = ScaleDlg_EventHandle;
    spec.fill = fillScale;
    spec.focus = kScale[0];
    if (DlgRun(spec) != 1) return 0;

    WorldKept kept;
    Tool_ClearPaintedResults();
    // The base point: the last 3D cursor point when the user clicks or presses Return.
    Point3D base{World.OX, World.OY, World.OZ};
    (void)Tool_TrackPoint(16, "Help15", nullptr, Tool_ScalePickFlags, &base);
    DrawCommandMessage(0, "");
    // Only the origin moves, the axes keep their directions. UcsAllign follows once all three
    // coordinates are in place, and kept restores the user's own World at the end.
    World.OX = base.x;
    World.OY = base.y;
    World.OZ = base.z;
    UcsAllign(&World);
    platform::setMainViewCursor(-1); // the watch
    scaleSelection();
    return kDone;
}

int32_t MirrorDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    dlg_Dupl = platform::controlValue(w, kMirDupl) != 0 ? 1 : 0;
    DlgQuit(w, 1);
    return noErr;
}

int32_t MirrorDlg() {
    DialogSpec spec;
    spec.windowName = "mirror";
    spec.remembered = &MirrorDlgR;
    spec.handler = MirrorDlg_EventHandle;
    spec.fill = [](WindowRef w) { platform::setControlValue(w, kMirDupl, dlg_Dupl != 0 ? 1 : 0); };
    if (DlgRun(spec) != 1) return 0;

    WorldKept kept;
    Point3D pts[3];
    Sys3D frame;
    int32_t built = 0;
    // Unlike RotateDlg, there is no fallback to the current World: without three points and a
    // built frame nothing is mirrored.
    if (DlgThreePointFrame(15, &frame, pts, &built) != 3 || built == 0) return 0;
    World = frame;
    platform::setMainViewCursor(-1); // the watch
    // The first failing transform ends the work; what was mirrored stays.
    (void)mirrorSelection();
    return kDone;
}

// Only the window positions are reset; the dlg_ values and World are left as they are.
void TransformDlg_Reset() {
    RotateDlgR = kRectNeverPlaced;
    ScaleDlgR = kRectNeverPlaced;
    MirrorDlgR = kRectNeverPlaced;
}
