// Small drawing pieces shared by the view's symbols and grid: the fixed colours of the pixel and
// vector drawings, the vector line, the vector label in the mini system font and the opaque label
// of the pixel drawing.
#pragma once

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/qdtypes.h"

inline constexpr RGBColor kViewBlack{0, 0, 0};
inline constexpr RGBColor kViewWhite{0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr RGBColor kViewGreen{0, 0xFFFF, 0};
inline constexpr RGBColor kViewRed{0xFFFF, 0, 0};

// The small font of the vector drawing's labels.
inline constexpr platform::FontSpec kMiniSystemFont{platform::kSystemFont, 9, 0};

// The palette colour of a 16-bit colour as a float colour with alpha 1.
platform::FColor ViewFColor(const RGBColor &c);
inline platform::FColor ViewGrey(float level) {
    return platform::FColor{level, level, level, 1.0f};
}

// One stroked line of the vector drawing, its own path.
void ViewVectorLine(platform::Canvas &c, float x0, float y0, float x1, float y1);

// A closed ellipse of four cubic arcs inscribed in the rectangle at (x, y) of size w x h, added
// to the current path.
void ViewVectorEllipse(platform::Canvas &c, double x, double y, double w, double h);

// A label of the vector drawing in the mini system font and the fill colour, in a box whose top
// left corner is (x, y): centred in a box of the size of "X" (centred), or filling a box of its
// own size.
void ViewVectorLabel(platform::Canvas &c, const char *text, float x, float y, bool centred);

// A label of the pixel drawing at the pen position whose character cells are first filled with
// the background colour (text drawn in copy mode).
void ViewOpaqueLabel(platform::Canvas &c, const char *text);
