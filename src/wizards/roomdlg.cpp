// The room wizard's dialog.
#include "wizards/roomdlg.h"

#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "view/view.h"
#include "wizards/roadgrid.h"
#include "wizards/room.h"
#include "wizards/roombuild.h"
#include "wizards/wizarddlg.h"
#include "wizards/wizardmodel.h"

// Takes the stored room settings through an editing window to a newly built model. RoomDlg opens
// the window, fill copies the room globals into scratch values, the event handler updates the
// colours and the proposed grid step, and accept checks the typed sizes before closing. Sizes,
// heights and colours go back to the room globals only once the new project is agreed to, while
// accept stores roof shape and grid step itself. BuildRoom then works from those globals.
Rect RoomDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

const ControlID kLength = controlID("leng", 7);
const ControlID kWidth = controlID("widt", 8);
const ControlID kHeight = controlID("htot", 9);
const ControlID kWall = controlID("hwal", 10);
const ControlID kWorkPlane = controlID("husr", 11);
const ControlID kRoof = controlID("roof", 12);
// The colour popups and swatches share one code and are told apart by their numbers alone.
const ControlID kFloorPopup = controlID("rmar", 16);
const ControlID kFloorSwatch = controlID("rmar", 17);
const ControlID kWallPopup = controlID("rmar", 19);
const ControlID kWallSwatch = controlID("rmar", 20);
const ControlID kCeilingPopup = controlID("rmar", 22);
const ControlID kCeilingSwatch = controlID("rmar", 23);
const ControlID kGrid = controlID("grid", 29);
const ControlID kHidden[] = {controlID("shgt", 25), controlID("srow", 26), controlID("scol", 27)};

// The three heights being edited, in the order of RoomUSH (cm).
Point3D roomHeights{};

// The grid step ChooseGrid proposes for a room of that size (the coarse step, cm).
int32_t proposedGrid(const Point3D &size) {
    return ChooseGrid_Proposal(size.x, size.y, size.z);
}

// Reads the fields rather than dlg_p3dA, so the grid proposal and accept both work on what is
// typed at that moment.
Point3D readSize(WindowRef w) {
    return Point3D{DlgGetLength(w, kLength), DlgGetLength(w, kWidth), DlgGetLength(w, kHeight)};
}

void fill(WindowRef w) {
    dlg_p3dA = RoomDim;
    // Only x and z have fields here; the mounting height y is carried through roomHeights and back
    // unchanged.
    roomHeights = RoomUSH;
    // The shared integers hold ceiling, walls and floor in this order. The popups, the swatches
    // and the copy back into RoomCWF use the same pairing, so a change here must be made in all of
    // them.
    dlg_Dupl = static_cast<int32_t>(RoomCWF[0]);
    dlg_Num = static_cast<int32_t>(RoomCWF[1]);
    dlg_Nrow = static_cast<int32_t>(RoomCWF[2]);
    // Menu items count from 1 and roof codes from 0: the flat roof 0 is item 1, the dome 8 is item
    // 9. accept takes the 1 off again.
    platform::setControlValue(w, kRoof, RoomShape + 1);
    for (const ControlID &c : kHidden)
        platform::setControlVisible(w, c, false);
    DlgSetLength(w, kLength, dlg_p3dA.x, 2);
    DlgSetLength(w, kWidth, dlg_p3dA.y, 2);
    DlgSetLength(w, kHeight, dlg_p3dA.z, 2);
    DlgSetLength(w, kWall, roomHeights.z, 2);
    DlgSetLength(w, kWorkPlane, roomHeights.x, 2);
    // The field opens with a proposal for the stored size, not with the stored RoomGrid.
    DlgSetLength(w, kGrid, static_cast<float>(proposedGrid(dlg_p3dA)), 0);
    DlgFillColourPopup(w, kFloorPopup, dlg_Nrow, false);
    DlgFillColourPopup(w, kWallPopup, dlg_Num, false);
    DlgFillColourPopup(w, kCeilingPopup, dlg_Dupl, false);
}

// OK: the values into the scratch globals, or a refused field that keeps the dialog open.
void accept(WindowRef w) {
    const Point3D size = readSize(w);
    const int32_t shape = platform::controlValue(w, kRoof) - 1;
    float wall = DlgGetLength(w, kWall);
    // A flat ceiling ignores the wall field: at a height of 300 with 200 typed, the walls become
    // 300. Other roofs keep the typed height, which must be below the room's.
    if (shape == kRoofFlat) wall = size.z;
    const char *why = nullptr;
    if (!Room_CheckSize(shape, size.x, size.y, size.z, wall, &why)) {
        // The field to mend: a size that is not above 0, else the wall height.
        const ControlID field = !(size.x > 0)   ? kLength
                                : !(size.y > 0) ? kWidth
                                : !(size.z > 0) ? kHeight
                                                : kWall;
        DlgRefuseField(w, field, true);
        return;
    }
    // A step the calculation could not lay out on the working plane is refused with its bounds.
    const float grid = DlgGetLength(w, kGrid);
    if (!WizardDlg_CheckGrid(w, kGrid, grid, kRoomMinGrid)) return;
    // Nothing is stored before both checks have passed, so a refusal leaves the scratch values and
    // the room globals as they were.
    dlg_p3dA = size;
    roomHeights.z = wall;
    roomHeights.x = DlgGetLength(w, kWorkPlane);
    RoomShape = shape;
    RoomGrid = static_cast<int32_t>(grid);
    DlgQuit(w, 1);
}

} // namespace

int32_t RoomDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    const uint32_t c = e.command;
    if (c == platform::fourCharCode("leng") || c == platform::fourCharCode("widt") ||
        c == platform::fourCharCode("htot")) {
        // A new length, width or height overwrites the step in the grid field, even one typed by
        // hand.
        DlgSetLength(w, kGrid, static_cast<float>(proposedGrid(readSize(w))), 0);
        return noErr;
    }
    if (c == platform::fourCharCode("cflp")) {
        dlg_Nrow = DlgGetColourPopup(w, kFloorPopup);
        // The swatch is drawn from dlg_Nrow, so the redraw is asked for after the new colour is
        // stored.
        platform::invalidateControl(w, kFloorSwatch);
        return noErr;
    }
    if (c == platform::fourCharCode("cwlp")) {
        dlg_Num = DlgGetColourPopup(w, kWallPopup);
        platform::invalidateControl(w, kWallSwatch);
        return noErr;
    }
    if (c == platform::fourCharCode("cclp")) {
        dlg_Dupl = DlgGetColourPopup(w, kCeilingPopup);
        platform::invalidateControl(w, kCeilingSwatch);
        return noErr;
    }
    if (c == platform::kCommandOK) {
        accept(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

int32_t RoomDlg() {
    DialogSpec dialog;
    dialog.windowName = "ROOM";
    dialog.remembered = &RoomDlgR;
    dialog.handler = RoomDlg_EventHandle;
    dialog.fill = fill;
    dialog.views = {
        {kFloorSwatch, [](platform::Canvas &c,
                          const Rect &b) { DlgDrawWizardSwatch(c, b, dlg_Nrow, WizardSwatch::kRoomSwatch); }},
        {kWallSwatch, [](platform::Canvas &c,
                         const Rect &b) { DlgDrawWizardSwatch(c, b, dlg_Num, WizardSwatch::kRoomSwatch); }},
        {kCeilingSwatch, [](platform::Canvas &c, const Rect &b) {
             DlgDrawWizardSwatch(c, b, dlg_Dupl, WizardSwatch::kRoomSwatch);
         }}};
    dialog.focus = kLength;
    // Both early returns come before the sizes and colours are stored.
    if (DlgRun(dialog) != 1) return 2;
    if (Wizard_NewProject() == 0) return 2;
    // Has to stay between Wizard_NewProject and BuildRoom: taken later, the undo step would hold
    // the room instead of the empty project.
    SaveUndoFile();
    RoomDim = dlg_p3dA;
    RoomUSH = roomHeights;
    RoomCWF[0] = static_cast<float>(dlg_Dupl);
    RoomCWF[1] = static_cast<float>(dlg_Num);
    RoomCWF[2] = static_cast<float>(dlg_Nrow);
    // A room whose vaulted roof passes the model's points is not kept without its roof: what was
    // built goes, and the new project stays empty.
    if (BuildRoom(RoomShape, RoomGrid, RoomDim.x, RoomDim.y, RoomDim.z, RoomUSH.x, RoomDim.z - 1.0f, RoomUSH.z,
                  RoomCWF[0], RoomCWF[1], RoomCWF[2], nullptr, 0, 0, 0, 0) == 0) {
        Wizard_ClearModel();
        WizardDlg_BuildFailed(Room_NotBuiltText());
        DrawView(View, 1);
        return 2;
    }
    Wizard_FinishModel();
    DrawView(View, 1);
    return 1;
}

void RoomDlg_Reset() {
    RoomDlgR = kRectNeverPlaced;
}
