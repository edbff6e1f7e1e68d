// Polylines: the PLIN record (an open or closed chain of up to 95 world points; arcs keep their
// radii and opening angle), the polyline table, copy, compare, append and delete.
#pragma once

#include "elementi/tables.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kPlinMaxVertices = 95;

struct PLIN {
    int32_t layer;         // 0-based layer
    float rx;              // arc radius along X of the arc's frame, cm (0 for a plain polyline)
    float ry;              // arc radius along Y, cm
    int32_t vis;           // non-zero: drawn
    int32_t col;           // palette index + 1
    float ang;             // opening angle of an arc, degrees
    int32_t thick;         // pen width, pixels
    uint16_t vertices[96]; // [0] vertex count 0..95, then world-point numbers; closed when last == first
    int32_t type;          // as the line type: 1 cable, 3 lane marking
    uint32_t rgn;          // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(PLIN) == 228);
static_assert(offsetof(PLIN, thick) == 24 && offsetof(PLIN, vertices) == 28 && offsetof(PLIN, type) == 220);
static_assert(offsetof(PLIN, rgn) == 224);

extern ElementTable<PLIN> Plin;
extern int32_t NPlin;

// Copies layer, rx, ry, vis, col, ang, thick, type and the vertex count with entries 1..n; never
// the region nor the entries after n.
void PlinToPlin(const PLIN *src, PLIN *dst);
// 1 when col, rx, ry, ang and thick are equal, else 0.
int32_t EqualPlin(const PLIN *a, const PLIN *b);
// Appends a copy of a prepared record with vis 1 and a new region: 0, or -2 when the table cannot
// grow (nothing changed).
int32_t AddPlin2List(const PLIN *p);
// Deletes polyline i; the last polyline moves into slot i.
void KillPlin(int32_t i);

void Plin_Reset();
