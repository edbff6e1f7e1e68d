// Stand-in for the recent-items list kept in the platform's preferences, until the support
// library builds it: the list is kept in memory by key, newest first. Replace with the real list;
// keep the names.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Puts the file at the head of the list kept under key (an entry of the same path removed first).
OSErr RecentItems_Update(const char *key, const std::string &file, int32_t sync);
// Refills the submenu of the menu item with command `item` from the list (stand-in: nothing).
void RecentItems_PopulateMenu(uint32_t item, const char *key, uint32_t command);

// Test hooks: the list under key, newest first; an empty list for every key.
std::vector<std::string> RecentItems_List(const char *key);
void RecentItems_StandinReset();
