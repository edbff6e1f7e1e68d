// Object and mini-face tables: record copy and comparison, mini-face construction, the object
// template from the preferences, the removal of mini-face runs, the deletion of objects and the
// replacement of an object by its rebuilt copy.
#include "elementi/objects.h"

#include "elementi/grup.h"
#include "elementi/objt_build.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/gridres.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "support/prefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

ElementTable<OBJT> Objt{"Objt"};
int32_t NObjt = 0;
ElementTable<MINI> Mini{"Mini"};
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
    const Point3D corners[4] = {WorldPointOrOrigin(m.n1), WorldPointOrOrigin(m.n2),
                                WorldPointOrOrigin(m.n3), WorldPointOrOrigin(m.n4)};
    SetLocUCS(&m.ucs, &corners[0], &corners[1], &corners[2]);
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

namespace {

// Built-in values of the object template, the shipped preferences' values: a 100 cm box in grey
// with a 50 cm (low) and 25 cm (high) calculation grid. The three radii are 100 cm too: the third
// is the height of the sphere and the dome and the extent along y of the quadric surface, which
// a radius of 0 would leave flat or without a single grid cell.
constexpr int32_t kTemplateType = kObjtBox;
constexpr float kTemplateSize = 100.0f;      // sizeX, sizeY, sizeZ, Rx, Ry, Rz, cm
constexpr float kTemplateAperture = 180.0f;  // Axy, degrees
constexpr int32_t kTemplateGridLow = 50;     // cm
constexpr int32_t kTemplateGridHigh = 25;    // cm
constexpr int32_t kTemplateColourUp = 86;    // palette grey 0x99
constexpr int32_t kTemplateColourDown = 129; // palette grey 0x66
constexpr int32_t kPaletteLast = 255;

// The number in the value of preference key ('.' or ',' as the decimal point, blanks around it);
// false when the key is missing or its value is not a number.
bool prefNumber(const char *key, double *out) {
    char value[kPrefValueSize] = "";
    if (GetPrefString(key, value) != noErr) return false;
    std::replace(value, value + std::strlen(value), ',', '.');
    const char *first = value;
    while (*first == ' ' || *first == '\t')
        ++first;
    const char *last = first + std::strlen(first);
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

void prefLength(const char *key, float *field) {
    double v;
    if (prefNumber(key, &v) && ObjtLengthsUsable({static_cast<float>(v)})) *field = static_cast<float>(v);
}

void prefInteger(const char *key, int32_t lo, int32_t hi, int32_t *field) {
    double v;
    if (prefNumber(key, &v) && v == std::trunc(v) && v >= lo && v <= hi) *field = static_cast<int32_t>(v);
}

bool knownType(int32_t t) {
    return (t >= kObjtFree && t <= kObjtDome) || t == kObjtMeasuring;
}

} // namespace

void Objt_InitTemplate() {
    OBJT &t = Objt[0];
    DisposeRgnHandle(t.rgn);
    const int32_t layer = t.layer; // the template follows the active layer
    t = OBJT{};
    t.layer = layer;
    t.type = kTemplateType;
    t.sizeX = t.sizeY = t.sizeZ = kTemplateSize;
    t.Rx = t.Ry = t.Rz = kTemplateSize;
    t.Axy = kTemplateAperture;
    t.g0 = kTemplateGridLow;
    t.g1 = kTemplateGridHigh;
    t.cUP = kTemplateColourUp;
    t.cDN = kTemplateColourDown;

    int32_t type = t.type;
    prefInteger("O_type_", INT32_MIN, INT32_MAX, &type);
    if (knownType(type)) t.type = type;
    char unused[kPrefValueSize];
    GetPrefString("O_model", unused); // read, as the template always has, and not used
    prefLength("O_sizex", &t.sizeX);
    prefLength("O_sizey", &t.sizeY);
    prefLength("O_sizez", &t.sizeZ);
    prefLength("O_rad_x", &t.Rx);
    prefLength("O_rad_y", &t.Ry);
    prefLength("O_rad_z", &t.Rz);
    prefLength("O_radsu", &t.Rd);
    prefLength("O_apert", &t.Axy);
    // A grid step of 0 would leave the grid builders nothing to divide by.
    prefInteger("O_grlow", 1, INT32_MAX, &t.g0);
    prefInteger("O_grhig", 1, INT32_MAX, &t.g1);
    prefInteger("O_colup", 0, kPaletteLast, &t.cUP);
    prefInteger("O_coldn", 0, kPaletteLast, &t.cDN);
    UcsToIdentity(&t.ucs);
    t.rgn = NewRgnHandle();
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

void ObjtSelectionToLast(int32_t i) {
    for (int32_t p = actO[0]; p >= 1; --p)
        if (actO[static_cast<std::size_t>(p)] == i) {
            actO[static_cast<std::size_t>(p)] = NObjt;
            return;
        }
}

void ReplaceObjt(int32_t i) {
    const int32_t N = NObjt;
    if (i < 1 || i >= N) return;
    ObjtSelectionToLast(i);
    // The deletion below drops the memberships of number i and gives those of N the number i: so
    // the memberships pass to N first.
    Grup_RenameMember(kKindObjt, i, N);
    KillObjt(i);
}

void Objt_Reset() {
    Objt.Reset();
    NObjt = 0;
    Mini.Reset();
    NMini = 0;
}
