// Face intersections: end walls fitted to the arches of barrel vaults and cross vaults (every way
// the chord can lie in the outline, the refusals), the fitting command on the selection, and the
// click of the line-to-face tool on lines, polylines and luminaire aiming lines.
#include "objt_testing.h"

#include "calc/resultgrids.h"
#include "elementi/faceintersect.h"
#include "input/visibility.h"

#include <climits>
#include <cmath>
#include <utility>

namespace {

class FaceIntersectTest : public ModelTest {
protected:
    // A barrel vault of radius 200 over half a turn whose base arch stands in the plane y = 0 and
    // runs from (200, 0, 0) over the top to (-200, 0, 0); the vault runs along -y.
    static int32_t Barrel() {
        return BuildAt(CurvedRecord(kObjtBarrel, 0, 0, 500, 200, 200, 0, 1, 180), {0, 0, 0}, {1, 0, 0},
                       {0, 0, 1});
    }
    // A face through the listed positions.
    static int32_t Wall(std::initializer_list<Point3D> corners) {
        std::vector<int32_t> pts;
        for (const Point3D &c : corners)
            pts.push_back(AddPt3D2List(c));
        FACE f{};
        f.vertices[0] = static_cast<uint16_t>(pts.size());
        for (std::size_t k = 0; k < pts.size(); ++k)
            f.vertices[k + 1] = static_cast<uint16_t>(pts[k]);
        return AddFace2List(&f) == kFaceAdded ? NFace : 0;
    }
    static std::vector<Point3D> Outline(int32_t f) {
        std::vector<Point3D> out;
        for (int k = 1; k <= Face[f].vertices[0]; ++k)
            out.push_back(P(Face[f].vertices[k]));
        return out;
    }
    // The arch points of a vault's base ring between its ends, from the start of the arc.
    static std::vector<Point3D> BaseArch(int32_t o) {
        std::vector<Point3D> out;
        for (int32_t j = 1; j < Objt[o].nxy; ++j)
            out.push_back(P(Objt[o].n2 + j + 1));
        return out;
    }
};

TEST_F(FaceIntersectTest, EndWallsReceiveTheBarrelArchWhereverTheChordLies) {
    const Point3D P0{200, 0, 0}, Q0{-200, 0, 0}, lowP{200, 0, -100}, lowQ{-200, 0, -100};
    struct Case {
        const char *what;
        std::vector<Point3D> wall;
        std::size_t at; // where the arch's points go in the new outline
        bool reversed;  // listed from Q towards P
    } cases[] = {
        {"P then Q", {lowQ, lowP, P0, Q0}, 3, false},
        {"Q then P", {Q0, P0, lowP, lowQ}, 1, true},
        {"P last, Q first: across the wrap", {Q0, lowQ, lowP, P0}, 4, false},
        {"P first, Q last: across the wrap", {P0, lowP, lowQ, Q0}, 0, true},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = Barrel();
        ASSERT_NE(o, 0);
        ASSERT_EQ(Objt[o].nxy, 8);
        const int32_t f = Wall({c.wall[0], c.wall[1], c.wall[2], c.wall[3]});
        ASSERT_NE(f, 0);
        EXPECT_EQ(IntersectFace2Objt(f, o), 1) << c.what;
        std::vector<Point3D> arch = BaseArch(o);
        if (c.reversed) std::reverse(arch.begin(), arch.end());
        const std::vector<Point3D> got = Outline(f);
        ASSERT_EQ(got.size(), 4 + arch.size()) << c.what;
        for (std::size_t k = 0; k < arch.size(); ++k)
            EXPECT_TRUE(Near(got[c.at + k], arch[k])) << c.what << " " << k;
        // The arch's points are the vault's own.
        EXPECT_EQ(Face[f].vertices[c.at + 1], Objt[o].n2 + (c.reversed ? 8 : 2)) << c.what;
        EXPECT_EQ(BeepCount(), 0) << c.what;
    }
}

TEST_F(FaceIntersectTest, AFloorFollowsTheSpringingOfAHalfDome) {
    // A half dome of four sectors over 180 degrees: its springing runs from (200, 0, 0) through
    // (0, 200, 0) to (-200, 0, 0). The floor whose edge is that chord takes the springing's points.
    const int32_t o = BuildAt(CurvedRecord(kObjtDome, 0, 4, 0, 200, 200, 150, 0, 180));
    ASSERT_NE(o, 0);
    const int32_t f = Wall({{200, 0, 0}, {-200, 0, 0}, {-200, -100, 0}, {200, -100, 0}});
    ASSERT_EQ(IntersectFace2Objt(f, o), 1);
    const std::vector<Point3D> got = Outline(f);
    ASSERT_EQ(got.size(), 4u + Objt[o].nxy - 1);
    for (std::size_t k = 1; k < std::size_t(Objt[o].nxy); ++k) {
        EXPECT_TRUE(Near(got[k], P(Objt[o].n2 + 1 + int32_t(k)))) << k;
        EXPECT_GT(got[k].y, 0) << k;
    }
    EXPECT_TRUE(Near(got[std::size_t(Objt[o].nxy)], {-200, 0, 0}));
}

TEST_F(FaceIntersectTest, CrossVaultSidesAndHalfVault) {
    // Each of the four walls under a 400 x 300 cross vault receives its side arch: 2n - 3 points in
    // its plane, in order along the side, rising to the crown height at the middle.
    struct Side {
        const char *what;
        Point3D a, b; // the wall's top corners, in outline order
        bool alongX;  // the side runs along x
    } sides[] = {
        {"y = 0", {400, 0, 0}, {0, 0, 0}, true},
        {"y = 300", {0, 300, 0}, {400, 300, 0}, true},
        {"x = 0, the chord across the wrap", {0, 0, 0}, {0, 300, 0}, false},
        {"x = 400", {400, 300, 0}, {400, 0, 0}, false},
    };
    for (const Side &s : sides) {
        ResetAllModelState();
        const int32_t o = BuildAt(ObjtRecord(kObjtCross, 400, 300, 100));
        ASSERT_NE(o, 0);
        const Point3D down{0, 0, -100};
        const Point3D la{s.a.x + down.x, s.a.y, s.a.z + down.z}, lb{s.b.x, s.b.y, s.b.z + down.z};
        // x = 0 lists its chord's ends first and last, the others in the middle of the outline.
        const int32_t f = s.alongX || s.a.x > 0 ? Wall({lb, la, s.a, s.b}) : Wall({s.a, la, lb, s.b});
        ASSERT_NE(f, 0) << s.what;
        ASSERT_EQ(IntersectFace2Objt(f, o), 1) << s.what;
        const std::vector<Point3D> got = Outline(f);
        ASSERT_EQ(got.size(), 4u + 14 - 3) << s.what;
        // Walk the outline from corner a to corner b: along the side, strictly, through the crown.
        std::size_t k = 0;
        while (!Near(got[k], s.a))
            ++k;
        const int dir = Near(got[(k + 1) % got.size()], la) ? -1 : 1;
        float last = s.alongX ? s.a.x : s.a.y, top = 0;
        for (std::size_t step = 1; step <= 12; ++step) {
            const Point3D p = got[(k + got.size() + dir * step) % got.size()];
            const float along = s.alongX ? p.x : p.y;
            EXPECT_NEAR(s.alongX ? p.y : p.x, s.alongX ? s.a.y : s.a.x, 1e-3)
                << s.what << ": in the wall's plane";
            EXPECT_NE(along, last) << s.what << " " << step << ": no point twice";
            EXPECT_EQ(along > last, (s.alongX ? s.b.x : s.b.y) > (s.alongX ? s.a.x : s.a.y))
                << s.what << " " << step;
            last = along;
            top = std::max(top, p.z);
        }
        EXPECT_TRUE(Near(got[(k + got.size() + dir * 12) % got.size()], s.b)) << s.what;
        EXPECT_NEAR(top, 100, 1e-3) << s.what;
    }

    // The half vault fits its closed side, and refuses a wall that matches nothing.
    ResetAllModelState();
    const int32_t half = BuildAt(ObjtRecord(kObjtCross2, 400, 300, 100));
    const int32_t f = Wall({{0, 0, -100}, {400, 0, -100}, {400, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(IntersectFace2Objt(f, half), 1);
    EXPECT_EQ(Face[f].vertices[0], 4 + 22 - 3);
    const int32_t other = Wall({{0, 500, -100}, {400, 500, -100}, {400, 500, 0}, {0, 500, 0}});
    const ModelSnapshot before = ModelSnapshot::Take();
    const std::vector<Point3D> otherBefore = Outline(other);
    EXPECT_EQ(IntersectFace2Objt(other, half), 0);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(Outline(other).size(), otherBefore.size());
}

TEST_F(FaceIntersectTest, RefusalsAndUnmatchedFaces) {
    const int32_t o = Barrel();
    const int32_t cross =
        BuildAt(ObjtRecord(kObjtCross, 400, 300, 100), {1000, 0, 0}, {1001, 0, 0}, {1000, 1, 0});
    const int32_t box = BuildAt(ObjtRecord(kObjtBox, 50, 50, 50), {2000, 0, 0}, {2001, 0, 0}, {2000, 1, 0});
    // A face that shares no edge with the arches is rewritten unchanged.
    const int32_t apart = Wall({{0, 50, 0}, {100, 50, 0}, {100, 50, 100}});
    for (int32_t obj : {o, cross}) {
        EXPECT_EQ(IntersectFace2Objt(apart, obj), 1);
        EXPECT_EQ(Face[apart].vertices[0], 3);
    }
    EXPECT_EQ(BeepCount(), 0);
    // A 90-vertex face beside a vault with nxy 8: 90 + 7 exceeds 95.
    std::vector<int32_t> ring;
    for (int k = 0; k < 90; ++k) {
        const double a = 2 * M_PI * k / 90;
        ring.push_back(Pt(float(300 * std::cos(a)), 0, float(300 * std::sin(a))));
    }
    FACE big{};
    big.vertices[0] = 90;
    for (int k = 0; k < 90; ++k)
        big.vertices[k + 1] = static_cast<uint16_t>(ring[std::size_t(k)]);
    ASSERT_EQ(AddFace2List(&big), kFaceAdded);
    const int32_t bigFace = NFace;
    // A wall tilted about the chord: the arch would leave its plane.
    const int32_t tilted = Wall({{-200, 0, 0}, {200, 0, 0}, {200, 100, -100}, {-200, 100, -100}});
    struct Case {
        const char *what;
        int32_t f, o;
    } cases[] = {
        {"an object type without arches", apart, box},
        {"an outline beyond 95 vertices", bigFace, o},
        {"an arch off the face's plane", tilted, o},
        {"no such object", apart, NObjt + 1},
        {"no such face", NFace + 1, o},
    };
    for (const Case &c : cases) {
        Alerts_Reset();
        const ModelSnapshot before = ModelSnapshot::Take();
        std::vector<uint16_t> outline;
        if (c.f <= NFace) outline.assign(Face[c.f].vertices, Face[c.f].vertices + 96);
        EXPECT_EQ(IntersectFace2Objt(c.f, c.o), 0) << c.what;
        EXPECT_EQ(BeepCount(), 1) << c.what;
        if (c.f <= NFace) {
            EXPECT_EQ(std::vector<uint16_t>(Face[c.f].vertices, Face[c.f].vertices + 96), outline) << c.what;
        }
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
    }
    // A damaged run (a row count that reaches past the run) is refused, not read; the largest
    // counts a record can hold are refused before anything is read.
    Objt[o].nxy = 400;
    const int32_t wall = Wall({{-200, 0, -100}, {200, 0, -100}, {200, 0, 0}, {-200, 0, 0}});
    EXPECT_EQ(IntersectFace2Objt(wall, o), 0);
    Objt[o].nxy = INT32_MAX;
    EXPECT_EQ(IntersectFace2Objt(wall, o), 0);
    const OBJT crossRecord = Objt[cross];
    for (const auto &[nxy, nz] :
         {std::pair{INT32_MAX, 14}, std::pair{14, INT32_MAX}, std::pair{14, INT32_MIN}}) {
        Objt[cross].nxy = nxy;
        Objt[cross].nz = nz;
        EXPECT_EQ(IntersectFace2Objt(apart, cross), 0) << nxy << " " << nz;
    }
    Objt[cross] = crossRecord;
}

TEST_F(FaceIntersectTest, AOneSegmentArcGivesItsChordNoPoints) {
    // A sphere sector of 5 degrees is one segment wide: its base arc is its chord, with no point
    // between the ends. A wall on that chord is fitted, unchanged, like a wall that matches nothing.
    const int32_t o = BuildAt(CurvedRecord(kObjtSphere, 0, 0, 0, 100, 100, 100, 0, 5, 30));
    ASSERT_NE(o, 0);
    ASSERT_EQ(Objt[o].nxy, 1);
    const Point3D a = P(Objt[o].n2 + 1), b = P(Objt[o].n2 + 2);
    const int32_t f = Wall({{b.x, b.y, -100}, {a.x, a.y, -100}, a, b});
    EXPECT_EQ(IntersectFace2Objt(f, o), 1);
    EXPECT_EQ(Face[f].vertices[0], 4);
    EXPECT_EQ(BeepCount(), 0);
}

TEST_F(FaceIntersectTest, TheFittingCommandWorksOnTheSelection) {
    const int32_t o = Barrel();
    const int32_t a = Wall({{-200, 0, -100}, {200, 0, -100}, {200, 0, 0}, {-200, 0, 0}});
    const int32_t b = Wall({{200, -500, 0}, {-200, -500, 0}, {-200, -500, -100}, {200, -500, -100}});
    Select(kKindFace, {a, b});
    EXPECT_EQ(FitSelectedFaces2Objt(), 0) << "no object selected";
    Select(kKindObjt, {o});
    EXPECT_EQ(FitSelectedFaces2Objt(), 2) << "the start arch, and the end arch of a barrel vault";
    EXPECT_EQ(Face[a].vertices[0], 11);
    EXPECT_EQ(Face[b].vertices[0], 11);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_RUNS_HOLD();
    // Refusing to discard the results ends the command with nothing changed.
    NReflex = 2;
    Alerts_SetCautionAnswer(2);
    const ModelSnapshot before = ModelSnapshot::Take();
    EXPECT_EQ(FitSelectedFaces2Objt(), 0);
    EXPECT_EQ(ModelSnapshot::Take().Diff(before), "");
    EXPECT_EQ(NReflex, 2);
}

// ---- The line-to-face tool ----

class LineToFaceTest : public FaceIntersectTest {
protected:
    // The model plane z = 0 seen from 500 cm: (x, y, 0) on pixel (300 + x, 200 + y).
    static void Show() {
        LookAtPlaneZ0(500);
        MaskLayerZone();
        PrepareView();
    }
    static Point Pixel(float x, float y) { return Point{int16_t(200 + y), int16_t(300 + x)}; }
    // The target: the vertical plane x = 100.
    static int32_t Target() {
        return Wall({{100, -300, -50}, {100, 300, -50}, {100, 300, 50}, {100, -300, 50}});
    }
};

TEST_F(LineToFaceTest, PickedLineEndsMoveOntoThePlane) {
    const int32_t f = Target();
    const int32_t a = Pt(0, 0, 0), b = Pt(50, 0, 0);
    const int32_t l = MakeLine(a, b);
    const int32_t parallel = MakeLine(Pt(0, 60, 0), Pt(0, 90, 0));
    const int32_t p = MakePlin({Pt(-40, -60, 0), Pt(-20, -60, 0), Pt(-20, -90, 0)});
    Show();
    // Near the second end: it moves along the line to x = 100.
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(45, 0)), 1);
    EXPECT_EQ(Lin_[l].n0, a);
    EXPECT_TRUE(Near(P(Lin_[l].n1), {100, 0, 0}));
    EXPECT_EQ(Changed, 1);
    // Near the first end: the first end moves instead, onto the same point, which is the line's
    // other end now: the line is left alone.
    Show();
    const ModelSnapshot before = ModelSnapshot::Take();
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(2, 0)), 1);
    EXPECT_EQ(ModelSnapshot::Take().Diff(before), "");
    EXPECT_EQ(Lin_[l].n0, a);
    // A line parallel to the plane is left alone.
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(0, 80)), 1);
    EXPECT_TRUE(Near(P(Lin_[parallel].n1), {0, 90, 0}));
    // The first segment of a polyline: its first vertex moves along the segment onto the plane.
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(-35, -60)), 1);
    EXPECT_TRUE(Near(P(Plin[p].vertices[1]), {100, -60, 0}));
    EXPECT_TRUE(Near(P(Plin[p].vertices[3]), {-20, -90, 0}));
    // Its last segment: the last vertex.
    Show();
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(-20, -85)), 1);
    EXPECT_TRUE(Near(P(Plin[p].vertices[3]), {-20, -90, 0})) << "the segment runs parallel to the plane";
    // A click on nothing changes nothing.
    const ModelSnapshot quiet = ModelSnapshot::Take();
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(250, 150)), 1);
    EXPECT_EQ(ModelSnapshot::Take().Diff(quiet), "");
}

TEST_F(LineToFaceTest, ALuminaireIsReaimedThroughItsRebuild) {
    const int32_t f = Target();
    const int32_t s = MakeSorg(1);
    Sorg[s].Bn0 = Pt(0, 150, 0);
    Sorg[s].Bn1 = Pt(40, 150, 0);
    Sorg[s].Bn2 = Pt(0, 150, 60);
    Sorg[s].vis = 1;
    Show();
    // Refusing to discard the results keeps the luminaire as it was.
    NReflex = 1;
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(20, 150)), 1);
    EXPECT_EQ(Changed, 0);
    EXPECT_TRUE(Near(P(Sorg[s].Bn1), {40, 150, 0}));
    // Otherwise the aiming point moves onto the plane and the placement is rebuilt there: its
    // aiming frame points at the new aiming point.
    Alerts_SetCautionAnswer(1);
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(20, 150)), 1);
    EXPECT_EQ(NSorg, 1);
    EXPECT_EQ(NReflex, 0);
    EXPECT_TRUE(Near(P(Sorg[s].Bn1), {100, 150, 0}));
    EXPECT_TRUE(Near(Point3D{Sorg[s].Bucs.ZX, Sorg[s].Bucs.ZY, Sorg[s].Bucs.ZZ}, {1, 0, 0}, 1e-5f));
    EXPECT_EQ(Changed, 1);
    // The aiming point on the plane already: no rebuild.
    Show();
    FileToSave(0);
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(50, 150)), 1);
    EXPECT_EQ(Changed, 0);
}

TEST_F(LineToFaceTest, NoRoomForAPointEndsTheTool) {
    const int32_t f = Target();
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(50, 0, 0));
    Show();
    const ModelSnapshot before = ModelSnapshot::Take();
    Mem_FailResizesAfter(0);
    EXPECT_EQ(IntersectLine2FaceAt(f, Pixel(45, 0)), 0);
    Mem_Reset();
    EXPECT_EQ(ModelSnapshot::Take().Diff(before), "");
    EXPECT_TRUE(Near(P(Lin_[l].n1), {50, 0, 0}));
}

} // namespace
