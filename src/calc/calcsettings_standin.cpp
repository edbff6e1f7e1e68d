// Stand-in calculation settings with their start-up values, and the traced rays' storage.
#include "calc/calcsettings_standin.h"

#include <cstring>
#include <new>

float Step4Sorg[3] = {};
int32_t NoShadows = 0;
float GRmult = 1.0f;
int32_t DriverAge = 23;
int32_t MaxNReflex = 0;
double Lmin = 0.0;
int32_t SorgON[10] = {};
int32_t Prec4Sorg[5] = {};
int32_t precSkyStep = 0;
int32_t SkyModel = 0;
float LumVeloPLAY = 0.0f;
uint8_t MLyer4calc[32] = {};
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

void CalcSettings_StandinReset() {
    std::memset(Step4Sorg, 0, sizeof Step4Sorg);
    NoShadows = 0;
    GRmult = 1.0f;
    DriverAge = 23;
    MaxNReflex = 0;
    Lmin = 0.0;
    std::memset(SorgON, 0, sizeof SorgON);
    std::memset(Prec4Sorg, 0, sizeof Prec4Sorg);
    precSkyStep = 0;
    SkyModel = 0;
    LumVeloPLAY = 0.0f;
    std::memset(MLyer4calc, 0, sizeof MLyer4calc);
    const float q[8] = {0.10f, 0.07f, 0.07f, 0, 0, 0, 0, 0};
    std::memcpy(Qo, q, sizeof Qo);
    BPath_Free();
}
