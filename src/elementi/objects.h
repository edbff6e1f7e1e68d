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

// Object types with a builder of their own.
inline constexpr int32_t kObjtFree = 0;
inline constexpr int32_t kObjtFreeMesh = 13;
inline constexpr int32_t kObjtMeasuring = 32767; // photometric measuring object

extern ElementTable<OBJT> Objt;
extern int32_t NObjt;
extern ElementTable<MINI> Mini;
extern int32_t NMini;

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

// Deletes object i with its run of mini-faces; later runs (objects and luminaires) move down, the
// last object moves into slot i and every reference follows.
void KillObjt(int32_t i);

// Removes mini-faces first..last (inclusive) of the run that ends there: later runs of objects and
// luminaires move down by its length and the later records close the gap. Shared by the object and
// luminaire deletions.
void Mini_RemoveRun(int32_t first, int32_t last);

void Objt_Reset();
