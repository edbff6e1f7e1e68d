// Polyline table: copy, compare, append and delete.
#include "elementi/plines.h"

#include "elementi/grup.h"
#include "input/regions.h"
#include "input/selection.h"

ElementTable<PLIN> Plin;
int32_t NPlin = 0;

void PlinToPlin(const PLIN *src, PLIN *dst) {
    if (src == dst) return;
    dst->layer = src->layer;
    dst->rx = src->rx;
    dst->ry = src->ry;
    dst->vis = src->vis;
    dst->col = src->col;
    dst->ang = src->ang;
    dst->thick = src->thick;
    dst->type = src->type;
    CopyCountedList(dst->vertices, src->vertices, kPlinMaxVertices);
}

int32_t EqualPlin(const PLIN *a, const PLIN *b) {
    return a->col == b->col && a->rx == b->rx && a->ry == b->ry && a->ang == b->ang && a->thick == b->thick;
}

int32_t AddPlin2List(const PLIN *p) {
    const PLIN copy = *p;
    if (Plin.Resize(NPlin + 2) != noErr) return kAppendFailed;
    ++NPlin;
    PlinToPlin(&copy, &Plin[NPlin]);
    Plin[NPlin].vis = 1;
    Plin[NPlin].rgn = NewRgnHandle();
    return 0;
}

void KillPlin(int32_t i) {
    if (i < 1 || i > NPlin) return;
    const int32_t N = NPlin;
    RenumberActiveOnDelete(kKindPlin, i, N);
    DisposeRgnHandle(Plin[N].rgn);
    if (i != N) PlinToPlin(&Plin[N], &Plin[i]);
    Plin[N].rgn = 0;
    --NPlin;
    Plin.Resize(NPlin + 1);
    Grup_OnElementDeleted(kKindPlin, i, N);
}

void Plin_Reset() {
    Plin.Reset();
    NPlin = 0;
}
