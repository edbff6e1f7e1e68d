// One page fetched from the web for the update check: a GET over HTTPS with the platform's
// certificate verification, redirects followed only to addresses the caller accepts, an answer
// of bounded size and a time-out that restarts whenever bytes arrive. The fetch serves the window
// system while it waits (a window stays drawn and its buttons can cancel the fetch).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

enum class FetchStatus {
    Answered, // the whole answer arrived (bytes)
    Failed,   // no connection, a refused certificate, an HTTP error, or cancelled
    TimedOut, // no byte within the time-out
    TooLarge, // more than the limit would arrive
    Refused,  // the address or a redirect was not HTTPS or not accepted
};

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    std::string bytes;
};

// Fetches url (https only); accepted(url) decides for the first address and every redirect.
// Without a person at the display (tests, headless runs) nothing is fetched (Refused).
// Returns once the answer is complete, failed, too large, or silent for timeoutMs.
FetchResult fetchPage(const std::string &url, const std::function<bool(const std::string &)> &accepted,
                      std::size_t maxBytes, int timeoutMs);
// Ends the fetch under way (from a window's handler while it waits): it returns Failed.
void cancelFetch();

namespace inject {
// Tests: plain HTTP to the loopback address 127.0.0.1 is fetched too (a test server).
void allowLoopbackHttp(bool on);
} // namespace inject

} // namespace platform
