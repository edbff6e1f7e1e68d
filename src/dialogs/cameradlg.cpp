// The camera dialog (see cameradlg.h).
#include "dialogs/cameradlg.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "elementi/maincam.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/regions.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "shell/alerts.h"
#include "support/units.h"
#include "view/view.h"

#include <cmath>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kX = controlID("posX", 3), kY = controlID("posY", 4), kZ = controlID("posZ", 5),
                kNumber = controlID("nume", 6), kLayer = controlID("lyer", 7);

int32_t editedCamera = 0;

void fill(WindowRef w) {
    const CAMR &c = Camr[static_cast<std::size_t>(editedCamera)];
    DlgSetLength(w, kX, c.ucs.OX, 1);
    DlgSetLength(w, kY, c.ucs.OY, 1);
    DlgSetLength(w, kZ, c.ucs.OZ, 1);
    DlgSetInt(w, kNumber, editedCamera);
    DlgFillLayerPopup(w, kLayer, c.layer);
}

// 'ok  ': the camera moves to the typed point (an equal existing point is reused) and takes the
// layer; its viewing direction stays.
void accept(WindowRef w) {
    if (EraseVectors() != 1) {
        DlgQuit(w, 2);
        return;
    }
    const Point3D p{DlgGetLength(w, kX), DlgGetLength(w, kY), DlgGetLength(w, kZ)};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        DlgQuit(w, 2);
        return;
    }
    SaveUndoFile();
    const int32_t eye = AddPt3D2List(p);
    if (eye == 0) {
        // The point table cannot grow: the camera stays where it is.
        NoteAlertKey("Error3");
        DlgQuit(w, 2);
        return;
    }
    CAMR &c = Camr[static_cast<std::size_t>(editedCamera)];
    c.eye = eye;
    c.ucs.OX = p.x;
    c.ucs.OY = p.y;
    c.ucs.OZ = p.z;
    UcsAllign(&c.ucs);
    c.layer = DlgGetLayerPopup(w, kLayer);
    DlgQuit(w, 1);
}

} // namespace

int32_t CamrDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.command == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t CamrDlg() {
    editedCamera = DlgChooseElement(kKindCamr);
    if (NCamr == 0 || editedCamera < 1 || editedCamera > NCamr) return 0;
    DialogSpec dialog;
    dialog.windowName = "camera";
    dialog.remembered = &CamrDlgR;
    dialog.handler = CamrDlg_EventHandle;
    dialog.fill = fill;
    dialog.focus = kZ;
    if (DlgRun(dialog) != 1) return 0;
    // A camera edit is an edit of the document like any other.
    FileToSave(1);
    DeletePts();
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    DrawView(View, 1);
    return 0;
}
