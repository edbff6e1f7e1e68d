// Holes: the HOLE record (an opening inside one face, an outline of world points in the face's
// plane), the hole table, copy, compare and delete. A hole always belongs to one face, which lists
// it in its hole list; holes are not group members.
#pragma once

#include "elementi/tables.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kHoleMaxVertices = 95;

struct HOLE {
    int32_t fram;          // property of the opening (calculation)
    int32_t glas;          // property of the opening (calculation)
    int32_t col;           // 0 void; > 0 glazed, palette index + 1; < 0 opaque, colour |col|
    int32_t ownT;          // element kind of the owner: always 1 (face)
    int32_t ownN;          // owner face number
    float thic;            // thickness, cm
    float exco;            // extinction coefficient of the glazing, per metre
    float trsp;            // transmittance: 1 void, 0 opaque, else from the glass colour
    float Kter;            // property of the opening (calculation)
    uint16_t vertices[96]; // [0] vertex count n, then world-point numbers; closed implicitly
    uint32_t rgn;          // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(HOLE) == 232);
static_assert(offsetof(HOLE, ownT) == 12 && offsetof(HOLE, thic) == 20 && offsetof(HOLE, Kter) == 32);
static_assert(offsetof(HOLE, vertices) == 36 && offsetof(HOLE, rgn) == 228);

extern ElementTable<HOLE> Hole;
extern int32_t NHole;

// Copies fram, glas, col, thic, exco, trsp, Kter and the vertex count with entries 1..n; full
// non-zero also copies ownT and ownN; never the region.
void HoleToHole(const HOLE *src, HOLE *dst, int32_t full);

// 1 when fram, glas, thic, exco, trsp and Kter are equal, else 0.
int32_t EqualHole(const HOLE *a, const HOLE *b);

// Deletes hole i: it leaves its face's hole list, the last hole moves into slot i, and every
// hole's owner is rewritten from the faces' hole lists.
void KillHole(int32_t i);

// Every hole listed by face f gets ownN f (f = 1..NFace).
void Hole_RewriteOwners();

void Hole_Reset();
