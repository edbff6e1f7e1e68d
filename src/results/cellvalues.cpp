// Quantities of a result cell and their texts.
#include "results/cellvalues.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "input/selection.h"
#include "results/cellaccess.h"
#include "results/cellcolour.h"
#include "results/glare.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "support/colour.h"
#include "support/strings.h"
#include "support/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The order in which each kind of surface tests the bits of a mode word.
constexpr uint32_t kGridOrder[] = {
    kQtyVxPlus,    kQtyVyPlus,     kQtyVxMinus,        kQtyVyMinus, kQtySemicylindrical,
    kQtyObserverE, kQtyHorizontal, kQtyDaylightFactor, kQtyCGI,     kQtyUGR,
    kQtyCRF,       kQtyGR,         kQtyColourShares,
};
constexpr uint32_t kRoadOrder[] = {
    kQtyHorizontal,          kQtyObserverE,           kQtyLuminance,           RoadObserverQuantity(1),
    RoadObserverQuantity(2), RoadObserverQuantity(3), RoadObserverQuantity(4), RoadObserverQuantity(5),
    RoadObserverQuantity(6), kQtyRoadRatio,
};
constexpr uint32_t kOrdinaryOrder[] = {kQtyHorizontal, kQtyLuminance, kQtyDaylightFactor};

// Colour shares: percentages of the channel sum; the small term keeps a black cell at 0, 0, 0.
constexpr double kShareEpsilon = 0.000001;
constexpr double kShareR = 1000000.0;
constexpr double kShareG = 1000.0;
// Values below this magnitude, and luminances, get two decimals.
constexpr float kTwoDecimalsBelow = 10.0f;

template <std::size_t N> uint32_t firstSet(uint32_t word, const uint32_t (&order)[N]) {
    for (uint32_t q : order)
        if ((word & q) != 0) return q;
    return 0;
}

// The standard-view road luminance at a cell of the first selected face over the vertical
// illuminance towards -x at the cell in the same place of the second selected face, a grid of use
// 1 laid out like the first; 0 without such a face, outside its grid or without that illuminance.
float roadRatio(int32_t cell, std::size_t d) {
    if (ActiveCount(kKindFace) < 2) return 0.0f;
    const int32_t f1 = actF[1];
    const int32_t f2 = actF[2];
    if (f1 < 1 || f1 > NFace || f2 < 1 || f2 > NFace || Face[f2].user != 1) return 0.0f;
    const FACE &grid = Face[f2];
    const int64_t shifted = static_cast<int64_t>(cell) + grid.offset - Face[f1].offset;
    if (shifted <= grid.offset || shifted > grid.offset + static_cast<int64_t>(grid.columns) * grid.rows)
        return 0.0f;
    const int64_t i = shifted + DownSideOffset();
    if (!LuxIndexValid(i)) return 0.0f;
    const float v = Lux2[static_cast<std::size_t>(i)].g;
    return v > 0.0f ? Lux0[d].r / mq2unit / v : 0.0f;
}

// The packed colour shares of the light at a valid index; not available unless every share is a
// percentage (light that is not a number, or negative channels).
std::optional<double> colourShares(std::size_t c) {
    const CGDC t = LuxTotal(c);
    for (float channel : {t.r, t.g, t.b})
        if (!(channel >= 0.0f) || !std::isfinite(channel)) return std::nullopt;
    return ExtractRGB(t.r, t.g, t.b);
}

std::optional<float> gridQuantity(uint32_t q, int32_t cell) {
    std::size_t c, d;
    if (!CellSides(cell, &c, &d)) return 0.0f;
    switch (q) {
    case kQtyVxPlus:
        return Lux2[c].r + Lux2[c].g;
    case kQtyVyPlus:
        return Lux2[d].r;
    case kQtyVxMinus:
        return Lux2[d].g;
    case kQtyVyMinus:
        return Lux2[d].b;
    case kQtySemicylindrical:
        return Lux0[d].r;
    case kQtyObserverE:
        return Lux2[c].b;
    case kQtyHorizontal:
        return Luminance(LuxTotal(c));
    case kQtyDaylightFactor:
        return DaylightFactor(Luminance(LuxTotal(c)));
    case kQtyCGI:
        return ExtractCGI(cell);
    case kQtyUGR:
        return ExtractUGR(cell);
    case kQtyCRF:
        return CellCRF(cell);
    case kQtyGR:
        return CellGR(cell);
    case kQtyColourShares: {
        const std::optional<double> v = colourShares(c);
        if (!v) return std::nullopt;
        return static_cast<float>(*v);
    }
    default:
        return 0.0f;
    }
}

std::optional<float> roadQuantity(uint32_t q, int32_t cell) {
    std::size_t c, d;
    if (!CellSides(cell, &c, &d)) return 0.0f;
    switch (q) {
    case kQtyHorizontal:
        return Luminance(LuxTotal(c));
    case kQtyObserverE:
        return Lux2[c].b;
    case kQtyLuminance:
        return RoadLuminanceAt(0, d) / mq2unit;
    case kQtyRoadRatio:
        return roadRatio(cell, d);
    default:
        for (int k = 1; k <= 6; ++k)
            if (q == RoadObserverQuantity(k)) return RoadLuminanceAt(k, d) / mq2unit;
        return 0.0f;
    }
}

std::optional<float> ordinaryQuantity(uint32_t q, int32_t cell, int32_t side, float reflectance) {
    const int64_t i = static_cast<int64_t>(cell) + side;
    if (cell < 1 || !LuxIndexValid(i)) return 0.0f;
    const float E = Luminance(LuxTotal(static_cast<std::size_t>(i)));
    switch (q) {
    case kQtyHorizontal:
        return E;
    case kQtyLuminance:
        return iPi * E * reflectance / mq2unit;
    case kQtyDaylightFactor:
        return DaylightFactor(E);
    default:
        return 0.0f;
    }
}

// Whether the entries a quantity of a surface of this use reads lie in the grids.
bool cellInGrids(int32_t use, int32_t cell, int32_t side) {
    std::size_t c, d;
    if (IsCalcGridUse(use) || IsRoadUse(use)) return CellSides(cell, &c, &d);
    return cell >= 1 && LuxIndexValid(static_cast<int64_t>(cell) + side);
}

// Whether a face cell lies in a void opening of its face (hole colour 0).
bool inVoidOpening(int32_t cell) {
    if (cell < 1 || cell > FaceMaskDim || static_cast<std::size_t>(cell) >= FaceMask.size()) return false;
    const int32_t code = FaceMask[static_cast<std::size_t>(cell)];
    if (code >= 0 || -static_cast<int64_t>(code) > NHole) return false;
    return Hole[-code].col == 0;
}

// value with `decimals` decimals ("%.Nf") and the locale's decimal separator.
void writeFixed(double value, int decimals, char *text) {
    const auto r = std::to_chars(text, text + kValueTextSize - 1, value, std::chars_format::fixed, decimals);
    *(r.ec == std::errc() ? r.ptr : text) = '\0';
    point2decimalPoint(text, decimalPoint);
}

// The packed colour shares as "R,G,B".
void writeShares(double v, char *text) {
    const double parts[3] = {-v * 1e-6, (std::trunc(v * 1e-6) * kShareR - v) * 0.001,
                             std::trunc(v * 0.001) * kShareG - v};
    char *p = text;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) *p++ = ',';
        p = std::to_chars(p, text + kValueTextSize - 1, parts[k], std::chars_format::fixed, 0).ptr;
    }
    *p = '\0';
}

} // namespace

double ExtractRGB(float r, float g, float b) {
    const double s = static_cast<double>(r) + g + b + kShareEpsilon;
    const double R = std::trunc(100.0 * r / s + 0.5);
    const double G = std::trunc(100.0 * g / s + 0.5);
    const double B = std::trunc(100.0 * b / s + 0.5);
    return -(R * kShareR + G * kShareG + B);
}

std::optional<float> SkyIlluminance() {
    const float sky = Sun.effSky[SunHourIndex(Place.hour)] * Sun.powSky;
    if (!(sky > 0.0f) || !std::isfinite(sky)) return std::nullopt;
    return sky;
}

std::optional<float> DaylightFactor(float E) {
    const std::optional<float> sky = SkyIlluminance();
    if (!sky) return std::nullopt;
    const double df = std::trunc(100.0 * E / *sky);
    if (!std::isfinite(df)) return std::nullopt;
    return static_cast<float>(df);
}

float PaletteReflectance(int32_t i) {
    return Luminance(PaletteColourf(i)) * multLum;
}

int32_t PaletteReflectancePercent(int32_t i) {
    CGDC c{};
    RGB2CGDC(&PaletR[std::clamp(i, 0, 255)], &c);
    return static_cast<int32_t>(std::floor(double(multLum) * 100.0 * CGDCLuminance(c.r, c.g, c.b) + 0.5));
}

uint32_t DecidingQuantity(uint32_t word, int32_t use) {
    if (IsCalcGridUse(use)) return firstSet(word, kGridOrder);
    if (IsRoadUse(use)) return firstSet(word, kRoadOrder);
    return firstSet(word, kOrdinaryOrder);
}

std::optional<float> CellQuantity(uint32_t quantity, int32_t use, int32_t cell, int32_t side,
                                  float reflectance) {
    if (IsCalcGridUse(use)) return gridQuantity(quantity, cell);
    if (IsRoadUse(use)) return roadQuantity(quantity, cell);
    return ordinaryQuantity(quantity, cell, side, reflectance);
}

float Extract4Values(const uint32_t *map, int32_t use, int32_t cell, int32_t side, float reflectance,
                     char *text) {
    text[0] = '\0';
    if (ActiveCount(kKindFace) > 0 && inVoidOpening(cell)) return 0.0f;
    if (!cellInGrids(use, cell, side)) return 0.0f;
    const uint32_t q = DecidingQuantity(map[kModeMapLabels], use);
    // Colour shares are proportions: the display multiplier leaves them as they are. Their packed
    // form needs double precision to read back.
    if (q == kQtyColourShares) {
        const std::optional<double> v = colourShares(static_cast<std::size_t>(cell));
        if (!v) {
            std::strcpy(text, kNotAvailableText);
            return 0.0f;
        }
        writeShares(*v, text);
        return static_cast<float>(*v);
    }
    const std::optional<float> raw = q == 0 ? 0.0f : CellQuantity(q, use, cell, side, reflectance);
    if (!raw) {
        std::strcpy(text, kNotAvailableText);
        return 0.0f;
    }
    const float value = *raw * resultMULT;
    if (!std::isfinite(value)) {
        std::strcpy(text, kNotAvailableText);
        return 0.0f;
    }
    writeFixed(value, q == kQtyLuminance || std::fabs(value) < kTwoDecimalsBelow ? 2 : 0, text);
    return value;
}
