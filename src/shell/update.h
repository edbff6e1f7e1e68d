// The update check: asks the maker's web server whether a newer version of the program exists and
// offers to open the maker's web site. The check is made safe: HTTPS only, with the platform's
// certificate checks, to an allow-listed host of the maker (also for every redirect), an answer
// of at most kUpdateMaxBytes within kUpdateTimeoutMs of silence, the version marker looked for in
// the whole answer and its four numbers read within bounds. An empty or unreadable answer leaves
// the version unknown. No script is run: the web site opens in the browser after the same
// address check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The marker that precedes the newest version on the page (case ignored).
inline constexpr const char *kUpdateMarker = "<!--actual_version ";
inline constexpr std::size_t kUpdateMaxBytes = 65536;
inline constexpr int kUpdateTimeoutMs = 5000;

// Outcome codes of a check.
enum UpdateOutcome : int32_t {
    kUpdateCurrent = 0,  // the program is current
    kUpdateNewer = 1,    // a newer version exists
    kUpdateNoAnswer = 2, // no connection, refused, or no readable version in the answer
    kUpdateTimedOut = 3, // no answer within the time-out
};

// The address the check or the site may use: the text with "https://" put before it when it has
// no scheme, accepted only as https (no user name or password) to one of the maker's hosts and
// at least 12 characters long. False when refused.
bool UpdateAddressAllowed(const std::string &text, std::string *url);
// The answer of the server read against the program's version (Vers2UInt32): kUpdateNewer or
// kUpdateCurrent when the marker and four numbers 0..254 follow it, else kUpdateNoAnswer; *found
// receives the version read (0 when none).
int32_t UpdateReadAnswer(const std::string &answer, uint32_t current, uint32_t *found);
// The whole check without a window: fetch and reading. One of UpdateOutcome.
int32_t UpdateCheck(const std::string &address, uint32_t current);

// The update command: checks the address (preference "G_vechk"), shows the window "url" while the
// page is fetched, then the outcome; its buttons close the window or open the web site
// ("G_urlst") in the browser. An address that is refused ends the check at once, without a
// window. Returns 0.
int32_t URLcheck(char *address, const uint8_t version[4]);
// Opens the maker's web site (URLsite) in the browser when its address is allowed; false when not.
bool UpdateOpenSite();

// The version read by the last check (0 when none) and the program's.
extern uint32_t tVERS;
extern uint32_t vVERS;
void Update_Reset();

// Tests: the loopback address 127.0.0.1 is one of the maker's hosts, reached over plain HTTP.
void Update_AllowLoopbackForTest(bool on);
// Tests: how long the check waits through silence (kUpdateTimeoutMs when 0), so that a test's own
// server is waited for as long as it takes to answer, and one that never answers is given up soon.
void Update_SetSilenceForTest(int milliseconds);
