// Camera block: copy and delete.
#include "elementi/maincam.h"

#include "input/regions.h"
#include "input/selection.h"

#include "elementi/tables.h"

std::array<CAMR, kCamrMax + 1> Camr{};
int32_t NCamr = 0;

CAMR *CamrToCamr(const CAMR *src, CAMR *dst, int32_t full) {
    if (src == dst) return dst;
    dst->eye = src->eye;
    dst->layer = src->layer;
    dst->ucs = src->ucs;
    dst->spare = src->spare;
    if (full) {
        dst->Lveil = src->Lveil;
        dst->TI = src->TI;
    }
    return dst;
}

void KillCamr(int32_t i) {
    if (i < 1 || i > NCamr || NCamr > kCamrMax) return;
    const int32_t N = NCamr;
    RenumberActiveOnDelete(kKindCamr, i, N);
    if (i != N) {
        const uint32_t keep = Camr[i].rgn;
        Camr[i] = Camr[N];
        Camr[i].rgn = keep;
        CopyRgnHandle(Camr[N].rgn, keep);
    }
    DisposeRgnHandle(Camr[N].rgn);
    Camr[N].rgn = 0;
    --NCamr;
}

void Camr_Reset() {
    Camr = {};
    NCamr = 0;
}
