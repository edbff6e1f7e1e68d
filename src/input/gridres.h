// The calculation-grid choice of the object builders and the upkeep of the mini-face runs.
#pragma once

#include <cstdint>

// 0: the builders use the low grid step (g0, grid0); 1: the high step (g1, grid1).
extern int32_t GridRes;

// Restores the ownership of the mini-face table: every mini-face of an object's or a luminaire's
// run names that owner; a luminaire whose run is out of range gets the empty run 1..0; mini-faces
// that no run covers are removed (later records and run bounds move down); the table is shrunk
// to NMini + 1 records.
void AdjustMiniIndex();

void GridRes_Reset();
