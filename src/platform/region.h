// Screen regions: sets of whole pixels built from rectangles and polygons, with union,
// intersection, difference, point hit test and bounding box. Elements keep their screen region
// in their records as a 32-bit handle (0 = none) into a side table owned here, so the records
// stay trivially copyable and keep their stored size.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A set of pixels. Pixel (h, v) is the unit square whose top-left corner is (h, v); a rectangle
// covers the pixels with left <= h < right and top <= v < bottom. A value type: copies are
// independent.
class Region {
public:
    Region();
    ~Region();
    Region(const Region &other);
    Region &operator=(const Region &other);
    Region(Region &&other) noexcept;
    Region &operator=(Region &&other) noexcept;

    // The pixels of a rectangle; an empty or inverted rectangle gives the empty region. The int
    // form holds its coordinates to +-2^24, far beyond the 16-bit pixel range.
    static Region fromRect(const Rect &r);
    static Region fromRect(int left, int top, int right, int bottom);
    // The pixels inside a closed polygon (the last point joins the first), by the even-odd
    // rule: a pixel belongs to the region when its centre is inside. Fewer than 3 points give
    // the empty region.
    static Region fromPolygon(const Point *points, std::size_t count);
    static Region fromPolygon(const std::vector<Point> &points);

    Region united(const Region &other) const;
    Region intersected(const Region &other) const;
    Region subtracted(const Region &other) const;
    Region xored(const Region &other) const;
    // Moves the region by dh pixels right and dv pixels down; the move stops where the region
    // would leave +-2^24.
    Region translated(int dh, int dv) const;

    bool isEmpty() const;
    // True when pixel (h, v) belongs to the region.
    bool contains(int h, int v) const;
    bool contains(Point p) const { return contains(p.h, p.v); }
    // The smallest rectangle holding the region; {0, 0, 0, 0} when empty.
    Rect bounds() const;
    // The region as disjoint rectangles, in rows from top to bottom, left to right in a row.
    std::vector<Rect> rects() const;

    bool operator==(const Region &other) const;
    bool operator!=(const Region &other) const { return !(*this == other); }

private:
    struct Impl;
    friend struct RegionAccess; // the layer's back ends reach the representation through it
    explicit Region(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Handles to regions in the side table. A handle is never 0 for a live region; a handle that was
// disposed (or never issued, or read from a file) is refused by every function below: regionGet
// gives nullptr, the others do nothing or return false.

// A new empty region; returns 0 only when the table is full.
uint32_t regionNew();
// A new region holding a copy of r; 0 when the table is full.
uint32_t regionNew(const Region &r);
// The region of a live handle, or nullptr; the pointer stays valid until the handle is disposed
// (or the table reset), whatever handles are made meanwhile.
Region *regionGet(uint32_t handle);
// Replaces the region of a live handle; false for a dead handle.
bool regionSet(uint32_t handle, const Region &r);
// Frees the handle; disposing 0 or a dead handle does nothing.
void regionDispose(uint32_t handle);
// Number of live handles (for leak checks in tests).
std::size_t regionCount();
// A counter that grows with every region made, set, disposed or reset: caches built from the
// regions (the hit-test index) are valid while it stays the same.
uint64_t regionChanges();
// Disposes every region (new or opened project, test fixtures).
void resetRegions();

} // namespace platform
