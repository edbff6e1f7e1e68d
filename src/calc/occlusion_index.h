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
    // A segment prepared for box tests: its start, direction, reciprocal direction and the margin
    // by which boxes are widened for it.
    struct Probe {
        float o[3];
        float d[3];
        float inv[3];
        float margin;
    };

    // Builds the hierarchy over prims (taken over). False when memory ran out; the index is then
    // empty.
    bool Build(std::vector<OcclusionPrim> prims);
    void Clear();
    bool Empty() const { return nodes_.empty(); }
    std::size_t PrimCount() const { return prims_.size(); }
    std::size_t NodeCount() const { return nodes_.size(); }

    Probe MakeProbe(const Point3D &a, const Point3D &b) const;
    // The index of the element (kind, id) among the indexed ones; -1 when it is not indexed.
    int32_t PrimOf(int32_t kind, int32_t id) const;
    // True when the probe's segment may pass the box of indexed element prim.
    bool Near(const Probe &p, int32_t prim) const {
        const OcclusionPrim &e = prims_[static_cast<std::size_t>(prim)];
        return SegmentNearBox(e.lo, e.hi, p.o, p.d, p.inv, p.margin);
    }

    // Calls visit(prim) for every element whose box, widened by margin, meets the box lo..hi, until
    // visit returns true; then returns true.
    template <class Visit>
    bool Overlapping(const float *lo, const float *hi, float margin, Visit &&visit) const;

    // Calls visit(prim) for every element whose box the probe's segment may pass, nearer subtrees
    // first, until visit returns true; then returns true. False when every candidate was visited.
    template <class Visit> bool AnyHit(const Probe &probe, Visit &&visit) const;

private:
    // Two nodes to a cache line.
    struct alignas(32) Node {
        float lo[3];
        float hi[3];
        int32_t start;  // leaf: first primitive; inner node: the second child (the first is next)
        uint16_t count; // leaf: primitives; 0 for an inner node
        uint16_t axis;  // inner node: the axis of the split
    };
    static_assert(sizeof(Node) == 32);
    static constexpr int kMaxDepth = 64;
    // The margin of a query: about eight float ulps of the coordinates and lengths involved, and
    // never less than a millimetre (cm).
    static constexpr float kMarginUlps = 1e-6f;
    static constexpr float kMarginFloor = 0.1f;
    static constexpr int kLeafSize = 4;

    // The binned choice of a split: its axis (-1 none) and the last bin of the first child.
    struct SplitChoice {
        int axis = -1;
        int bin = 0;
    };
    static constexpr int kSahBins = 16;
    // Below this depth the splits are chosen by their cost; deeper, and where no bin parts the
    // elements, they take the median (which bounds the depth).
    static constexpr int kSahDepth = 40;
    // The elements of a node the choice looks at, at most (a sample of a larger node); and the
    // fewest a node must hold to have its split chosen so.
    static constexpr int32_t kSahSample = 2048;
    static constexpr int32_t kSahLeast = 16;
    // The bin of an element centre from lo, bins scale apart per cm (BinScale of the centres'
    // range).
    static int BinOf(float centre, float lo, float scale);
    static float BinScale(float lo, float hi);
    SplitChoice BestSplit(int32_t begin, int32_t end, const float *clo, const float *chi) const;
    int32_t BuildNode(int32_t begin, int32_t end, int depth);
    static bool SegmentNearBox(const float *boxLo, const float *boxHi, const float *o, const float *d,
                               const float *inv, float margin);

    std::vector<Node> nodes_;
    std::vector<OcclusionPrim> prims_;
    std::vector<int32_t> primOf_[3]; // by kind, element number -> index in prims_ (-1 none)
    float extent_ = 0.0f;            // largest absolute coordinate of the elements
};

inline bool OcclusionIndex::SegmentNearBox(const float *boxLo, const float *boxHi, const float *o,
                                           const float *d, const float *inv, float margin) {
    float tmin = 0.0f, tmax = 1.0f;
    for (int ax = 0; ax < 3; ++ax) {
        const float lo = boxLo[ax] - margin, hi = boxHi[ax] + margin;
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

inline OcclusionIndex::Probe OcclusionIndex::MakeProbe(const Point3D &a, const Point3D &b) const {
    Probe p{{a.x, a.y, a.z}, {b.x - a.x, b.y - a.y, b.z - a.z}, {0, 0, 0}, 0};
    for (int ax = 0; ax < 3; ++ax)
        p.inv[ax] = p.d[ax] != 0.0f ? 1.0f / p.d[ax] : 0.0f;
    // The plane crossings parametrise the segment by its first coordinate that changes (k); their
    // single-precision results stray from the segment by some ulps of the largest coordinate times
    // the steepest slope against that coordinate. A segment with an infinite or undefined end gets
    // an infinite margin: every element is a candidate.
    const float e[3] = {b.x, b.y, b.z};
    float scale = extent_, length = 0.0f;
    for (int ax = 0; ax < 3; ++ax) {
        scale = std::fmax(scale, std::fmax(std::fabs(p.o[ax]), std::fabs(e[ax])));
        length = std::fmax(length, std::fabs(p.d[ax]));
    }
    const int k = p.d[0] != 0.0f ? 0 : (p.d[1] != 0.0f ? 1 : 2);
    const float slope = p.d[k] != 0.0f ? length / std::fabs(p.d[k]) : 1.0f;
    p.margin = kMarginUlps * (scale * (1.0f + slope) + length) + kMarginFloor;
    if (!(p.margin <= FLT_MAX)) p.margin = INFINITY;
    return p;
}

inline int32_t OcclusionIndex::PrimOf(int32_t kind, int32_t id) const {
    if (kind < 0 || kind > 2) return -1;
    const std::vector<int32_t> &map = primOf_[kind];
    return id >= 0 && static_cast<std::size_t>(id) < map.size() ? map[static_cast<std::size_t>(id)] : -1;
}

template <class Visit>
bool OcclusionIndex::Overlapping(const float *lo, const float *hi, float margin, Visit &&visit) const {
    if (nodes_.empty()) return false;
    const auto meets = [&](const float *blo, const float *bhi) {
        for (int ax = 0; ax < 3; ++ax)
            if (blo[ax] - margin > hi[ax] || bhi[ax] + margin < lo[ax]) return false;
        return true;
    };
    int32_t stack[kMaxDepth];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node &n = nodes_[static_cast<std::size_t>(stack[--sp])];
        if (!meets(n.lo, n.hi)) continue;
        if (n.count > 0) {
            for (int32_t i = n.start; i < n.start + n.count; ++i) {
                const OcclusionPrim &p = prims_[static_cast<std::size_t>(i)];
                if (meets(p.lo, p.hi) && visit(p)) return true;
            }
            continue;
        }
        stack[sp++] = n.start;
        stack[sp++] = static_cast<int32_t>(&n - nodes_.data()) + 1;
    }
    return false;
}

template <class Visit> bool OcclusionIndex::AnyHit(const Probe &probe, Visit &&visit) const {
    if (nodes_.empty()) return false;
    const float *o = probe.o, *d = probe.d, *inv = probe.inv;
    const float margin = probe.margin;

    int32_t stack[kMaxDepth];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const int32_t index = stack[--sp];
        const Node &n = nodes_[static_cast<std::size_t>(index)];
        if (!SegmentNearBox(n.lo, n.hi, o, d, inv, margin)) continue;
        if (n.count > 0) {
            for (int32_t i = n.start; i < n.start + n.count; ++i) {
                const OcclusionPrim &p = prims_[static_cast<std::size_t>(i)];
                // Each element's own box first: it keeps the test off the element's record.
                if (n.count > 1 && !SegmentNearBox(p.lo, p.hi, o, d, inv, margin)) continue;
                if (visit(p)) return true;
            }
            continue;
        }
        // The child on the side the segment starts from is visited first. The second child lies
        // far from its parent: its line is fetched while the first subtree is walked.
        const int32_t first = index + 1, second = n.start;
        __builtin_prefetch(&nodes_[static_cast<std::size_t>(second)]);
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
