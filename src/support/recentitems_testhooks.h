// Test hooks of the recent-items lists (recentitems.cpp). Only tests include this header.
#pragma once

#include "support/recentitems.h"

#include <string>
#include <vector>

// The list under key, newest first.
std::vector<std::string> RecentItems_List(const char *key);
// Empty lists kept in memory only, no maximum for any menu.
void RecentItems_Reset();
