// Result statistics: the running record of a set of result cells of one surface (ResultArray),
// the rule that says which cells of a face count, and the figures that the result table, the
// probe, the road results, the report and the headless command show from a filled record (means,
// minima, maxima, uniformities, glare indices, road luminances, daylight factor). Every shown
// statistic comes from here, so no two outputs disagree.
//
// Use: ResetResultArray once with the surface's face use; ResultValue_Set once per counted cell
// with the same use, counting the cells; DeriveResultFigures with that count. Or, for a whole face
// or object, EvaluateSurfaceResults, which does all three.
#pragma once

#include "support/colour.h"

#include <cstdint>
#include <optional>

// Ten colours whose meaning follows the face use (slot: calculation grid / road / ordinary):
//  [0] sum of Lux0 + Lux1 / sum of Lux0 / sum of Lux0
//  [1] sums of Vx+ direct (r), Vx+ indirect (g), Sx+ (b) / sum of Lux1 / sum of Lux1
//  [2] r minimum, g maximum of the cell illuminance (every use)
//  [3] r minimum, g maximum of Vx+ / r sum, g minimum, b maximum of the standard-view luminance
//  [4] r minimum, g maximum of Sx+ / the same for observer camera 1
//  [5] sums of CGI (r), UGR (g), CRF (b) / observer 2
//  [6] sums of Vy+ (r), Vx- (g), Vy- (b) / observer 3
//  [7] sum of Eo (r), count of cells with a CRF (g) / observer 4
//  [8], [9] - / observers 5 and 6
// A minimum or maximum holds kStatUnsetMin or kStatUnsetMax until a cell sets it: a value of 0 is
// a value like any other. The observer slots of cameras that do not exist stay 0.
// The channels are double: summed in float, the sums of a large set of cells drift far enough that
// a mean could exceed the largest cell (1479 cells of 10077.53 lx averaged 10077.72 lx).
struct ResultSlot {
    double r, g, b;
};
struct ResultArray {
    ResultSlot slot[10];
    ResultSlot &operator[](int i) { return slot[i]; }
    const ResultSlot &operator[](int i) const { return slot[i]; }
};
static_assert(sizeof(ResultArray) == 240);

inline constexpr float kStatUnsetMin = 3.4028235e38f;
inline constexpr float kStatUnsetMax = -3.4028235e38f;

// Prepares stats for a surface of face use `use`.
void ResetResultArray(int32_t use, ResultArray *stats);

// Adds one cell: cell is the up-side index of the cell or mini-face; sideOffset (0 up,
// FaceMaskDim + NMini down) is read only for ordinary surfaces (calculation grids and road
// surfaces take their spare channels from the down side themselves). value receives the cell's
// light, Lux0 + Lux1 of the entry read. A cell outside the grids adds nothing (value 0).
void ResultValue_Set(int32_t use, int32_t cell, int32_t sideOffset, CGDC *value, ResultArray *stats);

// Which face cells count, by their FaceMask code: 3, 6, 7 and 9..15 (two corners along an edge,
// three or four corners, the diagonal pair 10); not 0, 1, 2, 4, 5, 8. A cell in hole h (code -h)
// counts under kHoleCellsWhenClosed when the hole is glazed or closed (colour not 0), never under
// kHoleCellsNever. Mini-faces of objects always count (no code).
enum HoleCellRule : int32_t {
    kHoleCellsNever = 0,      // road results
    kHoleCellsWhenClosed = 1, // the probe and the surface statistics
};
int32_t ResultCellCounts(int32_t code, HoleCellRule holes);

// A figure, or nothing when it cannot be computed (no cells, a divisor that is not above 0 where
// the figure has no meaning then, a value that is not a finite number).
using ResultFigure = std::optional<float>;

// Road luminance figures of the standard view (index 0) or of one observer camera; cd/m2 times
// resultMULT (divide by mq2unit to show them in imperial units). Ratios in percent.
struct RoadFigures {
    ResultFigure Lm, Lmin, Lmax;
    ResultFigure minOverMean, minOverMax, meanOverMax;
};

struct ResultFigures {
    int32_t use = 0;
    int32_t cells = 0;                                 // cells counted
    CGDC meanColour{0, 0, 0};                          // mean light as a colour
    ResultFigure Em, Emin, Emax;                       // illuminance, times resultMULT
    ResultFigure minOverMean, minOverMax, meanOverMax; // illuminance ratios, percent
    ResultFigure share[3];                             // colour shares of the mean light, percent
    // Calculation grids.
    ResultFigure VxPlus, SxPlus, VyPlus, VxMinus, VyMinus, Eo; // means, times resultMULT
    ResultFigure VxMinOverMax, SxMinOverMax, EmOverVx;         // percent
    ResultFigure CGI, UGR, CRF;                                // means
    // Road surfaces: [0] the standard view, [k] observer camera k (k <= NCamr).
    RoadFigures road[7];
    // Ordinary surfaces: luminance rho / pi x Em, Emin, Emax.
    ResultFigure L, Lmin, Lmax;
    // Daylight factor, percent: while neither sun nor luminaires were on in the calculation and
    // the sky gives light at the site's hour.
    ResultFigure daylightFactor;
};

// The figures of a record filled with n cells of a surface of face use `use`; reflectance is that
// of the evaluated side (PaletteReflectance of its palette colour). Returns n; with n < 1 every
// figure is absent.
int32_t DeriveResultFigures(int32_t use, const ResultArray *stats, int32_t n, float reflectance,
                            ResultFigures *out);

// The figures of a whole surface: kind 1 a face (its counting cells, holes by `holes`), kind 4 an
// object (all its mini-faces), side 0 up or 1 down (read by ordinary surfaces); the UGR of a grid
// face is that of observers on it, whatever is selected. Returns the cells counted: 0 without
// results, for an element that does not exist or whose grid does not lie in the result grids.
int32_t EvaluateSurfaceResults(int32_t kind, int32_t element, int32_t side, HoleCellRule holes,
                               ResultFigures *out);
