// One isoline chain: untangling, B-spline smoothing and drawing with its level label.
#include "results/curveplot.h"

#include "exchange/dxfsettings.h"
#include "exchange/dxfwrite.h"
#include "fGraf3D/3dClipping.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "results/isolines.h"
#include "results/labelplacement.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "support/bspline.h"
#include "support/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <unordered_map>

namespace {

// Levels below this get two decimals.
constexpr float kTwoDecimalsBelow = 10.0f;
// A chain of this many points or fewer is not drawn.
constexpr std::size_t kShortestChain = 3;
// The pixel drawing skips a point closer than this to the last one drawn, both ways (pixels);
// the vector drawing one within this distance or less.
constexpr int kPixelSkip = 4;
constexpr float kVectorSkip = 3.0f;
// The label's baseline lies this far below its point (pixels).
constexpr int kLabelDrop = 5;
// Random draws for the label's place.
constexpr int kLabelDraws = 100;
// The size of the level labels on the vector page (the font their caller sets).
constexpr int16_t kVectorLabelSize = 10;
// The most points a smoothed chain holds (the spline counts points in 16 bits).
constexpr int32_t kMostSmoothedPoints = 32767;
// A segment spanning more buckets than this along an axis is compared with every segment.
constexpr int64_t kMostBucketsASide = 64;

// The segments of one or more polylines (segment s of line c from point s to s + 1, named
// c * 2^32 + s) in square buckets about twice the mean segment long, each segment in every bucket its
// bounding box touches. Only the buckets that hold segments exist, so the grid costs the lines'
// length whatever their extent.
class SegmentGrid {
public:
    static int64_t name(std::size_t line, std::size_t segment) {
        return static_cast<int64_t>(line) * 4294967296LL + static_cast<int64_t>(segment);
    }
    static std::size_t lineOf(int64_t name) { return static_cast<std::size_t>(name / 4294967296LL); }
    static std::size_t segmentOf(int64_t name) { return static_cast<std::size_t>(name % 4294967296LL); }

    void build(const std::vector<const std::vector<Point3D> *> &lines) {
        float sum = 0;
        std::size_t segments = 0;
        bool first = true;
        for (const std::vector<Point3D> *c : lines) {
            if (!c->empty() && first) {
                x0_ = (*c)[0].x, y0_ = (*c)[0].y;
                first = false;
            }
            for (std::size_t k = 1; k < c->size(); ++k, ++segments)
                sum += std::hypot((*c)[k].x - (*c)[k - 1].x, (*c)[k].y - (*c)[k - 1].y);
        }
        cell_ = std::max(2.0f * sum / static_cast<float>(std::max<std::size_t>(segments, 1)), 1e-6f);
        buckets_.clear();
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::vector<Point3D> &c = *lines[l];
            for (std::size_t s = 0; s + 1 < c.size(); ++s)
                visit(c[s], c[s + 1], true, [&](std::vector<int64_t> &b) { b.push_back(name(l, s)); });
        }
    }
    void build(const std::vector<Point3D> &c) { build(std::vector<const std::vector<Point3D> *>{&c}); }
    // The segments whose buckets the box of a-b touches, ascending and once each.
    void candidates(const Point3D &a, const Point3D &b, std::vector<int64_t> &out) {
        out.clear();
        visit(a, b, false,
              [&](std::vector<int64_t> &bucket) { out.insert(out.end(), bucket.begin(), bucket.end()); });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    template <typename F> void visit(const Point3D &a, const Point3D &b, bool make, F f) {
        const int64_t i0 = index(std::min(a.x, b.x) - x0_), i1 = index(std::max(a.x, b.x) - x0_);
        const int64_t j0 = index(std::min(a.y, b.y) - y0_), j1 = index(std::max(a.y, b.y) - y0_);
        // A segment far longer than the others (a damaged chain) is looked at as one bucket's.
        if (i1 - i0 > kMostBucketsASide || j1 - j0 > kMostBucketsASide) {
            for (auto &[key, bucket] : buckets_)
                f(bucket);
            return;
        }
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i) {
                const int64_t key = i * 4294967296LL + j;
                if (make) {
                    f(buckets_[key]);
                } else {
                    const auto it = buckets_.find(key);
                    if (it != buckets_.end()) f(it->second);
                }
            }
    }
    int64_t index(float d) const {
        return static_cast<int64_t>(std::clamp(std::floor(d / cell_), -1e9f, 1e9f));
    }

    float x0_ = 0, y0_ = 0, cell_ = 1;
    std::unordered_map<int64_t, std::vector<int64_t>> buckets_;
};

// One curve on its way to the drawing: its chain, the spline's samples with the knot span each
// lies in, the spans drawn straight instead, and what the drawing draws.
struct CurveWork {
    IsolineCurve *curve = nullptr;
    std::string text;
    bool smooth = false;               // the samples come from the spline
    int order = 0;                     // the spline's order (control points of a span)
    std::vector<Point3D> samples;      // the spline's samples (smooth)
    std::vector<int> sampleSpan;       // the knot span of each sample
    std::vector<bool> straight;        // spans drawn through their chain points
    bool respan = false;               // straight changed since the list was made
    std::vector<Point3D> list;         // the points drawn through, plane coordinates
    std::vector<int> listSpan;         // their span (-1: a chain point of an unsmoothed curve)
    std::vector<Point2Df> at;          // their view positions
    std::vector<bool> drawn;           // drawn to (the others lie too near the last one drawn)
    std::vector<bool> forced;          // drawn to however near the last one drawn
    std::vector<Point> polygon;        // the pixel drawing's polygon
    std::vector<Point3D> path;         // what is drawn, in the space it is drawn in
    std::vector<std::size_t> pathItem; // the list point of each path point
};

// Samples the spline through the chain into w: noErr, kSamplingStopped when `stop` said so, another
// code when the spline fails. A chain whose smoothed count would pass the spline's 16 bits gets as
// many samples as it can hold; a longer chain, or a setting below 2 points a chain point, is not
// smoothed.
OSErr smooth(CurveWork &w, const std::function<bool()> &stop) {
    const std::vector<Point3D> &chain = w.curve->points;
    const auto n = static_cast<int64_t>(chain.size());
    w.smooth = false;
    if (CurvSpPts < 2 || n > kMostSmoothedPoints) return noErr;
    const auto m =
        static_cast<int16_t>(std::min<int64_t>(static_cast<int64_t>(CurvSpPts) * n, kMostSmoothedPoints));
    std::vector<Point3D> control(static_cast<std::size_t>(n) + 1, Point3D{0, 0, 0});
    std::copy(chain.begin(), chain.end(), control.begin() + 1);
    std::vector<Point3D> samples(static_cast<std::size_t>(m) + 2, Point3D{0, 0, 0});
    int16_t count = m;
    const OSErr sampled =
        curve_bsplineOpened(static_cast<int16_t>(n), CurvSpOrd, &count, control.data(), samples.data(), stop);
    if (sampled != noErr) return sampled;
    w.smooth = true;
    w.order = CurvSpOrd;
    w.samples.assign(samples.begin() + 1, samples.begin() + 1 + count);
    // Sample i lies at the parameter i T / (count - 1) of the knots 0..T, T = n - order + 1; the
    // span [j, j + 1) is shaped by the control points j .. j + order - 1 (from 0).
    const int spans = static_cast<int>(n) - w.order + 1;
    w.sampleSpan.resize(w.samples.size());
    for (std::size_t i = 0; i < w.samples.size(); ++i) {
        const double t = count > 1 ? static_cast<double>(i) * spans / (count - 1) : 0.0;
        w.sampleSpan[i] = std::clamp(static_cast<int>(t), 0, spans - 1);
    }
    w.straight.assign(static_cast<std::size_t>(spans), false);
    return noErr;
}

// The points drawn through: the samples of the smooth spans and, for a run of straight spans
// j .. j', the chain points between the middles of the spline at the run's two ends (the middle of
// the spline at parameter t lies about at chain point t + (order - 2) / 2), from the chain's first
// point when the run starts the curve and to its last when it ends it. So a straight stretch joins
// the smooth ones on either side without turning back, and a curve straight throughout is its chain.
void outline(CurveWork &w) {
    w.list.clear();
    w.listSpan.clear();
    w.respan = false;
    const std::vector<Point3D> &chain = w.curve->points;
    if (!w.smooth) {
        w.list = chain;
        w.listSpan.assign(chain.size(), -1);
        w.forced.assign(w.list.size(), false);
        return;
    }
    const auto spans = static_cast<int>(w.straight.size());
    const double middle = (w.order - 2) / 2.0;
    for (std::size_t i = 0; i < w.samples.size();) {
        const int j = w.sampleSpan[i];
        if (!w.straight[static_cast<std::size_t>(j)]) {
            w.list.push_back(w.samples[i]);
            w.listSpan.push_back(j);
            ++i;
            continue;
        }
        int last = j;
        while (last + 1 < spans && w.straight[static_cast<std::size_t>(last + 1)])
            ++last;
        const auto lo = j == 0 ? 0 : static_cast<int64_t>(std::floor(j + middle)) + 1;
        const auto hi = last == spans - 1 ? static_cast<int64_t>(chain.size()) - 1
                                          : static_cast<int64_t>(std::ceil(last + 1 + middle)) - 1;
        for (int64_t k = std::max<int64_t>(lo, 0); k <= hi && k < static_cast<int64_t>(chain.size()); ++k) {
            w.list.push_back(chain[static_cast<std::size_t>(k)]);
            // Each chain point answers for the span nearest to it.
            w.listSpan.push_back(std::clamp(static_cast<int>(std::lround(k - middle - 0.5)), j, last));
        }
        while (i < w.samples.size() && w.sampleSpan[i] <= last)
            ++i;
    }
    w.forced.assign(w.list.size(), false);
}

// What the drawing draws of the list: the view positions, the points skipped as too near the last
// one drawn, and the path in the drawing's own space (plane coordinates for a drawing file, view
// positions for the vector drawing, whole pixels for the pixel drawing).
void project(CurveWork &w, bool vector, bool file) {
    const std::vector<Point3D> &list = w.list;
    w.at.assign(list.size(), Point2Df{0, 0});
    w.drawn.assign(list.size(), false);
    w.polygon.clear();
    w.path.clear();
    w.pathItem.clear();
    if (list.empty()) return;
    if (file) {
        w.path = list;
        for (std::size_t k = 0; k < list.size(); ++k)
            w.pathItem.push_back(k);
        return;
    }
    for (std::size_t k = 0; k < list.size(); ++k)
        w.at[k] = ResultViewPointF(list[k].x, list[k].y);
    const auto keep = [&w](std::size_t k, float x, float y) {
        w.drawn[k] = true;
        w.path.push_back(Point3D{x, y, 0.0f});
        w.pathItem.push_back(k);
    };
    if (vector) {
        keep(0, w.at[0].x, w.at[0].y);
        Point2Df last = w.at[0];
        for (std::size_t k = 1; k < list.size(); ++k) {
            const float dx = std::fabs(w.at[k].x - last.x);
            const float dy = std::fabs(std::trunc(w.at[k].y) - std::trunc(last.y));
            if (dx <= kVectorSkip && dy <= kVectorSkip && !w.forced[k]) continue;
            keep(k, w.at[k].x, w.at[k].y);
            last = w.at[k];
        }
        return;
    }
    Point last = ResultViewPoint(list[0].x, list[0].y);
    w.polygon.push_back(last);
    keep(0, last.h, last.v);
    for (std::size_t k = 1; k < list.size(); ++k) {
        const Point p = ResultViewPoint(list[k].x, list[k].y);
        const bool same = p.h == last.h && p.v == last.v;
        if (same ||
            (std::abs(p.h - last.h) < kPixelSkip && std::abs(p.v - last.v) < kPixelSkip && !w.forced[k]))
            continue;
        w.polygon.push_back(p);
        keep(k, p.h, p.v);
        last = p;
    }
    if (w.curve->closed && !w.smooth) {
        w.polygon.push_back(w.polygon.front());
        w.path.push_back(w.path.front());
        w.pathItem.push_back(w.pathItem.front());
    }
}

// Segments a0-a1 and b0-b1 share a point (touching counts), in exact orientation tests.
bool segmentsMeet(const Point3D &a0, const Point3D &a1, const Point3D &b0, const Point3D &b1) {
    const auto orient = [](const Point3D &p, const Point3D &q, const Point3D &r) {
        const double v = (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
                         (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
        return (v > 0) - (v < 0);
    };
    const auto within = [](const Point3D &p, const Point3D &q, const Point3D &r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    const int o1 = orient(a0, a1, b0), o2 = orient(a0, a1, b1), o3 = orient(b0, b1, a0),
              o4 = orient(b0, b1, a1);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && within(a0, a1, b0)) || (o2 == 0 && within(a0, a1, b1)) ||
           (o3 == 0 && within(b0, b1, a0)) || (o4 == 0 && within(b0, b1, a1));
}

// Segments s and t (s < t) of one path are neighbours: they follow each other, or close the path.
bool neighbours(const std::vector<Point3D> &path, std::size_t s, std::size_t t) {
    if (t == s + 1) return true;
    const Point3D &a = path.front(), &b = path.back();
    return s == 0 && t + 2 == path.size() && a.x == b.x && a.y == b.y;
}

// Mends segment s of w's path: the points the drawing skipped between its ends are drawn to after
// all, and the spline spans that drew it are flagged straight. True when something changed.
bool straighten(CurveWork &w, std::size_t s) {
    bool changed = false;
    const std::size_t from = std::min(w.pathItem[s], w.pathItem[s + 1]);
    const std::size_t to = std::max(w.pathItem[s], w.pathItem[s + 1]);
    for (std::size_t k = from + 1; k < to; ++k)
        if (!w.drawn[k] && !w.forced[k]) {
            w.forced[k] = true;
            changed = true;
        }
    if (!w.smooth) return changed;
    for (std::size_t k = from; k <= to; ++k) {
        const auto j = static_cast<std::size_t>(w.listSpan[k]);
        if (!w.straight[j]) changed = w.respan = true;
        w.straight[j] = true;
    }
    return changed;
}

// Lines of equal value never meet, but a spline through the crossings of a coarse grid swings
// wide at sharp bends and can cut across the curves beside it or itself, and a drawing that skips
// points near the last one drawn cuts corners too. Where a drawn curve meets another or itself,
// the points skipped along the meeting segments are drawn to and the spans of the spline that drew
// them are drawn straight through their chain points instead, and the curves are looked at again,
// until none meets another or nothing is left to mend there.
void keepApart(std::vector<CurveWork> &works, bool vector, bool file) {
    SegmentGrid grid;
    std::vector<int64_t> candidates;
    for (;;) {
        std::vector<const std::vector<Point3D> *> paths;
        for (const CurveWork &w : works)
            paths.push_back(&w.path);
        grid.build(paths);
        bool changed = false;
        for (std::size_t c = 0; c < works.size(); ++c) {
            const std::vector<Point3D> &a = works[c].path;
            for (std::size_t s = 0; s + 1 < a.size(); ++s) {
                grid.candidates(a[s], a[s + 1], candidates);
                for (const int64_t name : candidates) {
                    const std::size_t d = SegmentGrid::lineOf(name), t = SegmentGrid::segmentOf(name);
                    if (d < c || (d == c && (t <= s || neighbours(a, s, t)))) continue;
                    const std::vector<Point3D> &b = works[d].path;
                    if (!segmentsMeet(a[s], a[s + 1], b[t], b[t + 1])) continue;
                    const bool one = straighten(works[c], s);
                    const bool other = straighten(works[d], t);
                    changed = changed || one || other;
                }
            }
        }
        if (!changed) return;
        for (CurveWork &w : works) {
            if (w.respan) outline(w);
            project(w, vector, file);
        }
    }
}

// The index of the label's point: random draws over the list until one that is not the first,
// was drawn and lies off the pixel axes; after kLabelDraws the last draw.
std::size_t labelIndex(const std::vector<Point2Df> &at, const std::vector<bool> &drawn, float level) {
    const std::size_t k = at.size();
    uint32_t levelBits;
    std::memcpy(&levelBits, &level, sizeof levelBits);
    // Seeded by the chain so the same picture is drawn every time.
    std::minstd_rand random(static_cast<uint32_t>(k) * 2654435761u ^ levelBits);
    std::size_t index = 0;
    for (int draw = 0; draw < kLabelDraws; ++draw) {
        index =
            static_cast<std::size_t>(static_cast<double>(random()) * static_cast<double>(k) / 2147483647.0);
        index = std::min(index, k - 1);
        if (index != 0 && drawn[index] && at[index].x != 0.0f && at[index].y != 0.0f) break;
    }
    return index;
}

// The place of the level label among the drawn points of the list: the one the random draws
// chose, or with a placement in force the drawn point nearest to it along the curve whose label
// box hits no text drawn before (taken into the placement); false when there is none, and the
// curve stays without its label.
bool labelPlace(const std::vector<Point2Df> &at, const std::vector<bool> &drawn, std::size_t chosen,
                const std::function<TextBox(const Point2Df &)> &boxAt, std::size_t *out) {
    *out = chosen;
    LabelPlacement *placement = ResultLabelPlacement();
    if (placement == nullptr) return true;
    const std::size_t n = at.size();
    for (std::size_t step = 0; step < n; ++step) {
        for (const int sign : {1, -1}) {
            if (step == 0 && sign < 0) continue;
            const auto k = static_cast<std::ptrdiff_t>(chosen) + sign * static_cast<std::ptrdiff_t>(step);
            if (k < 0 || k >= static_cast<std::ptrdiff_t>(n)) continue;
            const auto i = static_cast<std::size_t>(k);
            if (!drawn[i] || !placement->place(boxAt(at[i]), kTextGap)) continue;
            *out = i;
            return true;
        }
    }
    return false;
}

// The curve as a DXF POLYLINE with its level's TEXT on the anchor.
void writeCurve(std::string *fork, int32_t side, const std::vector<Point3D> &list, bool closed,
                const std::string &text, const Point3D &label) {
    const float sx = side ? -1.0f : 1.0f;
    std::vector<Point3D> points;
    points.reserve(list.size());
    for (const Point3D &p : list)
        points.push_back(Point3D{sx * p.x, p.y, 0.0f});
    // A closed chain's repeated first point becomes the closed flag.
    if (closed && points.size() > 1 && points.back().x == points.front().x &&
        points.back().y == points.front().y)
        points.pop_back();
    char layer[] = "0";
    char linetype[] = "BYLAYER";
    DXFPoly(fork, DXFsca, static_cast<int32_t>(points.size()), points.data(), CurvColor, layer, linetype,
            0.0f, closed ? 1 : 0);
    const Point3D at{sx * label.x, label.y, 0.0f};
    DXFText(fork, DXFsca, &at, text.c_str(), CurvColor, kDxfAlignCentre, layer, DXFtx0, 0.0f, 0.8f, 0.0f);
}

// Draws the curve as projected, with its level's label.
void drawCurve(platform::Canvas *context, CurveWork &w) {
    const bool vector = context != nullptr;
    platform::Canvas &c = vector ? *context : platform::currentCanvas();
    // A point skipped on the screen is no place for the label.
    for (std::size_t k = 0; k < w.list.size(); ++k)
        if (!w.drawn[k]) w.list[k].z = -1.0f;
    if (vector) {
        c.beginPath();
        c.pathMoveTo(w.path[0].x, w.path[0].y);
        for (std::size_t k = 1; k < w.path.size(); ++k)
            c.pathLineTo(w.path[k].x, w.path[k].y);
        c.strokePath();
    } else {
        c.framePoly(w.polygon);
    }
    const std::vector<Point2Df> &at = w.at;
    const std::vector<bool> &drawn = w.drawn;
    const std::string &text = w.text;
    std::size_t index = labelIndex(at, drawn, w.curve->level);
    if (vector) {
        const platform::FontSpec font{platform::kApplicationFont, kVectorLabelSize, 0};
        const double width = platform::textWidthF(font, text.c_str());
        const platform::FontMetrics m = platform::fontMetrics(font);
        // The text starts at the point, on its baseline.
        const auto box = [&](const Point2Df &p) {
            return TextBox{p.x, p.y - static_cast<double>(m.ascent), p.x + width,
                           p.y + static_cast<double>(m.descent)};
        };
        if (!labelPlace(at, drawn, index, box, &index)) return;
        c.showText(at[index].x, at[index].y, text.c_str());
    } else {
        const int width = c.textWidth(text.c_str());
        const platform::FontMetrics m = platform::fontMetrics(c.font());
        // Centred on the point, its baseline kLabelDrop pixels below it.
        const auto box = [&](const Point2Df &p) {
            const double left = std::trunc(p.x) - width / 2.0, baseline = std::trunc(p.y) + kLabelDrop;
            return TextBox{left, baseline - m.ascent, left + width, baseline + m.descent};
        };
        if (!labelPlace(at, drawn, index, box, &index)) return;
        const Point2Df p = at[index];
        c.moveTo(PixelToInt16(std::trunc(p.x) - width / 2.0), PixelToInt16(std::trunc(p.y) + kLabelDrop));
        c.drawText(text);
    }
}

} // namespace

std::string IsolineLevelText(float level, bool luminance) {
    return FormatFixed(level, (level < kTwoDecimalsBelow || luminance) ? 2 : 0);
}

void UntangleChain(std::vector<Point3D> &chain) {
    const std::size_t n = chain.size();
    if (n < 4) return;
    SegmentGrid grid;
    std::vector<int64_t> candidates;
    // Within the drawing of the result view, the poll counts the presses since the drawing began:
    // an Esc held from before does not cut the untangling short, one pressed during the cells does.
    ResultEscPoll esc;
    for (int pass = 0; pass < kUntanglePasses; ++pass) {
        bool reversed = false;
        grid.build(chain);
        for (std::size_t i = 0; i + 2 < n; ++i) {
            int from = static_cast<int>(i) + 1;
            for (;;) {
                grid.candidates(chain[i], chain[i + 1], candidates);
                int crossing = -1;
                for (const int64_t name : candidates) {
                    const auto j = static_cast<int>(SegmentGrid::segmentOf(name));
                    if (j < from || static_cast<std::size_t>(j) + 1 >= n) continue;
                    if (IntersectPt3DExist(&chain[i], &chain[i + 1], &chain[static_cast<std::size_t>(j)],
                                           &chain[static_cast<std::size_t>(j) + 1])) {
                        crossing = j;
                        break;
                    }
                }
                if (crossing < 0) break;
                std::reverse(chain.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                             chain.begin() + static_cast<std::ptrdiff_t>(crossing) + 1);
                reversed = true;
                from = crossing + 1;
                grid.build(chain);
            }
        }
        if (!reversed || esc.stopNow()) return;
    }
}

int32_t PlotCurves(platform::Canvas *context, int32_t side, std::vector<IsolineCurve> &curves,
                   std::string *fork, const std::function<bool()> &stop) {
    const bool luminance = (ModeMap[kModeMapIsolines] & kQtyLuminance) != 0;
    const bool vector = context != nullptr && fork == nullptr;
    std::vector<CurveWork> works;
    for (IsolineCurve &curve : curves) {
        if (curve.points.size() <= kShortestChain) continue;
        // Stopped: the curves smoothed so far are drawn, kept apart among themselves.
        if (stop && stop()) break;
        CurveWork w;
        w.curve = &curve;
        w.text = IsolineLevelText(curve.level, luminance);
        UntangleChain(curve.points);
        const OSErr smoothed = smooth(w, stop);
        if (smoothed == kSamplingStopped) break;
        // A spline that cannot be had leaves the curve undrawn.
        if (smoothed != noErr) continue;
        outline(w);
        if (w.list.empty()) continue;
        project(w, vector, fork != nullptr);
        works.push_back(std::move(w));
    }
    keepApart(works, vector, fork != nullptr);
    for (CurveWork &w : works) {
        if (fork) {
            writeCurve(fork, side, w.list, w.curve->closed, w.text, w.curve->label);
            continue;
        }
        drawCurve(context, w);
    }
    return 0;
}

int32_t PlotCurve(platform::Canvas *context, int32_t side, std::vector<Point3D> &chain, bool closed,
                  float level, const Point3D &label, std::string *fork) {
    std::vector<IsolineCurve> one(1);
    one[0].points = std::move(chain);
    one[0].closed = closed;
    one[0].level = level;
    one[0].label = label;
    PlotCurves(context, side, one, fork);
    chain = std::move(one[0].points);
    return 0;
}
