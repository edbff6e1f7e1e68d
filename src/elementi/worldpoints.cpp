// World-point store: the four arrays, the reservation, the equal-point lookup with its hash grid
// index, and the collection of unreferenced points.
#include "elementi/worldpoints.h"

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "fGraf3D/3dUtils.h"
#include "shell/alerts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

std::vector<PTWD> PtWd(1, PTWD{0, 0, 0});
std::vector<Point3D> PtTr(1, Point3D{0, 0, 0});
std::vector<Point> Pt2D(1, Point{0, 0});
std::vector<uint8_t> PtON(1, 1);
int32_t NPunt = 0;

namespace {

// ---- Hash grid over the equality tolerance ----
//
// Points equal to p (every coordinate within kEqualTol by EqualPt3D, whose single-precision
// difference is off the exact one by far less than kSearchTol - kEqualTol) lie in the grid cells
// that the box p +- kSearchTol touches; with cells wider than twice the tolerance that
// is at most two cells per axis. Each cell chains the point numbers that fall into it; a lookup
// checks every candidate and keeps the lowest equal number, which is the answer of a scan in
// increasing number. Points with a non-finite coordinate equal nothing and are not indexed.

constexpr double kEqualTol = 0.01;    // cm, the world-point equality tolerance
constexpr double kSearchTol = 0.0101; // cm, a little wider so rounding never drops a candidate
constexpr double kCellSize = 0.0625;  // cm, edge of a grid cell (exact in binary)
constexpr double kCellClamp = 1.0e12; // cell coordinates are clamped here; huge values share cells
constexpr int32_t kEmptyChain = -1;
static_assert(kSearchTol > kEqualTol && kCellSize > 2 * kSearchTol);

// The equality of the plain scan, exactly: EqualPt3D (the coordinate differences taken in single
// precision, then compared with the tolerance).
bool samePoint(const Point3D &a, const Point3D &b) {
    return EqualPt3D(&a, &b) != 0;
}

bool finitePoint(const Point3D &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

int64_t cellOf(double v) {
    double c = std::floor(v / kCellSize);
    c = std::clamp(c, -kCellClamp, kCellClamp);
    return static_cast<int64_t>(c);
}

struct CellKey {
    int64_t x, y, z;
    bool operator==(const CellKey &) const = default;
};

// 64-bit finaliser: every input bit reaches the low bits that index the table (cells of points on
// whole centimetres differ only in their higher bits).
uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

uint64_t hashKey(const CellKey &k) {
    uint64_t h = mix(static_cast<uint64_t>(k.x));
    h = mix(h ^ static_cast<uint64_t>(k.y));
    return mix(h ^ static_cast<uint64_t>(k.z));
}

// Open-addressing map from a cell to the head of its chain; chains run through `next`.
class PointIndex {
public:
    void clear() {
        slots_.assign(64, Slot{});
        used_ = 0;
        next_.assign(1, 0);
        indexed_ = 0;
        dirty_ = false;
    }

    void markDirty() { dirty_ = true; }

    // Brings the index in step with PtWd[1..NPunt]. Besides the explicit marks, a count that went
    // down, or a last indexed point that no longer holds what was indexed (the count was taken back
    // and points appended again in place of the indexed ones), makes the index start over.
    void sync() {
        if (dirty_ || NPunt < indexed_ || slots_.empty() || tailRewritten()) {
            clear();
        }
        // Never past the array, whatever NPunt says.
        const int32_t last = std::min<int32_t>(NPunt, static_cast<int32_t>(PtWd.size()) - 1);
        while (indexed_ < last)
            add(indexed_ + 1);
    }

    int32_t find(const Point3D &p) {
        sync();
        if (!finitePoint(p)) return 0;
        const int64_t x0 = cellOf(p.x - kSearchTol), x1 = cellOf(p.x + kSearchTol);
        const int64_t y0 = cellOf(p.y - kSearchTol), y1 = cellOf(p.y + kSearchTol);
        const int64_t z0 = cellOf(p.z - kSearchTol), z1 = cellOf(p.z + kSearchTol);
        int32_t best = 0;
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy)
                for (int64_t cz = z0; cz <= z1; ++cz) {
                    const Slot *s = lookup(CellKey{cx, cy, cz});
                    if (!s) continue;
                    for (int32_t i = s->head; i > 0; i = next_[static_cast<std::size_t>(i)])
                        if ((best == 0 || i < best) && samePoint(PtWd[static_cast<std::size_t>(i)], p))
                            best = i;
                }
        return best;
    }

private:
    struct Slot {
        CellKey key{0, 0, 0};
        int32_t head = 0; // 0: slot unused; kEmptyChain: a cell whose points all moved away
    };

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<int32_t> next_; // next_[i]: next point of i's cell chain, 0 at the end
    int32_t indexed_ = 0;       // points 1..indexed_ are in the index
    Point3D tail_{0, 0, 0};     // point indexed_ as it was indexed
    bool dirty_ = true;

    const Slot *lookup(const CellKey &k) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hashKey(k) & mask;; at = (at + 1) & mask) {
            const Slot &s = slots_[at];
            if (s.head == 0) return nullptr;
            if (s.key == k) return &s;
        }
    }

    Slot &insertSlot(const CellKey &k) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hashKey(k) & mask;; at = (at + 1) & mask) {
            Slot &s = slots_[at];
            if (s.head == 0) {
                s.key = k;
                ++used_;
                return s;
            }
            if (s.key == k) return s;
        }
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const Slot &s : old) {
            if (s.head == 0) continue;
            std::size_t at = hashKey(s.key) & mask;
            while (slots_[at].head != 0)
                at = (at + 1) & mask;
            slots_[at] = s;
        }
    }

    void add(int32_t i) {
        next_.resize(static_cast<std::size_t>(i) + 1, 0);
        indexed_ = i;
        tail_ = PtWd[static_cast<std::size_t>(i)];
        link(i, tail_);
    }

    bool tailRewritten() const {
        if (indexed_ < 1 || static_cast<std::size_t>(indexed_) >= PtWd.size()) return false;
        return std::memcmp(&tail_, &PtWd[static_cast<std::size_t>(indexed_)], sizeof tail_) != 0;
    }

    void link(int32_t i, const Point3D &p) {
        if (!finitePoint(p)) return;
        Slot &s = insertSlot(keyOf(p));
        next_[static_cast<std::size_t>(i)] = s.head > 0 ? s.head : 0;
        s.head = i;
    }

    static CellKey keyOf(const Point3D &p) { return CellKey{cellOf(p.x), cellOf(p.y), cellOf(p.z)}; }

public:
    // Writes p as point i and moves i to the chain of its new cell.
    void move(int32_t i, const Point3D &p) {
        if (dirty_ || i > indexed_) {
            PtWd[static_cast<std::size_t>(i)] = p;
            return;
        }
        const Point3D old = PtWd[static_cast<std::size_t>(i)];
        if (finitePoint(old)) {
            if (Slot *s = const_cast<Slot *>(lookup(keyOf(old)))) {
                int32_t *at = &s->head;
                while (*at > 0) {
                    if (*at == i) {
                        *at = next_[static_cast<std::size_t>(i)];
                        break;
                    }
                    at = &next_[static_cast<std::size_t>(*at)];
                }
                if (s->head == 0) s->head = kEmptyChain; // the cell stays in the probe sequence
            }
        }
        PtWd[static_cast<std::size_t>(i)] = p;
        link(i, p);
        if (i == indexed_) tail_ = p;
    }
};

PointIndex pointIndex;

// The refusals at the limit in the current operation, and the alert count just after the one
// alert they gave (0: none given yet).
bool limitRefused = false;
int limitAlertedAt = 0;
bool limitQuiet = false;

// A refusal at kMaxWorldPoints: the alert the first time in the operation, and again only when
// other alerts (or a reset of the count) came since, so that the user never sees it repeated.
void refuseAtLimit() {
    if (!limitQuiet && (!limitRefused || limitAlertedAt == 0 || AlertCount() != limitAlertedAt)) {
        StopAlertKey(kPointLimitAlert);
        limitAlertedAt = AlertCount();
    }
    limitRefused = true;
}

// Calls f32(int32_t&) for every 32-bit point reference and f16(uint16_t&) for every 16-bit one,
// over elements 1..count of every kind (templates are not walked).
template <class F32, class F16> void forEachPointRef(F32 f32, F16 f16) {
    for (int32_t m = 1; m <= NMini; ++m) {
        MINI &r = Mini[m];
        uint16_t *v[4] = {&r.n1, &r.n2, &r.n3, &r.n4};
        // A triangle repeats its third vertex in the fourth word, which must follow it.
        const int n = r.n0 == 3 ? 4 : std::min<int>(r.n0, 4);
        for (int k = 0; k < n; ++k)
            f16(*v[k]);
    }
    for (int32_t f = 1; f <= NFace; ++f) {
        FACE &r = Face[f];
        const int n = std::min<int>(r.vertices[0], kFaceMaxVertices);
        for (int k = 1; k <= n; ++k)
            f16(r.vertices[k]);
    }
    for (int32_t h = 1; h <= NHole; ++h) {
        HOLE &r = Hole[h];
        const int n = std::min<int>(r.vertices[0], kHoleMaxVertices);
        for (int k = 1; k <= n; ++k)
            f16(r.vertices[k]);
    }
    for (int32_t s = 1; s <= NSorg; ++s) {
        SORG &r = Sorg[s];
        f32(r.Bn0);
        f32(r.Bn1);
        f32(r.Bn2);
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        OBJT &r = Objt[o];
        f32(r.n0);
        f32(r.n1);
        f32(r.n2);
    }
    for (int32_t l = 1; l <= NLin_; ++l) {
        f32(Lin_[l].n0);
        f32(Lin_[l].n1);
    }
    for (int32_t p = 1; p <= NPlin; ++p) {
        PLIN &r = Plin[p];
        const int n = std::min<int>(r.vertices[0], kPlinMaxVertices);
        for (int k = 1; k <= n; ++k)
            f16(r.vertices[k]);
    }
    for (int32_t c = 1; c <= NCamr && c <= kCamrMax; ++c)
        f32(Camr[c].eye);
}

} // namespace

int32_t IsPt3DInList(const Point3D &p) {
    return pointIndex.find(p);
}

OSErr SetPointHSize(int32_t n) {
    if (n < 0) return paramErr;
    const std::size_t entries = static_cast<std::size_t>(n) + 1;
    if (entries == PtON.size()) return noErr;
    if (entries > PtON.size()) {
        if (n > kMaxWorldPoints) {
            refuseAtLimit();
            return memFullErr;
        }
        if (NotEnoughMemory(kBytesPerPointEntry * entries)) return memFullErr;
        if (Mem_TakeResizeFault()) return memFullErr;
    }
    // All four arrays change size together or not at all.
    const std::size_t old = PtON.size();
    try {
        PtWd.resize(entries);
        PtTr.resize(entries);
        Pt2D.resize(entries);
        PtON.resize(entries);
    } catch (const std::bad_alloc &) {
        PtWd.resize(old);
        PtTr.resize(old);
        Pt2D.resize(old);
        PtON.resize(old);
        return memFullErr;
    }
    return noErr;
}

int32_t AppendPt3D(const Point3D &p) {
    if (NPunt >= kMaxWorldPoints) {
        refuseAtLimit();
        return 0;
    }
    if (static_cast<std::size_t>(NPunt) + 1 >= PtON.size() && SetPointHSize(NPunt + 1) != noErr) return 0;
    ++NPunt;
    PtWd[static_cast<std::size_t>(NPunt)] = p;
    return NPunt;
}

int32_t AddPt3D2List(const Point3D &p) {
    const int32_t n = IsPt3DInList(p);
    return n != 0 ? n : AppendPt3D(p);
}

int32_t DeletePts() {
    std::vector<int32_t> map;
    try {
        if (Mem_TakeResizeFault()) throw std::bad_alloc();
        map.assign(static_cast<std::size_t>(NPunt) + 1, 0);
    } catch (const std::bad_alloc &) {
        StopAlertKey("Error3");
        return -1;
    }
    auto inRange = [](int32_t p) { return p >= 1 && p <= NPunt; };

    // Mark every referenced point.
    forEachPointRef(
        [&](int32_t &p) {
            if (inRange(p)) map[static_cast<std::size_t>(p)] = p;
        },
        [&](uint16_t &p) {
            if (inRange(p)) map[p] = p;
        });

    // Compact: the highest marked points move down into the unmarked slots from the bottom up.
    int32_t kept = 0;
    for (int32_t i = 1; i <= NPunt; ++i)
        if (map[static_cast<std::size_t>(i)] != 0) ++kept;
    int32_t last = NPunt;
    while (last >= 1 && map[static_cast<std::size_t>(last)] == 0)
        --last;
    for (int32_t i = 1; i < last; ++i) {
        if (map[static_cast<std::size_t>(i)] != 0) continue;
        PtWd[static_cast<std::size_t>(i)] = PtWd[static_cast<std::size_t>(last)];
        map[static_cast<std::size_t>(last)] = i;
        --last;
        while (last > i && map[static_cast<std::size_t>(last)] == 0)
            --last;
    }

    // Renumber every reference; unmoved points map onto themselves.
    forEachPointRef(
        [&](int32_t &p) {
            if (inRange(p)) p = map[static_cast<std::size_t>(p)];
        },
        [&](uint16_t &p) {
            if (inRange(p)) p = static_cast<uint16_t>(map[p] & 0xFFFF);
        });

    SetPointHSize(kept);
    NPunt = kept;
    pointIndex.markDirty();
    return 0;
}

void WorldPointsMoved() {
    pointIndex.markDirty();
}

void SetWorldPoint(int32_t i, const Point3D &p) {
    if (i < 1 || static_cast<std::size_t>(i) >= PtWd.size()) return;
    pointIndex.move(i, p);
}

void WorldPoints_Reset() {
    PtWd.assign(1, PTWD{0, 0, 0});
    PtTr.assign(1, Point3D{0, 0, 0});
    Pt2D.assign(1, Point{0, 0});
    PtON.assign(1, 1);
    NPunt = 0;
    pointIndex.clear();
    WorldPoints_NewOperation();
}

void WorldPoints_NewOperation(bool quiet) {
    limitRefused = false;
    limitAlertedAt = 0;
    limitQuiet = quiet;
}

bool WorldPoints_LimitRefused() {
    return limitRefused;
}
