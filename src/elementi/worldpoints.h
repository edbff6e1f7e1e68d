// The world-point store: every element vertex is a number into one shared table of points.
// Four parallel arrays with the same number of entries: PtWd (world coordinates, cm, saved with
// the project), PtTr (view coordinates), Pt2D (screen positions) and PtON (visibility marks),
// filled by the view and visibility code. Points are numbered 1..NPunt; entry 0 is the origin
// and is never referenced. Entries above NPunt are room reserved for points about to be added.
//
// Vertex lists hold 16-bit point numbers, so the store never holds more than kMaxWorldPoints
// points: a reservation that would go past it is refused with an alert, never wrapped. The alert
// is given once per operation: a builder that meets the limit again and again says it once.
//
// Lookups of an equal point (IsPt3DInList) go through a hash grid kept beside PtWd; it follows
// appended points by itself and is rebuilt after DeletePts and when it finds the count lowered or
// its last indexed point rewritten. Code that moves a point 1..NPunt in place does it with
// SetWorldPoint, or calls WorldPointsMoved() afterwards.
#pragma once

#include "elementi/tables.h"
#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <vector>

// A world point record: X, Y, Z in centimetres.
using PTWD = Point3D;
static_assert(sizeof(PTWD) == 12);

// Largest point number a 16-bit vertex list can hold.
inline constexpr int32_t kMaxWorldPoints = 65535;
// Bytes one point costs across the four arrays (12 + 12 + 4 + 1).
inline constexpr std::size_t kBytesPerPointEntry = 29;
// Localized key of the alert shown when an edit would pass kMaxWorldPoints.
inline constexpr const char *kPointLimitAlert = "PointLimit";

extern std::vector<PTWD> PtWd;    // world coordinates
extern std::vector<Point3D> PtTr; // view coordinates (z the depth)
extern std::vector<Point> Pt2D;   // projected screen positions
extern std::vector<uint8_t> PtON; // 0 hidden, 1 visible snap target, 2 visible, no snap
extern int32_t NPunt;             // points in use, 1..NPunt

// World point i, or the origin entry 0 where i lies outside the arrays: for code that follows the
// vertex lists of a model checked on loading, so that a damaged number never reads out of bounds.
inline const PTWD &WorldPointOrOrigin(int64_t i) {
    return PtWd[i >= 0 && static_cast<uint64_t>(i) < PtWd.size() ? static_cast<std::size_t>(i) : 0];
}

// The number of the first point 1..NPunt equal to p (every coordinate within 0.01 cm), scanning in
// increasing number; 0 when there is none.
int32_t IsPt3DInList(const Point3D &p);

// Resizes the four arrays to n + 1 entries; NPunt is not changed. 0 at once when the size is
// already n + 1. A growth first checks NotEnoughMemory (29 bytes per entry) and returns -108 when
// it refuses; n above kMaxWorldPoints is refused with the kPointLimitAlert alert and -108. New
// entries are not initialised. Returns 0, or -108 when memory ran out (arrays unchanged).
OSErr SetPointHSize(int32_t n);

// Appends p as a new point NPunt + 1 into reserved room (the arrays grow by one entry when no
// room is reserved) and returns its number; 0 when the store is full or memory ran out.
int32_t AppendPt3D(const Point3D &p);

// The append-with-reuse step: the number of an existing equal point, or of p appended as a new
// point; 0 when p had to be appended and could not be.
int32_t AddPt3D2List(const Point3D &p);

// Removes every point that no element references, compacts the table, renumbers every reference
// and sets NPunt. 0, or -1 after the "Error3" alert when the renumbering map cannot be allocated
// (then nothing changes).
int32_t DeletePts();

// Moves point i (1..the array size - 1) to p in place, keeping the lookup index in step.
void SetWorldPoint(int32_t i, const Point3D &p);
// Tells the lookup index that points 1..NPunt were written in place by other means.
void WorldPointsMoved();

// Start-up state: one entry (the origin, PtON 1), NPunt 0.
void WorldPoints_Reset();

// ---- Refusals at the point limit, per operation ----
// A refusal at kMaxWorldPoints shows the kPointLimitAlert alert the first time in an operation;
// later refusals of the same operation are silent while no other alert came in between. The
// command dispatcher and every step of the event pump start a new operation, so that the user who
// tries again is told again. With quiet, the operation's refusals give no alert at all: its caller
// works out what it wanted and tells the user itself (an import taken back whole).
void WorldPoints_NewOperation(bool quiet = false);
// True when a reservation or an append was refused at kMaxWorldPoints since the operation began.
bool WorldPoints_LimitRefused();
