// Fuzz entry point of the undo file that start-up recovery reads: the bytes as the snapshot an
// interrupted run left. A damaged snapshot is refused and the model stays as it was (empty); one
// read has every point finite and within the model's range and every vertex among its points.
#include "fuzz.h"
#include "fuzz_support.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "persist/elemio.h"
#include "persist/undo.h"
#include "shell/appinfo.h"

#include <cmath>
#include <vector>

int Fuzz_UndoFile(const uint8_t *data, std::size_t size) {
    static const bool ready = [] {
        AppInfo_InitVersion();
        return true;
    }();
    (void)ready;
    Model_Reset();
    ResultGrids_Reset();
    const std::vector<uint8_t> snapshot(data, data + size);
    const OSErr status = UndoRedo_Load(snapshot);
    if (status == noErr) {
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
    } else if (status == paramErr) {
        FUZZ_REQUIRE(NFace == 0 && NObjt == 0 && NPunt <= 0);
    }
    Model_Reset();
    ResultGrids_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_UndoFile)
