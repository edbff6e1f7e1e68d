// Visibility from layers.
#include "input/visibility.h"

#include "calc/resultgrids.h"
#include "input/layerchange.h"
#include "elementi/elemkinds.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "shell/layers.h"

#include <algorithm>

namespace {

// Sets the mark of point p when it is a point of the store.
void mark(int32_t p, unsigned char value) {
    if (p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < PtON.size())
        PtON[static_cast<std::size_t>(p)] = value;
}

void markMini(int32_t m, unsigned char value) {
    if (m < 1 || m > NMini) return;
    const MINI &r = Mini[m];
    const uint16_t v[4] = {r.n1, r.n2, r.n3, r.n4};
    const int n = std::min<int>(r.n0, 4);
    for (int k = 0; k < n; ++k)
        mark(v[k], value);
}

// Vertex k (1..4) of mini-face m, 0 when there is no such mini-face.
int32_t miniVertex(int32_t m, int k) {
    if (m < 1 || m > NMini) return 0;
    const MINI &r = Mini[m];
    switch (k) {
    case 1:
        return r.n1;
    case 2:
        return r.n2;
    case 3:
        return r.n3;
    default:
        return r.n4;
    }
}

// Marks the mini-face vertices of a visible object, walking its run in its type's order.
void markObjectMesh(const OBJT &o) {
    const int32_t first = std::max(o.mini, 1), last = std::min(o.mend, NMini);
    switch (o.type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 13:
    case 15:
        for (int32_t m = last; m >= first; --m)
            markMini(m, kPtSnap);
        break;
    case 10:
    case 11:
    case 14:
        for (int32_t m = first; m <= last; ++m)
            markMini(m, kPtSnap);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 16: {
        int32_t m = o.mini;
        // The counts come from the record; the walk never leaves the run.
        for (int32_t row = 0; row < o.nz && m <= o.mend; ++row) {
            for (int32_t c = 0; c < o.nxy && m <= o.mend; ++c, ++m)
                mark(miniVertex(m, 1), kPtSnap);
            mark(miniVertex(m - 1, 2), kPtSnap);
        }
        if (o.Rd > 0.0f || o.type == 7)
            for (int32_t k = 0; k < o.nxy && o.mend - k >= o.mini; ++k)
                mark(miniVertex(o.mend - k, 4), kPtSnap);
        mark(miniVertex(o.mend, 3), kPtSnap);
        break;
    }
    case 12: {
        int32_t m = o.mini;
        for (int32_t row = 0; row < o.nz && m <= o.mend; ++row) {
            mark(miniVertex(m, 1), kPtSnap);
            for (int32_t c = 0; c < o.nxy && m <= o.mend; ++c, m += 2)
                mark(miniVertex(m, 2), kPtSnap);
        }
        m = o.mend;
        mark(miniVertex(m, 2), kPtSnap);
        for (int32_t c = 0; c < o.nxy && m >= o.mini; ++c, m -= 2)
            mark(miniVertex(m, 3), kPtSnap);
        break;
    }
    default:
        break; // the photometric measuring object marks only its defining points
    }
}

} // namespace

void MaskLayerZone() {
    bool anyHidden = false;
    for (int32_t n = 0; n < NLyer && n < kMaxLayers; ++n)
        if (!LayerBitSet(n)) anyHidden = true;

    const std::size_t points = std::min(static_cast<std::size_t>(NPunt) + 1, PtON.size());
    if (!anyHidden) {
        for (const ElementKindInfo &kind : ElementKinds())
            if (kind.HasLayer())
                for (int32_t i = 1; i <= kind.Last(); ++i)
                    *kind.vis(i) = 1;
        std::fill(PtON.begin() + 1, PtON.begin() + static_cast<std::ptrdiff_t>(points), kPtSnap);
        for (int32_t i = 1; i <= NObjt; ++i) {
            mark(Objt[i].n0, kPtNoSnap);
            mark(Objt[i].n1, kPtNoSnap);
            mark(Objt[i].n2, kPtNoSnap);
        }
        for (int32_t m = 1; m <= NMini; ++m)
            if (Mini[m].ownT == kKindSorg) markMini(m, kPtNoSnap);
        return;
    }

    std::fill(PtON.begin() + 1, PtON.begin() + static_cast<std::ptrdiff_t>(points), kPtHidden);
    for (const ElementKindInfo &kind : ElementKinds())
        if (kind.HasLayer())
            for (int32_t i = 1; i <= kind.Last(); ++i)
                *kind.vis(i) = LayerBitSet(*kind.layer(i));

    for (int32_t i = NFace; i >= 1; --i) {
        if (!Face[i].vis) continue;
        const int n = std::min<int>(Face[i].vertices[0], kFaceMaxVertices);
        for (int k = 1; k <= n; ++k)
            mark(Face[i].vertices[k], kPtSnap);
    }
    for (int32_t i = 1; i <= NHole; ++i) {
        const int32_t f = Hole[i].ownN;
        if (f < 1 || f > NFace || !Face[f].vis) continue;
        const int n = std::min<int>(Hole[i].vertices[0], kHoleMaxVertices);
        for (int k = 1; k <= n; ++k)
            mark(Hole[i].vertices[k], kPtSnap);
    }
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (!s.vis) continue;
        mark(s.Bn0, kPtSnap);
        mark(s.Bn1, kPtSnap);
        mark(s.Bn2, kPtSnap);
        for (int32_t m = std::max(s.Bmini, 1); m <= s.Bmend && m <= NMini; ++m)
            markMini(m, kPtNoSnap);
    }
    for (int32_t i = 1; i <= NObjt; ++i) {
        const OBJT &o = Objt[i];
        if (!o.vis) continue;
        mark(o.n0, kPtNoSnap);
        mark(o.n1, kPtNoSnap);
        mark(o.n2, kPtNoSnap);
        markObjectMesh(o);
    }
    for (int32_t i = 1; i <= NLin_; ++i)
        if (Lin_[i].vis) {
            mark(Lin_[i].n0, kPtSnap);
            mark(Lin_[i].n1, kPtSnap);
        }
    for (int32_t i = 1; i <= NPlin; ++i) {
        if (!Plin[i].vis) continue;
        const int n = std::min<int>(Plin[i].vertices[0], kPlinMaxVertices);
        for (int k = 1; k <= n; ++k)
            mark(Plin[i].vertices[k], kPtSnap);
    }
    for (int32_t i = 1; i <= NCamr && i <= kCamrMax; ++i)
        if (Camr[i].vis) mark(Camr[i].eye, kPtSnap);
}

HiddenCalcElements CountHiddenCalcElements() {
    HiddenCalcElements hidden;
    for (int32_t i = 1; i <= NFace; ++i)
        if (!LayerBitSet(Face[i].layer)) ++hidden.faces;
    for (int32_t i = 1; i <= NObjt; ++i)
        if (!LayerBitSet(Objt[i].layer)) ++hidden.objects;
    for (int32_t i = 1; i <= NSorg; ++i)
        if (!LayerBitSet(Sorg[i].layer)) ++hidden.luminaires;
    return hidden;
}

bool LayerHoldsCalcElements(int32_t n) {
    for (int32_t i = 1; i <= NFace; ++i)
        if (Face[i].layer == n) return true;
    for (int32_t i = 1; i <= NObjt; ++i)
        if (Objt[i].layer == n) return true;
    for (int32_t i = 1; i <= NSorg; ++i)
        if (Sorg[i].layer == n) return true;
    return false;
}

bool DiscardResultsForLayerChange(int32_t n) {
    return !LayerHoldsCalcElements(n) || EraseVectors() == 1;
}
