// Helpers shared by the face and hole operations (faces, holes and their conversions): the
// soundness checks of vertex lists and the reservation of room for new world points.
#pragma once

#include "elementi/faces.h"
#include "elementi/worldpoints.h"

#include <cmath>
#include <cstdint>

inline bool FinitePt3D(const Point3D &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A vertex list an operation may use: 3..95 vertices, each naming a point 1..NPunt.
inline bool SoundVertexList(const uint16_t *list) {
    if (list[0] < 3 || list[0] > kFaceMaxVertices) return false;
    for (int k = 1; k <= list[0]; ++k)
        if (list[k] < 1 || list[k] > NPunt) return false;
    return true;
}

// Room for the world points that one operation may append: taken before anything changes,
// trimmed to the points actually used when the operation ends. An operation that gives up after
// appending points takes them back with Rollback(), so that a refused edit leaves the store as it
// found it (none of those points may be referenced by then).
class PointReserve {
public:
    // Reserves room for k more points (SetPointHSize with NPunt + k); Ok() tells whether it was
    // granted (a refusal has shown its alert).
    explicit PointReserve(int32_t k) : base_(NPunt), ok_(SetPointHSize(NPunt + (k > 0 ? k : 0)) == 0) {}
    ~PointReserve() { SetPointHSize(NPunt); }
    PointReserve(const PointReserve &) = delete;
    PointReserve &operator=(const PointReserve &) = delete;

    bool Ok() const { return ok_; }
    // Forgets every point appended since the reservation.
    void Rollback() { NPunt = base_; }

private:
    int32_t base_;
    bool ok_;
};
