// Test hooks of the stand-in recent-items lists (recentitems_standin.cpp), which are kept in
// memory. Only tests include this header.
#pragma once

#include "support/recentitems.h"

#include <string>
#include <vector>

// The list under key, newest first.
std::vector<std::string> RecentItems_List(const char *key);
// An empty list for every key.
void RecentItems_StandinReset();
