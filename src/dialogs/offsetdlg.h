// The offset and divide dialogs. OffsetDlg moves the outline of the first selected face (or, with
// no face, hole) inwards or outwards within its plane, optionally keeping the face and adding the
// offset outline as a new face; DivideDlg cuts every selected line into equal parts. Both do their
// own work before and after (results, undo snapshot, redraw); the command ignores their results.
#pragma once

#include "dialogs/dialogsettings.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

extern int32_t Parts4Divide; // equal parts of the divide dialog
extern Rect OffsetDlgR;
extern Rect DivideDlgR;

// The most parts a line may be divided into; a larger count is refused in the dialog with a
// message.
inline constexpr int32_t kDivideMaxParts = 32767;

// Asks to discard the results (a refusal ends it), shows the distance OffsetValue, and on OK keeps
// the typed distance (and the preference "G_offst"), writes the undo snapshot and offsets the
// first selected face (kept and copied when 'dupl' is on) or hole (always in place); the face and
// hole selection is emptied and the view redrawn. 0.
int32_t OffsetDlg();
// On OK divides every selected line into Parts4Divide equal parts: the new lines run from the
// first end, each with every property of the line, and the selected line becomes the last part.
// 1 when done (nothing changes with fewer than 2 parts), 0 when cancelled, when there is no room
// for the points or when a line cannot be appended (the lines already divided stay divided).
int32_t DivideDlg();

int32_t OffsetDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
int32_t DivideDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Distance 0, 2 parts, never placed.
void OffsetDlg_Reset();
