// Building the bounding-volume hierarchy of the occlusion tests: median splits of the element
// centres along the widest axis, four elements a leaf, nodes in depth-first order.
#include "calc/occlusion_index.h"

#include <algorithm>
#include <cfloat>
#include <new>

bool OcclusionIndex::Build(std::vector<OcclusionPrim> prims) {
    Clear();
    if (prims.empty()) return true;
    try {
        prims_ = std::move(prims);
        nodes_.reserve(2 * prims_.size() / kLeafSize + 1);
        BuildNode(0, static_cast<int32_t>(prims_.size()), 0);
        for (int32_t i = 0; i < static_cast<int32_t>(prims_.size()); ++i) {
            const OcclusionPrim &p = prims_[static_cast<std::size_t>(i)];
            std::vector<int32_t> &map = primOf_[p.kind];
            if (map.size() <= static_cast<std::size_t>(p.id))
                map.resize(static_cast<std::size_t>(p.id) + 1, -1);
            map[static_cast<std::size_t>(p.id)] = i;
        }
    } catch (const std::bad_alloc &) {
        Clear();
        return false;
    }
    const Node &root = nodes_[0];
    extent_ = 0.0f;
    for (int ax = 0; ax < 3; ++ax)
        extent_ = std::max({extent_, std::fabs(root.lo[ax]), std::fabs(root.hi[ax])});
    return true;
}

void OcclusionIndex::Clear() {
    std::vector<Node>().swap(nodes_);
    std::vector<OcclusionPrim>().swap(prims_);
    for (std::vector<int32_t> &map : primOf_)
        std::vector<int32_t>().swap(map);
    extent_ = 0.0f;
}

int32_t OcclusionIndex::BuildNode(int32_t begin, int32_t end, int depth) {
    const auto index = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(Node{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}, begin, 0, 0});
    float clo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, chi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = begin; i < end; ++i) {
        const OcclusionPrim &p = prims_[static_cast<std::size_t>(i)];
        Node &n = nodes_[static_cast<std::size_t>(index)];
        for (int ax = 0; ax < 3; ++ax) {
            n.lo[ax] = std::min(n.lo[ax], p.lo[ax]);
            n.hi[ax] = std::max(n.hi[ax], p.hi[ax]);
            const float c = 0.5f * p.lo[ax] + 0.5f * p.hi[ax];
            clo[ax] = std::min(clo[ax], c);
            chi[ax] = std::max(chi[ax], c);
        }
    }
    // Depth is bounded by the median splits (log2 of the count); the cap only guards the stack of
    // the queries against a pathological build. A leaf holds at most kLeafSize elements.
    if (end - begin <= kLeafSize || depth >= kMaxDepth - 2) {
        nodes_[static_cast<std::size_t>(index)].count = static_cast<uint16_t>(end - begin);
        return index;
    }

    int axis = 0;
    for (int ax = 1; ax < 3; ++ax)
        if (chi[ax] - clo[ax] > chi[axis] - clo[axis]) axis = ax;
    const int32_t mid = begin + (end - begin) / 2;
    const auto centre = [axis](const OcclusionPrim &p) { return 0.5f * p.lo[axis] + 0.5f * p.hi[axis]; };
    std::nth_element(prims_.begin() + begin, prims_.begin() + mid, prims_.begin() + end,
                     [&](const OcclusionPrim &x, const OcclusionPrim &y) { return centre(x) < centre(y); });
    BuildNode(begin, mid, depth + 1);
    const int32_t second = BuildNode(mid, end, depth + 1);
    Node &n = nodes_[static_cast<std::size_t>(index)];
    n.start = second;
    n.count = 0;
    n.axis = static_cast<uint16_t>(axis);
    return index;
}
