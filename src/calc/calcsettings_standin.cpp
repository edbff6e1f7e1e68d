// Stand-in calculation settings with their start-up values, and the traced rays' storage.
#include "calc/calcsettings.h"
#include "calc/direct.h"

#include <cstring>
#include <new>

float GRmult = 1.0f;
int32_t DriverAge = 23;
float Qo[8] = {0.10f, 0.07f, 0.07f, 0, 0, 0, 0, 0};
TracedRay **bpath = nullptr;

int32_t BPath_Allocate() {
    BPath_Free();
    auto **planes = new (std::nothrow) TracedRay *[kRayPlanes]();
    if (!planes) return 0;
    for (int c = 0; c < kRayPlanes; ++c) {
        planes[c] = new (std::nothrow) TracedRay[kRayGammas]();
        if (!planes[c]) {
            for (int k = 0; k < c; ++k)
                delete[] planes[k];
            delete[] planes;
            return 0;
        }
    }
    bpath = planes;
    return 1;
}

void BPath_Free() {
    if (!bpath) return;
    for (int c = 0; c < kRayPlanes; ++c)
        delete[] bpath[c];
    delete[] bpath;
    bpath = nullptr;
}

void CalcStartValues_Reset() {
    GRmult = 1.0f;
    DriverAge = 23;
    Direct_Reset();
    const float q[8] = {0.10f, 0.07f, 0.07f, 0, 0, 0, 0, 0};
    std::memcpy(Qo, q, sizeof Qo);
    BPath_Free();
}
