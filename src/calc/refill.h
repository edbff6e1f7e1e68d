// Pass bookkeeping of the progressive calculation. Each reflection pass shoots the light that
// arrived in the pass before and was not yet re-emitted (the unshot light). After a pass RefillLux
// moves the light of the result grids one step along: what was shot joins the accumulated total,
// the new arrivals become the unshot light of the next pass, and the per-point accumulators of the
// calculation grids are folded into their display channels. A pass that is abandoned is discarded
// by the same call. CalcResidual measures how much light is still unshot.
//
// Channels per side index (up side c, down side d = c + FaceMaskDim + NMini), resultgrids.h:
//   ordinary surfaces  Lux0 accumulated, Lux1 unshot, Lux2 arrivals of the running pass
//   road faces         up side as ordinary; down side the road luminances of the direct component
//   calculation grids  Lux0[c] plane illuminance, Lux1[c] that of the running pass, LuxU[c] the
//                      running pass's other quantities, folded into Lux0..Lux2 at c and d
// Nothing here allocates; every run is held inside the grids.
#pragma once

#include <cstdint>

// Folds a completed pass numbered pass (the new NReflex) when pass >= 1; discards the running
// pass when pass <= 0. Every face (visible or not) and every object, in table order, by its kind:
// roads (faces of use 8 and 16), calculation grids (faces of use 1 and 2, objects of any use but
// 0) and ordinary surfaces. Nothing without result grids.
// Discarding while the direct component runs (NReflex 0) also clears what only the direct
// component writes: the road luminances and the glare-rating veiling term of calculation grids.
// Discarding a reflection pass keeps them, since that pass never adds to them.
void RefillLux(int32_t pass);

// The same for the up-side indices first..last (inclusive) of ordinary surfaces, road faces and
// calculation grids; indices outside the grids are passed over.
void RefillLux_Do(int32_t pass, int32_t first, int32_t last);
void RefillLux_Do_Road(int32_t pass, int32_t first, int32_t last);
void RefillLux_Do_User(int32_t pass, int32_t first, int32_t last);

// Sets PMaxResid for n = NReflex: 1 when n <= 1; otherwise the largest share of unshot light,
// luminance(Lux1) / luminance(Lux0 + Lux1), over both sides of the cells of faces of use 0 and
// the mini-faces of objects of use 0 (0 when there are none).
void CalcResidual(int32_t n);
