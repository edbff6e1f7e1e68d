// The outdoor area project definition ADEF: the area, its ground, the target illuminance and the
// lattice of luminaires that the area wizard builds. The project file stores seven of its fields
// one by one in its settings (rows, ground colour, length, width, target illuminance, mounting
// height, grid step), each converted by its own kind.
#pragma once

#include <cstddef>
#include <cstdint>

struct AreaDef {
    float dimX;        // length of the area along x, cm
    float dimY;        // width of the area along y, cm
    int32_t color;     // palette index of the ground colour, 0..254
    float grid;        // calculation grid spacing of the ground face, cm; 0 = chosen automatically
    float lux;         // target mean illuminance, lx
    float sorgH;       // mounting height of the luminaires, cm
    int32_t sorgR;     // rows of the lattice (along y), at least 1
    int32_t sorgC;     // columns of the lattice (along x), derived when building
    int32_t sorgN;     // 1-based catalogue row of the area luminaire
    char catName[256]; // the area catalogue relative to the luminaire folder, zero-terminated
};
static_assert(sizeof(AreaDef) == 292);
static_assert(offsetof(AreaDef, color) == 8 && offsetof(AreaDef, grid) == 12 && offsetof(AreaDef, lux) == 16);
static_assert(offsetof(AreaDef, sorgH) == 20 && offsetof(AreaDef, sorgR) == 24 &&
              offsetof(AreaDef, catName) == 36);

extern AreaDef ADEF;

// Cleared record (tests; start-up then fills it from the preferences).
void ADEF_Reset();
