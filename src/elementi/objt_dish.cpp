// Dish builder (type 14): a coved vault over the rectangle sizeX x sizeY of the frame, whose
// horizontal sections are rectangles similar to the base: four cylindrical coves rise from the
// sides and meet along the diagonals, where the profile is a quarter ellipse up to the crown
// sizeZ above the centre. A positive Rd cuts the vault at that height, leaving a flat top (the
// flat-top mark nz tells from which profile point on). One quarter is computed as a grid of
// n x n points (n profile points on the half diagonal, from the grid step) and mirrored into the
// other three (ObjtBuild::QuarterRaster): 4 n^2 + 3 points and 4 n (n - 1) mini-faces in a raster
// of 2 (n - 1) rows of nxy = 2n from the side y = 0, every normal pointing out of the vault.
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "shell/globals.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

int32_t BuildObjt_dish(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ, o.Rd})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    const int32_t g = ObjtActiveGrid(r);
    if (!(r.sizeX > 0) || !(r.sizeY > 0) || g < 1) return ObjtRefuse();

    const Sys3D frame = r.ucs;
    const Point3D p0 = b.Origin();
    Point3D M;
    const Point3D mLocal{r.sizeX / 2, r.sizeY / 2, 0};
    PtToGlobal(&M, &mLocal, &frame);
    const float R = DistPt3D(&M, &p0); // half the diagonal
    const int64_t n = ObjtCount((0.5 * static_cast<double>(Pi) * R) / g);
    // The profile needs two points: its step divides by n - 1.
    if (n < 2) return ObjtRefuse();
    if (!ObjtBuild::PointsFit(4 * n * n + 3)) return 0;
    // The diagonal frame: origin at the centre, X towards the corner at the origin, the object's Z.
    Sys3D diag;
    if (!SetLocUCS(&diag, &M, &p0, &pts[1])) return 0;

    const auto N = static_cast<int32_t>(n);
    std::vector<Point3D> D, q;
    try {
        D.resize(std::size_t(N));
    } catch (const std::bad_alloc &) {
        return 0;
    }
    // The profile from the crown (i = 0) to the corner, cut at the flat top.
    const float dt = static_cast<float>((0.5 * static_cast<double>(Pi)) / (N - 1));
    const float cap = r.Rd > 0 ? r.Rd : r.sizeZ + 1;
    int32_t flat = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < N; ++i) {
        const float t = static_cast<float>(i) * dt;
        const Point3D onDiag{static_cast<float>(R * std::sin(static_cast<double>(t))), 0,
                             static_cast<float>(r.sizeZ * std::cos(static_cast<double>(t)))};
        Point3D w;
        PtToGlobal(&w, &onDiag, &diag);
        PtToLocal(&D[std::size_t(i)], &w, &frame);
        if (D[std::size_t(i)].z > cap) {
            D[std::size_t(i)].z = cap;
            flat = N - i;
        }
    }
    // A grid point takes the height of the profile point of its larger index: the sections are
    // rectangles.
    if (!b.QuarterGrid(D, true, q)) return 0;

    if (!b.Claim(4 * n * n + 3, 4 * n * (n - 1))) return 0;
    b.DefiningPoints();
    r.nxy = 2 * N;
    r.nz = flat;
    b.QuarterRaster(q, N, 4, M);
    return b.Store();
}
