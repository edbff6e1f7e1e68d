// The floor faces of the model (see floorarea.h): the walkable horizontal faces, each compared with
// the others under it through their outlines seen from above.
#include "report/floorarea.h"

#include "calc/calcstate.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"

#include <algorithm>
#include <cmath>

namespace {

// Sample points laid over a face's outline to find where it overlaps another: this many a side
// of its bounding box, plus the centroid of every triangle of its fan.
constexpr int kSamplesASide = 8;
// A sample counts as inside an outline when it lies this far from its edges at least, cm: faces
// that only share an edge (two rooms side by side) do not overlap.
constexpr double kEdgeMargin = 1.0;

struct PlanPoint {
    double x, y;
};

// A candidate floor seen from above.
struct Plan {
    int32_t face = 0;
    double height = 0; // mean height of its vertices, cm
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<PlanPoint> outline;
    std::vector<PlanPoint> samples; // points inside the outline
};

bool walkable(int32_t use) {
    return use == kUseReflecting || use == kUsePlayingField || use == kUseRoadC1 || use == kUseRoadC2;
}

double segmentDistance(const PlanPoint &p, const PlanPoint &a, const PlanPoint &b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside the outline (even-odd) and at least kEdgeMargin from every edge.
bool wellInside(const PlanPoint &p, const std::vector<PlanPoint> &outline) {
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const PlanPoint &a = outline[i], &b = outline[j];
        if (segmentDistance(p, a, b) < kEdgeMargin) return false;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The plan of face f when it is a walkable horizontal face with an outline; false otherwise.
bool planOf(int32_t f, Plan *out) {
    const FACE &face = Face[f];
    if (!walkable(face.user)) return false;
    const int n = std::min<int>(face.vertices[0], static_cast<int>(std::size(face.vertices)) - 1);
    if (n < 3) return false;
    // The normal of the outline (Newell), independent of the stored plane system.
    double nx = 0, ny = 0, nz = 0, z = 0;
    out->outline.clear();
    for (int k = 1; k <= n; ++k) {
        const PTWD &a = WorldPointOrOrigin(face.vertices[k]);
        const PTWD &b = WorldPointOrOrigin(face.vertices[k == n ? 1 : k + 1]);
        nx += (static_cast<double>(a.y) - b.y) * (static_cast<double>(a.z) + b.z);
        ny += (static_cast<double>(a.z) - b.z) * (static_cast<double>(a.x) + b.x);
        nz += (static_cast<double>(a.x) - b.x) * (static_cast<double>(a.y) + b.y);
        z += a.z;
        out->outline.push_back(PlanPoint{a.x, a.y});
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    constexpr double kDegrees = 3.14159265358979323846 / 180.0;
    if (!(length > 0) || std::fabs(nz) / length < std::cos(kFloorMostTiltDegrees * kDegrees)) return false;
    out->face = f;
    out->height = z / n;
    out->x0 = out->x1 = out->outline[0].x;
    out->y0 = out->y1 = out->outline[0].y;
    for (const PlanPoint &p : out->outline) {
        out->x0 = std::min(out->x0, p.x), out->x1 = std::max(out->x1, p.x);
        out->y0 = std::min(out->y0, p.y), out->y1 = std::max(out->y1, p.y);
    }
    out->samples.clear();
    const auto keep = [out](const PlanPoint &p) {
        if (wellInside(p, out->outline)) out->samples.push_back(p);
    };
    for (int j = 0; j < kSamplesASide; ++j)
        for (int i = 0; i < kSamplesASide; ++i)
            keep(PlanPoint{out->x0 + (i + 0.5) * (out->x1 - out->x0) / kSamplesASide,
                           out->y0 + (j + 0.5) * (out->y1 - out->y0) / kSamplesASide});
    const PlanPoint &o = out->outline[0];
    for (std::size_t k = 1; k + 1 < out->outline.size(); ++k) {
        const PlanPoint &a = out->outline[k], &b = out->outline[k + 1];
        keep(PlanPoint{(o.x + a.x + b.x) / 3, (o.y + a.y + b.y) / 3});
    }
    return true;
}

// The two outlines seen from above share some area.
bool overlap(const Plan &a, const Plan &b) {
    if (a.x1 <= b.x0 + kEdgeMargin || b.x1 <= a.x0 + kEdgeMargin || a.y1 <= b.y0 + kEdgeMargin ||
        b.y1 <= a.y0 + kEdgeMargin)
        return false;
    for (const PlanPoint &p : a.samples)
        if (wellInside(p, b.outline)) return true;
    for (const PlanPoint &p : b.samples)
        if (wellInside(p, a.outline)) return true;
    return false;
}

} // namespace

std::vector<int32_t> FloorFaces() {
    std::vector<Plan> plans;
    for (int32_t f = 1; f <= NFace; ++f) {
        Plan p;
        if (planOf(f, &p)) plans.push_back(std::move(p));
    }
    // Swept along x: only faces whose extents along x meet are compared.
    std::vector<std::size_t> order(plans.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return plans[a].x0 < plans[b].x0; });
    std::vector<bool> covered(plans.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Plan &a = plans[order[i]];
        for (std::size_t j = i + 1; j < order.size() && plans[order[j]].x0 < a.x1; ++j) {
            const Plan &b = plans[order[j]];
            if (std::fabs(a.height - b.height) <= kFloorLevelTolerance || !overlap(a, b)) continue;
            covered[a.height > b.height ? order[i] : order[j]] = true;
        }
    }
    std::vector<int32_t> floors;
    for (std::size_t k = 0; k < plans.size(); ++k)
        if (!covered[k]) floors.push_back(plans[k].face);
    return floors;
}

double FloorAreaCm2() {
    double area = 0;
    for (const int32_t f : FloorFaces())
        area += CalcArea(Face[f].vertices, &Face[f].ucs);
    return area;
}

double RoadSurfaceAreaCm2() {
    double area = 0;
    for (const int32_t f : FloorFaces()) {
        const FACE &face = Face[f];
        if (face.user != kUseRoadC1 && face.user != kUseRoadC2) continue;
        double a = CalcArea(face.vertices, &face.ucs);
        const int holes = std::min<int>(face.holes[0], static_cast<int>(std::size(face.holes)) - 1);
        for (int k = 1; k <= holes; ++k) {
            const int32_t h = face.holes[k];
            if (h >= 1 && h <= NHole) a -= CalcArea(Hole[h].vertices, &face.ucs);
        }
        area += std::max(a, 0.0);
    }
    return area;
}
