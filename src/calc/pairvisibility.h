// What each re-emitter sees of every receiving point, kept from one reflection pass to the next.
//
// The occlusion test of a pair of a re-emitting cell or mini-face and a receiving point gives the
// same answer in every pass: the model does not change while a calculation runs. Where the test
// found the segment free, or stopped by an opaque face or an object (answers that hold for every
// ray along it, SegmentSeen), the record keeps that answer and the later passes take it instead of
// testing again; they apply the same transfer arithmetic to the same pairs in the same order, so
// the results are those of testing every time, to the last bit. Pairs whose light crosses glazing
// or a translucent face are tested in every pass (their factor follows the ray).
//
// A record holds two bits for each receiving point of the shots (the slots of the receivers,
// padding included): known (the answer is kept) and blocked. known and not blocked: free; both:
// stopped; blocked alone: tested every time; neither: not tested yet. Records are made per emitter
// the first time one of its pairs is tested, so an emitter that rises above the threshold only in
// a later pass gets its record then. They take at most the memory the calculation allows them
// (Shoot_BeginPasses): an emitter for which no more room is left is tested in every pass as
// before, and the calculation says how many there are.
//
// Concurrency: the workers of a batch make records and write their bits while others read theirs.
// A record is published once through an atomic pointer; each worker writes only the bits of the
// receiving points of the tiles it runs, and two tiles never share a byte (the padding between
// tiles is wider than a byte's eight slots), so no byte is written by two threads or read while
// another writes it.
#pragma once

#include "calc/occlusion.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class PairVisibility {
public:
    PairVisibility() = default;
    PairVisibility(const PairVisibility &) = delete;
    PairVisibility &operator=(const PairVisibility &) = delete;
    ~PairVisibility() { Release(); }

    // Ready for emitters 1..ids - 1 and receiving slots 0..slots - 1 of a model described by key,
    // within budget bytes: the records kept when ids, slots and key are those they were made for,
    // otherwise dropped. False (and nothing kept) when not even the table of records fits.
    bool Begin(int32_t ids, int32_t slots, uint64_t key, std::size_t budget);
    // Drops every record.
    void Release();

    // The record of emitter id: known bits, then blocked bits (SetBytes() bytes each); null when
    // there is none (yet, or no room for it).
    uint8_t *Record(int32_t id) const {
        if (id < 1 || id >= ids_) return nullptr;
        uint8_t *r = records_[static_cast<std::size_t>(id)].load(std::memory_order_acquire);
        return r == refusedMark() ? nullptr : r;
    }
    // The record of emitter id, made now when it has none and the budget allows; null when it does
    // not (the emitter is then tested in every pass).
    uint8_t *MakeRecord(int32_t id);
    // Bytes of each of a record's two bit sets.
    int32_t SetBytes() const { return setBytes_; }

    // Emitters left without a record for want of memory since Begin dropped the records.
    int32_t Refused() const { return refused_.load(std::memory_order_relaxed); }
    // Bytes held: the table and the records.
    std::size_t Bytes() const { return used_.load(std::memory_order_relaxed); }

private:
    static uint8_t *refusedMark() {
        static uint8_t mark;
        return &mark;
    }

    int32_t ids_ = 0, slots_ = 0, setBytes_ = 0;
    uint64_t key_ = 0;
    std::size_t budget_ = 0;
    std::unique_ptr<std::atomic<uint8_t *>[]> records_;
    std::atomic<std::size_t> used_{0};
    std::atomic<int32_t> refused_{0};
};

// The answer a record keeps for slot s (kUnknown: not tested yet; kOther: tested every time).
inline SegmentSeen SeenAt(const uint8_t *record, int32_t setBytes, int32_t s) {
    const auto byte = static_cast<std::size_t>(s >> 3);
    const auto bit = static_cast<uint8_t>(1u << (s & 7));
    const bool known = (record[byte] & bit) != 0;
    const bool blocked = (record[static_cast<std::size_t>(setBytes) + byte] & bit) != 0;
    if (known) return blocked ? SegmentSeen::kBlocked : SegmentSeen::kClear;
    return blocked ? SegmentSeen::kOther : SegmentSeen::kUnknown;
}

// Keeps what a test found of slot s: free and stopped as known, anything else as tested every
// time.
inline void KeepSeen(uint8_t *record, int32_t setBytes, int32_t s, SegmentSeen seen) {
    const auto byte = static_cast<std::size_t>(s >> 3);
    const auto bit = static_cast<uint8_t>(1u << (s & 7));
    if (seen == SegmentSeen::kClear || seen == SegmentSeen::kBlocked) record[byte] |= bit;
    if (seen != SegmentSeen::kClear) record[static_cast<std::size_t>(setBytes) + byte] |= bit;
}

// n (at most 25) bits of a bit set from bit `first`, bit 0 the first; only the bytes that hold them
// are read.
inline uint32_t SeenBits(const uint8_t *set, int32_t first, int32_t n) {
    const int32_t b0 = first >> 3, b1 = (first + n - 1) >> 3;
    uint32_t word = 0;
    for (int32_t b = b1; b >= b0; --b)
        word = (word << 8) | set[static_cast<std::size_t>(b)];
    word >>= (first & 7);
    return n >= 32 ? word : word & ((1u << n) - 1u);
}

// A fingerprint of everything the occlusion tests of a calculation read of the model (world
// points, faces with their holes, objects with their mini-faces, luminaire bodies, the boxes and
// the cell codes) and of the switches that decide which pairs are tested: records made for one
// fingerprint serve only a model with the same one.
uint64_t OcclusionModelKey();
// key with the numbers of `more` mixed in.
uint64_t MixKey(uint64_t key, const std::vector<int64_t> &more);
