// Candela-table edits. Every edit is computed from the unchanged table into a scratch table,
// which is then copied back whole, so no value is read after it was changed.
#include "photometry/candedit.h"

#include "photometry/catalogue.h"
#include "support/prefs.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kQuarterPlanes = 9;   // 90 degrees of C-planes
constexpr int kHalfPlanes = 18;     // 180 degrees of C-planes
constexpr int kNadirToHorizon = 90; // gamma index of the horizontal
constexpr int kZenith = 180;        // gamma index straight up

// A record with a zeroed candela table, released when it leaves scope.
struct ScratchSorg {
    SORG rec{};
    bool ok = false;
    ScratchSorg() { ok = Sorg_Init(&rec) == 1; }
    ~ScratchSorg() {
        if (ok) Sorg_Flush(&rec);
    }
    ScratchSorg(const ScratchSorg &) = delete;
    ScratchSorg &operator=(const ScratchSorg &) = delete;
    float *row(int c) { return Sorg_Row(&rec, c); }
};

void copyTable(const SORG *from, SORG *to) {
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *src = Sorg_Row(from, c);
        float *dst = Sorg_Row(to, c);
        if (src && dst) std::memcpy(dst, src, sizeof(float) * kCandGammas);
    }
}

void turnPlanes(const SORG *s, ScratchSorg &t, int shift) {
    // New plane i takes old plane i + shift (modulo 36).
    for (int i = 0; i < kCandPlanes; ++i) {
        const int from = ((i + shift) % kCandPlanes + kCandPlanes) % kCandPlanes;
        std::memcpy(t.row(i), Sorg_Row(s, from), sizeof(float) * kCandGammas);
    }
}

void tilt(const SORG *s, ScratchSorg &t) {
    copyTable(s, &t.rec);
    for (int i = 0; i < kHalfPlanes; ++i) {
        const float *oldA = Sorg_Row(s, i);
        const float *oldB = Sorg_Row(s, i + kHalfPlanes);
        float *newA = t.row(i);
        float *newB = t.row(i + kHalfPlanes);
        for (int g = 0; g <= kNadirToHorizon; ++g) {
            newA[g + kNadirToHorizon] = oldA[g];
            newA[g] = oldB[kNadirToHorizon - g];
            newB[g] = oldB[g + kNadirToHorizon];
            newB[g + kNadirToHorizon] = oldA[kZenith - g];
        }
    }
}

void upsideDown(const SORG *s, ScratchSorg &t) {
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *src = Sorg_Row(s, c);
        float *dst = t.row(c);
        for (int g = 0; g <= kZenith; ++g)
            dst[g] = src[kZenith - g];
    }
}

// Planes 36 - i take plane i (fromFirst) or planes i take plane 36 - i, for i = 1..17.
void mirror(const SORG *s, ScratchSorg &t, bool fromFirst) {
    copyTable(s, &t.rec);
    for (int i = 1; i < kHalfPlanes; ++i) {
        const int j = kCandPlanes - i;
        if (fromFirst)
            std::memcpy(t.row(j), Sorg_Row(s, i), sizeof(float) * kCandGammas);
        else
            std::memcpy(t.row(i), Sorg_Row(s, j), sizeof(float) * kCandGammas);
    }
}

void average(const SORG *s, ScratchSorg &t) {
    copyTable(s, &t.rec);
    for (int i = 1; i < kHalfPlanes; ++i) {
        const int j = kCandPlanes - i;
        const float *a = Sorg_Row(s, i);
        const float *b = Sorg_Row(s, j);
        for (int g = 0; g < kCandGammas; ++g)
            t.row(i)[g] = t.row(j)[g] = (a[g] + b[g]) * 0.5f;
    }
}

OSErr sumSelection(SORG *s, const SorgMgr_Selection *sel) {
    if (!sel || !sel->rows || sel->count < 2) return noErr;
    // Without a name from the caller, the current catalogue is the remembered one.
    char remembered[kPrefValueSize] = "";
    const char *catalogue = sel->catalogue;
    if (!catalogue) {
        GetPrefString("F_sgnam", remembered, sizeof remembered);
        catalogue = remembered;
    }
    ScratchSorg sum;   // summed real intensities x 1000 (candela x lm per klm)
    ScratchSorg plain; // the unweighted sum, for luminaires without lamp flux
    ScratchSorg item;  // the luminaire being read
    if (!sum.ok || !plain.ok || !item.ok) return memFullErr;

    double totalFlux = 0.0;
    double totalPower = 0.0;
    int64_t totalLamps = 0;
    for (int k = 0; k < sel->count; ++k) {
        const OSErr err = Sorg_Load(catalogue, sel->rows[k] - 1, &item.rec);
        if (err != noErr) return err;
        const double flux = static_cast<double>(item.rec.Lnum) * item.rec.lumen;
        totalFlux += flux;
        totalLamps += item.rec.Lnum;
        totalPower += item.rec.Ewtot;
        for (int c = 0; c < kCandPlanes; ++c) {
            const float *v = item.row(c);
            for (int g = 0; g < kCandGammas; ++g) {
                sum.row(c)[g] += static_cast<float>(v[g] * flux);
                plain.row(c)[g] += v[g];
            }
        }
    }

    // The fields of the last luminaire read; the record keeps its own table and region handles.
    std::memcpy(s, &item.rec, kSorgStoredSize);
    const bool weighted = totalFlux > 0.0 && totalLamps > 0 && totalLamps <= INT32_MAX;
    if (weighted) {
        s->Lnum = static_cast<int32_t>(totalLamps);
        s->lumen = static_cast<float>(totalFlux / static_cast<double>(totalLamps));
        s->Ewtot = static_cast<float>(totalPower);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                sum.row(c)[g] = static_cast<float>(sum.row(c)[g] / totalFlux);
        copyTable(&sum.rec, s);
    } else {
        copyTable(&plain.rec, s);
    }
    return noErr;
}

} // namespace

OSErr SorgMgr_MenuMod(SORG *s, int op, const SorgMgr_Selection *selection) {
    if (op == kEditSum) return sumSelection(s, selection);
    switch (op) {
    case kEditTurnStepBack:
    case kEditTurnStepForward:
    case kEditTurnQuarterBack:
    case kEditTurnQuarterForward:
    case kEditTilt:
    case kEditUpsideDown:
    case kEditSymmetricFirstHalf:
    case kEditSymmetricSecondHalf:
    case kEditSymmetricAverage:
        break;
    default:
        return noErr;
    }
    for (int c = 0; c < kCandPlanes; ++c)
        if (!Sorg_Row(s, c)) return noErr; // a record without a table has nothing to edit

    ScratchSorg t;
    if (!t.ok) return memFullErr;
    switch (op) {
    case kEditTurnStepBack:
        turnPlanes(s, t, 1);
        break;
    case kEditTurnStepForward:
        turnPlanes(s, t, -1);
        break;
    case kEditTurnQuarterBack:
        turnPlanes(s, t, kQuarterPlanes);
        break;
    case kEditTurnQuarterForward:
        turnPlanes(s, t, -kQuarterPlanes);
        break;
    case kEditTilt:
        tilt(s, t);
        break;
    case kEditUpsideDown:
        upsideDown(s, t);
        break;
    case kEditSymmetricFirstHalf:
        mirror(s, t, true);
        break;
    case kEditSymmetricSecondHalf:
        mirror(s, t, false);
        break;
    case kEditSymmetricAverage:
        average(s, t);
        break;
    default:
        break;
    }
    copyTable(&t.rec, s);
    return noErr;
}
