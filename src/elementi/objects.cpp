// Object and mini-face tables: record copy and comparison, mini-face construction, the removal of
// mini-face runs and the deletion of objects.
#include "elementi/objects.h"

#include "elementi/grup.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/ucs.h"

#include <cstring>

ElementTable<OBJT> Objt;
int32_t NObjt = 0;
ElementTable<MINI> Mini;
int32_t NMini = 0;

void ObjtToObjt(const OBJT *src, OBJT *dst, int32_t full) {
    if (src == dst) return;
    dst->user = src->user;
    dst->type = src->type;
    dst->flags = src->flags;
    dst->sizeX = src->sizeX;
    dst->sizeY = src->sizeY;
    dst->sizeZ = src->sizeZ;
    dst->Rx = src->Rx;
    dst->Ry = src->Ry;
    dst->Rz = src->Rz;
    dst->Rd = src->Rd;
    dst->Axy = src->Axy;
    dst->nxy = src->nxy;
    dst->nz = src->nz;
    dst->cUP = src->cUP;
    dst->cDN = src->cDN;
    dst->g0 = src->g0;
    dst->g1 = src->g1;
    dst->mini = src->mini;
    dst->mend = src->mend;
    dst->ucs = src->ucs;
    CopyTextField(dst->model, src->model, sizeof dst->model);
    CopyTextField(dst->shortText, src->shortText, sizeof dst->shortText);
    CopyTextField(dst->longText, src->longText, sizeof dst->longText);
    dst->spare976 = src->spare976;
    dst->spare980 = src->spare980;
    dst->n0 = src->n0;
    dst->n1 = src->n1;
    dst->n2 = src->n2;
    if (full) {
        dst->layer = src->layer;
        dst->spare8 = src->spare8;
        dst->refl = src->refl;
        dst->vis = src->vis;
    }
}

int32_t EqualObjt(const OBJT *a, const OBJT *b) {
    return a->type == b->type && a->sizeX == b->sizeX && a->sizeY == b->sizeY && a->sizeZ == b->sizeZ &&
           a->Rx == b->Rx && a->Ry == b->Ry && a->Rz == b->Rz && a->Rd == b->Rd && a->Axy == b->Axy &&
           a->nxy == b->nxy && a->nz == b->nz && a->cUP == b->cUP && a->cDN == b->cDN && a->g0 == b->g0 &&
           a->g1 == b->g1 && a->mini == b->mini && a->mend == b->mend;
}

MINI *BuildMini(MINI *out, const int32_t *idx, int32_t count, int32_t owner) {
    MINI m{};
    m.n0 = static_cast<uint16_t>(count);
    m.n1 = static_cast<uint16_t>(idx[0]);
    m.n2 = static_cast<uint16_t>(idx[1]);
    m.n3 = static_cast<uint16_t>(idx[2]);
    m.n4 = static_cast<uint16_t>(count == 4 ? idx[3] : idx[2]);
    m.ownN = owner;
    m.ownT = kKindObjt;
    auto pt = [](uint16_t n) -> const Point3D & { return PtWd[n < PtWd.size() ? n : 0]; };
    SetLocUCS(&m.ucs, &pt(m.n1), &pt(m.n2), &pt(m.n3));
    const Point3D corners[4] = {pt(m.n1), pt(m.n2), pt(m.n3), pt(m.n4)};
    Point3D centre{0, 0, 0};
    GravityPt3D(&centre, corners, count == 4 ? 4 : 3);
    m.ucs.OX = centre.x;
    m.ucs.OY = centre.y;
    m.ucs.OZ = centre.z;
    std::memcpy(out, &m, sizeof m);
    return out;
}

void SwapMini(int32_t a, int32_t b) {
    if (a < 1 || b < 1 || a > NMini || b > NMini) return;
    const MINI t = Mini[a];
    Mini[a] = Mini[b];
    Mini[b] = t;
}

void MiniFaceGetLimits(const uint16_t *list, Point3D *min, Point3D *max) {
    for (int k = 1; k <= list[0]; ++k) {
        const uint16_t n = list[k];
        if (n >= PtWd.size()) continue;
        const Point3D &p = PtWd[n];
        if (min->x > p.x) min->x = p.x;
        if (min->y > p.y) min->y = p.y;
        if (min->z > p.z) min->z = p.z;
        if (p.x > max->x) max->x = p.x;
        if (p.y > max->y) max->y = p.y;
        if (p.z > max->z) max->z = p.z;
    }
}

float HyPar_Z(const OBJT *o, float x, float y) {
    float z = ((o->sizeX * x) * x + (o->sizeY * y) * y) + (o->sizeZ * x) * y;
    z += o->Axy * x;
    z += o->Rx * y;
    return z;
}

void Mini_RemoveRun(int32_t first, int32_t last) {
    if (first < 1 || last > NMini || last < first) return;
    const int32_t len = last - first + 1;
    for (int32_t j = 1; j <= NObjt; ++j)
        if (Objt[j].mini > last) {
            Objt[j].mini -= len;
            Objt[j].mend -= len;
        }
    for (int32_t j = 1; j <= NSorg; ++j)
        if (Sorg[j].Bmini > last) {
            Sorg[j].Bmini -= len;
            Sorg[j].Bmend -= len;
        }
    for (int32_t m = last + 1; m <= NMini; ++m)
        Mini[m - len] = Mini[m];
    NMini -= len;
}

void KillObjt(int32_t i) {
    if (i < 1 || i > NObjt) return;
    const int32_t N = NObjt;

    Mini_RemoveRun(Objt[i].mini, Objt[i].mend);
    RenumberActiveOnDelete(kKindObjt, i, N);

    DisposeRgnHandle(Objt[N].rgn);
    if (i != N) {
        ObjtToObjt(&Objt[N], &Objt[i], 1);
        for (int32_t m = Objt[i].mini; m <= Objt[i].mend; ++m)
            if (m >= 1 && m <= NMini) Mini[m].ownN = i;
    }
    Objt[N].rgn = 0;
    --NObjt;
    Mini.Resize(NMini + 1);
    Objt.Resize(NObjt + 1);

    AdjustMiniIndex();
    Grup_OnElementDeleted(kKindObjt, i, N);
    Ucs_OnElementDeleted(kKindObjt, i, N);
}

void Objt_Reset() {
    Objt.Reset();
    NObjt = 0;
    Mini.Reset();
    NMini = 0;
}
