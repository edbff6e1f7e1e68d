// Luminaire placements: the table of placed luminaire records (SORG, whose instance fields say
// where a luminaire stands, where it aims and which mini-faces form its body), the field-group
// copy and the deletion of a placement with its body run.
#pragma once

#include "elementi/tables.h"
#include "photometry/sorg.h"

#include <cstddef>
#include <cstdint>

// The placement fields inside the luminaire record, at their file offsets.
static_assert(offsetof(SORG, on) == 320 && offsetof(SORG, layer) == 324 && offsetof(SORG, zone) == 328 &&
              offsetof(SORG, vis) == 332);
static_assert(offsetof(SORG, Bc0) == 504 && offsetof(SORG, Bc1) == 508 && offsetof(SORG, Bn0) == 512 &&
              offsetof(SORG, Bn1) == 516 && offsetof(SORG, Bn2) == 520);
static_assert(offsetof(SORG, Bmini) == 524 && offsetof(SORG, Bmend) == 528 && offsetof(SORG, Bucs) == 532 &&
              offsetof(SORG, free1) == 864 && offsetof(SORG, sym) == 1128);

extern ElementTable<SORG> Sorg;
extern int32_t NSorg;

// Field groups of SorgToSorg, combinable; kSorgAll copies all six.
inline constexpr int32_t kSorgLamp = 1;       // lamp data, names, power, maintenance, on
inline constexpr int32_t kSorgPhotometry = 2; // label, lamps, sizes and the candela values
inline constexpr int32_t kSorgPlacement = 4;  // colours, placement points and the aiming frame
inline constexpr int32_t kSorgLayer = 8;      // layer, zone, vis, sym, shades and grid
inline constexpr int32_t kSorgRun = 16;       // Bmini, Bmend
inline constexpr int32_t kSorgDescr = 32;     // descriptive fields
inline constexpr int32_t kSorgAll = -1;

// Copies the field groups of mask from src into dst. Never the reserved bytes, the candela-table
// handle or the region; candela values go into the rows dst already owns (skipped when either
// record has no table).
void SorgToSorg(const SORG *src, SORG *dst, int32_t mask);

// Deletes placement i with its body run: later runs move down, the last placement moves into slot
// i (slot i keeps its candela rows and region and receives the values), the last record's rows
// and region are released, and every reference follows.
void KillSorg(int32_t i);

// Releases every record's candela rows and region and leaves a cleared template.
void Sorg_ResetTable();
