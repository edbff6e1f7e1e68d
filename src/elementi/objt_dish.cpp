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

#include <cmath>
#include <limits>
#include <vector>

int32_t BuildObjt_dish(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ, o.Rd})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    Point3D M; // the centre
    const Point3D mLocal{r.sizeX / 2, r.sizeY / 2, 0};
    PtToGlobal(&M, &mLocal, &r.ucs);
    // The profile along the diagonal is a quarter ellipse from the crown down to the corner.
    const float rise = r.sizeZ;
    std::vector<Point3D> D, q;
    if (!b.VaultProfile(
            M, 4,
            [rise](int32_t, int32_t, float t) {
                return static_cast<float>(rise * std::cos(static_cast<double>(t)));
            },
            D))
        return 0;
    // The flat top: every profile point above it is cut to it; the mark tells from which point on.
    const float cap = r.Rd > 0 ? r.Rd : r.sizeZ + 1;
    const auto N = static_cast<int32_t>(D.size());
    int32_t flat = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < N; ++i)
        if (D[std::size_t(i)].z > cap) {
            D[std::size_t(i)].z = cap;
            flat = N - i;
        }
    // A grid point takes the height of the profile point of its larger index: the sections are
    // rectangles.
    if (!b.QuarterGrid(D, true, q)) return 0;
    const int64_t n = N;
    if (!b.Claim(4 * n * n + 3, 4 * n * (n - 1))) return 0;
    b.DefiningPoints();
    r.nxy = 2 * N;
    r.nz = flat;
    b.QuarterRaster(q, N, 4, M);
    return b.Store();
}
