// Stand-in for the traced rays of the luminaire optic simulation that the view symbols draw, until
// the calculation defines them. Replace with the calculation's own definitions; keep the names.
#pragma once

#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

// One traced ray of the optic simulation: up to 20 hops from the lamp, the intensity it carries
// and the direction it finally leaves in.
struct TracedHop {
    Point3D start;
    Point3D end;
    int32_t from; // element the hop leaves: 0 the lamp, 1..NFace a face, NFace + m mini-face m
};
static_assert(sizeof(TracedHop) == 28);
struct TracedRay {
    int32_t n; // reflections, 0 .. 19: the path runs start(0), start(1) .. start(n), end(n)
    TracedHop hop[20];
    float intensity; // cd
    float exitC;     // degrees
    float exitGamma; // degrees: the exit angle
};
static_assert(sizeof(TracedRay) == 576);
static_assert(offsetof(TracedRay, hop) == 4 && offsetof(TracedRay, intensity) == 564);

inline constexpr int kRayPlanes = 36;  // C-planes 0, 10 .. 350 degrees
inline constexpr int kRayGammas = 181; // gamma 0 .. 180 degrees

// The traced rays: kRayPlanes blocks of kRayGammas records; null when there is no simulation.
extern TracedRay **bpath;
// Allocates bpath with zeroed blocks (after freeing any); 1, or 0 with bpath null when memory
// runs out.
int32_t BPath_Allocate();
// Frees bpath and sets it to null.
void BPath_Free();

// No traced rays.
void CalcState_StandinReset();
