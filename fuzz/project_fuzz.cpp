// Fuzz entry point of the binary project file reader: the bytes as a ".qrv" file opened in place
// of the document. A refusal says why; a document it opens has every point finite and within the
// model's range and every face and mini-face vertex among its points. The model is emptied after
// each input.
#include "fuzz.h"
#include "fuzz_support.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "persist/elemio.h"
#include "persist/projectfile.h"
#include "shell/appinfo.h"

#include <cmath>
#include <vector>

int Fuzz_ProjectFile(const uint8_t *data, std::size_t size) {
    static const bool ready = [] {
        AppInfo_InitVersion();
        return true;
    }();
    (void)ready;
    const std::vector<uint8_t> bytes(data, data + size);
    if (DoOpenBytes(bytes, "/fuzz.qrv") == 1) {
        for (int32_t i = 0; i <= NPunt; ++i) {
            const PTWD &p = PtWd[static_cast<std::size_t>(i)];
            FUZZ_REQUIRE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            FUZZ_REQUIRE(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate &&
                         std::fabs(p.z) <= kMaxCoordinate);
        }
        for (int32_t f = 1; f <= NFace; ++f) {
            FUZZ_REQUIRE(Face[f].vertices[0] <= kFaceMaxVertices);
            for (int k = 1; k <= Face[f].vertices[0]; ++k)
                FUZZ_REQUIRE(Face[f].vertices[k] <= NPunt);
        }
        for (int32_t m = 1; m <= NMini; ++m)
            FUZZ_REQUIRE(Mini[m].n1 <= NPunt && Mini[m].n2 <= NPunt && Mini[m].n3 <= NPunt &&
                         Mini[m].n4 <= NPunt);
    } else {
        FUZZ_REQUIRE(!ProjectFile_LastError().empty());
    }
    Model_Reset();
    ResultGrids_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_ProjectFile)
