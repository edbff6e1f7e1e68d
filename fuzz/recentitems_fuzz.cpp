// Fuzz entry point of the recent-items store: the bytes as the store file, read at start-up. Every
// entry read is a path that a line can hold, once in its list; a file put at the head of a list is
// written and read back at the head.
#include "fuzz.h"
#include "fuzz_support.h"

#include "support/recentitems.h"
#include "support/recentitems_testhooks.h"

#include <algorithm>
#include <string>
#include <vector>

int Fuzz_RecentItems(const uint8_t *data, std::size_t size) {
    const std::string path = FuzzWriteFile("recent.txt", data, size);
    RecentItems_Reset();
    RecentItems_SetStore(path);
    const char *key = "Recent Docs";
    std::vector<std::string> list = RecentItems_List(key);
    for (const std::string &file : list) {
        FUZZ_REQUIRE(!file.empty() && file.find('\n') == std::string::npos);
        FUZZ_REQUIRE(std::count(list.begin(), list.end(), file) == 1);
    }
    const std::string added = "/fuzz/recent file.qrv";
    if (RecentItems_Update(key, added, 1) == noErr) {
        RecentItems_SetStore(path);
        list = RecentItems_List(key);
        FUZZ_REQUIRE(!list.empty() && list.front() == added);
    }
    RecentItems_SetStore("");
    RecentItems_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_RecentItems)
