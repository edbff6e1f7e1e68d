// Element screen-region handles, kept in the platform layer's region side table.
#include "input/regions.h"

#include "photometry/sorg.h"
#include "platform/region.h"

namespace {
// Luminaire records release their region through the same table when they are flushed.
const bool disposerInstalled = (Sorg_SetRegionDisposer(&platform::regionDispose), true);
} // namespace

RgnHandle NewRgnHandle() {
    return platform::regionNew();
}

void DisposeRgnHandle(RgnHandle h) {
    platform::regionDispose(h);
}

bool RgnHandleLive(RgnHandle h) {
    return platform::regionGet(h) != nullptr;
}

void CopyRgnHandle(RgnHandle src, RgnHandle dst) {
    const platform::Region *s = platform::regionGet(src);
    if (!s || src == dst) return;
    platform::regionSet(dst, *s);
}

void SetEmptyRgnHandle(RgnHandle h) {
    platform::regionSet(h, platform::Region());
}

std::size_t LiveRgnCount() {
    return platform::regionCount();
}

void Regions_Reset() {
    Sorg_SetRegionDisposer(&platform::regionDispose);
    (void)disposerInstalled;
    platform::resetRegions();
}
