// Stand-in for the calculation settings and state that start-up reads from the preferences and
// projects store, until the calculation defines them: the luminaire body precision and sampling
// steps, the occlusion switch, the glare-rating multiplier, the driver's age of road glare, the
// pass limit and threshold, the source groups, the sky settings, the average luminance
// coefficients of the road reflection tables and the traced rays of the optic simulation.
// Replace with the calculation's own definitions; keep the names.
#pragma once

#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

extern int32_t Prec4Sorg[5];   // [0]: luminaire body precision 0..2 (0 = point source)
extern float Step4Sorg[3];     // body sampling step per precision level, cm
extern int32_t NoShadows;      // 1 = no occlusion tests
extern float GRmult;           // multiplier of the glare rating GR
extern int32_t DriverAge;      // driver's age of road glare, years
extern int32_t MaxNReflex;     // pass count at which the reflection loop stops
extern double Lmin;            // exitance threshold of the reflection passes
extern int32_t SorgON[10];     // source groups: holes, sky, sun, luminaires (0 absent, 1 off, 2 on)
extern int32_t precSkyStep;    // sky patch level 0..3
extern int32_t SkyModel;       // sky luminance distribution 0 or 1
extern float LumVeloPLAY;      // veiling-luminance term of the sports glare rating
extern uint8_t MLyer4calc[32]; // layer mask in force when the direct component was computed
extern float Qo[8];            // default average luminance coefficients of road surfaces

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

// Start-up values: zeros, GRmult 1, DriverAge 23, the q0 of the road tables (0.10, 0.07, 0.07),
// no traced rays.
void CalcSettings_StandinReset();
