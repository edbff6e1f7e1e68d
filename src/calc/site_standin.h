// Stand-in for the site and sun records until the site, sun and sky module defines them: the
// PlaceRecord and SunRecord layouts (stored whole in project files and undo snapshots), the
// globals Place and Sun, and PrepareClimate, which here leaves Sun as it is. Replace with that
// module's own definitions; keep the names. Their byte-order maps are in calc/site_endian.h.
#pragma once

#include "fGraf3D/3d.h"
#include "support/colour.h"

#include <cstddef>
#include <cstdint>

struct PlaceRecord {
    int32_t month;  // 1..12
    int32_t day;    // 1..31
    float hour;     // solar time, hours with fraction
    float latitude; // degrees, north positive
    float albedo;   // ground reflectance 0..1
    char Name[256]; // city name; empty or "-": none chosen
};
static_assert(sizeof(PlaceRecord) == 276);
static_assert(offsetof(PlaceRecord, hour) == 8 && offsetof(PlaceRecord, Name) == 20);

struct SunRecord {
    Sys3D sys;        // sun frame: Z towards the sun
    float zenit;      // radians
    float azimut;     // radians
    float toNorm;     // 1 / cos(zenit) above the horizon, else 0
    float powSun;     // direct irradiance on the horizontal, W/m2
    CGDC colSun[24];  // sunlight colour per hour
    float effSun;     // luminous efficacy of sunlight, lm/W
    float powSky;     // diffuse irradiance on the horizontal, W/m2
    CGDC colSky[24];  // sky light colour per hour
    float effSky[24]; // luminous efficacy of the sky light per hour, lm/W
};
static_assert(sizeof(SunRecord) == 748);
static_assert(offsetof(SunRecord, colSun) == 68 && offsetof(SunRecord, effSun) == 356 &&
              offsetof(SunRecord, colSky) == 364 && offsetof(SunRecord, effSky) == 652);

extern PlaceRecord Place;
extern SunRecord Sun;

// Derives the sun from the place (stand-in: returns 1 and changes nothing).
int PrepareClimate(SunRecord *sun, PlaceRecord *place);

// The start-up records: the place on 21 June at noon, latitude 45, albedo 0.2, no city; the sun
// with the identity frame, white light and unit efficacies.
void Site_StandinReset();
