// Building luminaire placements: the aiming frame and the body box of the worked examples, the
// squared orientation point, the refusals that leave the model unchanged (equal or collinear points,
// memory), point reuse, and candela tables that are never shared.
#include "sorg_testing.h"

#include "calc/resultgrids.h"
#include "elementi/miniruns.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using BuildSorgTest = SorgTest;

// Looks the corner up by its point number, with k from 0 to 3 unchecked, so it returns the
// coordinates PtWd holds at the moment of the call.
Point3D Corner(const MINI &m, int k) {
    const uint16_t n[4] = {m.n1, m.n2, m.n3, m.n4};
    return PtWd[n[k]];
}

TEST_F(BuildSorgTest, FrameAndBodyBoxOfTheWorkedExample) {
    // Aiming from the origin to (0, 0, -100) gives Z = (0, 0, -1), the orientation point gives X =
    // (1, 0, 0), and Y = Z x X comes out as (0, -1, 0).
    const int32_t s = Place({0, 0, 0}, {0, 0, -100}, {100, 0, 0});
    ASSERT_EQ(s, 1);
    const Sys3D &f = Sorg[s].Bucs;
    ExpectNear({f.XX, f.XY, f.XZ}, {1, 0, 0}, "X");
    ExpectNear({f.YX, f.YY, f.YZ}, {0, -1, 0}, "Y");
    ExpectNear({f.ZX, f.ZY, f.ZZ}, {0, 0, -1}, "Z");
    ExpectNear({f.OX, f.OY, f.OZ}, {0, 0, 0}, "origin");

    ASSERT_EQ(Sorg[s].Bmini, 1);
    ASSERT_EQ(Sorg[s].Bmend, 6);
    // The sizes 60, 30 and 10 are halved to 30, 15 and 5. F is the face on the aiming side: local
    // (30, -15, 5) lands on (30, 15, -5), because this frame turns Y and Z over.
    const Point3D F[4] = {{30, 15, -5}, {-30, 15, -5}, {-30, -15, -5}, {30, -15, -5}};
    const Point3D B[4] = {{30, 15, 5}, {-30, 15, 5}, {-30, -15, 5}, {30, -15, 5}};
    // Vertices and frame normal of each face, in the order of the run.
    const struct {
        Point3D v[4];
        Point3D z;
    } faces[6] = {
        {{F[0], F[1], F[2], F[3]}, {0, 0, 1}},  {{B[0], B[1], B[2], B[3]}, {0, 0, 1}},
        {{F[1], F[2], B[2], B[1]}, {-1, 0, 0}}, {{F[3], F[0], B[0], B[3]}, {1, 0, 0}},
        {{F[0], F[1], B[1], B[0]}, {0, 1, 0}},  {{F[2], F[3], B[3], B[2]}, {0, -1, 0}},
    };
    // The first run starts at record 1, so face k is record 1 + k. The corner order is checked as
    // well as the positions, since it fixes which edges the outline joins.
    for (int k = 0; k < 6; ++k) {
        const MINI &m = Mini[1 + k];
        EXPECT_EQ(m.n0, 4);
        EXPECT_EQ(m.ownT, kKindSorg);
        EXPECT_EQ(m.ownN, s);
        EXPECT_EQ(m.col, 0);
        EXPECT_EQ(m.side, 0);
        for (int j = 0; j < 4; ++j)
            ExpectNear(Corner(m, j), faces[k].v[j], "corner");
        ExpectNear({m.ucs.ZX, m.ucs.ZY, m.ucs.ZZ}, faces[k].z, "face normal");
    }
    // The face frame has its origin at the mean of the four corners, which for F is (0, 0, -5).
    ExpectNear({Mini[1].ucs.OX, Mini[1].ucs.OY, Mini[1].ucs.OZ}, {0, 0, -5}, "front face centroid");
    // Three placement points and eight corners.
    EXPECT_EQ(NPunt, 11);
    // Points are numbered from 1, so a trimmed table has one entry more than NPunt: 12 for these
    // 11 points.
    EXPECT_EQ(PtON.size(), std::size_t(NPunt) + 1) << "the reserve is trimmed";
}

TEST_F(BuildSorgTest, AFlatBodyIsOneFaceThroughThePosition) {
    // With no depth the front and back faces would coincide, so a single face is built and the
    // point count falls from 3 + 8 to 3 + 4 = 7.
    Sorg[0].BsizeZ = 0;
    const int32_t s = Place({0, 0, 0}, {0, 0, -100}, {100, 0, 0});
    ASSERT_EQ(s, 1);
    ASSERT_EQ(Sorg[s].Bmend - Sorg[s].Bmini, 0);
    const Point3D want[4] = {{30, 15, 0}, {-30, 15, 0}, {-30, -15, 0}, {30, -15, 0}};
    for (int j = 0; j < 4; ++j)
        ExpectNear(Corner(Mini[Sorg[s].Bmini], j), want[j], "corner");
    EXPECT_EQ(NPunt, 7);
}

TEST_F(BuildSorgTest, TheOrientationPointIsSquaredToTheAimingLine) {
    // The offset (50, 0, -40) has a part of 40 along the aiming line. Taking it away leaves (50,
    // 0, 0), which becomes the stored orientation point.
    const int32_t s = Place({0, 0, 0}, {0, 0, -100}, {50, 0, -40});
    ASSERT_EQ(s, 1);
    ExpectNear(P(Sorg[s].Bn2), {50, 0, 0}, "orientation point");
    // A tilted aim: the orientation point ends square to it, the frame stays right-handed.
    const int32_t t = Place({0, 0, 300}, {100, 0, 200}, {0, 100, 400});
    // As given, the aiming offset (100, 0, -100) and the orientation offset (0, 100, 100) have the
    // dot product -10000, so a point stored unchanged would fail the check below by far.
    ASSERT_EQ(t, 2);
    const Point3D p0 = P(Sorg[t].Bn0), p1 = P(Sorg[t].Bn1), p2 = P(Sorg[t].Bn2);
    const double dot = double(p1.x - p0.x) * (p2.x - p0.x) + double(p1.y - p0.y) * (p2.y - p0.y) +
                       double(p1.z - p0.z) * (p2.z - p0.z);
    EXPECT_NEAR(dot, 0.0, 1e-2);
    const Sys3D &f = Sorg[t].Bucs;
    Point3D x{f.XX, f.XY, f.XZ}, y{f.YX, f.YY, f.YZ}, z;
    // A left-handed frame would give the opposite of Z here, which perpendicular axes of unit
    // length alone would not reveal.
    Point3DCross(&x, &y, &z);
    ExpectNear(z, {f.ZX, f.ZY, f.ZZ}, "X x Y = Z", 1e-5f);
}

struct Refusal {
    const char *what;
    Point3D pos, aim, orient;
};

TEST_F(BuildSorgTest, RefusedPointsLeaveTheModelAsItWas) {
    // Ordered comparisons with NaN are false, so a check that merely asks whether a distance is
    // below a limit would let this point through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Gaps of 0.005 and 0.004 count as equal points, so the refusal works with a tolerance. The
    // cases on the aiming line cover both directions from the position, where no X axis can be
    // derived.
    const Refusal cases[] = {
        {"aiming point at the position", {0, 0, 0}, {0, 0, 0.005f}, {100, 0, 0}},
        {"orientation point at the position", {0, 0, 0}, {0, 0, -100}, {0.004f, 0, 0}},
        {"orientation point at the aiming point", {0, 0, 0}, {0, 0, -100}, {0, 0, -100}},
        // Refused rather than built with a frame turned at random about the aiming line.
        {"orientation point on the aiming line", {0, 0, 0}, {0, 0, -100}, {0, 0, 50}},
        {"orientation point on the aiming line beyond the aim", {10, 20, 30}, {10, 20, -70}, {10, 20, -170}},
        {"a coordinate that is not a number", {0, 0, 0}, {0, 0, -100}, {nan, 0, 0}},
    };
    // One good placement comes first, so a refusal that cleared the tables instead of restoring
    // them would show in the counts.
    PlaceDown(500, 0);
    const int32_t n = NSorg, minis = NMini, points = NPunt, tables = Sorg_LiveTables();
    for (const Refusal &c : cases) {
        EXPECT_EQ(Place(c.pos, c.aim, c.orient), 0) << c.what;
        EXPECT_EQ(NSorg, n) << c.what;
        EXPECT_EQ(NMini, minis) << c.what;
        EXPECT_EQ(NPunt, points) << c.what;
        // Record 0 holds the template, hence one record more than placements. The record counts
        // are checked beside NSorg and NMini because a table could stay grown while its counter
        // was put back.
        EXPECT_EQ(Sorg.Records(), n + 1) << c.what;
        EXPECT_EQ(Mini.Records(), minis + 1) << c.what;
        EXPECT_EQ(PtON.size(), std::size_t(points) + 1) << c.what;
        EXPECT_EQ(Sorg_LiveTables(), tables) << c.what;
    }
    // Refused points are reported through the return value alone; no alert is raised.
    EXPECT_EQ(AlertCount(), 0);
}

TEST_F(BuildSorgTest, MemoryShortagesLeaveTheModelAsItWas) {
    PlaceDown(500, 0);
    const int32_t n = NSorg, minis = NMini, points = NPunt, tables = Sorg_LiveTables();
    // Each shortage is compared with the same counts taken before the first one, so anything left
    // behind by one failure also fails the checks after it.
    auto unchanged = [&](const char *what) {
        EXPECT_EQ(NSorg, n) << what;
        EXPECT_EQ(NMini, minis) << what;
        EXPECT_EQ(NPunt, points) << what;
        EXPECT_EQ(Sorg.Records(), n + 1) << what;
        EXPECT_EQ(Mini.Records(), minis + 1) << what;
        EXPECT_EQ(PtON.size(), std::size_t(points) + 1) << what;
        EXPECT_EQ(Sorg_LiveTables(), tables) << what;
    };

    // One byte less than the build asks for, the largest block that must still be refused.
    Mem_SetLargestBlock(kSorgBuildBytes - 1);
    EXPECT_EQ(PlaceDown(0, 0), 0);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    unchanged("memory check");
    Mem_Reset();

    // Each growth in turn fails: the point arrays, the placement table, the mini-face table.
    for (int k = 0; k < 3; ++k) {
        // The first k growths succeed and the next one fails. With k = 2 the points and the
        // placement table have already grown and must be taken back.
        Mem_FailResizesAfter(k);
        EXPECT_EQ(PlaceDown(0, 0), 0) << "growth " << k;
        unchanged("growth");
        Mem_Reset();
    }

    // The failure is used up by one attempt, which is why the build below succeeds without a
    // reset.
    Sorg_FailAllocations(1);
    EXPECT_EQ(PlaceDown(0, 0), 0);
    unchanged("candela table");

    EXPECT_EQ(PlaceDown(0, 0), n + 1) << "and with memory back, the build goes through";
}

// Point numbers are 16-bit: a placement takes the points SorgBuildPoints counts (the wizards'
// lattice checks count them too), so a model fills up to its very last point; one point more is
// refused with the point-limit alert and the model as it was.
TEST_F(BuildSorgTest, PlacementsFillTheModelToItsLastPoint) {
    for (const float depth : {10.0f, 0.0f}) {
        SCOPED_TRACE(depth);
        Sorg[0].BsizeZ = depth;
        // Three placement points plus eight box corners make 11, or plus four corners of the flat
        // face make 7.
        const int32_t need = SorgBuildPoints(Sorg[0]);
        ASSERT_EQ(need, depth > 0 ? 11 : 7);
        for (const int32_t left : {need, need - 1}) {
            SCOPED_TRACE(left);
            // The template in record 0 has to be set up again after the reset, including its
            // sizes, or the build would need a different number of points.
            ResetAllModelState();
            ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
            Sorg[0].BsizeX = 60, Sorg[0].BsizeY = 30, Sorg[0].BsizeZ = depth;
            ASSERT_EQ(SetPointHSize(kMaxWorldPoints - left), noErr);
            // The filler points lie at y = 1000, away from the placement at (-500, -500). If one
            // of them equalled a placement point it would be reused, and the case with one point
            // too few would fit.
            while (NPunt < kMaxWorldPoints - left)
                AppendPt3D({float(NPunt), 1000, 0});
            Alerts_Reset();
            const int32_t n = NSorg;
            if (left == need) {
                EXPECT_EQ(PlaceDown(-500, -500), n + 1);
                EXPECT_EQ(NPunt, kMaxWorldPoints) << "the last point taken";
                EXPECT_EQ(AlertCount(), 0);
            } else {
                EXPECT_EQ(PlaceDown(-500, -500), 0);
                EXPECT_EQ(NPunt, kMaxWorldPoints - left);
                EXPECT_EQ(NSorg, n);
                EXPECT_STREQ(LastAlertKey(), kPointLimitAlert);
            }
        }
    }
}

TEST_F(BuildSorgTest, PlacementPointsAreSharedBodyCornersNever) {
    const int32_t existing = Pt(0, 0, 0);
    const int32_t s = PlaceDown(0, 0);
    ASSERT_EQ(s, 1);
    EXPECT_EQ(Sorg[s].Bn0, existing) << "the position reuses an equal point";
    const int32_t t = PlaceDown(0, 0);
    ASSERT_EQ(t, 2);
    EXPECT_EQ(Sorg[t].Bn0, Sorg[s].Bn0);
    EXPECT_EQ(Sorg[t].Bn1, Sorg[s].Bn1);
    EXPECT_EQ(Sorg[t].Bn2, Sorg[s].Bn2);
    // Runs of mini-faces do not overlap: the second placement starts right after the last face of
    // the first.
    EXPECT_EQ(Sorg[t].Bmini, Sorg[s].Bmend + 1) << "the second run follows the first";
    for (int k = 0; k < 6; ++k) {
        const MINI &a = Mini[Sorg[s].Bmini + k], &b = Mini[Sorg[t].Bmini + k];
        // Both bodies stand in the same place, so their corners have equal coordinates and yet
        // different point numbers. Shared corners would let a change to one body reshape the
        // other.
        EXPECT_NE(a.n1, b.n1);
        EXPECT_NE(a.n3, b.n3);
        EXPECT_EQ(b.ownN, t);
    }
}

TEST_F(BuildSorgTest, EachPlacementOwnsACopyOfTheCandelaValues) {
    Sorg[0].layer = 3;
    Sorg[0].sym = 2;
    std::strcpy(Sorg[0].model, "Downlight [A]");
    const int32_t s = PlaceDown(0, 0);
    const int32_t t = PlaceDown(200, 0);
    ASSERT_EQ(t, 2);
    EXPECT_NE(Sorg[s].CAND, Sorg[0].CAND);
    EXPECT_NE(Sorg[s].CAND, Sorg[t].CAND);
    EXPECT_EQ(Sorg_Row(&Sorg[s], 35)[180], Sorg_Row(&Sorg[0], 35)[180]);
    Sorg_Row(&Sorg[0], 35)[180] = -1;
    // The fixture filled this entry with 50 + 35 + 180 / 1000 = 85.18. Exact comparison works
    // because 180.0f / 1000.0f rounds to the same float as 0.18f.
    EXPECT_EQ(Sorg_Row(&Sorg[s], 35)[180], 50.0f + 35 + 0.18f) << "the template's later edits stay its own";
    EXPECT_STREQ(Sorg[s].model, "Downlight [A]");
    EXPECT_EQ(Sorg[s].layer, 3);
    EXPECT_EQ(Sorg[s].sym, 2);
    EXPECT_NE(Sorg[s].rgn, 0u);
    EXPECT_NE(Sorg[s].rgn, Sorg[t].rgn);
}

TEST_F(BuildSorgTest, NewSorgPlacesTheTemplateAtTheGivenPoints) {
    const Point3D pts[3] = {{0, 0, 300}, {0, 0, 0}, {100, 0, 300}};
    PointInput_AnswerNext3Points(pts);
    // The return value is 0 both here and when the user keeps the results below, so NSorg has to
    // tell the two apart.
    EXPECT_EQ(NewSorg(), 0);
    ASSERT_EQ(NSorg, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_TRUE(Changed);
    EXPECT_EQ(Sorg[1].vis, 1) << "visibility refreshed";
    EXPECT_EQ(NPunt, 11) << "the points were collected and the reserve trimmed";
    EXPECT_EQ(PtON.size(), std::size_t(NPunt) + 1);
    EXPECT_EQ(MiniRunsFault(), "");
    EXPECT_GT(Count(platform::OpKind::LineTo), 0u) << "the new placement is drawn";

    // With results the user keeps, nothing is placed.
    NReflex = 1;
    ConfirmON = 1;
    Alerts_SetCautionAnswer(2);
    PointInput_AnswerNext3Points(pts);
    EXPECT_EQ(NewSorg(), 0);
    EXPECT_EQ(NSorg, 1);
}

} // namespace
