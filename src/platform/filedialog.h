// File choosers on the desktop's file dialog: open a file, save a file under a name and in a
// format, choose a folder. Each runs application-modal to completion and returns what the user
// chose. When nobody can answer (the offscreen and minimal platforms of tests and headless runs)
// a chooser answers as if the user cancelled.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class FileDialogMode {
    Open,   // an existing file
    Save,   // a file name, existing or not; nothing is created
    Folder, // an existing folder
};

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    std::string title;        // the window's title (UTF-8)
    std::string message;      // a line above the chooser, when not empty
    std::string startFolder;  // where the chooser opens; empty or missing: the chooser's own choice
    std::string proposedName; // Save: the name proposed
    // Open: the name patterns offered ("Projects (*.qrv *.txt)"); empty offers every file.
    std::vector<std::string> nameFilters;
    // Save: the formats of the format pop-up (its name and its extension with the dot), and the
    // one shown first. Choosing another format changes the typed name's extension.
    std::vector<std::pair<std::string, std::string>> formats;
    int format = 0;
    // Save: the name the chooser shows after the user picked the format of index in the pop-up,
    // from the name typed so far; without it the name stays as typed.
    std::function<std::string(const std::string &typed, int index)> renameForFormat;
};

struct FileDialogReply {
    std::string path; // the chosen file or folder (UTF-8 POSIX path)
    int format = 0;   // Save: the index of the format chosen in the pop-up
};

// Runs the chooser. true with the user's choice in *reply; false when cancelled or when nobody
// can answer.
bool runFileDialog(const FileDialogRequest &request, FileDialogReply *reply);

} // namespace platform
