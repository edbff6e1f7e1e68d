// The recent-items lists in a store file of lines "key<TAB>path", newest first within a key.
#include "support/recentitems.h"
#include "support/recentitems_testhooks.h"

#include "platform/menubar.h"
#include "support/savefile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

// A store larger than this, or lines beyond the count, are not read: the lists are short.
constexpr std::size_t kStoreMaxBytes = 1 << 20;
constexpr std::size_t kStoreMaxLines = 4096;

std::string store;
std::map<std::string, std::vector<std::string>> lists;
std::map<int32_t, int16_t> maxItems;
std::map<int32_t, std::vector<std::string>> shown; // the file of each item of a submenu

std::string nameOf(const std::string &path) {
    return std::filesystem::path(path).filename().string();
}

void readStore() {
    lists.clear();
    if (store.empty()) return;
    std::error_code error;
    const auto size = std::filesystem::file_size(store, error);
    if (error || size > kStoreMaxBytes) return;
    std::ifstream in(store, std::ios::binary);
    std::string line;
    std::size_t count = 0;
    while (count < kStoreMaxLines && std::getline(in, line)) {
        ++count;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue; // not well-formed
        std::vector<std::string> &list = lists[line.substr(0, tab)];
        const std::string path = line.substr(tab + 1);
        if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    }
}

OSErr writeStore() {
    if (store.empty()) return noErr;
    std::string bytes;
    for (const auto &[key, list] : lists)
        for (const std::string &path : list)
            bytes += key + "\t" + path + "\n";
    return SaveFile_WriteBytes(store, bytes.data(), bytes.size()) == noErr ? noErr : ioErr;
}

// Whether text can stand in a line of the store.
bool storable(const std::string &text) {
    return !text.empty() && text.find_first_of("\t\n\r") == std::string::npos;
}

} // namespace

void RecentItems_SetStore(const std::string &path) {
    store = path;
    readStore();
}

OSErr RecentItems_Update(const char *key, const std::string &file, int32_t sync) {
    if (key == nullptr || !storable(key) || !storable(file)) return paramErr;
    std::vector<std::string> &list = lists[key];
    const std::string name = nameOf(file);
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const std::string &p) { return nameOf(p) == name; }),
        list.end());
    list.insert(list.begin(), file);
    return sync != 0 ? writeStore() : noErr;
}

OSErr RecentItems_PopulateMenu(uint32_t item, const char *key, uint32_t command) {
    const int32_t menu = platform::submenuOfCommand(item);
    if (menu == 0) return noErr;
    const int32_t existing = platform::countMenuItems(menu);
    std::vector<std::string> files;
    const auto it = lists.find(key ? key : "");
    if (it != lists.end()) {
        std::size_t n = it->second.size();
        if (const auto m = maxItems.find(menu); m != maxItems.end())
            n = std::min(n, static_cast<std::size_t>(std::max<int16_t>(m->second, 0)));
        for (std::size_t k = 0; k < n; ++k) {
            std::error_code error;
            if (std::filesystem::is_regular_file(it->second[k], error)) files.push_back(it->second[k]);
        }
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        const auto index = static_cast<int32_t>(k + 1);
        if (index <= existing) {
            platform::setMenuItemText(menu, index, nameOf(files[k]));
            platform::setMenuItemCommand(menu, index, command);
        } else {
            platform::appendMenuItem(menu, nameOf(files[k]), command);
        }
        platform::enableMenuItem(menu, index, true);
    }
    for (int32_t index = platform::countMenuItems(menu); index > static_cast<int32_t>(files.size()); --index)
        platform::deleteMenuItem(menu, index);
    shown[menu] = files;
    return noErr;
}

OSErr RecentItems_GetMenuItemFile(int32_t menu, int32_t item, std::string *file) {
    const auto it = shown.find(menu);
    if (file == nullptr || it == shown.end() || item < 1 ||
        static_cast<std::size_t>(item) > it->second.size())
        return paramErr;
    *file = it->second[static_cast<std::size_t>(item - 1)];
    return noErr;
}

void RecentItems_SetMaxItems(int32_t menu, int16_t max) {
    maxItems[menu] = max;
    for (int32_t index = platform::countMenuItems(menu); index > std::max<int32_t>(max, 0); --index)
        platform::deleteMenuItem(menu, index);
    if (auto it = shown.find(menu);
        it != shown.end() && it->second.size() > static_cast<std::size_t>(std::max<int16_t>(max, 0)))
        it->second.resize(static_cast<std::size_t>(std::max<int16_t>(max, 0)));
}

OSErr RecentItems_GetMaxItems(int32_t menu, int16_t *max) {
    const auto it = maxItems.find(menu);
    if (max == nullptr || it == maxItems.end()) return paramErr;
    *max = it->second;
    return noErr;
}

void RecentItems_Clear(const char *key) {
    lists.erase(key ? key : "");
    (void)writeStore();
}

std::vector<std::string> RecentItems_List(const char *key) {
    const auto it = lists.find(key ? key : "");
    return it == lists.end() ? std::vector<std::string>{} : it->second;
}

void RecentItems_Reset() {
    store.clear();
    lists.clear();
    maxItems.clear();
    shown.clear();
}
