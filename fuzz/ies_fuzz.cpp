// Fuzz entry point of the IES LM-63 and CIBSE TM14 readers: the bytes as a photometric file, read
// the way the program reads one (PhotFile_Load: a luminaire it accepts must be possible) and
// through each reader and the converter directly, as the imports call them.
#include "fuzz.h"
#include "fuzz_support.h"

#include "photometry/ies.h"
#include "photometry/photconv.h"
#include "photometry/summary.h"

#include <string>

int Fuzz_IesTm14(const uint8_t *data, std::size_t size) {
    const std::string path = FuzzWriteFile("fuzz.ies", data, size);
    SORG s{};
    if (!Sorg_Init(&s)) return 0;
    FuzzLoadPhotometricFile(path, &s);

    IesRecord rec;
    for (const bool tm14 : {false, true}) {
        const int ok = tm14 ? TM_ReadFile(path.c_str(), &rec, -2) : IE_ReadFile(path.c_str(), &rec, -1, 15);
        if (ok) {
            FUZZ_REQUIRE(static_cast<int>(rec.cand.size()) == rec.nHoriz);
            IESNA2Sorg(&rec, &s, 15);
            FuzzRequireFiniteTable(&s);
            PhotometricSummary summary{};
            Sorg_CalcData(&s, &summary);
        } else {
            FUZZ_REQUIRE(rec.cand.empty());
        }
        IE_Flush(&rec);
    }
    Sorg_Flush(&s);
    return 0;
}

QRV_FUZZER(Fuzz_IesTm14)
