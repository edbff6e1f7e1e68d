// The tunnel luminance diagram, drawn in place of the result view when the isoline word of the
// display mode asks for it: the zones, the required and project luminance curves and the computed
// luminances of a road face along the tunnel.
#pragma once

#include "platform/image.h"
#include "platform/windows.h"

#include <cstdint>
#include <memory>

namespace platform {
class Canvas;
}

// Draws the diagram of road face `face` on the path model of context, inside a plot rectangle
// derived from the current view port's rectangle, with the canvas state saved and restored.
void Tunnel_PlotResults(platform::Canvas &context, uint16_t face);

// A rectangle of the diagrams' y-upwards user space, points.
struct TunnelRect {
    float x, y, w, h;
};

// The radii of the approach-view diagram's ten circles, m, as last drawn.
extern float TinRad[10];

// The tunnel dialog's window (its surface-kind popup names the diagram's cells) and the reference
// photograph of the portal it loaded; null and empty while the dialog is not open.
extern platform::WindowRef tunnelWindow;
extern std::shared_ptr<const platform::ImagePixels> TREF;

// The parts of the luminance diagram, each inside the plot rectangle r with margin m (points, also
// the font size in use), dmax metres along and ymax cd/m2 up.
void Tunnel_DrawAxes(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax,
                     int16_t nx, int16_t ny);
void Tunnel_DrawZones(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax);
void Tunnel_DrawLimit(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax);
void Tunnel_DrawProject(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax);
// The cross-section picture of TDEF's tunnel type; 0.
int16_t Tunnel_DrawGeo(platform::Canvas &context);
// The approach-view diagram over the portal picture in the pane (x, y, w, h); fills TinRad.
int16_t Tunnel_DrawAdr(platform::Canvas &context, float x, float y, float w, float h);
