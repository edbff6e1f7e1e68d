// Bed builder (type 4): a lying surface at half the height and two full-height end panels across
// the bed at x = 0 and x = sizeX, their upper sides facing away from the bed. sizeX is the length
// along the frame's X, sizeY the width along Y, sizeZ the height of the panels. 15 points (the 3
// defining points included) and 3 mini-faces; the surface shares no point with the panels.
#include "elementi/objt_build.h"

int32_t BuildObjt_bed(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ})) return 0;
    ObjtBuild b(o);
    if (!b.Begin(pts, 15, 3)) return 0;
    const auto [P0, X, Y, Z, A, B, C] = b.Corners();
    const float h = o.sizeZ * 0.5f, H = o.sizeZ;

    // Points 4 to 7: the lying surface at height h.
    b.Point(Ref(P0, Z, h));
    b.Point(Ref(A, Z, h));
    b.Point(Ref(C, Z, h));
    b.Point(Ref(B, Z, h));
    b.Face({4, 5, 6, 7}); // +Z
    // Points 8 to 11: the end panel at x = 0.
    b.Point(P0);
    b.Point(B);
    b.Point(Ref(B, Z, H));
    b.Point(Ref(P0, Z, H));
    b.Face({8, 11, 10, 9}); // -X
    // Points 12 to 15: the end panel at x = L.
    b.Point(A);
    b.Point(C);
    b.Point(Ref(C, Z, H));
    b.Point(Ref(A, Z, H));
    b.Face({12, 13, 14, 15}); // +X
    return b.Store();
}
