// The pixels inside a polygon as runs of a row, for the two users inside this layer that must
// agree pixel for pixel: the region of a polygon (what is hit) and the raster fill of a polygon
// (what is drawn, without building a region for every patch of a painted view).
#pragma once

#include "platform/qdtypes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {

// Calls run(v, first, end) for every run of pixels of row v whose centres lie inside the closed
// polygon (the last point joins the first) by the even-odd rule: pixels first <= h < end. Rows
// from top to bottom; the runs of a row left to right, disjoint and not touching. Fewer than 3
// points give none.
template <typename Run> void ForEachPolygonRun(const Point *points, std::size_t count, Run &&run) {
    if (points == nullptr || count < 3) return;
    struct Edge {
        int firstRow, endRow; // the rows v with firstRow <= v < endRow cross the edge
        Point a, b;
    };
    // Scratch kept between calls: a painted view fills a polygon for every patch.
    thread_local std::vector<Edge> edges;
    thread_local std::vector<const Edge *> active;
    thread_local std::vector<double> xs;
    edges.clear();
    active.clear();
    int top = points[0].v, bottom = points[0].v;
    for (std::size_t k = 0; k < count; ++k) {
        const Point &a = points[k];
        const Point &b = points[(k + 1) % count];
        top = std::min<int>(top, a.v);
        bottom = std::max<int>(bottom, a.v);
        if (a.v != b.v) edges.push_back(Edge{std::min<int>(a.v, b.v), std::max<int>(a.v, b.v), a, b});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge &x, const Edge &y) { return x.firstRow < y.firstRow; });
    std::size_t nextEdge = 0;
    for (int v = top; v < bottom; ++v) {
        const double y = v + 0.5;
        std::erase_if(active, [v](const Edge *e) { return e->endRow <= v; });
        while (nextEdge < edges.size() && edges[nextEdge].firstRow <= v)
            active.push_back(&edges[nextEdge++]);
        xs.clear();
        for (const Edge *e : active) {
            const Point &a = e->a, &b = e->b;
            xs.push_back(a.h + (y - a.v) * (b.h - a.h) / double(b.v - a.v));
        }
        std::sort(xs.begin(), xs.end());
        int runFirst = 0, runEnd = 0;
        bool open = false;
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // pixels whose centre x + 0.5 lies in [xs[k], xs[k + 1])
            const int first = static_cast<int>(std::ceil(xs[k] - 0.5));
            const int last = static_cast<int>(std::ceil(xs[k + 1] - 0.5));
            if (last <= first) continue;
            if (open && runEnd >= first) {
                runEnd = std::max(runEnd, last);
            } else {
                if (open) run(v, runFirst, runEnd);
                runFirst = first, runEnd = last, open = true;
            }
        }
        if (open) run(v, runFirst, runEnd);
    }
}

} // namespace platform
