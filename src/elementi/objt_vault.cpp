// Cross (groin) vault builders, type 10 and its half form type 11 (objt_vault2.cpp): two barrel
// webs over the rectangle sizeX x sizeY of the frame, one level along X and one along Y, meeting
// along the diagonals (the groins). The vault is at height 0 at the corners and sizeZ along both
// centre lines; each side carries an arch. The groin from the centre to the frame's origin is
// computed as n points (n from the grid step on the half diagonal): a quarter ellipse when Rd is
// 0, otherwise the part Rd of the crown height falls in proportion to the angle. One quarter grid
// takes the groin's coordinates (row r at the y of groin point r, column c at its x, the height
// of the smaller index) and is mirrored into the other quarters (ObjtBuild::QuarterRaster).
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"

#include <cmath>
#include <vector>

int32_t BuildCrossVault(OBJT o, const Point3D *pts, int32_t blocks) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ, o.Rd})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    // The centre: the middle of the rectangle, or for the half vault of the full vault it is cut
    // from (twice as deep), the middle of its open side.
    const float depth = blocks == 4 ? r.sizeY : 2 * r.sizeY;
    const Point3D O = b.Origin();
    const Point3D corner = Ref(O, b.AxisX(), r.sizeX), side = Ref(O, b.AxisY(), depth);
    Point3D C;
    AvgPt3D(&C, &corner, &side);
    // The groin: a quarter ellipse from the crown down to the corner, of which the part Rd of the
    // height falls in proportion to the angle instead.
    std::vector<Point3D> D, q;
    const float rd = r.Rd, ellipse = r.sizeZ - r.Rd;
    auto height = [rd, ellipse](int32_t i, int32_t n, float t) {
        return static_cast<float>(n - 1 - i) * (rd / static_cast<float>(n - 1)) +
               static_cast<float>(ellipse * std::cos(static_cast<double>(t)));
    };
    if (!b.VaultProfile(C, blocks, height, D)) return 0;
    // A grid point takes the height of the groin point of its smaller index: next to the side x = 0
    // the web level along X, next to y = 0 the web level along Y.
    if (!b.QuarterGrid(D, false, q)) return 0;
    const int64_t n = static_cast<int64_t>(D.size());
    if (!b.Claim(blocks * n * n + 3, blocks * n * (n - 1))) return 0;
    b.DefiningPoints();
    const auto N = static_cast<int32_t>(n);
    r.nxy = 2 * N;
    r.nz = blocks == 4 ? 2 * N : N;
    b.QuarterRaster(q, N, blocks, C);
    return b.Store();
}

int32_t BuildObjt_cross(OBJT o, const Point3D *pts) {
    return BuildCrossVault(o, pts, 4);
}
