// Road results: the figures of a road face, its luminance profiles and their report text.
#include "results/road.h"

#include "calc/resultgrids.h"
#include "calc/roadglare.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "platform/localized.h"
#include "results/cellaccess.h"
#include "results/modemap.h"
#include "results/statistics.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Turns the cells of a road face into road figures, luminance profiles and report text. Counted
// cells go one by one through ResultValue_Set into a ResultArray, and the callers then divide by
// the number counted. In a luminance slot, r is the running sum, g the least and b the largest
// value; slots 0 and 1 hold the illuminance sums and slot 2 its extremes. Observer 2 therefore
// reads slot 5. Each function that reads cells checks gridFits first, because the cell helpers do
// no range checks of their own.
constexpr int kRoadFirstSlot = 3; // standard view; observer k in slot 3 + k
// The paragraph end of RTF report text.
constexpr const char *kRtfLineEnd = "\\par\r";

int32_t observers() {
    // The clamp keeps k inside arrays of kRoadObserversMax + 1 entries, whatever NCamr holds; a
    // negative count means no observers.
    return std::clamp<int32_t>(NCamr, 0, kRoadObserversMax);
}

// Whether the grid of face f lies inside the result grids.
bool gridFits(const FACE &f) {
    if (f.columns < 1 || f.rows < 1 || f.offset < 0 || FaceMaskDim < 0) return false;
    // Computed in 64 bits so that a large columns times rows cannot overflow before it is
    // compared. Cells are numbered from offset + 1, so this is the index of the last cell itself,
    // not one past it; it must be valid on both sides of the grid.
    const int64_t last = static_cast<int64_t>(f.offset) + static_cast<int64_t>(f.columns) * f.rows;
    return last <= FaceMaskDim && static_cast<uint64_t>(last) < FaceMask.size() && LuxIndexValid(last) &&
           LuxIndexValid(last + DownSideOffset());
}

int32_t cellIndex(const FACE &f, int32_t row, int32_t column) {
    // Row and column count from 1. With offset 100 and 5 columns, row 2 column 3 is cell 100 + 5 +
    // 3 = 108.
    return f.offset + (row - 1) * f.columns + column;
}

int32_t code(int32_t cell) {
    return FaceMask[static_cast<std::size_t>(cell)];
}

// The statistics of the counted cells of one row, or of every row (row 0); the number counted.
int32_t accumulate(int32_t face, int32_t row, ResultArray *stats) {
    const FACE &f = Face[face];
    // Resetting here lets a caller reuse one ResultArray for several rows without values carrying
    // over.
    ResetResultArray(f.user, stats);
    int32_t n = 0;
    CGDC value;
    const int32_t first = row == 0 ? 1 : row, last = row == 0 ? f.rows : row;
    for (int32_t r = first; r <= last; ++r)
        for (int32_t c = 1; c <= f.columns; ++c) {
            const int32_t cell = cellIndex(f, r, c);
            // Skipped cells are left out of both the sums and n, so a mean taken as sum / n covers
            // the counted cells only. Callers must test n before dividing, as it is 0 when no cell
            // counts.
            if (!ResultCellCounts(code(cell), kHoleCellsNever)) continue;
            ResultValue_Set(f.user, cell, 0, &value, stats);
            ++n;
        }
    return n;
}

// 100 a / b, 0 when b is not above 0.
float percentOf(double a, double b) {
    // Written as a negated comparison so that a NaN divisor also gives 0.
    if (!(b > 0.0)) return 0.0f;
    const double v = 100.0 * a / b;
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

// Ul of observer k (0 the standard view) from the statistics of its row: the mean over the largest.
float longitudinal(const ResultArray &s, int32_t k, int32_t n) {
    const ResultSlot &slot = s[kRoadFirstSlot + k];
    // A largest value still at its reset mark means no cell stored a value in this slot, so there
    // is nothing to form a ratio from.
    if (slot.b == static_cast<double>(kStatUnsetMax)) return 0.0f;
    return percentOf(slot.r / n, slot.b);
}

// The row of face f nearest across the road to the eye of camera cam, scanning the rows in the
// given order; a strictly nearer row wins.
int32_t nearestRow(int32_t face, int32_t cam, bool fromLast) {
    if (face < 1 || face > NFace || cam < 1 || cam > observers()) return 0;
    const FACE &f = Face[face];
    if (f.rows < 1) return 0;
    // The eye is taken in world coordinates, like the cell centres below.
    const Point3D eye = WorldPointOrOrigin(Camr[static_cast<std::size_t>(cam)].eye);
    const Point3D across{f.ucs.YX, f.ucs.YY, f.ucs.YZ};
    int32_t best = 0;
    double bestD = 0.0;
    for (int32_t i = 1; i <= f.rows; ++i) {
        const int32_t r = fromLast ? f.rows + 1 - i : i;
        Point3D centre;
        // Column 1 stands for the whole row: moving along the row does not change the distance
        // measured across the road.
        PtFromLux(&centre, kCellFull, r, 1, face);
        // The offset from eye to centre is projected on the face's plane y axis, so height above
        // the road and distance along it drop out.
        const double d =
            std::fabs((double(centre.x) - eye.x) * across.x + (double(centre.y) - eye.y) * across.y +
                      (double(centre.z) - eye.z) * across.z);
        // The strict comparison lets the row scanned first win a tie. With the eye midway between
        // rows 2 and 3, scanning from the last row gives 3 and from the first gives 2.
        if (best == 0 || d < bestD) {
            best = r;
            bestD = d;
        }
    }
    return best;
}

int32_t middleRow(const FACE &f) {
    // Rounds down: 5 rows give row 2 and 4 rows also give row 2. A single row gives 0, which is
    // raised to 1 to stay a valid row.
    return std::max<int32_t>(1, static_cast<int32_t>(std::floor(f.rows * 0.5)));
}

std::string lineEnd(int32_t rtf) {
    return rtf != 0 ? kRtfLineEnd : "\r";
}

// An illuminance with the decimals of RoadIlluminanceDecimals.
std::string lux(float v) {
    return FormatFixed(v, RoadIlluminanceDecimals(v));
}

const char *luminanceUnit() {
    // The label follows unitActive while the figures are divided by mq2unit, so the two settings
    // must change together.
    return unitActive != 0 ? "cd/ft2" : "cd/m2";
}

} // namespace

int RoadIlluminanceDecimals(float v) {
    // The limits are strict: 10.4 shows as 10, but exactly 10 still gets one decimal and exactly 1
    // gets two.
    if (v > 10.0f) return 0;
    if (v > 1.0f) return 1;
    return 2;
}

int32_t ExistsRoad(int32_t *faceOut, int32_t *list) {
    int32_t road = 0;
    for (int32_t f = 1; f <= NFace; ++f)
        if (IsRoadUse(Face[f].user)) {
            road = f;
            break;
        }
    if (faceOut) *faceOut = road;
    if (list) {
        list[0] = 0;
        // list[0] serves as the running count and is raised before each store, so the first
        // luminaire lands in list[1]. The list is filled even when there is no road.
        for (int32_t s = 1; s <= NSorg && list[0] < kRoadListedLuminaires; ++s)
            if (Sorg[s].on != 0) list[++list[0]] = s;
    }
    return road;
}

int32_t ResultValue_RoadCells(int32_t face, int32_t *c0, int32_t *r0, int32_t *c1, int32_t *r1) {
    if (face < 1 || face > NFace || !gridFits(Face[face])) return 0;
    const FACE &f = Face[face];
    int32_t n = 0, cl = 0, rl = 0, ch = 0, rh = 0;
    for (int32_t r = 1; r <= f.rows; ++r)
        for (int32_t c = 1; c <= f.columns; ++c) {
            if (!ResultCellCounts(code(cellIndex(f, r, c)), kHoleCellsNever)) continue;
            // The first counted cell seeds all four bounds; the zeros they start with would
            // otherwise pull the minima below the first cell.
            if (n++ == 0) cl = ch = c, rl = rh = r;
            cl = std::min(cl, c), ch = std::max(ch, c), rl = std::min(rl, r), rh = std::max(rh, r);
        }
    if (n == 0) return 0;
    if (c0) *c0 = cl;
    if (r0) *r0 = rl;
    if (c1) *c1 = ch;
    if (r1) *r1 = rh;
    return n;
}

int32_t FaceRowAlignedToCamera(int32_t face, int32_t camera) {
    // Scans from the last row, unlike the profiles of ResultValue_RoadAxLum, so on a tie the two
    // can use different rows.
    return nearestRow(face, camera, true);
}

int32_t ResultValue_RoadCalc(int32_t face, float *Em, float *Emin, float *Emax, float *Lm, float *Lmin,
                             float *Lmax, float *Uo, float *Ul, float *TI) {
    // The negated test also rejects a NaN lane size. It comes before any output is written, which
    // keeps them untouched on a return of 1.
    if (face < 1 || face > NFace || !(UpdateFaceLaneSize(face) > 0.0f)) return 1;
    const FACE &f = Face[face];
    const int32_t cams = observers();
    ResultArray s;
    if (gridFits(f)) {
        // Longitudinal uniformity of the standard view on the middle row, then of each observer
        // on its own row.
        if (const int32_t n = accumulate(face, middleRow(f), &s); n > 0 && Ul) Ul[0] = longitudinal(s, 0, n);
        // Each pass refills s with one observer's row, so only slot k is read from it here. An
        // observer without a row or counted cells leaves Ul[k] as the caller set it.
        for (int32_t k = 1; k <= cams; ++k) {
            const int32_t row = FaceRowAlignedToCamera(face, k);
            if (row < 1) continue;
            if (const int32_t n = accumulate(face, row, &s); n > 0 && Ul) Ul[k] = longitudinal(s, k, n);
        }
        // Row 0 gathers the whole grid, replacing the last observer's row in s; everything below
        // depends on that.
        if (const int32_t n = accumulate(face, 0, &s); n > 0) {
            // The two sums are added per colour component and averaged first; Luminance then
            // reduces the mean colour to one figure.
            const CGDC mean{static_cast<float>((s[0].r + s[1].r) / n),
                            static_cast<float>((s[0].g + s[1].g) / n),
                            static_cast<float>((s[0].b + s[1].b) / n)};
            const float E = Luminance(mean);
            const ResultSlot &L0 = s[kRoadFirstSlot];
            const float L = static_cast<float>(L0.r / n);
            if (Em) Em[0] = E;
            if (Emin) *Emin = static_cast<float>(s[2].r);
            if (Emax) *Emax = static_cast<float>(s[2].g);
            if (Lm) Lm[0] = L;
            if (Lmin) *Lmin = static_cast<float>(L0.g);
            if (Lmax) *Lmax = static_cast<float>(L0.b);
            // Least over mean: a least luminance of 0.5 with a mean of 2 gives 25.
            if (Uo) Uo[0] = percentOf(L0.g, L0.r / n);
            for (int32_t k = 1; k <= cams; ++k) {
                const ResultSlot &Lk = s[kRoadFirstSlot + k];
                // Illuminance does not depend on the observer, so every entry repeats the same
                // mean.
                if (Em) Em[k] = E;
                if (Lm) Lm[k] = static_cast<float>(Lk.r / n);
                if (Uo) Uo[k] = percentOf(Lk.g, Lk.r / n);
            }
        }
    }
    // Runs even when the grid does not fit, since TI is not taken from the cell statistics.
    // CalGlareTI leaves its result in the camera itself, so this also updates the model's cameras.
    // The standard view has no TI and gets 0.
    if (TI) {
        TI[0] = 0.0f;
        for (int32_t k = 1; k <= cams; ++k) {
            CAMR &cam = Camr[static_cast<std::size_t>(k)];
            CalGlareTI(face, &cam);
            TI[k] = cam.TI;
        }
    }
    return 0;
}

int32_t ResultValue_RoadAxLum(std::vector<float> profiles[kRoadObserversMax + 1]) {
    const int32_t face = ExistsRoad(nullptr, nullptr);
    if (face == 0) return 1;
    const FACE &f = Face[face];
    const int32_t columns = std::max<int32_t>(f.columns, 0);
    // Sized before the grid check, so a road without a usable grid still returns profiles full of
    // zeros. Entries beyond the last observer are not touched.
    for (int32_t k = 0; k <= observers(); ++k)
        profiles[k].assign(static_cast<std::size_t>(columns) + 1, 0.0f);
    if (!gridFits(f)) return 0;
    const int32_t down = DownSideOffset();
    const int32_t middle = middleRow(f);
    for (int32_t c = 1; c <= columns; ++c) {
        const int32_t cell = cellIndex(f, middle, c);
        // Stricter than the observers' test below: only completely full cells give a value here.
        if (code(cell) == kCellFull)
            profiles[0][static_cast<std::size_t>(c)] =
                RoadLuminanceAt(0, static_cast<std::size_t>(cell + down));
    }
    for (int32_t k = 1; k <= observers(); ++k) {
        const int32_t row = nearestRow(face, k, false);
        if (row < 1) continue;
        for (int32_t c = 1; c <= columns; ++c) {
            const int32_t cell = cellIndex(f, row, c);
            if (ResultCellCounts(code(cell), kHoleCellsNever))
                profiles[k][static_cast<std::size_t>(c)] =
                    RoadLuminanceAt(k, static_cast<std::size_t>(cell + down));
        }
    }
    return 0;
}

namespace {

// The screen point of a world point in the current view.
Point screenOf(const Point3D &world) {
    Point3D v;
    myTransform(&world, &v);
    // Starts at a defined point in case the projection writes none.
    Point p{0, 0};
    ClipPt3D(&v, &p);
    return p;
}

bool insideRect(const Point &p, const Rect &r) {
    // Points on the edges count as inside.
    return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

// A lane cell counts unless it is outside the face or in an opening left open.
bool laneCellCounts(int32_t cell) {
    const int32_t c = code(cell);
    if (c == 0) return false;
    // Positive codes count at once; negative ones are decided by ResultCellCounts with a different
    // hole rule from the one the road figures use.
    return c > 0 || ResultCellCounts(c, kHoleCellsWhenClosed) != 0;
}

} // namespace

int32_t ResultValue_GetRectRoadAxis(const Rect *rect, int32_t face, int32_t *count,
                                    std::vector<RoadLaneAxis> *list) {
    list->clear();
    *count = 0;
    const int32_t selected = ActiveCount(kKindLine);
    for (int32_t i = 1; i <= selected; ++i) {
        const int32_t l = actL[static_cast<std::size_t>(i)];
        // Counted before the other checks, so the caller learns how many lane lines are selected
        // even when the list stays empty.
        if (l >= 1 && l <= NLin_ && Lin_[static_cast<std::size_t>(l)].type == 3) ++*count;
    }
    if (*count == 0 || face < 1 || face > NFace) return 0;
    const FACE &f = Face[face];
    int32_t stepX = 0, stepY = 0;
    if (!gridFits(f) || !FaceGridSteps(f, &stepX, &stepY)) return 0;
    const int32_t cams = observers();
    for (int32_t i = 1; i <= selected; ++i) {
        const int32_t l = actL[static_cast<std::size_t>(i)];
        if (l < 1 || l > NLin_) continue;
        const LINE &line = Lin_[static_cast<std::size_t>(l)];
        if (line.type != 3) continue;
        const Point3D a = WorldPointOrOrigin(line.n0), b = WorldPointOrOrigin(line.n1);
        const Point pa = screenOf(a), pb = screenOf(b);
        if (rect && !(insideRect(pa, *rect) && insideRect(pb, *rect))) continue;
        RoadLaneAxis entry;
        entry.line = l;
        // The camera whose eye lies vertically nearest on screen to the line's second end.
        int32_t best = 0, bestD = 0;
        // Only the vertical screen distance matters, and the lower camera number wins a tie.
        // Without observers the entry keeps camera 0.
        for (int32_t k = 1; k <= cams; ++k) {
            const Point eye = screenOf(WorldPointOrOrigin(Camr[static_cast<std::size_t>(k)].eye));
            const int32_t d = std::abs(eye.v - pb.v);
            if (best == 0 || d < bestD) best = k, bestD = d;
        }
        entry.camera = best;
        // Both ends as cells of the face's grid.
        Point3D la, lb;
        PtToLocal(&la, &a, &f.ucs);
        PtToLocal(&lb, &b, &f.ucs);
        const auto cellOf = [](double v, int32_t step, int32_t n) {
            // With a step of 100, a distance of 250 gives trunc(3.5) = cell 3. Ends beyond the
            // grid are clamped to its first or last cell, so the indices built from them stay
            // inside.
            const double c = std::trunc(v / step + 1.0);
            return static_cast<int32_t>(std::clamp(c, 1.0, static_cast<double>(n)));
        };
        const int32_t c0 = cellOf(double(la.x) - f.limL, stepX, f.columns);
        const int32_t c1 = cellOf(double(lb.x) - f.limL, stepX, f.columns);
        const int32_t r0 = cellOf(double(la.y) - f.limT, stepY, f.rows);
        const int32_t r1 = cellOf(double(lb.y) - f.limT, stepY, f.rows);
        // A line crossing several rows is still read along this one row only.
        const int32_t row = std::min(r0, r1);
        ResultArray s;
        ResetResultArray(f.user, &s);
        int32_t n = 0;
        CGDC value;
        for (int32_t c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
            const int32_t cell = cellIndex(f, row, c);
            if (!laneCellCounts(cell)) continue;
            ResultValue_Set(f.user, cell, 0, &value, &s);
            ++n;
        }
        // Filled with zeros first, so a line with no counted cell still yields an entry of full
        // length and no division by n = 0 takes place.
        entry.values.assign(static_cast<std::size_t>(3 * cams), 0.0f);
        for (int32_t k = 1; k <= cams && n > 0; ++k) {
            const ResultSlot &slot = s[kRoadFirstSlot + k];
            const auto at = static_cast<std::size_t>(3 * (k - 1));
            entry.values[at] = static_cast<float>(slot.r / n);
            entry.values[at + 1] = static_cast<float>(slot.g);
            entry.values[at + 2] = static_cast<float>(slot.b);
        }
        list->push_back(std::move(entry));
    }
    return list->empty() ? 0 : 1;
}

void ResultValue_RoadToCString(int32_t face, const float *Em, float Emin, float Emax, const float *Lm,
                               float Lmin, float Lmax, const float *Uo, const float *Ul, const float *TI,
                               std::string *text, int32_t rtf) {
    (void)face;
    const std::string unit = luminanceUnit();
    // A unit factor that is not positive falls back to 1, leaving the values unconverted instead
    // of dividing by 0.
    const double area = mq2unit > 0.0f ? mq2unit : 1.0f;
    const auto lum = [area](float v) { return FormatFixed(v / area, 2); };
    const auto pc = [](float v) { return FormatFixed(v, 1) + "%"; };
    std::string &t = *text;
    t = platform::localizedString("illuminamenti");
    const float E = Em[0];
    t += "\tEm=" + lux(E) + " lux\t" + lux(Emin) + " lux\t" + lux(Emax) + " lux\t";
    // The three ratios are least to mean, least to largest and mean to largest: 5, 10 and 20 lux
    // give 50.0%, 25.0% and 50.0%.
    t += pc(percentOf(Emin, E)) + "\t" + pc(percentOf(Emin, Emax)) + "\t" + pc(percentOf(E, Emax)) + "\t";
    t += lineEnd(rtf);
    t += platform::localizedString("luminanze");
    t += "\tLm=" + lum(Lm[0]) + " " + unit + "\t" + lum(Lmin) + " " + unit + "\t" + lum(Lmax) + " " + unit +
         "\tUo=" + pc(Uo[0]) + "\t-\tUl=" + pc(Ul[0]) + "\t";
    for (int32_t k = 1; k <= observers(); ++k) {
        // The line end goes before each observer's line, so none follows the last. The dashes in
        // it fill the least and largest columns, keeping the tabs in step with the luminance line.
        t += lineEnd(rtf);
        t += platform::localizedString("osservatore");
        t += " " + std::to_string(k) + "\tLm=" + lum(Lm[k]) + " " + unit + "\t-\t-\tUo=" + pc(Uo[k]) +
             "\tTI=" + pc(TI[k]) + "\tUl=" + pc(Ul[k]) + "\t";
    }
}
