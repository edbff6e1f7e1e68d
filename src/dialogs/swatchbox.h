// The box of the dialogs' colour swatches: the colour, a black frame and a label that stays
// readable on it. The palette swatches of the element dialogs and the tunnel wizard's colour
// swatches draw through it.
#pragma once

#include "platform/qdtypes.h"
#include "support/colour.h"

#include <string>

namespace platform {
class Canvas;
}

// The view filled with colour and framed in black, with label in the mini system font, white on
// dark colours (reflectance under 50 %) and black on light ones, 5 points in from the top left
// corner or, with atBottom, from the bottom left one.
void DlgDrawSwatchBox(platform::Canvas &canvas, const Rect &bounds, const CGDC &colour, const std::string &label,
                      long reflectance, bool atBottom);
