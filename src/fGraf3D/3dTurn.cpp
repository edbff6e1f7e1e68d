// The turn of a system about one of its own axes (see 3dTurn.h).
#include "fGraf3D/3dTurn.h"

#include "fGraf3D/3dSystems.h"
#include "support/numeric.h"

#include <cmath>

void TurnSysAboutAxis(Sys3D *sys, int32_t axis, float degrees) {
    const float a = gra2rad(degrees);
    const float s = 10000.0f * std::sin(a);
    const float c = 10000.0f * std::cos(a);
    // A point on the new X axis and one in the new XY plane, in sys's own frame.
    Point3D p{}, q{};
    switch (axis) {
    case 1:
        p = Point3D{1000, 0, 0};
        q = Point3D{0, c, -s};
        break;
    case 2:
        p = Point3D{c, 0, s};
        q = Point3D{0, 1000, 0};
        break;
    default:
        p = Point3D{c, -s, 0};
        q = Point3D{s, c, 0};
        break;
    }
    const Point3D origin{sys->OX, sys->OY, sys->OZ};
    Point3D gp{}, gq{};
    PtToGlobal(&gp, &p, sys);
    PtToGlobal(&gq, &q, sys);
    SetLocUCS(sys, &origin, &gp, &gq);
}
