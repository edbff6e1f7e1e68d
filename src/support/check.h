// Debug-only checks of invariants the code relies on: table indices in range, counts that match
// their records, runs that tile a table. QRV_CHECK(cond) stops the program with the file, the line
// and the failed condition when cond is false; QRV_CHECK_MSG adds a short explanation. Builds
// configured with QRV_CHECKS (the debug preset) evaluate them; other builds compile the condition
// (so it stays well-formed and its names count as used) but never evaluate it.
//
// Use them where a check is cheap and the invariant is documented beside it. They are not error
// handling: bad input from a file or from the user gets its message and its refusal as before, and
// a condition that a file can make false never goes in a check.
//
// Header only, so that every layer (the platform layer included) can use it without linking to
// the engine.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qrv {
// Writes "file:line: check failed: expr (msg)" to standard error and aborts.
[[noreturn]] inline void CheckFailed(const char *file, int line, const char *expr, const char *msg) {
    if (msg != nullptr)
        std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, expr, msg);
    else
        std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, expr);
    std::fflush(stderr);
    std::abort();
}

#if defined(QRV_CHECKS) && QRV_CHECKS
constexpr bool kChecksOn = true;
#else
constexpr bool kChecksOn = false;
#endif
} // namespace qrv

#if defined(QRV_CHECKS) && QRV_CHECKS
#define QRV_CHECK_MSG(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::qrv::CheckFailed(__FILE__, __LINE__, #cond, msg);                                     \
    } while (0)
#else
#define QRV_CHECK_MSG(cond, msg)                                                                             \
    do {                                                                                                     \
        (void)sizeof(!(cond));                                                                               \
    } while (0)
#endif

#define QRV_CHECK(cond) QRV_CHECK_MSG(cond, nullptr)
