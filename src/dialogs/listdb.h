// The list store of the list dialogs (luminaire, city, layer and view dialogs): the entries the
// open dialog's list shows, their count and the item to select and reveal. Entries hold the 8-bit
// (Mac OS Roman) texts of the records; the list converts them for the screen. A table of several
// columns stores column c of item n at entry c x ListDB_items + n - 1. The dialog that builds a
// list owns it and frees it when it closes; a list builder replaces the previous list.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern std::vector<std::string> ListDB_name; // item n of column c is entry c x ListDB_items + n - 1
extern int32_t ListDB_items;                 // number of items
extern int32_t ListDB_active;                // item to select (from 1); 0 = none

// What a data callback answers for a property the list does not have.
inline constexpr int32_t kListPropertyNotFound = -4979;

// The text of item (from 1) in column (from 0); "" outside the list.
std::string ListDB_Text(int32_t item, int32_t column = 0);
// Frees the list: no entries, no items, no active item (the closing dialog, new project, tests).
void ListDB_Free();
inline void ListDB_Reset() {
    ListDB_Free();
}

// A list's data callback: the text (Mac OS Roman) of one property of one item; 0, or
// kListPropertyNotFound. Set requests (setValue true) change nothing and answer 0.
using ListDBCallback =
    std::function<int32_t(int32_t item, uint32_t property, std::string *out, bool setValue)>;
// The data callback of the plain lists: 'name' gives the item's entry.
int32_t ListDB_DataCallback(int32_t item, uint32_t property, std::string *out, bool setValue);

// The list initialiser of a list dialog: makes the list control show ListDB_items items whose
// cells (one column per property in columns, 'name' when none) come from data
// (ListDB_DataCallback when empty), reports selection changes and double clicks to notify, and
// selects and reveals ListDB_active.
void ListDB_InitControl(platform::WindowRef w, platform::ControlID list, const std::vector<uint32_t> &columns,
                        ListDBCallback data, platform::ListNotifyCallback notify);
