// The road project definition RDEF: the one global record that describes the current road
// project (surface, luminaire layout, standard, glare set-up, carriageway, side bands, driver
// age, q0, the catalogue luminaire and the four swept parameters, each as minimum, maximum, step
// and current value). The road wizard edits it, the optimisation sweep steps it, the road model
// builder reads it; the project file stores its first 396 bytes and converts them by the map
// below when the file comes from a host of the other byte order.
#pragma once

#include "persist/endian.h"

#include <cstddef>
#include <cstdint>

struct RoadDef {
    int32_t type;        // road surface type 0 or 1 (face use 8 with reflection table 1, or 16 with 2)
    int32_t layout;      // 0 one row +y, 1 one row -y, 2 staggered, 3 opposite pairs, 4 central median
    int32_t standard;    // 0-based index of the lighting standard
    int32_t glare;       // glare popup item (1-based); above 0 the builder adds observers
    int32_t laneN;       // number of lanes
    float laneW;         // width of one lane, cm
    float walk1;         // side band: carriageway edge to the pole line, cm (median -y extent, layout 4)
    float walk2;         // side band beyond the pole line, cm (median +y extent, layout 4)
    int32_t driverAge;   // years
    float qo;            // average luminance coefficient q0 of the road surface
    int32_t reserved[8]; // stored as they are, never converted
    int32_t catRow;      // catalogue row of the luminaire the road is built with
    char catName[256];   // catalogue file name relative to the luminaire folder, zero-terminated
    float shelfMin, shelfMax, shelfStep, shelf;     // overhang: sweep minimum, maximum, step, current, cm
    float tiltMin, tiltMax, tiltStep, tilt;         // tilt, degrees
    float distMin, distMax, distStep, dist;         // spacing between luminaires, cm
    float heightMin, heightMax, heightStep, height; // mounting height, cm
    uint8_t notStored[20];                          // held in memory only; neither stored nor converted
};
static_assert(sizeof(RoadDef) == 416);
static_assert(offsetof(RoadDef, laneN) == 16 && offsetof(RoadDef, laneW) == 20 &&
              offsetof(RoadDef, walk2) == 28);
static_assert(offsetof(RoadDef, driverAge) == 32 && offsetof(RoadDef, qo) == 36 &&
              offsetof(RoadDef, reserved) == 40);
static_assert(offsetof(RoadDef, catRow) == 72 && offsetof(RoadDef, catName) == 76 &&
              offsetof(RoadDef, shelfMin) == 332);
static_assert(offsetof(RoadDef, shelf) == 344 && offsetof(RoadDef, tilt) == 360 &&
              offsetof(RoadDef, dist) == 376);
static_assert(offsetof(RoadDef, height) == 392 && offsetof(RoadDef, notStored) == 396);

// Bytes of the record that project files hold.
inline constexpr std::size_t kRoadDefStoredSize = 396;

// The stored record's numeric fields; the reserved words and the catalogue name are kept.
inline constexpr EndianRun kRoadDefEndianMap[] = {
    endian_map::I32(0, 5),   // type, layout, standard, glare, laneN
    endian_map::F32(20, 3),  // laneW, walk1, walk2
    endian_map::I32(32),     // driverAge
    endian_map::F32(36),     // qo
    endian_map::I32(72),     // catRow
    endian_map::F32(332, 16) // the four swept quartets
};
static_assert(EndianMapValid(kRoadDefEndianMap, kRoadDefStoredSize));

extern RoadDef RDEF;

// Converts the first 396 bytes of a road definition read from a file; the 20 bytes held only in
// memory are not touched.
void EndianCheck_ROD(RoadDef *r);

// Cleared record (tests; start-up then fills it from the preferences).
void RDEF_Reset();

// A definition read from a project file made usable: every value that selects a table entry, a
// picture or a popup item within its range (surface type 0 or 1, which indexes the q0 table;
// layout 0..4; standard and glare not negative; catalogue row not negative), every number finite
// (else 0) and the catalogue name terminated. Values the builder refuses (no lanes, no spacing)
// are left for it to refuse.
void RDEF_CheckLoaded(RoadDef *r);
