// The recent-items lists, newest first, each kept under a key ("Recent Docs"), and the
// recent-files submenus filled from them. A list keeps one entry per file name (a newer file of
// the same name replaces the older); the lists are stored in a file of their own (see
// RecentItems_SetStore), written whole through a temporary file. A submenu shows the first
// entries of its list, up to its maximum, whose files still exist.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// Where the lists are kept (UTF-8 POSIX path); read at once. Empty (the start, the command line,
// tests) keeps them in memory only.
void RecentItems_SetStore(const std::string &path);

// Puts the file at the head of the list kept under key (an entry of the same file name removed
// first). sync: write the store now. noErr; paramErr for a missing key or file; ioErr when the
// store cannot be written.
OSErr RecentItems_Update(const char *key, const std::string &file, int32_t sync);
// Refills the submenu of the menu item with command `item` from the list under key: item k shows
// the name of the k-th entry whose file exists and delivers command; items beyond go. Returns
// noErr (also when there is no such submenu).
OSErr RecentItems_PopulateMenu(uint32_t item, const char *key, uint32_t command);
// The file shown by item of the submenu menu (1-based). noErr with the path in *file; paramErr
// for an item without a file or a missing argument.
OSErr RecentItems_GetMenuItemFile(int32_t menu, int32_t item, std::string *file);
// The most items the submenu menu shows; items beyond it are deleted now.
void RecentItems_SetMaxItems(int32_t menu, int16_t max);
// The maximum stored for menu in *max; paramErr when none or a missing argument.
OSErr RecentItems_GetMaxItems(int32_t menu, int16_t *max);
// Forgets the list under key and writes the store.
void RecentItems_Clear(const char *key);
