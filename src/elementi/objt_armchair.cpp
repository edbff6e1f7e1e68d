// Armchair builder (type 5): a seat at half the height, two full-height side panels standing on
// the edges parallel to the frame's Y (x = 0 and x = sizeX) and a full-height back panel on the
// edge along X, made of the side panels' corners. sizeX is the width, sizeY the depth, sizeZ the
// overall height. 15 points (the 3 defining points included) and 4 mini-faces.
#include "elementi/objt_build.h"

int32_t BuildObjt_armch(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ})) return 0;
    ObjtBuild b(o);
    if (!b.Begin(pts, 15, 4)) return 0;
    const auto [P0, X, Y, Z, A, B, C] = b.Corners();
    const float h = 0.5f * o.sizeZ, H = o.sizeZ;

    // Points 4 to 7: the seat.
    b.Point(Ref(P0, Z, h));
    b.Point(Ref(A, Z, h));
    b.Point(Ref(C, Z, h));
    b.Point(Ref(B, Z, h));
    b.Face({4, 5, 6, 7});
    // Points 8 to 11: the side panel on x = 0, listed up its edge on y = 0 first.
    b.Point(P0);
    b.Point(B);
    b.Point(Ref(B, Z, H));
    b.Point(Ref(P0, Z, H));
    b.Face({8, 11, 10, 9});
    // Points 12 to 15: the side panel on x = sizeX, listed along the floor first.
    b.Point(A);
    b.Point(C);
    b.Point(Ref(C, Z, H));
    b.Point(Ref(A, Z, H));
    b.Face({12, 13, 14, 15});
    b.Face({8, 12, 15, 11}); // the back panel on y = 0
    return b.Store();
}
