// The luminaire catalogue manager's luminaire fields and photometric views: the curve colours of
// its photometric diagrams, which the view symbols and printed diagrams share, and the diagram
// routines the exports and printed data sheets draw with.
#pragma once

#include "support/colour.h"

#include <cstdint>

namespace platform {
class Canvas;
}

// Curve colours by C-plane index: entries 0 .. 17 colour the C-planes 0 .. 170 degrees (and their
// opposite planes), entry 19 is the colour of diagram grids (grey until the picture export
// replaces it by the grid colour chosen there, for every later diagram of the run).
extern CGDC PrintCol[20];

// Diagram mode of the manager window: 1 polar, 2 cartesian, 3 table (no drawing).
extern int32_t PhotoViewMode;

// Refills the manager window's read-out fields from smSorg; full != 0 refills every lamp field.
void SorgMgr_UpdateFields();
void SorgMgr_UpdateColors(int16_t full);

// The diagram's scale (cd/klm at the outer ring; the window's scale field, or the largest value of
// smSorg's table when that field holds 0.1 or less) and the plane range of the curve pop-up.
void SorgMgr_DrawPhotometryParam(platform::Canvas &context, float *scale, int16_t *first, int16_t *last,
                                 int16_t *step);
// Grid and curves of smSorg's diagram in the rectangle (x, y, width, height), y downwards, in the
// form PhotoViewMode chooses (nothing in table mode).
void SorgMgr_DrawPhotometryGrid(platform::Canvas &context, double x, double y, double width, double height,
                                float scale);
void SorgMgr_DrawPhotometry(platform::Canvas &context, double x, double y, double width, double height,
                            float scale, int16_t first, int16_t last, int16_t step);
