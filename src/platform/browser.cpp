// Opening addresses in the browser through the desktop services.
#include "platform/browser.h"

#include "platform/windows.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
bool recording = false;
std::vector<std::string> recorded;
} // namespace

bool openInBrowser(const std::string &url) {
    if (recording) {
        recorded.push_back(url);
        return true;
    }
    // Without a person at the display (tests, headless runs) no browser is started.
    if (!interactive()) return false;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

std::string fileUrl(const std::string &path) {
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

namespace inject {
void recordBrowser(bool on) {
    recording = on;
    recorded.clear();
}
std::vector<std::string> browsedUrls() {
    return recorded;
}
} // namespace inject

} // namespace platform
