// Building the bounding-volume hierarchy of the occlusion tests: splits of the element centres
// chosen by the surface of the children's boxes (binned), the median of the widest axis where
// that parts nothing or deep down, four elements a leaf, nodes in depth-first order.
#include "calc/occlusion_index.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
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

namespace {

// A bin of the split search: the box of its elements and their count.
struct Bin {
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    int32_t count = 0;
    void Add(const float *l, const float *h, int32_t n) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], l[k]);
            hi[k] = std::max(hi[k], h[k]);
        }
        count += n;
    }
    // Half the surface of the box (0 when empty).
    double Area() const {
        if (count == 0) return 0.0;
        const double dx = double(hi[0]) - lo[0], dy = double(hi[1]) - lo[1], dz = double(hi[2]) - lo[2];
        return dx * dy + dy * dz + dz * dx;
    }
};

} // namespace

int OcclusionIndex::BinOf(float c, float lo, float scale) {
    const int b = static_cast<int>((c - lo) * scale);
    return b < 0 ? 0 : (b >= kSahBins ? kSahBins - 1 : b);
}

float OcclusionIndex::BinScale(float lo, float hi) {
    return hi > lo ? static_cast<float>(kSahBins) / (hi - lo) : 0.0f;
}

OcclusionIndex::SplitChoice OcclusionIndex::BestSplit(int32_t begin, int32_t end, const float *clo,
                                                      const float *chi) const {
    Bin bins[3][kSahBins];
    float scale[3];
    for (int ax = 0; ax < 3; ++ax)
        scale[ax] = BinScale(clo[ax], chi[ax]);
    // A large node is judged on a sample of its elements (every step-th), each standing for step.
    const int32_t step = std::max<int32_t>(1, (end - begin) / kSahSample);
    for (int32_t i = begin; i < end; i += step) {
        const OcclusionPrim &p = prims_[static_cast<std::size_t>(i)];
        for (int ax = 0; ax < 3; ++ax)
            bins[ax][BinOf(0.5f * p.lo[ax] + 0.5f * p.hi[ax], clo[ax], scale[ax])].Add(p.lo, p.hi, step);
    }
    SplitChoice best;
    double bestCost = INFINITY;
    for (int ax = 0; ax < 3; ++ax) {
        if (!(chi[ax] > clo[ax])) continue;
        // Costs of every cut between bins: the elements on each side times the surface of their
        // box, the right side grown from the last bin, the left from the first.
        double rightCost[kSahBins];
        Bin acc;
        for (int k = kSahBins - 1; k > 0; --k) {
            if (bins[ax][k].count > 0) acc.Add(bins[ax][k].lo, bins[ax][k].hi, bins[ax][k].count);
            rightCost[k] = acc.Area() * acc.count;
        }
        acc = Bin{};
        for (int k = 0; k + 1 < kSahBins; ++k) {
            if (bins[ax][k].count > 0) acc.Add(bins[ax][k].lo, bins[ax][k].hi, bins[ax][k].count);
            if (acc.count == 0 || rightCost[k + 1] == 0.0) continue;
            const double cost = acc.Area() * acc.count + rightCost[k + 1];
            if (cost < bestCost) {
                bestCost = cost;
                best.axis = ax;
                best.bin = k;
            }
        }
    }
    return best;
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
    int32_t mid = begin + (end - begin) / 2;
    const auto centreOn = [](const OcclusionPrim &p, int ax) { return 0.5f * p.lo[ax] + 0.5f * p.hi[ax]; };
    // The split of least cost among binned ones on every axis: the chance that a segment meets a
    // child's box (its surface) times the elements under it. Deep down, in small nodes, and where no
    // bin parts the elements, the median of the widest axis.
    SplitChoice best =
        depth < kSahDepth && end - begin > kSahLeast ? BestSplit(begin, end, clo, chi) : SplitChoice{};
    if (best.axis >= 0) {
        axis = best.axis;
        const float scale = BinScale(clo[axis], chi[axis]);
        const auto middle =
            std::partition(prims_.begin() + begin, prims_.begin() + end, [&](const OcclusionPrim &p) {
                return BinOf(centreOn(p, axis), clo[axis], scale) <= best.bin;
            });
        mid = static_cast<int32_t>(middle - prims_.begin());
    }
    if (best.axis < 0 || mid == begin || mid == end) {
        mid = begin + (end - begin) / 2;
        std::nth_element(prims_.begin() + begin, prims_.begin() + mid, prims_.begin() + end,
                         [&](const OcclusionPrim &x, const OcclusionPrim &y) {
                             return centreOn(x, axis) < centreOn(y, axis);
                         });
    }
    BuildNode(begin, mid, depth + 1);
    const int32_t second = BuildNode(mid, end, depth + 1);
    Node &n = nodes_[static_cast<std::size_t>(index)];
    n.start = second;
    n.count = 0;
    n.axis = static_cast<uint16_t>(axis);
    return index;
}
