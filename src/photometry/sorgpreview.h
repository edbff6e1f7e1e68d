// The two previews of a luminaire that its dialog, the wizards, the tunnel dialog and the
// catalogue manager show: its picture, and its polar candela diagram with the planes C0-C180 (red)
// and C90-C270 (blue). Both draw with the path model of a canvas into a rectangle of a top-down
// view and leave the canvas's path state as they found it.
#pragma once

#include "photometry/sorg.h"

namespace platform {
class Canvas;
}

// The luminaire's picture (PICname, inside the picture folder of the luminaire library), scaled
// so that its longer side fills the rectangle's width (a wide picture) or height (a tall one),
// upright, at the rectangle's left edge with its lower edge on the rectangle's lower edge. Nothing
// is drawn when PICname is empty, leaves its folder, or names no picture that can be read: the
// result is then false.
bool Sorg_PictDraw(const SORG *s, platform::Canvas &canvas, double x, double y, double width, double height);

// The polar diagram: a white background framed in black with the two axes through its centre, five
// circles at a fifth of the outer radius (half the width less 5) each, and the four half-planes
// C0, C90, C180, C270 scaled so that the largest value of the whole candela table reaches the outer
// circle (a table all below 1 is scaled as if its largest value were 1). Gamma 0 points down: C0
// and C90 on the left half, C180 and C270 on the right. The legends "0-180" (red) and "90-270"
// (blue) stand at the top corners. A record without a candela table draws the background only.
void Sorg_PhotometryDraw(const SORG *s, platform::Canvas &canvas, double x, double y, double width,
                         double height);
