// The direct component: the first pass of a calculation, the light that reaches every receiving
// point straight from the sun, from the sky in patches, from the sky through the cells of open and
// glazed openings (daylight), and from every lit luminaire with its mirrored copies. It starts
// from empty result grids, shoots the source groups that are on, folds the pass and derives the
// environment term of the sports glare rating. The calculate command calls it when no result
// exists; the road and tunnel optimisations call it for each candidate layout.
#pragma once

#include "calc/shoot.h"
#include "fGraf3D/3d.h"
#include "photometry/sorg.h"

#include <cstdint>
#include <vector>

// Sky patch steps per level (precSkyStep 0..3), radians: azimuth and elevation.
extern const float aSkyStep[4];
extern const float zSkyStep[4];

// The veiling-luminance term of the sports glare rating: 1 / Lve^0.9, with Lve = 0.035 x the
// reflectance of the playing field (the last face of use 4) x its mean direct illuminance / pi;
// 0 without a playing field. Saved with the project.
extern float LumVeloPLAY;

// The frame points of mirror copy k (1, 2, 3) of placement s as the calculation lights it: its
// origin (the mirrored origin of Bucs moved by symbeamP[k - 1]), its aiming point and its
// orientation point (by SorgSymType). Model coordinates, cm.
void SorgCopyFrame(const SORG &s, int32_t k, Point3D *origin, Point3D *aim, Point3D *orientation);

// Computes the direct component. 1 when complete: Lux0, Lux1, Lux2 and LuxU cleared and filled,
// the direct light folded into the unshot light (RefillLux(1)), FaceMask[0] 2, NReflex 1; the
// result words of the cameras cleared; MLyer4calc the layer mask in force. 0 when the user
// stopped (the calculation has then been closed by CalcExit). Needs the result grids (DimVectors),
// the occlusion boxes (FillBoxes) and the sun prepared (PrepareClimate).
int32_t CalDiretta();
// The same, reporting its progress as the given stage of a longer calculation.
int32_t CalDiretta(const ShotStage &stage);

// The emitters of the direct component in shooting order: the sun, the sky patches with the
// zenith last (each with its share of the sky's light in SUST), the cells of every opening whose
// daylight is shot, then each lit luminaire followed by its mirrored copies.
std::vector<ShotEmitter> DirectEmitters();

// Mirror copy k (1..3) of luminaire s: its position (the mirrored origin of Bucs moved by
// symbeamP[k - 1]) and its frame through the mirrored aiming point and a third point (the mirrored
// Bn2 moved by the offset when SorgSymType is 0, else the copy's position moved by the mirrored
// horizontal offset from Bn0 to Bn2), every point scaled by g (the frame's axes do not change).
void SorgCopyFrame(const SORG &s, int32_t k, float g, Point3D *position, Sys3D *frame);

// No veiling term (new document, tests).
void Direct_Reset();
