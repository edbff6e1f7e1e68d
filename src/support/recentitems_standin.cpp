// Stand-in recent-items lists.
#include "support/recentitems.h"
#include "support/recentitems_testhooks.h"

#include <algorithm>
#include <map>

namespace {
std::map<std::string, std::vector<std::string>> lists;
}

OSErr RecentItems_Update(const char *key, const std::string &file, int32_t /*sync*/) {
    std::vector<std::string> &l = lists[key ? key : ""];
    l.erase(std::remove(l.begin(), l.end(), file), l.end());
    l.insert(l.begin(), file);
    return noErr;
}

void RecentItems_PopulateMenu(uint32_t /*item*/, const char * /*key*/, uint32_t /*command*/) {}

std::vector<std::string> RecentItems_List(const char *key) {
    const auto it = lists.find(key ? key : "");
    return it == lists.end() ? std::vector<std::string>{} : it->second;
}

void RecentItems_StandinReset() {
    lists.clear();
}
