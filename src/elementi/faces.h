// Faces: the FACE record (a planar polygon of world points with its holes, plane system, colours,
// calculation grid and road data), the face table, and the operations that belong to the record:
// copy, compare, forced colours, lane width, append and delete.
#pragma once

#include "elementi/tables.h"
#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kFaceMaxVertices = 95; // entries 1..95 of the vertex list
inline constexpr int kFaceMaxHoles = 23;    // entries 1..23 of the hole list

struct FACE {
    int32_t user;                   // use code: 0 ordinary, 1, 2, 4, 8, 16, 32, 64
    int32_t side;                   // side of the plane the eye lies on: 1, -1, 0
    int32_t layer;                  // 0-based layer
    float spare12;                  // never set; copied and stored
    float refl;                     // reflection or transmission factor 0..1 (use codes 32, 64)
    int32_t vis;                    // 1 shown, 0 on a hidden layer
    int32_t spare24;                // never set; copied and stored
    int32_t colUP;                  // palette index of the upper side (the normal's side)
    int32_t colDN;                  // palette index of the lower side
    int32_t grid0;                  // low-resolution grid step, cm (x step when grid1 < 0)
    int32_t grid1;                  // high-resolution grid step, cm; negative: y step of a rectangular grid
    uint16_t vertices[96];          // [0] vertex count 3..95, then world-point numbers around the outline
    uint16_t holes[24];             // [0] hole count 0..23, then hole numbers
    int16_t limT, limL, limB, limR; // grid extent in plane coordinates, cm
    int32_t columns;                // grid columns
    int32_t rows;                   // grid rows
    int32_t offset;                 // first cell of the face in the result grids
    Sys3D ucs;                      // plane system: X, Y in the plane, Z the unit normal
    uint32_t rgn;                   // screen region handle (memory only; 0 = none)
    int32_t laneN;                  // road faces: number of lanes
    float laneW;                    // road faces: lane width, cm; 0 or less: derive from the lane lines
    float walkL;                    // road faces: left walkway width, cm
    float walkR;                    // road faces: right walkway width, cm
    float qo;                       // road faces: average luminance coefficient q0
    char shortText[2];              // zero-terminated, at most 1 character; never set
    char longText[494];             // zero-terminated, at most 493 characters; never set
    float spare876;
    float spare880;
};
static_assert(sizeof(FACE) == 884);
static_assert(offsetof(FACE, colUP) == 28 && offsetof(FACE, vertices) == 44 && offsetof(FACE, holes) == 236);
static_assert(offsetof(FACE, limT) == 284 && offsetof(FACE, columns) == 292 && offsetof(FACE, ucs) == 304);
static_assert(offsetof(FACE, rgn) == 356 && offsetof(FACE, laneN) == 360 && offsetof(FACE, qo) == 376);
static_assert(offsetof(FACE, shortText) == 380 && offsetof(FACE, longText) == 382);
static_assert(offsetof(FACE, spare876) == 876 && offsetof(FACE, spare880) == 880);

extern ElementTable<FACE> Face;
extern int32_t NFace;

// Results of AddFace2List. Each rejection has a code of its own, distinct from kFaceAdded, so that
// an importer can tell a face it added from one it dropped (and count or report the dropped ones).
inline constexpr int32_t kFaceAdded = 0;
inline constexpr int32_t kFaceNotPlanar = 1;   // a vertex lies more than 1 cm off the plane
inline constexpr int32_t kFaceDegenerate = -3; // fewer than 3 vertices, all collinear, or bad numbers
// (a table that cannot grow gives kAppendFailed)

// Planarity tolerance of AddFace2List, cm.
inline constexpr float kFacePlaneTol = 1.0f;

// Copies src into dst except the region; vertex and hole lists up to the source's counts (later
// entries of dst keep their values). full non-zero also copies layer and vis.
void FaceToFace(const FACE *src, FACE *dst, int32_t full);

// 1 when colUP, colDN, grid0 and grid1 are equal, else 0.
int32_t EqualFace(const FACE *a, const FACE *b);

// For use codes 1, 2, 8 and 16: both colours and the colour of each of the face's holes 254.
void FaceUserColor(FACE *f);

// Lane width of road face `face` (use codes 8 and 16), derived from the lane lines when laneW is
// 0 or less and then stored; 0 for other faces.
float UpdateFaceLaneSize(int32_t face);

// Appends a prepared face after computing its plane system from its vertices: kFaceAdded,
// kFaceNotPlanar (nothing added), kFaceDegenerate (nothing added) or kAppendFailed.
int32_t AddFace2List(const FACE *f);

// Deletes face i with its holes; the last face moves into slot i and every reference follows.
void KillFace(int32_t i);

// Empty table with a cleared template.
void Face_Reset();
