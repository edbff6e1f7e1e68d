// The shot state record, its reset, the distance rule and the refill kind of each face use.
#include "calc/calcstate.h"

#include "shell/globals.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

ShotState TheShot = {};

CGDC PaletteCGDC(int32_t index) {
    CGDC c;
    RGB2CGDC(&PaletR[std::clamp(index, 0, 255)], &c);
    return c;
}

RefillKind FaceRefillKind(int32_t use) {
    if (use == kUseRoadC1 || use == kUseRoadC2) return RefillKind::kRoad;
    if (use == kUseGridUp || use == kUseGridDown) return RefillKind::kCalcGrid;
    return RefillKind::kOrdinary;
}

RefillKind ObjtRefillKind(int32_t use) {
    return use == kUseReflecting ? RefillKind::kOrdinary : RefillKind::kCalcGrid;
}

void ShotState_Reset() {
    TheShot = ShotState{};
    UcsToIdentity(&TheShot.UCST);
    UcsToIdentity(&TheShot.UCEN);
    TheShot.Dist4Elst = FLT_MAX;
    TheShot.Dist4Elen = FLT_MAX;
    TheShot.Mult4Sorg = 1.0f;
    SetShotDistance(&TheShot, 1.0f);
}
