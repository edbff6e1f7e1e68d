// The spatial index of the occlusion tests: a bounding-volume hierarchy over the boxes of faces,
// of objects tested as a whole and of the single mini-faces of the other objects, built by
// FillBoxes. A query visits only the elements whose boxes the segment passes near, so it costs
// about log n box tests instead of one per element of the tables.
//
// The hierarchy only chooses candidates; every candidate is decided by the same test as the table
// scans (occlusion_detail.h), including the scans' own box rejection. To never drop an element
// that the scans would find, a node's box is widened for each query by a margin that covers the
// rounding of the plane crossings (a few cm for a sun ray 10^7 cm long, a millimetre for rays
// inside a model).
//
// Built once, then only read: any number of threads may query it at the same time.
#pragma once

#include "fGraf3D/3d.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// An indexed element and its box.
struct OcclusionPrim {
    float lo[3];
    float hi[3];
    int32_t kind; // kPrimFace, kPrimObjt or kPrimMini
    int32_t id;   // face, object or mini-face number
};
inline constexpr int32_t kPrimFace = 0;
inline constexpr int32_t kPrimObjt = 1; // an object tested as a whole
inline constexpr int32_t kPrimMini = 2; // a mini-face of an object tested mini-face by mini-face

class OcclusionIndex {
public:
    // Builds the hierarchy over prims (taken over). False when memory ran out; the index is then
    // empty.
    bool Build(std::vector<OcclusionPrim> prims);
    void Clear();
    bool Empty() const { return nodes_.empty(); }
    std::size_t PrimCount() const { return prims_.size(); }
    std::size_t NodeCount() const { return nodes_.size(); }

    // Calls visit(prim) for every element whose box segment a-b may pass, nearer subtrees first,
    // until visit returns true; then returns true. False when every candidate was visited.
    template <class Visit> bool AnyHit(const Point3D &a, const Point3D &b, Visit &&visit) const;

private:
    struct Node {
        float lo[3];
        float hi[3];
        int32_t start; // leaf: first primitive; inner node: the second child (the first is next)
        int32_t count; // leaf: primitives; 0 for an inner node
        int32_t axis;  // inner node: the axis of the split
    };
    static constexpr int kMaxDepth = 64;
    // The margin of a query: about eight float ulps of the coordinates and lengths involved, and
    // never less than a millimetre (cm).
    static constexpr float kMarginUlps = 1e-6f;
    static constexpr float kMarginFloor = 0.1f;
    static constexpr int kLeafSize = 4;

    int32_t BuildNode(int32_t begin, int32_t end, int depth);
    static bool SegmentNearBox(const Node &n, const float *o, const float *d, const float *inv, float margin);

    std::vector<Node> nodes_;
    std::vector<OcclusionPrim> prims_;
    float extent_ = 0.0f; // largest absolute coordinate of the elements
};

inline bool OcclusionIndex::SegmentNearBox(const Node &n, const float *o, const float *d, const float *inv,
                                           float margin) {
    float tmin = 0.0f, tmax = 1.0f;
    for (int ax = 0; ax < 3; ++ax) {
        const float lo = n.lo[ax] - margin, hi = n.hi[ax] + margin;
        if (d[ax] == 0.0f) {
            if (o[ax] < lo || o[ax] > hi) return false;
            continue;
        }
        float t0 = (lo - o[ax]) * inv[ax], t1 = (hi - o[ax]) * inv[ax];
        if (t0 > t1) {
            const float t = t0;
            t0 = t1;
            t1 = t;
        }
        if (t0 > tmin) tmin = t0;
        if (t1 < tmax) tmax = t1;
        if (tmin > tmax) return false;
    }
    return true;
}

template <class Visit> bool OcclusionIndex::AnyHit(const Point3D &a, const Point3D &b, Visit &&visit) const {
    if (nodes_.empty()) return false;
    const float o[3] = {a.x, a.y, a.z};
    const float e[3] = {b.x, b.y, b.z};
    const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float inv[3] = {d[0] != 0.0f ? 1.0f / d[0] : 0.0f, d[1] != 0.0f ? 1.0f / d[1] : 0.0f,
                          d[2] != 0.0f ? 1.0f / d[2] : 0.0f};
    // The plane crossings parametrise the segment by its first coordinate that changes (k); their
    // single-precision results stray from the segment by some ulps of the largest coordinate times
    // the steepest slope against that coordinate. A segment with an infinite or undefined end gets
    // an infinite margin: every element is a candidate.
    float scale = extent_, length = 0.0f;
    for (int ax = 0; ax < 3; ++ax) {
        scale = std::fmax(scale, std::fmax(std::fabs(o[ax]), std::fabs(e[ax])));
        length = std::fmax(length, std::fabs(d[ax]));
    }
    const int k = d[0] != 0.0f ? 0 : (d[1] != 0.0f ? 1 : 2);
    const float slope = d[k] != 0.0f ? length / std::fabs(d[k]) : 1.0f;
    float margin = kMarginUlps * (scale * (1.0f + slope) + length) + kMarginFloor;
    if (!(margin <= FLT_MAX)) margin = INFINITY;

    int32_t stack[kMaxDepth];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const int32_t index = stack[--sp];
        const Node &n = nodes_[static_cast<std::size_t>(index)];
        if (!SegmentNearBox(n, o, d, inv, margin)) continue;
        if (n.count > 0) {
            for (int32_t i = n.start; i < n.start + n.count; ++i)
                if (visit(prims_[static_cast<std::size_t>(i)])) return true;
            continue;
        }
        // The child on the side the segment starts from is visited first.
        const int32_t first = index + 1, second = n.start;
        if (d[n.axis] >= 0.0f) {
            stack[sp++] = second;
            stack[sp++] = first;
        } else {
            stack[sp++] = first;
            stack[sp++] = second;
        }
    }
    return false;
}
