// The calculation-grid choice of the object builders, the grid-resolution command that rebuilds
// the objects laid out on that grid, and the upkeep of the mini-face runs.
#pragma once

#include <cstdint>

struct OBJT;

// 0: the builders use the low grid step (g0, grid0); 1: the high step (g1, grid1).
extern int32_t GridRes;

// True for the object types whose mini-faces follow the grid step: every type above 5 but 13.
bool ObjtFollowsGrid(const OBJT &o);

// The grid-resolution command. ask 1: discards the results and asks "Message10" (either refusal
// ends the command with nothing changed but the undo snapshot), toggles GridRes and refreshes the
// menus; ask 0: no question, GridRes stays. Then rebuilds every object that follows the grid at
// the current step, each keeping its number, selection and groups; the object selection is empty
// afterwards. When a rebuild fails the model, GridRes included, is put back as it was, after a
// beep and the stop alert "Error5". Always 0.
int32_t ChangeGridResolution(int32_t ask);

// Restores the ownership of the mini-face table: every mini-face of an object's or a luminaire's
// run names that owner; a luminaire whose run is out of range gets the empty run 1..0; mini-faces
// that no run covers are removed (later records and run bounds move down); the table is shrunk
// to NMini + 1 records.
void AdjustMiniIndex();

void GridRes_Reset();
