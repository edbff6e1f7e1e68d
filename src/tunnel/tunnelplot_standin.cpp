// Stand-in tunnel diagrams: nothing is drawn and the approach-view diagram has no circles.
#include "tunnel/tunnelplot.h"

float TinRad[10] = {};

void Tunnel_PlotResults(platform::Canvas & /*context*/, uint16_t /*face*/) {}

void Tunnel_DrawAxes(const TunnelRect &, platform::Canvas &, int16_t, float, float, int16_t, int16_t) {}
void Tunnel_DrawZones(const TunnelRect &, platform::Canvas &, int16_t, float) {}
void Tunnel_DrawLimit(const TunnelRect &, platform::Canvas &, int16_t, float, float) {}
void Tunnel_DrawProject(const TunnelRect &, platform::Canvas &, int16_t, float, float) {}
int16_t Tunnel_DrawGeo(platform::Canvas &) {
    return 0;
}
int16_t Tunnel_DrawAdr(platform::Canvas &, float, float, float, float) {
    return 0;
}
