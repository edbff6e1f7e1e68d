// Face copies and transforms, offsets and extrusions: the worked examples as case tables, point
// sharing (a transform never moves a point another face still uses), the user frame, and the
// refusals that must leave the model exactly as it was.
#include "model_fixture.h"

#include "elementi/faceutil.h"
#include "elementi/vertexedit.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The helpers fall into two groups. Positions, PlaneDistance and ExpectOnPlane judge geometry
// after an operation that succeeds; Take and ExpectUnchanged bracket one that must be refused. For
// a refusal the order matters: take the snapshot, arm the memory fault, run the operation, call
// Mem_Reset, and then compare, so that no check runs with the fault still armed.
class FaceTransformTest : public ModelTest {
protected:
    // The positions of a vertex list, in order.
    static std::vector<Point3D> Positions(const uint16_t *list) {
        // Element 0 of a vertex list is its length and the point numbers start at element 1, so
        // {3, 7, 8, 9} yields the positions of points 7, 8 and 9. A list of length 0 yields an
        // empty vector.
        std::vector<Point3D> out;
        for (int k = 1; k <= list[0]; ++k)
            out.push_back(P(list[k]));
        return out;
    }

    // Distance of p from the plane of a face's plane system.
    static double PlaneDistance(const Sys3D &s, const Point3D &p) {
        // The sum is signed and is zero on the plane. It is a true distance as long as the Z axis
        // has unit length. A plane z = 50 with normal (0, 0, 1) needs ZD = -50. The sum is taken
        // in double so that large coordinates do not add float rounding of their own.
        return double(s.ZX) * p.x + double(s.ZY) * p.y + double(s.ZZ) * p.z + s.ZD;
    }

    // Every vertex of face f and its holes lies on the face's plane, and the plane constant fits
    // the origin.
    static void ExpectOnPlane(int32_t f) {
        const Sys3D &s = Face[f].ucs;
        // The origin is tested by itself because ZD has to follow every change of the origin or
        // the normal. If an operation moved OX, OY, OZ and kept the old ZD, this line would tell
        // that apart from vertices that left the plane.
        EXPECT_NEAR(PlaneDistance(s, Point3D{s.OX, s.OY, s.OZ}), 0, 1e-3) << "plane constant";
        for (const Point3D &p : Positions(Face[f].vertices))
            EXPECT_NEAR(PlaneDistance(s, p), 0, 0.01);
        // The holes list of a face is counted like a vertex list: holes[0] is the number of holes
        // and the entries after it are indices into the Hole table.
        for (int h = 1; h <= Face[f].holes[0]; ++h)
            for (const Point3D &p : Positions(Hole[Face[f].holes[h]].vertices))
                EXPECT_NEAR(PlaneDistance(s, p), 0, 0.01);
    }

    // A 200 cm square face on z = 0 with two triangular holes.
    int32_t FaceWithTwoHoles() {
        // In an empty model this gives face 1 with holes 1 and 2, numbers on which several tests
        // below rely. The second hole is the first one shifted by (100, 100), so the two can be
        // told apart by position.
        const int32_t f = MakeSquareFace(0, 0, 200);
        MakeHole(f, {Pt(20, 20, 0), Pt(60, 20, 0), Pt(40, 60, 0)}, 3);
        MakeHole(f, {Pt(120, 120, 0), Pt(160, 120, 0), Pt(140, 160, 0)}, -4);
        return f;
    }

    // Everything a refused operation must leave as it was.
    struct Snapshot {
        int32_t nFace, nHole, nPunt, nPlin, nObjt, nMini;
        // Record counts are kept beside the element counts because a table can be enlarged and
        // then left that way when a later step fails. NFace would look right while Face.Records()
        // would still show the growth.
        int32_t faceRecs, holeRecs, plinRecs;
        std::vector<FACE> faces;
        std::vector<HOLE> holes;
        std::vector<int32_t> actF, actH;
        int32_t nGrup;
    };
    static Snapshot Take() {
        Snapshot s{};
        s.nFace = NFace;
        s.nHole = NHole;
        s.nPunt = NPunt;
        s.nPlin = NPlin;
        s.nObjt = NObjt;
        s.nMini = NMini;
        s.nGrup = NGrup;
        s.faceRecs = Face.Records();
        s.holeRecs = Hole.Records();
        s.plinRecs = Plin.Records();
        // Copying starts at record 0, the template, so that the index in the vector equals the
        // face number. ExpectUnchanged begins its comparison at 1 and leaves the template out.
        for (int32_t f = 0; f <= NFace; ++f)
            s.faces.push_back(Face[f]);
        for (int32_t h = 0; h <= NHole; ++h)
            s.holes.push_back(Hole[h]);
        s.actF = Selected(kKindFace);
        s.actH = Selected(kKindHole);
        return s;
    }
    static void ExpectUnchanged(const Snapshot &s, const char *what) {
        EXPECT_EQ(NFace, s.nFace) << what;
        EXPECT_EQ(NHole, s.nHole) << what;
        EXPECT_EQ(NPunt, s.nPunt) << what;
        EXPECT_EQ(NPlin, s.nPlin) << what;
        EXPECT_EQ(NObjt, s.nObjt) << what;
        EXPECT_EQ(NMini, s.nMini) << what;
        EXPECT_EQ(NGrup, s.nGrup) << what;
        EXPECT_EQ(Face.Records(), s.faceRecs) << what;
        EXPECT_EQ(Hole.Records(), s.holeRecs) << what;
        EXPECT_EQ(Plin.Records(), s.plinRecs) << what;
        // The second bound matters when the operation wrongly added a face: the count check above
        // has already reported it, and the loop must not read past the end of the snapshot.
        // Comparing raw bytes also covers fields that no test names, such as list entries beyond
        // the current count.
        for (int32_t f = 1; f <= NFace && f < int32_t(s.faces.size()); ++f)
            EXPECT_EQ(std::memcmp(&Face[f], &s.faces[std::size_t(f)], sizeof(FACE)), 0)
                << what << ": face " << f;
        for (int32_t h = 1; h <= NHole && h < int32_t(s.holes.size()); ++h)
            EXPECT_EQ(std::memcmp(&Hole[h], &s.holes[std::size_t(h)], sizeof(HOLE)), 0)
                << what << ": hole " << h;
        // The selections are compared as ordered vectors, so an operation that restored the same
        // faces in another order would fail as well.
        EXPECT_EQ(Selected(kKindFace), s.actF) << what;
        EXPECT_EQ(Selected(kKindHole), s.actH) << what;
    }
};

// ---- Point sharing ----

TEST_F(FaceTransformTest, MoveLeavesSharedPointsToTheirOtherFaces) {
    // Two squares sharing the edge x = 100.
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0), d = Pt(0, 100, 0);
    const int32_t e = Pt(200, 0, 0), g = Pt(200, 100, 0);
    // Points b and c belong to both faces. Moving the left one must therefore give it other points
    // at the new height and must not write new positions into b and c.
    const int32_t left = MakeFace({a, b, c, d});
    const int32_t right = MakeFace({b, e, g, c});
    const FACE before = Face[right];

    ASSERT_EQ(MoveFace(left, Point3D{0, 0, 50}), kFaceOpDone);
    EXPECT_EQ(std::memcmp(&Face[right], &before, sizeof(FACE)), 0) << "the neighbour keeps its points";
    ExpectPositions(Face[right].vertices, {{100, 0, 0}, {200, 0, 0}, {200, 100, 0}, {100, 100, 0}}, 0);
    ExpectPositions(Face[left].vertices, {{0, 0, 50}, {100, 0, 50}, {100, 100, 50}, {0, 100, 50}});
    EXPECT_NEAR(Face[left].ucs.OZ, 50, 1e-4);
    ExpectOnPlane(left);

    // By (0, 0, 0) every position finds its own point again.
    const FACE moved = Face[left];
    ASSERT_EQ(MoveFace(left, Point3D{0, 0, 0}), kFaceOpDone);
    // Starting at k = 0 compares the length of the list along with the four point numbers.
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(Face[left].vertices[k], moved.vertices[k]);
    // A move onto the neighbour's points shares them again.
    ASSERT_EQ(MoveFace(left, Point3D{100, 0, -50}), kFaceOpDone);
    // The face stood at z = 50, so its first corner goes from (0, 0, 50) to (100, 0, 0), which is
    // b, and its fourth from (0, 100, 50) to (100, 100, 0), which is c. The point numbers must
    // match, not just the positions.
    EXPECT_EQ(Face[left].vertices[1], b);
    EXPECT_EQ(Face[left].vertices[4], c);
}

TEST_F(FaceTransformTest, DuplicateCopiesTheHolesInOrder) {
    const int32_t f = FaceWithTwoHoles();
    const FACE before = Face[f];
    // The displaced face is the new record here: face 2 lies 500 further along y with holes 3 and
    // 4, while face 1 keeps its record byte for byte.
    ASSERT_EQ(DuplicateFace(f, Point3D{0, 500, 0}), kFaceOpDone);
    ASSERT_EQ(NFace, 2);
    ASSERT_EQ(NHole, 4);
    EXPECT_EQ(std::memcmp(&Face[f], &before, sizeof(FACE)), 0) << "face i is unchanged";
    const FACE &copy = Face[2];
    ASSERT_EQ(copy.holes[0], 2);
    EXPECT_EQ(copy.holes[1], 3);
    EXPECT_EQ(copy.holes[2], 4);
    for (int k = 1; k <= 2; ++k) {
        // A copied hole has to name the new face as its owner and have a region of its own. If
        // ownN still said 1 or rgn were the source's value, two records would lay claim to the
        // same thing.
        const HOLE &h = Hole[copy.holes[k]];
        EXPECT_EQ(h.ownT, kKindFace);
        EXPECT_EQ(h.ownN, 2);
        EXPECT_EQ(h.col, Hole[k].col);
        EXPECT_NE(h.rgn, 0u);
        EXPECT_NE(h.rgn, Hole[k].rgn);
    }
    ExpectPositions(Hole[3].vertices, {{20, 520, 0}, {60, 520, 0}, {40, 560, 0}});
    ExpectPositions(copy.vertices, {{0, 500, 0}, {200, 500, 0}, {200, 700, 0}, {0, 700, 0}});
    EXPECT_NEAR(copy.ucs.OY, Face[f].ucs.OY + 500, 1e-3);
    EXPECT_NE(copy.rgn, Face[f].rgn);
    ExpectOnPlane(2);
}

// ---- Rotation and mirroring in the user frame ----

TEST_F(FaceTransformTest, RotateWithCopyLeavesTheCopyBehind) {
    const int32_t f = FaceWithTwoHoles();
    // The user frame at (100, 0, 0): the face turns about the vertical through that point.
    World.OX = 100;
    // UcsAllign follows each change made by hand to the origin of a plane system in these tests,
    // here that of World, before an operation reads the system.
    UcsAllign(&World);
    const FACE before = Face[f];
    // Unlike DuplicateFace, the roles are reversed: the original record f turns and the appended
    // face 2 stays in place. Anything that refers to f by number therefore follows the turned
    // face.
    ASSERT_EQ(RotateFace(f, 1, std::numbers::pi_v<float> / 2), kFaceOpDone);
    ASSERT_EQ(NFace, 2);
    ASSERT_EQ(NHole, 4);
    // The copy sits where the face was, on its old points.
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(Face[2].vertices[k], before.vertices[k]);
    // (x, y) -> (100 - y, x - 100).
    ExpectPositions(Face[f].vertices, {{100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, {-100, -100, 0}});
    // Hole 1 goes through the same mapping as the outline: its corner (20, 20) becomes (100 - 20,
    // 20 - 100) = (80, -80).
    ExpectPositions(Hole[1].vertices, {{80, -80, 0}, {80, -40, 0}, {40, -60, 0}});
    EXPECT_EQ(Hole[1].ownN, f);
    EXPECT_EQ(Hole[3].ownN, 2);
    // The plane system turned with the face: X now along +y, the normal still +z.
    EXPECT_NEAR(Face[f].ucs.XY, 1, 1e-5);
    EXPECT_NEAR(Face[f].ucs.ZZ, 1, 1e-5);
    ExpectOnPlane(f);
    ExpectOnPlane(2);
}

TEST_F(FaceTransformTest, MirrorTwiceFindsEveryPointAgain) {
    // A sloped face with a hole, mirrored across a user frame turned 30 degrees about z.
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(300, 0, 100), Pt(300, 200, 100), Pt(0, 200, 0)});
    // The face lies on the plane z = x / 3, and so do the hole's corners: x = 60, 240 and 150 give
    // z = 20, 80 and 50. The slope gives the normal a horizontal part, without which the mirroring
    // could not change it.
    MakeHole(f, {Pt(60, 50, 20), Pt(240, 50, 80), Pt(150, 150, 50)});
    // The third point lies straight along the world's y from the origin, 60 degrees from the X
    // direction and not at right angles to it. The check below therefore reads the Y axis from
    // World itself and not from this point.
    const Point3D o{10, 20, 0}, x{10 + std::cos(0.5236f), 20 + std::sin(0.5236f), 0}, y{10, 21, 0};
    SetLocUCS(&World, &o, &x, &y);
    const FACE before = Face[f];
    const HOLE hole = Hole[1];

    ASSERT_EQ(MirrorFace(f, 0), kFaceOpDone);
    // The normal is the mirror image of the old one: its component along World's Y is negated.
    auto alongY = [](const Sys3D &s) { return s.ZX * World.YX + s.ZY * World.YY + s.ZZ * World.YZ; };
    // The mirror plane contains World's X and Z axes, so just the part of the normal along Y
    // changes its sign.
    EXPECT_NEAR(alongY(Face[f].ucs), -alongY(before.ucs), 1e-5);
    ExpectOnPlane(f);

    ASSERT_EQ(MirrorFace(f, 0), kFaceOpDone);
    // Two mirrorings carry out the arithmetic twice, so the results may differ from the start by
    // rounding. They still have to be matched to the old points by position, which gives back the
    // same point numbers and not merely near positions.
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(Face[f].vertices[k], before.vertices[k]);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(Hole[1].vertices[k], hole.vertices[k]);
    EXPECT_NEAR(Face[f].ucs.ZZ, before.ucs.ZZ, 1e-5);
    EXPECT_NEAR(Face[f].ucs.XX, before.ucs.XX, 1e-5);
}

// ---- Scaling ----

TEST_F(FaceTransformTest, ScaleCases) {
    struct Case {
        const char *what;
        std::vector<Point3D> outline;
        Point3D worldOrigin;
        Point3D factors;
        std::vector<Point3D> expected;
        // True means that the X and Z axes come out bit for bit as they were. The sloped case
        // expects false: its edge from (0, 0, 0) to (100, 0, 100) ends at (200, 0, 100) after
        // scaling, so the slope falls from 45 to about 27 degrees.
        bool axesKept;
    } cases[] = {
        {"vertical face in XZ, (2, 1, 1)",
         {{0, 50, 0}, {100, 50, 0}, {100, 50, 100}, {0, 50, 100}},
         {0, 0, 0},
         {2, 1, 1},
         {{0, 50, 0}, {200, 50, 0}, {200, 50, 100}, {0, 50, 100}},
         true},
        {"about the user frame's origin",
         {{100, 0, 0}, {200, 0, 0}, {200, 100, 0}, {100, 100, 0}},
         {100, 100, 0},
         {2, 3, 1},
         {{100, -200, 0}, {300, -200, 0}, {300, 100, 0}, {100, 100, 0}},
         true},
        {"sloped face, (2, 1, 1): the plane turns",
         {{0, 0, 0}, {100, 0, 100}, {100, 100, 100}, {0, 100, 0}},
         {0, 0, 0},
         {2, 1, 1},
         {{0, 0, 0}, {200, 0, 100}, {200, 100, 100}, {0, 100, 0}},
         false},
        {"a negative factor mirrors",
         {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
         {0, 0, 0},
         {-1, 1, 1},
         {{0, 0, 0}, {-100, 0, 0}, {-100, 100, 0}, {0, 100, 0}},
         true},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        FACE r{};
        r.vertices[0] = uint16_t(c.outline.size());
        for (std::size_t k = 0; k < c.outline.size(); ++k)
            r.vertices[k + 1] = uint16_t(Pt(c.outline[k].x, c.outline[k].y, c.outline[k].z));
        ASSERT_EQ(AddFace2List(&r), kFaceAdded) << c.what;
        // Scaling is about this origin. In the second case, with origin (100, 100, 0) and factors
        // (2, 3, 1), the corner (200, 0, 0) goes to x = 100 + 100 * 2 = 300 and y = 100 - 100 * 3
        // = -200.
        World.OX = c.worldOrigin.x;
        World.OY = c.worldOrigin.y;
        World.OZ = c.worldOrigin.z;
        UcsAllign(&World);
        // This must be a copy by value, since ScaleFace may write new axes into the face's own
        // record.
        const Sys3D axes = Face[1].ucs;
        ASSERT_EQ(ScaleFace(1, c.factors), kFaceOpDone) << c.what;
        ExpectPositions(Face[1].vertices, c.expected);
        ExpectOnPlane(1);
        const Sys3D &s = Face[1].ucs;
        // Exact comparison is intended: axes that were computed again could differ in the last
        // bits even when the plane has not turned. Y is left out here and is tied to X and Z by
        // the cross product below.
        const bool kept = s.XX == axes.XX && s.XY == axes.XY && s.XZ == axes.XZ && s.ZX == axes.ZX &&
                          s.ZY == axes.ZY && s.ZZ == axes.ZZ;
        EXPECT_EQ(kept, c.axesKept) << c.what;
        // The axes stay a right-handed orthonormal frame.
        const Point3D X{s.XX, s.XY, s.XZ}, Y{s.YX, s.YY, s.YZ}, Z{s.ZX, s.ZY, s.ZZ};
        Point3D xy;
        // The cross product also fixes the handedness. For the mirroring factor -1, axes that had
        // been mirrored along with the outline would give X x Y = -Z and fail, even though they
        // were still perpendicular.
        Point3DCross(&X, &Y, &xy);
        EXPECT_NEAR(Scalare(&X, &Y), 0, 1e-5) << c.what;
        EXPECT_NEAR(xy.x, Z.x, 1e-5) << c.what;
        EXPECT_NEAR(xy.y, Z.y, 1e-5) << c.what;
        EXPECT_NEAR(xy.z, Z.z, 1e-5) << c.what;
    }
}

TEST_F(FaceTransformTest, ScaleOfARectangularGrid) {
    struct Case {
        // The sign of grid1 selects the behaviour: with a negative value both steps are scaled and
        // the sign is kept, with a positive one neither changes. Fractions are cut off: the
        // factors (1, 1, 2) have the mean 4/3, so 50 gives 66.67 and is stored as 66, and -100
        // gives -133.
        int32_t grid0, grid1;
        Point3D factors;
        int32_t expected0, expected1;
    } cases[] = {
        {50, -100, {2, 2, 2}, 100, -200},
        {50, 100, {2, 2, 2}, 50, 100},               // a square grid keeps its steps
        {50, -100, {1, 1, 2}, 66, -133},             // mean 4/3
        {50, -100, {0.001f, 0.001f, 0.001f}, 1, -1}, // never below 1 cm
        {50, -100, {-2, -2, -2}, 100, -200},         // the mean's size
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = MakeSquareFace(0, 0, 100);
        Face[f].grid0 = c.grid0;
        Face[f].grid1 = c.grid1;
        ASSERT_EQ(ScaleFace(f, c.factors), kFaceOpDone) << c.grid1 << " " << c.factors.z;
        EXPECT_EQ(Face[f].grid0, c.expected0) << c.factors.x << " " << c.factors.z;
        EXPECT_EQ(Face[f].grid1, c.expected1) << c.factors.x << " " << c.factors.z;
    }
}

// ---- Refusals leave the model as it was ----

TEST_F(FaceTransformTest, RefusalsLeaveTheModelAsItWas) {
    // Static storage lets the lambdas below use these constants without a capture. A lambda with a
    // capture would not convert to the plain function pointers in Case.
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *what;
        void (*fault)();
        int32_t (*op)();
        const char *alert; // expected last alert, or ""
    } cases[] = {
        {"no such face", [] {},
         [] {
             return MoveFace(9, Point3D{1, 0, 0});
         },
         ""},
        {"NaN vector", [] {},
         [] {
             return MoveFace(1, Point3D{nan, 0, 0});
         },
         ""},
        {"infinite offset", [] {},
         [] {
             return DuplicateFace(1, Point3D{0, inf, 0});
         },
         ""},
        {"NaN angle", [] {}, [] { return RotateFace(1, 1, nan); }, ""},
        {"overflowing factors", [] {},
         [] {
             // Each factor is finite by itself. The overflow comes from the product: 200 * 1e38 is
             // beyond the largest float, about 3.4e38.
             return ScaleFace(1, Point3D{1e38f, 1e38f, 1});
         },
         ""},
        {"collapsed by scaling", [] {},
         [] {
             // A factor of 0 along y puts all corners of the square on one line, which leaves no
             // area and no plane.
             return ScaleFace(1, Point3D{1, 0, 1});
         },
         ""},
        {"no room for points", [] { Mem_SetLargestBlock(64); },
         [] {
             return MoveFace(1, Point3D{5, 0, 0});
         },
         "Error3"},
        {"memory short for the copy", [] { Mem_SetLargestBlock(sizeof(FACE) + sizeof(HOLE)); },
         [] {
             // The largest block has room for one face and one hole, but the face to be copied has
             // two holes. This shortage is expected to raise an alert, whereas the table resizes
             // that fail in the cases below end without one.
             return DuplicateFace(1, Point3D{5, 0, 0});
         },
         "Error3"},
        {"hole table cannot grow", [] { Mem_FailResizesAfter(1); },
         [] {
             // Mem_FailResizesAfter(n) lets n resizes succeed first. The tables grow in the order
             // points, holes, faces, so 1 makes the hole table fail, and the next cases need 2 to
             // reach the face table with points and holes already enlarged.
             return DuplicateFace(1, Point3D{5, 0, 0});
         },
         ""},
        {"face table cannot grow", [] { Mem_FailResizesAfter(2); }, [] { return RotateFace(1, 1, 1.0f); },
         ""},
        {"mirror copy, face table cannot grow", [] { Mem_FailResizesAfter(2); },
         [] { return MirrorFace(1, 1); }, ""},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = FaceWithTwoHoles();
        MakeSquareFace(300, 0, 50);
        // Both faces, a hole and a group are set up so that a refused copy has something to
        // disturb. Face 2 is selected before face 1, which makes a changed order visible.
        Select(kKindFace, {2, f});
        Select(kKindHole, {1});
        MakeGroup({{kKindFace, f}});
        SetPointHSize(NPunt); // no reserve left from the builders
        const Snapshot before = Take();
        c.fault();
        EXPECT_EQ(c.op(), 0) << c.what;
        Mem_Reset();
        ExpectUnchanged(before, c.what);
        // The snapshot holds the number of groups but not their members, so the contents of group
        // 1 are checked separately.
        EXPECT_EQ(Members(1), (std::vector<GrupMember>{{kKindFace, f}})) << c.what;
        EXPECT_STREQ(LastAlertKey(), c.alert) << c.what;
        EXPECT_EQ(PtON.size(), std::size_t(NPunt) + 1) << c.what << ": the reserve is trimmed";
    }
}

TEST_F(FaceTransformTest, PointLimitIsRefusedWithItsAlert) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    // Fill the store up to three points below the limit with one bulk reservation.
    ASSERT_EQ(SetPointHSize(kMaxWorldPoints - 3), noErr);
    // Slots 5 and up are written directly, past the usual way of adding points. At y = -1000 none
    // of them can coincide with a corner of the moved square, which would otherwise be shared and
    // spare a new point.
    for (int32_t n = NPunt; n < kMaxWorldPoints - 3; ++n)
        PtWd[std::size_t(n + 1)] = Point3D{float(n), -1000, 0};
    NPunt = kMaxWorldPoints - 3;
    WorldPointsMoved();
    const Snapshot before = Take();
    // The square needs four new points at z = 10 and just three numbers are free, so the whole
    // move has to be refused before any point is added.
    EXPECT_EQ(MoveFace(f, Point3D{0, 0, 10}), 0);
    EXPECT_STREQ(LastAlertKey(), kPointLimitAlert);
    ExpectUnchanged(before, "point limit");
}

// The face and the line operations share one point reserve: a translation unit may use both.
TEST_F(FaceTransformTest, OnePointReserveForFacesAndLines) {
    const int32_t before = NPunt;
    {
        // Two places are reserved but one point is added, so both a used and an unused place must
        // disappear. The checks stand after the block so that they see the state once the reserve
        // has been destroyed.
        PointReserve reserve(2);
        ASSERT_TRUE(reserve.ok());
        ASSERT_NE(AddPt3D2List(Point3D{1, 2, 3}), 0);
        reserve.Rollback();
    }
    EXPECT_EQ(NPunt, before);
    EXPECT_EQ(PtON.size(), std::size_t(NPunt) + 1) << "the reserve is trimmed";
    EXPECT_FALSE(FinitePt3D(Point3D{0, std::numeric_limits<float>::infinity(), 0}));
}

// ---- Offset ----

TEST_F(FaceTransformTest, OffsetOfTheSquareWhateverThePlaneOrigin) {
    struct Case {
        float dist;
        Point3D origin;
        std::vector<Point3D> expected;
    } cases[] = {
        {10, {0, 0, 0}, {{-10, -10, 0}, {110, -10, 0}, {110, 110, 0}, {-10, 110, 0}}},
        {-10, {0, 0, 0}, {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}}},
        {10, {50, 50, 0}, {{-10, -10, 0}, {110, -10, 0}, {110, 110, 0}, {-10, 110, 0}}},
        {-10, {-400, 900, 0}, {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}}},
        {0, {0, 0, 0}, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = MakeSquareFace(0, 0, 100);
        // Only the position of the plane system within z = 0 changes: at a corner, in the middle,
        // or far outside the square. The sign of the distance must still mean outwards for
        // positive and inwards for negative, so it cannot be derived from where the origin lies.
        Face[f].ucs.OX = c.origin.x;
        Face[f].ucs.OY = c.origin.y;
        UcsAllign(&Face[f].ucs);
        ASSERT_EQ(OffsetFace(f, c.dist, 0), 1) << c.dist;
        ExpectPositions(Face[f].vertices, c.expected, 1e-3f);
        if (c.dist == 0) {
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(Face[f].vertices[k], k) << "a zero offset finds every point again";
        }
    }
}

TEST_F(FaceTransformTest, OffsetOfAnLShapeAndOfACollinearVertex) {
    // The L: its reflex corner at (100, 100) first moves inside and is computed again.
    const int32_t l = MakeFace(
        {Pt(0, 0, 0), Pt(200, 0, 0), Pt(200, 100, 0), Pt(100, 100, 0), Pt(100, 200, 0), Pt(0, 200, 0)});
    ASSERT_EQ(OffsetFace(l, 10, 0), 1);
    ExpectPositions(
        Face[l].vertices,
        {{-10, -10, 0}, {210, -10, 0}, {210, 110, 0}, {110, 110, 0}, {110, 210, 0}, {-10, 210, 0}}, 1e-3f);
    // A vertex on the straight line between its neighbours is dropped.
    const int32_t s =
        MakeFace({Pt(0, 500, 0), Pt(50, 500, 0), Pt(100, 500, 0), Pt(100, 600, 0), Pt(0, 600, 0)});
    // Shrinking by 10 moves the edge y = 500 to y = 510 and the side x = 0 to x = 10, which meet
    // at (10, 510). The point at x = 50 has no two crossing edges to be computed from, so five
    // vertices become four.
    ASSERT_EQ(OffsetFace(s, -10, 0), 1);
    ExpectPositions(Face[s].vertices, {{10, 510, 0}, {90, 510, 0}, {90, 590, 0}, {10, 590, 0}}, 1e-3f);
}

TEST_F(FaceTransformTest, OffsetOfAnOutlineWithARepeatedCorner) {
    // A corner listed twice (the same point, or an equal point of its own) is one corner: offset
    // once, not dropped as if it lay between collinear edges.
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0), d = Pt(0, 100, 0);
    const int32_t b2 = Pt(100, 0, 0.005f), a2 = Pt(0.004f, 0, 0);
    const std::vector<Point3D> grown{{-10, -10, 0}, {110, -10, 0}, {110, 110, 0}, {-10, 110, 0}};
    // The repetition is tried by the same number, by a neighbouring point, and across the closing
    // edge from the last vertex to the first. The last outline has a at positions 1, 2 and 6, so
    // both ends of the list must be treated as one corner.
    const std::vector<std::vector<int32_t>> outlines{
        {a, b, b, c, d}, {a, b, b2, c, d}, {a, b, c, d, a2}, {a, a, b, c, d, a}};
    for (const std::vector<int32_t> &outline : outlines) {
        // MakeSquareFace supplies a valid plane system, and the outline is then overwritten in the
        // record itself, so the repeated corner reaches OffsetFace exactly as listed.
        const int32_t f = MakeSquareFace(0, 0, 100);
        Face[f].vertices[0] = uint16_t(outline.size());
        for (std::size_t k = 0; k < outline.size(); ++k)
            Face[f].vertices[k + 1] = uint16_t(outline[k]);
        ASSERT_EQ(OffsetFace(f, 10, 0), 1) << outline.size();
        ExpectPositions(Face[f].vertices, grown, 1e-3f);
    }
    // The hole offset shares the course.
    const int32_t host = MakeSquareFace(-500, -500, 1000);
    const int32_t h = MakeHole(host, {a, b, b, c, d});
    ASSERT_EQ(OffsetHole(h, -10), 1);
    ExpectPositions(Hole[h].vertices, {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}}, 1e-3f);
}

TEST_F(FaceTransformTest, OffsetCopyAppendsAFaceWithoutHoles) {
    const int32_t f = FaceWithTwoHoles();
    // Values other than the usual ones show which fields the copy takes over: it keeps layer 3 but
    // is given vis = 1, although its source has vis = 0.
    Face[f].layer = 3;
    Face[f].vis = 0;
    const FACE before = Face[f];
    ASSERT_EQ(OffsetFace(f, 20, 1), 1);
    ASSERT_EQ(NFace, 2);
    EXPECT_EQ(std::memcmp(&Face[f], &before, sizeof(FACE)), 0);
    EXPECT_EQ(NHole, 2);
    EXPECT_EQ(Face[2].holes[0], 0);
    EXPECT_EQ(Face[2].vis, 1);
    EXPECT_EQ(Face[2].layer, 3);
    EXPECT_NE(Face[2].rgn, Face[f].rgn);
    ExpectPositions(Face[2].vertices, {{-20, -20, 0}, {220, -20, 0}, {220, 220, 0}, {-20, 220, 0}}, 1e-3f);
}

TEST_F(FaceTransformTest, OffsetRefusals) {
    // A damaged face whose vertices all lie on one line keeps no corner.
    MakeSquareFace(0, 0, 100);
    // The face is built as a proper square first so that it has a plane, and its vertex list is
    // then replaced by three points on y = 0.
    const int32_t flat = MakeSquareFace(500, 0, 100);
    Face[flat].vertices[0] = 3;
    Face[flat].vertices[1] = uint16_t(Pt(500, 0, 0));
    Face[flat].vertices[2] = uint16_t(Pt(550, 0, 0));
    Face[flat].vertices[3] = uint16_t(Pt(600, 0, 0));
    // The spare room left by the builders has to go, or the point reserve could succeed without
    // the resize that the fault cases count on.
    SetPointHSize(NPunt);
    struct Case {
        const char *what;
        void (*fault)();
        int32_t (*op)();
    } cases[] = {
        {"no corner left", [] {}, [] { return OffsetFace(2, 10, 0); }},
        // Inwards by half the width: four corners computed, all one point.
        {"corners meet in place", [] {}, [] { return OffsetFace(1, -50, 0); }},
        {"corners meet in a copy", [] {}, [] { return OffsetFace(1, -50, 1); }},
        {"NaN distance", [] {}, [] { return OffsetFace(1, std::numeric_limits<float>::quiet_NaN(), 0); }},
        {"no room for points", [] { Mem_SetLargestBlock(16); }, [] { return OffsetFace(1, 10, 0); }},
        {"face table cannot grow", [] { Mem_FailResizesAfter(1); }, [] { return OffsetFace(1, 10, 1); }},
    };
    // The model is not reset between cases. Each refusal must restore it completely, since the
    // next case works on the same two faces.
    for (const Case &c : cases) {
        const Snapshot before = Take();
        c.fault();
        EXPECT_EQ(c.op(), 0) << c.what;
        Mem_Reset();
        ExpectUnchanged(before, c.what);
    }
}

// ---- Extrusion ----

TEST_F(FaceTransformTest, ExtrudeATriangle) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(0, 100, 0);
    const int32_t t = MakeFace({a, b, c});
    Face[0].colUP = 7;
    Face[0].grid0 = 25;
    Face[0].layer = 2;
    Face[t].colUP = 9;
    const FACE before = Face[t];
    // ExtrudeFace takes its vector from this global, so it must be set before the call.
    Extr = Point3D{0, 0, 300};
    ASSERT_EQ(ExtrudeFace(t), kFaceOpDone);
    ASSERT_EQ(NFace, 4);
    EXPECT_EQ(std::memcmp(&Face[t], &before, sizeof(FACE)), 0);
    // Raised points: b + H first, then a + H, then c + H.
    EXPECT_EQ(NPunt, 6);
    const int32_t bH = 4, aH = 5, cH = 6;
    // A side over the edge p-q lists p, q, q + H, p + H. Neighbouring sides share their raised
    // points: the second reuses bH, and the third adds none, which is why three sides need 3 new
    // points and not 6.
    const int32_t expected[3][4] = {{a, b, bH, aH}, {b, c, cH, bH}, {c, a, aH, cH}};
    for (int j = 0; j < 3; ++j) {
        const FACE &s = Face[2 + j];
        ASSERT_EQ(s.vertices[0], 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(s.vertices[k + 1], expected[j][k]) << "side " << j + 1;
        EXPECT_EQ(s.holes[0], 0);
        EXPECT_EQ(s.colUP, 7) << "the template's colours, not the face's";
        EXPECT_EQ(s.grid0, 25);
        EXPECT_EQ(s.layer, 2);
        EXPECT_NE(s.rgn, 0u);
        ExpectOnPlane(2 + j);
    }
    // The first side: origin at the middle of a-b, X from b towards a, normal (a - b) x H.
    const Sys3D &s1 = Face[2].ucs;
    // With a - b = (-100, 0, 0) and H = (0, 0, 300) the cross product is (0, 30000, 0), hence a
    // normal along +y.
    EXPECT_NEAR(s1.OX, 50, 1e-4);
    EXPECT_NEAR(s1.XX, -1, 1e-6);
    EXPECT_NEAR(s1.ZY, 1, 1e-6);
}

TEST_F(FaceTransformTest, ExtrusionVectorInTheUserFrame) {
    const int32_t t = MakeFace({Pt(0, 0, 0), Pt(100, 0, 0), Pt(0, 100, 0)});
    // A user frame moved away, its X axis along the world's y, Y along x and so Z along -z.
    const Point3D o{500, 500, 500}, x{500, 501, 500}, y{501, 500, 500};
    SetLocUCS(&World, &o, &x, &y);
    // The vector is turned by the frame's axes but not shifted by its origin: 10 along X becomes
    // 10 along the world's y, and 50 along Z becomes -50 in z, so H = (0, 10, -50) with no trace
    // of the 500.
    Extr = Point3D{10, 0, 50};
    ASSERT_EQ(ExtrudeFace(t), kFaceOpDone);
    ExpectPositions(Face[2].vertices, {{0, 0, 0}, {100, 0, 0}, {100, 10, -50}, {0, 10, -50}});
}

TEST_F(FaceTransformTest, ExtrusionWithoutSidePlanesIsRefused) {
    // One side without a plane is enough to refuse the whole extrusion: (50, 0, 0) is parallel to
    // the edge a-b, though the other two edges could form sides. No side may be left behind in
    // that case.
    struct Case {
        const char *what;
        Point3D extr;
        void (*fault)();
    } cases[] = {
        {"zero vector", {0, 0, 0}, [] {}},
        {"below the point tolerance", {0, 0, 0.005f}, [] {}},
        {"parallel to the first edge", {50, 0, 0}, [] {}},
        {"not finite", {0, 0, std::numeric_limits<float>::infinity()}, [] {}},
        {"memory short", {0, 0, 100}, [] { Mem_SetLargestBlock(sizeof(FACE)); }},
        {"face table cannot grow", {0, 0, 100}, [] { Mem_FailResizesAfter(1); }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        MakeFace({Pt(0, 0, 0), Pt(100, 0, 0), Pt(0, 100, 0)});
        SetPointHSize(NPunt);
        const Snapshot before = Take();
        Extr = c.extr;
        c.fault();
        EXPECT_EQ(ExtrudeFace(1), 0) << c.what;
        Mem_Reset();
        ExpectUnchanged(before, c.what);
    }
}

} // namespace
