// The tunnel luminance diagram, drawn in place of the result view when the isoline word of the
// display mode asks for it: the zones, the required and project luminance curves and the computed
// luminances of a road face along the tunnel.
#pragma once

#include <cstdint>

namespace platform {
class Canvas;
}

// Draws the diagram of road face `face` on the path model of context, inside a plot rectangle
// derived from the current view port's rectangle, with the canvas state saved and restored.
void Tunnel_PlotResults(platform::Canvas &context, uint16_t face);
