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

// The kind of element whose frame the UCS follows: kKindFace or kKindObjt when ucsT says so and
// ucsN names an existing face or object, else 0 (a luminaire's frame, a free frame, the world
// frame, or the flying UCS, which follows no element).
int32_t UcsFollowedKind();

// The result of the commands that changed the UCS.
inline constexpr int32_t kUcsChanged = 6;

// The UCS follows the face under the mouse: the last face (scanning from the last to the first,
// whatever their visibility) whose screen polygon holds the mouse and which is not already the
// flying UCS's face becomes ucsF, World takes its frame, ucsN becomes -1 (ucsT is kept), the view
// UCS is rebuilt and the view redrawn. kUcsChanged, or 0 when no such face lies under the mouse.
int32_t DoUCSFly();

// Turns the frame by `degrees` about its own axis 0 X, 1 Y or 2 Z, keeping its origin and that
// axis: the frame is rebuilt (SetLocUCS) from its origin and points on the new X axis and in the
// new XY plane (10000 cm out; the unchanged axis 1000 cm out), so its axes stay unit length and
// its plane constant is recomputed. A degree value that is not finite turns by 0.
void TurnUCS(Sys3D *sys, int32_t axis, float degrees);
// Half turn of the frame about its own axis 0 X (Y and Z negated) or 1 Y (X and Z negated); the
// plane constant is recomputed.
void FlipUCS(Sys3D *sys, int32_t axis);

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
inline constexpr float kStrayPointTolerance = 2.0f;

// Checks every face's points against the face's plane before a calculation, faces from the last
// to the first, each face's points from the last to the first (the face's plane constant is first
// recomputed from its origin and Z axis). At each stray point the user is asked ("Error19", the
// face number and vertex position "f/k", "Error20"; OK or "No"): OK replaces the face's vertex by
// the point's projection onto the face's plane (an equal existing point, or a new point; the old
// point stays for the elements that share it) and the check goes on. 2 when the user answered
// "No" (faces repaired so far stay repaired); otherwise 1, also when the point store cannot grow
// (the check then stops where it was).
int32_t CheckElementsUCS();
