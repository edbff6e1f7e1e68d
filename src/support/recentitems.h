// The recent-items lists kept in the platform's preferences, by key, newest first, and the
// recent-files submenus filled from them.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// Puts the file at the head of the list kept under key (an entry of the same path removed first).
OSErr RecentItems_Update(const char *key, const std::string &file, int32_t sync);
// Refills the submenu of the menu item with command `item` from the list.
void RecentItems_PopulateMenu(uint32_t item, const char *key, uint32_t command);
