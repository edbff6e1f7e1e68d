// Fuzz entry point of the EULUMDAT reader: the bytes as a ".ldt" file, read the way the program
// reads one (PhotFile_Load: a luminaire it accepts must be possible) and through the reader and
// the converter directly, every lamp set of the file converted as the folder import does.
#include "fuzz.h"
#include "fuzz_support.h"

#include "photometry/eulumdat.h"
#include "photometry/photconv.h"
#include "photometry/summary.h"

#include <algorithm>
#include <string>

int Fuzz_Eulumdat(const uint8_t *data, std::size_t size) {
    constexpr int kSetsConverted = 4; // enough to reach every path of the converter
    const std::string path = FuzzWriteFile("fuzz.ldt", data, size);
    SORG s{};
    if (!Sorg_Init(&s)) return 0;
    FuzzLoadPhotometricFile(path, &s);

    EulumdatRecord rec;
    if (ED_ReadFile(path.c_str(), &rec, 0)) {
        FUZZ_REQUIRE(!rec.sets.empty());
        for (int set = 0; set < std::min<int>(static_cast<int>(rec.sets.size()), kSetsConverted); ++set) {
            EULUM2Sorg(&rec, set, &s, 15);
            FuzzRequireFiniteTable(&s);
            PhotometricSummary summary{};
            Sorg_CalcData(&s, &summary);
        }
    } else {
        FUZZ_REQUIRE(rec.intens.empty() && rec.sets.empty());
    }
    ED_Flush(&rec);
    Sorg_Flush(&s);
    return 0;
}

QRV_FUZZER(Fuzz_Eulumdat)
