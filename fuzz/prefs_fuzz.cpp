// Fuzz entry point of the preferences file: the bytes as "QRVLpref.txt". A key read either fills
// the caller's buffer or leaves the default there; a value written is what is read back.
#include "fuzz.h"
#include "fuzz_support.h"

#include "support/prefs.h"

#include <cstring>
#include <filesystem>
#include <string>

int Fuzz_Preferences(const uint8_t *data, std::size_t size) {
    const std::filesystem::path folder = std::filesystem::path(FuzzFolder()) / "prefs";
    std::filesystem::create_directories(folder);
    FuzzWriteFile("prefs/QRVLpref.txt", data, size);
    FUZZ_REQUIRE(SetPrefFolder(folder.string()) == noErr);

    char value[kPrefValueSize] = "default";
    if (GetPrefString("G_unLen", value) != noErr) FUZZ_REQUIRE(std::strcmp(value, "default") == 0);
    FUZZ_REQUIRE(strnlen(value, sizeof value) < sizeof value);

    const char *written = "fuzz value 1.5";
    if (SetPrefString("F_fuzzz", written) == noErr) {
        char back[kPrefValueSize] = "";
        FUZZ_REQUIRE(GetPrefString("F_fuzzz", back) == noErr);
        FUZZ_REQUIRE(std::strcmp(back, written) == 0);
    }
    ResetPrefs();
    return 0;
}

QRV_FUZZER(Fuzz_Preferences)
