// The results of the model moved aside while work that rebuilds the model and calculates it in
// its place runs (the tunnel's reinforcement trials), to be put back with the model afterwards:
// the grids, their sizes, the pass count and the statistics.
#pragma once

#include "calc/resultgrids.h"

#include <cstdint>
#include <vector>

struct HeldResults {
    int32_t faceMaskDim = -1;
    int32_t luxDim[4] = {-1, 0, 0, 0};
    int32_t passes = 0;
    float lumMin = -1.0f, lumMed = -1.0f, lumMax = -1.0f;
    bool keptOverEdit = false;
    std::vector<int32_t> mask;
    std::vector<CGDC> lux0, lux1, lux2, lux3;
    std::vector<LUXU> luxU;
};

// Moves the results into *held; the model is left without results (as ResultGrids_Reset leaves it).
void ResultGrids_Hold(HeldResults *held);
// Puts results held by ResultGrids_Hold back in place of whatever the model holds now. The model
// must be the one they were taken from (its faces' cells as they were); grids that do not fit it
// are discarded (ResultGrids_Check).
void ResultGrids_Restore(HeldResults &&held);
