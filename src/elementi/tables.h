// What every element table shares: the element kinds, the growable 1-based table with its
// template record 0, the free-memory check made before every growth, and the memory faults that
// tests can switch on to walk the low-memory paths; and the reserved element record Spkr.
//
// A table holds records 0..count back to back; elements are numbered 1..count, record 0 is the
// template of new elements. Growth is one record at a time after a free-memory check; deletion
// moves the last record into the freed slot. The count lives in its own global (NFace, ...).
#pragma once

#include "platform/qdtypes.h"
#include "support/check.h"
#include "support/strings.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

// The element kinds, as selection lists, group members, mini-face owners, the owner of the
// current user coordinate system and the clipboard name them.
enum ElementKind : int32_t {
    kKindFace = 1,
    kKindHole = 2,
    kKindSorg = 3, // luminaire placement
    kKindObjt = 4, // parametric object
    kKindReserved = 5,
    kKindLine = 6,
    kKindPlin = 7,
    kKindGrup = 8,
    kKindCamr = 9,
};

// Failure codes of the append operations when a table cannot grow.
inline constexpr int32_t kAppendFailed = -2;     // faces, polylines, groups
inline constexpr int32_t kAppendLineFailed = -1; // lines

// ---- Memory: the free-memory check and its test faults ----

// 0 when one block of `bytes` bytes can still be allocated. Otherwise shows the "Error3" stop
// alert, trims the world-point arrays to NPunt + 1 entries (releasing the caller's reserve) and
// returns 1.
int NotEnoughMemory(std::size_t bytes);

// The size of the largest block that can be allocated: the least of what the system can still
// give this process (platform::availableMemory), the user's bound (MemoryLimitMB) and the test
// bound (Mem_SetLargestBlock).
std::size_t AskMemory();

// The user's bound on the memory one operation (the result grids of a calculation, a model being
// read) may claim, in megabytes; 0 sets none. Preference "G_memMB".
extern int32_t MemoryLimitMB;

// Test faults. Mem_SetLargestBlock makes the memory look this small to the free-memory checks
// (NotEnoughMemory, AskMemory) until reset. Mem_FailResizesAfter(k) lets k more growths of tables,
// lists and point arrays succeed and makes every later one fail as an allocation failure would.
void Mem_SetLargestBlock(std::size_t bytes);
void Mem_FailResizesAfter(int k);
// Consumes one growth: true when this growth must fail.
bool Mem_TakeResizeFault();
// Back to unlimited memory (no test bound, no user bound MemoryLimitMB) and no faults.
void Mem_Reset();

// Copies a count-prefixed list of 16-bit numbers (vertex or hole list): the count word and entries
// 1..count, at most cap of them; the destination's later entries keep their values.
inline void CopyCountedList(uint16_t *dst, const uint16_t *src, int cap) {
    const int n = src[0] <= cap ? src[0] : cap;
    dst[0] = src[0];
    for (int k = 1; k <= n; ++k)
        dst[k] = src[k];
}

// ---- The table ----

template <class T> class ElementTable {
public:
    // name: the table's name as the checks print it ("Face").
    explicit ElementTable(const char *name) : name_(name), recs_(1) {}

    // Record i, 0..Records() - 1; a debug build stops with the table's name on any other index.
    T &operator[](int32_t i) {
        checkIndex(i);
        return recs_[static_cast<std::size_t>(i)];
    }
    const T &operator[](int32_t i) const {
        checkIndex(i);
        return recs_[static_cast<std::size_t>(i)];
    }
    T *data() { return recs_.data(); }
    const char *Name() const { return name_; }

    // Number of records held (count + 1 between operations).
    int32_t Records() const { return static_cast<int32_t>(recs_.size()); }

    // Resizes the table to n records (at least the template). New records are cleared. Returns
    // noErr, or memFullErr when the growth fails (the table is then unchanged).
    OSErr Resize(int32_t n) {
        if (n < 1) n = 1;
        const auto want = static_cast<std::size_t>(n);
        if (want > recs_.size() && Mem_TakeResizeFault()) return memFullErr;
        try {
            recs_.resize(want);
        } catch (const std::bad_alloc &) {
            return memFullErr;
        }
        return noErr;
    }

    // One cleared template record and nothing else (start-up, new project, tests).
    void Reset() { recs_.assign(1, T{}); }

private:
    void checkIndex(int32_t i) const {
        if constexpr (qrv::kChecksOn)
            if (i < 0 || i >= Records()) indexFailed(i);
    }
    [[noreturn]] void indexFailed(int32_t i) const {
        const std::string what = std::string(name_) + "[" + std::to_string(i) + "] within its " +
                                 std::to_string(Records()) + " records";
        qrv::CheckFailed(__FILE__, __LINE__, what.c_str(), nullptr);
    }

    const char *name_;
    std::vector<T> recs_;
};

// Releases every table, list and region and brings the model back to its start-up state (empty
// tables with cleared templates, no points but the origin, empty selection, no groups).
void Model_Reset();

// The reserved element record: stored in project files as it stands, its last word a screen
// region.
struct SPKR {
    uint8_t data[232]; // no meaning the program reads; kept byte for byte
    uint32_t rgn;      // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(SPKR) == 236 && offsetof(SPKR, rgn) == 232);

extern SPKR Spkr;

// Clears the reserved record.
void Spkr_Reset();
