// Stand-in of the manager window's fields and diagram routines: no window fields to fill, the
// scale the automatic rule gives, the C0/C180 and C90/C270 planes, and no diagram drawing.
#include "catalogue/photoviews.h"

#include "photometry/catalogue_store.h"

#include <algorithm>

int32_t PhotoViewMode = 1;

void SorgMgr_UpdateFields() {}

void SorgMgr_UpdateColors(int16_t) {}

void SorgMgr_DrawPhotometryParam(platform::Canvas &, float *scale, int16_t *first, int16_t *last, int16_t *step) {
    float peak = 0.1f;
    for (int c = 0; c < kCandPlanes; ++c)
        if (const float *row = Sorg_Row(&smSorg, c))
            for (int g = 0; g < kCandGammas; ++g)
                peak = std::max(peak, row[g]);
    *scale = peak;
    *first = 0;
    *last = 27;
    *step = 9;
}

void SorgMgr_DrawPhotometryGrid(platform::Canvas &, double, double, double, double, float) {}

void SorgMgr_DrawPhotometry(platform::Canvas &, double, double, double, double, float, int16_t, int16_t,
                            int16_t) {}
