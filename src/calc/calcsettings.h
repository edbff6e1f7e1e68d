// Settings and run state of the lighting calculation: how many passes exist and are wanted, the
// exitance threshold of the reflection passes, the source groups, the precisions, the sky model,
// the luminaire influence limit, the switches of the settings dialog, the graphic scale and the
// layer mask of the direct component. The calculate command reads and updates them, the settings
// and luminance-threshold dialogs edit them, and the project file stores the saved ones.
//
// NReflex (passes completed, 0 = no results) is declared with the result grids (resultgrids.h),
// whose discard resets it; the obstacle memory and the occlusion boxes are declared with the
// occlusion tests (occlusion.h).
//
// Beside them, the start-up values that other parts of the calculation read: the glare-rating
// multiplier and the average luminance coefficients of the road reflection tables (the driver's age
// of road glare is declared with the road glare, roadglare.h; the traced rays of the optic
// simulation with the simulation, photocalc.h).
#pragma once

#include "calc/photocalc.h" // the traced rays (bpath)
#include "fGraf3D/3d.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>

// Source groups, SorgON words.
inline constexpr int kSorgONDaylight = 0;   // daylight through glazed holes
inline constexpr int kSorgONSky = 1;        // sky patches
inline constexpr int kSorgONSun = 2;        // the sun
inline constexpr int kSorgONLuminaires = 3; // the placed luminaires
// SorgON word 4, stored with the project: 1 when the results cover only part of the model (a
// calculation ran with faces or objects selected, which alone received its light), 0 or any
// other value when they cover the whole model.
inline constexpr int kSorgONPartial = 4;
// Values of a SorgON word.
inline constexpr int32_t kSourceAbsent = 0;
inline constexpr int32_t kSourceOff = 1;
inline constexpr int32_t kSourceOn = 2;

// Bins of the exitance histogram of the luminance-threshold dialog (LuminF holds one more).
inline constexpr int kLuminBins = 64;

// The influence limit that means "unlimited".
inline constexpr float kRmaxUnlimited = FLT_MAX;

extern int32_t MaxNReflex;   // on entry the reflection passes requested; then the pass at which to stop
extern double Lmin;          // exitance threshold of the reflection passes (the dialog shows x 0.0001)
extern int32_t TresholdOK;   // some re-emitter exceeded Lmin since the pass loop started
extern float PMaxResid;      // largest unshot share of the last residual check
extern int32_t SorgON[10];   // source groups [0..3] (kSorgON*): 0 absent, 1 off, 2 on; [4] partial
                             // results (kSorgONPartial); [5..9] stored only
extern int32_t Prec4Sorg[5]; // [0]: luminaire body precision 0..2 (0 point source); the rest stored only
extern float Step4Sorg[3];   // body sample step per precision, cm
extern int32_t precSkyStep;  // sky patch level 0..3
extern int32_t SkyModel;     // sky luminance distribution 0, or 1 for any other value
// Influence limit: a luminaire adds nothing where DIST^2 / (lumen x manut x 1000 x Lnum) > Rmax;
// FLT_MAX is unlimited.
extern float Rmax;
extern float RmaxSpare;                  // the spare word stored after Rmax
extern int32_t NoShadows;                // 1: no occlusion tests
extern int16_t Calc_controllaDimensioni; // near-field sampling of emitters and receivers
extern int16_t Calc_conservaRisultati;   // save the project after a completed calculation
extern int32_t Calc_numeroRiflessioni;   // reflection passes the settings dialog proposes
extern float Calc_sogliaLuminanza;       // threshold the dialog shows while Lmin is 0
extern int32_t Calc_ottimizzaLuminanza;  // derive Lmin from the exitance histogram before every pass
extern float LuminF[kLuminBins + 1];     // exitance histogram buffer of the threshold dialog
extern uint8_t MLyer4calc[32];           // layer mask in force when the direct component was computed

// Graphic scale: the model is multiplied by it for the duration of a calculation. Luminaire
// bodies are drawn scaled by 1 / GScale about their position. The project reader turns a stored 0
// into 1.
extern float GScale;

// The settings dialog's basis for proposing Rmax: over the placed luminaires, the largest squared
// distance from the luminaire to its aiming point per 1000 lamp lumens,
// |Bn0 - Bn1|^2 / (lumen x manut x 1000 x Lnum); 0 without luminaires. Luminaires whose flux
// product is not positive, or whose points are not in the point table, take no part.
float CalcMaxBeamEfficacy();

// Whether the document holds results that cover only part of the model (kSorgONPartial): the
// elements that were not selected hold no light of their own, and are no calculation's figures.
bool CalcResults_Partial();

// The built-in defaults (new project, tests); GScale 1.
void CalcSettings_Reset();

// The pass counts of a document whose results are discarded (an edit, grids that no longer fit
// the model, a file read without its results). While passes were done (NReflex above 0)
// MaxNReflex is the pass at which that calculation stopped, the direct component counting as pass
// 1; with none done it is the request itself. So NReflex becomes 0 and MaxNReflex the request of
// the same calculation run again from the direct component, MaxNReflex - 1 reflection passes
// (never below 0): a project calculated, edited, saved and read back asks for as many passes as it
// was calculated with. Without passes done the request stays. The mark of partial results goes.
void CalcSettings_PassesDiscarded();
// A reader brings the document without results (a file that carries none, or results dropped while
// it was read), after taking the file's pass counts, which a file holds as memory does:
// CalcSettings_PassesDiscarded, so that a project saved after its calculation and read back
// calculates as many passes again.
void CalcSettings_NoResultsRead();

// ---- Glare and road reflection ----

extern float GRmult; // multiplier of the glare rating GR
extern float Qo[8];  // default average luminance coefficients of road surfaces

// Start-up values: GRmult 1, DriverAge 23 (RoadGlare_Reset), no veiling term (Direct_Reset), the q0 of the
// road tables (0.10, 0.07, 0.07), no traced rays.
void CalcStartValues_Reset();
