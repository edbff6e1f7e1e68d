// Test hooks of the file dialogs (navdialogs.cpp). Without a person to answer, the choosers answer
// as if the user cancelled; tests queue the answers a user would give, each dialog taking the next
// answer of its own queue, and read which dialogs were asked for. Only tests include this header.
#pragma once

#include "shell/navdialogs.h"

#include <string>
#include <vector>

// Queues the answer of the next Nav_getServFile, NavStdGetFolder, NavImport, NavOpen or NavSaveAs
// (the chosen file or folder); an empty path cancels. An empty queue leaves the dialog to the
// platform's chooser.
void NavTest_QueueFile(const std::string &path);
void NavTest_QueueFolder(const std::string &path);
void NavTest_QueueImport(const std::string &path);
void NavTest_QueueOpen(const std::string &path);
void NavTest_QueueSaveAs(const std::string &path);
// The next project chosen to merge (Projects > Merge Model > Other Project…); "" cancels.
void NavTest_QueueMerge(const std::string &path);
// Queues the answer of the next chooser of the catalogues, luminaires, pictures and tables, by its
// function's name ("Nav_SMopen", "Nav_CIEtableSave" ...); recorded as asked as
// "<name>:<start folder>" for the open choosers and "<name>" for the save choosers. A save chooser
// with a format pop-up takes format (a four-character code, 0 the pop-up's first) as the one picked.
void NavTest_Queue(const char *chooser, const std::string &path, uint32_t format = 0);
// Queues the answer of the next NavExport: the file and the format picked in the pop-up.
void NavTest_QueueExport(const std::string &path, uint32_t format);
// What was asked since the reset, in order: "file:<kind>:<start folder>", "folder:<prompt key>",
// "import", "export", "open" and "saveas".
const std::vector<std::string> &NavTest_Asked();
// The name the last save dialog proposed.
const std::string &NavTest_LastProposedName();
// Empties the queues and the record (test fixtures).
void NavTest_Reset();
