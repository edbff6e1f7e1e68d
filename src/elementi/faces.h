// Faces: the FACE record (a planar polygon of world points with its holes, plane system, colours,
// calculation grid and road data), the face table, and the operations on faces: copy, compare,
// forced colours, lane width, append and delete (faces.cpp); duplicate, move, scale, rotate,
// mirror, offset and extrude (facetransforms.cpp); the conversions to and from polylines and
// holes (faceconv.cpp); and the drawing of outlines and numbers (facedraw.cpp).
//
// Vertices are world-point numbers. No operation here moves a point in place: a new position
// becomes a point of its own (or an existing equal one), so a point that other elements share
// stays where they expect it; the points left unreferenced go at the caller's next DeletePts.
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

// For use codes 1, 2, 8 and 16: both colours 254; the holes keep theirs.
void FaceUseColours(FACE *f);

// Turns the outline of f the way its plane system faces and starts it where the axes built from
// the outline (SetUCSfromPts) are the face's own: a face whose outline and frame disagree (the
// frame set apart from the outline, as raised walls and turned ceilings have it) is then read
// from its outline alone as facing where its frame says. The points and the frame stay. 2 when
// the outline gives back the frame's X axis and normal, 1 its normal only, 0 neither (an
// outline of fewer than three corners or all in line: left as it was).
int32_t FaceOutlineAlongFrame(FACE *f);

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

// ---- Copies and transforms ----
// Each returns kFaceOpDone, or 0 with the model unchanged: a face number out of range, a damaged
// vertex or hole list, an argument or result that is not a finite number, a refused point
// reservation (its alert shown), a refused memory check or table growth. The caller writes the
// undo snapshot before and collects the points, refreshes visibility and redraws after.

// Success code of the face transforms and of the hole move.
inline constexpr int32_t kFaceOpDone = 6;

// Appends a copy of face i and of its holes displaced by offset (cm); face i is unchanged.
int32_t DuplicateFace(int32_t i, Point3D offset);
// Moves face i and its holes by vector (cm).
int32_t MoveFace(int32_t i, Point3D vector);
// Scales face i and its holes along the axes of the current user frame World, about its origin
// (as every other kind of element scales). Refused when the scaled face is not planar within
// kFacePlaneTol or has collapsed. The plane axes are kept while the normal still fits the scaled
// face, otherwise they follow it. A rectangular grid (grid1 < 0) has both steps multiplied by the
// mean factor's size, at least 1 cm.
int32_t ScaleFace(int32_t i, Point3D factors);
// Turns face i and its holes about the Z axis of World by angle (radians, counter-clockwise); with
// copy non-zero a copy is left at the old place.
int32_t RotateFace(int32_t i, int32_t copy, float angle);
// Mirrors face i and its holes across the XZ plane of World; with copy non-zero a copy is left at
// the old place.
int32_t MirrorFace(int32_t i, int32_t copy);

// ---- Offset and extrusion ----

// Moves every corner of face i's outline by dist (cm) within its plane: a positive dist enlarges
// the outline, a negative one shrinks it; a corner between collinear edges is dropped. copy 0
// replaces the outline (holes and plane system stay); otherwise a new face without holes is
// appended and face i stays. 1 done, 0 refused (model unchanged), also when fewer than three
// corners would remain.
int32_t OffsetFace(int32_t i, float dist, int32_t copy);
// Appends one side face per edge of face i, raised by the extrusion vector Extr (in World's axes):
// a copy of the face template with the vertices a, b, b + H, a + H. kFaceOpDone, or 0 with the
// model unchanged, also when Extr is zero or parallel to an edge (a side face would have no plane).
int32_t ExtrudeFace(int32_t i);

// ---- Conversions (faceconv.cpp) ----

struct PLIN;

// Replaces face i by a polyline along its outline (closed by repeating the first vertex when there
// is room) in the face's layer and upper colour; the face and its holes are deleted. 1 done, 0
// refused (model unchanged).
int32_t ExplodeFace(int32_t i);
// Appends a face through the vertices of a planar polyline (within kFacePlaneTol of the plane of
// its first three vertices), in its layer and colour, with the centroid as plane origin. A last
// vertex equal to the first is dropped from the polyline's own list once the face table has grown.
// 1 when a face was appended (the caller then deletes the polyline), else 0 and nothing changed.
int32_t JoinFace(PLIN *p);
// Makes one of faces h and g, the one lying inside the other, a hole of the other: the hole's
// vertices are the inner face's projected onto the host's plane, its colour from the inner face's
// upper colour and the host's use code; the inner face is deleted and the face selection holds the
// host alone. 1 done, 0 when neither face lies inside the other, the host lists 23 holes already,
// or memory is short (model unchanged).
int32_t FaceToHole(int32_t h, int32_t g);

// ---- Drawing (facedraw.cpp) ----

// Draws the outline of face i, or of every visible face when i is 0, with its number when
// EnumElements asks for it and its holes, on the current canvas. The view must be prepared
// (PtTr holds every visible point, `side` is current).
void DrawFace(int32_t i);
// Writes an element's number at the projected centroid of the view coordinates (PtTr) of a
// count-prefixed point list, when that lies in the view and in front of ClipNear: centred in the
// text box from (h, v - 11) to (h + text width + 2, v) erased in the background colour, which in
// colour drawing (BWdrawing 0 or less) is `back` with black text.
void DrawOutlineNumber(const uint16_t *list, int32_t number, const RGBColor &back);

// ---- Shared by the face and hole operations ----

// The offset outline of a count-prefixed vertex list in the plane of sys, as a new vertex list in
// out (out[0] the count): every corner moved by dist, a corner that went the wrong way (into the
// outline for a positive dist, out of it for a negative one) computed again with -dist, a corner
// between collinear edges dropped, a corner repeated in a row (an equal point) taken once, each
// corner a world point (an equal one reused). Returns the number of corners, or 0 when fewer than
// three distinct corners remain (also when the corners meet in fewer points), a vertex names no
// point or a point could not be appended (the caller's reservation then takes back those appended).
int32_t OffsetVertexList(const uint16_t *list, const Sys3D *sys, float dist, uint16_t *out);
