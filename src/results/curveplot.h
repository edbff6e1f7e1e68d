// Drawing of the isoline chains found by the isoline tracer: self-crossings are taken out of each
// chain, it is optionally smoothed by an open uniform B-spline (CurvSpPts points per chain point,
// order CurvSpOrd) kept from cutting across the other curves, and drawn with its level as a label, in the
// pixel model on the current canvas or as a stroked path on a canvas's path model. The caller sets pen,
// colour, font and clip.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Canvas;
}
struct IsolineCurve;

// The label of a level: two decimals below 10 or for a luminance (ModeMap word 1 bit 0x2),
// otherwise none; always with a '.'.
std::string IsolineLevelText(float level, bool luminance);

// Reverses the stretch between two properly crossing segments of the chain, pass after pass,
// until a pass reverses nothing, at most kUntanglePasses passes (each reversal shortens the
// chain, so passes end; the bound keeps a damaged chain from holding the drawing). Segments are
// found through a bucket grid of their length, so a pass costs about the chain's length. An Esc
// pressed since the drawing began (ResultEscPoll) ends it after the pass under way.
inline constexpr int kUntanglePasses = 64;
void UntangleChain(std::vector<Point3D> &chain);

// Draws the chain (plane coordinates; a closed chain ends with a copy of its first point) at
// level `level`. side: non-zero when the down side is shown (used by the drawing file); label:
// the tracer's anchor for the level text of a drawing file. context null: pixel model on the
// current canvas. fork, when given, takes the curve as DXF instead of any drawing: a POLYLINE
// (a closed chain without its repeated first point, flagged closed) and the level's TEXT centred on
// the anchor, both on layer "0" in the isoline colour, x negated on the down side. The chain is
// reordered in place. Returns 0.
int32_t PlotCurve(platform::Canvas *context, int32_t side, std::vector<Point3D> &chain, bool closed,
                  float level, const Point3D &label, std::string *fork = nullptr);
// Draws the curves of one drawing as PlotCurve draws each, together: lines of equal value never
// meet, so where a smoothed curve would meet another (or itself elsewhere) the spline spans that
// drew the meeting stretch are drawn straight through their chain points instead, until no two
// curves meet or no span is left to straighten there. The chains are reordered in place. `stop`,
// when given, is asked before each curve is smoothed and while it is (the smoothing of long chains
// is most of a drawing's time): once it says true, only the curves smoothed until then are drawn.
// Returns 0.
int32_t PlotCurves(platform::Canvas *context, int32_t side, std::vector<IsolineCurve> &curves,
                   std::string *fork = nullptr, const std::function<bool()> &stop = nullptr);
