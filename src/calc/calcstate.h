// The shot state of the lighting calculation and the contribution record.
//
// The calculation transfers light from one emitter at a time (a shot) to every receiving point.
// The shot state describes the current emitter (set once per shot by the driver) and the current
// receiving point (set per point by the shooting loop); the transfer, the occlusion tests and the
// glare sums read it. The transfer returns what one emitter gives one receiving point in a
// Contribution record.
//
// The state is one record, TheShot; its fields are also reachable under their own names (PTST,
// ELEN ...), which refer into TheShot. A worker that handles receivers on its own thread takes a
// copy of the record, sets the receiver fields of its copy and passes it explicitly: the intensity
// and occlusion queries read no shot field behind the caller's back (intensity.h, occlusion.h).
//
// Units: lengths in centimetres at calculation scale, illuminance lux, luminance cd/m2, angles
// radians unless a field says otherwise.
#pragma once

#include "elementi/objects.h"
#include "fGraf3D/3d.h"
#include "fGraf3D/3dSystems.h"
#include "support/colour.h"

#include <cstdint>

// What emits in a shot; the second argument of the shooting and transfer operations is an index
// whose meaning depends on the kind.
enum EmitterKind : int32_t {
    kEmitHoleCell = 0, // a face cell inside a glazed hole (daylight); index: the hole
    kEmitSky = 1,      // a sky patch; index 0
    kEmitSun = 2,      // the sun; index 0
    kEmitSorg = 3,     // a luminaire or one of its mirrored copies; index: the luminaire
    kEmitFaceCell = 4, // a face cell re-emitting reflected light; index: its cell
    kEmitMini = 5,     // a mini-face re-emitting reflected light; index: its up-side grid index
};

// Face uses as the calculation treats them (FACE.user; for an object the low 16 bits of its user
// word, sign-extended). Only use 0 re-emits in reflection passes; any other positive use that is
// not listed receives like kUseTranslucent.
inline constexpr int32_t kUseReflecting = 0;   // plane illuminance on the side facing the emitter
inline constexpr int32_t kUseGridUp = 1;       // calculation grid measuring on its up side
inline constexpr int32_t kUseGridDown = 2;     // calculation grid measuring on its down side
inline constexpr int32_t kUsePlayingField = 4; // like use 0, but does not re-emit
inline constexpr int32_t kUseRoadC1 = 8;       // road surface with reflection table C1
inline constexpr int32_t kUseRoadC2 = 16;      // road surface with reflection table C2
inline constexpr int32_t kUseMirror = 32;      // mirror
inline constexpr int32_t kUseTranslucent = 64; // translucent: receives nothing, lets light through

// The use of an object: the low 16 bits of its user word, sign-extended.
inline int32_t ObjtUse(const OBJT &o) {
    return static_cast<int16_t>(static_cast<uint32_t>(o.user) & 0xFFFFu);
}

// How the pass bookkeeping folds an element's grid entries.
enum class RefillKind { kOrdinary, kCalcGrid, kRoad };
// Faces: uses 8 and 16 are roads, 1 and 2 calculation grids, every other use ordinary.
RefillKind FaceRefillKind(int32_t use);
// Objects are never roads: use 0 is ordinary, every other use a calculation grid.
RefillKind ObjtRefillKind(int32_t use);

// Values of a Contribution. 0..2 always hold the colour, scaled so that its luminance is the
// illuminance E on the receiving plane; the others depend on the receiving element.
inline constexpr int kContributionValues = 15;
// Calculation grids (face use 1 or 2, object with a use).
inline constexpr int kCtbVxPlus = 3;      // vertical illuminance facing +X of the receiving frame
inline constexpr int kCtbSxPlus = 4;      // semicylindrical illuminance facing +X
inline constexpr int kCtbGlareSum = 5;    // glare term of luminaires (CalcCGIsum); roads: not stored
inline constexpr int kCtbVyPlus = 6;      // vertical illuminance facing +Y
inline constexpr int kCtbVxMinus = 7;     // vertical illuminance facing -X
inline constexpr int kCtbVyMinus = 8;     // vertical illuminance facing -Y
inline constexpr int kCtbVeil = 9;        // glare-rating veiling term E x theta^-2 (theta in degrees)
inline constexpr int kCtbObserver = 10;   // observer illuminance on a plane facing camera 1
inline constexpr int kCtbReflectedL = 12; // reflected-luminance term (re-emitting emitters only)
inline constexpr int kCtbCrfBack = 13;    // contrast-rendering background term
inline constexpr int kCtbCrfTask = 14;    // contrast-rendering task term
// Road faces (use 8 or 16): value 3 the luminance for the standard view, value 5 + k the luminance
// seen by camera k = 1..6.
inline constexpr int kCtbRoadStandard = 3;
inline constexpr int kCtbRoadCamera0 = 5;

struct Contribution {
    float v[kContributionValues];
};
static_assert(sizeof(Contribution) == 60);

// The shot state. Emitter fields are set once per shot; receiver fields per receiving point.
struct ShotState {
    Point3D PTST;       // emitter point
    Point3D PTEN;       // current receiving point
    Sys3D UCST;         // frame of the emitter (face, mini-face, luminaire or mirrored copy)
    Sys3D UCEN;         // frame of the receiving face or mini-face (the transfer may move its origin)
    int32_t ELST;       // emitting element: face, or NFace + mini-face; a hole cell's owner face; 0 else
    int32_t ELEN;       // receiving element, numbered the same way
    float SUST;         // area of the emitting cell or mini-face, cm2; for a sky patch its share
                        // of the horizontal illuminance of the whole sky
    float SUEN;         // diagonal, then area, of the receiving cell or mini-face
    float RAGG[16];     // [0..12] the sun frame while the sun shoots; [6..8] the unit ray direction
                        // from the receiving point towards the emitter; while a sky patch shoots,
                        // [0..5] and [9..14] its light in slices (kSkySliceWords)
    CGDC COUP;          // colour leaving the emitter's up side (the only colour of sources)
    CGDC CODN;          // colour leaving the emitter's down side
    float DIST;         // emitter to receiving point, never below 1
    float iDIS;         // 1 / DIST
    float iDIS2;        // 1 / DIST^2
    float E_UP;         // intensity term of a re-emitter's up side
    float E_DN;         // the same for its down side
    float Q0EN;         // q0 of the receiving road face over the standard q0 of its table
    float Dist4Elst;    // near-field size of the emitter
    float Dist4Elen;    // near-field size of the receiving element
    float Dist4Sorg;    // below this distance a luminaire's body is sampled point by point
    float Num_4Sorg[7]; // [0..2] half extents of the body's sample grid along its x, y, z, cm
    float Mult4Sorg;    // weight of one body sample
    int32_t skipVeil;   // 1 while the shot's contributions need no glare-rating veiling term
                        // (value 9), which only the direct component stores
};

// The calculation driver's shot state.
extern ShotState TheShot;

// The fields of TheShot under their own names.
inline Point3D &PTST = TheShot.PTST;
inline Point3D &PTEN = TheShot.PTEN;
inline Sys3D &UCST = TheShot.UCST;
inline Sys3D &UCEN = TheShot.UCEN;
inline int32_t &ELST = TheShot.ELST;
inline int32_t &ELEN = TheShot.ELEN;
inline float &SUST = TheShot.SUST;
inline float &SUEN = TheShot.SUEN;
inline float (&RAGG)[16] = TheShot.RAGG;
inline CGDC &COUP = TheShot.COUP;
inline CGDC &CODN = TheShot.CODN;
inline float &DIST = TheShot.DIST;
inline float &iDIS = TheShot.iDIS;
inline float &iDIS2 = TheShot.iDIS2;
inline float &E_UP = TheShot.E_UP;
inline float &E_DN = TheShot.E_DN;
inline float &Q0EN = TheShot.Q0EN;
inline float &Dist4Elst = TheShot.Dist4Elst;
inline float &Dist4Elen = TheShot.Dist4Elen;
inline float &Dist4Sorg = TheShot.Dist4Sorg;
inline float (&Num_4Sorg)[7] = TheShot.Num_4Sorg;
inline float &Mult4Sorg = TheShot.Mult4Sorg;

// Index of the first word of the ray direction in RAGG.
inline constexpr int kRaggRay = 6;

// A sky patch carries its light as kSkySlices vectors: for each slice of its azimuth cell, the
// integral over it of the sky's relative luminance times the patch's weight times the unit
// direction (x, y, z), as a share of the illuminance the whole sky gives a horizontal plane. A
// plane of normal n facing the patch takes the sum of n . v over the slices where it is positive.
// Each vector takes the three RAGG words from kSkySliceWords[k].
inline constexpr int kSkySlices = 4;
inline constexpr int kSkySliceWords[kSkySlices] = {0, 3, 9, 12};

// The ray direction of a shot state (RAGG words 6..8).
inline Point3D ShotRay(const ShotState &s) {
    return Point3D{s.RAGG[kRaggRay], s.RAGG[kRaggRay + 1], s.RAGG[kRaggRay + 2]};
}
// Sets the ray direction words.
inline void SetShotRay(ShotState *s, const Point3D &d) {
    s->RAGG[kRaggRay] = d.x;
    s->RAGG[kRaggRay + 1] = d.y;
    s->RAGG[kRaggRay + 2] = d.z;
}

// The colour of palette entry index (held to 0..255) as the calculation takes it: its 16-bit
// channels times 1.5259e-5 (RGB2CGDC).
CGDC PaletteCGDC(int32_t index);

// The frame s moved to origin p (axes kept, plane constant recomputed).
inline Sys3D FrameAt(const Sys3D &s, const Point3D &p) {
    Sys3D f = s;
    f.OX = p.x;
    f.OY = p.y;
    f.OZ = p.z;
    UcsAllign(&f);
    return f;
}

// Sets DIST to the distance, held at 1 cm at least (two points closer than 1 cm are 1 cm apart,
// never 0), and iDIS, iDIS2 from it. A distance that is not a number counts as 1 cm.
inline void SetShotDistance(ShotState *s, float distance) {
    // Written so that NaN fails the comparison and takes the floor as well.
    s->DIST = distance >= 1.0f ? distance : 1.0f;
    s->iDIS = 1.0f / s->DIST;
    s->iDIS2 = s->iDIS * s->iDIS;
}

// A shot state with no emitter: zeroes, identity frames, Dist4Elst and Dist4Elen the largest
// float, DIST 1.
void ShotState_Reset();
