// The result overlay picture that the redraw pipeline draws in the result view.
#pragma once

#include <cstdint>

// Draws the result overlay of surface `element` of kind `kind` (1 face, 4 object), side 0 up or
// 1 down, on the current canvas.
void IResult2Pict(int32_t kind, int32_t element, int32_t side);
