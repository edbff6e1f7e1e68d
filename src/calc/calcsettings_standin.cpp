// Stand-in storage of the traced rays of the optic simulation.
#include "calc/calcsettings.h"

#include <new>

TracedRay **bpath = nullptr;

int32_t BPath_Allocate() {
    BPath_Free();
    auto **planes = new (std::nothrow) TracedRay *[kRayPlanes]();
    if (!planes) return 0;
    for (int c = 0; c < kRayPlanes; ++c) {
        planes[c] = new (std::nothrow) TracedRay[kRayGammas]();
        if (!planes[c]) {
            // Only blocks 0 to c - 1 exist here; a failure at c = 2 frees blocks 0 and 1.
            for (int k = 0; k < c; ++k)
                delete[] planes[k];
            delete[] planes;
            return 0;
        }
    }
    // Set only once every plane has its block, so bpath never points to a partly filled table.
    bpath = planes;
    return 1;
}

void BPath_Free() {
    if (!bpath) return;
    for (int c = 0; c < kRayPlanes; ++c)
        delete[] bpath[c];
    delete[] bpath;
    // Makes a repeated call return at the null test instead of deleting the blocks twice.
    bpath = nullptr;
}
