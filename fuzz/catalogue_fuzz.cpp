// Fuzz entry point of the binary luminaire catalogue reader: the bytes as a ".srg" file; the
// header check, the first records and the name list. A record it loads must be possible and its
// texts terminated within their fields.
#include "fuzz.h"
#include "fuzz_support.h"

#include "dialogs/listdb.h"
#include "persist/endian.h"
#include "photometry/catalogue.h"
#include "shell/appinfo.h"

#include <cstring>
#include <string>

int Fuzz_Catalogue(const uint8_t *data, std::size_t size) {
    constexpr int32_t kRecordsRead = 4;
    static const bool ready = [] {
        AppInfo_InitVersion();
        EndianCheck_Init();
        return true;
    }();
    (void)ready;
    const std::string path = FuzzWriteFile("fuzz.srg", data, size);
    int32_t recordSize = 0;
    const int32_t version = CheckSorgCatalogResFork(path.c_str(), &recordSize);
    FUZZ_REQUIRE(version == 0 ? recordSize == 256 : recordSize == 1200);

    SORG s{};
    if (!Sorg_Init(&s)) return 0;
    for (int32_t index = 0; index < kRecordsRead; ++index) {
        const OSErr status = Sorg_LoadFile(path.c_str(), "fuzz.srg", index, &s);
        if (status == noErr) {
            FuzzRequirePossibleLuminaire(&s);
            for (const auto &[field, n] : {std::pair<const char *, std::size_t>{s.model, sizeof s.model},
                                           {s.PICname, sizeof s.PICname},
                                           {s.Lplug, sizeof s.Lplug},
                                           {s.Lmodel, sizeof s.Lmodel},
                                           {s.f3Dname, sizeof s.f3Dname},
                                           {s.CATname, sizeof s.CATname}})
                FUZZ_REQUIRE(strnlen(field, n) < n);
        } else if (status != kCatalogueDamagedRecord) {
            break;
        }
    }
    Sorg_Flush(&s);
    if (SorgCat_BuildList(path.c_str(), "FUZZ") == noErr) {
        FUZZ_REQUIRE(ListDB_items == static_cast<int32_t>(ListDB_name.size()));
        for (const std::string &name : ListDB_name)
            FUZZ_REQUIRE(name.size() < sizeof(SORG::model));
    }
    return 0;
}

QRV_FUZZER(Fuzz_Catalogue)
