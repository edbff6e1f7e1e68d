// The invariant of the mini-face table, which objects and luminaire placements share: every owner
// holds one contiguous run, the runs tile 1..NMini without gaps or overlaps, every mini-face names
// its owner, and every point number that objects, placements and mini-faces hold is a point of the
// store. The element operations keep it; the tests check it after every operation, a debug build
// checks it after the object operations and after a project is loaded, and the project readers
// refuse a file whose records break it, so that a file the readers take is a model the checks
// take.
#pragma once

#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "support/check.h"

#include <cstdint>
#include <string>

// An owner's run and its three defining points.
struct MiniRunOwner {
    int32_t first = 0, last = -1;
    int32_t p0 = 0, p1 = 0, p2 = 0;
};

// The records the invariant reads, wherever they are held: the model's tables, or a file's bytes
// before they are loaded. Objects and placements are numbered 1..count, mini-faces 1..nMini.
class MiniRunsRecords {
public:
    int32_t nObjt = 0, nSorg = 0, nMini = 0, nPunt = 0;
    virtual MiniRunOwner Object(int32_t i) const = 0;
    virtual MiniRunOwner Placement(int32_t i) const = 0;
    virtual MINI MiniFace(int32_t m) const = 0;

protected:
    ~MiniRunsRecords() = default;
};

// "" when the invariant holds for the records; otherwise a description of the first violation:
//  - each run (an object's mini..mend, a placement's Bmini..Bmend) is empty (first above last) or
//    lies within 1..nMini, and the non-empty runs cover 1..nMini exactly once;
//  - each mini-face has ownT and ownN of its run's owner and 3 or 4 vertices (a triangle repeats
//    its third in the fourth word), each a point 1..nPunt;
//  - the defining points of every object and placement are points 1..nPunt.
// When given, *where receives the record the violation is about: its kind (kKindObjt, kKindSorg, or
// 0 for a mini-face) and its number.
struct MiniRunsPlace {
    int32_t kind = 0, index = 0;
};
std::string MiniRunsFault(const MiniRunsRecords &records, MiniRunsPlace *where = nullptr);

// The same for the model's tables, after checking that NObjt, NSorg, NMini and NPunt lie within
// their tables.
std::string MiniRunsFault();

// "" when every element count matches its table: each table holds its count + 1 records (and the
// world-point arrays NPunt + 1 entries); otherwise the first table that does not.
std::string ModelCountsFault();

// Stops the program with the violation and the caller's place when the invariant does not hold
// (qrv::CheckFailed). The object operations call it through QRV_CHECK_MINI_RUNS, which builds
// with the debug-only checks (QRV_CHECKS, support/check.h) evaluate and other builds skip.
void CheckMiniRuns(const char *file, int line);
#define QRV_CHECK_MINI_RUNS()                                                                                \
    do {                                                                                                     \
        if (::qrv::kChecksOn) CheckMiniRuns(__FILE__, __LINE__);                                             \
    } while (0)

// The same with the counts against the tables first: a model just loaded.
void CheckLoadedModel(const char *file, int line);
#define QRV_CHECK_LOADED_MODEL()                                                                             \
    do {                                                                                                     \
        if (::qrv::kChecksOn) CheckLoadedModel(__FILE__, __LINE__);                                          \
    } while (0)
