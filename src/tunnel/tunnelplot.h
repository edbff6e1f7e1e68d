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

// The parts of the luminance diagram, each inside the plot rectangle (x, y, w, h; y grows upwards)
// with margin m (points, also the font size in use), dmax metres along and ymax cd/m2 up.
void Tunnel_DrawAxes(float x, float y, float w, float h, platform::Canvas &context, int16_t m, float dmax,
                     float ymax, int16_t nx, int16_t ny);
void Tunnel_DrawZones(float x, float y, float w, float h, platform::Canvas &context, int16_t m, float dmax);
void Tunnel_DrawLimit(float x, float y, float w, float h, platform::Canvas &context, int16_t m, float dmax,
                      float ymax);
void Tunnel_DrawProject(float x, float y, float w, float h, platform::Canvas &context, int16_t m, float dmax,
                        float ymax);
// The cross-section picture of TDEF's tunnel type over the context's port rectangle; 0.
int32_t Tunnel_DrawGeo(platform::Canvas &context);
// The veiling-luminance diagram over the portal picture in the pane (x, y, w, h); fills TinRad.
int32_t Tunnel_DrawAdr(platform::Canvas &context, float x, float y, float w, float h);
