// Result statistics: filling the record cell by cell, the counting rule and the derived figures.
#include "results/statistics.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "input/selection.h"
#include "results/cellaccess.h"
#include "results/cellvalues.h"
#include "results/glare.h"
#include "results/modemap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGridVxSlot = 3;
constexpr int kGridSxSlot = 4;
constexpr int kRoadFirstSlot = 3; // standard view; observer k in slot 3 + k
constexpr int kMaxObservers = 6;

// Observer cameras that road statistics follow.
int32_t roadObservers() {
    return std::clamp<int32_t>(NCamr, 0, kMaxObservers);
}

// A minimum in channel lo and a maximum in channel hi, unset.
inline void unsetRange(double *lo, double *hi) {
    *lo = kStatUnsetMin;
    *hi = kStatUnsetMax;
}

// Widens the range by x; a value that is not a number leaves it alone.
inline void widen(double x, double *lo, double *hi) {
    if (x <= *lo) *lo = x;
    if (x >= *hi) *hi = x;
}

// Adds a colour to a slot, channel by channel.
inline void add(ResultSlot *slot, const CGDC &c) {
    slot->r += c.r;
    slot->g += c.g;
    slot->b += c.b;
}

} // namespace

void ResetResultArray(int32_t use, ResultArray *stats) {
    for (ResultSlot &c : stats->slot)
        c = ResultSlot{0.0, 0.0, 0.0};
    unsetRange(&(*stats)[2].r, &(*stats)[2].g);
    if (IsCalcGridUse(use)) {
        unsetRange(&(*stats)[kGridVxSlot].r, &(*stats)[kGridVxSlot].g);
        unsetRange(&(*stats)[kGridSxSlot].r, &(*stats)[kGridSxSlot].g);
    } else if (IsRoadUse(use)) {
        for (int k = 0; k <= roadObservers(); ++k)
            unsetRange(&(*stats)[kRoadFirstSlot + k].g, &(*stats)[kRoadFirstSlot + k].b);
    }
}

void ResultValue_Set(int32_t use, int32_t cell, int32_t sideOffset, CGDC *value, ResultArray *stats) {
    ResultArray &s = *stats;
    *value = CGDC{0.0f, 0.0f, 0.0f};
    std::size_t c, d;
    if (IsCalcGridUse(use)) {
        if (!CellSides(cell, &c, &d)) return;
        *value = LuxTotal(c);
        add(&s[0], *value);
        const CGDC &up2 = Lux2[c];
        s[1].r += up2.r;
        s[1].g += up2.g;
        widen(double(up2.r) + up2.g, &s[kGridVxSlot].r, &s[kGridVxSlot].g);
        const float sx = Lux0[d].r;
        s[1].b += sx;
        widen(sx, &s[kGridSxSlot].r, &s[kGridSxSlot].g);
        s[5].r += ExtractCGI(cell);
        s[5].g += ExtractUGR(cell);
        // A CRF with no finite value is left out of the mean, which counts its cells in [7].g.
        if (const std::optional<float> crf = CellCRF(cell)) {
            s[5].b += *crf;
            s[7].g += 1.0f;
        }
        add(&s[6], Lux2[d]);
        s[7].r += up2.b;
    } else if (IsRoadUse(use)) {
        if (!CellSides(cell, &c, &d)) return;
        *value = LuxTotal(c);
        add(&s[0], Lux0[c]);
        add(&s[1], Lux1[c]);
        for (int k = 0; k <= roadObservers(); ++k) {
            const float x = RoadLuminanceAt(k, d);
            ResultSlot &slot = s[kRoadFirstSlot + k];
            slot.r += x;
            widen(x, &slot.g, &slot.b);
        }
    } else {
        const int64_t i = static_cast<int64_t>(cell) + sideOffset;
        if (cell < 1 || !LuxIndexValid(i)) return;
        const std::size_t e = static_cast<std::size_t>(i);
        *value = LuxTotal(e);
        add(&s[0], Lux0[e]);
        add(&s[1], Lux1[e]);
    }
    widen(Luminance(*value), &s[2].r, &s[2].g);
}

int32_t ResultCellCounts(int32_t code, HoleCellRule holes) {
    if (code < 0) {
        if (holes != kHoleCellsWhenClosed || -static_cast<int64_t>(code) > NHole) return 0;
        return Hole[-code].col != 0 ? 1 : 0;
    }
    switch (code) {
    case 3:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return 1;
    default:
        return 0;
    }
}

namespace {

ResultFigure figure(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

// 100 a / b, or 0 when b is not above 0 (a uniformity of a dark set of cells); absent when either
// is absent.
ResultFigure percent(const ResultFigure &a, const ResultFigure &b) {
    if (!a || !b) return std::nullopt;
    return *b > 0.0f ? figure(100.0 * *a / *b) : 0.0f;
}

// A minimum or maximum that a cell set, times k; absent while unset.
ResultFigure extreme(double v, double k) {
    if (v == kStatUnsetMin || v == kStatUnsetMax) return std::nullopt;
    return figure(k * v);
}

RoadFigures roadFigures(const ResultSlot &slot, double s) {
    RoadFigures r;
    r.Lm = figure(resultMULT * s * slot.r);
    r.Lmin = extreme(slot.g, resultMULT);
    r.Lmax = extreme(slot.b, resultMULT);
    r.minOverMean = percent(r.Lmin, r.Lm);
    r.minOverMax = percent(r.Lmin, r.Lmax);
    r.meanOverMax = percent(r.Lm, r.Lmax);
    return r;
}

} // namespace

int32_t DeriveResultFigures(int32_t use, const ResultArray *stats, int32_t n, float reflectance,
                            ResultFigures *out) {
    *out = ResultFigures{};
    out->use = use;
    out->cells = n > 0 ? n : 0;
    if (n < 1) return out->cells;
    const ResultArray &a = *stats;
    const double s = 1.0 / n;
    const bool grid = IsCalcGridUse(use);

    // The mean colour from the double sums; its illuminance is read like that of a cell, so a set
    // of equal cells has their value as its mean.
    ResultSlot sum = a[0];
    if (!grid) sum = ResultSlot{sum.r + a[1].r, sum.g + a[1].g, sum.b + a[1].b};
    const CGDC mean{static_cast<float>(sum.r * s), static_cast<float>(sum.g * s),
                    static_cast<float>(sum.b * s)};
    out->meanColour = mean;
    out->Em = figure(resultMULT * static_cast<double>(Luminance(mean)));
    out->Emin = extreme(a[2].r, resultMULT);
    out->Emax = extreme(a[2].g, resultMULT);
    out->minOverMean = percent(out->Emin, out->Em);
    out->minOverMax = percent(out->Emin, out->Emax);
    out->meanOverMax = percent(out->Em, out->Emax);
    const double channelSum = static_cast<double>(mean.r) + mean.g + mean.b;
    const float channels[3] = {mean.r, mean.g, mean.b};
    for (int k = 0; k < 3; ++k)
        out->share[k] = channelSum > 0.0 ? figure(channels[k] * 100.0 / channelSum) : ResultFigure(0.0f);

    if (grid) {
        out->VxPlus = figure(resultMULT * s * (a[1].r + a[1].g));
        out->SxPlus = figure(resultMULT * s * a[1].b);
        out->VyPlus = figure(resultMULT * s * a[6].r);
        out->VxMinus = figure(resultMULT * s * a[6].g);
        out->VyMinus = figure(resultMULT * s * a[6].b);
        out->Eo = figure(resultMULT * s * a[7].r);
        out->VxMinOverMax = percent(extreme(a[kGridVxSlot].r, 1.0), extreme(a[kGridVxSlot].g, 1.0));
        out->SxMinOverMax = percent(extreme(a[kGridSxSlot].r, 1.0), extreme(a[kGridSxSlot].g, 1.0));
        out->EmOverVx = percent(out->Em, out->VxPlus);
        out->CGI = figure(s * a[5].r);
        out->UGR = figure(s * a[5].g);
        if (a[7].g > 0.0f) out->CRF = figure(a[5].b / a[7].g);
    } else if (IsRoadUse(use)) {
        for (int k = 0; k <= roadObservers(); ++k)
            out->road[k] = roadFigures(a[kRoadFirstSlot + k], s);
    } else {
        const double k = reflectance * static_cast<double>(iPi);
        auto luminance = [k](const ResultFigure &e) { return e ? figure(k * *e) : ResultFigure(); };
        out->L = luminance(out->Em);
        out->Lmin = luminance(out->Emin);
        out->Lmax = luminance(out->Emax);
    }

    // The daylight factor only means something when daylight alone lit the calculation.
    if (SorgON[2] != 2 && SorgON[3] != 2 && out->Em) {
        if (const std::optional<float> sky = SkyIlluminance())
            out->daylightFactor = figure(100.0 * *out->Em / *sky);
    }
    return out->cells;
}

int32_t EvaluateSurfaceResults(int32_t kind, int32_t element, int32_t side, HoleCellRule holes,
                               ResultFigures *out) {
    *out = ResultFigures{};
    if (FaceMaskDim < 0 || NReflex < 1) return 0;
    const int32_t sideOffset = side != 0 ? DownSideOffset() : 0;
    ResultArray stats;
    CGDC value;
    int32_t n = 0;
    int32_t use;
    int32_t colour;
    if (kind == kKindFace) {
        if (element < 1 || element > NFace) return 0;
        const FACE &face = Face[element];
        use = face.user;
        colour = side != 0 ? face.colDN : face.colUP;
        const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
        if (face.columns < 1 || face.rows < 1 || face.offset < 0 || face.offset + cells > FaceMaskDim ||
            static_cast<std::size_t>(face.offset + cells) >= FaceMask.size())
            return 0;
        // A cell's UGR is that of an observer on the first selected face; the glare rating of this
        // grid is that of observers on it, whatever is selected.
        const bool ownUGR = IsCalcGridUse(use) && !(ActiveCount(kKindFace) > 0 && actF[1] == element);
        double ugr = 0.0;
        ResetResultArray(use, &stats);
        for (int32_t c = face.offset + 1; c <= face.offset + cells; ++c) {
            if (!ResultCellCounts(FaceMask[static_cast<std::size_t>(c)], holes)) continue;
            ResultValue_Set(use, c, sideOffset, &value, &stats);
            if (ownUGR) ugr += FaceCellUGR(element, c);
            ++n;
        }
        if (ownUGR) stats[5].g = ugr;
    } else if (kind == kKindObjt) {
        if (element < 1 || element > NObjt) return 0;
        const OBJT &objt = Objt[element];
        if (objt.mini < 1 || objt.mend > NMini || objt.mini > objt.mend) return 0;
        use = ObjtUseCode(objt);
        colour = side != 0 ? objt.cDN : objt.cUP;
        ResetResultArray(use, &stats);
        for (int32_t m = objt.mini; m <= objt.mend; ++m) {
            ResultValue_Set(use, FaceMaskDim + m, sideOffset, &value, &stats);
            ++n;
        }
    } else {
        return 0;
    }
    return DeriveResultFigures(use, &stats, n, PaletteReflectance(colour), out);
}
