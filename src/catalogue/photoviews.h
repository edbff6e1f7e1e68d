// The luminaire catalogue manager's luminaire fields and photometric views: the curve colours of
// its photometric diagrams, which the view symbols and printed diagrams share.
#pragma once

#include "support/colour.h"

// Curve colours by C-plane index: entries 0 .. 17 colour the C-planes 0 .. 170 degrees (and their
// opposite planes), entry 19 is the grey of diagram grids.
extern const CGDC PrintCol[20];
