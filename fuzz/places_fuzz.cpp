// Fuzz entry point of the service data: the bytes as the places file and as the lamp database of
// the application folder. A place read has a latitude and irradiances a site can have (both
// records unchanged otherwise, with the reason given); a lamp database read is a table of equal
// rows (empty otherwise, with the reason given).
#include "fuzz.h"
#include "fuzz_support.h"

#include "calc/site.h"
#include "catalogue/lampdb.h"
#include "persist/servfiles.h"
#include "support/prefs.h"
#include "support/readerror.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int Fuzz_ServiceData(const uint8_t *data, std::size_t size) {
    const std::filesystem::path folder = std::filesystem::path(FuzzFolder()) / "service";
    std::filesystem::create_directories(folder / "data");
    FuzzWriteFile("service/QRVLpref.txt", reinterpret_cast<const uint8_t *>("G_unLen\t0\n"), 10);
    const std::string places = FuzzWriteFile("service/data/places.txt", data, size);
    FUZZ_REQUIRE(SetPrefFolder(folder.string()) == noErr);
    ServFiles_Reset();

    std::vector<std::string> names;
    if (ReadPlaceNames(&names)) FUZZ_REQUIRE(names.size() <= std::size_t(kMaxCities));
    for (const char *city : {"", "Roma", "2"}) {
        SunRecord sun{};
        PlaceRecord place{};
        place.month = 6;
        place.day = 21;
        place.hour = 10.5f;
        std::strncpy(place.Name, city, sizeof place.Name - 1);
        const SunRecord sunBefore = sun;
        const PlaceRecord placeBefore = place;
        if (ReadfClima(&sun, &place) == 1) {
            FUZZ_REQUIRE(std::isfinite(place.latitude) && std::fabs(place.latitude) <= 90.0f);
            FUZZ_REQUIRE(std::isfinite(sun.powSun) && sun.powSun >= 0.0f);
            FUZZ_REQUIRE(std::isfinite(sun.powSky) && sun.powSky >= 0.0f);
            PrepareClimate(&sun, &place);
            FUZZ_REQUIRE(std::isfinite(sun.toNorm) && std::isfinite(sun.effSun));
        } else {
            FUZZ_REQUIRE(std::memcmp(&sun, &sunBefore, sizeof sun) == 0);
            FUZZ_REQUIRE(std::memcmp(&place, &placeBefore, sizeof place) == 0);
        }
    }

    // The lamp database: the same bytes read from an open file.
    if (std::FILE *f = std::fopen(places.c_str(), "rb")) {
        ReadError error;
        const uint32_t status = Lamp_ReadDB(f, "lamps.txt", &error);
        std::fclose(f);
        if (status == 0) {
            FUZZ_REQUIRE(LampDB_items == static_cast<int32_t>(LampDB_name.size()));
            for (const std::vector<std::string> &row : LampDB_name)
                FUZZ_REQUIRE(static_cast<int32_t>(row.size()) == LampDB_columns);
        } else {
            FUZZ_REQUIRE(LampDB_items == 0);
            if (status == kLampDBDamaged) FUZZ_REQUIRE(!error.what.empty());
        }
        Lamp_ReleaseDB();
    }
    ServFiles_Reset();
    ResetPrefs();
    return 0;
}

QRV_FUZZER(Fuzz_ServiceData)
