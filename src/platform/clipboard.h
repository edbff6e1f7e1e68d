// The system clipboard as plain text. Without a graphical application (headless runs) the text is
// kept inside the program, so that a copy followed by a paste still works within one run.
#pragma once

#include <string>

namespace platform {

// Replaces the clipboard's contents by text (UTF-8). False when the clipboard could not take it.
bool setClipboardText(const std::string &utf8);
// The clipboard's plain text (UTF-8), empty when it holds none.
std::string clipboardText();

} // namespace platform
