// The frame every modeller dialog stands on: the exit code, the remembered window rectangles, the
// working copies of the element dialogs and the scratch values kept from one dialog to the next.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

// Exit code of the current dialog: 1 OK, 2 cancel or close box, 3 a second confirming button or a
// pick-in-the-view button, other values where a dialog says so.
extern int32_t dlg_Exit;
