// The list shown by the current dialog's list control: its entries, their count and the entry to
// select and reveal. Each list builder releases the previous list before building its own.
// Entries hold the 8-bit (Mac OS Roman) texts of the records; the interface converts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern std::vector<std::string> ListDB_name; // item n is entry n - 1
extern int32_t ListDB_items;                 // number of entries
extern int32_t ListDB_active;                // item to select (from 1); 0 = none

// Empties the list (new project, tests).
void ListDB_Reset();
