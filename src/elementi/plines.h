// Polylines: the PLIN record (an open or closed chain of up to 95 world points; arcs keep their
// radii and opening angle), the polyline table, copy, compare, append and delete, the transforms,
// the extrusion into faces, the explosion into lines and the drawing. Arcs are made in arcs.h,
// joins in join.h, parallel offsets in offsets.h.
#pragma once

#include "elementi/tables.h"
#include "fGraf3D/3d.h"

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

// ---- Transforms ----
// Each returns 6 (kTransformDone) on success and 0 on failure (polyline number out of range, a
// vertex count above 95 or a vertex that names no point, a position that is not finite, the point
// reserve, the free-memory check or the table growth refused); a failure leaves the model as it
// was. Vertices move by taking the number of an equal existing point or of a new one. Scale,
// rotate and mirror work in World. An arc keeps rx, ry and ang through every transform but the
// scaling.

// Moves every vertex by v.
int32_t MovePlin(int32_t i, const Point3D *v);
// Multiplies every vertex's World coordinates by the factors s; rx, ry and ang become 0.
int32_t ScalePlin(int32_t i, const Point3D *s);
// Turns every vertex about the World Z axis by a radians. With copy, a copy of the polyline is
// first appended as the new last polyline and stays where polyline i was.
int32_t RotatePlin(int32_t i, int32_t copy, float a);
// Reflects every vertex across the World XZ plane; copy as for RotatePlin.
int32_t MirrorPlin(int32_t i, int32_t copy);
// Appends a copy of polyline i moved by v: the new last polyline NPlin.
int32_t DuplicatePlin(int32_t i, const Point3D *v);
// Appends one four-sided face per segment k -> k + 1, swept along the extrusion vector Extr (World
// axes): vertices k, k + 1, (k + 1) + E, k + E; plane system with X from vertex k + 1 towards
// vertex k and origin the centroid of the four. A segment of zero length is no segment and makes
// no face. A zero vector, or one along a segment, would make a flat face: refused with the
// "ExtrudeFlat" stop alert and 0. A polyline of one vertex makes no face and gives 6.
int32_t ExtrudePlin(int32_t i);
// Replaces polyline i by one line per segment (the line template with the polyline's colour,
// type, pen and layer): 1, or 0 with nothing changed.
int32_t ExplodePlin(int32_t i);

// Draws polyline i, or every polyline when i is 0, on the current canvas: the open chain vertex 1
// to vertex n cut at the near section plane, in the palette colour or the black-and-white pens
// (BWdrawing), with its number when EnumElements asks for it.
void DrawPlin(int32_t i);

// The vertex count of a record, held to the list's 95 entries.
int PlinCount(const PLIN &p);

void Plin_Reset();
