// The list store of the list dialogs (see listdb.h).
#include "dialogs/listdb.h"

#include "support/unicode.h"

// Keeps one flat table of texts and hands it to a list control. The control's cells go through a
// data callback, by default one that looks the text up here, and each text is converted to UTF-8
// on the way out. The table, count and active item must be set before the control is initialised,
// because they are read then.
std::vector<std::string> ListDB_name;
int32_t ListDB_items = 0;
int32_t ListDB_active = 0;

std::string ListDB_Text(int32_t item, int32_t column) {
    if (item < 1 || item > ListDB_items || column < 0) return std::string();
    // With 5 items, item 2 of column 1 is entry 1 x 5 + 2 - 1 = 6.
    const auto entry = static_cast<std::size_t>(column) * static_cast<std::size_t>(ListDB_items) +
                       static_cast<std::size_t>(item - 1);
    return entry < ListDB_name.size() ? ListDB_name[entry] : std::string();
}

void ListDB_Free() {
    ListDB_name.clear();
    ListDB_name.shrink_to_fit();
    ListDB_items = 0;
    ListDB_active = 0;
}

int32_t ListDB_DataCallback(int32_t item, uint32_t property, std::string *out, bool setValue) {
    if (setValue) return 0;
    if (property != platform::fourCharCode("name")) return kListPropertyNotFound;
    *out = ListDB_Text(item);
    return 0;
}

void ListDB_InitControl(platform::WindowRef w, platform::ControlID list, const std::vector<uint32_t> &columns,
                        ListDBCallback data, platform::ListNotifyCallback notify) {
    if (!data) data = ListDB_DataCallback;
    // Captures the callback by value so the cells can outlive this call; a non-zero status leaves
    // out untouched.
    auto cells = [data](int32_t item, uint32_t property, std::string *out) {
        std::string text;
        const int32_t status = data(item, property, &text, false);
        if (status == 0) *out = MacRomanToUtf8(text);
        return status;
    };
    platform::setListData(w, list, columns, ListDB_items, cells, std::move(notify));
    platform::selectListItem(w, list, ListDB_active);
}
