// The point costs of copies and the room left in the model (see modellimits.h).
#include "elementi/modellimits.h"

#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"

#include <algorithm>

namespace {

// What the copy operations reserve: a line takes room for three points, a polyline for a whole
// list and one more, whatever it holds.
constexpr int64_t kLineReserve = 3;
constexpr int64_t kPlinReserve = kPlinMaxVertices + 1;
// An object is rebuilt by its builder, which appends its defining points, the points of its
// mini-faces (at most four each) and, for the free forms, the corners of its extent.
constexpr int64_t kObjtExtraPoints = 6;

PointCost step(int64_t points, int64_t reserve) {
    return PointCost{points, std::max(points, reserve)};
}

PointCost faceCost(int32_t i) {
    if (i < 1 || i > NFace) return {};
    const FACE &f = Face[i];
    int64_t v = std::min<int>(f.vertices[0], kFaceMaxVertices);
    for (int h = 1; h <= std::min<int>(f.holes[0], kFaceMaxHoles); ++h) {
        const int32_t k = f.holes[h];
        if (k >= 1 && k <= NHole) v += std::min<int>(Hole[k].vertices[0], kHoleMaxVertices);
    }
    return step(v, v);
}

PointCost objtCost(int32_t i) {
    if (i < 1 || i > NObjt) return {};
    const OBJT &o = Objt[i];
    const int64_t minis = o.mend >= o.mini ? int64_t(o.mend) - o.mini + 1 : 0;
    const int64_t v = 4 * minis + kObjtExtraPoints;
    return step(v, v);
}

PointCost plainCost(int32_t kind, int32_t i) {
    switch (kind) {
    case kKindFace:
        return faceCost(i);
    case kKindSorg:
        if (i < 1 || i > NSorg) return {};
        return step(SorgBuildPoints(Sorg[i]), SorgBuildPoints(Sorg[i]));
    case kKindObjt:
        return objtCost(i);
    case kKindLine:
        if (i < 1 || i > NLin_) return {};
        return step(2, kLineReserve);
    case kKindPlin:
        if (i < 1 || i > NPlin) return {};
        return step(std::min<int>(Plin[i].vertices[0], kPlinMaxVertices), kPlinReserve);
    default:
        return {};
    }
}

// The members of group i, each copied once, in whatever order.
PointCost groupCost(int32_t i) {
    PointCost total;
    if (i < 1 || i > NGrup) return total;
    const GrupMember *m = GrupMembers(i);
    for (int32_t k = 0; m != nullptr && k < Grup[i].count; ++k)
        total = total.With(plainCost(m[k].kind, m[k].num));
    return total;
}

// The selected elements, each costing each(kind, number), in whatever order the operation takes
// them.
template <class Each> PointCost overSelection(Each each) {
    PointCost total;
    for (int32_t kind : {kKindFace, kKindSorg, kKindObjt, kKindLine, kKindPlin, kKindGrup})
        for (int32_t k = 1; k <= ActiveCount(kind); ++k)
            total = total.With(each(kind, ActiveEntry(kind, k)));
    return total;
}

} // namespace

PointCost PointCost::Then(const PointCost &next) const {
    return PointCost{points + next.points, std::max(peak, points + next.peak)};
}

PointCost PointCost::Repeated(int64_t times) const {
    if (times <= 0) return {};
    return PointCost{points * times, points * (times - 1) + peak};
}

PointCost PointCost::With(const PointCost &other) const {
    const int64_t slack = std::max(peak - points, other.peak - other.points);
    return PointCost{points + other.points, points + other.points + slack};
}

PointCost ElementCopyCost(int32_t kind, int32_t i) {
    return kind == kKindGrup ? groupCost(i) : plainCost(kind, i);
}

PointCost SelectionCopyCost() {
    return overSelection([](int32_t kind, int32_t i) { return ElementCopyCost(kind, i); });
}

PointCost SelectionTurnAndMoveCost() {
    // Each element (a group: all its members) is turned with a copy left behind, then moved; each
    // of the two steps costs at most a copy.
    return overSelection([](int32_t kind, int32_t i) {
        const PointCost copy = ElementCopyCost(kind, i);
        return copy.Then(copy);
    });
}

ModelRoom ModelRoom_For(int64_t count, const PointCost &each, int64_t inUse) {
    ModelRoom r;
    r.available = std::max<int64_t>(kMaxWorldPoints - inUse, 0);
    const int64_t n = std::max<int64_t>(count, 0);
    r.needed = each.Repeated(n).peak;
    r.fits = r.needed <= r.available;
    if (each.points <= 0) {
        r.most = r.fits ? n : 0;
    } else if (r.fits) {
        r.most = n;
    } else {
        // The largest k with (k - 1) * points + peak <= available.
        const int64_t slack = each.peak - each.points;
        r.most = r.available >= each.peak ? (r.available - slack) / each.points : 0;
        r.most = std::min(r.most, n);
    }
    return r;
}
