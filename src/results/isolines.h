// Isolines: lines of equal value of the quantity of the isoline word (ModeMap word 1) over the
// result cells of the first selected face or, with no face selected, of the first selected
// object. The levels come from curveNume, curveMin and curveMax (or the data's range with the
// automatic-range bit, which writes them back); per level the crossing points on the lines
// between neighbouring cell centres are collected and chained into curves, and the curves of every
// level are handed together to PlotCurves, which keeps them from meeting.
//
// The work is linear in the number of cells: the cell values are read once, the points of a
// level are found again through a bucket grid of the chaining reach instead of pair by pair, and
// the points of one level are held to a fixed budget. Esc stops the tracing.
#pragma once

#include "fGraf3D/3d.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
class Canvas;
}

// The most crossing points one level collects; the further ones are dropped with a note.
inline constexpr std::size_t kIsolinePointBudget = 666000;
// The most levels one drawing traces (a step of 1 over a wide range would otherwise make a level
// for every unit).
inline constexpr int32_t kMostIsolineLevels = 1000;

// Draws the isolines: context null, in the pixel model on the current canvas (pen, colour, text
// size and clip set here, normal state afterwards); otherwise on context's path model, as set up
// by qzCurveIsolux. Returns 0 when no face and no object is selected or curveNume is below 1,
// else 1 (also after Esc). fork, when given, receives the curves as DXF entities (PlotCurve)
// instead of any drawing.
int32_t CurveIsolux(platform::Canvas *context, std::string *fork = nullptr);
// The vector entry: saves context's state, sets the label font, round joins, line width 1 and the
// isoline colour, draws and restores.
void qzCurveIsolux(platform::Canvas &context);

// The value of the quantity of word 1 of map at a cell, as the value labels read word 2, times
// resultMULT; negative values are taken as 0 by the tracer, not here.
float Extract4Curves(const uint32_t *map, int32_t use, int32_t cell, int32_t side, float reflectance);

// The point at t |p1 p2| from p1 towards p2 (t held to 0..1), in the plane z = p1.z.
Point3D *IntersLineCirc(Point3D *out, const Point3D *p1, const Point3D *p2, float t);

// The levels for the range lowest..highest: count 1 a step of 1; logarithmic (count above 1)
// lowest + 10^(i q) with q = log10(highest - lowest) / count, i = 1..count; otherwise count
// evenly spaced levels. Accumulated in single precision while not above highest; at most
// kMostIsolineLevels. Empty when count is below 1 or the range is empty.
std::vector<float> IsolineLevels(float lowest, float highest, int32_t count, bool logarithmic);

// One traced curve: its points (a closed curve ends with a copy of its first point), its level
// and the anchor of its label.
struct IsolineCurve {
    std::vector<Point3D> points;
    bool closed = false;
    float level = 0;
    Point3D label{0, 0, 0};
};

// A field of values at points of the plane and the lines between them along which crossings are
// sought: the input of the tracer, built from a face's grid or an object's layout.
struct IsolineField {
    std::vector<Point3D> centres;                   // one per value
    std::vector<float> values;                      // NaN: no value (a cell outside the object)
    std::vector<std::pair<int32_t, int32_t>> edges; // pairs of indices into centres and values
    // Triangles of centres that tile the field (a square of four centres A, B, C, D as A-B-C and
    // B-D-C); empty where the layout has no such tiling. With triangles a level's curves are
    // followed from triangle to triangle through the crossings on their shared sides, so that no
    // two curves can cross; without, the crossings on the edges are chained by nearness.
    std::vector<std::array<int32_t, 3>> triangles;
    bool positiveOnly = false; // faces: an edge counts only between two positive values
    bool merge = false;        // faces: points closer than the merge distance are merged
    float diagonal = 1;        // the cell diagonal d
};

// The label anchors placed so far in one drawing, found again by position (buckets of 30 x 10).
class IsolineAnchors {
public:
    // The first of the chain's points, taken from the end, that lies at least 30 along x or 10
    // along y from every anchor placed so far (the chain's first point when all are too near);
    // it is placed and returned.
    Point3D place(const std::vector<Point3D> &chain);

private:
    bool clear(const Point3D &p) const;
    std::unordered_map<int64_t, std::vector<Point3D>> buckets_;
};

// Traces the curves of one level over a field, at most kIsolinePointBudget crossing points
// (*dropped set when some were left out). The anchors span all levels of one drawing, so that
// labels of a later level keep apart from those of earlier ones.
std::vector<IsolineCurve> TraceIsolineLevel(const IsolineField &field, float level, IsolineAnchors &anchors,
                                            bool *dropped);
