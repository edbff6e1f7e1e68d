// The road project definition, its byte-order conversion and its check after loading.
#include "wizards/rdef.h"

#include <cmath>
#include <initializer_list>

// Holds the global road record and the two steps for a loaded definition. Byte order must be
// converted before the check, which compares native values: a surface type 1 still swapped reads
// 16777216 and would be reset to 0.
RoadDef RDEF = {};

void EndianCheck_ROD(RoadDef *r) {
    EndianCheck_Map(r, kRoadDefEndianMap);
}

void RDEF_Reset() {
    RDEF = RoadDef{};
}

void RDEF_CheckLoaded(RoadDef *r) {
    // Out-of-range values drop to the lower bound, not the nearest: layout 7 becomes 0.
    const auto within = [](int32_t &v, int32_t lo, int32_t hi) {
        if (v < lo || v > hi) v = lo;
    };
    within(r->type, 0, 1);
    within(r->layout, 0, 4);
    if (r->standard < 0) r->standard = 0;
    if (r->glare < 0) r->glare = 0;
    if (r->catRow < 0) r->catRow = 0;
    for (float *v : {&r->laneW,    &r->walk1,     &r->walk2,     &r->qo,         &r->shelfMin,
                     &r->shelfMax, &r->shelfStep, &r->shelf,     &r->tiltMin,    &r->tiltMax,
                     &r->tiltStep, &r->tilt,      &r->distMin,   &r->distMax,    &r->distStep,
                     &r->dist,     &r->heightMin, &r->heightMax, &r->heightStep, &r->height})
        if (!std::isfinite(*v)) *v = 0;
    r->catName[sizeof r->catName - 1] = 0;
}
