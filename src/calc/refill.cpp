// Pass bookkeeping: the fold or discard of a pass per surface kind, and the unshot residual.
#include "calc/refill.h"

#include "calc/calcsettings.h"
#include "calc/calcstate.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"

#include <algorithm>
#include <cstddef>

namespace {

// Slots of LuxU folded after a pass (10..14 are never touched).
constexpr int kFoldedSlots = 10;

void add(CGDC &to, const CGDC &from) {
    to.r += from.r;
    to.g += from.g;
    to.b += from.b;
}

// The up-side run first..last held inside the grids; false when nothing of it is.
bool clampRun(int32_t *first, int32_t *last) {
    // Must come first: with luxDim[0] at -1, need below would be 0 and every size test would pass.
    if (FaceMaskDim < 0 || luxDim[0] < 0) return false;
    const int32_t top = FaceMaskDim + NMini; // the last up-side index
    *first = std::max(*first, 1);
    *last = std::min(*last, top);
    // luxDim[0] is the last valid index, so the arrays need one entry more. A down side reaches at
    // most 2 * top, which is luxDim[0] in grids built by DimVectors.
    const std::size_t need = static_cast<std::size_t>(luxDim[0]) + 1;
    if (Lux0.size() < need || Lux1.size() < need || Lux2.size() < need || LuxU.size() < need) return false;
    return *first <= *last;
}

// The refill of one kind over a run of an element.
void refillRun(RefillKind kind, int32_t pass, int32_t first, int32_t last) {
    switch (kind) {
    case RefillKind::kRoad:
        RefillLux_Do_Road(pass, first, last);
        break;
    case RefillKind::kCalcGrid:
        RefillLux_Do_User(pass, first, last);
        break;
    case RefillKind::kOrdinary:
        RefillLux_Do(pass, first, last);
        break;
    }
}

} // namespace

void RefillLux_Do(int32_t pass, int32_t first, int32_t last) {
    if (!clampRun(&first, &last)) return;
    const int32_t down = LuxDownOffset();
    for (int32_t c = first; c <= last; ++c) {
        // Both sides of a cell go through the same steps. With FaceMaskDim 100 and NMini 20, cell
        // 5 is handled at indices 5 and 125.
        for (const std::size_t i : {static_cast<std::size_t>(c), static_cast<std::size_t>(c + down)}) {
            // The order matters: Lux1 must join the total before Lux2 replaces it. With Lux0 = 10,
            // Lux1 = 4 and Lux2 = 1, pass 2 leaves 14, 1 and 0. Pass 1 adds nothing to Lux0, and
            // pass 0 or less only clears the arrivals.
            if (pass > 1) add(Lux0[i], Lux1[i]);
            if (pass >= 1) Lux1[i] = Lux2[i];
            Lux2[i] = CGDC{0, 0, 0};
        }
    }
}

void RefillLux_Do_Road(int32_t pass, int32_t first, int32_t last) {
    if (!clampRun(&first, &last)) return;
    const int32_t down = LuxDownOffset();
    for (int32_t c = first; c <= last; ++c) {
        const auto u = static_cast<std::size_t>(c), d = static_cast<std::size_t>(c + down);
        if (pass > 1) add(Lux0[u], Lux1[u]);
        if (pass >= 1) Lux1[u] = Lux2[u];
        Lux2[u] = CGDC{0, 0, 0};
        // The down side is no unshot light, so a fold leaves it alone; only a discard during the
        // direct component clears it, and of Lux0 only the r channel.
        if (pass <= 0 && NReflex == 0) {
            Lux0[d].r = 0.0f;
            Lux1[d] = CGDC{0, 0, 0};
            Lux2[d] = CGDC{0, 0, 0};
        }
    }
}

void RefillLux_Do_User(int32_t pass, int32_t first, int32_t last) {
    if (!clampRun(&first, &last)) return;
    const int32_t down = LuxDownOffset();
    for (int32_t c = first; c <= last; ++c) {
        const auto u = static_cast<std::size_t>(c), d = static_cast<std::size_t>(c + down);
        float *U = LuxU[u].v;
        if (pass >= 1) {
            // The first pass assigns, so whatever Lux0 held at this point is replaced; later
            // passes accumulate.
            if (pass >= 2)
                add(Lux0[u], Lux1[u]);
            else
                Lux0[u] = Lux1[u];
            Lux1[u] = CGDC{0, 0, 0};
            // These channels sum over the passes, so they are added to and never shifted along as
            // on ordinary surfaces.
            Lux2[u].g += U[0];
            Lux2[u].b += U[1];
            Lux0[d].r += U[2];
            Lux0[d].b += U[3];
            Lux1[d].r += U[4];
            Lux1[d].g += U[5];
            Lux1[d].b += U[6];
            Lux2[d].r += U[7];
            Lux2[d].g += U[8];
            Lux2[d].b += U[9];
        } else {
            // Lux2 and the down side hold sums of earlier passes here, so a discard drops only the
            // running pass's illuminance and, below, its LuxU slots.
            Lux1[u] = CGDC{0, 0, 0};
            if (NReflex == 0) Lux0[d].g = 0.0f;
        }
        // Needed after a fold and a discard alike, otherwise the next fold would add the same
        // quantities again.
        std::fill(U, U + kFoldedSlots, 0.0f);
    }
}

void RefillLux(int32_t pass) {
    if (FaceMaskDim < 0) return;
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        // Taken in 64 bits so that a large columns times rows cannot overflow before the range
        // check.
        const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
        if (face.columns < 1 || face.rows < 1 || face.offset < 0 || face.offset + cells > FaceMaskDim)
            continue;
        // offset counts the cells before this face: offset 40 with 3 columns and 4 rows gives the
        // run 41..52.
        refillRun(FaceRefillKind(face.user), pass, face.offset + 1,
                  static_cast<int32_t>(face.offset + cells));
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        if (obj.mini < 1 || obj.mend > NMini || obj.mini > obj.mend) continue;
        refillRun(ObjtRefillKind(ObjtUse(obj)), pass, FaceMaskDim + obj.mini, FaceMaskDim + obj.mend);
    }
}

void CalcResidual(int32_t n) {
    if (n <= 1) {
        PMaxResid = 1.0f;
        return;
    }
    // Restarted from 0 because the loops below only ever raise it.
    PMaxResid = 0.0f;
    if (FaceMaskDim < 0) return;
    const int32_t down = LuxDownOffset();
    const auto sideShare = [&](int32_t c) {
        for (const int32_t i : {c, c + down}) {
            if (i < 1 || static_cast<std::size_t>(i) >= Lux1.size() ||
                static_cast<std::size_t>(i) >= Lux0.size())
                continue;
            const CGDC &a = Lux0[static_cast<std::size_t>(i)], &u = Lux1[static_cast<std::size_t>(i)];
            const float total = CGDCLuminance(a.r + u.r, a.g + u.g, a.b + u.b);
            // Unlit sides are skipped, which also avoids dividing by zero. A total luminance of 15
            // with 1 still unshot gives about 0.067.
            if (total > 0.0f) PMaxResid = std::max(PMaxResid, CGDCLuminance(u.r, u.g, u.b) / total);
        }
    };
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        if (face.user != kUseReflecting) continue;
        const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
        if (face.columns < 1 || face.rows < 1 || face.offset < 0 || face.offset + cells > FaceMaskDim)
            continue;
        for (int64_t c = face.offset + 1; c <= face.offset + cells; ++c)
            sideShare(static_cast<int32_t>(c));
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        if (ObjtUse(obj) != kUseReflecting || obj.mini < 1 || obj.mend > NMini) continue;
        for (int32_t m = obj.mini; m <= obj.mend; ++m)
            sideShare(FaceMaskDim + m);
    }
}
