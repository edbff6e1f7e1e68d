// Stand-in for the curve colours of the luminaire catalogue manager's photometric diagrams, until
// the catalogue manager defines them. Replace with its own definition; keep the name.
#pragma once

#include "support/colour.h"

// Curve colours by C-plane index: entries 0 .. 17 colour the C-planes 0 .. 170 degrees (and their
// opposite planes), entry 19 is the grey of diagram grids.
extern const CGDC PrintCol[20];
