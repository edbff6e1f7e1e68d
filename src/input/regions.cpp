// The side table of element screen regions.
#include "input/regions.h"

#include <new>
#include <vector>

namespace {

struct RgnSlot {
    bool live = false;
};

std::vector<RgnSlot> slots;      // handle h names slots[h - 1]
std::vector<RgnHandle> freeList; // released handles, reused first
std::size_t liveCount = 0;

RgnSlot *slotOf(RgnHandle h) {
    if (h == 0 || h > slots.size() || !slots[h - 1].live) return nullptr;
    return &slots[h - 1];
}

} // namespace

RgnHandle NewRgnHandle() {
    try {
        RgnHandle h;
        if (!freeList.empty()) {
            h = freeList.back();
            freeList.pop_back();
        } else {
            slots.emplace_back();
            h = static_cast<RgnHandle>(slots.size());
        }
        slots[h - 1] = RgnSlot{};
        slots[h - 1].live = true;
        ++liveCount;
        return h;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

void DisposeRgnHandle(RgnHandle h) {
    RgnSlot *s = slotOf(h);
    if (!s) return;
    *s = RgnSlot{};
    --liveCount;
    try {
        freeList.push_back(h);
    } catch (const std::bad_alloc &) {
        // The slot stays unused; nothing is lost but its reuse.
    }
}

bool RgnHandleLive(RgnHandle h) {
    return slotOf(h) != nullptr;
}

void CopyRgnHandle(RgnHandle src, RgnHandle dst) {
    RgnSlot *s = slotOf(src);
    RgnSlot *d = slotOf(dst);
    if (!s || !d || s == d) return;
    *d = *s;
}

void SetEmptyRgnHandle(RgnHandle h) {
    if (RgnSlot *s = slotOf(h)) {
        *s = RgnSlot{};
        s->live = true;
    }
}

std::size_t LiveRgnCount() {
    return liveCount;
}

void Regions_Reset() {
    slots.clear();
    freeList.clear();
    liveCount = 0;
}
