// Lines: the LINE record (a segment between two world points with layer, colour, pen and type),
// the line table, copy, compare, append and delete, the transforms, the extrusion into a face and
// the drawing. Joining lines is in join.h, their parallel offset in offsets.h.
#pragma once

#include "elementi/tables.h"
#include "fGraf3D/3d.h"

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

// Line types.
inline constexpr int32_t kLineTypeCable = 1;     // counted by the cable bill, red in two-colour drawings
inline constexpr int32_t kLineTypeDimension = 2; // draws its own length
inline constexpr int32_t kLineTypeLane = 3;      // lane marking of a road face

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

// ---- Transforms ----
// Each returns 6 (kTransformDone) on success and 0 on failure (line number out of range, an end
// that names no point, a position that is not finite, the point reserve, the free-memory check or
// the table growth refused); a failure leaves the model as it was. An end moves by taking the
// number of an equal existing point or of a new one, never by moving its point, so elements that
// share the old point keep it. Scale, rotate and mirror work in the current user coordinate system
// (World).

// Moves both ends by v.
int32_t MoveLine(int32_t i, const Point3D *v);
// Multiplies both ends' World coordinates by the factors s.
int32_t ScaleLine(int32_t i, const Point3D *s);
// Turns both ends about the World Z axis by a radians. With copy, a full copy of the line is first
// appended as the new last line and stays where line i was.
int32_t RotateLine(int32_t i, int32_t copy, float a);
// Reflects both ends across the World XZ plane; copy as for RotateLine.
int32_t MirrorLine(int32_t i, int32_t copy);
// Appends a full copy of line i moved by v: the new last line NLin_.
int32_t DuplicateLine(int32_t i, const Point3D *v);
// Appends the four-sided face swept by line i along the extrusion vector Extr (World axes):
// vertices n0, n1, n1 + E, n0 + E, plane system with origin n0 and X towards n1. A zero vector or
// one along the line would make a flat face: refused with the "ExtrudeFlat" stop alert and 0.
int32_t ExtrudeLine(int32_t i);

// Draws line i, or every line when i is 0, on the current canvas from the view coordinates of its
// ends (PtTr, Pt2D, ClipNear current): the visible part in front of the near section plane, in the
// palette colour or the black-and-white pens (BWdrawing); a dimension line also gets its length
// label and end dots, any other line its number when EnumElements asks for it.
void DrawLine(int32_t i);

void Line_Reset();
