// Stand-in for the site and sun records until the calculation defines them: the place, date and
// hour of the project and the sun and sky state derived from them. The layouts are those stored in
// project files. Replace with the calculation's own definitions; keep the names.
#pragma once

#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

struct PlaceRecord {
    int32_t month;   // 1..12
    int32_t day;     // 1..31
    float hour;      // solar time, hours
    float latitude;  // degrees, north positive
    float albedo;    // ground reflectance 0..1
    char Name[256];  // city name; "-" or empty: none chosen
};
static_assert(sizeof(PlaceRecord) == 276);
static_assert(offsetof(PlaceRecord, hour) == 8 && offsetof(PlaceRecord, Name) == 20);

struct SunRecord {
    Sys3D ucs;        // Z axis towards the sun
    float zenit;      // radians
    float azimut;     // radians
    float toNorm;     // 1 / cos(zenit) while the sun is up, else 0
    float powSun;     // direct irradiance on the horizontal, W/m2
    CGDC colSun[24];  // sunlight colour per hour
    float effSun;     // luminous efficacy of sunlight, lm/W
    float powSky;     // diffuse irradiance on the horizontal, W/m2
    CGDC colSky[24];  // sky light colour per hour
    float effSky[24]; // luminous efficacy of sky light per hour, lm/W
};
static_assert(sizeof(SunRecord) == 748);
static_assert(offsetof(SunRecord, zenit) == 52 && offsetof(SunRecord, colSun) == 68);
static_assert(offsetof(SunRecord, effSun) == 356 && offsetof(SunRecord, colSky) == 364);
static_assert(offsetof(SunRecord, effSky) == 652);

extern PlaceRecord Place;
extern SunRecord Sun;

// Both records zeroed.
void Site_StandinReset();
