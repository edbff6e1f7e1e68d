// Sphere builder (type 6): a zone of an ellipsoid centred on the frame's origin, with semi-axes Rx,
// Ry in the base plane and Rz along Z, over the longitudes sizeZ .. sizeZ + Axy (degrees, from +X
// towards +Y), from the start latitude sizeY up to the pole, which a fan of triangles closes, or
// up to an opening whose X semi-axis is Rd. The subdivision follows the grid step: one step on
// the mean base radius is one angular step in both directions, and when the sector or the zone
// is narrower than half a step the step is lowered (and kept in the record) so that it gets about
// one subdivision. Rings of nxy + 1 points from the start latitude upwards, then the pole or the
// rim; nz x nxy mini-faces, ring band by ring band, each band in increasing longitude.
//
// The arithmetic is single precision with cosines, sines, arc cosines and the steps in double,
// rounded to float where a value is kept, so that the counts come out as the figures of the
// builder's description.
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"
#include "shell/globals.h"
#include "support/numeric.h"

#include <cmath>
#include <limits>

namespace {

// A count from a float quotient: widened, plus 0.5, cut towards zero.
int64_t nearest(float v) {
    return ObjtCount(static_cast<double>(v) + 0.5);
}

// A lowered grid step: the step that makes `angle` about two angular steps on the mean radius
// (cut towards zero); 0 when it is not a usable step.
int32_t loweredGrid(float angle, float meanR) {
    const int64_t g = ObjtCount(static_cast<double>(angle + angle) / ((0.5 * Pi) / (0.5 * meanR)));
    return g >= 1 && g <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(g) : 0;
}

} // namespace

int32_t BuildObjt_spher(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.Rx, o.Ry, o.Rz, o.Rd, o.sizeY, o.sizeZ, o.Axy})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    // A radius of 0 or less has no surface, and a negative opening has no latitude.
    if (!(r.Rx > 0) || !(r.Ry > 0) || r.Rd < 0) return ObjtRefuse();
    if (r.Rd >= r.Rx) r.Rd = 0;
    float lat0 = gra2rad(r.sizeY);
    if (static_cast<double>(lat0) >= 0.5 * static_cast<double>(Pi)) lat0 = 0;
    const float span = gra2rad(r.Axy);
    const float latEnd = static_cast<float>(std::acos(static_cast<double>(r.Rd / r.Rx)));
    const float meanR = r.Rx + r.Ry;
    int32_t &g = ObjtActiveGrid(r);
    if (g < 1) return ObjtRefuse();
    // The angular step of grid step g on the mean base radius.
    auto step = [meanR](int32_t grid) {
        return static_cast<float>((grid * 0.5 * static_cast<double>(Pi)) /
                                  (0.5 * static_cast<double>(meanR)));
    };

    float s = step(g);
    int64_t nxy = nearest(span / s);
    if (nxy == 0) { // the sector is narrower than half a step
        g = loweredGrid(span, meanR);
        if (g < 1) return ObjtRefuse();
        if (lat0 > latEnd) lat0 = 0;
        s = step(g);
        nxy = nearest(span / s);
        if (nxy < 1) return ObjtRefuse();
    }
    // The latitude count spans 0 .. latEnd whatever the start latitude; only the spacing uses it.
    int64_t nz = nearest(latEnd / s);
    if (nz == 0) { // the zone is narrower than half a step
        g = loweredGrid(latEnd - lat0, meanR);
        if (g < 1) return ObjtRefuse();
        s = step(g);
        nxy = nearest(span / s);
        nz = nearest(latEnd / s);
    }
    if (nz < 1 || nxy < 1) return ObjtRefuse();
    if (!ObjtBuild::RingsFit(nz, nxy + 1)) return 0;
    const float dLon = span / static_cast<float>(nxy);
    const float dLat = (latEnd - lat0) / static_cast<float>(nz);
    const float lon0 = gra2rad(r.sizeZ);
    const bool open = r.Rd != 0;
    const int64_t perRing = nxy + 1;
    if (!b.Claim(3 + nz * perRing + (open ? perRing : 1), nz * nxy)) return 0;
    b.DefiningPoints();
    r.nxy = static_cast<int32_t>(nxy);
    r.nz = static_cast<int32_t>(nz);

    auto ring = [&](float lat) {
        const auto cl = static_cast<float>(std::cos(static_cast<double>(lat)));
        const auto zc = static_cast<float>(static_cast<double>(r.Rz) * std::sin(static_cast<double>(lat)));
        const float A = r.Rx * cl, B = r.Ry * cl;
        for (int32_t j = 0; j <= r.nxy; ++j) {
            Point3D p{0, 0, zc};
            EllipseRayPoint(A, B, static_cast<float>(j) * dLon + lon0, &p.x, &p.y);
            b.LocalPoint(p);
        }
    };
    for (int32_t i = 0; i < r.nz; ++i)
        ring(static_cast<float>(i) * dLat + lat0);
    if (open)
        ring(static_cast<float>(r.nz) * dLat + lat0); // the rim of the opening
    else
        b.LocalPoint(Point3D{0, 0, r.Rz}); // the pole
    b.RingFaces(r.nz, r.nxy, !open);
    return b.Store();
}
