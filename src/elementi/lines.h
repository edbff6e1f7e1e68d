// Lines: the LINE record (a segment between two world points with layer, colour, pen and type),
// the line table, copy, compare, append and delete.
#pragma once

#include "elementi/tables.h"

#include <cstddef>
#include <cstdint>

struct LINE {
    int32_t layer; // 0-based layer
    int32_t flag;  // property word carried with the line
    int32_t spare; // copied with the full flag
    int32_t vis;   // non-zero: drawn
    int32_t col;   // palette index + 1 (DXF imports keep the file's number)
    int32_t type;  // 1 cable, 2 dimension line, 3 lane marking, other ordinary
    int32_t thick; // pen width, pixels (low 16 bits)
    int32_t n0;    // first end, world-point number
    int32_t n1;    // second end, world-point number
    uint32_t rgn;  // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(LINE) == 40);
static_assert(offsetof(LINE, vis) == 12 && offsetof(LINE, n0) == 28 && offsetof(LINE, rgn) == 36);

extern ElementTable<LINE> Lin_;
extern int32_t NLin_;

// Copies col, type, thick, n0, n1; full non-zero also layer, flag, the spare word and vis.
void LineToLine(const LINE *src, LINE *dst, int32_t full);
// 1 when col, type and thick are equal, else 0.
int32_t EqualLine(const LINE *a, const LINE *b);
// Appends a full copy of a prepared record with a new empty region: 0, or -1 when the table
// cannot grow (nothing changed).
int32_t AddLine2List(const LINE *l);
// Deletes line i; the last line moves into slot i.
void KillLine(int32_t i);

void Line_Reset();
