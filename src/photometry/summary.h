// The photometric summary of a luminaire: zonal flux in 10-degree zones, cumulative fluxes of the
// lower and upper hemispheres, light output ratio, CIE flux class and the table of utilisation
// factors by the IES zonal-cavity method for 11 room indexes and 12 reflectance combinations.
// The summary is computed from the candela table of a SORG and is never stored in files.
#pragma once

#include "photometry/sorg.h"

#include <cstdint>

inline constexpr int kZones = 18;           // 10-degree zones, 0..8 downward, 9..17 upward
inline constexpr int kCumulativeFluxes = 9; // 0-30, 0-40, 0-60, 0-90, 90-120, 90-130, 90-150, 90-180, 0-180
inline constexpr int kRoomIndexes = 11;     // rows of the utilisation-factor table
inline constexpr int kReflectanceSets = 12; // columns of the utilisation-factor table
inline constexpr int kUFColumnsStored = 18; // row width of the table as held (columns 12..17 unused)

// Index of each cumulative flux in PhotometricSummary::cumFlux and the percentage arrays.
enum CumulativeZone : int {
    kCum0to30 = 0,
    kCum0to40 = 1,
    kCum0to60 = 2,
    kCum0to90 = 3,
    kCum90to120 = 4,
    kCum90to130 = 5,
    kCum90to150 = 6,
    kCum90to180 = 7,
    kCum0to180 = 8,
};

// CIE flux classes by the share of light going upward.
enum CIEFluxClass : int32_t {
    kCIEDirect = 0,
    kCIESemiDirect = 1,
    kCIEGeneralDiffuse = 2,
    kCIESemiIndirect = 3,
    kCIEIndirect = 4,
};

struct PhotometricSummary {
    float zoneFlux[kZones];                     // lm in zone z: gamma 10z .. 10z+10 degrees
    float cumFlux[kCumulativeFluxes];           // lm, see CumulativeZone
    float pctLampFlux[kCumulativeFluxes];       // cumulative flux x 100 / lamp flux
    float pctLumFlux[kCumulativeFluxes];        // cumulative flux x 100 / luminaire flux
    double efficiency;                          // light output ratio, percent
    double lampFlux;                            // Lnum x lumen, lm
    int32_t cieClass;                           // CIEFluxClass; the text is the key "CIEtype%ld"
    int32_t uf[kRoomIndexes][kUFColumnsStored]; // utilisation factor x 100, truncated
};

// Zonal-cavity constants of the downward zones n = 0..8 (dimensionless).
extern const double IE_A[9];
extern const double IE_B[9];
// Cosine of 5k degrees, k = 0..36, rounded to six decimals (the published zone boundaries; the
// zonal flux itself integrates the whole table, see Sorg_CalcData).
extern const double IE_Cosine[37];
// Room indexes of the table rows.
extern const float rI[kRoomIndexes];
// Ceiling-cavity, wall and floor-cavity reflectances of the table columns (fractions).
extern const float Cr[kReflectanceSets];
extern const float Wr[kReflectanceSets];
extern const float Fr[kReflectanceSets];

// Fills every field of the summary from the record's candela table, Lnum and lumen, then the
// utilisation-factor table; returns 1. Each zone's flux integrates the whole one-degree table
// over the zone and over the C-planes (the intensity linear between table values), in double. A record
// without a candela table gives a summary of zeros. Where a figure has no meaning (no lamp flux, or no
// luminaire flux) it is 0, and a luminaire that emits nothing is given the class kCIEDirect.
int Sorg_CalcData(const SORG *s, PhotometricSummary *p);
// Fills the utilisation-factor table from the zonal flux and lamp flux already in the summary.
void Sorg_CalcCU_Array(PhotometricSummary *p);
// Utilisation factor (a fraction) for room index RI and the wall, ceiling-cavity and
// floor-cavity reflectances (fractions). 0 when a reflectance exceeds 0.999, when the room index
// is not above 0, or when the summary has no lamp flux.
float Sorg_CalcCU(const PhotometricSummary *p, double RI, double rw, double rcc, double rfc);
