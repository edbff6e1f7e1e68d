// Optic simulation: the photometry of a luminaire whose optic is modelled in the project.
//
// Luminaire 1 of the project is the bare lamp. From its position one ray is traced for every
// C-plane (10-degree steps) and every whole gamma angle; each ray is reflected specularly on the
// optic surfaces (faces and the mini-faces of objects whose use has the bit 0x20, shown) and
// carries the lamp's intensity in its direction, reduced by the reflectance of every surface it
// meets. The intensity of every ray is collected in the table cell of the direction it finally
// leaves in; the table becomes a new luminaire record in the luminaire template (record 0), which
// the catalogue manager shows for saving. The traced paths stay in bpath: the views draw them and
// the project file stores them.
//
// The reflectance of an optic surface is what its dialog stores for the gloss factor: a face's
// colDN in whole percent, an object's cDN as the fraction times 21474836.47; both are held to 0..1.
#pragma once

#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>

class Progress;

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
inline constexpr int kRayHops = 20;    // the emission and at most 19 reflections

// The traced rays: kRayPlanes blocks of kRayGammas records; null when there is no simulation.
extern TracedRay **bpath;
// Allocates bpath with zeroed blocks (after freeing any); 1, or 0 with bpath null when memory
// runs out.
int32_t BPath_Allocate();
// Frees bpath and sets it to null.
void BPath_Free();

// What a tracing run did.
enum class OpticStatus {
    kDone,        // every ray traced; bpath holds them
    kNoLuminaire, // the project has no luminaire: nothing done
    kRefused,     // luminaire 1 cannot be the source (refusal names why); nothing changed
    kNoMemory,    // the ray blocks could not be allocated: bpath null
    kCancelled,   // the user stopped: nothing changed (the previous rays stay)
};

// Traces every ray from luminaire 1, reporting to progress after every ray and stopping when it
// asks to. The new rays replace bpath only when all are traced. On kRefused, *refusal (when
// given) is the strings key of the message that says why.
OpticStatus PhotoCalc_Trace(Progress &progress, const char **refusal = nullptr);

// The command: traces in the progress window, then beeps, marks the document changed, refreshes
// the menus and builds the table (PhotoCalc_Fill). A luminaire 1 that cannot be the source is
// refused with a stop alert. Returns PhotoCalc_Fill's result, 1 when there is no luminaire, the
// source is refused or the user stopped, 0 when memory ran out.
int32_t PhotoCalc_Start();

// Follows ray r one hop further: the element hit (above 0) after adding a hop, or 0 when the ray
// leaves without hitting anything, has no hop left, or the model has no optic surface.
int32_t CycleRay(TracedRay *r);

// Builds the new luminaire record in record 0 from bpath (the values in cd per 1000 lamp lumens),
// shows it in the catalogue manager and redraws. 1; 0 when it cannot (no rays, or luminaire 1
// cannot give the lamp data: a stop alert says so; record 0 unchanged).
int32_t PhotoCalc_Fill();

// Adds the intensity of ray (c, g) of bpath, in cd per 1000 lamp lumens of record 0, to cell
// (ci, gi) of record 0's candela table. Indices outside the tables are ignored.
void PhotoCalc_Assign(int32_t c, int32_t g, int32_t ci, int32_t gi);

// The table cell of a ray leaving along v: C-plane index ci (0..35) and gamma index gi
// (0..180); the exit angles in degrees (C 0..360, gamma 0..180) go to exitC and exitGamma. The
// poles (gamma index 0 or 180) are one cell each, in plane 0. false for a zero or non-finite v.
bool PhotoCalc_Cell(const Point3D &v, int32_t *ci, int32_t *gi, float *exitC, float *exitGamma);

// The command that shows the traced rays: does nothing, returns 0.
int32_t PhotoCalc_ViewRay();
