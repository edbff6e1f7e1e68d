// Cylinder family builder: type 7, a segment of an elliptic cylinder (a barrel vault when it lies
// on its side); type 8, a segment of an elliptic cone frustum whose top ellipse has the X
// semi-axis Rd (an apex when Rd is 0 or not below Rx); type 9, a flat sector of an elliptic
// annulus whose inner ellipse has the X semi-axis Rd; type 32767, the photometric measuring
// object, built as type 7. The arc runs from the start angle Rz through the aperture Axy (degrees,
// from X towards Y) on the base ellipse Rx, Ry, swept along the slant from the base ring to the
// top ring (height sizeZ; 0 for the sector). For types 7 and 32767 Rd holds the subdivision factor
// f: larger values give more angular and fewer slant subdivisions. nxy angular and nz slant
// subdivisions follow the grid step (lowered, and kept in the record, when the arc or the slant
// is shorter than half a step). Rings of nxy + 1 points from the base up, then the top ring or the
// apex; nxy x nz mini-faces row by row from the base, each row in increasing angle.
//
// Objt_cylinFromSize gives the circle of a barrel vault of a span and a rise.
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"
#include "shell/globals.h"
#include "support/numeric.h"

#include <cmath>
#include <limits>

namespace {

bool isBarrel(int32_t type) {
    return type == kObjtBarrel || type == kObjtMeasuring;
}

} // namespace

int32_t BuildObjt_cylin(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.Rx, o.Ry, o.Rz, o.Rd, o.sizeZ, o.Axy})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    const float factor = isBarrel(r.type) ? r.Rd : 1.0f;
    if (isBarrel(r.type)) r.Rd = r.Rx; // a cylinder is a frustum whose top equals its base
    if (r.type == kObjtAnnulus) r.sizeZ = 0;
    if ((r.type == kObjtCone || r.type == kObjtAnnulus) && r.Rd >= r.Rx) r.Rd = 0;
    int32_t &g = ObjtActiveGrid(r);
    // Radii, aperture, factor or grid step at or below 0, a height at or below 0 for the types
    // that rise, or a negative top radius: no subdivision is meaningful.
    if (!(r.Rx > 0) || !(r.Ry > 0) || !(r.Axy > 0) || !(factor > 0) || g < 1 || r.Rd < 0 ||
        (r.type != kObjtAnnulus && !(r.sizeZ > 0)))
        return ObjtRefuse();

    const float A = gra2rad(r.Axy);
    const double halfMean = 0.5 * (static_cast<double>(r.Rx) + r.Ry);
    auto step0 = [halfMean](int32_t grid) {
        return static_cast<float>((grid * 0.5 * static_cast<double>(Pi)) / halfMean);
    };
    auto lowered = [](double v) {
        const int64_t c = ObjtCount(v);
        return c >= 1 && c <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(c) : 0;
    };
    float dTheta0 = step0(g);
    int64_t nxy = ObjtCount(A * factor / dTheta0 + 0.5f);
    if (nxy == 0) { // the arc is shorter than half a step
        g = lowered(2.0 * A / ((0.5 * static_cast<double>(Pi)) / halfMean));
        if (g < 1) return ObjtRefuse();
        dTheta0 = step0(g);
        nxy = ObjtCount(A * factor / dTheta0 + 0.5f);
        if (nxy < 1) return ObjtRefuse();
    }
    // The slant from the base ring to the top ring.
    const float dr0 = r.Rx - r.Rd;
    const auto phi = static_cast<float>(std::atan2(static_cast<double>(r.sizeZ), static_cast<double>(dr0)));
    const auto L = static_cast<float>(
        std::sqrt(static_cast<double>(dr0) * dr0 + static_cast<double>(r.sizeZ) * r.sizeZ));
    int64_t nz = ObjtCount(L / (static_cast<float>(g) * factor) + 0.5f);
    if (nz == 0) { // the slant is shorter than half a step: the step is the whole slant, twice
        g = lowered(2.0 * L);
        if (g < 1) return ObjtRefuse();
        dTheta0 = step0(g);
        nxy = ObjtCount(A / dTheta0 + 0.5f);
        nz = ObjtCount(L / (static_cast<float>(g) * factor) + 0.5f);
    }
    if (nz < 1 || nxy < 1) return ObjtRefuse();
    if (!ObjtBuild::RingsFit(nz, nxy + 1)) return 0;

    const bool apex = r.Rd == 0;
    const int64_t perRing = nxy + 1;
    if (!b.Claim(3 + nz * perRing + (apex ? 1 : perRing), nxy * nz)) return 0;
    b.DefiningPoints();
    r.nxy = static_cast<int32_t>(nxy);
    r.nz = static_cast<int32_t>(nz);

    const float dTheta = A / static_cast<float>(nxy);
    const float dr = (L / static_cast<float>(nz)) * static_cast<float>(std::cos(static_cast<double>(phi)));
    const float dry = dr * r.Ry / r.Rx;
    const float dz = (static_cast<float>(std::sin(static_cast<double>(phi))) / static_cast<float>(nz)) * L;
    const float theta0 = gra2rad(r.Rz);
    auto ring = [&](float rx, float ry, float z) {
        for (int32_t j = 0; j <= r.nxy; ++j) {
            Point3D local{0, 0, z};
            EllipseRayPoint(rx, ry, static_cast<float>(j) * dTheta + theta0, &local.x, &local.y);
            b.LocalPoint(local);
        }
    };
    for (int32_t i = 0; i < r.nz; ++i) {
        const auto fi = static_cast<float>(i);
        ring(r.Rx - fi * dr, r.Ry - fi * dry, fi * dz);
    }
    const auto fn = static_cast<float>(r.nz);
    if (apex)
        b.LocalPoint(Point3D{0, 0, r.sizeZ});
    else
        ring(r.Rd, r.Ry - fn * dry, fn * dz);

    b.RingFaces(r.nz, r.nxy, apex);
    if (isBarrel(r.type)) r.Rd = factor;
    return b.Store();
}

void Objt_cylinFromSize(OBJT *o, int16_t flag) {
    if (flag != 0) return;
    const double c = o->sizeX, h = o->sizeY; // span and rise
    if (!(c > 0) || !(h > 0) || !ObjtLengthsUsable({o->sizeX, o->sizeY})) return;
    const double R = (c * c + 4 * h * h) * 0.125 / h;
    // 90 degrees less the angle between the chord and the radius to its end: half the angle the
    // minor arc subtends at the centre. A rise above half the span puts the centre above the chord,
    // inside the arch, and the arc through the top is then the major one.
    const double half = 90.0 - rad2gra(std::acos(c * 0.5 / R));
    o->Rx = o->Ry = static_cast<float>(R);
    o->Axy = static_cast<float>(h > 0.5 * c ? 360.0 - 2.0 * half : 2.0 * half);
}
