// The display mode of the results and the settings beside it. ModeMap holds three words: the
// colour map (word 0), the isolines (word 1) and the value labels (word 2); words 1 and 2 name the
// quantity they show by one ResultQuantity bit. Every drawer, writer and exporter of results reads
// them; the result display dialog, the coordinate drawer, the tunnel dialog and the OpenGL viewer
// write them. AdjustModeMap removes from words 1 and 2 the quantities a surface cannot have.
//
// The face use of a surface (the `user` of a face, the low 16 bits of an object's `user`) decides
// how its result cells are read: 1 and 2 calculation grids, 8 and 16 road surfaces, any other an
// ordinary reflecting surface.
#pragma once

#include "elementi/objects.h"

#include <cstdint>

// ---- The three words ----

extern uint32_t ModeMap[3];

inline constexpr int kModeMapColour = 0;
inline constexpr int kModeMapIsolines = 1;
inline constexpr int kModeMapLabels = 2;

// Bit 0x1 of each word: its overlay is drawn.
inline constexpr uint32_t kModeMapOn = 0x1;
// Word 0: false colour (clear: true colour); the false colour computed from luminance.
inline constexpr uint32_t kMapFalseColour = 0x2;
inline constexpr uint32_t kMapFromLuminance = 0x4;
// Word 1: the lowest and highest level from the data; logarithmic level spacing.
inline constexpr uint32_t kIsoAutoRange = 0x40000000;
inline constexpr uint32_t kIsoLogarithmic = 0x80000000;

// The quantity bits of words 1 and 2.
enum ResultQuantity : uint32_t {
    kQtyLuminance = 0x2,         // luminance (road surfaces: in the standard view)
    kQtyColourShares = 0x4,      // the cell's colour as three percentages (labels of grids)
    kQtyDaylightFactor = 0x8,    // daylight factor, percent
    kQtyHorizontal = 0x10,       // horizontal illuminance
    kQtyVxPlus = 0x20,           // vertical illuminance towards +x
    kQtyVyPlus = 0x40,           // vertical illuminance towards +y
    kQtyVxMinus = 0x80,          // vertical illuminance towards -x
    kQtyVyMinus = 0x100,         // vertical illuminance towards -y
    kQtySemicylindrical = 0x200, // semicylindrical illuminance towards +x
    kQtyCGI = 0x400,
    kQtyUGR = 0x800,
    kQtyCRF = 0x1000,            // contrast rendering factor
    kQtyGR = 0x2000,             // glare rating
    kQtyTunnel = 0x4000,         // word 1: the tunnel luminance diagram; word 2: no quantity
    kQtyObserverE = 0x8000,      // observer illuminance Eo
    kQtyRoadObserver1 = 0x10000, // road luminance seen by observer camera k: 0x10000 << (k - 1)
    kQtyRoadObserver6 = 0x200000,
    kQtyRoadRatio = 0x400000, // road luminance over the vertical illuminance of a second grid
};

// The quantity bit of road observer camera k (1..6).
inline constexpr uint32_t RoadObserverQuantity(int k) {
    return kQtyRoadObserver1 << (k - 1);
}

// The quantity of an item of the dialog's quantity pop-ups (items without a quantity of their
// own, and those outside the table, yield the horizontal illuminance), and the item of a quantity
// bit (0 for a bit that has none).
uint32_t ResultQuantityOfItem(int32_t item);
int32_t ResultItemOfQuantity(uint32_t quantity);

// ---- Face use ----

inline bool IsCalcGridUse(int32_t use) {
    return use == 1 || use == 2;
}
inline bool IsRoadUse(int32_t use) {
    return use == 8 || use == 16;
}
// True when a face of the model is a road surface.
bool ExistsRoad();
// Clears in words 1 and 2 of map every quantity bit a surface of face use `use` cannot have; word
// 0 is left alone. Returns use. Calculation grids keep the daylight factor, and the colour shares
// in the label word.
int32_t AdjustModeMap(uint32_t *map, int32_t use);

// The coordinate drawer's result boxes: control 8, 9 or 10 toggles the overlay of word 0, 1 or 2,
// except that the last overlay on stays on (nothing changes and 0 is returned); control 14 toggles
// the false colour, 15 the logarithmic isolines. After a change the result view, when shown, is
// drawn again and recorded. Returns 1 when a word changed, 0 otherwise (also for other controls).
int32_t ModeMap_DrawerToggle(int32_t control);

// ---- Display settings ----

extern float Saturation;   // value shown at full colour; top of the false-colour scale (> 0)
extern float Treshold;     // value at or below which the threshold colour or false index 0 shows
extern int32_t TrshColor;  // palette index of the threshold colour
extern int32_t EyeFilter;  // true-colour response: 0 linear, 1 square root, 2 fourth root
extern int32_t spectreMap; // false-colour spectrum: its first entry, 0, 22 or 44
extern float resultMULT;   // multiplier of every displayed value (> 0)
extern int32_t curveNume;  // number of isoline levels
extern float curveMin;     // lowest and highest isoline level
extern float curveMax;
extern int16_t CurvSpOrd;     // B-spline order of the isolines
extern int16_t CurvSpPts;     // B-spline points per isoline segment
extern int32_t CurvColor;     // palette index of the isolines
extern int32_t ValuColor;     // palette index of the value labels
extern int32_t CurvaLimiteON; // the tunnel diagram draws its limit curve

// Sets Saturation; a value that is not a finite number above 0 is refused (returns 0, nothing
// changes), since the colour scales divide by it. Returns 1 when set.
int32_t SetSaturation(float value);

// Whether the top of the colour scale follows the results: while set, every drawing of results
// first takes Saturation from them (FitSaturationToResults). It is the start-up state unless the
// preference "3_satur" holds a scale (a number above 0); a scale typed in the result display
// dialog or turned with the OpenGL viewer's wheel clears it, the dialog's Max button sets it.
extern bool SaturationAuto;

// Start-up: the three words at their start-up values and the settings from the preferences
// "3_satur", "3_trshv", "3_trshc", "3_efilt", "3_curvn", "3_curmn", "3_curmx", "3_splno",
// "3_splnp", "3_curvc", "3_valuc"; a missing or impossible value keeps the built-in default. A
// "3_satur" of 0 (the shipped value) or a missing one leaves the scale following the results.
void ModeMap_InitFromPrefs();
// The start-up words and the built-in defaults, without preferences (tests, new session).
void ModeMap_Reset();
