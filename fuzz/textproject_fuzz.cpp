// Fuzz entry point of the plain-text project reader: the bytes as a text project imported into
// the document. A refusal says why and leaves the document exactly as it was; a document it
// imports is one the binary project file's reader, with all its checks, opens again. The model is
// emptied after each input.
#include "fuzz.h"
#include "fuzz_support.h"

#include "calc/resultgrids.h"
#include "elementi/tables.h"
#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "shell/appinfo.h"

#include <vector>

int Fuzz_TextProject(const uint8_t *data, std::size_t size) {
    static const bool ready = [] {
        AppInfo_InitVersion();
        return true;
    }();
    (void)ready;
    const std::string path = FuzzWriteFile("fuzz.txt", data, size);
    std::vector<uint8_t> before, after;
    FUZZ_REQUIRE(ProjectFile_WriteBytes(&before) == noErr);
    if (TEXT_Import(path) == 1) {
        FUZZ_REQUIRE(ProjectFile_WriteBytes(&after) == noErr);
        FUZZ_REQUIRE(DoOpenBytes(after, "/fuzz.qrv") == 1);
    } else {
        FUZZ_REQUIRE(!TEXT_LastError().empty());
        FUZZ_REQUIRE(ProjectFile_WriteBytes(&after) == noErr && after == before);
    }
    Model_Reset();
    ResultGrids_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_TextProject)
