// Small pieces shared by the drawings of the result view (the surface's cells, the value labels,
// the isolines and the overlay): plane points of the current view port as pixels, the fill and
// outline of one cell in the pixel or the vector model, palette colours, and the Esc poll that
// lets the user stop a long drawing.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/qdtypes.h"
#include "support/colour.h"

#include <cstdint>
#include <vector>

// The plane point (x, y, 0) through the current view transform and projection: whole pixels and
// float pixels. The out-of-view flag is not used.
Point ResultViewPoint(float x, float y);
Point2Df ResultViewPointF(float x, float y);

// Palette entry i (clamped to 0..255) of the element palette.
RGBColor ResultPaletteColour(int32_t index);

// One polygon of plane points drawn as a cell: filled in the pixel model (paintPoly in the
// foreground colour) or as a filled float path in the vector model.
struct ResultCellPen {
    platform::Canvas &canvas;
    bool vector;

    void fill(const Point3D *corners, int n, const RGBColor &pixel, const CGDC &vectorColour) const;
    // The outline of the polygon in black: a stroked path (vector) or, in pixels, the framed
    // region of the polygon grown by one pixel on every side.
    void outline(const Point3D *corners, int n) const;
};

// The pixel region of a polygon of plane points.
platform::Region ResultPlaneRegion(const Point3D *corners, int n);

// Polls the keyboard for Esc every few calls, so that a drawing of many cells stays fast while
// an Esc pressed during it still stops it within a fraction of a second. Made when the drawing
// begins: an Esc held since before (the one that left a tool) does not stop it. The press that
// stops the drawing does nothing else (platform::escPressedSince).
class ResultEscPoll {
public:
    ResultEscPoll();
    // True once Esc was pressed since the poll was made; it stays true.
    bool stop();
    // The same, looking at the keyboard at every call: for steps that each take long.
    bool stopNow();

private:
    uint64_t asked_;
    int32_t count_ = 0;
    bool stopped_ = false;
};

// While one lives (the drawing of the result view's layers), every Esc poll made counts the
// presses from when the scope was made: one Esc stops the layer under way and each stoppable
// layer after it (the isolines after the cells), not only the first. Scopes nest; the outermost
// counts.
class ResultEscScope {
public:
    ResultEscScope();
    ~ResultEscScope();
    ResultEscScope(const ResultEscScope &) = delete;
    ResultEscScope &operator=(const ResultEscScope &) = delete;

private:
    bool outermost_;
};
