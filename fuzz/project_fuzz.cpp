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
        FuzzRequireModelInRange();
    } else {
        FUZZ_REQUIRE(!ProjectFile_LastError().empty());
    }
    Model_Reset();
    ResultGrids_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_ProjectFile)
