// Stand-in for the arc and polygon tool's settings that projects store, until the modeller
// dialogs define them. Replace with the dialogs' own definitions; keep the names.
#pragma once

#include <cstdint>

extern int32_t PolygonMode;    // drawing mode of the arc and polygon tool, 1 or more
extern int32_t PolygonEdgeNum; // edges approximating arcs and circles, 3 or more

void Polygon_StandinReset();
