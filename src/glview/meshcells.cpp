// The cell mesh of a face or hole: its face's calculation grid clipped to the element.
//
// The work happens in the face's plane coordinates. A cell that no edge of the element's outlines
// enters is whole (one quad of its four grid corners) or not there at all, as its centre says. A
// cell some edge enters is cut exactly: the tessellator takes the cell's square with the element's
// outlines (outer outline counter-clockwise, openings clockwise) and keeps where the winding number
// reaches two, that is the part of the square inside the element.
#include "glview/meshfaces.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "glview/meshcolour.h"
#include "results/cellaccess.h"
#include "results/cellcolour.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int32_t kListMax = 95;
constexpr int32_t kHolesMax = 23;
constexpr float kEqualTol = 0.01f; // cm, the tolerance of EqualPt3D
// Lookup buckets of the plane coordinates: half the tolerance, so that two points in one bucket
// are always equal (each world coordinate differs by less than 0.005 x sqrt 2) and an equal point
// lies at most two buckets away.
constexpr float kBucket = 0.005f;
constexpr int64_t kBucketReach = 2;
constexpr float kEdgeInset = 0.001f; // cm: an edge along a cell's border does not cut it

struct Edge {
    float x0, y0, x1, y1;
};

// An outline in plane coordinates, turned counter-clockwise (ccw true) or clockwise.
void addOutline(const uint16_t *list, const Sys3D &ucs, bool ccw, std::vector<Point3D> *pts,
                std::vector<uint32_t> *ends) {
    const int32_t n = std::clamp<int32_t>(list[0], 0, kListMax);
    if (n < 3) return;
    const std::size_t first = pts->size();
    double area = 0.0;
    for (int32_t k = 1; k <= n; ++k) {
        Point3D l;
        PtToLocal(&l, &WorldPointOrOrigin(list[k]), &ucs);
        pts->push_back(Point3D{l.x, l.y, 0.0f});
    }
    for (std::size_t k = first; k < pts->size(); ++k) {
        const Point3D &a = (*pts)[k];
        const Point3D &b = (*pts)[k + 1 < pts->size() ? k + 1 : first];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if ((area > 0.0) != ccw) std::reverse(pts->begin() + static_cast<std::ptrdiff_t>(first), pts->end());
    ends->push_back(static_cast<uint32_t>(pts->size()));
}

// Whether the segment e enters the open rectangle (Liang-Barsky clipping).
bool entersRect(const Edge &e, float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return false;
    const double dx = double(e.x1) - e.x0, dy = double(e.y1) - e.y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(e.x0) - x0, double(x1) - e.x0, double(e.y0) - y0, double(y1) - e.y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] <= 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            if (t > t0) t0 = t;
        } else if (t < t1) {
            t1 = t;
        }
        if (t0 >= t1) return false;
    }
    return true;
}

// Odd crossing count of the horizontal ray from (x, y) over all edges.
bool insideRegion(const std::vector<Edge> &edges, float x, float y) {
    bool in = false;
    for (const Edge &e : edges) {
        if ((e.y0 > y) == (e.y1 > y)) continue;
        const double xc = e.x0 + (double(y) - e.y0) * (double(e.x1) - e.x0) / (double(e.y1) - e.y0);
        if (xc > x) in = !in;
    }
    return in;
}

uint64_t bucketKey(int64_t ix, int64_t iy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ix)) << 32) | static_cast<uint32_t>(iy);
}

int64_t bucketOf(float u) {
    const double b = std::floor(double(u) / kBucket);
    return static_cast<int64_t>(std::clamp(b, -2.0e9, 2.0e9));
}

// Makes point p a new point of the mesh.
int32_t newPoint(const Point3D &p, FaceMesh *m) {
    m->points.push_back(p);
    if (!m->colours.empty()) {
        m->colours.push_back(CGDC{0, 0, 0});
        m->colours.push_back(CGDC{0, 0, 0});
        m->weights.push_back(0.0f);
    }
    return ++m->pointCount;
}

void appendIndex(int32_t v, FaceMesh *m) {
    m->indices.push_back(v);
    ++m->indexCount;
}

// The number of a point equal to p (plane coordinates u, v), or of p made a new point.
int32_t findOrAdd(const Point3D &p, float u, float v, FaceMesh *m) {
    const int64_t bx = bucketOf(u), by = bucketOf(v);
    for (int64_t dx = -kBucketReach; dx <= kBucketReach; ++dx)
        for (int64_t dy = -kBucketReach; dy <= kBucketReach; ++dy) {
            const auto it = m->lookup.find(bucketKey(bx + dx, by + dy));
            if (it != m->lookup.end() && EqualPt3D(&m->points[static_cast<std::size_t>(it->second)], &p) != 0)
                return it->second;
        }
    const int32_t n = newPoint(p, m);
    m->lookup.emplace(bucketKey(bx, by), n);
    return n;
}

// The face's cell layout and outlines for one MeshFace call.
struct CellGrid {
    const FACE *face;
    float left, top, w, h; // grid origin and cell size, plane cm
    int32_t rows, columns;
    std::vector<Point3D> outline; // contours in plane coordinates (z 0)
    std::vector<uint32_t> ends;
    std::vector<Edge> edges;
    std::vector<std::vector<uint32_t>> rowEdges; // per row (from 0) the edges reaching into it
    std::vector<int32_t> nodes;                  // point number of each grid node, 0 none yet

    float X(int32_t c) const { return left + w * float(c); }
    float Y(int32_t r) const { return top + h * float(r); }
    Point3D World(float u, float v) const {
        Point3D out;
        const Point3D l{u, v, 0.0f};
        return *PtToGlobal(&out, &l, &face->ucs);
    }
};

// The point number of grid node (r, c), made when first asked.
int32_t nodePoint(CellGrid &g, int32_t r, int32_t c, FaceMesh *m) {
    int32_t &v = g.nodes[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.columns + 1) +
                         static_cast<std::size_t>(c)];
    if (v == 0) v = newPoint(g.World(g.X(c), g.Y(r)), m);
    return v;
}

// The point number of plane point (u, v): a grid node within the tolerance, an equal point made
// before, or a new one.
int32_t planePoint(CellGrid &g, float u, float v, FaceMesh *m) {
    const long c = std::lround((double(u) - g.left) / g.w), r = std::lround((double(v) - g.top) / g.h);
    if (r >= 0 && r <= g.rows && c >= 0 && c <= g.columns && std::fabs(g.X(int32_t(c)) - u) <= kEqualTol &&
        std::fabs(g.Y(int32_t(r)) - v) <= kEqualTol)
        return nodePoint(g, int32_t(r), int32_t(c), m);
    return findOrAdd(g.World(u, v), u, v, m);
}

// Adds the light of cell c to every point of the polygons from index position `from` on, once a
// point.
void addCellLight(int32_t cell, int32_t from, FaceMesh *m, std::vector<int32_t> &seen) {
    std::size_t up = 0, down = 0;
    if (!CellSides(cell, &up, &down)) return;
    const CGDC &a0 = Lux0[up], &a1 = Lux1[up], &a2 = Lux2[up];
    const CGDC &b0 = Lux0[down], &b1 = Lux1[down], &b2 = Lux2[down];
    seen.assign(m->indices.begin() + from, m->indices.end());
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const int32_t v : seen) {
        const auto i = static_cast<std::size_t>(v);
        CGDCAccumulate(&m->colours[2 * i - 1], a0.r + a1.r + a2.r, a0.g + a1.g + a2.g, a0.b + a1.b + a2.b);
        CGDCAccumulate(&m->colours[2 * i], b0.r + b1.r + b2.r, b0.g + b1.g + b2.g, b0.b + b1.b + b2.b);
        m->weights[i] += 1.0f;
    }
}

void openPolygon(FaceMesh *m) {
    ++m->polygons;
    m->starts.push_back(m->indexCount + 1);
}

// The cut cell (r, c) as the triangles of the part of its square inside the element.
bool cutCell(CellGrid &g, int32_t r, int32_t c, FaceMesh *m, std::vector<Point3D> &pts,
             std::vector<uint32_t> &ends, std::vector<uint32_t> &tris) {
    const float x0 = g.X(c - 1), x1 = g.X(c), y0 = g.Y(r - 1), y1 = g.Y(r);
    pts.assign({Point3D{x0, y0, 0}, Point3D{x1, y0, 0}, Point3D{x1, y1, 0}, Point3D{x0, y1, 0}});
    pts.insert(pts.end(), g.outline.begin(), g.outline.end());
    ends.assign(1, 4u);
    for (const uint32_t e : g.ends)
        ends.push_back(e + 4u);
    tris.clear();
    if (!TessellateContours(&pts, ends, Point3D{0, 0, 1}, TessWinding::kAbsGeqTwo, &tris)) return false;
    // The square's corners are grid nodes: (r-1, c-1), (r-1, c), (r, c), (r, c-1).
    const int32_t nr[4] = {r - 1, r - 1, r, r}, nc[4] = {c - 1, c, c, c - 1};
    for (std::size_t k = 0; k < tris.size(); k += 3) {
        openPolygon(m);
        // Counter-clockwise in the plane; listed clockwise as the cells are.
        for (const std::size_t at : {k, k + 2, k + 1}) {
            const uint32_t i = tris[at];
            appendIndex(i < 4 ? nodePoint(g, nr[i], nc[i], m) : planePoint(g, pts[i].x, pts[i].y, m), m);
        }
    }
    return true;
}

} // namespace

int32_t MeshFace(int32_t e, FaceMesh *m, bool withColours) {
    // The lists are emptied keeping their room: a caller that meshes element after element into
    // one FaceMesh allocates only for the largest.
    m->polygons = m->indexCount = m->pointCount = 0;
    m->lookup.clear();
    m->colours.clear();
    m->weights.clear();
    try {
        m->points.assign(1, Point3D{0, 0, 0});
        m->indices.assign(1, 0);
        m->starts.assign(1, 0);
        if (withColours) {
            m->colours.assign(1, CGDC{0, 0, 0});
            m->weights.assign(1, 0.0f);
        }
        const int32_t h = e < 0 ? -e : 0;
        const int32_t f = e > 0 ? e : (h >= 1 && h <= NHole ? Hole[h].ownN : 0);
        int32_t cs = 0, rs = 0;
        // The grids are read only through checked indices: a layout out of step with the model
        // reads as cells without light, never outside the arrays.
        bool usable = f >= 1 && f <= NFace && FaceMaskDim >= 0;
        if (usable) {
            const FACE &face = Face[f];
            const int64_t last = int64_t(face.offset) + int64_t(face.columns) * face.rows;
            usable = FaceGridSteps(face, &cs, &rs) && face.columns > 0 && face.rows > 0 && face.offset >= 0 &&
                     last <= FaceMaskDim && static_cast<std::size_t>(last) < FaceMask.size() &&
                     CalcGridScale > 0.0f;
        }
        if (usable) {
            CellGrid g{};
            g.face = &Face[f];
            const FACE &face = Face[f];
            g.left = float(face.limL) * CalcGridScale;
            g.top = float(face.limT) * CalcGridScale;
            g.w = float(cs) * CalcGridScale;
            g.h = float(rs) * CalcGridScale;
            g.rows = face.rows;
            g.columns = face.columns;
            addOutline(h > 0 ? Hole[h].vertices : face.vertices, face.ucs, true, &g.outline, &g.ends);
            if (h == 0) {
                const int32_t holes = std::clamp<int32_t>(face.holes[0], 0, kHolesMax);
                for (int32_t k = 1; k <= holes; ++k) {
                    const int32_t hk = face.holes[k];
                    if (hk >= 1 && hk <= NHole)
                        addOutline(Hole[hk].vertices, face.ucs, false, &g.outline, &g.ends);
                }
            }
            if (!g.ends.empty() && g.ends[0] >= 3) {
                uint32_t start = 0;
                for (const uint32_t end : g.ends) {
                    for (uint32_t k = start; k < end; ++k) {
                        const Point3D &a = g.outline[k], &b = g.outline[k + 1 < end ? k + 1 : start];
                        g.edges.push_back(Edge{a.x, a.y, b.x, b.y});
                    }
                    start = end;
                }
                g.rowEdges.resize(static_cast<std::size_t>(g.rows));
                for (uint32_t i = 0; i < g.edges.size(); ++i) {
                    const Edge &ed = g.edges[i];
                    const double lo = (std::min(ed.y0, ed.y1) - g.top) / g.h,
                                 hi = (std::max(ed.y0, ed.y1) - g.top) / g.h;
                    const auto r0 = static_cast<int64_t>(std::max(0.0, std::floor(lo)));
                    const auto r1 = static_cast<int64_t>(std::min(double(g.rows - 1), std::floor(hi)));
                    for (int64_t r = r0; r <= r1; ++r)
                        g.rowEdges[static_cast<std::size_t>(r)].push_back(i);
                }
                g.nodes.assign(static_cast<std::size_t>(g.rows + 1) * static_cast<std::size_t>(g.columns + 1),
                               0);
                std::vector<Point3D> pts;
                std::vector<uint32_t> ends, tris;
                std::vector<int32_t> seen;
                for (int32_t r = 1; r <= g.rows; ++r) {
                    const std::vector<uint32_t> &near = g.rowEdges[static_cast<std::size_t>(r - 1)];
                    for (int32_t c = 1; c <= g.columns; ++c) {
                        const int32_t cell = face.offset + face.columns * (r - 1) + c;
                        if (FaceMask[static_cast<std::size_t>(cell)] == kCellOutside) continue;
                        const float x0 = g.X(c - 1), x1 = g.X(c), y0 = g.Y(r - 1), y1 = g.Y(r);
                        bool cut = false;
                        for (const uint32_t i : near)
                            if (entersRect(g.edges[i], x0 + kEdgeInset, y0 + kEdgeInset, x1 - kEdgeInset,
                                           y1 - kEdgeInset)) {
                                cut = true;
                                break;
                            }
                        const int32_t from = m->indexCount + 1;
                        if (!cut || !cutCell(g, r, c, m, pts, ends, tris)) {
                            if (!insideRegion(g.edges, 0.5f * (x0 + x1), 0.5f * (y0 + y1))) continue;
                            openPolygon(m);
                            appendIndex(nodePoint(g, r - 1, c - 1, m), m);
                            appendIndex(nodePoint(g, r, c - 1, m), m);
                            appendIndex(nodePoint(g, r, c, m), m);
                            appendIndex(nodePoint(g, r - 1, c, m), m);
                        }
                        if (withColours && m->indexCount >= from) addCellLight(cell, from, m, seen);
                    }
                }
            }
        }
        m->starts.push_back(m->indexCount + 1);
        if (withColours) {
            CGDC surface[2];
            if (h > 0) {
                surface[0] = surface[1] = PaletteColourf(-Hole[h].col - 1);
            } else if (f >= 1 && f <= NFace) {
                surface[0] = PaletteColourf(Face[f].colUP);
                surface[1] = PaletteColourf(Face[f].colDN);
            }
            for (int32_t v = 1; v <= m->pointCount; ++v) {
                const auto i = static_cast<std::size_t>(v);
                const float w = m->weights[i] > 0.0f ? 1.0f / m->weights[i] : 1.0f;
                for (int32_t side = 0; side < 2; ++side) {
                    CGDC &c = m->colours[2 * i - 1 + static_cast<std::size_t>(side)];
                    CGDCScale(&c, w);
                    MeshDisplayColour(&c, surface[side]);
                }
            }
        }
        m->weights.clear();
    } catch (const std::bad_alloc &) {
        return 0;
    }
    return 1;
}
