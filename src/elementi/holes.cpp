// Hole table: copy, compare, delete and the owner bookkeeping shared with the faces.
#include "elementi/holes.h"

#include "elementi/faces.h"
#include "input/regions.h"
#include "input/selection.h"

ElementTable<HOLE> Hole;
int32_t NHole = 0;

void HoleToHole(const HOLE *src, HOLE *dst, int32_t full) {
    if (src == dst) return;
    dst->fram = src->fram;
    dst->glas = src->glas;
    dst->col = src->col;
    dst->thic = src->thic;
    dst->exco = src->exco;
    dst->trsp = src->trsp;
    dst->Kter = src->Kter;
    CopyCountedList(dst->vertices, src->vertices, kHoleMaxVertices);
    if (full) {
        dst->ownT = src->ownT;
        dst->ownN = src->ownN;
    }
}

int32_t EqualHole(const HOLE *a, const HOLE *b) {
    return a->fram == b->fram && a->glas == b->glas && a->thic == b->thic && a->exco == b->exco &&
           a->trsp == b->trsp && a->Kter == b->Kter;
}

void Hole_RewriteOwners() {
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        const int m = face.holes[0] <= kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
        for (int k = 1; k <= m; ++k) {
            const int32_t h = face.holes[k];
            if (h >= 1 && h <= NHole) Hole[h].ownN = f;
        }
    }
}

namespace {

// Removes hole h from the hole list of face f (the list's last entry takes its place).
void removeFromFace(int32_t f, int32_t h) {
    if (f < 1 || f > NFace) return;
    FACE &face = Face[f];
    const int m = face.holes[0] <= kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
    for (int k = 1; k <= m; ++k)
        if (face.holes[k] == h) {
            face.holes[k] = face.holes[m];
            face.holes[0] = static_cast<uint16_t>(m - 1);
            return;
        }
}

// In the hole list of face f, the entry `from` becomes `to`.
void renameInFace(int32_t f, int32_t from, int32_t to) {
    if (f < 1 || f > NFace) return;
    FACE &face = Face[f];
    const int m = face.holes[0] <= kFaceMaxHoles ? face.holes[0] : kFaceMaxHoles;
    for (int k = 1; k <= m; ++k)
        if (face.holes[k] == from) {
            face.holes[k] = static_cast<uint16_t>(to);
            return;
        }
}

} // namespace

void KillHole(int32_t i) {
    if (i < 1 || i > NHole) return;
    const int32_t N = NHole;

    RenumberActiveOnDelete(kKindHole, i, N);
    removeFromFace(Hole[i].ownN, i);
    if (i != N) renameInFace(Hole[N].ownN, N, i);

    DisposeRgnHandle(Hole[N].rgn);
    if (i != N) HoleToHole(&Hole[N], &Hole[i], 0);
    Hole[N].rgn = 0;
    --NHole;
    Hole.Resize(NHole + 1);

    Hole_RewriteOwners();
}

void Hole_Reset() {
    Hole.Reset();
    NHole = 0;
}
