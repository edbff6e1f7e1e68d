// The offset and divide dialogs (see offsetdlg.h).
#include "dialogs/offsetdlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/modellimits.h"
#include "elementi/worldpoints.h"
#include "input/hittest.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "view/view.h"

#include <cstdlib>

// Runs two dialogs that change the selection: one offsets a face or hole by a distance, the other
// cuts the selected lines into equal parts. Each handler acts on OK alone, leaves the typed values
// in shared variables and quits with 1; the function that ran the dialog then reads them and
// changes the model. Any other result returns before the model is touched. The undo file is saved
// before the first change, and the values stay as the next proposal.
float OffsetValue = 0;
int32_t Parts4Divide = 2;
Rect OffsetDlgR = kRectNeverPlaced;
Rect DivideDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kDupl = controlID("dupl", 3), kDist = controlID("dist", 4), kParts = controlID("part", 4);

void fillOffset(WindowRef w) {
    platform::setControlValue(w, kDupl, dlg_Dupl != 0 ? 1 : 0);
    // A hole is always changed in place.
    platform::setControlEnabled(w, kDupl, ActiveCount(kKindHole) == 0);
    DlgSetLength(w, kDist, dlg_Rot, 1);
}

// Divides line i into n parts (n >= 2): false when a part cannot be appended (the parts appended
// so far stay; line i keeps its whole length).
bool divideLine(int32_t i, int32_t n) {
    // The working record for the new parts, moved along the line from one division point to the
    // next. For a line A-B and n = 3 the points P1 and P2 lie at 1/3 and 2/3; A-P1 and P1-P2 are
    // appended, and line i itself becomes P2-B.
    LINE part;
    LineToLine(&Lin_[i], &part, 1);
    // The end points are copied, so adding points to the list below cannot disturb the
    // interpolation.
    const Point3D a = PtWd[static_cast<std::size_t>(Lin_[i].n0)];
    const Point3D b = PtWd[static_cast<std::size_t>(Lin_[i].n1)];
    const float step = 1.0f / static_cast<float>(n);
    for (int32_t k = 1; k < n; ++k) {
        const float t = static_cast<float>(k) * step;
        const Point3D p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        const int32_t idx = AddPt3D2List(p);
        if (idx == 0) return false;
        // The part is appended before its start moves on to the same point, so neighbouring parts
        // share one point index.
        part.n1 = idx;
        if (AddLine2List(&part) != 0) return false;
        part.n0 = idx;
    }
    Lin_[i].n0 = part.n0;
    return true;
}

} // namespace

int32_t OffsetDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    dlg_Dupl = platform::controlValue(w, kDupl) != 0 ? 1 : 0;
    dlg_Rot = DlgGetLength(w, kDist);
    DlgQuit(w, 1);
    return noErr;
}

int32_t OffsetDlg() {
    if (EraseVectors() == 2) return 0;
    // The dialog edits dlg_Rot, not OffsetValue, so a cancelled dialog leaves the last accepted
    // distance alone.
    dlg_Rot = OffsetValue;
    DialogSpec spec;
    spec.windowName = "offset";
    spec.remembered = &OffsetDlgR;
    spec.handler = OffsetDlg_EventHandle;
    spec.fill = fillOffset;
    spec.focus = kDist;
    if (DlgRun(spec) != 1) return 0;

    OffsetValue = dlg_Rot;
    (void)SetPrefString("G_offst", FormatFixed(OffsetValue, 6).c_str());
    SaveUndoFile();
    // A selected face takes precedence over a selected hole, and only the first entry of the
    // selection, which counts from 1, is offset. A hole has no duplicate option to pass.
    if (ActiveCount(kKindFace) > 0)
        (void)OffsetFace(actF[1], OffsetValue, dlg_Dupl);
    else if (ActiveCount(kKindHole) > 0)
        (void)OffsetHole(actH[1], OffsetValue);
    SelectRgn(0, 0);
    ResizeActiveH(kKindFace, 0);
    ResizeActiveH(kKindHole, 0);
    DeletePts();
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    DrawView(View, 1);
    FileToSave(1);
    UpdateOffscreen();
    return 0;
}

int32_t DivideDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command || e.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    // Text without a leading number reads as 0, and a number too long for the type is held at its
    // limit, so it still meets the check for too many parts.
    const long long n = std::strtoll(platform::controlText(w, kParts).c_str(), nullptr, 10);
    if (n > kDivideMaxParts) {
        NoteAlertKeyParam("DivideTooMany", std::to_string(kDivideMaxParts));
        DlgRefuseField(w, kParts, false);
        return noErr;
    }
    // The lower bound keeps the cast in range. A count below 2 is accepted and closes the dialog,
    // but DivideDlg then cuts nothing.
    Parts4Divide = static_cast<int32_t>(std::max<long long>(n, INT32_MIN));
    // Every selected line gets n - 1 division points: a count the model's points cannot hold is
    // refused here, with the most parts that fit, before anything is made.
    if (n >= 2) {
        const ModelRoom room =
            ModelRoom_For(n - 1, PointCost{ActiveCount(kKindLine), ActiveCount(kKindLine)}, NPunt);
        if (!room.fits) {
            // The room is counted in division points per line, one fewer than the parts, hence the
            // + 1: a most of 9 points is reported as 10 parts.
            NoteAlertKeyParams("DividePoints", {std::to_string(n), std::to_string(room.needed),
                                                std::to_string(kMaxWorldPoints), std::to_string(NPunt),
                                                std::to_string(room.most + 1)});
            DlgRefuseField(w, kParts, false);
            return noErr;
        }
    }
    DlgQuit(w, 1);
    return noErr;
}

int32_t DivideDlg() {
    DialogSpec spec;
    spec.windowName = "divide";
    spec.remembered = &DivideDlgR;
    spec.handler = DivideDlg_EventHandle;
    spec.fill = [](WindowRef w) { DlgSetInt(w, kParts, Parts4Divide); };
    spec.focus = kParts;
    if (DlgRun(spec) != 1) return 0;

    const int32_t n = Parts4Divide;
    const int32_t lines = ActiveCount(kKindLine);
    if (n >= 2) {
        // Room for every division point before anything changes.
        const long long need = static_cast<long long>(lines) * (n - 1) + NPunt;
        // Cutting 3 lines into 4 parts with 100 points present needs 3 x 3 + 100 = 109. The sum is
        // made in 64 bits so that it can be compared with the 32-bit limit before the cast.
        if (need > INT32_MAX || SetPointHSize(static_cast<int32_t>(need)) != noErr) return 0;
    }
    // Saved once the room is secured, so a failed reservation returns without writing an undo
    // file.
    SaveUndoFile();
    if (n >= 2)
        for (int32_t k = 1; k <= lines; ++k)
            if (!divideLine(actL[static_cast<std::size_t>(k)], n)) return 0;
    DeletePts();
    MaskLayerZone();
    FileToSave(1);
    DrawView(View, 1);
    return 1;
}

void OffsetDlg_Reset() {
    OffsetValue = 0;
    Parts4Divide = 2;
    OffsetDlgR = kRectNeverPlaced;
    DivideDlgR = kRectNeverPlaced;
}
