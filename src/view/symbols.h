// Symbols drawn over the model: the axes icon of the plan drawing (DrawGlobalUCS), the direction
// of the sun (DrawSun3D) and the traced ray paths of the luminaire optic simulation
// (DrawTracedBeam), with the ray-path display filters. The pixel forms draw on the current canvas;
// the qz forms are the vector twins for the PDF copy (the ray paths have none).
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

namespace platform {
class Canvas;
}

// ---- Ray-path display settings (kept in projects) ----

// First gamma index (top), first C-plane index (left), last gamma index (bottom), last C-plane
// index (right), inclusive.
extern Rect beamViewRect;
extern int16_t beamViewStep[2];  // gamma step, C-plane step
extern int32_t beamViewNref;     // fewest reflections (with kBeamMinReflections)
extern int16_t beamViewAngle[2]; // upper and lower bound of the exit angle, degrees
extern int16_t beamViewElem[2];  // element a reflection must lie on; owner of the mini-face
// The flag set. Flag n (0 .. 31) is the bit of value 2^(31 - n), so the stored word means the same
// in either byte order.
extern uint32_t beamViewFlag;

inline constexpr uint32_t kBeamShow = 0x00000001u;           // flag 31: show the ray paths
inline constexpr uint32_t kBeamMinReflections = 0x80000000u; // flag 0: skip rays below beamViewNref
inline constexpr uint32_t kBeamSkipBelowAngle = 0x40000000u; // flag 1: exit angle below beamViewAngle[1]
inline constexpr uint32_t kBeamSkipAboveAngle = 0x20000000u; // flag 2: exit angle above beamViewAngle[0]
inline constexpr uint32_t kBeamOnElement = 0x10000000u;      // flag 3: a reflection on beamViewElem[0]
inline constexpr uint32_t kBeamOnOwner = 0x08000000u;        // flag 4: on a mini-face of beamViewElem[1]
inline constexpr uint32_t kBeamOppositePlane = 0x04000000u;  // flag 5: also the ray of plane c + 18

// ---- The symbols ----

// Axes icon of the plan drawing: the global axes, 40 pixels long at the eye distance, laid into
// the plan frame (the first selected face's plane, else the first selected object's frame, else
// World) at the global origin; an axis seen end-on is left out. Nothing when the origin is out of
// view. The pixel form uses the canvas's current pen and colour.
void DrawGlobalUCS();
void qzDrawGlobalUCS(platform::Canvas &context);

// The sun: a triangle from the global origin to the point 300 cm towards the sun and its foot on
// the ground, with a red dot at that point. Nothing when the sun is down, when results exist that
// were computed without the sun, or when the point is out of view.
void DrawSun3D();
void qzDrawSun3D(platform::Canvas &context);

// The traced ray paths chosen by the filters, one colour per C-plane. Nothing without an optic
// simulation or with kBeamShow clear. Plane and gamma indices outside the simulation, steps below
// 1 and rays whose reflection count lies outside 0 .. 19 draw nothing. Returns 0.
int32_t DrawTracedBeam();

// The start-up filters: every tenth gamma of planes C0 and C180, shown.
void Symbols_Reset();
