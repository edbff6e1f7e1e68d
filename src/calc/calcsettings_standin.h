// Stand-in for the calculation settings and state that start-up reads from the preferences and
// projects store but the calculation core does not define yet: the glare-rating multiplier, the
// driver's age of road glare, the veiling term of the sports glare rating, the average luminance
// coefficients of the road reflection tables and the traced rays of the optic simulation. Replace
// with the calculation's own definitions; keep the names. The settings the calculation core
// defines are in calc/calcsettings.h, included here.
#pragma once

#include "calc/calcsettings.h"
#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

extern float GRmult;      // multiplier of the glare rating GR
extern int32_t DriverAge; // driver's age of road glare, years
extern float LumVeloPLAY; // veiling-luminance term of the sports glare rating
extern float Qo[8];       // default average luminance coefficients of road surfaces

// One traced ray of the optic simulation: up to 20 hops from the lamp, the intensity it carries
// and the direction it finally leaves in.
struct TracedHop {
    Point3D start;
    Point3D end;
    int32_t from; // element the hop leaves: 0 the lamp, 1..NFace a face, NFace + m mini-face m
};
static_assert(sizeof(TracedHop) == 28);
struct TracedRay {
    int32_t n; // index of the last hop used
    TracedHop hop[20];
    float intensity; // cd
    float exitC;     // degrees
    float exitGamma; // degrees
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

// Start-up values: GRmult 1, DriverAge 23, no veiling term, the q0 of the road tables (0.10, 0.07, 0.07),
// no traced rays.
void CalcSettings_StandinReset();
