// Quadric surface builder (type 12): the surface z = a x^2 + b y^2 + c x y + d x + e y (HyPar_Z,
// with a, b, c in sizeX, sizeY, sizeZ and d, e in Axy, Rx) over a rectangle Ry x Rz centred on the
// frame's origin, meshed as a grid of triangles at the current grid step. Both cell counts are
// made even, so that a grid point lies on the origin: an odd count is raised by one and the step
// shortened to fit the extent; an even count keeps the step. (nx + 1)(ny + 1) + 3 points and
// 2 nx ny triangles, two per cell, the cells row by row from the lowest y, each row from the
// lowest x.
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"

#include <cmath>

namespace {

// An even cell count over `extent` at grid step g, and its step: an odd cut count is raised by
// one and the step becomes extent / count; an even one keeps g.
void evenCells(float extent, float g, int64_t *count, float *step) {
    const int64_t cut = ObjtCount(extent / g);
    *count = cut;
    *step = g;
    if (cut / 2 * 2 != cut) {
        *count = cut + 1;
        *step = extent / static_cast<float>(*count);
    }
}

} // namespace

int32_t BuildObjt_quadr(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ, o.Axy, o.Rx, o.Ry, o.Rz})) return 0;
    const int32_t g = ObjtActiveGrid(o);
    if (g <= 0) return ObjtRefuse();
    int64_t nx, ny;
    float stepX, stepY;
    evenCells(o.Ry, static_cast<float>(g), &nx, &stepX);
    evenCells(o.Rz, static_cast<float>(g), &ny, &stepY);
    // An extent below one grid step has no cell: refused, so that no object is left with an empty
    // run (whose bounds a later deletion would misread).
    if (nx < 1 || ny < 1) return ObjtRefuse();
    const int64_t hx = nx / 2, hy = ny / 2;
    // The largest height the coefficients can give on the grid must stay a usable coordinate.
    const double X = static_cast<double>(hx) * stepX, Y = static_cast<double>(hy) * stepY;
    const double zMax = std::fabs(double(o.sizeX)) * X * X + std::fabs(double(o.sizeY)) * Y * Y +
                        std::fabs(double(o.sizeZ)) * X * Y + std::fabs(double(o.Axy)) * X +
                        std::fabs(double(o.Rx)) * Y;
    if (!(zMax <= kObjtMaxLength)) return 0;

    o.nxy = static_cast<int32_t>(nx);
    o.nz = static_cast<int32_t>(ny);
    ObjtBuild b(o);
    if (!b.Begin(pts, (nx + 1) * (ny + 1) + 3, 2 * nx * ny)) return 0;
    const OBJT &rec = b.rec();
    const auto NX = static_cast<int32_t>(nx), NY = static_cast<int32_t>(ny);
    const auto HX = static_cast<int32_t>(hx), HY = static_cast<int32_t>(hy);
    for (int32_t j = -HY; j <= HY; ++j)
        for (int32_t i = -HX; i <= HX; ++i) {
            const float x = static_cast<float>(i) * stepX, y = static_cast<float>(j) * stepY;
            b.LocalPoint(Point3D{x, y, HyPar_Z(&rec, x, y)});
        }
    // Grid point (row r, column k), r from y = -hy stepY and k from x = -hx stepX; points 1 to 3 of
    // the build are the defining points.
    auto P = [NX](int32_t r, int32_t k) { return 4 + r * (NX + 1) + k; };
    constexpr float kArm = 1000.0f;
    for (int32_t r = 1; r <= NY; ++r)
        for (int32_t k = 1; k <= NX; ++k) {
            b.Face({P(r - 1, k - 1), P(r - 1, k), P(r, k - 1)});
            b.Face({P(r - 1, k), P(r, k), P(r, k - 1)});
            // The second triangle's axes turn a quarter turn about its normal, so that both
            // triangles of a cell have X along the grid's columns and Y along its rows.
            Sys3D &f = Mini[NMini].ucs;
            const Point3D O{f.OX, f.OY, f.OZ}, Xa{f.XX, f.XY, f.XZ}, Ya{f.YX, f.YY, f.YZ};
            const Point3D a = Ref(O, Ya, -kArm), c = Ref(O, Xa, kArm);
            SetLocUCS(&f, &O, &a, &c);
        }
    return b.Store();
}
