// The preferences dialog (window "preferences", command 'OPRF'): the rotation, eye distance and
// drawing scale of the 3D view, the navigation steps, the text size of labels, the drawing and
// behaviour switches, the length unit, the numbering of elements, the start wizard and
// confirmation switches and the placing of mirrored luminaires.
//
// Typed numbers are read in the unit chosen in the dialog (a decimal comma accepted) and brought
// into each setting's range; a field that holds no number is refused with the dialog open and
// nothing applied. On OK the six settings kept for the next start ("G_unLen", "3_flsnp",
// "3_bwdrw", "G_wizar", "G_cnfrm", "S_symTp") are written in one rewrite of the preferences file;
// the others last until the program ends (the project file keeps several of them). Cancel changes
// nothing.
#pragma once

#include "platform/windows.h"

#include <cstdint>

void PrefDlg();
int32_t PrefDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The numbering pop-up: the EnumElements value after choosing item (1 none, 3..7 and 9 toggle a
// kind, 11 all; other items change nothing), and the items marked for a value (the last of them is
// the pop-up's value).
int32_t PrefEnumChoose(int32_t enumElements, int32_t item);
bool PrefEnumMarked(int32_t enumElements, int32_t item);
