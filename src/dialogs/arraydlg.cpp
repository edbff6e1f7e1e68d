// The array dialogs (see arraydlg.h).
#include "dialogs/arraydlg.h"

#include "dialogs/dialogframe.h"
#include "dialogs/transformdlg.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/lines.h"
#include "elementi/modellimits.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "persist/undo.h"
#include "shell/alerts.h"
#include "platform/mainwindow.h"

#include <cstdlib>

int32_t dlg_Ndup = 0;
float dlg_Astp = 0;
float dlg_Estp = 0;
int32_t dlg_Ncol = 0;
float dlg_Drow = 0;
float dlg_Dcol = 0;
Rect ArrayPolarDlgR = kRectNeverPlaced;
Rect ArrayRectDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

constexpr int32_t kDone = -4;
constexpr uint32_t kCommandPick = platform::fourCharCode("3pts");
// Degrees to radians as the series has always turned.
constexpr float kSeriesDegree = 0.0174533f;

const ControlID kNdup = controlID("ndup", 4), kEstp = controlID("estp", 5), kAstp = controlID("astp", 6);
const ControlID kNrow = controlID("nrow", 3), kNcol = controlID("ncol", 4), kDrow = controlID("drow", 5),
                kDcol = controlID("dcol", 6);

// One pass of the series: every selected element leaves an instance and moves one step on. False
// at the first refusal.
bool polarPass(float angle, const Point3D &rise) {
    for (int32_t k = 1; k <= ActiveCount(kKindFace); ++k) {
        const int32_t i = ActiveEntry(kKindFace, k);
        if (RotateFace(i, 1, angle) != kFaceOpDone || MoveFace(i, rise) != kFaceOpDone) return false;
    }
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k) {
        if (RotateSorg(ActiveEntry(kKindSorg, k), 1, angle) == 0) return false;
        SetActiveEntry(kKindSorg, k, NSorg);
        if (MoveSorg(NSorg, &rise) == 0) return false;
        SetActiveEntry(kKindSorg, k, NSorg);
    }
    for (int32_t k = 1; k <= ActiveCount(kKindObjt); ++k) {
        if (DuplicateObjt(ActiveEntry(kKindObjt, k), &rise) == 0) return false;
        SetActiveEntry(kKindObjt, k, NObjt);
        if (RotateObjt(NObjt, 0, angle) == 0) return false;
        SetActiveEntry(kKindObjt, k, NObjt);
    }
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k) {
        const int32_t i = ActiveEntry(kKindLine, k);
        if (RotateLine(i, 1, angle) == 0 || MoveLine(i, &rise) == 0) return false;
    }
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k) {
        const int32_t i = ActiveEntry(kKindPlin, k);
        if (RotatePlin(i, 1, angle) == 0 || MovePlin(i, &rise) == 0) return false;
    }
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k) {
        // The turned instance is the group made last.
        if (RotateGrup(ActiveEntry(kKindGrup, k), 1, angle) == 0) return false;
        SetActiveEntry(kKindGrup, k, NGrup);
        if (MoveGrup(NGrup, &rise) != 0) return false;
    }
    return true;
}

// One cell of the grid: a copy of every selected element moved by v; refusals are skipped.
void gridCell(const Point3D &v) {
    for (int32_t k = 1; k <= ActiveCount(kKindFace); ++k)
        (void)DuplicateFace(ActiveEntry(kKindFace, k), v);
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k)
        (void)DuplicateLine(ActiveEntry(kKindLine, k), &v);
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k)
        (void)DuplicatePlin(ActiveEntry(kKindPlin, k), &v);
    for (int32_t k = 1; k <= ActiveCount(kKindObjt); ++k)
        (void)DuplicateObjt(ActiveEntry(kKindObjt, k), &v);
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k)
        (void)DuplicateSorg(ActiveEntry(kKindSorg, k), &v);
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k)
        (void)DuplicateGrup(ActiveEntry(kKindGrup, k), &v);
}

// A whole number typed into a count field: the text's leading integer, as wide as it comes (so
// that a huge count is seen as huge, not as a wrapped value).
long long countOf(WindowRef w, ControlID c) {
    return std::strtoll(platform::controlText(w, c).c_str(), nullptr, 10);
}

// A count the user typed: refused (the field selected, the dialog open) when it is not positive,
// with the beep, or when it passes the limit, with a message.
bool countAccepted(WindowRef w, ControlID c, long long value, long long limit) {
    if (value <= 0) {
        DlgRefuseField(w, c, true);
        return false;
    }
    if (value > limit) {
        NoteAlertKeyParam("ArrayTooMany", std::to_string(kArrayMaxInstances));
        DlgRefuseField(w, c, false);
        return false;
    }
    return true;
}

// An array of `instances` (the selection included), each further one costing `each`, refused on
// field c with a message saying how many instances fit when the model cannot hold its points.
bool pointsAccepted(WindowRef w, ControlID c, long long instances, const PointCost &each) {
    const ModelRoom room = ModelRoom_For(instances - 1, each, NPunt);
    if (room.fits) return true;
    NoteAlertKeyParams("ArrayPoints", {std::to_string(instances), std::to_string(room.needed),
                                       std::to_string(kMaxWorldPoints), std::to_string(NPunt),
                                       std::to_string(room.most + 1)});
    DlgRefuseField(w, c, false);
    return false;
}

int32_t clampedCount(long long v) {
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t ArrayPolarDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (e.command != platform::kCommandOK && e.command != kCommandPick) return platform::eventNotHandledErr;
    // Stored before the check: a refused entry is what the fields show next time.
    const long long n = countOf(w, kNdup);
    dlg_Ndup = clampedCount(n);
    dlg_Estp = DlgGetLength(w, kEstp);
    dlg_Astp = DlgGetFloat(w, kAstp);
    if (!countAccepted(w, kNdup, n, kArrayMaxInstances)) return noErr;
    if (!pointsAccepted(w, kNdup, n, SelectionTurnAndMoveCost())) return noErr;
    if (dlg_Astp == 0) {
        DlgRefuseField(w, kAstp, true);
        return noErr;
    }
    DlgQuit(w, e.command == kCommandPick ? 3 : 1);
    return noErr;
}

int32_t ArrayRectDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    const long long rows = countOf(w, kNrow), cols = countOf(w, kNcol);
    dlg_Nrow = clampedCount(rows);
    dlg_Ncol = clampedCount(cols);
    dlg_Drow = DlgGetLength(w, kDrow);
    dlg_Dcol = DlgGetLength(w, kDcol);
    if (!countAccepted(w, kNrow, rows, kArrayMaxInstances)) return noErr;
    if (!countAccepted(w, kNcol, cols, kArrayMaxInstances / rows)) return noErr;
    if (!pointsAccepted(w, kNcol, rows * cols, SelectionCopyCost())) return noErr;
    for (const auto &[field, spacing] : {std::pair{kDrow, dlg_Drow}, std::pair{kDcol, dlg_Dcol}})
        if (spacing < 0) {
            DlgRefuseField(w, field, true);
            return noErr;
        }
    DlgQuit(w, 1);
    return noErr;
}

int32_t ArrayPolarDlg() {
    DialogSpec spec;
    spec.windowName = "arrayPolar";
    spec.remembered = &ArrayPolarDlgR;
    spec.handler = ArrayPolarDlg_EventHandle;
    spec.fill = [](WindowRef w) {
        DlgSetInt(w, kNdup, dlg_Ndup);
        DlgSetLength(w, kEstp, dlg_Estp, 2);
        DlgSetFloat(w, kAstp, dlg_Astp, 2);
    };
    spec.focus = kNdup;
    const int32_t exit = DlgRun(spec);

    const Sys3D saved = World;
    if (exit != 1 && exit != 3) return 0;
    if (exit == 3) {
        Point3D pts[3];
        Sys3D frame;
        int32_t built = 0;
        if (DlgThreePointFrame(14, &frame, pts, &built) == 3) {
            if (built == 0) {
                World = saved;
                return 0;
            }
            World = frame;
        }
    }
    const float angle = kSeriesDegree * dlg_Astp;
    // The rise is along the model's vertical whatever the frame.
    const Point3D rise{0, 0, dlg_Estp};
    platform::setMainViewCursor(-1); // the watch
    for (int32_t pass = 1; pass < dlg_Ndup; ++pass)
        if (!polarPass(angle, rise)) break;
    World = saved;
    platform::setMainViewCursor(0);
    return kDone;
}

int32_t ArrayRectDlg() {
    DialogSpec spec;
    spec.windowName = "arrayRect";
    spec.remembered = &ArrayRectDlgR;
    spec.handler = ArrayRectDlg_EventHandle;
    spec.fill = [](WindowRef w) {
        DlgSetInt(w, kNrow, dlg_Nrow);
        DlgSetInt(w, kNcol, dlg_Ncol);
        DlgSetLength(w, kDrow, dlg_Drow, 1);
        DlgSetLength(w, kDcol, dlg_Dcol, 1);
    };
    spec.focus = kNrow;
    if (DlgRun(spec) != 1) return 0;

    SaveUndoFile();
    platform::setMainViewCursor(-1); // the watch
    const Point3D origin{World.OX, World.OY, World.OZ};
    for (int32_t r = 0; r < dlg_Nrow; ++r)
        for (int32_t c = 0; c < dlg_Ncol; ++c) {
            if (r == 0 && c == 0) continue;
            const Point3D local{static_cast<float>(c) * dlg_Dcol, static_cast<float>(r) * dlg_Drow, 0};
            Point3D g;
            PtToGlobal(&g, &local, &World);
            gridCell(Point3D{g.x - origin.x, g.y - origin.y, g.z - origin.z});
        }
    platform::setMainViewCursor(0);
    return kDone;
}

void ArrayDlg_Reset() {
    dlg_Ndup = 0;
    dlg_Astp = 0;
    dlg_Estp = 0;
    dlg_Ncol = 0;
    dlg_Drow = 0;
    dlg_Dcol = 0;
    ArrayPolarDlgR = kRectNeverPlaced;
    ArrayRectDlgR = kRectNeverPlaced;
}
