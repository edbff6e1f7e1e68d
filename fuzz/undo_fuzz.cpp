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
        FuzzRequireModelInRange();
    } else if (status == paramErr) {
        FUZZ_REQUIRE(NFace == 0 && NObjt == 0 && NPunt <= 0);
    }
    Model_Reset();
    ResultGrids_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_UndoFile)
