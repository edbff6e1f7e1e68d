// The free-memory check, its test faults, and the reset of the whole model.
#include "elementi/tables.h"

#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "platform/memory.h"
#include "shell/alerts.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {
std::size_t largestBlock = std::numeric_limits<std::size_t>::max();
// -1: no fault; otherwise growths still allowed before they fail. Atomic: the workers of a
// calculation take their growths too.
std::atomic<int> resizesLeft{-1};
} // namespace

int32_t MemoryLimitMB = 0;

void Mem_SetLargestBlock(std::size_t bytes) {
    largestBlock = bytes;
}
void Mem_FailResizesAfter(int k) {
    resizesLeft = k < 0 ? 0 : k;
}

bool Mem_TakeResizeFault() {
    int left = resizesLeft.load();
    for (;;) {
        if (left < 0) return false;
        if (left == 0) return true;
        if (resizesLeft.compare_exchange_weak(left, left - 1)) return false;
    }
}

void Mem_Reset() {
    largestBlock = std::numeric_limits<std::size_t>::max();
    MemoryLimitMB = 0;
    resizesLeft = -1;
}

std::size_t AskMemory() {
    std::size_t bytes = std::min(largestBlock, platform::availableMemory());
    if (MemoryLimitMB > 0) bytes = std::min(bytes, std::size_t(MemoryLimitMB) << 20);
    return bytes;
}

int NotEnoughMemory(std::size_t bytes) {
    if (bytes <= AskMemory()) return 0;
    StopAlertKey("Error3");
    // Only ever a trim: arrays shorter than NPunt + 1 (a count set ahead of its points) are left
    // for their owner to grow, so that this check never calls itself through a growth.
    if (PtON.size() > static_cast<std::size_t>(NPunt) + 1) SetPointHSize(NPunt);
    return 1;
}

void Model_Reset() {
    Sorg_ResetTable(); // releases the candela tables while the region table still knows them
    Face_Reset();
    Hole_Reset();
    Objt_Reset();
    Line_Reset();
    Plin_Reset();
    Camr_Reset();
    Grup_Reset();
    WorldPoints_Reset();
    Selection_Reset();
    Regions_Reset();
}

SPKR Spkr = {};

void Spkr_Reset() {
    Spkr = SPKR{};
}
