// The display mode of the results, the normalisation of its quantity words to a surface's use,
// the drawer's toggles and the display settings with their start-up values.
#include "results/modemap.h"

#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "results/isolinebounds.h"
#include "support/prefs.h"
#include "support/textfile.h"
#include "view/view.h"

#include <cmath>

// Start-up words: a true-colour illuminance map on; isolines off, horizontal illuminance with an
// automatic range; labels off, horizontal illuminance.
namespace {
constexpr uint32_t kStartColour = kModeMapOn;
constexpr uint32_t kStartIsolines = kIsoAutoRange | kQtyHorizontal;
constexpr uint32_t kStartLabels = kQtyHorizontal;

// Built-in defaults of the settings (the shipped preferences hold the same values).
constexpr float kDefaultSaturation = 1000.0f; // lux, until results give the scale
constexpr float kDefaultTreshold = 0.0f;
constexpr int32_t kDefaultTrshColor = 255; // black
constexpr int32_t kDefaultCurveNume = 10;
constexpr float kDefaultCurveMin = 0.0f;
constexpr float kDefaultCurveMax = 1000.0f;
constexpr int16_t kDefaultSplineOrder = 3;
constexpr int16_t kDefaultSplinePoints = 5;
constexpr int32_t kDefaultCurvColor = 35;  // red of the colour cube
constexpr int32_t kDefaultValuColor = 255; // black

// Bounds of the settings read from the preferences.
constexpr int32_t kPaletteLast = 255;
} // namespace

uint32_t ModeMap[3] = {kStartColour, kStartIsolines, kStartLabels};

float Saturation = kDefaultSaturation;
bool SaturationAuto = true;
float Treshold = kDefaultTreshold;
int32_t TrshColor = kDefaultTrshColor;
int32_t EyeFilter = 0;
int32_t spectreMap = 0;
float resultMULT = 1.0f;
int32_t curveNume = kDefaultCurveNume;
float curveMin = kDefaultCurveMin;
float curveMax = kDefaultCurveMax;
int16_t CurvSpOrd = kDefaultSplineOrder;
int16_t CurvSpPts = kDefaultSplinePoints;
int32_t CurvColor = kDefaultCurvColor;
int32_t ValuColor = kDefaultValuColor;
int32_t CurvaLimiteON = 1;

namespace {

// Dialog items of the quantity pop-ups and their quantity bits.
struct QuantityItem {
    int32_t item;
    uint32_t quantity;
};
constexpr QuantityItem kQuantityItems[] = {
    {1, kQtyHorizontal},
    {2, kQtySemicylindrical},
    {3, kQtyVxPlus},
    {4, kQtyVyPlus},
    {5, kQtyVxMinus},
    {6, kQtyVyMinus},
    {7, kQtyObserverE},
    {9, kQtyLuminance},
    {10, RoadObserverQuantity(1)},
    {11, RoadObserverQuantity(2)},
    {12, RoadObserverQuantity(3)},
    {13, RoadObserverQuantity(4)},
    {14, RoadObserverQuantity(5)},
    {15, RoadObserverQuantity(6)},
    {16, kQtyTunnel},
    {18, kQtyCRF},
    {19, kQtyCGI},
    {20, kQtyUGR},
    {21, kQtyGR},
    {22, kQtyRoadRatio},
    {24, kQtyDaylightFactor},
    {26, kQtyColourShares},
};

// Quantity bits that no surface of a use has. Bits 0x10 (horizontal illuminance), 0x400000, the
// on bit and the isoline range and scale bits are never among them.
constexpr uint32_t kRoadObserverBits = 0x3F0000; // cameras 1..6
constexpr uint32_t kRoadClears = 0x3FE0;         // bits 5..13: vertical, semicylindrical, glare
constexpr uint32_t kOrdinaryClears = 0x3FFFE0;   // bits 5..21
} // namespace

uint32_t ResultQuantityOfItem(int32_t item) {
    for (const QuantityItem &q : kQuantityItems)
        if (q.item == item) return q.quantity;
    return kQtyHorizontal;
}

int32_t ResultItemOfQuantity(uint32_t quantity) {
    for (const QuantityItem &q : kQuantityItems)
        if (q.quantity == quantity) return q.item;
    return 0;
}

int32_t AdjustModeMap(uint32_t *map, int32_t use) {
    uint32_t isolineClears;
    uint32_t labelClears;
    if (IsCalcGridUse(use)) {
        // A grid has no luminance and no road observers, and a glare rating only where a playing
        // field produced its veiling term. Its colour shares exist as labels only: as isoline
        // levels their packed value means nothing.
        labelClears = kQtyLuminance | kRoadObserverBits | (LumVeloPLAY == 0.0f ? kQtyGR : 0u);
        isolineClears = labelClears | kQtyColourShares;
    } else if (IsRoadUse(use)) {
        isolineClears = labelClears = kRoadClears;
    } else {
        isolineClears = labelClears = kOrdinaryClears;
    }
    map[kModeMapIsolines] &= ~isolineClears;
    map[kModeMapLabels] &= ~labelClears;
    return use;
}

int32_t ModeMap_DrawerToggle(int32_t control) {
    switch (control) {
    case 8:
    case 9:
    case 10: {
        const int word = control - 8;
        bool othersOn = false;
        for (int w = 0; w < 3; ++w)
            if (w != word && (ModeMap[w] & kModeMapOn) != 0) othersOn = true;
        // One overlay always stays on.
        if ((ModeMap[word] & kModeMapOn) != 0 && !othersOn) return 0;
        ModeMap[word] ^= kModeMapOn;
        break;
    }
    case 14:
        ModeMap[kModeMapColour] ^= kMapFalseColour;
        break;
    case 15:
        ModeMap[kModeMapIsolines] ^= kIsoLogarithmic;
        break;
    default:
        return 0;
    }
    if ((View & kViewResult) != 0) DrawView(View, 1);
    return 1;
}

int32_t SetSaturation(float value) {
    if (!(std::isfinite(value) && value > 0.0f)) return 0;
    Saturation = value;
    return 1;
}

namespace {

// A preference holding a finite number; false when missing or not finite.
bool prefNumber(const char *key, float *out) {
    char value[kPrefValueSize] = "";
    if (GetPrefString(key, value) != noErr) return false;
    const float v = ChgVirgola(value);
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

// A whole-number preference within lo..hi, else the variable keeps its value.
template <class Int> void prefWhole(const char *key, Int *var, int32_t lo, int32_t hi) {
    float v = 0.0f;
    if (prefNumber(key, &v) && v == std::trunc(v) && v >= static_cast<float>(lo) &&
        v <= static_cast<float>(hi))
        *var = static_cast<Int>(v);
}

} // namespace

bool ExistsRoad() {
    for (int32_t f = 1; f <= NFace; ++f)
        if (IsRoadUse(Face[f].user)) return true;
    return false;
}

void ModeMap_Reset() {
    ModeMap[kModeMapColour] = kStartColour;
    ModeMap[kModeMapIsolines] = kStartIsolines;
    ModeMap[kModeMapLabels] = kStartLabels;
    Saturation = kDefaultSaturation;
    SaturationAuto = true;
    Treshold = kDefaultTreshold;
    TrshColor = kDefaultTrshColor;
    EyeFilter = 0;
    spectreMap = 0;
    resultMULT = 1.0f;
    curveNume = kDefaultCurveNume;
    curveMin = kDefaultCurveMin;
    curveMax = kDefaultCurveMax;
    CurvSpOrd = kDefaultSplineOrder;
    CurvSpPts = kDefaultSplinePoints;
    CurvColor = kDefaultCurvColor;
    ValuColor = kDefaultValuColor;
    CurvaLimiteON = 1;
}

void ModeMap_InitFromPrefs() {
    ModeMap_Reset();
    float v = 0.0f;
    // A scale above 0 is fixed; 0 (or none) lets it follow the results.
    if (prefNumber("3_satur", &v) && SetSaturation(v) != 0) SaturationAuto = false;
    if (prefNumber("3_trshv", &v)) Treshold = v;
    prefWhole("3_trshc", &TrshColor, 0, kPaletteLast);
    prefWhole("3_efilt", &EyeFilter, 0, 2);
    prefWhole("3_curvn", &curveNume, 1, kMaxCurveLevels);
    float lo = curveMin;
    float hi = curveMax;
    prefNumber("3_curmn", &lo);
    prefNumber("3_curmx", &hi);
    if (lo <= hi) {
        curveMin = lo;
        curveMax = hi;
    }
    prefWhole("3_splno", &CurvSpOrd, 2, kMaxSplineOrder);
    prefWhole("3_splnp", &CurvSpPts, 1, kMaxSplinePoints);
    prefWhole("3_curvc", &CurvColor, 0, kPaletteLast);
    prefWhole("3_valuc", &ValuColor, 0, kPaletteLast);
}
