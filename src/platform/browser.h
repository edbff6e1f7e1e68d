// Web addresses and local HTML pages opened in the user's web browser. Callers check what they
// open (scheme and host) before they ask; tests record the addresses instead of opening them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Hands the address to the desktop's browser; false when the desktop refused it or nobody is at
// the display (tests, headless runs).
bool openInBrowser(const std::string &url);
// The file URL of a local file (its absolute path, escaped).
std::string fileUrl(const std::string &path);

namespace inject {
// From now on the addresses are recorded, not opened (on), or opened again (off); recording
// starts with an empty list.
void recordBrowser(bool on);
std::vector<std::string> browsedUrls();
} // namespace inject

} // namespace platform
