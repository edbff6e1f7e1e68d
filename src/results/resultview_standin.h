// Stand-in for the result display that the redraw pipeline calls, until result evaluation and
// display exists: the three display-mode words, their normalisation to a surface's use and the
// result overlay picture of one surface (here: nothing drawn). Replace with the result module's
// own; keep the names.
#pragma once

#include <cstdint>

// Display-mode words: [0] colour map, [1] isolines, [2] value labels; each names the quantity shown
// by one-bit codes (4 in the colour map: luminance).
extern uint32_t ModeMap[3];

// Normalises the display-mode words to a surface of face use `type` (stand-in: leaves them).
void AdjustModeMap(uint32_t *modeMap, int32_t type);
// Draws the result overlay of surface `element` of kind `kind` (1 face, 4 object), side 0 up or
// 1 down, on the current canvas (stand-in: nothing).
void IResult2Pict(int32_t kind, int32_t element, int32_t side);

// ModeMap: colour map of illuminance (1), no isolines, no labels.
void ResultView_StandinReset();
