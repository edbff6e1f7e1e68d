// The luminaire catalogue manager's luminaire fields and photometric views: the read-out fields of
// the working luminaire, the lamp fields, the window's small panes (picture, lamp colour, C-plane
// legend) and the photometric diagram in polar or cartesian form. The three diagram routines
// (parameters, grid, curves) are shared with the catalogue's printed and exported diagrams, which
// call them with their own canvas and rectangle.
#pragma once

#include "persist/endian.h"
#include "photometry/sorg.h"
#include "photometry/summary.h"
#include "platform/qdtypes.h"
#include "support/colour.h"

#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

// Curve colours by C-plane index: entries 0 .. 17 colour the C-planes 0 .. 170 degrees (and their
// opposite planes), entry 18 is a spare green, entry 19 the grey of diagram grids (the diagram
// picture export may replace it by a colour of its own for the rest of the run).
extern CGDC PrintCol[20];
// Diagram mode: 1 polar, 2 cartesian, 3 the candela table instead of a drawing.
extern int32_t PhotoViewMode;
// Which flux figure the field 'flut' 55 shows (the value of popup 'flup' 54).
extern int32_t zonalBut;

inline constexpr int32_t kPhotoViewPolar = 1;
inline constexpr int32_t kPhotoViewCartesian = 2;
inline constexpr int32_t kPhotoViewTable = 3;

// Fills the window's read-out fields from smSorg, pcalc and the preference "F_sgnam".
void SorgMgr_UpdateFields();
// Fills the lamp fields: full 0 only the colour temperature and the spectrum, else all six.
void SorgMgr_UpdateColors(int16_t full);
// Rewrites only the flux figure field 'flut' 55 for zonalBut.
void SorgMgr_UpdateFluxField();

// The flux figure for zonalBut: 1 the light output ratio in percent, k >= 3 the share of the
// luminaire flux in the (k - 3)-th cumulative zone, in percent; 0 for any other choice.
double SorgMgr_FluxFigure(const PhotometricSummary &p, int32_t choice);
// The two beam angles (C0 and C40 planes) in degrees, -1 when not found, and their text
// "a,b" or "N.D.".
void SorgMgr_BeamAngles(const SORG &s, double *c0, double *c40);
std::string SorgMgr_BeamText(const SORG &s);

// Drawing handlers of the window's panes: 35 the picture, 25 the lamp colour, 56 the C-plane
// legend (by pane number), and 6 the photometric diagram.
void SorgMgr_DrawHViews(platform::Canvas &canvas, const Rect &bounds, int32_t pane);
void SorgMgr_DrawHVmain(platform::Canvas &canvas, const Rect &bounds);

// The diagram parameters of the open window: the scale typed in 'scal' 36 (0.1 or less, or no
// number: the largest value of the candela table, at least 0.1) and the plane range of the curve
// popup 'show' 10. Without the window the scale is automatic and the range that of curve choice 21.
void SorgMgr_DrawPhotometryParam(platform::Canvas &context, float *scale, int16_t *first, int16_t *last,
                                 int16_t *step);
// The two halves of the parameters: the scale of a typed text, the plane range of a curve choice.
float SorgMgr_ScaleOf(const std::string &typed, const SORG &s);
void SorgMgr_CurveRange(int32_t choice, int16_t *first, int16_t *last, int16_t *step);
// The grid and the curves of smSorg in PhotoViewMode's form inside the rectangle (view
// coordinates, y downwards); nothing in the table mode. The curves of planes last, last - step ...
// down to first.
void SorgMgr_DrawPhotometryGrid(platform::Canvas &context, const CGRect &rect, float scale);
void SorgMgr_DrawPhotometry(platform::Canvas &context, const CGRect &rect, float scale, int16_t first,
                            int16_t last, int16_t step);

// Back to the start of the run: polar mode, efficiency figure, the grey grid colour.
void PhotoViews_Reset();
