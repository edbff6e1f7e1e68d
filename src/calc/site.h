// The site of the project and what sun and sky deliver there: the place record (date, solar hour,
// latitude, ground albedo, city), the sun record derived from it (sun direction, direct and diffuse
// irradiance on the horizontal plane, their luminous efficacies and colours per hour), the reader
// of the places file that supplies latitude and irradiance per city, and the derivation of the
// sun's position. The site dialog edits both records; the calculation reads them; the project file
// and the undo snapshot store them as they stand.
//
// The sun frame: +z up; +y is the direction of the noon sun on the equator side of the site (south
// in the northern hemisphere, north in the southern one). The axes are right-handed, so east, and
// with it the morning sun, lies towards -x from latitude 0 up and towards +x south of the equator.
#pragma once

#include "fGraf3D/3d.h"
#include "support/colour.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The site: 276 bytes, stored whole in project files and the undo snapshot.
struct PlaceRecord {
    int32_t month;  // 1 (January) .. 12
    int32_t day;    // 1 .. the month's length in a year of 365 days
    float hour;     // solar time in hours with fraction (10.5 = half past ten), 0 .. 24
    float latitude; // degrees, north positive
    float albedo;   // reflectance of the ground, 0 .. 1
    char Name[256]; // city (Mac OS Roman C string); empty or "-": no city chosen
};
static_assert(sizeof(PlaceRecord) == 276);
static_assert(offsetof(PlaceRecord, hour) == 8 && offsetof(PlaceRecord, latitude) == 12);
static_assert(offsetof(PlaceRecord, albedo) == 16 && offsetof(PlaceRecord, Name) == 20);

inline constexpr int kSunHours = 24; // entries of the hourly tables, hour 0 .. 23

// Sun and sky at the site, date and hour: 748 bytes (187 floats), stored whole.
struct SunRecord {
    Sys3D sys;               // sun frame: Z the unit vector from the site towards the sun, origin 0
    float zenit;             // zenith angle of the sun, radians
    float azimut;            // azimuth, radians, -pi .. pi from the +y direction, positive before noon
    float toNorm;            // 1 / cos(zenit) while the sun is up, else 0 (horizontal to beam-normal)
    float powSun;            // direct irradiance on the horizontal plane at the hour, W/m2
    CGDC colSun[kSunHours];  // colour of the sunlight per whole hour
    float effSun;            // luminous efficacy of direct sunlight, lm/W
    float powSky;            // diffuse irradiance on the horizontal plane at the hour, W/m2
    CGDC colSky[kSunHours];  // colour of the sky light per whole hour
    float effSky[kSunHours]; // luminous efficacy of the sky light per whole hour, lm/W
};
static_assert(sizeof(SunRecord) == 748);
static_assert(offsetof(SunRecord, zenit) == 52 && offsetof(SunRecord, azimut) == 56);
static_assert(offsetof(SunRecord, toNorm) == 60 && offsetof(SunRecord, powSun) == 64);
static_assert(offsetof(SunRecord, colSun) == 68 && offsetof(SunRecord, effSun) == 356);
static_assert(offsetof(SunRecord, powSky) == 360 && offsetof(SunRecord, colSky) == 364);
static_assert(offsetof(SunRecord, effSky) == 652);

// The project's site and its sun; they live for the whole run.
extern PlaceRecord Place;
extern SunRecord Sun;

// Lines of one city record in the places file: name, latitude, then twelve months of three lines
// (a line not read, the direct irradiances, the diffuse irradiances).
inline constexpr int kPlacesRecordLines = 38;
// Values on an irradiance line: solar noon, then outwards (value k for (13 - k):00 and (11 + k):00).
inline constexpr int kPlacesHourValues = 12;
// Longest irradiance line accepted, in characters.
inline constexpr std::size_t kPlacesMaxLine = 255;

// The index into the hourly tables for an hour: its integer part, held to 0 .. 23 (an hour of 24
// uses entry 23; a non-finite hour entry 0).
int SunHourIndex(float hour);
// Day of the year (1 .. 365, no leap years) of a month and day, both held to their ranges.
int SunDayOfYear(int32_t month, int32_t day);

// Reads the latitude of the place's city and the direct and diffuse irradiance at its month and
// hour from the places file (the record of place->Name, the last one of that name; record 1 when
// the name is empty or matches none) into place->latitude, sun->powSun and sun->powSky. Hours
// before 1:00 and after 23:00, for which the file has no values, take those of 1:00 and 23:00.
// Returns 1 when read; 0 when the places file is not available or the record is damaged (a stop
// alert "PlacesBad", the reason in ReadfClima_LastError()): both records are then unchanged.
int ReadfClima(SunRecord *sun, PlaceRecord *place);
// The city names of records 2 .. NCity of the places file, in file order (record 1 is the site
// when no city is chosen and is not offered); false when the file is not available.
bool ReadPlaceNames(std::vector<std::string> *names);
// Days in a month (1 .. 12) of a year of 365 days; 0 for a month out of range.
int SunMonthLength(int32_t month);
// What made the last ReadfClima fail ("file, line n: reason"), or "" after a success.
const std::string &ReadfClima_LastError();

// Derives the sun's direction (frame, zenit, azimut), toNorm, effSun, the sun and sky colours and
// the hourly sky efficacies from the place's month, day, hour and latitude, the sun record's
// powSun and the preferences ("K_sunsr", "K_suns1", "K_sunma", "K_sun12", "K_skycl", "K_skycv",
// "K_E0001" .. "K_E0024"; a missing or unreadable one takes the shipped value). Returns 1.
int PrepareClimate(SunRecord *sun, PlaceRecord *place);

// Start-up: the place from the preferences "C_mese_", "C_giorn", "C_ora__", "C_latit" and
// "C_albed" (a missing or impossible value keeps the built-in default), named "-"; the sun at rest
// (identity frame, zenith and azimuth 0, toNorm 1, no irradiance, effSun 1, white colours) with
// the hourly sky efficacies of the preferences.
void Site_InitFromPrefs();
// The built-in defaults of both records, without preferences (tests).
void Site_Reset();
