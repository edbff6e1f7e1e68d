// Chair builder (type 2): a seat at half the height, a back standing on the seat along its edge on
// the frame's X axis up to the full height, and four legs, each one vertical panel from the floor
// to the seat that cuts a corner of the seat rectangle at the distance t (ObjtInset of the three
// sizes) from it. sizeX and sizeY are the seat's width and depth, sizeZ the overall height. 25
// points (the 3 defining points included) and 6 mini-faces.
#include "elementi/objt_build.h"

int32_t BuildObjt_chair(OBJT o, const Point3D *pts) {
    if (!ObjtLengthsUsable({o.sizeX, o.sizeY, o.sizeZ})) return 0;
    ObjtBuild b(o);
    if (!b.Begin(pts, 25, 6)) return 0;
    const auto [P0, X, Y, Z, A, B, C] = b.Corners();
    const float t = ObjtInset({o.sizeX, o.sizeY, o.sizeZ}), h = 0.5f * o.sizeZ;
    const Point3D S0 = Ref(P0, Z, h), S1 = Ref(S0, X, o.sizeX);

    // Points 4 to 7: the seat.
    b.Point(S0);
    b.Point(S1);
    b.Point(Ref(S1, Y, o.sizeY));
    b.Point(Ref(S0, Y, o.sizeY));
    b.Face({4, 5, 6, 7});
    // Points 8 and 9: the top of the back, listed from S1 to S0 and up.
    b.Point(Ref(S0, Z, h));
    b.Point(Ref(S1, Z, h));
    b.Face({5, 4, 8, 9});
    // Each leg: from the floor point on one edge to the floor point on the next edge (going
    // counter-clockwise round the seat seen from +Z), then up to the seat and back.
    // A structured binding cannot be captured by every compiler: the lambda takes a copy of Z.
    auto leg = [&b, h, up = Z](const Point3D &f0, const Point3D &f1) {
        const int32_t k = b.Point(f0);
        b.Point(f1);
        b.Point(Ref(f1, up, h));
        b.Point(Ref(f0, up, h));
        b.Face({k, k + 1, k + 2, k + 3});
    };
    leg(Ref(P0, Y, t), Ref(P0, X, t)); // points 10 to 13: at P0
    leg(Ref(A, X, -t), Ref(A, Y, t));  // 14 to 17: at A
    leg(Ref(C, Y, -t), Ref(C, X, -t)); // 18 to 21: at C
    leg(Ref(B, X, t), Ref(B, Y, -t));  // 22 to 25: at B
    return b.Store();
}
