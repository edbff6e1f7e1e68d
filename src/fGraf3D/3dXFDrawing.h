// The 3D pen: moves and draws the platform pen to model points, transformed with a Sys3D and
// projected with thePort3D.
#pragma once

#include "fGraf3D/3d.h"
