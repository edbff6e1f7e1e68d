// Road results: from the cells of a road face (use 8 or 16) the figures of road lighting — mean,
// least and largest illuminance and luminance, overall uniformity Uo and longitudinal uniformity
// Ul for the standard view and for each observer camera, and each observer's threshold increment
// TI — with their report text, the luminance profiles along the road, and the luminance along
// selected lane lines for the result probe. The report writer, the road wizard's sweep, the tunnel
// diagram, the result probe and table, the glare table and the menu enabling call it.
//
// A road's grid rows run along the road (the face's plane x axis, as the road wizard lays it): an
// observer's row is the row nearest to the eye across the road, along the face's plane y axis,
// whatever way the road lies in the world.
//
// Result arrays: index 0 the road as a whole (standard view), index k observer camera k
// (1..NCamr); callers pass room for at least 1 + NCamr entries (7 do for every model).
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Observer cameras a road follows, at most 6.
inline constexpr int32_t kRoadObserversMax = 6;
// Luminaires ExistsRoad lists.
inline constexpr int32_t kRoadListedLuminaires = 5;

// The first face (in table order) of use 8 or 16, or 0; also into *faceOut when given. With list
// (room for 6) given: list[0] the number (at most 5) of luminaires switched on, list[1..] their
// numbers in table order.
int32_t ExistsRoad(int32_t *faceOut, int32_t *list);

// The road figures of face `face`: 1 with every output untouched when nothing can be computed
// (no such face, not a road, a lane width of 0), else 0. Em, Lm, Uo, Ul and TI are result arrays,
// Emin, Emax, Lmin and Lmax single values; any may be null (not wanted). Em and Lm are lux and
// cd/m2 as the grids hold them (before resultMULT); Uo, Ul, TI percent. Ul is the mean over the
// largest luminance of the observer's row (of the middle row for the standard view); Uo the least
// over the mean of all counted cells. A cell of exactly 0 counts as a value. Outputs for which no
// cell was counted keep their values. With TI given, CalGlareTI runs for every camera.
int32_t ResultValue_RoadCalc(int32_t face, float *Em, float *Emin, float *Emax, float *Lm, float *Lmin,
                             float *Lmax, float *Uo, float *Ul, float *TI);

// The cells of road face `face` its road figures count (ResultValue_RoadCalc): their number, and
// into *c0, *r0, *c1, *r1 (when given) the first and last column and row holding one. 0, with
// the bounds untouched, when there are none or the face has no grid in the result grids.
int32_t ResultValue_RoadCells(int32_t face, int32_t *c0, int32_t *r0, int32_t *c1, int32_t *r1);

// The row of road face `face` nearest across the road to the eye of camera `camera` (1..NCamr):
// rows scanned from the last to the first, a strictly nearer row winning (the higher row on a
// tie); 0 when the face has no rows or there is no such camera.
int32_t FaceRowAlignedToCamera(int32_t face, int32_t camera);

// Luminance profiles of the first road face along its columns: profiles[0] the middle row's
// standard-view luminance where the cell is full (code 15), profiles[k] observer k's luminance on
// the observer's row (rows scanned from the first, the lower row winning a tie) where the cell
// counts; 0 elsewhere. Each profile is resized to columns + 1 (index 0 unused). 1 without a road,
// profiles untouched; else 0.
int32_t ResultValue_RoadAxLum(std::vector<float> profiles[kRoadObserversMax + 1]);

// The luminance along one selected lane line (a line of type 3) for the result probe: the line, the
// observer camera whose eye lies nearest to it on screen, and for each observer k = 1..NCamr the
// mean, least and largest luminance (cd/m2 as the grids hold them) of the road cells under it,
// at values[3 (k - 1)], [3 (k - 1) + 1], [3 (k - 1) + 2]; zeros when no cell lies under it.
struct RoadLaneAxis {
    int32_t line = 0;
    int32_t camera = 0;
    std::vector<float> values;
};

// The lane-axis list of road face `face` for the screen rectangle rect (null: every selected lane
// line): one entry, in selection order, per selected lane line whose two ends both project inside
// the rectangle. The cells read are those of the lower of the rows of the line's two ends, between
// the columns of its ends. *count receives the number of selected lane lines. 1 when the list
// holds an entry, else 0 with the list empty.
int32_t ResultValue_GetRectRoadAxis(const Rect *rect, int32_t face, int32_t *count,
                                    std::vector<RoadLaneAxis> *list);

// The report text of the road figures (UTF-8): the illuminance line, the luminance line and one
// line per observer, separated by "\r" (rtf 0) or the RTF paragraph end (rtf non-zero), with no
// line end after the last. The arrays are those of ResultValue_RoadCalc; ratios whose divisor is 0
// show 0. The luminances are shown in the user's units (divided by mq2unit).
void ResultValue_RoadToCString(int32_t face, const float *Em, float Emin, float Emax, const float *Lm,
                               float Lmin, float Lmax, const float *Uo, const float *Ul, const float *TI,
                               std::string *text, int32_t rtf);

// How an illuminance is shown in tables and texts (the road figures, the result table): 0 decimals
// above 10, 1 above 1, else 2.
int RoadIlluminanceDecimals(float v);
