// Stand-in arc and polygon tool settings.
#include "dialogs/polygon_standin.h"

int32_t PolygonMode = 1;
int32_t PolygonEdgeNum = 24;

void Polygon_StandinReset() {
    PolygonMode = 1;
    PolygonEdgeNum = 24;
}
