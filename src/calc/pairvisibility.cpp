// What each re-emitter sees of every receiving point: the records, their memory, and the
// fingerprint of the model they were made for.
#include "calc/pairvisibility.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "shell/globals.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// FNV-1a over bytes, 64 bits.
class Fingerprint {
public:
    // Xor comes before the multiply, and the product wraps modulo 2^64, so the result depends on
    // the order of the bytes as well as on their values.
    void Bytes(const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    // Hashes the object representation: a pointer member would count by its address, not by what
    // it points to.
    template <class T> void Value(const T &v) { Bytes(&v, sizeof v); }
    uint64_t Get() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

} // namespace

// Keeps the existing records when sizes and key all match, adopting only the new budget. Otherwise
// everything is released first, so after a false return ids_ is 0 and MakeRecord gives null for
// every id.
bool PairVisibility::Begin(int32_t ids, int32_t slots, uint64_t key, std::size_t budget) {
    budget_ = budget;
    if (records_ && ids == ids_ && slots == slots_ && key == key_) return true;
    Release();
    const std::size_t table = static_cast<std::size_t>(ids > 0 ? ids : 0) * sizeof(std::atomic<uint8_t *>);
    if (ids < 1 || slots < 1 || table > budget) return false;
    try {
        records_.reset(new std::atomic<uint8_t *>[static_cast<std::size_t>(ids)]);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Null means "not made yet" to MakeRecord, so every slot must hold it before workers start.
    for (int32_t i = 0; i < ids; ++i)
        records_[static_cast<std::size_t>(i)].store(nullptr, std::memory_order_relaxed);
    ids_ = ids;
    slots_ = slots;
    // One bit per slot, rounded up to whole bytes: 9 slots take (9 + 7) / 8 = 2 bytes, and a
    // record of two such sets takes 4.
    setBytes_ = (slots + 7) / 8;
    key_ = key;
    used_.store(table, std::memory_order_relaxed);
    return true;
}

// Must not run while workers still use records: the slots are read and freed without any guard
// against them.
void PairVisibility::Release() {
    if (records_) {
        for (int32_t i = 0; i < ids_; ++i) {
            uint8_t *r = records_[static_cast<std::size_t>(i)].load(std::memory_order_relaxed);
            // The refused mark is a sentinel, not memory from calloc, so it must not reach free.
            if (r != nullptr && r != refusedMark()) std::free(r);
        }
    }
    records_.reset();
    ids_ = slots_ = setBytes_ = 0;
    key_ = 0;
    used_.store(0, std::memory_order_relaxed);
    refused_.store(0, std::memory_order_relaxed);
}

// Returns the record of id, making it zeroed on first use. Several workers may ask for the same
// id: each may allocate, but one compare-exchange wins and all get that record.
uint8_t *PairVisibility::MakeRecord(int32_t id) {
    if (id < 1 || id >= ids_) return nullptr;
    std::atomic<uint8_t *> &slot = records_[static_cast<std::size_t>(id)];
    uint8_t *r = slot.load(std::memory_order_acquire);
    if (r == refusedMark()) return nullptr;
    if (r != nullptr) return r;
    const std::size_t bytes = 2 * static_cast<std::size_t>(setBytes_);
    uint8_t *made = nullptr;
    // The bytes are reserved before allocating, so concurrent workers cannot together allocate
    // past the budget; each path that keeps no record gives its reservation back.
    if (used_.fetch_add(bytes, std::memory_order_relaxed) + bytes <= budget_)
        made = static_cast<uint8_t *>(std::calloc(bytes, 1));
    if (made == nullptr) {
        used_.fetch_sub(bytes, std::memory_order_relaxed);
        uint8_t *expected = nullptr;
        if (slot.compare_exchange_strong(expected, refusedMark(), std::memory_order_acq_rel)) {
            refused_.fetch_add(1, std::memory_order_relaxed);
            return nullptr;
        }
        // The failed exchange left the slot's current value in expected: another worker's record
        // is usable even though this one got no memory.
        return expected == refusedMark() ? nullptr : expected;
    }
    uint8_t *expected = nullptr;
    if (slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
    // Another worker made it first.
    std::free(made);
    used_.fetch_sub(bytes, std::memory_order_relaxed);
    return expected == refusedMark() ? nullptr : expected;
}

uint64_t MixKey(uint64_t key, const std::vector<int64_t> &more) {
    Fingerprint h;
    h.Value(key);
    if (!more.empty()) h.Bytes(more.data(), more.size() * sizeof(int64_t));
    return h.Get();
}

// The counts are hashed ahead of the tables, so a change of table length alters the key's input
// even before the contents do.
uint64_t OcclusionModelKey() {
    Fingerprint h;
    for (const int32_t n : {NPunt, NFace, NHole, NObjt, NMini, NSorg, FaceMaskDim})
        h.Value(n);
    h.Value(NoShadows);
    h.Value(SorgON[kSorgONDaylight]);
    if (NPunt > 0 && PtWd.size() > static_cast<std::size_t>(NPunt))
        h.Bytes(PtWd.data() + 1, static_cast<std::size_t>(NPunt) * sizeof(PTWD));
    // The records as the tests read them: their screen regions and sides (refreshed by drawing and
    // by the shots) left out.
    const auto records = [&](const auto &table, int32_t n, auto &&clear) {
        // Elements are numbered from 1. Each is copied, so clearing the volatile fields leaves the
        // live table untouched.
        for (int32_t i = 1; i <= n; ++i) {
            auto r = table[i];
            clear(r);
            h.Value(r);
        }
    };
    records(Face, NFace, [](FACE &f) { f.rgn = 0, f.side = 0; });
    records(Hole, NHole, [](HOLE &r) { r.rgn = 0; });
    records(Objt, NObjt, [](OBJT &o) { o.rgn = 0; });
    records(Mini, NMini, [](MINI &m) { m.side = 0; });
    // Only these three fields of a source enter the key; a change to its other fields alone leaves
    // the key as it was.
    for (int32_t s = 1; s <= NSorg; ++s)
        for (const int32_t v : {Sorg[s].vis, Sorg[s].Bmini, Sorg[s].Bmend})
            h.Value(v);
    if (!box.empty()) h.Bytes(box.data(), box.size() * sizeof(BOX3D));
    if (FaceMaskDim > 0 && FaceMask.size() > static_cast<std::size_t>(FaceMaskDim))
        h.Bytes(FaceMask.data(), (static_cast<std::size_t>(FaceMaskDim) + 1) * sizeof(int32_t));
    return h.Get();
}
