// The catalogue manager's diagram pictures: their options dialog and the curve choice it shares
// with the manager window's diagram.
#pragma once

#include <cstdint>

// The curve choice of the diagrams (the value of the curve popup 'show'); 21 at start.
extern int32_t SorgMgr_curvN;

// The options dialog of the diagram pictures: 1 OK, 2 cancelled.
int32_t SorgMgr_DlgExportPICT();
