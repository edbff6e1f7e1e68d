// The isoline tracer: the field of a face or an object, the levels, the crossing points of a
// level, their merging and chaining through a bucket grid, the label anchors, and the drawing
// entries.
#include "results/isolines.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/localized.h"
#include "results/cellvalues.h"
#include "results/curveplot.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "results/surfaceview.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace {

// Chaining reach and merge distance in cell diagonals.
constexpr float kReachDiagonals = 2.26f;
constexpr float kMergeDiagonals = 0.2f;
// Label anchors keep this far apart along x or along y (plane units).
constexpr float kAnchorApartX = 30.0f;
constexpr float kAnchorApartY = 10.0f;
// Side of the bucket grid of a level's points, in buckets.
constexpr int kMostPointBuckets = 2048;
// Size of the isoline labels of the vector drawing (points).
constexpr double kVectorLabelSize = 10.0;

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// The points of one level in square buckets at least `reach` wide: the neighbours of a point
// within reach lie in its own and the eight buckets around it.
class PointGrid {
public:
    PointGrid(const std::vector<Point3D> &pts, float reach) : pts_(pts) {
        float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
        for (const Point3D &p : pts)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        x0_ = x0, y0_ = y0;
        cell_ = std::max({reach, (x1 - x0) / kMostPointBuckets, (y1 - y0) / kMostPointBuckets, 1e-6f});
        w_ = std::min(kMostPointBuckets, static_cast<int>((x1 - x0) / cell_) + 1);
        h_ = std::min(kMostPointBuckets, static_cast<int>((y1 - y0) / cell_) + 1);
        head_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), -1);
        next_.assign(pts.size(), -1);
        // Inserted from the last so that every bucket lists its points in ascending order.
        for (std::size_t k = pts.size(); k-- > 0;) {
            int &h = head_[bucket(column(pts[k].x), row(pts[k].y))];
            next_[k] = h;
            h = static_cast<int>(k);
        }
    }
    // Calls f(index) for every point in the buckets around p.
    template <typename F> void around(const Point3D &p, F f) const {
        const int i = column(p.x), j = row(p.y);
        for (int jj = std::max(j - 1, 0); jj <= std::min(j + 1, h_ - 1); ++jj)
            for (int ii = std::max(i - 1, 0); ii <= std::min(i + 1, w_ - 1); ++ii)
                for (int k = head_[bucket(ii, jj)]; k >= 0; k = next_[static_cast<std::size_t>(k)])
                    f(k);
    }

private:
    std::size_t bucket(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(i);
    }
    int column(float x) const { return std::clamp(static_cast<int>((x - x0_) / cell_), 0, w_ - 1); }
    int row(float y) const { return std::clamp(static_cast<int>((y - y0_) / cell_), 0, h_ - 1); }

    const std::vector<Point3D> &pts_;
    float x0_ = 0, y0_ = 0, cell_ = 1;
    int w_ = 1, h_ = 1;
    std::vector<int> head_, next_;
};

float distance(const Point3D &a, const Point3D &b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

int64_t anchorKey(int64_t i, int64_t j) {
    return i * 4294967296LL + j;
}

// ---- Fields ----

// The reflectance the values of a side read with: multLum times the luminance of its colour.
float sideReflectance(int32_t colourIndex) {
    const RGBColor c = ResultPaletteColour(colourIndex);
    CGDC f;
    RGB2CGDC(&c, &f);
    return multLum * CGDCLuminance(f.r, f.g, f.b);
}

float cellValue(int32_t use, int64_t cell, int32_t side, float reflectance) {
    if (cell < 1 || cell > INT32_MAX) return kNoValue;
    return std::max(0.0f, Extract4Curves(ModeMap, use, static_cast<int32_t>(cell), side, reflectance));
}

// The field of face f: one value per cell at its centre, the squares of four neighbouring
// centres with their edges A-B, A-C, B-C and A-D. With autoRange the range of the counted cells
// is written to *lowest and *highest.
IsolineField faceField(int32_t f, int32_t side, bool autoRange, float *lowest, float *highest) {
    IsolineField field;
    const FACE &face = Face[f];
    int32_t gx, gy;
    if (!FaceGridSteps(face, &gx, &gy) || face.columns < 1 || face.rows < 1) return field;
    const float sx = static_cast<float>(gx), sy = static_cast<float>(gy);
    field.diagonal = std::sqrt(sx * sx + sy * sy);
    field.positiveOnly = field.merge = true;
    const int32_t use = face.user;
    const float reflectance = sideReflectance(side ? face.colDN : face.colUP);
    const int32_t sideShift = side ? LuxDownOffset() : 0;
    const bool luminance = (ModeMap[kModeMapIsolines] & kQtyLuminance) != 0;
    const auto columns = static_cast<std::size_t>(face.columns), rows = static_cast<std::size_t>(face.rows);
    field.centres.resize(columns * rows);
    field.values.resize(columns * rows);
    // The lines run through the points where the view writes the cells' values: on the part of a
    // cell the face shows; a cell the face does not show has no value.
    Point3D lo, hi;
    const bool extent = FacePlaneExtent(face, &lo, &hi);
    for (std::size_t r = 1; r <= rows; ++r)
        for (std::size_t c = 1; c <= columns; ++c) {
            const std::size_t k = (r - 1) * columns + (c - 1);
            const int64_t cell = static_cast<int64_t>(face.offset) + static_cast<int64_t>(k) + 1;
            field.centres[k] =
                Point3D{static_cast<float>(face.limL) + (static_cast<float>(c) - 0.5f) * sx,
                        static_cast<float>(face.limT) + (static_cast<float>(r) - 0.5f) * sy, 0.0f};
            const bool shown = !extent || FaceCellShownPoint(face, lo, hi, static_cast<int32_t>(r),
                                                             static_cast<int32_t>(c), &field.centres[k]);
            const bool inGrids = cell >= 1 && cell < static_cast<int64_t>(FaceMask.size());
            field.values[k] = inGrids && shown ? cellValue(use, cell, sideShift, reflectance) : kNoValue;
            if (!autoRange || !inGrids || !shown) continue;
            const int32_t m = FaceMask[static_cast<std::size_t>(cell)];
            // Cells of the face count, and those inside a glazed opening or a panel for quantities
            // other than the luminance; a cell in a void opening never.
            const bool counted = m > 0 || (m < 0 && -m <= NHole && Hole[-m].col != 0 && !luminance);
            if (!counted) continue;
            *lowest = std::min(*lowest, field.values[k]);
            *highest = std::max(*highest, field.values[k]);
        }
    field.edges.reserve((columns - 1) * (rows - 1) * 4);
    for (std::size_t r = 1; r < rows; ++r)
        for (std::size_t c = 1; c < columns; ++c) {
            const auto a = static_cast<int32_t>((r - 1) * columns + (c - 1));
            const int32_t b = a + 1, cc = a + static_cast<int32_t>(columns), d = cc + 1;
            field.edges.insert(field.edges.end(), {{a, b}, {a, cc}, {b, cc}, {a, d}});
            field.triangles.push_back({a, b, cc});
            field.triangles.push_back({b, d, cc});
        }
    return field;
}

// The field of object o over its layout: values per result index, the squares of the type's walk.
IsolineField objectField(int32_t o, int32_t side, bool autoRange, float *lowest, float *highest) {
    IsolineField field;
    const OBJT &obj = Objt[o];
    if (obj.type < kObjtSphere) return field;
    const ObjectLayout l = ObjectLayoutOf(obj);
    if (!l.cells) return field;
    field.diagonal = l.g > 0 ? l.g : 1.0f;
    const int32_t use = ObjtUseCode(obj);
    const float reflectance = sideReflectance(side ? obj.cDN : obj.cUP);
    const int32_t sideShift = side ? LuxDownOffset() : 0;
    const int64_t first = static_cast<int64_t>(FaceMaskDim) + obj.mini;
    const int64_t last = static_cast<int64_t>(FaceMaskDim) + obj.mend;
    // The value of a running index, NaN outside the object's mini-faces.
    const auto value = [&](int64_t k) {
        return (k < first || k > last) ? kNoValue : cellValue(use, k, sideShift, reflectance);
    };
    const auto mean = [&](int64_t k) { return (value(k) + value(k + 1)) / 2.0f; };
    if (autoRange)
        for (int64_t k = first; k <= last; ++k) {
            const float v = value(k);
            if (std::isnan(v)) continue;
            *lowest = std::min(*lowest, v);
            *highest = std::max(*highest, v);
        }
    // One square: the points A, B, C (and D) with their values, edges A-B, A-C, B-C (and A-D).
    const auto square = [&](Point3D a, float va, Point3D b, float vb, Point3D c, float vc, const Point3D *d,
                            float vd) {
        const auto at = static_cast<int32_t>(field.centres.size());
        field.centres.insert(field.centres.end(), {a, b, c});
        field.values.insert(field.values.end(), {va, vb, vc});
        field.edges.insert(field.edges.end(), {{at, at + 1}, {at, at + 2}, {at + 1, at + 2}});
        if (d) {
            field.centres.push_back(*d);
            field.values.push_back(vd);
            field.edges.push_back({at, at + 3});
            field.triangles.push_back({at, at + 1, at + 2});
            field.triangles.push_back({at + 1, at + 3, at + 2});
        }
    };
    const int nxy = obj.nxy, nz = obj.nz;
    const float g = l.g;
    // Subdivisions that promise far more cells than the object has mini-faces are damaged.
    if (static_cast<int64_t>(nxy) * nz > 4 * (last - first + 1) + 16) return IsolineField{};
    if (obj.type == kObjtBarrel || obj.type == kObjtMeasuring || obj.type == kObjtSphere ||
        obj.type == kObjtCone || obj.type == kObjtAnnulus || obj.type == kObjtDome) {
        const bool rings = obj.type != kObjtBarrel && obj.type != kObjtMeasuring;
        // Centre of cell (r, c); on the rings layout a polar position. The last ring of a layout
        // that reaches the centre has no ring inside it to pair with and is not walked.
        const auto centre = [&](int r, int c) {
            if (!rings)
                return Point3D{(static_cast<float>(c) - 0.5f) * g, (static_cast<float>(r) - 0.5f) * g, 0.0f};
            const float radius = l.R - (static_cast<float>(r) - 0.5f) * l.dr;
            const float angle = (static_cast<float>(c) - 0.5f) * l.da;
            return Point3D{radius * std::cos(angle), radius * std::sin(angle), 0.0f};
        };
        for (int r = 1; r <= nz - 1; ++r)
            for (int c = 1; c <= nxy - 1; ++c) {
                const int64_t k = first + static_cast<int64_t>(r - 1) * nxy + (c - 1);
                const Point3D d = centre(r + 1, c + 1);
                square(centre(r, c), value(k), centre(r, c + 1), value(k + 1), centre(r + 1, c),
                       value(k + nxy), &d, value(k + nxy + 1));
            }
    } else if (obj.type == kObjtQuadric) {
        const int nx = nxy / 2, ny = nz / 2;
        const auto centre = [&](int r, int c) {
            return Point3D{(static_cast<float>(c) + 0.5f) * g, (static_cast<float>(r) + 0.5f) * g, 0.0f};
        };
        for (int r = -ny; r <= ny - 2; ++r)
            for (int c = -nx; c <= nx - 2; ++c) {
                const int64_t k =
                    first + static_cast<int64_t>(r + ny) * 4 * nx + static_cast<int64_t>(c + nx) * 2;
                if (k > last) break;
                square(centre(r, c), mean(k), centre(r, c + 1), mean(k + 2), centre(r + 1, c),
                       mean(k + 4 * nx), nullptr, 0.0f);
            }
    } else if (obj.type == kObjtCross || obj.type == kObjtCross2 || obj.type == kObjtDish) {
        const int n = obj.type == kObjtDish ? nxy : nz;
        const int rowsEnd = obj.type == kObjtCross2 ? n - 2 : n - 3;
        const float sx = l.sx, sy = l.sy;
        const auto centre = [&](int r, int c) {
            return Point3D{(static_cast<float>(c) - 0.5f) * sx, (static_cast<float>(r) - 0.5f) * sy, 0.0f};
        };
        int64_t k = first;
        for (int r = 1; r <= rowsEnd && k <= last; ++r) {
            int64_t x = 0, y = 0;
            for (int c = 1; c <= nxy - 3; ++c) {
                float va;
                if (c == r || c == nxy - 1 - r) {
                    va = mean(k + x);
                    ++x;
                } else {
                    va = value(k + x);
                }
                const float vb = (c + 1 == r || c + 1 == nxy - 1 - r) ? mean(k + x + 1) : value(k + x + 1);
                float vc;
                if (c == r + 1) {
                    ++y;
                    vc = (value(k + y + n) + value(k + y + n - 1)) / 2.0f;
                } else if (c == nxy - 2 - r) {
                    vc = (value(k + y + n) + value(k + y + n + 1)) / 2.0f;
                    ++y;
                } else {
                    vc = value(k + y + n);
                }
                const auto zero = [](float v) { return std::isnan(v) ? v : std::max(v, 0.0f); };
                square(centre(r, c), zero(va), centre(r, c + 1), zero(vb), centre(r + 1, c), zero(vc),
                       nullptr, 0.0f);
                ++k;
            }
            k += 3;
        }
    }
    // The layouts whose squares have no fourth centre tile nothing with their triangles of three:
    // their crossings are chained by nearness.
    if (field.triangles.size() * 2 != field.edges.size()) field.triangles.clear();
    return field;
}

// Merges the points closer than the merge distance to an earlier point: the later one goes.
void mergePoints(std::vector<Point3D> &pts, float mergeDistance, float reach) {
    if (pts.size() < 2) return;
    // Buckets of the reach, as for the chaining: buckets of the small merge distance would far
    // outnumber the points.
    const PointGrid grid(pts, reach);
    std::vector<bool> gone(pts.size(), false);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (gone[i]) continue;
        grid.around(pts[i], [&](int j) {
            const auto u = static_cast<std::size_t>(j);
            if (u > i && !gone[u] && distance(pts[i], pts[u]) < mergeDistance) gone[u] = true;
        });
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (!gone[i]) pts[kept++] = pts[i];
    pts.resize(kept);
}

void collectCrossings(const IsolineField &field, float level, std::vector<Point3D> &pts, bool *dropped) {
    for (const auto &[a, b] : field.edges) {
        const float s = field.values[static_cast<std::size_t>(a)],
                    w = field.values[static_cast<std::size_t>(b)];
        if (std::isnan(s) || std::isnan(w) || s == w) continue;
        if (field.positiveOnly && (s <= 0.0f || w <= 0.0f)) continue;
        if (!((s >= level && level >= w) || (w >= level && level >= s))) continue;
        if (pts.size() >= kIsolinePointBudget) {
            *dropped = true;
            return;
        }
        Point3D p;
        IntersLineCirc(&p, &field.centres[static_cast<std::size_t>(a)],
                       &field.centres[static_cast<std::size_t>(b)], (level - s) / (w - s));
        pts.push_back(p);
    }
}

// A crossing of one level on the side from centre a to centre b, computed from the side's lower
// end (by x, then y) whatever the order given, so that the two triangles beside a side find the very
// same point; false when the level does not cross the side.
bool sideCrossing(const IsolineField &field, int32_t a, int32_t b, float level, Point3D *out) {
    const Point3D *p = &field.centres[static_cast<std::size_t>(a)],
                  *q = &field.centres[static_cast<std::size_t>(b)];
    float s = field.values[static_cast<std::size_t>(a)], w = field.values[static_cast<std::size_t>(b)];
    if (std::isnan(s) || std::isnan(w) || s == w) return false;
    if (field.positiveOnly && (s <= 0.0f || w <= 0.0f)) return false;
    if (!((s >= level && level >= w) || (w >= level && level >= s))) return false;
    if (q->x < p->x || (q->x == p->x && q->y < p->y)) {
        std::swap(p, q);
        std::swap(s, w);
    }
    IntersLineCirc(out, p, q, (level - s) / (w - s));
    return true;
}

uint64_t pointKey(const Point3D &p) {
    uint32_t x, y;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// The curves of one level over a tiled field: in each triangle the level runs straight from the
// crossing on one side to the crossing on another, and the curves follow these pieces through the
// crossings the triangles share. A curve that comes back to its start is closed.
std::vector<IsolineCurve> traceTriangles(const IsolineField &field, float level, IsolineAnchors &anchors,
                                         bool *dropped) {
    std::vector<Point3D> nodes;
    std::unordered_map<uint64_t, int32_t> nodeAt;
    std::vector<std::array<int32_t, 2>> pieces;
    for (const std::array<int32_t, 3> &t : field.triangles) {
        int32_t ends[3];
        int found = 0;
        for (int k = 0; k < 3 && !*dropped; ++k) {
            Point3D p;
            if (!sideCrossing(field, t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)],
                              level, &p))
                continue;
            const auto [it, added] = nodeAt.emplace(pointKey(p), static_cast<int32_t>(nodes.size()));
            if (added) {
                if (nodes.size() >= kIsolinePointBudget) {
                    *dropped = true;
                    nodeAt.erase(it);
                    break;
                }
                nodes.push_back(p);
            }
            if (std::find(ends, ends + found, it->second) == ends + found) ends[found++] = it->second;
        }
        if (*dropped) break;
        // The level crosses a triangle through two sides, or touches it at a corner (one end) or
        // lies along a side whose ends both hold it (no piece is made of a flat side).
        if (found == 2) pieces.push_back({std::min(ends[0], ends[1]), std::max(ends[0], ends[1])});
    }
    // A level through both ends of a side makes the same piece in the two triangles beside it.
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    std::vector<std::vector<int32_t>> piecesAt(nodes.size());
    for (std::size_t k = 0; k < pieces.size(); ++k)
        for (const int32_t n : pieces[k])
            piecesAt[static_cast<std::size_t>(n)].push_back(static_cast<int32_t>(k));
    std::vector<bool> used(pieces.size(), false);
    std::vector<IsolineCurve> curves;
    const auto follow = [&](int32_t start) {
        IsolineCurve curve;
        curve.level = level;
        curve.points.push_back(nodes[static_cast<std::size_t>(start)]);
        int32_t at = start;
        for (;;) {
            int32_t next = -1;
            for (const int32_t k : piecesAt[static_cast<std::size_t>(at)])
                if (!used[static_cast<std::size_t>(k)]) {
                    next = k;
                    break;
                }
            if (next < 0) break;
            used[static_cast<std::size_t>(next)] = true;
            const std::array<int32_t, 2> &piece = pieces[static_cast<std::size_t>(next)];
            at = piece[0] == at ? piece[1] : piece[0];
            curve.points.push_back(nodes[static_cast<std::size_t>(at)]);
        }
        if (curve.points.size() > 3 && at == start) {
            curve.closed = true;
            curve.points.pop_back();
        }
        if (curve.points.size() < 2) return;
        curve.label = anchors.place(curve.points);
        if (curve.closed) curve.points.push_back(curve.points.front());
        curves.push_back(std::move(curve));
    };
    // The open curves from their ends first (a node with an odd number of pieces), then the rings.
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (piecesAt[n].size() % 2 == 1) follow(static_cast<int32_t>(n));
    for (std::size_t n = 0; n < nodes.size(); ++n)
        for (const int32_t k : piecesAt[n])
            if (!used[static_cast<std::size_t>(k)]) follow(static_cast<int32_t>(n));
    return curves;
}

} // namespace

// ---- Anchors ----

bool IsolineAnchors::clear(const Point3D &p) const {
    const auto i = static_cast<int64_t>(std::floor(p.x / kAnchorApartX));
    const auto j = static_cast<int64_t>(std::floor(p.y / kAnchorApartY));
    for (int64_t jj = j - 1; jj <= j + 1; ++jj)
        for (int64_t ii = i - 1; ii <= i + 1; ++ii) {
            const auto it = buckets_.find(anchorKey(ii, jj));
            if (it == buckets_.end()) continue;
            for (const Point3D &a : it->second)
                if (std::fabs(p.x - a.x) < kAnchorApartX && std::fabs(p.y - a.y) < kAnchorApartY)
                    return false;
        }
    return true;
}

Point3D IsolineAnchors::place(const std::vector<Point3D> &chain) {
    Point3D chosen = chain.front();
    for (std::size_t k = chain.size(); k-- > 0;)
        if (clear(chain[k])) {
            chosen = chain[k];
            break;
        }
    buckets_[anchorKey(static_cast<int64_t>(std::floor(chosen.x / kAnchorApartX)),
                       static_cast<int64_t>(std::floor(chosen.y / kAnchorApartY)))]
        .push_back(chosen);
    return chosen;
}

// ---- Public ----

float Extract4Curves(const uint32_t *map, int32_t use, int32_t cell, int32_t side, float reflectance) {
    const uint32_t asLabels[3] = {map[kModeMapColour], map[kModeMapIsolines], map[kModeMapIsolines]};
    char text[kValueTextSize];
    return Extract4Values(asLabels, use, cell, side, reflectance, text);
}

Point3D *IntersLineCirc(Point3D *out, const Point3D *p1, const Point3D *p2, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    out->x = p1->x + u * (p2->x - p1->x);
    out->y = p1->y + u * (p2->y - p1->y);
    out->z = p1->z;
    return out;
}

std::vector<float> IsolineLevels(float lowest, float highest, int32_t count, bool logarithmic) {
    std::vector<float> levels;
    if (count < 1 || !std::isfinite(lowest) || !std::isfinite(highest) || lowest > highest) return levels;
    if (logarithmic && count > 1) {
        const double span = static_cast<double>(highest) - lowest;
        if (!(span > 0.0)) return {lowest};
        const double q = std::log10(span) / count;
        for (int32_t i = 1; i <= count && i <= kMostIsolineLevels; ++i)
            levels.push_back(i == count ? highest : static_cast<float>(lowest + std::pow(10.0, i * q)));
        return levels;
    }
    const float step = count == 1 ? 1.0f : (highest - lowest) / static_cast<float>(count - 1);
    if (!(step > 0.0f)) return {lowest};
    for (float level = lowest;
         level <= highest && levels.size() < static_cast<std::size_t>(kMostIsolineLevels); level += step) {
        levels.push_back(level);
        // A step lost in the level's precision would never move it on.
        if (level + step == level) break;
    }
    return levels;
}

std::vector<IsolineCurve> TraceIsolineLevel(const IsolineField &field, float level, IsolineAnchors &anchors,
                                            bool *dropped) {
    if (!field.triangles.empty()) return traceTriangles(field, level, anchors, dropped);
    std::vector<IsolineCurve> curves;
    std::vector<Point3D> pts;
    collectCrossings(field, level, pts, dropped);
    const float reach = kReachDiagonals * field.diagonal;
    if (field.merge) mergePoints(pts, kMergeDiagonals * field.diagonal, reach);
    if (pts.empty()) return curves;

    const PointGrid grid(pts, reach);
    std::vector<bool> used(pts.size(), false);
    // The nearest unused point closer than reach to p, the lowest index on a tie; -1 when none.
    const auto nearest = [&](const Point3D &p) {
        int best = -1;
        float bestDistance = reach;
        grid.around(p, [&](int k) {
            if (used[static_cast<std::size_t>(k)]) return;
            const float dk = distance(p, pts[static_cast<std::size_t>(k)]);
            if (dk < bestDistance || (dk == bestDistance && best >= 0 && k < best)) {
                best = k;
                bestDistance = dk;
            }
        });
        return best;
    };
    std::size_t start = 0;
    for (;;) {
        while (start < pts.size() && used[start])
            ++start;
        if (start == pts.size()) break;
        IsolineCurve curve;
        curve.level = level;
        curve.points.push_back(pts[start]);
        used[start] = true;
        bool turned = false;
        for (;;) {
            const int k = nearest(curve.points.back());
            if (k >= 0) {
                used[static_cast<std::size_t>(k)] = true;
                curve.points.push_back(pts[static_cast<std::size_t>(k)]);
                continue;
            }
            if (curve.points.size() > 2 && distance(curve.points.back(), curve.points.front()) < reach) {
                curve.closed = true;
                break;
            }
            if (turned) break;
            // Walk on beyond the chain's start: the chain continues from its other end.
            std::reverse(curve.points.begin(), curve.points.end());
            turned = true;
        }
        if (curve.points.size() < 2) continue;
        curve.label = anchors.place(curve.points);
        if (curve.closed) curve.points.push_back(curve.points.front());
        curves.push_back(std::move(curve));
    }
    return curves;
}

int32_t CurveIsolux(platform::Canvas *context, std::string *fork) {
    const bool faceSelected = ActiveCount(kKindFace) > 0 && actF[1] >= 1 && actF[1] <= NFace;
    const bool objectSelected = !faceSelected && ActiveCount(kKindFace) == 0 && ActiveCount(kKindObjt) > 0 &&
                                actO[1] >= 1 && actO[1] <= NObjt;
    if ((!faceSelected && !objectSelected) || curveNume < 1) return 0;

    platform::Canvas &c = context ? *context : platform::currentCanvas();
    const bool pixel = !context && !fork;
    if (pixel) {
        c.penNormal();
        c.textSize(static_cast<int16_t>(std::clamp<int32_t>(mapTxSize, 1, 127)));
        c.foreColor(ResultPaletteColour(CurvColor));
        c.penMode(platform::PenMode::Or);
        c.clipRect(thePort3D.vRect);
    }
    const int32_t side = (View & kViewOtherSide) ? 1 : 0;
    const uint32_t word = ModeMap[kModeMapIsolines];
    const bool autoRange = (word & kIsoAutoRange) != 0;
    float lowest = FLT_MAX, highest = 0.0f;
    const IsolineField field = faceSelected ? faceField(actF[1], side, autoRange, &lowest, &highest)
                                            : objectField(actO[1], side, autoRange, &lowest, &highest);
    if (autoRange) {
        curveMin = lowest;
        curveMax = highest;
    }
    const std::vector<float> levels =
        IsolineLevels(curveMin, curveMax, curveNume, (word & kIsoLogarithmic) != 0);
    IsolineAnchors anchors;
    ResultEscPoll esc;
    // Every level is traced before any is drawn: the curves are drawn together, kept from meeting.
    // Esc stops the tracing after a level and the smoothing of the curves (most of the time of a
    // fine grid) between and within curves: the curves smoothed until then are drawn, none when
    // the tracing was stopped.
    std::vector<IsolineCurve> curves;
    for (float level : levels) {
        bool dropped = false;
        std::vector<IsolineCurve> traced = TraceIsolineLevel(field, level, anchors, &dropped);
        curves.insert(curves.end(), std::make_move_iterator(traced.begin()),
                      std::make_move_iterator(traced.end()));
        if (dropped) NoteAlertKeyDetail("Error3", platform::localizedString("Error11"));
        if (dropped || esc.stopNow()) break;
    }
    PlotCurves(context, side, curves, fork, [&esc] { return esc.stopNow(); });
    if (pixel) {
        c.penNormal();
        c.backColor(kViewWhite);
        c.foreColor(kViewBlack);
        c.penMode(platform::PenMode::Copy);
        c.textSize(myTxSize);
    }
    return 1;
}

void qzCurveIsolux(platform::Canvas &context) {
    context.save();
    context.setPathFont(platform::kApplicationFont, kVectorLabelSize, 0);
    context.setLineWidth(1.0);
    const platform::FColor colour = ViewFColor(ResultPaletteColour(CurvColor));
    context.setStrokeColor(colour);
    context.setFillColor(colour);
    CurveIsolux(&context);
    context.restore();
}
