// The failure path of the debug-only invariant checks (check.h).
#include "support/check.h"

#include <cstdio>
#include <cstdlib>

namespace qrv {

void CheckFailed(const char *file, int line, const char *expr, const char *msg) {
    if (msg != nullptr)
        std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, expr, msg);
    else
        std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, expr);
    std::fflush(stderr);
    std::abort();
}

} // namespace qrv
