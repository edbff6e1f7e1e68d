// Stand-in site and sun records.
#include "calc/site_standin.h"

PlaceRecord Place = {};
SunRecord Sun = {};

void Site_StandinReset() {
    Place = PlaceRecord{};
    Sun = SunRecord{};
}
