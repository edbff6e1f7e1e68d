// The CIE utilisation-factor room: the lumen-method estimate of the luminaires a room needs (the
// utilisation factor of one or two luminaire types, their count, installed power and a suggested
// number of rows) and the build of the room with a rows x columns lattice of the two types.
#pragma once

#include "photometry/sorg.h"
#include "photometry/summary.h"
#include "wizards/lattice.h"

#include <cstdint>
#include <string>

// The project's pair of working luminaire records, type A first; the area wizard uses the first.
extern SORG tSor[2];
// Photometric summaries of the two types (block A, block B).
extern PhotometricSummary CIE_pcal[2];

// Lowest mounting height below the room height and working-plane height below the mounting
// height the estimate moves a typed value to, m.
inline constexpr double kCIEPlaneBelowLuminaires = 0.05;

struct CIEInput {
    float L, W, H;    // room length, width, height, m
    float hl, hw;     // mounting and working-plane heights, m
    float lux;        // target illuminance E, lx
    float rc, rw, rf; // ceiling, wall and floor reflectances, 0..1
};

struct CIEEstimate {
    bool valid;       // false: "N.D." (no effective height, or no utilisation)
    bool hlCorrected; // the mounting height was above the room: moved to the room height
    bool hwCorrected; // the working plane was not below the luminaires: moved 5 cm below
    float hl, hw;     // the heights used, m
    float roomIndex;  // RI
    float util;       // mean utilisation factor, percent (50 (UA + UB))
    double count;     // luminaires needed
    double power;     // installed power, W
    int32_t rows;     // suggested rows, at least 1 when a luminaire is needed
};

// The estimate for the room with types a, b (summaries pa, pb). The room index takes the height
// of the luminaires above the working plane less the ceiling void, (hl - hw) - (H - hl); when that
// is not above 0 there is no estimate (valid false) instead of a division by zero or a negative
// index.
CIEEstimate CIE_Estimate(const CIEInput &in, const SORG &a, const PhotometricSummary &pa, const SORG &b,
                         const PhotometricSummary &pb);

// Whether the lattice of count luminaires in rows rows of the pair tSor can be placed in a model
// that holds inUse points: not more rows than luminaires, and every placement's points within
// the model's limit. false with the reason (what the lattice needs, what fits) in *why.
bool CIE_CheckLattice(int32_t count, int32_t rows, int64_t inUse, std::string *why);

// Builds the room of the room globals (RoomDim, RoomUSH, RoomCWF, RoomShape, RoomGrid) with count
// luminaires in rows rows of the pair tSor, on an empty model. The lattice: Wizard_Lattice with the
// rounded start. false with *why when the room is refused (nothing built), when the lattice is
// refused (CIE_CheckLattice with the points of the room, checked once the room stands and before
// any luminaire is placed) or when a placement fails: the model is then left empty.
bool CIE_Build(int32_t count, int32_t rows, std::string *why);

// Palette entry of type B's aiming colour when the two types differ.
inline constexpr int32_t kCIETypeBColour = 235;
