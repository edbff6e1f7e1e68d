// Test hooks of the stand-in file dialogs (navdialogs_standin.cpp). Without a window the dialogs
// answer as if the user cancelled; tests queue the answers a user would give and read which
// dialogs were asked for. Only tests include this header.
#pragma once

#include "shell/navdialogs.h"

#include <string>
#include <vector>

// Queues the answer of the next Nav_getServFile or NavStdGetFolder; an empty path cancels.
// An empty queue cancels.
void NavStandin_QueueFile(const std::string &path);
void NavStandin_QueueFolder(const std::string &path);
// Queues the answer of the next NavImport (the file and its kind) or NavExport (the file and the
// format); an empty path cancels.
void NavStandin_QueueImport(const std::string &path, uint32_t kind);
void NavStandin_QueueExport(const std::string &path, uint32_t format);
// What was asked since the reset, in order: "file:<kind>:<start folder>", "folder:<prompt key>", "import"
// and "export".
const std::vector<std::string> &NavStandin_Asked();
// Empties the queues and the record (test fixtures).
void NavStandin_Reset();
