// Result grids of the lighting calculation: a coverage code for every calculation cell of every
// face (FaceMask) and four colour accumulators (Lux0..Lux3) plus a block of per-point quantities
// (LuxU) for every side of every face cell and mini-face, all in one index space:
//   face cell c (1..FaceMaskDim):  up side c,                 down side c + FaceMaskDim + NMini
//   mini-face m (1..NMini):        up side FaceMaskDim + m,   down side that + FaceMaskDim + NMini
// Without results FaceMaskDim is -1, FaceMask and Lux0..Lux3 hold one entry each and LuxU is
// empty. DimVectors builds the grids (the cells of every face and the allocation); EraseVectors
// discards them before an edit; PtFromLux turns a cell into a world point; CalcSides records on
// which side of every face and mini-face an emitter lies. The calculation fills the grids; views,
// statistics, reports and the project file read them.
//
// Cells of face f: DimVectors writes its columns, rows and offset; the cell in row r and column k
// (from 1) has index offset + (r - 1) columns + k. Columns run along the face's local x from limL,
// rows along its local y from limT, in the face's grid steps (FaceGridSteps).
#pragma once

#include "elementi/faces.h"
#include "elementi/objects.h"
#include "fGraf3D/3d.h"
#include "support/colour.h"

#include <cstdint>
#include <string>
#include <vector>

// One LuxU record: per-point quantities of a calculation-grid point collected during a pass.
struct LUXU {
    float v[15];
};
static_assert(sizeof(LUXU) == 60);

extern int32_t FaceMaskDim;           // face cells over all faces; -1 = no result grids
extern int32_t luxDim[4];             // [0]: last index of the accumulators, 2 x (FaceMaskDim + NMini)
extern std::vector<int32_t> FaceMask; // [0] state (kGrids*); 1.. coverage codes of the face cells
extern std::vector<CGDC> Lux0, Lux1, Lux2, Lux3; // luxDim[0] + 1 entries each
extern std::vector<LUXU> LuxU;                   // luxDim[0] + 1 records, empty when there are no results
extern float LumMin, LumMed, LumMax;             // statistics of the last result table; -1 not computed

// Completed reflection passes; 0 means there are no results.
extern int32_t NReflex;

// FaceMask[0], the state of the grids.
inline constexpr int32_t kGridsNone = 0;   // no grids
inline constexpr int32_t kGridsBuilt = 1;  // built and allocated (DimVectors)
inline constexpr int32_t kGridsDirect = 2; // direct component computed

// Coverage codes of FaceMask[1..]: -h a corner lies inside hole h; 0 outside the face; 1..15 the
// corner mask of the test points inset by 1 cm: 1 (x0, y0), 2 (x1, y0), 4 (x1, y1), 8 (x0, y1).
inline constexpr int32_t kCellOutside = 0;
inline constexpr int32_t kCellFull = 15;

// The offset from an up-side index to its down side: FaceMaskDim + NMini.
inline int32_t LuxDownOffset() {
    return FaceMaskDim + NMini;
}

// The column step (local x) and row step (local y) of a face's cells, cm: grid0 and -grid1 when
// grid1 < 0, otherwise both the step of GridRes (grid0 when GridRes is 0, grid1 when it is 1).
// False when a step is not positive: such a face has no cells (never a division by zero).
bool FaceGridSteps(const FACE &f, int32_t *columnStep, int32_t *rowStep);

// The factor between the model's cell geometry and the faces' grid fields: 1, except while a
// calculation holds the model at its graphic scale (SetGScale), when the cells (their points,
// sizes and limits) are the grid fields' cells times this factor. The grid fields themselves are
// never scaled, so the cells always match the result grids.
extern float CalcGridScale;

// The width (local x) and height (local y) of a face's cells in model centimetres: the grid steps
// times CalcGridScale. False, with both 0, when the face has no cells.
bool FaceCellSize(const FACE &f, float *width, float *height);
// The diagonal of such a cell, as the calculation's near field measures it: sqrt(w^2 + h^2) for a
// rectangular grid (grid1 < 0), the side times 1.4142 for a square one; 0 without cells.
float FaceCellDiagonal(const FACE &f);

// Builds the cell grid of every face (limits, columns, rows, offset and the coverage codes) and
// allocates the accumulators, zeroed, for every side of every cell and mini-face; FaceMask[0]
// becomes kGridsBuilt and the statistics -1. Returns 1. busy asks for the busy cursor (there is
// none on this platform; the build is fast).
// A face whose grid leaves the 16-bit range of its limits (its extent, or its step, too large)
// shows "Error18" once and the build fails as below. When memory is short (the cells or the
// accumulators would pass the free-memory bounds: 0.7 of the largest block for the codes, 96
// bytes an accumulator entry, the grids and what the calculation keeps while it shoots
// (Shoot_RunBytes) beyond what AskMemory gives, or an allocation fails) "Error3" is shown and 0 returned, and
// nothing changes: the faces' grid fields and any earlier grids and results stay as they were
// (without earlier grids, the result bits 2 and 32 of View are cleared).
int32_t DimVectors(int32_t busy);
// The bytes of the result grids of this many face cells and mini-faces: the coverage codes, the
// four colour accumulators and the user-term records of both sides.
double ResultGrids_Bytes(int64_t cells, int64_t minis);
// The alert key of the last DimVectors that failed ("Error3" or "Error18"); "" once one succeeds.
const char *DimVectors_LastFailure();
// The bytes the calculation would need (the grids and what the run keeps beside them) when the
// last DimVectors refused it for passing the memory bounds; 0 when it failed otherwise (an
// allocation that failed, a face's extent) or succeeded.
double DimVectors_LastNeed();
// What a calculation needing `bytes` ran short of, in English for messages: the amount needed and
// the bound it passes, the memory preference (G_memMB) when that is the lower, otherwise what the
// system can still give ("52.4 MB needed; the memory preference allows 1 MB").
std::string ResultGrids_MemoryShortText(double bytes);

// Lays out the cells of every face as DimVectors does (limits computed afresh, the present ones
// kept where they cannot be, columns, rows, offsets in face order), without building the grids or
// alerting: for a model read from a file that does not carry the layout.
void LayOutFaceGrids();

// Discards the results before an edit. With confirmations on (ConfirmON) and results present,
// asks with the caution alert "Error2" (buttons OK and "No"): "No" keeps everything and returns 2,
// and the caller abandons its edit; OK with the Option key held beeps twice and keeps the results
// (returns 1). Otherwise the grids and any pass count are discarded (one entry each, FaceMaskDim
// and luxDim[0] -1, NReflex 0, the statistics -1, the result bits 2, 8 and 32 cleared from View;
// MaxNReflex the passes of the discarded calculation asked for again, CalcSettings_PassesDiscarded)
// and 1 is returned. After an Option+OK, every later call first discards, without asking, grids
// that the edits since have left out of step with the model (ResultGrids_Check).
int32_t EraseVectors();

// Discards results that cover only part of the model (CalcResults_Partial) without asking, as an
// edit discards results; whole results and a document without results stay as they are.
void ResultGrids_DiscardPartial();

// Checks that the grids still fit the model: FaceMaskDim, luxDim and the arrays' sizes agree with
// the faces' columns, rows and offsets and with NMini, and every face's columns and rows are those
// DimVectors would give it now. Grids that do not fit (an edit after the Option+OK of EraseVectors
// changed grid steps, faces or mini-faces) are discarded as EraseVectors discards them, without
// asking, and 0 is returned; 1 when there are no grids or they fit. Readers of kept grids (views,
// calculation, project writer) call it before indexing them.
int32_t ResultGrids_Check();

// Whether any side of any cell or mini-face holds light (a channel above 0 in Lux0 .. Lux3); false
// without grids. A calculation that leaves none says so.
bool ResultGrids_AnyLight();

// The world point of cell (r, k) (row and column from 1) of face f chosen by the coverage code:
// the covered corner of a one-corner cell, the middle of the covered edge of a two-corner cell,
// the corner (x1, y0) for the diagonal code 10, the centre for three or four corners (7, 11, 13,
// 14, 15); codes 0, 4, 5 and any other value give the corner (x1, y1). With code 0, r and k address
// grid nodes: the node at local (limL + k column step, limT + r row step), so the corners of cell
// (r, k) are the nodes (r-1, k-1), (r-1, k), (r, k), (r, k-1). The local coordinates are taken
// times CalcGridScale. Writes and returns out; a face number out of range gives the origin.
Point3D *PtFromLux(Point3D *out, int32_t code, int32_t r, int32_t k, int32_t f);

// Sets the side field of every visible face, and of every mini-face whose owner (object or
// luminaire) is visible, to the side of its plane p lies on: 1 more than 1 cm in front (the side
// the normal points to), -1 more than 1 cm behind, 0 otherwise. Others keep their value.
void CalcSides(Point3D p);

// No results (new project, tests).
void ResultGrids_Reset();
