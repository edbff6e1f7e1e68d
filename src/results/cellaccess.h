// Range-checked reading of the result grids for the result evaluation: whether an index lies in
// the grids, the down-side index of a cell, and a cell's light. Every reader of a cell index that
// comes from a face record, a selection or a caller goes through these, so a stale or damaged
// layout reads as a cell without light instead of outside the arrays.
#pragma once

#include "calc/resultgrids.h"
#include "elementi/objects.h"
#include "support/colour.h"

#include <cstddef>
#include <cstdint>

// Whether index i lies inside Lux0, Lux1 and Lux2.
inline bool LuxIndexValid(int64_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < Lux0.size() && static_cast<std::size_t>(i) < Lux1.size() &&
           static_cast<std::size_t>(i) < Lux2.size();
}

// What lies between the up-side and the down-side index of a cell or mini-face.
inline int32_t DownSideOffset() {
    return FaceMaskDim + NMini;
}

// The up-side index c and the down-side index d of a cell; false unless both lie in the grids.
inline bool CellSides(int32_t cell, std::size_t *c, std::size_t *d) {
    const int64_t down = static_cast<int64_t>(cell) + DownSideOffset();
    if (cell < 1 || !LuxIndexValid(cell) || !LuxIndexValid(down)) return false;
    *c = static_cast<std::size_t>(cell);
    *d = static_cast<std::size_t>(down);
    return true;
}

// Lux0 + Lux1 at a valid index: the light of the completed passes.
inline CGDC LuxTotal(std::size_t i) {
    const CGDC &a = Lux0[i];
    const CGDC &b = Lux1[i];
    return CGDC{a.r + b.r, a.g + b.g, a.b + b.b};
}

inline float Luminance(const CGDC &c) {
    return CGDCLuminance(c.r, c.g, c.b);
}

// The road luminance (cd/m2) at the down-side entry d of a road cell: of the standard view (k = 0,
// Lux0.r) or of observer camera k (1..3: Lux1.r, .g, .b; 4..6: Lux2.r, .g, .b).
inline float RoadLuminanceAt(int k, std::size_t d) {
    if (k <= 0) return Lux0[d].r;
    const CGDC &c = k <= 3 ? Lux1[d] : Lux2[d];
    switch ((k - 1) % 3) {
    case 0:
        return c.r;
    case 1:
        return c.g;
    default:
        return c.b;
    }
}
