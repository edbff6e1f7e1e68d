// The room model builder.
#include "wizards/roombuild.h"

#include "dialogs/dialogsettings.h"
#include "elementi/faceintersect.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "input/rgnhandles.h"
#include "input/ucs.h"
#include "photometry/sorg.h"
#include "support/numeric.h"
#include "wizards/roadgrid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Half the distance between the two wires of a cable system, cm.
constexpr float kCableHalfGap = 14.0f;
// Points the two wires of a row of a cable system add.
constexpr int32_t kCablePointsPerRow = 4;
// Offset of a luminaire's orientation point along x, cm.
constexpr float kOrientationOffset = 10.0f;

// World back to the world frame while the room is built, and restored after: the extrusion and
// duplication work in World's axes, the room in world axes.
class WorldFrame {
public:
    WorldFrame() : saved_(World) { World = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}; }
    ~WorldFrame() { World = saved_; }
    WorldFrame(const WorldFrame &) = delete;
    WorldFrame &operator=(const WorldFrame &) = delete;

private:
    Sys3D saved_;
};

// The plane system of face f from its first three vertices, its origin at the centroid of its
// corners.
void framePlane(FACE &f) {
    std::vector<Point3D> pts;
    for (int k = 1; k <= f.vertices[0]; ++k)
        pts.push_back(PtWd[f.vertices[k]]);
    SetLocUCS(&f.ucs, &pts[0], &pts[1], &pts[2]);
    Point3D c{};
    GravityPt3D(&c, pts.data(), static_cast<int32_t>(pts.size()));
    f.ucs.OX = c.x;
    f.ucs.OY = c.y;
    f.ucs.OZ = c.z;
    UcsAllign(&f.ucs);
}

void setVertices(FACE &f, std::initializer_list<int32_t> v) {
    f.vertices[0] = static_cast<uint16_t>(v.size());
    int k = 1;
    for (int32_t p : v)
        f.vertices[k++] = static_cast<uint16_t>(p);
}

// Appends a face copied from the template with the given vertices, layer and colour.
void appendFace(std::initializer_list<int32_t> v, int32_t layer, int32_t colour) {
    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(&Face[0], &f, 1);
    f.layer = layer;
    f.colUP = f.colDN = colour;
    setVertices(f, v);
    f.holes[0] = 0;
    f.vis = 1;
    framePlane(f);
    f.rgn = NewRgnHandle();
}

// Pitched roofs: two new points, walls changed, one or two ceiling faces.
int32_t pitchedRoof(int32_t shape, float X, float Y, float H, int32_t ceiling) {
    const int32_t faces = shape <= kRoofPitchLeft ? 1 : 2;
    if (Face.Resize(NFace + faces + 1) != noErr || SetPointHSize(NPunt + 2) != noErr) return 0;
    // Wall tops made by the extrusion: wall 2 is [P1, P2, P2', P1'], wall 4 [P3, P4, P4', P3'].
    const int32_t t1 = Face[2].vertices[4], t2 = Face[2].vertices[3];
    const int32_t t3 = Face[4].vertices[4], t4 = Face[4].vertices[3];
    const float hx = X / 2, hy = Y / 2;
    switch (shape) {
    case kRoofPitchFront: {
        const int32_t q1 = AppendPt3D(Point3D{-hx, -hy, H}), q2 = AppendPt3D(Point3D{hx, -hy, H});
        setVertices(Face[2], {1, 2, q2, q1});
        setVertices(Face[3], {2, 3, t3, q2});
        setVertices(Face[5], {4, 1, q1, t4});
        appendFace({t3, q2, q1, t4}, kRoomLayerCeiling, ceiling);
        break;
    }
    case kRoofPitchLeft: {
        const int32_t q1 = AppendPt3D(Point3D{-hx, -hy, H}), q2 = AppendPt3D(Point3D{-hx, hy, H});
        setVertices(Face[2], {1, 2, t2, q1});
        setVertices(Face[4], {3, 4, q2, t3});
        setVertices(Face[5], {4, 1, q1, q2});
        appendFace({t3, t2, q1, q2}, kRoomLayerCeiling, ceiling);
        break;
    }
    case kRoofGableX: {
        const int32_t r1 = AppendPt3D(Point3D{hx, 0, H}), r2 = AppendPt3D(Point3D{-hx, 0, H});
        setVertices(Face[3], {2, 3, t3, r1, t2});
        setVertices(Face[5], {4, 1, t1, r2, t4});
        appendFace({t2, t1, r2, r1}, kRoomLayerCeiling, ceiling);
        appendFace({t4, t3, r1, r2}, kRoomLayerCeiling, ceiling);
        break;
    }
    default: {
        const int32_t r1 = AppendPt3D(Point3D{0, -hy, H}), r2 = AppendPt3D(Point3D{0, hy, H});
        setVertices(Face[2], {1, 2, t2, r1, t1});
        setVertices(Face[4], {3, 4, t4, r2, t3});
        appendFace({t1, t4, r2, r1}, kRoomLayerCeiling, ceiling);
        appendFace({t3, t2, r1, r2}, kRoomLayerCeiling, ceiling);
        break;
    }
    }
    return 1;
}

void flatCeiling(float H, int32_t ceiling) {
    Extr = Point3D{0, 0, H};
    if (DuplicateFace(1, Point3D{0, 0, H}) != kFaceOpDone) return;
    FACE &c = Face[NFace];
    c.layer = kRoomLayerCeiling;
    c.colUP = c.colDN = ceiling;
    // Facing down into the room.
    c.ucs.YX = -c.ucs.YX, c.ucs.YY = -c.ucs.YY, c.ucs.YZ = -c.ucs.YZ;
    c.ucs.ZX = -c.ucs.ZX, c.ucs.ZY = -c.ucs.ZY, c.ucs.ZZ = -c.ucs.ZZ;
    c.ucs.ZD = -(c.ucs.OX * c.ucs.ZX + c.ucs.OY * c.ucs.ZY + c.ucs.OZ * c.ucs.ZZ);
}

// false when the object builder refused the roof (its subdivisions need more points than the model
// holds, or memory ran short).
bool vaultRoof(int32_t shape, float X, float Y, float H, float w, int32_t ceiling) {
    OBJT &t = Objt[0];
    t.layer = kRoomLayerCeiling;
    t.cUP = t.cDN = ceiling;
    t.g0 = Face[0].grid0;
    t.g1 = Face[0].grid1;
    const float hx = X / 2, hy = Y / 2;
    Point3D pts[3];
    std::vector<int32_t> cut;
    const bool barrel = shape == kRoofBarrelX || shape == kRoofBarrelY;
    if (barrel) {
        t.type = kObjtBarrel;
        const float c = shape == kRoofBarrelX ? Y : X;
        const float r = H - w; // the rise, above 0 (Room_CheckSize)
        t.sizeX = c;
        t.sizeY = r;
        t.sizeZ = shape == kRoofBarrelX ? X : Y;
        const auto R = static_cast<float>((static_cast<double>(c) * c + 4.0 * r * r) * 0.125 / r);
        t.Rx = t.Ry = R;
        t.Rz = 0;
        t.Rd = 1.0f;
        t.Axy = static_cast<float>(2.0 * (90.0 - rad2gra(std::acos(static_cast<double>(c) * 0.5 / R))));
        if (shape == kRoofBarrelX) {
            pts[0] = {-hx, 0, w}, pts[1] = {-hx, hy, w}, pts[2] = {-hx, 0, H};
            cut = {3, 5};
        } else {
            pts[0] = {0, -hy, w}, pts[1] = {-hx, -hy, w}, pts[2] = {0, -hy, H};
            cut = {2, 4};
        }
    } else {
        t.type = shape == kRoofCross ? kObjtCross : kObjtDish;
        t.sizeX = X;
        t.sizeY = Y;
        t.sizeZ = H - w;
        t.Rd = 0;
        pts[0] = {-hx, -hy, w}, pts[1] = {hx, -hy, w}, pts[2] = {-hx, hy, w};
        if (shape == kRoofCross) cut = {2, 3, 4, 5};
    }
    const OBJT copy = t;
    const int32_t built = barrel                ? BuildObjt_cylin(copy, pts)
                          : shape == kRoofCross ? BuildObjt_cross(copy, pts)
                                                : BuildObjt_dish(copy, pts);
    if (built == 0 || NObjt < 1) return false;
    if (barrel) {
        // Turn the arc so that it rises symmetrically from the two wall tops, then lower it so
        // that it springs from them.
        const Sys3D saved = World;
        World = Objt[1].ucs;
        RotateObjt(1, 0, gra2rad(0.5 * (180.0 - Objt[1].Axy)));
        World = saved;
        const Point3D first = PtWd[Mini[Objt[1].mini].n1];
        const Point3D lift{0, 0, w - first.z};
        MoveObjt(1, &lift);
    }
    for (int32_t f : cut)
        IntersectFace2Objt(f, 1);
    return true;
}

bool containsCableWord(const char *model) {
    std::string m(model, strnlen(model, 64));
    for (char &ch : m)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return m.find("vargo") != std::string::npos;
}

void cables(int32_t row, float X, float y, float hl) {
    if (SetPointHSize(NPunt + kCablePointsPerRow) != noErr || Lin_.Resize(NLin_ + 3) != noErr) return;
    for (float dy : {-kCableHalfGap, kCableHalfGap}) {
        const int32_t n0 = AddPt3D2List(Point3D{-X / 2, y + dy, hl});
        const int32_t n1 = AddPt3D2List(Point3D{X / 2, y + dy, hl});
        ++NLin_;
        LINE &l = Lin_[NLin_];
        LineToLine(&Lin_[0], &l, 1);
        l.vis = 1;
        l.layer = kRoomLayerCables;
        l.col = row + 1;
        l.type = kLineTypeCable;
        l.n0 = n0;
        l.n1 = n1;
        l.rgn = NewRgnHandle();
    }
}

int32_t luminaires(SORG *pair, int32_t columns, int32_t rows, float X, float Y, float hl, float sx,
                   float sy) {
    for (int k = 0; k < 2; ++k) {
        pair[k].on = 1;
        pair[k].layer = kRoomLayerLuminaires;
    }
    SorgToSorg(&pair[0], &Sorg[0], kSorgAll);
    const bool cable = containsCableWord(pair[0].model);
    float y = -(Y + sy) * 0.5f;
    int t = 1;
    int32_t placed = 0;
    for (int32_t r = 0; r < rows; ++r) {
        y = y + sy;
        float x = -(X + sx) * 0.5f;
        float xPrev = x;
        for (int32_t c = 0; c < columns; ++c) {
            x = x + sx;
            // The two middle positions of an even row take the same type, so that every row is
            // symmetric about the room's centre line.
            if (!(x == -xPrev && columns != 2)) t ^= 1;
            const Point3D pts[3] = {{x, y, hl}, {x, y, 0}, {x + kOrientationOffset, y, hl}};
            placed += BuildSorg(pair[t], pts);
            xPrev = x;
        }
        if (columns == 2) t ^= 1;
        if (cable) cables(r, X, y, hl);
    }
    return placed;
}

bool usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kObjtMaxLength;
}

} // namespace

int32_t Room_PlaceLuminaires(SORG *pair, int32_t columns, int32_t rows, float X, float Y, float hl, float sx,
                             float sy) {
    if (pair == nullptr || columns < 1 || rows < 1) return 0;
    return luminaires(pair, columns, rows, X, Y, hl, sx, sy);
}

int64_t Room_CablePoints(const SORG &typeA, int32_t rows) {
    return containsCableWord(typeA.model) ? int64_t(kCablePointsPerRow) * std::max(rows, 0) : 0;
}

bool Room_CheckSize(int32_t shape, float X, float Y, float H, float w, const char **why) {
    const char *reason = nullptr;
    if (shape < kRoofFlat || shape > kRoofDome)
        reason = "the roof shape must be 0 to 8";
    else if (!usable(X) || !usable(Y) || !usable(H) || !usable(w))
        reason = "a size is not a usable number";
    else if (!(X > 0) || !(Y > 0) || !(H > 0))
        reason = "the length, width and height must be greater than 0";
    else if (!(w > 0))
        reason = "the wall height must be greater than 0";
    else if (shape == kRoofFlat ? w > H : !(w < H))
        reason = shape == kRoofFlat ? "the walls must not be higher than the room"
                                    : "the walls must be lower than the room height under this roof";
    if (why) *why = reason;
    return reason == nullptr;
}

int32_t BuildRoom(int32_t shape, int32_t grid, float X, float Y, float H, float hw, float hl, float w,
                  float ceilingColour, float wallColour, float floorColour, SORG *pair, int32_t columns,
                  int32_t rows, float sx, float sy) {
    if (!Room_CheckSize(shape, X, Y, H, w, nullptr)) return 0;
    if (Face.Resize(NFace + 2) != noErr || SetPointHSize(5) != noErr) return 0;
    const WorldFrame worldFrame;
    const auto ceiling = static_cast<int32_t>(ceilingColour);
    const auto wall = static_cast<int32_t>(wallColour);
    const auto floorCol = static_cast<int32_t>(floorColour);
    FACE &tpl = Face[0];
    if (grid == 0) {
        ChooseGrid(X, Y, H, 0, 0, &tpl);
    } else {
        tpl.grid0 = grid;
        tpl.grid1 = static_cast<int32_t>(grid * 0.5);
    }
    NPunt = 4;
    PtWd[1] = Point3D{-X / 2, -Y / 2, 0};
    PtWd[2] = Point3D{X / 2, -Y / 2, 0};
    PtWd[3] = Point3D{X / 2, Y / 2, 0};
    PtWd[4] = Point3D{-X / 2, Y / 2, 0};
    WorldPointsMoved();
    tpl.colUP = tpl.colDN = floorCol;

    appendFace({1, 2, 3, 4}, kRoomLayerFloor, floorCol);

    Face[0].colUP = Face[0].colDN = wall;
    Face[0].layer = kRoomLayerWalls;
    Extr = Point3D{0, 0, w};
    if (ExtrudeFace(1) != kFaceOpDone) return 0;

    if (shape == kRoofFlat) {
        flatCeiling(H, ceiling);
    } else if (shape <= kRoofGableY) {
        if (pitchedRoof(shape, X, Y, H, ceiling) == 0) return 0;
    } else if (!vaultRoof(shape, X, Y, H, w, ceiling)) {
        return 0; // a room without the roof asked for is no room
    }

    if (hw > 0) {
        Extr = Point3D{0, 0, hw};
        if (DuplicateFace(1, Point3D{0, 0, hw}) == kFaceOpDone) {
            FACE &p = Face[NFace];
            p.grid0 = static_cast<int32_t>(p.grid0 * 0.5);
            p.grid1 = static_cast<int32_t>(p.grid1 * 0.5);
            p.user = 1;
            p.layer = kRoomLayerWorkPlane;
        }
    }
    // The walls are raised with their frames facing into the room and the ceiling's frame is turned
    // down, while their outlines still run as the floor's edges and the floor do: each outline is
    // turned the way its face faces, so that a project read from the outlines alone (the plain-text
    // form) finds the lit side the calculation uses.
    for (int32_t i = 1; i <= NFace; ++i)
        FaceOutlineAlongFrame(&Face[i]);
    Extr = Point3D{0, 0, H};
    (void)Room_PlaceLuminaires(pair, columns, rows, X, Y, hl, sx, sy);
    return 1;
}
