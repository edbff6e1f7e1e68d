// The result grids: their storage, the build of every face's cell grid with the allocation of the
// accumulators, the discard before an edit with its check of kept grids, the world point of a
// cell and the side of every face and mini-face against an emitter point.
#include "calc/resultgrids.h"
#include "calc/resultgrids_hold.h"

#include "calc/calcsettings.h"
#include "calc/shoot.h"

#include "elementi/holes.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "input/gridres.h"
#include "platform/memory.h"
#include "input/regions.h"
#include "input/ucs.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "support/keys.h"
#include "support/strings.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

int32_t FaceMaskDim = -1;
int32_t luxDim[4] = {-1, 0, 0, 0};
std::vector<int32_t> FaceMask(1, 0);
std::vector<CGDC> Lux0(1), Lux1(1), Lux2(1), Lux3(1);
std::vector<LUXU> LuxU;
float LumMin = -1.0f, LumMed = -1.0f, LumMax = -1.0f;
int32_t NReflex = 0;
float CalcGridScale = 1.0f;

namespace {

// View bits of the painted and outlined result patches and of the single-surface result view.
constexpr int32_t kViewPatches = 0x02;
constexpr int32_t kViewOutlined = 0x20;

// Share of the largest free block that the coverage codes may take, and the bytes one
// accumulator entry may cost (four colours and one LuxU record, with room to spare).
constexpr double kFaceMaskMemoryShare = 0.7;
constexpr std::size_t kBytesPerLuxEntry = 96;

// Inset of the corner test points from the cell's corners, cm.
constexpr int32_t kCornerInset = 1;
// How far inside the cell its corners are taken when they are tested against the face's openings,
// cm: a corner on an opening's outline belongs to the opening only when the cell's area next to it
// does, so a cell that merely touches an opening along an edge or at a corner is no opening cell
// (the even-odd test counts points on some edges of a polygon as inside, on others as outside).
constexpr float kOpeningCornerInset = 0.01f;

// Whether some corner of the cell x0..x1, y0..y1, taken kOpeningCornerInset inside it, lies inside
// the opening's outline poly (the corners in the order (x0, y0), (x0, y1), (x1, y1), (x1, y0)).
bool cellInOpening(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Point3D *poly) {
    const float l = float(x0) + kOpeningCornerInset, r = float(x1) - kOpeningCornerInset;
    const float t = float(y0) + kOpeningCornerInset, b = float(y1) - kOpeningCornerInset;
    const Point3D corners[4] = {{l, t, 0}, {l, b, 0}, {r, b, 0}, {r, t, 0}};
    for (const Point3D &c : corners)
        if (_PtInRgn3(&c, poly)) return true;
    return false;
}

// The cell grid of one face as DimVectors lays it out.
struct FaceGrid {
    int16_t limT, limL, limB, limR;
    int32_t columnStep, rowStep;
    int32_t columns, rows; // 0 and 0 when the face has no usable steps or limits
};

// Columns (or rows) of a limit range lo..hi in steps of step: the values lo, lo + step, ... <= hi.
int32_t CellsAlong(int32_t lo, int32_t hi, int32_t step) {
    return hi >= lo ? (hi - lo) / step + 1 : 0;
}

// The grid of face f with the limits it has now (no limits computed).
FaceGrid CurrentGrid(const FACE &f) {
    FaceGrid g{f.limT, f.limL, f.limB, f.limR, 0, 0, 0, 0};
    if (!FaceGridSteps(f, &g.columnStep, &g.rowStep)) return g;
    g.columns = CellsAlong(g.limL, g.limR, g.columnStep);
    g.rows = CellsAlong(g.limT, g.limB, g.rowStep);
    return g;
}

// The grid DimVectors gives face f: its limits computed afresh (GetFaceLimits on a copy). When
// they cannot be computed although the steps are usable, *extentFailed is set and the face's
// present limits stand.
FaceGrid LayoutGrid(const FACE &f, bool *extentFailed) {
    *extentFailed = false;
    int32_t cs = 0, rs = 0;
    if (!FaceGridSteps(f, &cs, &rs)) return CurrentGrid(f);
    FACE probe = f;
    if (GetFaceLimits(&probe) == 0) {
        *extentFailed = true;
        return CurrentGrid(f);
    }
    return CurrentGrid(probe);
}

// Writes the grids into the faces: limits, columns, rows, and the offsets that number the cells
// in face order (clamped to 32 bits, which the cells of a built grid always fit).
void ApplyLayout(const std::vector<FaceGrid> &grids) {
    int64_t offset = 0;
    for (int32_t f = 1; f <= NFace; ++f) {
        FACE &face = Face[f];
        const FaceGrid &g = grids[static_cast<std::size_t>(f)];
        face.limT = g.limT;
        face.limL = g.limL;
        face.limB = g.limB;
        face.limR = g.limR;
        face.columns = g.columns;
        face.rows = g.rows;
        face.offset = static_cast<int32_t>(std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
        offset += int64_t(g.columns) * g.rows;
    }
}

// The coverage codes of the cells of face f laid out as g, appended to codes.
void AppendCellCodes(const FACE &f, const FaceGrid &g, std::vector<int32_t> &codes,
                     std::vector<Point3D> &holePolys) {
    PtsRgn3 outline;
    _CreatePtsRgn3(f.vertices, &f.ucs, outline);
    const int nHoles = f.holes[0] <= kFaceMaxHoles ? f.holes[0] : kFaceMaxHoles;
    holePolys.assign(static_cast<std::size_t>(nHoles) * kPtsRgn3Size, Point3D{0, 0, 0});
    for (int i = 0; i < nHoles; ++i) {
        const int32_t h = f.holes[i + 1];
        if (h >= 1 && h <= NHole) _CreatePtsRgn3(Hole[h].vertices, &f.ucs, &holePolys[i * kPtsRgn3Size]);
    }
    for (int32_t r = 0; r < g.rows; ++r) {
        // y0 <= limB fits 32 bits; y1 = y0 + step may not, so both are taken in 64 bits.
        const int64_t y0 = g.limT + int64_t(r) * g.rowStep, y1 = y0 + g.rowStep;
        for (int32_t k = 0; k < g.columns; ++k) {
            const int64_t x0 = g.limL + int64_t(k) * g.columnStep, x1 = x0 + g.columnStep;
            int32_t code = 0;
            // A cell in a hole takes the number of the last listed hole holding a corner.
            for (int i = nHoles - 1; i >= 0 && code == 0; --i) {
                const int32_t h = f.holes[i + 1];
                if (h >= 1 && h <= NHole && cellInOpening(x0, y0, x1, y1, &holePolys[i * kPtsRgn3Size]))
                    code = -h;
            }
            if (code == 0) {
                const Point3D test[4] = {{float(x0 + kCornerInset), float(y0 + kCornerInset), 0},
                                         {float(x1 - kCornerInset), float(y0 + kCornerInset), 0},
                                         {float(x1 - kCornerInset), float(y1 - kCornerInset), 0},
                                         {float(x0 + kCornerInset), float(y1 - kCornerInset), 0}};
                for (int c = 0; c < 4; ++c)
                    if (_PtInRgn3(&test[c], outline)) code |= 1 << c;
            }
            codes.push_back(code);
        }
    }
}

// A vector of n value-initialised entries, or false when the growth fails (memory fault hook or
// allocation failure); v is untouched then.
template <class T> bool Allocate(std::vector<T> &v, std::size_t n) {
    if (Mem_TakeResizeFault()) return false;
    try {
        std::vector<T> fresh(n);
        v.swap(fresh);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

// Results were kept over an edit through the Option key: until the grids are discarded or rebuilt,
// each later edit first checks that they still fit the model.
bool resultsKeptOverEdit = false;

void DiscardGrids() {
    // What the shots kept of the model's visibility goes with the results it served.
    Shoot_ForgetVisibility();
    resultsKeptOverEdit = false;
    FaceMask.assign(1, 0);
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
        lux->assign(1, CGDC{0, 0, 0});
    LuxU.clear();
    LuxU.shrink_to_fit();
    FaceMaskDim = -1;
    luxDim[0] = -1;
    NReflex = 0;
    LumMin = LumMed = LumMax = -1.0f;
}

// Discard with the view's result modes switched off; the passes the document asks for become those
// of the calculation that made the results, run again.
void DiscardResults() {
    CalcSettings_PassesDiscarded();
    DiscardGrids();
    View &= ~(kViewPatches | kViewResult | kViewOutlined);
}

// The alert key of the last failed build ("" after a build that succeeded).
const char *lastFailure = "";
double lastNeed = 0;

std::string megabytes(double bytes) {
    return FormatFixed(bytes / 1048576.0, 1) + " MB";
}

// A failed build: its alert (the memory alert "Error3", or "Error18" for a face too large for its
// grid), and without earlier grids the view's result modes off.
int32_t DimVectorsFailed(const char *key = "Error3") {
    lastFailure = key;
    StopAlertKey(key);
    if (FaceMaskDim < 0) View &= ~(kViewPatches | kViewOutlined);
    return 0;
}

} // namespace

bool FaceGridSteps(const FACE &f, int32_t *columnStep, int32_t *rowStep) {
    if (f.grid1 < 0) {
        *columnStep = f.grid0;
        // -grid1 of the most negative value would overflow; such a step is no step.
        *rowStep = f.grid1 == std::numeric_limits<int32_t>::min() ? 0 : -f.grid1;
    } else {
        *columnStep = *rowStep = GridRes == 0 ? f.grid0 : f.grid1;
    }
    return *columnStep > 0 && *rowStep > 0;
}

bool FaceCellSize(const FACE &f, float *width, float *height) {
    int32_t cs = 0, rs = 0;
    if (!FaceGridSteps(f, &cs, &rs)) {
        *width = *height = 0.0f;
        return false;
    }
    *width = static_cast<float>(cs) * CalcGridScale;
    *height = static_cast<float>(rs) * CalcGridScale;
    return true;
}

float FaceCellDiagonal(const FACE &f) {
    constexpr float kSquareDiagonal = 1.4142f;
    float w, h;
    if (!FaceCellSize(f, &w, &h)) return 0.0f;
    return f.grid1 < 0 ? std::sqrt(w * w + h * h) : w * kSquareDiagonal;
}

int32_t DimVectors(int32_t busy) {
    (void)busy;
    // Lay out every face first: the grids are replaced only once everything fits, so a build that
    // fails leaves the faces and the grids they index as they were.
    std::vector<FaceGrid> grids(static_cast<std::size_t>(NFace) + 1);
    int64_t cells = 0;
    lastNeed = 0;
    for (int32_t f = 1; f <= NFace; ++f) {
        bool extentFailed = false;
        grids[f] = LayoutGrid(Face[f], &extentFailed);
        // A face whose grid cannot be laid out would be calculated on limits that do not belong
        // to it: one alert, and no grids.
        if (extentFailed) return DimVectorsFailed("Error18");
        cells += int64_t(grids[f].columns) * grids[f].rows;
    }

    // What the calculation would hold once the grids stand: the grids themselves and what it keeps
    // while it shoots; the memory message gives it.
    std::vector<std::pair<int32_t, int32_t>> layout(static_cast<std::size_t>(NFace) + 1);
    for (int32_t f = 1; f <= NFace; ++f)
        layout[static_cast<std::size_t>(f)] = {grids[f].columns, grids[f].rows};
    const double run = ResultGrids_Bytes(cells, NMini) + static_cast<double>(Shoot_RunBytes(&layout));
    // A refusal by the bounds below says what the run needs; an allocation that fails does not.
    const auto overBound = [run] {
        lastNeed = run;
        return DimVectorsFailed();
    };

    // The bounds of the build: the coverage codes within their share of the largest free block,
    // the accumulators within 96 bytes an entry, and every index within 32 bits.
    const double capacity = kFaceMaskMemoryShare * static_cast<double>(AskMemory()) / sizeof(int32_t);
    if (static_cast<double>(cells) >= capacity - 1.0) return overBound();
    const int64_t lux = 2 * (cells + NMini);
    if (lux >= std::numeric_limits<int32_t>::max()) return overBound();
    if (!(static_cast<double>(AskMemory()) > static_cast<double>(lux + 1) * kBytesPerLuxEntry))
        return overBound();
    // And everything the calculation holds once the grids stand.
    if (!(static_cast<double>(AskMemory()) > run)) return overBound();

    std::vector<int32_t> codes;
    std::vector<CGDC> lux0, lux1, lux2, lux3;
    std::vector<LUXU> luxU;
    if (!Allocate(codes, 0)) return DimVectorsFailed();
    try {
        codes.reserve(static_cast<std::size_t>(cells) + 1);
    } catch (const std::bad_alloc &) {
        return DimVectorsFailed();
    }
    const auto n = static_cast<std::size_t>(lux) + 1;
    if (!Allocate(lux0, n) || !Allocate(lux1, n) || !Allocate(lux2, n) || !Allocate(lux3, n) ||
        !Allocate(luxU, n))
        return DimVectorsFailed();

    codes.push_back(kGridsBuilt);
    std::vector<Point3D> holePolys;
    for (int32_t f = 1; f <= NFace; ++f)
        AppendCellCodes(Face[f], grids[f], codes, holePolys);

    ApplyLayout(grids);
    FaceMask.swap(codes);
    Lux0.swap(lux0);
    Lux1.swap(lux1);
    Lux2.swap(lux2);
    Lux3.swap(lux3);
    LuxU.swap(luxU);
    FaceMaskDim = static_cast<int32_t>(cells);
    luxDim[0] = static_cast<int32_t>(lux);
    resultsKeptOverEdit = false;
    lastFailure = "";
    LumMax = LumMin = LumMed = -1.0f;
    return 1;
}

double ResultGrids_Bytes(int64_t cells, int64_t minis) {
    const double entries = 2.0 * (double(cells) + double(minis)) + 1.0;
    return (double(cells) + 1.0) * sizeof(int32_t) + entries * (4.0 * sizeof(CGDC) + sizeof(LUXU));
}

double DimVectors_LastNeed() {
    return lastNeed;
}

std::string ResultGrids_MemoryShortText(double bytes) {
    const std::size_t system = platform::availableMemory();
    const std::size_t preference = MemoryLimitMB > 0 ? std::size_t(MemoryLimitMB) << 20 : 0;
    const std::string bound = preference > 0 && preference <= system
                                  ? "the memory preference (G_memMB) allows " + megabytes(double(preference))
                                  : "the system can give " + megabytes(double(std::min(system, AskMemory())));
    return megabytes(bytes) + " needed; " + bound;
}

const char *DimVectors_LastFailure() {
    return lastFailure;
}

void LayOutFaceGrids() {
    std::vector<FaceGrid> grids(static_cast<std::size_t>(NFace) + 1);
    for (int32_t f = 1; f <= NFace; ++f) {
        bool extentFailed = false;
        grids[static_cast<std::size_t>(f)] = LayoutGrid(Face[f], &extentFailed);
    }
    ApplyLayout(grids);
}

int32_t ResultGrids_Check() {
    if (FaceMaskDim < 0) return 1;
    bool fits = luxDim[0] == 2 * (int64_t(FaceMaskDim) + NMini) &&
                FaceMask.size() == static_cast<std::size_t>(FaceMaskDim) + 1;
    const auto entries = static_cast<std::size_t>(luxDim[0]) + 1;
    for (const std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
        fits = fits && lux->size() == entries;
    fits = fits && LuxU.size() == entries;
    int64_t offset = 0;
    for (int32_t f = 1; f <= NFace && fits; ++f) {
        const FACE &face = Face[f];
        const FaceGrid g = CurrentGrid(face);
        fits = face.offset == offset && face.columns == g.columns && face.rows == g.rows;
        offset += int64_t(g.columns) * g.rows;
    }
    if (fits && offset == FaceMaskDim) return 1;
    DiscardResults();
    return 0;
}

bool ResultGrids_AnyLight() {
    if (FaceMaskDim < 0) return false;
    for (const std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
        for (std::size_t i = 1; i < lux->size(); ++i) {
            const CGDC &c = (*lux)[i];
            if (c.r > 0 || c.g > 0 || c.b > 0) return true;
        }
    return false;
}

int32_t EraseVectors() {
    if (resultsKeptOverEdit) ResultGrids_Check();
    int32_t answer = 1;
    if (ConfirmON && (NReflex > 0 || bpath != nullptr)) {
        answer = CautionAlertKey("Error2", "No");
        KeyMap keys;
        GetKeys(keys);
        if (answer == 1 && KeyControl(keys, kKeyMaskOption)) {
            // The user keeps the results over this edit; ResultGrids_Check drops them once the
            // edit has left them out of step with the model.
            resultsKeptOverEdit = true;
            SysBeep();
            SysBeep();
            return 1;
        }
    }
    if (answer == 1) BPath_Free(); // the traced rays of the optic simulation go with the results
    // A pass count without grids is discarded as well: no results may survive the answer OK.
    if (answer == 1 && (FaceMaskDim > -1 || NReflex > 0)) DiscardResults();
    return answer;
}

void ResultGrids_DiscardPartial() {
    if (!CalcResults_Partial()) return;
    BPath_Free();
    DiscardResults();
}

Point3D *PtFromLux(Point3D *out, int32_t code, int32_t r, int32_t k, int32_t f) {
    if (f < 1 || f > NFace) return SetPt3D(out, 0, 0, 0);
    const FACE &face = Face[f];
    int32_t cs = 0, rs = 0;
    if (!FaceGridSteps(face, &cs, &rs)) cs = rs = 0;
    // Position of the point in cells from the grid origin (limL, limT), by the covered part.
    float a = float(k), b = float(r);
    switch (code) {
    case 1: // corner (x0, y0)
        b = float(r - 1);
        a = float(k - 1);
        break;
    case 2:  // corner (x1, y0)
    case 10: // the two opposite corners (x1, y0) and (x0, y1): the first of them
        b = float(r - 1);
        break;
    case 3: // middle of edge y0
        b = float(r - 1);
        a = float(k) - 0.5f;
        break;
    case 6: // middle of edge x1
        b = float(r) - 0.5f;
        break;
    case 8: // corner (x0, y1)
        a = float(k - 1);
        break;
    case 9: // middle of edge x0
        b = float(r) - 0.5f;
        a = float(k - 1);
        break;
    case 12: // middle of edge y1
        a = float(k) - 0.5f;
        break;
    case 7:
    case 11:
    case 13:
    case 14:
    case 15: // the centre
        b = float(r) - 0.5f;
        a = float(k) - 0.5f;
        break;
    default: // 0 (grid nodes), 4, 5 and any other value: corner (x1, y1)
        break;
    }
    const Point3D local{(float(face.limL) + float(cs) * a) * CalcGridScale,
                        (float(face.limT) + float(rs) * b) * CalcGridScale, 0.0f};
    return PtToGlobal(out, &local, &face.ucs);
}

void CalcSides(Point3D p) {
    constexpr float kSideTolerance = 1.0f; // cm
    for (int32_t f = 1; f <= NFace; ++f) {
        FACE &face = Face[f];
        if (face.vis != 0) face.side = Pt3DinHalfSpace(&p, &face.ucs.ZX, kSideTolerance);
    }
    for (int32_t m = 1; m <= NMini; ++m) {
        MINI &mini = Mini[m];
        bool ownerVisible = false;
        if (mini.ownT == kKindObjt && mini.ownN >= 1 && mini.ownN <= NObjt)
            ownerVisible = Objt[mini.ownN].vis != 0;
        else if (mini.ownT == kKindSorg && mini.ownN >= 1 && mini.ownN <= NSorg)
            ownerVisible = Sorg[mini.ownN].vis != 0;
        if (ownerVisible) mini.side = Pt3DinHalfSpace(&p, &mini.ucs.ZX, kSideTolerance);
    }
}

void ResultGrids_Reset() {
    DiscardGrids();
    lastFailure = "";
    CalcGridScale = 1.0f;
}

void ResultGrids_Hold(HeldResults *held) {
    held->faceMaskDim = FaceMaskDim;
    std::copy(std::begin(luxDim), std::end(luxDim), held->luxDim);
    held->passes = NReflex;
    held->lumMin = LumMin;
    held->lumMed = LumMed;
    held->lumMax = LumMax;
    held->keptOverEdit = resultsKeptOverEdit;
    held->mask.swap(FaceMask);
    held->lux0.swap(Lux0);
    held->lux1.swap(Lux1);
    held->lux2.swap(Lux2);
    held->lux3.swap(Lux3);
    held->luxU.swap(LuxU);
    DiscardGrids();
}

void ResultGrids_Restore(HeldResults &&held) {
    FaceMaskDim = held.faceMaskDim;
    std::copy(std::begin(held.luxDim), std::end(held.luxDim), luxDim);
    NReflex = held.passes;
    LumMin = held.lumMin;
    LumMed = held.lumMed;
    LumMax = held.lumMax;
    resultsKeptOverEdit = held.keptOverEdit;
    FaceMask.swap(held.mask);
    Lux0.swap(held.lux0);
    Lux1.swap(held.lux1);
    Lux2.swap(held.lux2);
    Lux3.swap(held.lux3);
    LuxU.swap(held.luxU);
    // Held grids that were never there leave the vectors as a model without results has them.
    if (FaceMaskDim < 0) DiscardGrids();
    ResultGrids_Check();
}
