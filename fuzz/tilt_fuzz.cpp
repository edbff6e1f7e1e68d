// Fuzz entry point of the IES tilt files: the bytes as the file that an IES file's "TILT=" line
// names beside it. A luminaire read with it has as many finite tilt angles and factors as its
// pair count says, and is a possible luminaire.
#include "fuzz.h"
#include "fuzz_support.h"

#include "photometry/ies.h"
#include "photometry/photconv.h"

#include <cmath>
#include <string>

namespace {

// A small IES LM-63-2002 file whose tilt data stands in the file "fuzz.tlt" beside it.
constexpr const char kIes[] = "IESNA:LM-63-2002\r\n"
                              "[TEST] tilt file\r\n"
                              "TILT=fuzz.tlt\r\n"
                              "1 1000 1 3 1 1 2 0 0 0\r\n"
                              "1 1 100\r\n"
                              "0 45 90\r\n"
                              "0\r\n"
                              "300 200 100\r\n";

} // namespace

int Fuzz_IesTiltFile(const uint8_t *data, std::size_t size) {
    FuzzWriteFile("fuzz.tlt", data, size);
    const std::string path =
        FuzzWriteFile("tilted.ies", reinterpret_cast<const uint8_t *>(kIes), sizeof kIes - 1);
    IesRecord rec;
    if (IE_ReadFile(path.c_str(), &rec, -1, 15)) {
        FUZZ_REQUIRE(rec.nTilt >= 0);
        FUZZ_REQUIRE(rec.tiltAngles.size() == static_cast<std::size_t>(rec.nTilt));
        FUZZ_REQUIRE(rec.tiltFactors.size() == static_cast<std::size_t>(rec.nTilt));
        for (int k = 0; k < rec.nTilt; ++k)
            FUZZ_REQUIRE(std::isfinite(rec.tiltAngles[static_cast<std::size_t>(k)]) &&
                         std::isfinite(rec.tiltFactors[static_cast<std::size_t>(k)]));
        SORG s{};
        if (Sorg_Init(&s)) {
            IESNA2Sorg(&rec, &s, 15);
            FuzzRequireFiniteTable(&s);
            Sorg_Flush(&s);
        }
    }
    IE_Flush(&rec);
    SORG s{};
    if (!Sorg_Init(&s)) return 0;
    FuzzLoadPhotometricFile(path, &s);
    Sorg_Flush(&s);
    return 0;
}

QRV_FUZZER(Fuzz_IesTiltFile)
