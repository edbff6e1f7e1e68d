// A byte-for-byte picture of the line, polyline, face and camera tables, the world points, the
// selection and the live regions, so that a test can check that a refused operation left the
// model exactly as it found it; and a driver that makes every growth of an operation fail in turn.
#pragma once

#include "model_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct ModelState {
    std::vector<unsigned char> bytes;
    int32_t counts[5] = {};
    std::size_t regions = 0;
    int snapshots = 0;
    bool operator==(const ModelState &) const = default;
};

template <class T> void AppendRecords(std::vector<unsigned char> &out, const T *first, int32_t n) {
    const auto *b = reinterpret_cast<const unsigned char *>(first);
    out.insert(out.end(), b, b + sizeof(T) * static_cast<std::size_t>(n));
}

inline ModelState CaptureModel() {
    ModelState s;
    AppendRecords(s.bytes, Lin_.data(), NLin_ + 1);
    AppendRecords(s.bytes, Plin.data(), NPlin + 1);
    AppendRecords(s.bytes, Face.data(), NFace + 1);
    AppendRecords(s.bytes, Camr.data(), static_cast<int32_t>(Camr.size()));
    AppendRecords(s.bytes, PtWd.data(), NPunt + 1);
    for (int32_t kind = kKindFace; kind <= kKindCamr; ++kind) {
        const ActiveList &l = *ActiveListOf(kind);
        AppendRecords(s.bytes, l.data(), static_cast<int32_t>(l.size()));
    }
    const int32_t counts[5] = {NLin_, NPlin, NFace, NCamr, NPunt};
    std::memcpy(s.counts, counts, sizeof counts);
    s.regions = LiveRgnCount();
    s.snapshots = UndoSnapshotCount();
    return s;
}

// Runs op with the k-th growth failing, for k = 0, 1, ... until op succeeds (success(result)).
// Every failed run must leave the model as it was; the table sizes must stay count + 1. Returns
// the number of failing runs.
inline int ForEachGrowthFailure(const std::function<int32_t()> &op,
                                const std::function<bool(int32_t)> &success) {
    for (int k = 0; k < 50; ++k) {
        const ModelState before = CaptureModel();
        Mem_FailResizesAfter(k);
        const int32_t r = op();
        Mem_Reset();
        if (success(r)) return k;
        EXPECT_TRUE(CaptureModel() == before) << "growth " << k << " failed and left the model changed";
        EXPECT_EQ(Lin_.Records(), NLin_ + 1);
        EXPECT_EQ(Plin.Records(), NPlin + 1);
        EXPECT_EQ(Face.Records(), NFace + 1);
        EXPECT_EQ(PtWd.size(), static_cast<std::size_t>(NPunt) + 1);
    }
    ADD_FAILURE() << "the operation never succeeded";
    return -1;
}
