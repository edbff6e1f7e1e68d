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

// ---- The transfer ----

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
// unless NoShadows is set or clear says that the caller has shown it to be free. The sub-cells of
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
