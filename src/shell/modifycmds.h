// The commands of the Elements and Modify menus that work on the selection: move, duplicate, the
// transform and array dialogs, offset, extrude, explode, join, trim, reshape, group, ungroup and
// make-default. Each hands the selection to the scene model or a dialog in the order the lists
// must be walked (deletions and explosions from the last entry, everything else from the first)
// and runs the steps of the editing frame around it: the axis locks cleared, the results
// discarded with the user's consent, the undo snapshot, and afterwards the unreferenced points
// collected, the layer visibility applied, the document marked changed and the view redrawn.
// Each returns the dispatcher's result for its command.
#pragma once

#include <cstdint>

int32_t Cmd_Move();        // 'MMOV'
int32_t Cmd_Duplicate();   // 'MDPL'
int32_t Cmd_Rotate();      // 'MROT'
int32_t Cmd_Mirror();      // 'MMIR'
int32_t Cmd_Scale();       // 'MSCA'
int32_t Cmd_ArrayPolar();  // 'MMPL'
int32_t Cmd_ArrayRect();   // 'MMRT'
int32_t Cmd_Offset();      // 'MOFF'
int32_t Cmd_Extrude();     // 'MXTR'
int32_t Cmd_Explode();     // 'MXPL'
int32_t Cmd_Join();        // 'MJON'
int32_t Cmd_Trim();        // 'MTRM'
int32_t Cmd_Reshape();     // 'MRSH'
int32_t Cmd_Stretch();     // 'MSCH'
int32_t Cmd_Group();       // 'MGRP'
int32_t Cmd_Ungroup();     // 'MUNG'
int32_t Cmd_MakeDefault(); // 'MDFL'
