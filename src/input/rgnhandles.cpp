// Element screen-region handles, kept in the platform layer's region side table.
#include "input/rgnhandles.h"

#include "platform/region.h"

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
    platform::resetRegions();
}
