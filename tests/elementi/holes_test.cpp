// Hole operations: appending to a face with the colour of its use code, moving and copying within
// the face (through the scripted move answers), the offset of the outline, the reveal as a
// free-form object, and the refusals that leave the model unchanged.
#include "model_fixture.h"

#include "input/pointinput_testhooks.h"
#include "platform/canvas.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Fixture for tests that each start from one square face and check a hole operation by its return
// value and by what it did to the tables. Elements are numbered from 1, so the first hole made is
// Hole[1].
class HolesTest : public ModelTest {
protected:
    // A 1000 cm square face on z = 0 with a 100 cm square hole from (100, 100) to (200, 200).
    static int32_t FaceWithSquareHole() {
        const int32_t f = MakeSquareFace(0, 0, 1000);
        MakeHole(f, {Pt(100, 100, 0), Pt(200, 100, 0), Pt(200, 200, 0), Pt(100, 200, 0)}, 6);
        // Sizes the point table to exactly the points in use, so an operation that needs new
        // points has to grow the table first. The refusal cases that count resizes depend on this.
        SetPointHSize(NPunt);
        return f;
    }

    // Builds a working record outside the hole table. vertices[0] holds the count and the point
    // numbers follow from index 1; the other fields stay zero. The list length is not checked
    // here, so a caller must keep it within the array.
    static HOLE Outline(std::initializer_list<int32_t> pts) {
        HOLE h{};
        h.vertices[0] = static_cast<uint16_t>(pts.size());
        int k = 1;
        for (int32_t p : pts)
            h.vertices[k++] = static_cast<uint16_t>(p);
        return h;
    }
};

// ---- Appending ----

TEST_F(HolesTest, AppendedHoleTakesTheColourOfTheFaceUse) {
    // Uses 8 and 16 force the colour negative rather than flip its sign: 6 becomes -6, but -6
    // stays -6. Use 1 gives 0 whatever colour the working record asks for, and the other uses
    // listed take the colour as it is.
    struct Case {
        int32_t user, col, expected;
    } cases[] = {
        {0, 6, 6},  {4, -3, -3}, {1, 6, 0},    // calculation surface: a void opening
        {2, 6, 6},  {8, 6, -6},  {16, -6, -6}, // road surfaces: opaque
        {32, 6, 6}, {64, 0, 0},  {16, 6, -6},  // glazed in a road face of use 16: opaque too
    };
    for (const Case &c : cases) {
        // Each case needs an empty model, because the checks below name hole 1 and expect exactly
        // one undo snapshot.
        ResetAllModelState();
        const int32_t f = MakeSquareFace(0, 0, 1000);
        Face[f].user = c.user;
        HOLE work = Outline({Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)});
        work.col = c.col;
        work.ownN = 77; // owner words of a working record are not taken
        ASSERT_EQ(NewHole_Append(&work, f), 1) << c.user;
        ASSERT_EQ(NHole, 1);
        EXPECT_EQ(Hole[1].col, c.expected) << c.user;
        EXPECT_EQ(Hole[1].ownT, kKindFace);
        EXPECT_EQ(Hole[1].ownN, f);
        EXPECT_EQ(Face[f].holes[0], 1);
        EXPECT_EQ(Face[f].holes[1], 1);
        EXPECT_NE(Hole[1].rgn, 0u);
        // The append as a whole is a single undo step, although it changes both the hole table and
        // the face's list.
        EXPECT_EQ(UndoSnapshotCount(), 1);
        EXPECT_EQ(Changed, 1);
    }
}

TEST_F(HolesTest, AppendDrawsTheFaceAndCollectsPoints) {
    const int32_t f = MakeSquareFace(0, 0, 1000);
    // This becomes point 5, after the face's four corners, so the outline made next gets points 6,
    // 7 and 8. Once point 5 is collected, point 8 takes its number: 7 points remain and the third
    // vertex reads 5.
    Pt(5000, 5000, 5000); // referenced by nothing
    HOLE work = Outline({Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)});
    LookAtPlaneZ0(2000);
    platform::DisplayList list{thePort3D.vRect};
    {
        // Drawing goes to the list only while this scope lives, so the dump read afterwards holds
        // nothing but what the append drew.
        platform::CurrentCanvasScope scope(list);
        ASSERT_EQ(NewHole_Append(&work, f), 1);
    }
    EXPECT_EQ(NPunt, 7) << "the unreferenced point was collected";
    EXPECT_EQ(Hole[1].vertices[3], 5) << "the last point moved into the freed slot";
    EXPECT_NE(list.dump().find("lineTo"), std::string::npos) << "the face was drawn";
}

TEST_F(HolesTest, AppendRefusals) {
    // Each case blocks the append for a different reason: a full hole list on the face, too little
    // memory for one HOLE, or a hole table whose first resize fails.
    struct Case {
        const char *what;
        void (*fault)();
        int32_t holes; // holes the face lists already
    } cases[] = {
        {"the face lists 23 holes", [] {}, kFaceMaxHoles},
        {"memory short", [] { Mem_SetLargestBlock(sizeof(HOLE) - 1); }, 0},
        {"the table cannot grow", [] { Mem_FailResizesAfter(0); }, 0},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = MakeSquareFace(0, 0, 1000);
        // The triangles are 5 cm wide at a 10 cm pitch, so the holes that fill the face's list do
        // not overlap.
        for (int k = 0; k < c.holes; ++k)
            MakeHole(f, {Pt(10.0f * k, 10, 0), Pt(10.0f * k + 5, 10, 0), Pt(10.0f * k, 15, 0)});
        const int32_t holes = NHole, records = Hole.Records();
        HOLE work = Outline({Pt(10, 500, 0), Pt(50, 500, 0), Pt(50, 550, 0)});
        // The fault is set only now, so that building the face, its holes and the outline cannot
        // fail. It stays on for both calls below, and Mem_Reset lifts it before the next case.
        c.fault();
        EXPECT_EQ(NewHole_Append(&work, f), 0) << c.what;
        EXPECT_EQ(AddHole2Face(&work, f), 0) << c.what;
        Mem_Reset();
        EXPECT_EQ(NHole, holes) << c.what;
        // The record count is compared as well as NHole: a refused append must not leave a grown
        // table behind.
        EXPECT_EQ(Hole.Records(), records) << c.what;
        EXPECT_EQ(Face[f].holes[0], c.holes) << c.what;
        EXPECT_EQ(UndoSnapshotCount(), 0) << c.what;
    }
    EXPECT_EQ(AddHole2Face(&Hole[0], 99), 0) << "no such face";
}

// ---- Moving and copying within the face ----

TEST_F(HolesTest, MoveWithinTheFace) {
    const int32_t f = FaceWithSquareHole();
    Select(kKindHole, {1});
    // Queues the displacement that MoveHole would otherwise get from the user. Every vertex shifts
    // by it, so (100, 100) lands on (400, 150).
    PointInput_AnswerMoves(Point3D{300, 50, 0});
    ASSERT_EQ(MoveHole(1), kFaceOpDone);
    ExpectPositions(Hole[1].vertices, {{400, 150, 0}, {500, 150, 0}, {500, 250, 0}, {400, 250, 0}});
    EXPECT_EQ(Hole[1].ownN, f);
    EXPECT_EQ(Hole[1].col, 6);
    EXPECT_EQ(UndoSnapshotCount(), 2);
    // The face became the user frame.
    EXPECT_EQ(ucsT, kKindFace);
    EXPECT_EQ(ucsN, f);
    // The whole frame must be the face's, byte for byte, not just its origin.
    EXPECT_EQ(std::memcmp(&World, &Face[f].ucs, sizeof(Sys3D)), 0);
}

TEST_F(HolesTest, MoveAndCopyRefusalsLeaveTheHole) {
    // Each case scripts one reason to refuse. The beeps tell them apart: only a result outside the
    // face beeps, while a cancel, a kept result or a failed allocation is silent.
    struct Case {
        const char *what;
        void (*setup)();
        int32_t (*op)();
        int beeps;
    } cases[] = {
        {"one vertex 1 cm outside",
         [] {
             // The side at x = 200 would land at 1001, just past the face's edge at 1000.
             PointInput_AnswerMoves(Point3D{801, 0, 0});
         },
         [] { return MoveHole(1); }, 1},
        {"copy with one vertex outside",
         [] {
             // The side at y = 100 would land at -1, just below the face's edge at 0.
             PointInput_AnswerMoves(Point3D{0, -101, 0});
         },
         [] { return DuplicateHole(1); }, 1},
        {"move cancelled", [] { PointInput_CancelMoves(); }, [] { return MoveHole(1); }, 0},
        {"results kept by the user",
         [] {
             // A non-zero NReflex stands for results that the edit would discard, so the user is
             // asked first; answer 2 keeps them and the move is given up.
             NReflex = 1;
             Alerts_SetCautionAnswer(2);
             PointInput_AnswerMoves(Point3D{10, 0, 0});
         },
         [] { return MoveHole(1); }, 0},
        {"copy: no room for points",
         [] {
             PointInput_AnswerMoves(Point3D{10, 0, 0});
             Mem_SetLargestBlock(32);
         },
         [] { return DuplicateHole(1); }, 0},
        {"copy: the table cannot grow",
         [] {
             PointInput_AnswerMoves(Point3D{10, 0, 0});
             // One resize succeeds and the next fails, so the copy is stopped part-way. The point
             // count checked below must still be the old one.
             Mem_FailResizesAfter(1);
         },
         [] { return DuplicateHole(1); }, 0},
        {"no such hole",
         [] {
             PointInput_AnswerMoves(Point3D{10, 0, 0});
         },
         [] { return MoveHole(2); }, 0},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        FaceWithSquareHole();
        Select(kKindHole, {1});
        // Taken before the fault is set, so the byte comparison covers the outline, the colour,
        // the owner and the region together.
        const HOLE before = Hole[1];
        const int32_t points = NPunt, holes = Hole.Records();
        c.setup();
        EXPECT_EQ(c.op(), 0) << c.what;
        Mem_Reset();
        EXPECT_EQ(std::memcmp(&Hole[1], &before, sizeof(HOLE)), 0) << c.what;
        EXPECT_EQ(NHole, 1) << c.what;
        EXPECT_EQ(Hole.Records(), holes) << c.what;
        EXPECT_EQ(NPunt, points) << c.what;
        EXPECT_EQ(BeepCount(), c.beeps) << c.what;
        EXPECT_EQ(Selected(kKindHole), std::vector<int32_t>{1}) << c.what;
    }
}

TEST_F(HolesTest, DuplicateAppendsToTheSameFaceAndSelectsTheCopy) {
    const int32_t f = FaceWithSquareHole();
    Select(kKindHole, {1});
    const HOLE before = Hole[1];
    PointInput_AnswerMoves(Point3D{0, 500, 0});
    ASSERT_EQ(DuplicateHole(1), 1);
    ASSERT_EQ(NHole, 2);
    EXPECT_EQ(std::memcmp(&Hole[1], &before, sizeof(HOLE)), 0);
    ExpectPositions(Hole[2].vertices, {{100, 600, 0}, {200, 600, 0}, {200, 700, 0}, {100, 700, 0}});
    EXPECT_EQ(Hole[2].ownN, f);
    EXPECT_EQ(Hole[2].col, 6);
    // The copy has a region of its own; sharing one would tie the two holes together.
    EXPECT_NE(Hole[2].rgn, Hole[1].rgn);
    EXPECT_EQ(Face[f].holes[0], 2);
    EXPECT_EQ(Face[f].holes[2], 2);
    EXPECT_EQ(Selected(kKindHole), std::vector<int32_t>{2});
    EXPECT_EQ(UndoSnapshotCount(), 1);

    // A face that lists 23 holes takes no copy, and no question is asked.
    while (Face[f].holes[0] < kFaceMaxHoles)
        MakeHole(f, {Pt(900, 900, 0), Pt(950, 900, 0), Pt(950, 950, 0)});
    // With results present a copy would normally ask before discarding them. The move count stays
    // at 1, from the first copy, and no alert appears, so the full list is checked before either
    // question.
    NReflex = 1;
    EXPECT_EQ(DuplicateHole(1), 0);
    EXPECT_EQ(NHole, kFaceMaxHoles);
    EXPECT_EQ(PointInput_MoveCount(), 1);
    EXPECT_EQ(AlertCount(), 0);
}

// A copy of the 100 cm square hole 500 cm away needs four new points: with room for three left
// below the point numbers' limit it is refused before anything changes (no undo snapshot, the
// limit's alert); with room for four it is made.
TEST_F(HolesTest, ACopyNeedsRoomInThePointTable) {
    for (const int32_t room : {3, 4}) {
        ResetAllModelState();
        const int32_t f = FaceWithSquareHole();
        // The table must have its size before the loop, which writes the points straight into it
        // instead of going through Pt.
        ASSERT_EQ(SetPointHSize(kMaxWorldPoints - room), noErr);
        // Fills the slots from NPunt + 1 up to the wanted count. The fillers lie at y = -1000 with
        // differing x, so none coincides with a corner of the face, the hole or the copy.
        for (int32_t n = NPunt; n < kMaxWorldPoints - room; ++n)
            PtWd[std::size_t(n + 1)] = Point3D{float(n), -1000, 0};
        NPunt = kMaxWorldPoints - room;
        // The points were written directly, so the change has to be announced by hand.
        WorldPointsMoved();
        Select(kKindHole, {1});
        const HOLE before = Hole[1];
        PointInput_AnswerMoves(Point3D{0, 500, 0});
        const bool made = room >= 4;
        EXPECT_EQ(DuplicateHole(1), made ? 1 : 0) << room;
        EXPECT_EQ(std::memcmp(&Hole[1], &before, sizeof(HOLE)), 0) << room;
        EXPECT_EQ(Face[f].holes[0], made ? 2 : 1) << room;
        EXPECT_EQ(NHole, made ? 2 : 1) << room;
        // The fillers belong to no element and still count afterwards, so a copy, unlike an
        // append, does not collect unused points.
        EXPECT_EQ(NPunt, kMaxWorldPoints - room + (made ? 4 : 0)) << room;
        EXPECT_EQ(UndoSnapshotCount(), made ? 1 : 0) << room;
        EXPECT_EQ(AlertCount(), made ? 0 : 1) << room;
        if (made) {
            ExpectPositions(Hole[2].vertices, {{100, 600, 0}, {200, 600, 0}, {200, 700, 0}, {100, 700, 0}});
        } else {
            EXPECT_STREQ(LastAlertKey(), kPointLimitAlert);
        }
    }
}

TEST_F(HolesTest, ScalingAHoleChangesNothing) {
    FaceWithSquareHole();
    const HOLE before = Hole[1];
    const int32_t points = NPunt;
    // The call takes neither a hole number nor a factor; it answers 0 and leaves outline and
    // points alone.
    EXPECT_EQ(ScaleHole(), 0);
    EXPECT_EQ(std::memcmp(&Hole[1], &before, sizeof(HOLE)), 0);
    EXPECT_EQ(NPunt, points);
}

// ---- Offset ----

TEST_F(HolesTest, OffsetKeepsTheCentreWhateverTheOrientation) {
    // The hole is 100 cm wide and centred on (150, 150), so its half side is 50. A positive
    // distance enlarges it, 50 + 10 = 60, and a negative one shrinks it, 50 - 10 = 40, in both
    // drawing directions.
    struct Case {
        float d;
        bool clockwise;
        float half; // half side of the result
    } cases[] = {{10, false, 60}, {-10, false, 40}, {10, true, 60}, {-10, true, 40}};
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = MakeSquareFace(0, 0, 1000);
        if (c.clockwise)
            MakeHole(f, {Pt(100, 100, 0), Pt(100, 200, 0), Pt(200, 200, 0), Pt(200, 100, 0)});
        else
            MakeHole(f, {Pt(100, 100, 0), Pt(200, 100, 0), Pt(200, 200, 0), Pt(100, 200, 0)});
        ASSERT_EQ(OffsetHole(1, c.d), 1);
        const uint16_t *v = Hole[1].vertices;
        ASSERT_EQ(v[0], 4);
        for (int k = 1; k <= 4; ++k) {
            // Measuring each corner from the centre makes the check independent of the vertex
            // order, which differs between the two orientations.
            EXPECT_NEAR(std::fabs(P(v[k]).x - 150), c.half, 1e-3) << c.d << " " << c.clockwise;
            EXPECT_NEAR(std::fabs(P(v[k]).y - 150), c.half, 1e-3) << c.d << " " << c.clockwise;
        }
    }
}

TEST_F(HolesTest, OffsetRefusals) {
    FaceWithSquareHole();
    const HOLE before = Hole[1];
    const int32_t points = NPunt;
    Mem_SetLargestBlock(16);
    EXPECT_EQ(OffsetHole(1, 10), 0);
    Mem_Reset();
    EXPECT_EQ(OffsetHole(1, std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(OffsetHole(3, 10), 0);
    EXPECT_EQ(OffsetHole(1, -50), 0) << "the corners of the 100 cm square meet in its centre";
    Hole[1].ownN = 5; // a damaged owner
    EXPECT_EQ(OffsetHole(1, 10), 0);
    // The owner is put back so that the comparison below shows only what the refused calls
    // changed.
    Hole[1].ownN = before.ownN;
    EXPECT_EQ(std::memcmp(&Hole[1], &before, sizeof(HOLE)), 0);
    EXPECT_EQ(NPunt, points);
}

// ---- The reveal ----

TEST_F(HolesTest, RevealOfARectangularHole) {
    // A wall in the plane y = 0 (normal -y); its hole swept 20 cm along the face's normal.
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(1000, 0, 0), Pt(1000, 0, 300), Pt(0, 0, 300)});
    const int32_t a = Pt(100, 0, 50), b = Pt(300, 0, 50), c = Pt(300, 0, 250), d = Pt(100, 0, 250);
    MakeHole(f, {a, b, c, d});
    // Record 0 is the template: its layer goes to the new object and its cUP becomes the colour of
    // each band face.
    Objt[0].cUP = 12;
    Objt[0].layer = 4;
    Extr = Point3D{0, 0, 20};
    const Point3D n{Face[f].ucs.ZX, Face[f].ucs.ZY, Face[f].ucs.ZZ};
    ASSERT_NEAR(std::fabs(n.y), 1, 1e-6);
    // The sweep is given along the face's normal, so it is turned into world coordinates here:
    // with n.y = -1 the raised edge lies at y = -20.
    const float ey = 20 * n.y;
    const int32_t minis = NMini;
    const HOLE before = Hole[1];

    ASSERT_EQ(ExtrudeHole(1), kFaceOpDone);
    EXPECT_EQ(std::memcmp(&Hole[1], &before, sizeof(HOLE)), 0);
    ASSERT_EQ(NObjt, 1);
    // One band face for each side of the four-sided hole.
    ASSERT_EQ(NMini, minis + 4);
    const OBJT &o = Objt[1];
    EXPECT_EQ(o.type, kObjtFree);
    EXPECT_EQ(o.mini, minis + 1);
    EXPECT_EQ(o.mend, minis + 4);
    EXPECT_EQ(o.layer, 4);
    EXPECT_EQ(o.vis, 1);
    EXPECT_EQ(o.g0, 1);
    EXPECT_EQ(o.g1, 1);
    EXPECT_NE(o.rgn, 0u);
    EXPECT_NEAR(o.sizeX, 200, 1e-3);
    EXPECT_NEAR(o.sizeY, 20, 1e-3);
    EXPECT_NEAR(o.sizeZ, 200, 1e-3);
    // The object's origin is the lowest corner of its bounding box, so with ey = -20 it sits on
    // the raised edge, not on the wall.
    const float minY = std::min(0.0f, ey);
    EXPECT_NEAR(o.ucs.OX, 100, 1e-3);
    EXPECT_NEAR(o.ucs.OY, minY, 1e-3);
    EXPECT_NEAR(o.ucs.OZ, 50, 1e-3);
    // The three anchor points are the origin and the points 100 cm from it along X and Y. The
    // leading 3 is the count that a vertex list carries in front.
    ExpectPositions(std::vector<uint16_t>{3, uint16_t(o.n0), uint16_t(o.n1), uint16_t(o.n2)}.data(),
                    {{100, minY, 50}, {200, minY, 50}, {100, minY + 100, 50}});

    const uint16_t corners[4][2] = {{uint16_t(a), uint16_t(b)},
                                    {uint16_t(b), uint16_t(c)},
                                    {uint16_t(c), uint16_t(d)},
                                    {uint16_t(d), uint16_t(a)}};
    // Each band runs along one side of the hole and back along the raised edge: n1 and n2 are the
    // hole's own points, n3 lies above n2 and n4 above n1.
    for (int k = 0; k < 4; ++k) {
        const MINI &m = Mini[minis + 1 + k];
        EXPECT_EQ(m.n0, 4);
        EXPECT_EQ(m.n1, corners[k][0]);
        EXPECT_EQ(m.n2, corners[k][1]);
        EXPECT_NEAR(P(m.n3).y, ey, 1e-4);
        EXPECT_NEAR(P(m.n3).x, P(m.n2).x, 1e-4);
        EXPECT_NEAR(P(m.n4).x, P(m.n1).x, 1e-4);
        EXPECT_EQ(m.ownT, kKindObjt);
        EXPECT_EQ(m.ownN, 1);
        EXPECT_EQ(m.col, 12);
        // X from the second vertex towards the first; origin the centroid.
        const Point3D p1 = P(m.n1), p2 = P(m.n2);
        const double len = std::sqrt(Dist2Pt3D(&p1, &p2));
        // For the first band, from x = 100 to x = 300, this gives (100 - 300) / 200 = -1.
        EXPECT_NEAR(m.ucs.XX, (p1.x - p2.x) / len, 1e-5);
        EXPECT_NEAR(m.ucs.XZ, (p1.z - p2.z) / len, 1e-5);
        EXPECT_NEAR(m.ucs.OY, ey / 2, 1e-4);
    }
    // Each raised corner is shared by its two band faces.
    EXPECT_EQ(Mini[minis + 1].n3, Mini[minis + 2].n4);
    EXPECT_EQ(Mini[minis + 4].n3, Mini[minis + 1].n4);
}

TEST_F(HolesTest, RevealRefusals) {
    // The sweep along an edge lies in the face's plane and would give two of the bands no area.
    // The resize counts follow the order of growth: points first, then mini-faces, then objects,
    // so a later failure has more to undo.
    struct Case {
        const char *what;
        Point3D extr;
        void (*fault)();
    } cases[] = {
        {"no sweep", {0, 0, 0}, [] {}},
        {"along an edge", {50, 0, 0}, [] {}},
        {"memory short", {0, 0, 20}, [] { Mem_SetLargestBlock(sizeof(OBJT)); }},
        {"mini-faces cannot grow", {0, 0, 20}, [] { Mem_FailResizesAfter(1); }},
        {"objects cannot grow", {0, 0, 20}, [] { Mem_FailResizesAfter(2); }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        FaceWithSquareHole();
        const int32_t points = NPunt, miniRecs = Mini.Records(), objtRecs = Objt.Records();
        Extr = c.extr;
        c.fault();
        EXPECT_EQ(ExtrudeHole(1), 0) << c.what;
        Mem_Reset();
        EXPECT_EQ(NObjt, 0) << c.what;
        EXPECT_EQ(NMini, 0) << c.what;
        // Tables that had already grown when the failure came must be back at their old size, not
        // merely hold no elements.
        EXPECT_EQ(Mini.Records(), miniRecs) << c.what;
        EXPECT_EQ(Objt.Records(), objtRecs) << c.what;
        EXPECT_EQ(NPunt, points) << c.what;
    }
}

} // namespace
