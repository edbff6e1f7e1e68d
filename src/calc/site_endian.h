// The byte-order maps of the site and sun records, which project files store whole: the place's
// month and day are integers, its hour, latitude and albedo floats, its name kept; the sun record
// is 187 floats.
#pragma once

#include "calc/site.h"
#include "persist/endian.h"

inline constexpr EndianRun kPlaceEndianMap[] = {
    endian_map::I32(0, 2), // month, day
    endian_map::F32(8, 3), // hour, latitude, albedo
};
static_assert(EndianMapValid(kPlaceEndianMap, sizeof(PlaceRecord)));

inline constexpr EndianRun kSunEndianMap[] = {endian_map::F32(0, 187)};
static_assert(EndianMapValid(kSunEndianMap, sizeof(SunRecord)));
