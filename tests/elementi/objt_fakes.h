// Object records and a stand-in builder shared by the object tests and the object benchmark (so
// without the test framework).
#pragma once

#include "elementi/objt_build.h"
#include "input/gridres.h"
#include "shell/alerts.h"

#include <cmath>

// An object record of `type` with the given sizes, colours 10 (upper) and 20 (lower), grid steps
// 50 and 25 cm, visible; everything else zero.
inline OBJT ObjtRecord(int32_t type, float sx, float sy, float sz, float axy = 0) {
    OBJT o{};
    o.type = type;
    o.sizeX = sx;
    o.sizeY = sy;
    o.sizeZ = sz;
    o.Axy = axy;
    o.cUP = 10;
    o.cDN = 20;
    o.g0 = 50;
    o.g1 = 25;
    o.vis = 1;
    return o;
}

// A simple grid-laid builder for the tests of the grid machinery: a flat rectangle sizeX x sizeY
// divided into square cells of the current grid step (g0 or g1 by GridRes), one mini-face each,
// built on the shared build steps. Refuses a step of 0 or less with a beep, as the grid builders do.
inline int32_t BuildGridSheet(OBJT o, const Point3D *pts) {
    const int32_t step = GridRes == 0 ? o.g0 : o.g1;
    if (step <= 0) {
        SysBeep();
        return 0;
    }
    const auto nx = static_cast<int32_t>(std::ceil(o.sizeX / float(step)));
    const auto ny = static_cast<int32_t>(std::ceil(o.sizeY / float(step)));
    if (nx < 1 || ny < 1) return 0;
    o.nxy = nx;
    o.nz = ny;
    ObjtBuild b(o);
    if (!b.Begin(pts, 3 + 4 * nx * ny, nx * ny)) return 0;
    const Point3D P0 = b.Origin(), X = b.AxisX(), Y = b.AxisY();
    for (int32_t j = 0; j < ny; ++j)
        for (int32_t i = 0; i < nx; ++i) {
            const Point3D c = Ref(Ref(P0, X, float(i * step)), Y, float(j * step));
            const int32_t k = b.Point(c);
            b.Point(Ref(c, X, float(step)));
            b.Point(Ref(Ref(c, X, float(step)), Y, float(step)));
            b.Point(Ref(c, Y, float(step)));
            b.Face({k, k + 1, k + 2, k + 3});
        }
    return b.Store();
}
