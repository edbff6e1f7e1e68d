// Table builder (type 1): a rectangular top at the object's height and a closed skirt of four
// vertical panels hanging under it, set in from its edges by the inset t (ObjtInset of sizeX and
// sizeY). sizeX and sizeY are the top's length and depth along the frame's X and Y, sizeZ its
// height, Axy the depth of the skirt. The skirt hangs at most down to the base: Axy is one field
// of the record for every object type (the template's 180 is an aperture in degrees), so a depth
// beyond the table's height is taken as the height and the table never reaches below P0; the
// record keeps its Axy. 23 points (the 3 defining points included) and 5 mini-faces; the panels
// meet at the inset corners, each corner a separate point in each panel. The drawing takes the
// legs from the skirt's upper inner corners (objt_draw.cpp).
#include "elementi/objt_build.h"

#include <algorithm>

int32_t BuildObjt_table(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ, o.Axy})) return 0;
    ObjtBuild b(o);
    if (!b.Begin(pts, 23, 5)) return 0;
    const Point3D P0 = b.Origin(), X = b.AxisX(), Y = b.AxisY(), Z = b.AxisZ();
    const float t = ObjtInset({o.sizeX, o.sizeY});
    const float a = std::clamp(o.Axy, std::min(0.0f, o.sizeZ), std::max(0.0f, o.sizeZ));
    const Point3D T0 = Ref(P0, Z, o.sizeZ), T1 = Ref(T0, X, o.sizeX), T2 = Ref(T1, Y, o.sizeY),
                  T3 = Ref(T0, Y, o.sizeY);

    // Points 4 to 7: the top.
    b.Point(T0);
    b.Point(T1);
    b.Point(T2);
    b.Point(T3);
    b.Face({4, 5, 6, 7});
    // Each skirt panel: its two upper corners on the inset rectangle, then the same moved down by
    // a, running counter-clockwise seen from +Z.
    auto panel = [&](const Point3D &top0, const Point3D &top1) {
        const Point3D d0 = Ref(top0, Z, -a), d1 = Ref(top1, Z, -a);
        const int32_t k = b.Point(top0);
        b.Point(top1);
        b.Point(d1);
        b.Point(d0);
        b.Face({k, k + 1, k + 2, k + 3});
    };
    const Point3D c0 = Ref(Ref(T0, X, t), Y, t);   // (t, t, H)
    const Point3D c1 = Ref(Ref(T1, X, -t), Y, t);  // (sizeX - t, t, H)
    const Point3D c2 = Ref(Ref(T2, X, -t), Y, -t); // (sizeX - t, sizeY - t, H)
    const Point3D c3 = Ref(Ref(T3, X, t), Y, -t);  // (t, sizeY - t, H)
    panel(c0, c1);                                 // points 8 to 11: the panel on y = t
    panel(c1, c2);                                 // 12 to 15: x = sizeX - t
    panel(c2, c3);                                 // 16 to 19: y = sizeY - t
    panel(c3, c0);                                 // 20 to 23: x = t
    return b.Store();
}
