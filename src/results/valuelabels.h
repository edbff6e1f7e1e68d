// Value labels of the result view: the number of the chosen quantity (ModeMap word 2) written on
// a result cell in the value-label colour, and the label step that thins the labels of a face so
// that they do not overlap. The single-surface result view decides which cell is labelled where;
// these draw one label (pixel model on the current canvas, or the vector twin on a canvas's path
// model) and give the label length.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>

namespace platform {
class Canvas;
}

// The label length of the pixel drawing, pixels.
inline constexpr int32_t kValueLabelLength = 20;
// The room the vector drawing adds to its widest label (units).
inline constexpr double kLabelRoom = 5.0;

// The label step k of a face whose grid step projects to d whole pixels (or units) with label
// length L: the smallest k >= 1 with k d >= L. A grid step under one whole unit (d <= 0) has no
// such k: 0 is returned and no cell is labelled, since the labels would cover one another
// entirely.
int32_t ValueLabelStep(int32_t d, int32_t length);

// Whether the cell in row `row` and column `column` (from 1) lies on the label grid of step k:
// rows and columns k, 2k, 3k, ...; never with k 0.
inline bool OnValueLabelGrid(int32_t row, int32_t column, int32_t k) {
    return k > 0 && row % k == 0 && column % k == 0;
}

// Draws the label of result cell `cell` (a face cell or an object's running mini-face index,
// without the down-side offset) centred 5 pixels above its baseline at the plane point (x, y) of
// the current view; side: the down-side offset (0 or FaceMaskDim + NMini); use: the face use;
// reflectance of the side shown (-1 for calculation grids). Nothing without results (NReflex 0).
// `under`, when given, is the colour the cell is painted in: the label is then written in black or
// white, whichever reads on it, instead of the value-label colour.
void DrawValuesMap(int32_t cell, int32_t side, int32_t use, float x, float y, float reflectance,
                   const RGBColor *under = nullptr);
// The vector twin: the label centred on the point both ways, in the mini system font.
void qzDrawValuesMap(platform::Canvas &context, int32_t cell, int32_t side, int32_t use, float x, float y,
                     float reflectance, const RGBColor *under = nullptr);

// The ink that reads on a cell painted in `under`: black on light colours, white on dark ones.
RGBColor ValueInkOn(const RGBColor &under);

// The widest label text of the covered cells (FaceMask above 0) of face `face`, measured by
// `width`, plus 5, truncated; 0 when no cell is covered.
int32_t WidestValueLabel(int32_t face, int32_t side, int32_t use, float reflectance,
                         const std::function<double(const char *)> &width);

// The label length of the pixel drawing: kValueLabelLength.
int32_t Look4maxStrLenght();
// The label length of the vector drawing for face `face`: the widest label text of its covered
// cells (FaceMask above 0) plus 5, truncated, and at least `minimum`.
int32_t qzLook4maxStrLenght(int32_t face, int32_t side, int32_t use, float reflectance, int32_t minimum);
