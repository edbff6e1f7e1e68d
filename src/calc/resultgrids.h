// Result grids of the lighting calculation and their life cycle. For now this holds only what
// editing needs: the pass count and the discarding of stale results before an edit. The grids
// themselves (FaceMask, Lux0..Lux3, LuxU) and their build join this module with the calculation.
#pragma once

#include <cstdint>

// Completed reflection passes; 0 means there are no results.
extern int32_t NReflex;

// Discards the results before an edit. With confirmations on (ConfirmON) and results present,
// asks with the caution alert "Error2" (buttons OK and "No"): "No" keeps everything and returns 2,
// and the caller abandons its edit. Otherwise the results are discarded (NReflex 0, the result
// display bits 2, 8 and 32 cleared from View) and 1 is returned.
int32_t EraseVectors();

// No results (new project, tests).
void ResultGrids_Reset();
