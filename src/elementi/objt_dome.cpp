// Dome builder (type 16): a dome over a polygon of k = sizeY sectors (cut to an integer) covering
// Axy degrees from the direction sizeZ. At every height the section is the same polygon scaled:
// its corners lie on an ellipse of semi-axes Rx, Ry that shrinks as the dome rises to the crown
// Rz above the springing plane, so the corners trace elliptic ribs and each sector is a strip of
// a cylindrical surface. The dome closes with an apex, or stays open where the corners' ellipse
// has the X semi-axis Rd. Each straight side of a ring is cut into m segments and the height into
// nz rows, both from the grid step (lowered, and kept in the record, when a sector or the height
// is narrower than half a step). Rings of N + 1 = k m + 1 points from the springing line up, then
// the apex or the top ring; nz x N mini-faces row by row, each row in increasing angle, every
// normal pointing away from the dome's axis.
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"
#include "shell/globals.h"
#include "support/numeric.h"

#include <cmath>
#include <limits>

int32_t BuildObjt_pdome(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.Rx, o.Ry, o.Rz, o.Rd, o.sizeY, o.sizeZ, o.Axy})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    const auto k = static_cast<int32_t>(r.sizeY);
    // No sector, a radius of 0 or less or a negative opening leave nothing to divide.
    if (k < 1 || !(r.Rx > 0) || !(r.Ry > 0) || r.Rd < 0) return ObjtRefuse();
    if (r.Rd >= r.Rx) r.Rd = 0;
    int32_t &g = ObjtActiveGrid(r);
    if (g < 1) return ObjtRefuse();

    const float alpha = gra2rad(r.Axy / static_cast<float>(k)); // one sector, radians
    const float phiMax = static_cast<float>(std::acos(static_cast<double>(r.Rd / r.Rx)));
    const double halfMean = (static_cast<double>(r.Rx) + r.Ry) * 0.5;
    // The angle one grid step stands for, and the step that makes `angle` about two of them.
    auto delta = [halfMean](int32_t grid) {
        return static_cast<float>((grid * 0.5 * static_cast<double>(Pi)) / halfMean);
    };
    auto lowered = [halfMean](float angle) {
        const int64_t v = ObjtCount((2.0 * angle) / ((0.5 * static_cast<double>(Pi)) / halfMean));
        return v >= 1 && v <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(v) : 0;
    };
    auto count = [](float angle, float d) { return ObjtCount(angle / d + 0.5f); };

    float d = delta(g);
    int64_t m = count(alpha, d);
    if (m == 0) {
        g = lowered(alpha);
        if (g < 1) return ObjtRefuse();
        d = delta(g);
        m = count(alpha, d);
        if (m < 1) return ObjtRefuse();
    }
    int64_t nz = count(phiMax, d);
    if (nz == 0) {
        g = lowered(phiMax);
        if (g < 1) return ObjtRefuse();
        d = delta(g);
        m = count(alpha, d);
        nz = count(phiMax, d);
    }
    if (nz < 1 || m < 1) return ObjtRefuse();
    // With k at most 10^7 (a usable length), N and the point count below then stay within 64 bits.
    if (!ObjtBuild::RingsFit(nz, m)) return 0;
    const int64_t N = m * k;
    const bool open = r.Rd != 0;
    if (!b.Claim(3 + nz * (N + 1) + (open ? N + 1 : 1), N * nz)) return 0;
    b.DefiningPoints();
    r.nxy = static_cast<int32_t>(N);
    r.nz = static_cast<int32_t>(nz);

    const float dPhi = phiMax / static_cast<float>(nz);
    const float theta0 = gra2rad(r.sizeZ);
    // Ring i: the corner at theta0, then per sector the m - 1 points dividing its side and the
    // sector's end corner.
    auto ring = [&](int32_t i) {
        const float phi = static_cast<float>(i) * dPhi;
        const auto c = static_cast<float>(std::cos(static_cast<double>(phi)));
        const auto z = r.Rz * static_cast<float>(std::sin(static_cast<double>(phi)));
        auto corner = [&](float theta) {
            return Point3D{r.Rx * c * static_cast<float>(std::cos(static_cast<double>(theta))),
                           r.Ry * c * static_cast<float>(std::sin(static_cast<double>(theta))), z};
        };
        Point3D P = corner(theta0);
        b.LocalPoint(P);
        for (int32_t s = 1; s <= k; ++s) {
            const Point3D Q = corner(static_cast<float>(s) * alpha + theta0);
            const float fm = static_cast<float>(m);
            const Point3D side{(Q.x - P.x) / fm, (Q.y - P.y) / fm, 0};
            for (int32_t t = 1; t < m; ++t)
                b.LocalPoint(
                    Point3D{P.x + static_cast<float>(t) * side.x, P.y + static_cast<float>(t) * side.y, z});
            b.LocalPoint(Q);
            P = Q;
        }
    };
    for (int32_t i = 0; i < r.nz; ++i)
        ring(i);
    if (open)
        ring(r.nz);
    else
        b.LocalPoint(Point3D{0, 0, r.Rz}); // the apex

    b.RingFaces(r.nz, r.nxy, !open);
    return b.Store();
}
