// The invariant of the mini-face table, which objects and luminaire placements share: every owner
// holds one contiguous run, the runs tile 1..NMini without gaps or overlaps, every mini-face names
// its owner, and every point number that objects, placements and mini-faces hold is a point of the
// store. The element operations keep it; the tests check it after every operation, a debug build
// checks it after the object operations, and a reader can use it to refuse a damaged model.
#pragma once

#include "support/check.h"

#include <string>

// "" when the invariant holds; otherwise a description of the first violation found:
//  - the counts NObjt, NSorg, NMini and NPunt are within their tables;
//  - each run (an object's mini..mend, a placement's Bmini..Bmend) is empty (first above last) or
//    lies within 1..NMini, and the non-empty runs cover 1..NMini exactly once;
//  - each mini-face has ownT and ownN of its run's owner and 3 or 4 vertices (a triangle repeats
//    its third in the fourth word), each a point 1..NPunt;
//  - the defining points of every object and placement are points 1..NPunt.
std::string MiniRunsFault();

// Stops the program with the violation and the caller's place when the invariant does not hold
// (qrv::CheckFailed). The object operations call it through QRV_CHECK_MINI_RUNS, which builds
// with the debug-only checks (QRV_CHECKS, support/check.h) evaluate and other builds skip.
void CheckMiniRuns(const char *file, int line);
#define QRV_CHECK_MINI_RUNS()                                                                                \
    do {                                                                                                     \
        if (::qrv::kChecksOn) CheckMiniRuns(__FILE__, __LINE__);                                             \
    } while (0)
