// One isoline chain: untangling, B-spline smoothing and drawing with its level label.
#include "results/curveplot.h"

#include "exchange/dxfsettings.h"
#include "exchange/dxfwrite.h"
#include "fGraf3D/3dClipping.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "results/labelplacement.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "support/bspline.h"
#include "support/keys.h"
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

// The segments of a chain (segment s from point s to s + 1) in square buckets about twice the
// mean segment long, each segment in every bucket its bounding box touches. Only the buckets that
// hold segments exist, so the grid costs the chain's length whatever its extent.
class SegmentGrid {
public:
    void build(const std::vector<Point3D> &c) {
        float sum = 0;
        for (std::size_t k = 1; k < c.size(); ++k)
            sum += std::hypot(c[k].x - c[k - 1].x, c[k].y - c[k - 1].y);
        x0_ = c[0].x, y0_ = c[0].y;
        cell_ = std::max(2.0f * sum / static_cast<float>(c.size()), 1e-6f);
        buckets_.clear();
        for (std::size_t s = 0; s + 1 < c.size(); ++s)
            visit(c[s], c[s + 1], true, [&](std::vector<int> &b) { b.push_back(static_cast<int>(s)); });
    }
    // The segments whose buckets the box of a-b touches, from `from` on, ascending and once each.
    void candidates(const Point3D &a, const Point3D &b, int from, std::vector<int> &out) {
        out.clear();
        visit(a, b, false, [&](std::vector<int> &bucket) {
            for (int s : bucket)
                if (s >= from) out.push_back(s);
        });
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
    std::unordered_map<int64_t, std::vector<int>> buckets_;
};

bool escHeld() {
    KeyMap keys;
    GetKeys(keys);
    return KeyControl(keys, kKeyMaskEsc) != 0;
}

// The chain smoothed by the B-spline, or the chain itself; false when the spline fails.
bool smoothed(const std::vector<Point3D> &chain, std::vector<Point3D> *out, bool *didSmooth) {
    *didSmooth = false;
    const auto n = static_cast<int64_t>(chain.size());
    if (CurvSpPts < 2 || n > kMostSmoothedPoints) {
        *out = chain;
        return true;
    }
    // A chain whose smoothed count would pass the spline's 16 bits gets as many as it can hold.
    const auto m =
        static_cast<int16_t>(std::min<int64_t>(static_cast<int64_t>(CurvSpPts) * n, kMostSmoothedPoints));
    std::vector<Point3D> control(static_cast<std::size_t>(n) + 1, Point3D{0, 0, 0});
    std::copy(chain.begin(), chain.end(), control.begin() + 1);
    std::vector<Point3D> samples(static_cast<std::size_t>(m) + 2, Point3D{0, 0, 0});
    int16_t count = m;
    if (curve_bsplineOpened(static_cast<int16_t>(n), CurvSpOrd, &count, control.data(), samples.data()) !=
        noErr)
        return false;
    out->assign(samples.begin() + 1, samples.begin() + 1 + count);
    *didSmooth = true;
    return true;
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

} // namespace

std::string IsolineLevelText(float level, bool luminance) {
    return FormatFixed(level, (level < kTwoDecimalsBelow || luminance) ? 2 : 0);
}

void UntangleChain(std::vector<Point3D> &chain) {
    const std::size_t n = chain.size();
    if (n < 4) return;
    SegmentGrid grid;
    std::vector<int> candidates;
    for (int pass = 0; pass < kUntanglePasses; ++pass) {
        bool reversed = false;
        grid.build(chain);
        for (std::size_t i = 0; i + 2 < n; ++i) {
            int from = static_cast<int>(i) + 1;
            for (;;) {
                grid.candidates(chain[i], chain[i + 1], from, candidates);
                int crossing = -1;
                for (int j : candidates) {
                    if (static_cast<std::size_t>(j) + 1 >= n) continue;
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
        if (!reversed || escHeld()) return;
    }
}

int32_t PlotCurve(platform::Canvas *context, int32_t side, std::vector<Point3D> &chain, bool closed,
                  float level, const Point3D &label, std::string *fork) {
    if (chain.size() <= kShortestChain) return 0;
    const std::string text = IsolineLevelText(level, (ModeMap[kModeMapIsolines] & kQtyLuminance) != 0);
    UntangleChain(chain);
    std::vector<Point3D> list;
    bool didSmooth;
    if (!smoothed(chain, &list, &didSmooth) || list.empty()) return 0;

    if (fork) {
        writeCurve(fork, side, list, closed, text, label);
        return 0;
    }

    const bool vector = context != nullptr;
    platform::Canvas &c = vector ? *context : platform::currentCanvas();
    std::vector<Point2Df> at(list.size());
    std::vector<bool> drawn(list.size(), false);
    for (std::size_t k = 0; k < list.size(); ++k)
        at[k] = ResultViewPointF(list[k].x, list[k].y);

    if (vector) {
        c.beginPath();
        c.pathMoveTo(at[0].x, at[0].y);
        drawn[0] = true;
        Point2Df last = at[0];
        for (std::size_t k = 1; k < list.size(); ++k) {
            const float dx = std::fabs(at[k].x - last.x);
            const float dy = std::fabs(std::trunc(at[k].y) - std::trunc(last.y));
            if (dx <= kVectorSkip && dy <= kVectorSkip) {
                list[k].z = -1.0f;
                continue;
            }
            c.pathLineTo(at[k].x, at[k].y);
            drawn[k] = true;
            last = at[k];
        }
        c.strokePath();
    } else {
        std::vector<Point> polygon;
        polygon.reserve(list.size() + 1);
        Point last = ResultViewPoint(list[0].x, list[0].y);
        polygon.push_back(last);
        drawn[0] = true;
        for (std::size_t k = 1; k < list.size(); ++k) {
            const Point p = ResultViewPoint(list[k].x, list[k].y);
            if (std::abs(p.h - last.h) < kPixelSkip && std::abs(p.v - last.v) < kPixelSkip) {
                list[k].z = -1.0f;
                continue;
            }
            polygon.push_back(p);
            drawn[k] = true;
            last = p;
        }
        if (closed && !didSmooth) polygon.push_back(polygon.front());
        c.framePoly(polygon);
    }

    std::size_t index = labelIndex(at, drawn, level);
    if (vector) {
        const platform::FontSpec font{platform::kApplicationFont, kVectorLabelSize, 0};
        const double w = platform::textWidthF(font, text.c_str());
        const platform::FontMetrics m = platform::fontMetrics(font);
        // The text starts at the point, on its baseline.
        const auto box = [&](const Point2Df &p) {
            return TextBox{p.x, p.y - static_cast<double>(m.ascent), p.x + w,
                           p.y + static_cast<double>(m.descent)};
        };
        if (!labelPlace(at, drawn, index, box, &index)) return 0;
        c.showText(at[index].x, at[index].y, text.c_str());
    } else {
        const int w = c.textWidth(text.c_str());
        const platform::FontMetrics m = platform::fontMetrics(c.font());
        // Centred on the point, its baseline kLabelDrop pixels below it.
        const auto box = [&](const Point2Df &p) {
            const double left = std::trunc(p.x) - w / 2.0, baseline = std::trunc(p.y) + kLabelDrop;
            return TextBox{left, baseline - m.ascent, left + w, baseline + m.descent};
        };
        if (!labelPlace(at, drawn, index, box, &index)) return 0;
        const Point2Df p = at[index];
        c.moveTo(PixelToInt16(std::trunc(p.x) - w / 2.0), PixelToInt16(std::trunc(p.y) + kLabelDrop));
        c.drawText(text);
    }
    return 0;
}
