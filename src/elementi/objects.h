// Parametric objects and mini-faces: the OBJT record (parameters, three defining points, frame and
// the run of mini-faces it owns), the MINI record (a planar 3- or 4-vertex sub-face owned by an
// object or a luminaire placement), their tables, and the record operations: copy, compare, delete
// with the mini-face run, the mini-face constructor and the small helpers of the builders.
#pragma once

#include "elementi/tables.h"
#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

struct OBJT {
    int32_t user;              // low half: use code; high half: grid turn angle, whole degrees
    int32_t layer;             // 0-based layer
    int32_t spare8;            // copied only by a full copy
    float refl;                // reflectance factor (stored and copied)
    int32_t vis;               // 1 shown, 0 on a hidden layer
    int32_t type;              // ObjtType
    int32_t flags;             // stored and copied
    float sizeX, sizeY, sizeZ; // sizes, cm (per type)
    float Rx, Ry, Rz, Rd;      // radii or angles (per type)
    float Axy;                 // aperture angle, degrees, or a length (per type)
    int32_t nxy;               // subdivisions around or across (written by the builders)
    int32_t nz;                // subdivisions along the height or radius
    int32_t cUP;               // palette index of the mini-faces' upper sides
    int32_t cDN;               // palette index of the lower sides (or a factor, use codes 32, 64)
    int32_t g0;                // low-resolution grid step, cm
    int32_t g1;                // high-resolution grid step, cm
    int32_t n0, n1, n2;        // defining points (world-point numbers): origin, X direction, Y side
    int16_t spareShorts[24];   // never read, never copied
    int32_t mini;              // first mini-face of the run
    int32_t mend;              // last mini-face of the run, inclusive
    Sys3D ucs;                 // the object's frame
    char model[256];           // zero-terminated text, empty for objects made here
    uint32_t rgn;              // screen region handle (memory only; 0 = none)
    char shortText[2];         // zero-terminated, at most 1 character
    char longText[510];        // zero-terminated, at most 509 characters
    float spare976;
    float spare980;
};
static_assert(sizeof(OBJT) == 984);
static_assert(offsetof(OBJT, type) == 20 && offsetof(OBJT, sizeX) == 28 && offsetof(OBJT, Axy) == 56);
static_assert(offsetof(OBJT, cUP) == 68 && offsetof(OBJT, n0) == 84 && offsetof(OBJT, spareShorts) == 96);
static_assert(offsetof(OBJT, mini) == 144 && offsetof(OBJT, ucs) == 152 && offsetof(OBJT, model) == 204);
static_assert(offsetof(OBJT, rgn) == 460 && offsetof(OBJT, shortText) == 464 &&
              offsetof(OBJT, longText) == 466);
static_assert(offsetof(OBJT, spare976) == 976 && offsetof(OBJT, spare980) == 980);

struct MINI {
    uint16_t n0;             // vertex count, 3 or 4
    uint16_t n1, n2, n3, n4; // vertices (world-point numbers); a triangle repeats its third
    uint16_t n5_9[5];        // zero
    int32_t ownN;            // owner number
    int32_t ownT;            // owner kind: 4 object, 3 luminaire placement
    int32_t side;            // side facing a reference point: 1 upper, -1 lower, 0 in the plane
    int32_t col;             // palette colour carried from an import (0 for built mini-faces)
    Sys3D ucs;               // own frame: X from vertex 1 to 2, Z the normal, origin the centroid
};
static_assert(sizeof(MINI) == 88);
static_assert(offsetof(MINI, ownN) == 20 && offsetof(MINI, side) == 28 && offsetof(MINI, ucs) == 36);

// ObjtType: what an object is and which builder makes its mini-faces. Types 0 and 13 are free-form
// (their shape is their run of mini-faces); every other type is parametric (its mini-faces follow
// from the record and the three defining points, and every change of them is a rebuild).
enum ObjtType : int32_t {
    kObjtFree = 0, // free-form: a hole's reveal, or 3D faces imported as one object
    kObjtTable = 1,
    kObjtChair = 2,
    kObjtBox = 3,
    kObjtBed = 4,
    kObjtArmchair = 5,
    kObjtSphere = 6,    // sphere or spherical cap
    kObjtBarrel = 7,    // segment of an elliptic cylinder
    kObjtCone = 8,      // segment of an elliptic cone frustum
    kObjtAnnulus = 9,   // flat sector of an elliptic annulus
    kObjtCross = 10,    // cross vault
    kObjtCross2 = 11,   // second cross-vault form
    kObjtQuadric = 12,  // quadric surface
    kObjtFreeMesh = 13, // free-form polygon mesh of an imported drawing
    kObjtDish = 14,
    kObjtPendentive = 15,
    kObjtDome = 16,
    kObjtMeasuring = 32767, // photometric measuring object
};

// The two halves of an object's user word: the use code (low, signed 16-bit) and the grid turn
// angle in whole degrees (high, signed 16-bit).
inline int16_t ObjtUseCode(const OBJT &o) {
    return static_cast<int16_t>(static_cast<uint32_t>(o.user) & 0xFFFFu);
}
inline int16_t ObjtTurnAngle(const OBJT &o) {
    return static_cast<int16_t>(static_cast<uint32_t>(o.user) >> 16);
}
// Use codes 32 and 64 keep the gloss or transmission factor in cDN instead of a colour.
inline bool ObjtCdnIsFactor(const OBJT &o) {
    const int16_t use = ObjtUseCode(o);
    return use == 32 || use == 64;
}

extern ElementTable<OBJT> Objt;
extern int32_t NObjt;
extern ElementTable<MINI> Mini;
extern int32_t NMini;

// ---- Records ----

// Copies every field but the spare shorts and the region; full non-zero also layer, the spare
// word, refl and vis.
void ObjtToObjt(const OBJT *src, OBJT *dst, int32_t full);
// 1 when type, the sizes, radii, aperture, subdivisions, colours, grid steps and the run are all
// equal (floats exactly; NaN is never equal), else 0.
int32_t EqualObjt(const OBJT *a, const OBJT *b);
// Fills *out with a mini-face of count (3 or 4) vertices idx[0..count-1] owned by object `owner`,
// its frame from the first three vertices and its origin at their centroid. Returns out.
MINI *BuildMini(MINI *out, const int32_t *idx, int32_t count, int32_t owner);
// Exchanges mini-face records a and b whole.
void SwapMini(int32_t a, int32_t b);
// Widens the box min..max by the points of a count-prefixed list of 16-bit point numbers.
void MiniFaceGetLimits(const uint16_t *list, Point3D *min, Point3D *max);
// Height of a quadric object above its local XY plane at local (x, y).
float HyPar_Z(const OBJT *o, float x, float y);

// Fills the object template (record 0) from the preferences "O_type_" ... "O_coldn"; a key that
// is missing or holds an unusable value leaves the built-in default. The other fields are cleared,
// the frame is the identity and the template gets a new empty region. Start-up calls it.
void Objt_InitTemplate();

// ---- Life cycle (objt_build.cpp) ----

// Hands record o (a private copy) and the three defining points pts[0..2] (world cm) to the
// builder of o.type. 1 when a new object was appended as number NObjt with its run of mini-faces
// at the end of Mini (its mini-faces' axes then turned by the grid turn angle when the use code is
// not 0); 0 when nothing was appended (a type without a builder, unusable input, no memory).
int32_t BuildObjt(OBJT o, const Point3D *pts);

// The new-object command: three points from the user, then the template built there. Returns 0.
int32_t NewObjt();

// Rebuilds every object i = 1..NObjt for which `which` is true from a copy of its record at its
// three defining points, all or nothing: 1 when every build succeeded (each object keeps its
// number, selection and group membership; the new runs follow the other owners' runs in object
// order, as rebuilding and replacing them one by one would leave them), 0 when one build failed
// (then the model is as it was; the points of the old runs are left for DeletePts).
int32_t RebuildObjts(bool (*which)(const OBJT &));

// Deletes object i with its run of mini-faces; later runs (objects and luminaires) move down, the
// last object moves into slot i and every reference follows.
void KillObjt(int32_t i);

// Object i is replaced by the last object (the one just built): the selection entry and the group
// memberships of i pass to the last object, and KillObjt(i) then moves it into number i. So a
// rebuilt object keeps its number, its selection and its groups.
void ReplaceObjt(int32_t i);
// The selection entry that names object i (the last such entry) names the last object instead.
void ObjtSelectionToLast(int32_t i);

// Removes mini-faces first..last (inclusive) of the run that ends there: later runs of objects and
// luminaires move down by its length and the later records close the gap. Shared by the object and
// luminaire deletions.
void Mini_RemoveRun(int32_t first, int32_t last);

// ---- Transforms (objt_transform.cpp) ----
// Each takes object i (1..NObjt) and returns -4 (the event code of a changed view) on success, 0 on
// failure with the model unchanged. Rotation turns counter-clockwise about the Z axis of World,
// mirroring reflects across World's XZ plane, scaling multiplies World-local coordinates.
// Parametric objects are rebuilt at the transformed defining points; free-form objects (types 0
// and 13) are moved, rotated and mirrored vertex by vertex by the _free forms.

int32_t MoveObjt(int32_t i, const Point3D *v);
// keep 1: object i stays and the selection names the rotated copy.
int32_t RotateObjt(int32_t i, int32_t keep, float angle);
int32_t MirrorObjt(int32_t i, int32_t keep);
// Factors along World's x, y and z; the sizes, radii and grid steps scale with the points.
int32_t ScaleObjt(int32_t i, const Point3D *f);
// A copy moved by v; object i and the selection stay.
int32_t DuplicateObjt(int32_t i, const Point3D *v);

int32_t MoveObjt_free(int32_t i, const Point3D *v, int32_t keep);
int32_t RotateObjt_free(int32_t i, int32_t keep, float angle);
// The copy's upper and lower colours are exchanged, so each colour stays on its physical side.
int32_t MirrorObjt_free(int32_t i, int32_t keep);

// ---- Drawing (objt_draw.cpp) ----

// Draws object i, or every object when i is 0, into the current canvas as wire outlines in the
// colour of the side facing the eye (table legs as thick lines, the measuring object as its base
// polyline) with the number labels EnumElements asks for. PtTr, Pt2D, the mini-faces' sides and
// ClipNear must be current (PrepareView), and the regions for the labels (MakeRgns).
void DrawObjt(int32_t i);

void Objt_Reset();
