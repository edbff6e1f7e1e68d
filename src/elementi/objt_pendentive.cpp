// Pendentive builder (type 15): the curved triangle that carries a dome's springing ring over one
// corner of a rectangular bay. The foot is the frame's origin; two quarter arches stand in the
// walls along X and Y, rising from the foot to the height sizeZ at x = sizeX and at y = sizeY (half
// the bay's spans); the crown arc, a quarter of the springing ellipse, joins their tops in the
// plane z = sizeZ. Only triangles between points of the three arcs, n steps each (n even, from the
// grid step; an odd count is raised by one and the step, kept in the record, shortened to match):
// 3n + 6 points and 3n - 2 triangles, every normal pointing to the back of the pendentive, away
// from the bay's centre and upwards. Rd is stored as 0.
#include "elementi/objt_build.h"

#include "fGraf3D/3dSystems.h"
#include "shell/globals.h"

#include <algorithm>
#include <cmath>

int32_t BuildObjt_nail(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ})) return 0;
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    OBJT &r = b.rec();
    r.Rd = 0;
    int32_t &g = ObjtActiveGrid(r);
    if (!(r.sizeX > 0) || !(r.sizeY > 0) || g < 1) return ObjtRefuse();

    const float spans = r.sizeX + r.sizeY;
    const float delta = (static_cast<float>(g) * Pi) / spans;
    int64_t n = ObjtCount((0.5 * static_cast<double>(Pi)) / delta + 0.5);
    // A grid step beyond both half spans gives no step at all: refused, as a count of 0 is.
    if (n < 1) return ObjtRefuse();
    if (n % 2 != 0) {
        ++n;
        // The step that gives n steps, at least 1 cm, so that a rebuild from the stored record
        // finds a usable step again.
        g = static_cast<int32_t>(std::max<int64_t>(
            1, ObjtCount((static_cast<double>(spans) * 0.5) / (static_cast<double>(n) - 0.5))));
    }
    if (!b.Claim(3 * n + 6, 3 * n - 2)) return 0;
    b.DefiningPoints();
    r.nxy = r.nz = static_cast<int32_t>(n);

    const auto N = static_cast<int32_t>(n);
    const float dt = static_cast<float>((0.5 * static_cast<double>(Pi)) / N);
    auto append = [&b](float x, float y, float z) { b.LocalPoint(Point3D{x, y, z}); };
    auto cosAt = [dt](int32_t i) { return static_cast<float>(std::cos(static_cast<double>(i * dt))); };
    auto sinAt = [dt](int32_t i) { return static_cast<float>(std::sin(static_cast<double>(i * dt))); };
    for (int32_t i = 0; i <= N; ++i) // arc a, the wall arch in the plane y = 0
        append(r.sizeX * (1 - cosAt(i)), 0, r.sizeZ * sinAt(i));
    for (int32_t i = 0; i <= N; ++i) // arc b, the wall arch in the plane x = 0
        append(0, r.sizeY * (1 - cosAt(i)), r.sizeZ * sinAt(i));
    for (int32_t i = 0; i <= N; ++i) // arc c, the crown arc in the plane z = sizeZ
        append(r.sizeX * (1 - cosAt(i)), r.sizeY * (1 - sinAt(i)), r.sizeZ);

    // Build-local numbers of the arc points (1 to 3 are the defining points).
    auto a = [](int32_t i) { return 4 + i; };
    auto bb = [N](int32_t i) { return 4 + N + 1 + i; };
    auto c = [N](int32_t i) { return 4 + 2 * N + 2 + i; };
    const int32_t h = N / 2;
    b.Face({a(0), a(1), bb(1)});           // the foot
    for (int32_t q = 0; q <= h - 2; ++q) { // between the lower halves of the wall arches
        b.Face({a(q + 1), a(q + 2), bb(q + 1)});
        b.Face({bb(q + 1), a(q + 2), bb(q + 2)});
    }
    b.Face({bb(h), a(h), c(h)});           // the middle, joining the three arcs
    b.Face({a(N - 1), a(N), c(N - 1)});    // the corner at the top of arch a
    for (int32_t q = 0; q <= h - 2; ++q) { // arch a's upper half against the crown arc's second half
        b.Face({a(N - q - 2), a(N - q - 1), c(N - q - 1)});
        b.Face({a(N - q - 2), c(N - q - 1), c(N - q - 2)});
    }
    b.Face({bb(N), bb(N - 1), c(1)});      // the corner at the top of arch b
    for (int32_t q = 0; q <= h - 2; ++q) { // arch b's upper half against the crown arc's first half
        b.Face({bb(N - q - 1), bb(N - q - 2), c(q + 1)});
        b.Face({c(q + 1), bb(N - q - 2), c(q + 2)});
    }
    return b.Store();
}
