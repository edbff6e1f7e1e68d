// Result grids of the lighting calculation: a coverage code for every calculation cell of every
// face (FaceMask) and four colour accumulators (Lux0..Lux3) plus a block of per-point quantities
// (LuxU) for every side of every face cell and mini-face, all in one index space:
//   face cell c (1..FaceMaskDim):  up side c,                 down side c + FaceMaskDim + NMini
//   mini-face m (1..NMini):        up side FaceMaskDim + m,   down side that + FaceMaskDim + NMini
// Without results FaceMaskDim is -1, FaceMask and Lux0..Lux3 hold one entry each and LuxU is
// empty. The calculation fills the grids; views, statistics, reports and the project file read
// them. Building them (DimVectors) and the cell helpers join this module with the calculation.
#pragma once

#include "support/colour.h"

#include <cstdint>
#include <vector>

// One LuxU record: per-point quantities of a calculation-grid point collected during a pass.
struct LUXU {
    float v[15];
};
static_assert(sizeof(LUXU) == 60);

extern int32_t FaceMaskDim;           // face cells over all faces; -1 = no result grids
extern int32_t luxDim[4];             // [0]: last index of the accumulators, 2 x (FaceMaskDim + NMini)
extern std::vector<int32_t> FaceMask; // [0] state (0 none, 1 built, 2 direct done); 1.. codes
extern std::vector<CGDC> Lux0, Lux1, Lux2, Lux3; // luxDim[0] + 1 entries each
extern std::vector<LUXU> LuxU;                   // luxDim[0] + 1 records, empty when there are no results
extern float LumMin, LumMed, LumMax;             // statistics of the last result table; -1 not computed

// Completed reflection passes; 0 means there are no results.
extern int32_t NReflex;

// Discards the results before an edit. With confirmations on (ConfirmON) and results present,
// asks with the caution alert "Error2" (buttons OK and "No"): "No" keeps everything and returns 2,
// and the caller abandons its edit. Otherwise the results are discarded (grids back to one entry,
// FaceMaskDim and luxDim[0] -1, NReflex 0, the result display bits 2, 8 and 32 cleared from View)
// and 1 is returned.
int32_t EraseVectors();

// No results (new project, tests).
void ResultGrids_Reset();
