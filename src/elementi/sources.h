// Luminaire placements: the table of placed luminaire records (SORG, whose instance fields say
// where a luminaire stands, where it aims and which mini-faces form its body), and the operations
// on them: the field-group copy, comparison, deletion with the body run and the model index
// (sources.cpp); building a placement from three points with its body box, and the new-luminaire
// command (sorgbuild.cpp); the transforms, each a rebuild at the transformed points
// (sorgtransforms.cpp); the drawing with aiming symbols and mirror copies (sorgdraw.cpp). Body
// models are sorgmodel.h.
//
// A placement is never changed in place geometrically: a transform builds a new placement from a
// copy of the record at the new points and deletes the old one, which moves the new record into
// the old number, so the placement keeps its number, its selection entry and its groups while its
// body run moves to the end of the mini-face table.
#pragma once

#include "elementi/objects.h"
#include "elementi/tables.h"
#include "fGraf3D/3d.h"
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

// Which field groups differ, in three stages: 0 the labels (model) differ; 1 a field that affects
// the light differs (lamps, flux, colour, sizes, maintenance, sym, layer, on; floats exactly); 2 a
// descriptive field differs (lamp length, powers, colours Bc0/Bc1, the picture, catalogue, socket,
// lamp and body-model texts); 3 none of these.
int32_t EqualSorg(const SORG *a, const SORG *b);

// Writes free1 of every placement: 0 for hidden ones; for a visible one -m when it is the first
// placement of the m-th distinct label (labels compared without their bracketed part, cutBetween
// '[' ']'), else the number of the first placement with its label.
void IndexSorg();

// Exchanges the numbers of placements a and b (both 1..NSorg): each record, with its candela
// table, region and body run, moves to the other's number, and everything that names a placement
// by number follows it: the owner number of the mini-faces of both runs, the group members, the
// selection entries and the element the UCS follows. 1, or 0 (nothing changed) for a number out
// of range or a equal to b.
int32_t ExchangeSorg(int32_t a, int32_t b);

// Releases every record's candela rows and region and leaves a cleared template.
void Sorg_ResetTable();

// ---- Mirror copies ----
// The bits of sym give a placement up to three images that are drawn and light the model but are
// not records: copy 1 (bit 1) mirrors y, copy 2 (bit 2) mirrors x, copy 3 (both bits) both; each is
// then moved by symbeamP[copy - 1]. Model coordinates, not those of World.
inline constexpr int32_t kSymMirrorY = 1;
inline constexpr int32_t kSymMirrorX = 2;

// Whether placement record s has mirror copy k (1, 2 or 3).
inline bool SorgHasCopy(const SORG &s, int32_t k) {
    return k == 3 ? (s.sym & 3) == 3 : (s.sym & k) != 0;
}
// p mirrored for copy k (1, 2, 3), without the copy's offset.
Point3D SorgMirror(const Point3D &p, int32_t k);
// p mirrored for copy k (1, 2, 3) and moved by the copy's offset symbeamP[k - 1]: where the copy's
// position lies when p is the placement's.
Point3D SorgMirrorMoved(const Point3D &p, int32_t k);

// ---- Building (sorgbuild.cpp) ----

// Bytes one placement adds: its record, its candela table and a body box of six mini-faces.
inline constexpr std::size_t kSorgBuildBytes =
    sizeof(SORG) + sizeof(float) * kCandPlanes * kCandGammas + 6 * sizeof(MINI);

// Appends a placement of the luminaire record (a private copy; its candela values are copied into
// a table of the new placement's own) at pts[0] the position, pts[1] the aiming point and pts[2]
// the orientation point. The orientation point is first moved along the aiming line into the plane
// through the position square to it; the aiming frame is built from the three points (Z towards
// the aiming point, Y the normal of their plane, X = Y x Z) and the body box of BsizeX x BsizeY x
// BsizeZ cm (one face when BsizeZ <= 0, else six) is appended as a run of mini-faces with corner
// points of its own. 1 when the placement was appended as number NSorg; 0 with the model unchanged
// when two points are equal, the orientation point lies on the aiming line (or, once squared, falls
// onto another point), a point or a body size is not finite, or memory is short.
int32_t BuildSorg(SORG record, const Point3D *pts);
// The most world points BuildSorg appends for a placement of record: its three placement points
// and the corners of its body box (eight with a depth, four without); fewer when a placement
// point equals a point already in the model.
int32_t SorgBuildPoints(const SORG &record);

// The new-luminaire command: after the offer to discard the results (refused: nothing happens) and
// with the model view shown, places the template (record 0) at each triple of points the user
// gives (position, aiming point, orientation point) until the user cancels, each after an undo
// snapshot, and draws it. A refused build ends the command. Returns 0.
int32_t NewSorg();

// ---- Transforms (sorgtransforms.cpp) ----
// Each rebuilds placement i at its transformed points (BuildSorg) and returns kSorgOpDone, or 0
// with the model and the selection unchanged when i is out of range, a point is not finite or the
// build is refused. Rotations turn about the Z axis of World (radians, counter-clockwise), mirroring
// reflects across World's XZ plane, scaling multiplies World coordinates. The caller writes the
// undo snapshot before and collects the points, refreshes visibility and redraws after.

// Success code of the placement transforms (the event code of a changed view).
inline constexpr int32_t kSorgOpDone = -4;

// Moves placement i by v; it keeps its number, selection entry and groups.
int32_t MoveSorg(int32_t i, const Point3D *v);
// Appends a copy of placement i moved by v (as number NSorg); placement i and the selection stay.
int32_t DuplicateSorg(int32_t i, const Point3D *v);
// Scales the points of placement i by f along the axes of World; the body size stays.
int32_t ScaleSorg(int32_t i, const Point3D *f);
// Mirrors placement i; copy non-zero keeps placement i and puts the mirrored one (number NSorg) in
// its selection entry, copy 0 replaces it under its number.
int32_t MirrorSorg(int32_t i, int32_t copy);
// Turns placement i by angle; copy as for MirrorSorg.
int32_t RotateSorg(int32_t i, int32_t copy, float angle);
// Rebuilds placement i from record at placement i's own three points: it keeps its number,
// selection entry and groups. kSorgOpDone, or 0 with nothing changed as for the transforms.
int32_t RebuildSorg(int32_t i, const SORG &record);
// Aims placement i at the world point aim: it is rebuilt with aim as its aiming point, so its
// aiming frame and body follow. 1, or 0 with nothing changed (as the transforms above).
int32_t ReaimSorg(int32_t i, const Point3D &aim);
// Rebuilds placement i with its placing point `which` (0 position, 1 aiming point, 2 orientation
// point) at the world point p. 1, or 0 with nothing changed (as the transforms above).
int32_t RepointSorg(int32_t i, int32_t which, const Point3D &p);

// ---- Drawing (sorgdraw.cpp) ----

// Draws placement i, or every placement when i is 0, on the current canvas: the body (its body
// model when myGLparam[0] is 0 and the luminaire names one, else the outline of its body box,
// scaled by 1 / GScale about the position), the number labels EnumElements asks for and, when
// myGLparam[0] is non-zero, the aiming symbol; each with the mirror copies sym gives. The view
// must be prepared (PtTr current). No model data and no point-store room is touched.
void DrawSorg(int32_t i);
