// Regions on QRegion, and the side table of region handles kept in element records.
#include "platform/region.h"

#include "platform/polygonruns.h"

#include <QRegion>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace platform {

struct Region::Impl {
    QRegion rgn;
};

// The Qt form of a region, for the drawing back ends of this layer.
struct RegionAccess {
    static const QRegion &qt(const Region &r) { return r.impl_->rgn; }
    static Region make(QRegion q) {
        auto impl = std::make_unique<Region::Impl>();
        impl->rgn = std::move(q);
        return Region(std::move(impl));
    }
};
const QRegion &qRegionOf(const Region &r) {
    return RegionAccess::qt(r);
}

Region::Region() : impl_(std::make_unique<Impl>()) {}
Region::~Region() = default;
Region::Region(const Region &other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Region &Region::operator=(const Region &other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}
// A moved-from region stays valid and empty.
Region::Region(Region &&other) noexcept : impl_(std::make_unique<Impl>()) {
    std::swap(impl_->rgn, other.impl_->rgn);
}
Region &Region::operator=(Region &&other) noexcept {
    if (this != &other) {
        impl_->rgn = std::move(other.impl_->rgn);
        other.impl_->rgn = QRegion();
    }
    return *this;
}
Region::Region(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {
Region make(QRegion q) {
    return RegionAccess::make(std::move(q));
}
} // namespace

namespace {
// Coordinates given as int are held to this range, so that widths and offsets never overflow:
// far beyond the 16-bit pixel range, so that nothing a drawing can reach is cut.
constexpr int kFarCoord = 1 << 24;
int clampFar(int x) {
    return std::clamp(x, -kFarCoord, kFarCoord);
}
} // namespace

Region Region::fromRect(int left, int top, int right, int bottom) {
    left = clampFar(left);
    top = clampFar(top);
    right = clampFar(right);
    bottom = clampFar(bottom);
    if (right <= left || bottom <= top) return Region();
    return make(QRegion(left, top, right - left, bottom - top));
}

Region Region::fromRect(const Rect &r) {
    return fromRect(r.left, r.top, r.right, r.bottom);
}

// Scan conversion by rows: row v is sampled along y = v + 0.5, which never passes through a
// vertex (vertices are whole numbers), so every edge crossing is counted exactly once. A pixel
// is inside when its centre is, by the even-odd rule. Consecutive rows with the same spans are
// merged into one band. Edges are taken up in order of their top row and dropped after their
// bottom one, so that a polygon of many short edges costs time by its edges, not by edges x rows.
Region Region::fromPolygon(const Point *points, std::size_t count) {
    // Rows with the same runs are gathered into bands of rectangles.
    QVector<QRect> rects;
    std::vector<int> row, previous;
    int rowV = 0, bandStart = 0;
    bool haveRow = false;
    auto flush = [&](int endRow) {
        for (std::size_t k = 0; k + 1 < previous.size(); k += 2)
            rects.append(QRect(previous[k], bandStart, previous[k + 1] - previous[k], endRow - bandStart));
    };
    auto rowDone = [&](int v, const std::vector<int> &runs) {
        if (runs == previous) return;
        flush(v);
        previous = runs;
        bandStart = v;
    };
    const std::vector<int> none;
    ForEachPolygonRun(points, count, [&](int v, int first, int end) {
        if (haveRow && v != rowV) {
            rowDone(rowV, row);
            if (v > rowV + 1) rowDone(rowV + 1, none); // rows between without pixels
            row.clear();
        }
        rowV = v;
        haveRow = true;
        row.push_back(first);
        row.push_back(end);
    });
    if (haveRow) {
        rowDone(rowV, row);
        rowDone(rowV + 1, none);
    }
    QRegion q;
    if (!rects.isEmpty()) q.setRects(rects.constData(), static_cast<int>(rects.size()));
    return make(std::move(q));
}

Region Region::fromPolygon(const std::vector<Point> &points) {
    return fromPolygon(points.data(), points.size());
}

Region Region::united(const Region &o) const {
    return make(impl_->rgn.united(o.impl_->rgn));
}
Region Region::intersected(const Region &o) const {
    return make(impl_->rgn.intersected(o.impl_->rgn));
}
Region Region::subtracted(const Region &o) const {
    return make(impl_->rgn.subtracted(o.impl_->rgn));
}
Region Region::xored(const Region &o) const {
    return make(impl_->rgn.xored(o.impl_->rgn));
}
Region Region::translated(int dh, int dv) const {
    if (impl_->rgn.isEmpty()) return Region();
    // The move stops where the region would leave the far range.
    const QRect b = impl_->rgn.boundingRect();
    dh = std::clamp(dh, -kFarCoord - b.left(), kFarCoord - (b.left() + b.width()));
    dv = std::clamp(dv, -kFarCoord - b.top(), kFarCoord - (b.top() + b.height()));
    return make(impl_->rgn.translated(dh, dv));
}

bool Region::isEmpty() const {
    return impl_->rgn.isEmpty();
}
bool Region::contains(int h, int v) const {
    return impl_->rgn.contains(QPoint(h, v));
}

namespace {
int16_t clamp16(int x) {
    return static_cast<int16_t>(std::clamp(x, -32768, 32767));
}
Rect toRect(const QRect &r) {
    return Rect{clamp16(r.top()), clamp16(r.left()), clamp16(r.top() + r.height()),
                clamp16(r.left() + r.width())};
}
} // namespace

Rect Region::bounds() const {
    if (impl_->rgn.isEmpty()) return Rect{0, 0, 0, 0};
    return toRect(impl_->rgn.boundingRect());
}

std::vector<Rect> Region::rects() const {
    std::vector<Rect> out;
    for (const QRect &r : impl_->rgn)
        out.push_back(toRect(r));
    return out;
}

bool Region::operator==(const Region &o) const {
    return impl_->rgn == o.impl_->rgn;
}

// ---- handle table ----
// A handle is (generation << kIndexBits) | (slot + 1): slot numbers below 2^20, and the
// generation of a slot (12 bits) changes each time it is freed, so a stale copy of a handle (in
// a record copied byte for byte, or read from a file) does not reach the region that reuses the
// slot. Freed slots are reused oldest first, so a generation comes round again only after 4096
// frees of that slot with every other free slot used in between.
namespace {
constexpr int kIndexBits = 20;
constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxSlots = kIndexMask; // slot + 1 must fit the index bits

struct Slot {
    std::optional<Region> region;
    uint32_t generation = 0; // 0..kGenerationMask
};
// A deque, so that growing the table never moves a region: a pointer from regionGet stays
// valid until its handle is disposed, and regionNew(*regionGet(h)) reads a region in place.
std::deque<Slot> theSlots;
std::deque<uint32_t> theFreeSlots; // oldest freed first
std::size_t theLive = 0;
uint64_t theChanges = 0; // bumped by every change of a region or of the handles

Slot *lookup(uint32_t handle) {
    const uint32_t index = handle & kIndexMask;
    if (index == 0 || index > theSlots.size()) return nullptr;
    Slot &s = theSlots[index - 1];
    if (!s.region || s.generation != (handle >> kIndexBits)) return nullptr;
    return &s;
}
} // namespace

uint32_t regionNew(const Region &r) {
    uint32_t slot;
    if (!theFreeSlots.empty()) {
        slot = theFreeSlots.front();
        theFreeSlots.pop_front();
    } else {
        if (theSlots.size() >= kMaxSlots) return 0;
        slot = static_cast<uint32_t>(theSlots.size());
        theSlots.emplace_back();
    }
    Slot &s = theSlots[slot];
    s.region = r;
    ++theLive;
    ++theChanges;
    return (s.generation << kIndexBits) | (slot + 1);
}

uint32_t regionNew() {
    return regionNew(Region());
}

Region *regionGet(uint32_t handle) {
    Slot *s = lookup(handle);
    return s ? &*s->region : nullptr;
}

bool regionSet(uint32_t handle, const Region &r) {
    Slot *s = lookup(handle);
    if (!s) return false;
    *s->region = r;
    ++theChanges;
    return true;
}

void regionDispose(uint32_t handle) {
    Slot *s = lookup(handle);
    if (!s) return;
    s->region.reset();
    s->generation = (s->generation + 1) & kGenerationMask;
    theFreeSlots.push_back((handle & kIndexMask) - 1);
    --theLive;
    ++theChanges;
}

std::size_t regionCount() {
    return theLive;
}

uint64_t regionChanges() {
    return theChanges;
}

void resetRegions() {
    ++theChanges;
    // Generations carry on so that handles issued before the reset stay dead.
    for (std::size_t k = 0; k < theSlots.size(); ++k) {
        Slot &s = theSlots[k];
        if (s.region) {
            s.region.reset();
            s.generation = (s.generation + 1) & kGenerationMask;
            theFreeSlots.push_back(static_cast<uint32_t>(k));
        }
    }
    theLive = 0;
}

} // namespace platform
