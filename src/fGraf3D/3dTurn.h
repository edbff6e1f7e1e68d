// The turn of a coordinate system about one of its own axes, as the view navigation, the quarter
// turns of a user coordinate system and the relative view rotation of the preferences make it.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Turns sys about its own X (axis 1), Y (2) or Z (3) axis by degrees, about its origin: rebuilt
// by SetLocUCS from its origin and two points of sys 1000 and 10000 units out.
void TurnSysAboutAxis(Sys3D *sys, int32_t axis, float degrees);
