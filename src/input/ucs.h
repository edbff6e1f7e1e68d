// The user coordinate system (UCS): the frame every typed and shown coordinate is in, the element
// it follows, its view-space form for the 3D cursor, the frame of a vertex list, and a face's
// extent in its own plane in calculation-grid steps.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

struct FACE;

extern Sys3D World;   // the current UCS; the identity is the world frame
extern Sys3D ViewUCS; // the same system in view space
extern int32_t ucsT;  // element kind the UCS follows: 0 none, 1 face, 3 luminaire, 4 object
extern int32_t ucsN;  // 0 world frame, > 0 that element's number, -1 a frame that follows no element
extern int32_t ucsF;  // face chosen by the flying UCS, 0 none

// Builds the plane system of a count-prefixed vertex list: origin the first vertex, X towards
// vertex i, normal from the first pair (i, j), 2 <= i < j, not collinear with the first vertex.
// 1 built; 0 when there are fewer than three vertices, all are collinear, or a number names no
// point (the output is then left as it was). A count word above 95 is read as 95.
int32_t SetUCSfromPts(const uint16_t *list, Sys3D *sys);
// The same over a table of points 0..nPunt other than the model's (a model being read).
int32_t SetUCSfromPts(const uint16_t *list, const Point3D *points, int32_t nPunt, Sys3D *sys);

// The current UCS in view coordinates (outside the result view through the view transform of
// thePort3D without its depth offset). 1, or 0 for a degenerate view.
int32_t SetViewUCS(Sys3D *sys);

// flag non-zero: the UCS follows the first selected face, else the owner face of the first
// selected hole, else the first selected luminaire, else object (nothing changes without such a
// selection), then the view UCS is rebuilt. flag 0: the world frame.
void DoUCS(int32_t flag);

// Sets the face's limit rectangle to the extent of its vertices in its plane coordinates in grid
// steps, widened by one step on every side. 1; 0 when a vertex lies beyond the 16-bit range of
// the plane coordinates or the grid steps are unusable (0).
int32_t GetFaceLimits(FACE *face);

// Keeps the followed element's number valid when element i of a kind's table of N elements is
// deleted and element N moves into slot i: a UCS that followed element N now follows number i; a
// UCS that followed the deleted last element (i = N) follows none any more (ucsT 0, ucsN -1, the
// frame stays). Number i itself is kept: it names the element that took the slot, which is how a
// rebuilt object or luminaire keeps its number. The face of the flying UCS (ucsF) follows faces
// the same way, 0 when it was the deleted last face.
void Ucs_OnElementDeleted(int32_t kind, int32_t i, int32_t N);

// World frame, nothing followed.
void Ucs_Reset();

// ---- Planarity check of the faces ----

// Distance from its face's plane beyond which a point counts as stray, cm.
inline constexpr float kStrayPointTolerance = 1.0f;

// Checks every face's points against the face's plane before a calculation; when some lie off it
// the user is asked (caution alert "Error19" with a "No" button). 2 when some face has stray
// points and the user answered "No"; otherwise 1.
int32_t CheckElementsUCS();
