// The line of text under the result view that names what its three layers show: the colour map,
// the isolines and the value labels, each with its quantity and unit. It ends at the drawing's
// right edge on the baseline of the scale text; the isoline part is in the isoline colour, the
// value part in the value-label colour. The result overlay draws it last.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

// The three texts of the line for the display words map (ModeMap) in units unitActive (0 metric,
// 1 imperial): text 1 the "VidLab4" text with the colour-map word, text 2 the isoline word, text 3
// the value-label word. The words keep their fixed widths so the parts line up from one view to
// the next.
struct ResultLegendLine {
    std::string map;
    std::string isolines;
    std::string values;
};
ResultLegendLine ResultLegendTexts(const uint32_t *map, int32_t units);

// Draws the line for ModeMap under bounds (minimum and maximum corner in the view port's frame)
// with the canvas's current font; side and rotated do not change it.
void DrawResultLabels(int32_t side, int32_t rotated, const Point3D *bounds);
// The same on the path model of context, in the mini system font, each text in its own box.
void qzDrawResultLabels(platform::Canvas &context, int32_t side, int32_t rotated, const Point3D *bounds);
