// Stand-in tunnel luminance diagram: nothing is drawn.
#include "tunnel/tunnelplot.h"

void Tunnel_PlotResults(platform::Canvas & /*context*/, uint16_t /*face*/) {}
