// Box builder (type 3): a closed rectangular box of six mini-faces, one per side, each with its
// upper side outside. sizeX is the length along the frame's X, sizeY the depth along Y, sizeZ the
// height along Z. 11 points (the 3 defining points included) and 6 mini-faces.
#include "elementi/objt_build.h"

int32_t BuildObjt_box(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ})) return 0;
    ObjtBuild b(o);
    if (!b.Begin(pts, 11, 6)) return 0;
    const auto [P0, X, Y, Z, A, B, C] = b.Corners();
    const float H = o.sizeZ;

    // Points 4 to 7: the floor corners (0,0,0), (0,W,0), (L,W,0), (L,0,0).
    b.Point(P0);
    b.Point(B);
    b.Point(C);
    b.Point(A);
    b.Face({4, 5, 6, 7}); // bottom, normal -Z
    // Points 8 to 11: the corners raised by H.
    b.Point(Ref(P0, Z, H));
    b.Point(Ref(A, Z, H));
    b.Point(Ref(C, Z, H));
    b.Point(Ref(B, Z, H));
    b.Face({8, 9, 10, 11}); // top, +Z
    b.Face({5, 4, 8, 11});  // x = 0, -X
    b.Face({7, 6, 10, 9});  // x = L, +X
    b.Face({4, 7, 9, 8});   // y = 0, -Y
    b.Face({6, 5, 11, 10}); // y = W, +Y
    return b.Store();
}
