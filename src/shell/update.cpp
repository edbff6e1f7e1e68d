// The update check (see update.h).
#include "shell/update.h"

#include "platform/browser.h"
#include "platform/localized.h"
#include "platform/network.h"
#include "platform/windows.h"
#include "shell/appinfo.h"
#include "shell/progdlg.h"
#include "support/numeric.h"

#include <algorithm>
#include <cctype>

uint32_t tVERS = 0;
uint32_t vVERS = 0;

namespace {

using platform::controlID;
using platform::ControlID;

const ControlID kSiteButton = controlID("durl", 1);
const ControlID kOutcomeText = controlID("durl", 3);

// The maker's hosts.
constexpr const char *kMakerHosts[] = {"quorvel.org", "www.quorvel.org"};
constexpr const char *kLoopbackHost = "127.0.0.1";
// The shortest address accepted.
constexpr std::size_t kShortestAddress = 12;
// Longest text of one version part after the marker ("254").
constexpr int kMaxPartDigits = 3;
// A version part is below this (Vers2UInt32 counts in base 255).
constexpr long kPartLimit = 255;

bool loopbackForTest = false;
// How long the check waits through silence in tests (0: kUpdateTimeoutMs).
int silenceForTest = 0;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool hostAllowed(const std::string &host) {
    if (loopbackForTest && host == kLoopbackHost) return true;
    for (const char *h : kMakerHosts)
        if (host == h) return true;
    return false;
}

// The key of the localized text of an outcome.
const char *outcomeKey(int32_t code) {
    switch (code) {
    case kUpdateCurrent:
        return "UpdateCurrent";
    case kUpdateNewer:
        return "UpdateNewer";
    case kUpdateTimedOut:
        return "UpdateTimedOut";
    default:
        return "UpdateNoAnswer";
    }
}

bool fetching = false;
bool closeAsked = false; // the window's close button was used while the page was fetched

int32_t handler(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.kind == platform::WindowEventKind::Close) {
        // The close box does nothing while the answer is awaited or shown; the buttons close.
        return noErr;
    }
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (e.command == platform::kCommandCancel) {
        if (fetching) {
            closeAsked = true;
            platform::cancelFetch();
        }
        if (platform::inModalLoop(w)) platform::quitModalLoop(w);
        return noErr;
    }
    if (e.command == platform::fourCharCode("site")) {
        UpdateOpenSite();
        if (platform::inModalLoop(w)) platform::quitModalLoop(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

} // namespace

bool UpdateAddressAllowed(const std::string &text, std::string *url) {
    std::string s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first])))
        ++first;
    s = s.substr(first);
    const std::size_t scheme = s.find("://");
    if (scheme == std::string::npos) s = "https://" + s;
    const std::size_t hostStart = s.find("://") + 3;
    const std::string schemeText = lower(s.substr(0, hostStart - 3));
    const bool loopbackHttp = loopbackForTest && schemeText == "http";
    if (schemeText != "https" && !loopbackHttp) return false;
    if (s.size() < kShortestAddress) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c >= 0x7F || c == '\\') return false;
    const std::size_t hostEnd = s.find_first_of("/?#", hostStart);
    const std::string authority =
        s.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (authority.find('@') != std::string::npos) return false;
    std::string host = lower(authority);
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        host = host.substr(0, colon);
    }
    if (!hostAllowed(host)) return false;
    if (loopbackHttp && host != kLoopbackHost) return false;
    *url = s;
    return true;
}

int32_t UpdateReadAnswer(const std::string &answer, uint32_t current, uint32_t *found) {
    *found = 0;
    const std::string marker = kUpdateMarker;
    const std::string text = lower(answer);
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return kUpdateNoAnswer;
    std::size_t k = at + marker.size();
    long parts[4] = {0, 0, 0, 0};
    for (int p = 0; p < 4; ++p) {
        if (p > 0) {
            if (k >= text.size() || text[k] != '.') return kUpdateNoAnswer;
            ++k;
        }
        int digits = 0;
        long value = 0;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])) &&
               digits < kMaxPartDigits + 1) {
            value = value * 10 + (text[k] - '0');
            ++digits;
            ++k;
        }
        if (digits == 0 || digits > kMaxPartDigits || value >= kPartLimit) return kUpdateNoAnswer;
        parts[p] = value;
    }
    // The version ends there: a fifth digit or part is no version of ours.
    if (k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '.'))
        return kUpdateNoAnswer;
    *found = Vers2UInt32(static_cast<int16_t>(parts[0]), static_cast<int16_t>(parts[1]),
                         static_cast<int16_t>(parts[2]), static_cast<int16_t>(parts[3]));
    return current < *found ? kUpdateNewer : kUpdateCurrent;
}

int32_t UpdateCheck(const std::string &address, uint32_t current) {
    tVERS = 0;
    std::string url;
    if (!UpdateAddressAllowed(address, &url)) return kUpdateNoAnswer;
    const platform::FetchResult r = platform::fetchPage(
        url,
        [](const std::string &to) {
            std::string checked;
            return UpdateAddressAllowed(to, &checked);
        },
        kUpdateMaxBytes, silenceForTest > 0 ? silenceForTest : kUpdateTimeoutMs);
    switch (r.status) {
    case platform::FetchStatus::TimedOut:
        return kUpdateTimedOut;
    case platform::FetchStatus::Answered:
        return UpdateReadAnswer(r.bytes, current, &tVERS);
    default:
        return kUpdateNoAnswer;
    }
}

int32_t URLcheck(char *address, const uint8_t version[4]) {
    vVERS = Vers2UInt32(version[0], version[1], version[2], version[3]);
    tVERS = 0;
    std::string url;
    if (!UpdateAddressAllowed(address, &url)) return 0;
    platform::WindowRef w = platform::createWindow("url");
    if (w == nullptr) return 0;
    platform::setWindowHandler(w, handler);
    platform::placeAtAlertPosition(w);
    platform::setControlEnabled(w, kSiteButton, false);
    platform::setControlText(w, kOutcomeText, platform::localizedString("UpdateChecking"));
    platform::setWindowModal(w);
    platform::showWindow(w);
    fetching = true;
    closeAsked = false;
    const int32_t code = UpdateCheck(url, vVERS);
    fetching = false;
    if (closeAsked) {
        platform::disposeWindow(w);
        return 0;
    }
    if (code == kUpdateCurrent || code == kUpdateNewer) platform::setControlEnabled(w, kSiteButton, true);
    platform::setControlText(w, kOutcomeText, platform::localizedString(outcomeKey(code)));
    ShowHideFloaters(0);
    platform::runModalLoop(w);
    ShowHideFloaters(1);
    platform::disposeWindow(w);
    return 0;
}

bool UpdateOpenSite() {
    std::string url;
    if (!UpdateAddressAllowed(URLsite, &url)) return false;
    return platform::openInBrowser(url);
}

void Update_Reset() {
    tVERS = 0;
    vVERS = 0;
}

void Update_SetSilenceForTest(int milliseconds) {
    silenceForTest = milliseconds;
}

void Update_AllowLoopbackForTest(bool on) {
    loopbackForTest = on;
    platform::inject::allowLoopbackHttp(on);
}
