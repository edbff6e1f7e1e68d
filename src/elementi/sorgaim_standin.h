// Stand-in for the luminaire rebuild that a moved aiming point needs, until the luminaire
// placements (BuildSorg and its rebuild of a placement under its own number) exist. The tools that
// move an aiming point call ReaimSorg; the luminaire module replaces the body with a rebuild from
// the placement's record at its position, the new aiming point and its orientation point, which
// squares the orientation point and rebuilds the aiming frame and the body box. Keep the names.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Re-aims placement s at the world position aim: 1 done, 0 refused with the model unchanged (no
// such placement, an aim on the position or the orientation point, no room for the point).
// Until the rebuild exists, the aiming point takes aim (an equal existing point or a new one) and
// the aiming frame is rebuilt from the three points; the body box keeps its corners.
int32_t ReaimSorg(int32_t s, const Point3D &aim);

// ---- Test hooks ----
// Calls of ReaimSorg since the reset.
int ReaimSorg_Calls();
void ReaimSorg_StandinReset();
