// Fuzz entry point of the tunnel definition files: the bytes as a definition, read and applied to
// the definition in force with its luminance calculation. A refusal says why and leaves the
// definition as it was; an accepted one has finite figures in its summary.
#include "fuzz.h"
#include "fuzz_support.h"

#include "tunnel/tdef.h"
#include "tunnel/tdeffile.h"
#include "wizards/wizardparams.h"

#include <cstring>
#include <string>
#include <vector>

int Fuzz_TunnelDef(const uint8_t *data, std::size_t size) {
    const std::string path = FuzzWriteFile("fuzz.tun", data, size);
    WizardParams p;
    std::string error;
    if (!WizardParams_Read(path, &p, &error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    TunnelDef t = TDEF;
    const TunnelDef before = t;
    std::vector<std::string> luminaires;
    if (!TunnelDef_ReadParams(p, &t, &error, &luminaires)) {
        FUZZ_REQUIRE(!error.empty());
        FUZZ_REQUIRE(std::memcmp(&t, &before, sizeof t) == 0);
        return 0;
    }
    const std::string summary = TunnelDef_Summary(t);
    FUZZ_REQUIRE(summary.find("nan") == std::string::npos && summary.find("inf") == std::string::npos);
    return 0;
}

QRV_FUZZER(Fuzz_TunnelDef)
