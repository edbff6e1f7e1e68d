// Stand-in tunnel diagrams: nothing is drawn.
#include "tunnel/tunnelplot.h"

void Tunnel_PlotResults(platform::Canvas & /*context*/, uint16_t /*face*/) {}

void Tunnel_DrawAxes(float, float, float, float, platform::Canvas &, int16_t, float, float, int16_t,
                     int16_t) {}
void Tunnel_DrawZones(float, float, float, float, platform::Canvas &, int16_t, float) {}
void Tunnel_DrawLimit(float, float, float, float, platform::Canvas &, int16_t, float, float) {}
void Tunnel_DrawProject(float, float, float, float, platform::Canvas &, int16_t, float, float) {}
int32_t Tunnel_DrawGeo(platform::Canvas &) {
    return 0;
}
int32_t Tunnel_DrawAdr(platform::Canvas &, float, float, float, float) {
    return 0;
}
