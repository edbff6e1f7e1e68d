// Cameras: the CAMR record (an observer position of the road results) and the camera table, a
// fixed block of seven records (record 0, which is no template, and at most six cameras) that
// never grows or shrinks; copy and delete.
#pragma once

#include "fGraf3D/3d.h"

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

// Cleared block, no cameras.
void Camr_Reset();
