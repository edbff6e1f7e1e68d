// Transfer of light from one emitter to one receiving point: the illuminance E that a hole cell, a
// sky patch, the sun, a luminaire or a re-emitting face cell or mini-face gives the receiving
// plane, the colour of that light, and for calculation grids and road surfaces the other values
// of the Contribution record (vertical, semicylindrical and observer illuminances, the glare
// terms, the contrast-rendering terms and the road luminances of the reflection tables). It also
// holds the near-field test CheckElementDimension, which subdivides an emitter or a receiver that
// lies closer than its own size.
//
// The shooting loop (shoot.h) calls CalcRadiosity once per receiving point, or once per emitter
// sample. The forms taking a ShotState and a VisQuery work on the caller's own copies, so worker
// threads may run them concurrently on a model that nothing changes meanwhile; the forms without
// them work on the driver's shot state TheShot.
#pragma once

#include "calc/calcstate.h"
#include "calc/occlusion.h"

#include <cstdint>

// ---- Tables ----

// Road reflection tables: reduced luminance coefficients r x 10^4, table 0 the CIE surface C1
// (face use 8, standard q0 0.10), table 1 C2 (every other road use, standard q0 0.07). Rows by
// tan gamma (clrG), columns by beta in degrees (clrB).
inline constexpr int kRoadRows = 29;
inline constexpr int kRoadColumns = 20;
extern const float crl[2][kRoadRows][kRoadColumns];
extern const float clrG[kRoadRows];
extern const float clrB[kRoadColumns];

// Contrast rendering: luminance factors of the reference background and task, rows by azimuth
// (kCrfAzimuth, degrees), columns by incidence (kCrfDelta, degrees).
inline constexpr int kCrfRows = 8;
inline constexpr int kCrfColumns = 16;
extern const int32_t kCrfDelta[kCrfColumns];
extern const int32_t kCrfAzimuth[kCrfRows];
extern const float kCrfBackground[kCrfRows][kCrfColumns];
extern const float kCrfTask[kCrfRows][kCrfColumns];
// The tables' own factor from radians to degrees, and their largest incidence, degrees.
inline constexpr float kRadToDegCrf = 57.29578f;
inline constexpr float kCrfMaxDelta = 80.0f;

// Candela over square centimetres to lux.
inline constexpr float kCdPerCm2ToLux = 10000.0f;

// The largest number of body samples along one axis of a luminaire's luminous body (each side of
// its centre): a body that would need more is sampled at a coarser step that still spans it.
inline constexpr int32_t kMaxBodySamplesPerSide = 16;

// ---- The near-field test ----

// Whether element (a face number, or NFace + a mini-face number) is to be subdivided for a
// transfer over distance when its near-field size is size: only when distance < size, size is
// not the largest float and near-field sampling is on (Calc_controllaDimensioni). Then 8 x 8
// samples of weight 1/64 when distance < size / 2, else 4 x 4 of weight 1/16, over the cell of a
// face (centred on its point) or the extent of a mini-face in its own frame (not sampled when
// either extent is below 2 cm). xRange and yRange receive (first, last, step) with the samples at
// the centres of the sub-cells; without sampling both are (0, 0, 1) and weight 1. Returns 1 when
// sampled, else 0.
int32_t CheckElementDimension(int32_t element, float distance, float size, float xRange[3], float yRange[3],
                              float *weight);

// ---- The near field of a re-emitting surface ----

// A receiving point near a re-emitting face cell or mini-face (within its near-field size, the
// diagonal, of its point) takes the emitter's light by the exact integral over the emitter's
// outline instead of by samples when its distance from the emitter's plane is below
// kExactNearShare of that size, or below kExactNearShareSmaller of it when the receiving element is
// clearly smaller than the emitter (its near-field size below kSmallerReceiver of the emitter's).
// There the samples (an eighth of the cell apart, and the receiving point's sub-cells all seen
// from the emitter's centre as if the whole cell lay there) cannot stand for a surface that fills
// much of the point's view: a grid a few centimetres in front of a wall read several times what
// the wall can give, or almost nothing, from cell to cell. Farther from the plane the sampled
// transfer stays: cells of about one size meeting at a corner, whose centres lie half a cell
// (over a third of the diagonal) from each other's plane, get close to the exact figure from it
// (within about 1 % for cells of 25 cm), and cells facing each other across a room are far. Only
// the part of the outline in front of the side of the receiving plane being calculated lights the
// point (a wall cell that a work plane crosses lights it from above the plane alone); a surface
// that re-emits takes the average over its cell or mini-face, so that what the surfaces of a closed
// room receive from such an emitter is all that it sends.
inline constexpr float kExactNearShare = 0.25f;
inline constexpr float kExactNearShareSmaller = 0.5f;
inline constexpr float kSmallerReceiver = 0.85f;

// Whether the transfer from re-emitter kind (kEmitFaceCell or kEmitMini, else false) of shot state
// s to its receiving point PTEN is taken over the emitter's outline: near-field sampling on, PTEN
// nearer than Dist4Elst to PTST and nearer to the emitter's plane than kExactNearShare x
// Dist4Elst (kExactNearShareSmaller x Dist4Elst when Dist4Elen is below kSmallerReceiver x
// Dist4Elst), and the emitter has an outline (a face cell of a size, a mini-face of 3 or 4
// vertices).
bool NearFieldExact(const ShotState &s, int32_t kind);

// The illuminance at point q on a plane of unit normal n from the planar polygon of n points
// (3..8), a uniform diffuse emitter of luminance 1, by the contour integral over its outline: half
// the sum over its edges of the angle each edge subtends at q times the normal of the plane
// through q and the edge, taken along n. Only the part of the polygon in front of the receiving
// plane (on the side n points to) lights it: the outline is clipped at that plane first. *vector,
// when not null, receives the irradiance vector of the whole polygon, pointing from q towards it:
// its length is what a plane facing it would receive. pi for a polygon filling the half-space in
// front of the plane, 0 for one wholly behind it.
double DiffusePolygonIlluminance(const Point3D *polygon, int32_t n, const Point3D &q, const Point3D &normal,
                                 Point3D *vector);

// ---- The transfer ----

// The side of plane (a frame's Z axis and plane constant) on which emitter kind at point p lies,
// as the shooting loop accumulates its light and the transfer takes it: 1 in front, -1 behind, 0
// in the plane. A luminaire (or a mirrored copy) is taken by the sign of its exact distance: one
// mounted half a centimetre below a ceiling lights the room below it whichever way the ceiling's
// normal points. Any other emitter within kEmitterSideTolerance of the plane lies in it.
inline constexpr float kEmitterSideTolerance = 1.0f;
int32_t EmitterSide(int32_t kind, const Point3D &p, const Sys3D &plane);

// Sky luminance distribution F of the direction d (unit vector towards the sky): SkyModel 0
// |(1 + 2 sin e) x 0.3333| with e the elevation; any other model |(1 + 2 sin phi)(1 + 0.3 cos e
// cos phi)| with phi the azimuth from the world X axis.
float SkyLuminanceFactor(const Point3D &d);
// The same in double for sky model `model` (0, or any other) at elevation e and azimuth phi,
// radians.
double SkyLuminanceFactor(int32_t model, double e, double phi);

// What an unobstructed horizontal plane receives from a sky whose luminance is F: the integral of
// F x sin(elevation) over the sky hemisphere, steradians. Integrated numerically once per model
// (0, or any other).
double SkyHorizontalIntegral(int32_t model);

// The sky's luminance towards d (a unit vector) per lux of the illuminance the unobstructed sky
// gives a horizontal plane, 1/sr: F(d) of SkyModel over its SkyHorizontalIntegral. The sky's
// luminance in cd/m2 is this times powSky x effSky, so that an unobstructed horizontal plane
// receives exactly powSky x effSky, the diffuse illuminance the site gives, under either model.
float SkyRelativeLuminance(const Point3D &d);

// Fills the cleared contribution c with what emitter (kind, index) gives the receiving point of s
// (PTEN, its element ELEN and frame UCEN, Dist4Elen; DIST, iDIS, iDIS2 and the ray as the shooting
// loop left them). user is CheckUser's classification of the receiving element (0 ordinary, 1
// measuring, -1 user terms only), use its face use. The receiving point is subdivided when it lies
// in the near field; the segment is tested for occlusion (q is the caller's occlusion state)
// unless NoShadows is set, clear says that the caller has shown it to be free, or q.known gives what
// an earlier query found of it (free or stopped, for every ray). The sub-cells of
// a subdivided receiving point are seen from PTST, whatever sample of the emitter the caller is at.
// A daylight hole cell gives the sky component of the sky it shows: the sky luminance times its
// area, the cosines at the opening and at the receiving plane and the hole's transmission, over
// the distance squared.
void CalcRadiosity(ShotState &s, VisQuery &q, int32_t kind, int32_t index, int32_t user, int32_t use,
                   Contribution *c, bool clear = false);
// The same on the driver's shot state.
void CalcRadiosity(int32_t kind, int32_t index, int32_t user, int32_t use, Contribution *c);

// Values 3..11 of c for a calculation grid or a road face at point P receiving E (and, from a
// luminaire, intensity I): grids the vertical illuminances facing +X, +Y, -X, -Y of the receiving
// frame, the semicylindrical illuminance facing +X, the glare-rating veiling term E x theta^-2
// (theta the emitter's elevation above the grid plane in degrees, held at kVeilMinElevation at
// least) and the observer illuminance towards camera 1; roads the luminance for the standard view
// and for each camera on the road's -X side, from the reflection tables (nothing from an emitter
// that is not above the road plane).
void CalcRadiosity_user(const ShotState &s, const Point3D &P, int32_t use, float I, float E, Contribution *c);
void CalcRadiosity_user(const Point3D *P, int32_t use, float I, float E, Contribution *c);

// The smallest elevation of an emitter above a grid plane that the veiling term takes, degrees:
// the lower end of the glare angle of the veiling-luminance formula; an emitter lower down (or in
// the plane, where the term would divide by zero) is taken at this elevation.
inline constexpr float kVeilMinElevation = 1.5f;

// Values 13 and 14 of c: the luminance of c's colour times the luminance factors of the reference
// background and task for the emitter point seen from the receiving point in frame; both 1 when
// the emitter lies outside the tables' zone.
void CalcCRF(Contribution *c, const Sys3D *frame, const Point3D *emitterPt, const Point3D *receivingPt);

// The reduced luminance coefficient of road use (8: table C1, any other: C2) at gamma and beta
// (degrees), in units of 10^-4, times q0en (the receiving road's q0 over the table's standard).
float CoefficienteRidottoDiLuminanza(int32_t use, float gammaDeg, float betaDeg, float q0en);
// The same with the driver's Q0EN.
float CoefficienteRidottoDiLuminanza(int32_t use, float gammaDeg, float betaDeg);
