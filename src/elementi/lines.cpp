// Line table: copy, compare, append and delete.
#include "elementi/lines.h"

#include "elementi/grup.h"
#include "input/regions.h"
#include "input/selection.h"

ElementTable<LINE> Lin_;
int32_t NLin_ = 0;

void LineToLine(const LINE *src, LINE *dst, int32_t full) {
    if (src == dst) return;
    dst->col = src->col;
    dst->type = src->type;
    dst->thick = src->thick;
    dst->n0 = src->n0;
    dst->n1 = src->n1;
    if (full) {
        dst->layer = src->layer;
        dst->flag = src->flag;
        dst->spare = src->spare;
        dst->vis = src->vis;
    }
}

int32_t EqualLine(const LINE *a, const LINE *b) {
    return a->col == b->col && a->type == b->type && a->thick == b->thick;
}

int32_t AddLine2List(const LINE *l) {
    const LINE copy = *l; // the record may lie inside the table that is about to grow
    if (Lin_.Resize(NLin_ + 2) != noErr) return kAppendLineFailed;
    ++NLin_;
    LineToLine(&copy, &Lin_[NLin_], 1);
    Lin_[NLin_].rgn = NewRgnHandle();
    return 0;
}

void KillLine(int32_t i) {
    if (i < 1 || i > NLin_) return;
    const int32_t N = NLin_;
    RenumberActiveOnDelete(kKindLine, i, N);
    DisposeRgnHandle(Lin_[N].rgn);
    if (i != N) LineToLine(&Lin_[N], &Lin_[i], 1);
    Lin_[N].rgn = 0;
    --NLin_;
    Lin_.Resize(NLin_ + 1);
    Grup_OnElementDeleted(kKindLine, i, N);
}

void Line_Reset() {
    Lin_.Reset();
    NLin_ = 0;
}
