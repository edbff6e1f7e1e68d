// Stand-in site and sun records.
#include "calc/site_standin.h"

#include <cstring>

// Holds the shared site and sun records and gives them their start-up values during static
// initialisation, before main runs.
PlaceRecord Place;
SunRecord Sun;

namespace {
struct Init {
    Init() { Site_StandinReset(); }
} init;
} // namespace

int PrepareClimate(SunRecord * /*sun*/, PlaceRecord * /*place*/) {
    return 1;
}

void Site_StandinReset() {
    std::memset(&Place, 0, sizeof Place);
    Place.month = 6;
    Place.day = 21;
    Place.hour = 12.0f;
    Place.latitude = 45.0f;
    Place.albedo = 0.2f;
    std::strcpy(Place.Name, "-");

    // Leaves powSun and powSky at zero, so neither gives light until they are set.
    std::memset(&Sun, 0, sizeof Sun);
    Sun.sys.XX = Sun.sys.YY = Sun.sys.ZZ = 1.0f;
    // Agrees with the zeroed zenit: 1 / cos(0) = 1.
    Sun.toNorm = 1.0f;
    Sun.effSun = 1.0f;
    for (int h = 0; h < 24; ++h) {
        Sun.colSun[h] = CGDC{1, 1, 1};
        Sun.colSky[h] = CGDC{1, 1, 1};
        Sun.effSky[h] = 1.0f;
    }
}
