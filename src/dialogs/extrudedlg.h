// The extrude dialog (ExtrDlg, window "extrude"): the extrusion vector Extr that the extrusion of
// faces, holes, lines and polylines and the wall tool use (the wall tool takes it as the wall
// height). It writes the vector directly on OK and keeps no working copy; nothing is redrawn and
// the document is not marked changed.
#pragma once

#include "dialogs/dialogsettings.h"
#include "platform/windows.h"

#include <cstdint>

// Shows Extr in centimetres ("%.1f", whatever the display unit), the Z field focused; OK stores
// the three typed values (decimal comma accepted), Cancel and the close box store nothing. 0.
int32_t ExtrDlg();
// 'ok  ': the three values into Extr.
int32_t ExtrDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Extr back to (0, 0, 100).
void ExtrDlg_Reset();
