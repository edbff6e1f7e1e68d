// Cameras: the CAMR record (an observer position of the road results) and the camera table, a
// fixed block of seven records (record 0, which is no template, and at most six cameras) that
// never grows or shrinks; copy, append, delete, move and drawing.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int32_t kCamrMax = 6;

struct CAMR {
    int32_t eye;   // world-point number of the camera position
    int32_t layer; // 0-based layer
    int32_t vis;   // non-zero: drawn
    float Lveil;   // veiling luminance seen by this observer, cd/m2 (glare calculation)
    float TI;      // threshold increment, percent (glare calculation)
    int32_t spare; // copied by CamrToCamr
    Sys3D ucs;     // frame; its origin is the camera position
    uint32_t rgn;  // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(CAMR) == 80);
static_assert(offsetof(CAMR, Lveil) == 12 && offsetof(CAMR, ucs) == 24 && offsetof(CAMR, rgn) == 76);

extern std::array<CAMR, kCamrMax + 1> Camr;
extern int32_t NCamr;

// Copies eye, layer, the frame and the spare word; full non-zero also Lveil and TI; never vis and
// never the region. Returns dst.
CAMR *CamrToCamr(const CAMR *src, CAMR *dst, int32_t full);

// Deletes camera i (1..NCamr; anything else does nothing): the last camera's fields but its
// region move into slot i, its region's shape is copied into slot i's region and then disposed.
void KillCamr(int32_t i);

// Appends a camera at world point p (an equal existing point is reused): eye that point, layer the
// active layer ALyer, visible, frame with identity axes and its origin at the eye, no glare values,
// a new region. The new camera is number NCamr. 0, or -2 with nothing changed when six cameras
// exist already, p is not finite or the point cannot be stored. The camera tool and the project
// builders append their observers through it.
int32_t AddCamr2List(const Point3D *p);

// Moves camera i (1..NCamr) by v: the eye takes the number of the moved point (an equal existing
// point or a new one), the frame's origin moves by v and its plane constant follows. 6, or 0 with
// the camera unchanged (no such camera, the point reserve refused).
int32_t MoveCamr(int32_t i, const Point3D *v);

// The 17 x 10 pixel rectangle of the camera symbol around the float pixel (x, y): top-left corner
// (x - 8.5, y - 5), each cut towards zero.
Rect CamrSymbolRect(float x, float y);

// Draws camera i, or every camera when i is 0, that is visible and whose eye projects inside the
// view: a white oval with a black frame holding a cyan and a black oval. The near section plane
// does not hide cameras.
void DrawCamr(int32_t i);

// Cleared block, no cameras.
void Camr_Reset();
