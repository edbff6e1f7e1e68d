// The room wizard's dialog "ROOM": length, width, room and wall heights, working plane, roof
// shape, grid step and the three colours; on OK the project is replaced by the new room (one
// undo step back to the empty project), built without luminaires.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The dialog's last window bounds; never placed at start-up.
extern Rect RoomDlgR;

// Runs the dialog: 1 when the room was built, 2 when cancelled or when the user kept the current
// project at the question about unsaved changes.
int32_t RoomDlg();

// The dialog's event handler (commands and the close box).
int32_t RoomDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Back to the start of the program: never placed.
void RoomDlg_Reset();
