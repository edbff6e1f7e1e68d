// Holes: the HOLE record (an opening inside one face, an outline of world points in the face's
// plane), the hole table, and the operations on holes: copy, compare, delete, append to a face,
// move and copy within the face, offset, the reveal of the opening as a free-form object, and
// drawing (with the faces' in facedraw.cpp). A hole always belongs to one face, which lists it in
// its hole list; holes are not group members. Like the faces', their points are never moved in
// place.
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

// The colour a hole takes in a face of use code `user`: 0 (void) in a calculation face of use
// code 1, opaque (-|col|) in a road face (8, 16), col itself otherwise.
int32_t HoleUseColour(int32_t col, int32_t user);

// Appends a copy of rec without its owner words as a hole of face f: owner (1, f), its number at
// the end of f's hole list, a new region. Returns the new hole's number, or 0 with nothing changed
// when f is no face, already lists kFaceMaxHoles holes, or memory is short (the "Error3" alert
// from the memory check) or the table cannot grow.
int32_t AddHole2Face(const HOLE *rec, int32_t f);

// The step that ends the interactive creation of a hole in face f once its outline `work` is
// drawn: room for the hole, the undo snapshot, the append with the colour of f's use code, then the
// collection of points, the visibility and view refresh, the drawing of f, the changed mark and
// the menus (when it is the model's first hole). 1 appended, 0 refused (model unchanged).
int32_t NewHole_Append(const HOLE *work, int32_t f);

// Moves hole i within its face by the vector the user gives on the face's plane (the face becomes
// the user frame). Discards stale results first (the user may refuse) and writes the undo
// snapshot. kFaceOpDone, or 0 when refused or cancelled, or (with a beep) when a vertex would
// leave the face's outline; the hole is then unchanged.
int32_t MoveHole(int32_t i);
// The same move applied to a copy appended to the same face, which becomes the first selected
// hole; hole i stays. 1, or 0 as MoveHole, also when the face lists kFaceMaxHoles holes already.
int32_t DuplicateHole(int32_t i);
// Scaling a hole is not supported: changes nothing, returns 0.
int32_t ScaleHole();
// Moves every corner of hole i's outline by d (cm) in its face's plane: a positive d enlarges the
// opening. 1, or 0 with the hole unchanged (also when fewer than three corners would remain).
int32_t OffsetHole(int32_t i, float d);
// Builds the reveal of hole i, the band of four-vertex faces swept by its outline along Extr (in
// the axes of the face's plane), as a new free-form object. kFaceOpDone, or 0 with the model
// unchanged (memory short, Extr zero or parallel to an edge).
int32_t ExtrudeHole(int32_t i);
// Draws hole i, or every hole of a visible face when i is 0, on the current canvas, with its
// number when EnumElements has bit 4. The view must be prepared. (facedraw.cpp)
void DrawHole(int32_t i);
