// Stand-in for the file dialogs until the shell's dialogs exist: the locate dialog for a missing
// service file and the choose-folder dialog. Without a window they answer as if the user
// cancelled; tests queue the answers a user would give and read which dialogs were asked for.
// Replace with the shell's dialogs; keep the names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The locate dialog for a service data file of kind (ServFileKind, persist/servfiles.h), with the
// kind's prompt, starting in startFolder (UTF-8 POSIX path). 1 and the chosen file's UTF-8 POSIX
// path in *file; 0 when the user cancelled.
int32_t Nav_getServFile(int32_t kind, const std::string &startFolder, std::string *file);
// The choose-folder dialog with the localized prompt of promptKey. 1 and the chosen folder's
// UTF-8 POSIX path in *folder; 0 when the user cancelled.
int32_t NavStdGetFolder(std::string *folder, const char *promptKey);

// ---- Test hooks ----

// Queues the answer of the next Nav_getServFile or NavStdGetFolder; an empty path cancels.
// An empty queue cancels.
void NavStandin_QueueFile(const std::string &path);
void NavStandin_QueueFolder(const std::string &path);
// What was asked since the reset, in order: "file:<kind>:<start folder>" and "folder:<prompt key>".
const std::vector<std::string> &NavStandin_Asked();
// Empties the queues and the record (test fixtures).
void NavStandin_Reset();
