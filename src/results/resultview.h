// The result overlay picture: the whole content of the result view of the selected surface,
// composed in a fixed order of layers: the surface's cells in true or false colour with their
// value labels, the isolines, the centroid markers, the plan of the selected elements, the ruler,
// the scale text and the legend text. When the isoline word asks for the tunnel luminance diagram,
// the diagram is drawn instead of all of them.
#pragma once

#include <cstdint>

namespace platform {
class Canvas;
}

// Draws the overlay of surface `element` of kind `kind` (1 face, 4 object), side 0 up or 1 down,
// on the current canvas (pixel model). Returns 0.
int32_t IResult2Pict(int32_t kind, int32_t element, int32_t side);
// The same on context with the vector twin of every layer.
void qzIResult2Pict(platform::Canvas &context, int32_t kind, int32_t element, int32_t side);
