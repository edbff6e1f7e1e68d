// Joining lines and polylines end to end, the join command's steps on the selection, and the
// extend command's pick and edit.
#include "model_state.h"

#include "elementi/join.h"
#include "input/visibility.h"

#include "../fGraf3D/geometry_testing.h"

#include <vector>

namespace {

class JoinTest : public ModelTest {
protected:
    static std::vector<int32_t> Vertices(int32_t p) {
        return std::vector<int32_t>(Plin[p].vertices + 1, Plin[p].vertices + 1 + Plin[p].vertices[0]);
    }
    static std::vector<Point3D> Coords(int32_t p) {
        std::vector<Point3D> out;
        for (const int32_t v : Vertices(p))
            out.push_back(PtWd[std::size_t(v)]);
        return out;
    }
    // A polyline of n vertices along x, starting at x0.
    static int32_t Chain(int n, float x0, float y = 0) {
        PLIN p{};
        p.vertices[0] = static_cast<uint16_t>(n);
        for (int k = 1; k <= n; ++k)
            p.vertices[k] = static_cast<uint16_t>(Pt(x0 + 10.0f * float(k - 1), y, 0));
        return AddPlin2List(&p) == 0 ? NPlin : 0;
    }
};

TEST_F(JoinTest, TwoTouchingLinesBecomeOnePolyline) {
    Plin[0].thick = 4;
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0);
    const int32_t first = MakeLine(a, b), second = MakeLine(b, c, 2, kLineTypeCable);
    Lin_[second].col = 8;
    Select(kKindLine, {first, second});
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(NLin_, 0);
    ASSERT_EQ(NPlin, 1);
    EXPECT_EQ(Vertices(1), (std::vector<int32_t>{a, b, c}));
    EXPECT_EQ(Plin[1].col, 8) << "colour, type and layer of the second line";
    EXPECT_EQ(Plin[1].type, kLineTypeCable);
    EXPECT_EQ(Plin[1].layer, 2);
    EXPECT_EQ(Plin[1].thick, 4) << "the pen from the template";
    EXPECT_EQ(Plin[1].rx, 0.0f);
    EXPECT_EQ(Selected(kKindPlin), std::vector<int32_t>{1});
    EXPECT_TRUE(Selected(kKindLine).empty());
}

TEST_F(JoinTest, EndsMeetWithinThePointTolerance) {
    for (const auto &[gap, joined] : {std::pair{0.005f, true}, std::pair{0.02f, false}}) {
        ResetAllModelState();
        MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
        MakeLine(Pt(100 + gap, 0, 0), Pt(100, 100, 0));
        Select(kKindLine, {1, 2});
        const ModelState before = CaptureModel();
        Join();
        EXPECT_EQ(NPlin, joined ? 1 : 0) << gap;
        if (!joined) {
            EXPECT_TRUE(CaptureModel() == before);
        }
    }
    // The same line twice is not a pair.
    ResetAllModelState();
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    Select(kKindLine, {1, 1});
    Join();
    EXPECT_EQ(NLin_, 1);
}

TEST_F(JoinTest, LinesAreAddedOneStepAtATimeInTheOrderTheyTouch) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(200, 0, 0), d = Pt(200, 100, 0),
                  e = Pt(300, 100, 0);
    const int32_t p = MakePlin({a, b});
    Plin[p].rx = 10;
    Plin[p].ang = 30;
    // Selected in the order c-d, b-c, e-d: only b-c touches the polyline first.
    const int32_t cd = MakeLine(c, d), bc = MakeLine(b, c), ed = MakeLine(e, d);
    Select(kKindPlin, {p});
    Select(kKindLine, {cd, bc, ed});
    EXPECT_EQ(Join(), 1);
    EXPECT_EQ(Join(), 1);
    EXPECT_EQ(Join(), 0) << "no line left";
    EXPECT_EQ(Vertices(p), (std::vector<int32_t>{a, b, c, d, e}));
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(Plin[p].rx, 0.0f) << "no longer an arc";
    EXPECT_EQ(Plin[p].ang, 0.0f);

    // A line at the front is inserted before vertex 1; a line that touches nothing stays.
    const int32_t z = Pt(-100, 0, 0), far = Pt(900, 900, 0);
    const int32_t front = MakeLine(a, z), loose = MakeLine(far, Pt(901, 900, 0));
    ResizeActiveH(kKindLine, 0);
    Select(kKindLine, {loose, front});
    EXPECT_EQ(Join(), 1);
    EXPECT_EQ(Vertices(p).front(), z);
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(Selected(kKindLine), std::vector<int32_t>{1});
}

TEST_F(JoinTest, NinetyFiveVerticesAreNeverPassed) {
    const int32_t full = Chain(95, 0);
    const int32_t last = Plin[full].vertices[95];
    const int32_t l = MakeLine(last, Pt(5000, 0, 0));
    Select(kKindPlin, {full});
    Select(kKindLine, {l});
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(Plin[full].vertices[0], 95);
    EXPECT_EQ(JoinPlin(&Plin[full], &Lin_[l]), 0);
    EXPECT_EQ(NLin_, 1);

    // 50 + 46 vertices would make 95 with the shared one, over the limit of the joins; 50 + 45 make 94.
    for (const auto &[nb, joined] : {std::pair{46, false}, std::pair{45, true}}) {
        ResetAllModelState();
        const int32_t a = Chain(50, 0);
        const int32_t b = Chain(nb, 490); // starts on a's last vertex
        Select(kKindPlin, {a, b});
        EXPECT_EQ(Join(), 0);
        EXPECT_EQ(NPlin, joined ? 1 : 2) << nb;
        if (joined) {
            EXPECT_EQ(Plin[a].vertices[0], 94);
        }
        EXPECT_EQ(Selected(kKindPlin).size(), joined ? 1u : 2u);
    }
}

TEST_F(JoinTest, PolylinesJoinAtWhicheverEndsTouch) {
    // a = A B C and b = C D in the four orientations; the result always runs A B C D (or reversed)
    // with b's point number for C.
    const int32_t A = Pt(0, 0, 0), B = Pt(100, 0, 0), C = Pt(100, 100, 0), D = Pt(0, 100, 0);
    const int32_t C2 = Pt(100.004f, 100, 0); // b's own point for C
    struct Case {
        std::vector<int32_t> a, b, result;
    };
    const Case cases[] = {
        {{A, B, C}, {C2, D}, {A, B, C2, D}},
        {{A, B, C}, {D, C2}, {A, B, C2, D}},
        {{C, B, A}, {C2, D}, {A, B, C2, D}},
        {{C, B, A}, {D, C2}, {A, B, C2, D}},
    };
    for (const Case &c : cases) {
        PLIN a{}, b{};
        a.vertices[0] = static_cast<uint16_t>(c.a.size());
        for (std::size_t k = 0; k < c.a.size(); ++k)
            a.vertices[k + 1] = static_cast<uint16_t>(c.a[k]);
        b.vertices[0] = static_cast<uint16_t>(c.b.size());
        for (std::size_t k = 0; k < c.b.size(); ++k)
            b.vertices[k + 1] = static_cast<uint16_t>(c.b[k]);
        a.rx = 7;
        ASSERT_EQ(JoinPlinPlin(&a, &b), 1);
        EXPECT_EQ(std::vector<int32_t>(a.vertices + 1, a.vertices + 1 + a.vertices[0]), c.result);
        EXPECT_EQ(a.rx, 7.0f) << "a keeps its other fields";
    }
    PLIN a{}, b{};
    a.vertices[0] = 2, a.vertices[1] = static_cast<uint16_t>(A), a.vertices[2] = static_cast<uint16_t>(B);
    b.vertices[0] = 2, b.vertices[1] = static_cast<uint16_t>(C), b.vertices[2] = static_cast<uint16_t>(D);
    EXPECT_EQ(JoinPlinPlin(&a, &b), 0) << "nothing touches";
    EXPECT_EQ(JoinPlinPlin(&a, &a), 0);
}

TEST_F(JoinTest, TheSelectionStillNamesTheOtherPolylines) {
    const int32_t a = Chain(3, 0), b = Chain(2, 20), c = Chain(2, 0, 500);
    const int32_t cFirst = Plin[c].vertices[1];
    Select(kKindPlin, {a, b, c});
    EXPECT_EQ(Join(), 0);
    ASSERT_EQ(NPlin, 2);
    EXPECT_EQ(Plin[a].vertices[0], 4);
    // c moved into b's slot; the selection follows it.
    const std::vector<int32_t> selected = Selected(kKindPlin);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], a);
    EXPECT_EQ(Plin[selected[1]].vertices[1], cFirst);
}

TEST_F(JoinTest, ASinglePolylineBecomesAFace) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0);
    const int32_t p = MakePlin({a, b, c, a});
    Select(kKindPlin, {p});
    // Results present and the user refuses to discard them: nothing happens.
    NReflex = 1;
    FaceMaskDim = 0;
    ConfirmON = 1;
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(NPlin, 1);
    // Discarded, and the conversion succeeds: the polyline goes, the new face is selected.
    Alerts_SetCautionAnswer(1);
    EXPECT_EQ(Join(), 0);
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(Face[1].vertices[0], 3);
    EXPECT_EQ(NPlin, 0);
    EXPECT_TRUE(Selected(kKindPlin).empty());
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{NFace});
}

TEST_F(JoinTest, JoinRefusalsKeepTheModel) {
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    MakeLine(Pt(100, 0, 0), Pt(100, 100, 0));
    Select(kKindLine, {1, 2});
    EXPECT_GE(ForEachGrowthFailure([] { return Join() == 0 && NPlin == 1 ? 1 : 0; },
                                   [](int32_t r) { return r == 1; }),
              1);
}

// ---- Extend ----

class ExtendTest : public JoinTest {
protected:
    void SetUp() override {
        JoinTest::SetUp();
        thePort3D.eyeIN = {0, 0, 1000};
        const Rect view{0, 0, 400, 600};
        InitGraf3D(&thePort3D, &view);
        thePort3D.parallel = 1; // plan: pixel (300 + x, 200 + y)
        Set3DSpace(&thePort3D);
    }
    static void Show() {
        MaskLayerZone();
        PrepareView();
    }
    static Point Pixel(float x, float y) {
        Point3D v, pix;
        Transform(x, y, 0, &v);
        Project(&v, &pix);
        return Point{PixelToInt16(pix.y), PixelToInt16(pix.x)};
    }
};

TEST_F(ExtendTest, PickedEndMovesOntoTheReferenceLine) {
    // Reference line along x at y = 0; a line from (50, 40) down to (50, -30) crosses it: picking
    // near its lower end trims that end back to the crossing.
    const int32_t ref = MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    const int32_t fixedEnd = Pt(50, 40, 0), movingEnd = Pt(50, -30, 0);
    const int32_t l = MakeLine(fixedEnd, movingEnd);
    // A line that stops short of the reference is extended onto it.
    const int32_t s = MakeLine(Pt(80, 60, 0), Pt(80, 20, 0));
    Show();
    ExtendPick pick{};
    ASSERT_EQ(ExtendPickAt(ref, Pixel(50, -25), &pick), 1);
    EXPECT_EQ(pick.kind, kKindLine);
    EXPECT_EQ(pick.num, l);
    EXPECT_EQ(pick.moving, movingEnd);
    EXPECT_EQ(pick.fixed, fixedEnd);
    const Point3D r0 = PtWd[std::size_t(Lin_[ref].n0)], r1 = PtWd[std::size_t(Lin_[ref].n1)];
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 1);
    EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[l].n1)], {50, 0, 0}, 0.01f));
    EXPECT_EQ(Lin_[l].n0, fixedEnd);
    EXPECT_EQ(Changed, 1);

    Show();
    ASSERT_EQ(ExtendPickAt(ref, Pixel(80, 25), &pick), 1);
    EXPECT_EQ(pick.num, s);
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 1);
    EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[s].n1)], {80, 0, 0}, 0.01f)) << "beyond the segment";

    // Again: the end lies on the reference line already; nothing changes.
    Show();
    ASSERT_EQ(ExtendPickAt(ref, Pixel(80, 5), &pick), 1);
    const ModelState before = CaptureModel();
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 0);
    EXPECT_TRUE(CaptureModel() == before);

    // The reference line itself is never picked, and a click on nothing picks nothing.
    EXPECT_EQ(ExtendPickAt(ref, Pixel(10, 0), &pick), 0);
    EXPECT_EQ(ExtendPickAt(ref, Pixel(250, 150), &pick), 0);
}

// The end that moves is the one nearer the click, whichever way the line was drawn; a click
// half-way moves the second end. Five upright lines from y = 20 to y = 60, 20 cm apart, above the
// reference line along y = 0: the picked end goes to y = 0, the other stays.
TEST_F(ExtendTest, TheEndNearerTheClickMoves) {
    const int32_t ref = MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    struct Case {
        const char *what;
        float x, y0, y1; // the line (x, y0) to (x, y1)
        float clickY;
        int32_t slot;         // the end that moves
        float wantY0, wantY1; // the line's ends afterwards
    } cases[] = {
        {"drawn upwards, clicked near its first end", 10, 20, 60, 23, 0, 0, 60},
        {"drawn upwards, clicked near its second end", 30, 20, 60, 57, 1, 20, 0},
        {"clicked half-way", 50, 20, 60, 40, 1, 20, 0},
        {"drawn downwards, clicked near its first end", 70, 60, 20, 57, 0, 0, 20},
        {"drawn downwards, clicked near its second end", 90, 60, 20, 23, 1, 60, 0},
    };
    std::vector<int32_t> lines;
    for (const Case &c : cases)
        lines.push_back(MakeLine(Pt(c.x, c.y0, 0), Pt(c.x, c.y1, 0)));
    const Point3D r0 = PtWd[std::size_t(Lin_[ref].n0)], r1 = PtWd[std::size_t(Lin_[ref].n1)];
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case &c = cases[k];
        Show();
        ExtendPick pick{};
        ASSERT_EQ(ExtendPickAt(ref, Pixel(c.x, c.clickY), &pick), 1) << c.what;
        ASSERT_EQ(pick.num, lines[k]) << c.what;
        EXPECT_EQ(pick.slot, c.slot) << c.what;
        EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 1) << c.what;
        EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[lines[k]].n0)], {c.x, c.wantY0, 0}, 0.01f)) << c.what;
        EXPECT_TRUE(PointNear(PtWd[std::size_t(Lin_[lines[k]].n1)], {c.x, c.wantY1, 0}, 0.01f)) << c.what;
    }
}

TEST_F(ExtendTest, ParallelSegmentsAndPolylineEnds) {
    const int32_t ref = MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    const int32_t par = MakeLine(Pt(0, 50, 0), Pt(100, 50, 0));
    const int32_t p = MakePlin({Pt(-40, 60, 0), Pt(-40, 20, 0), Pt(-80, 20, 0), Pt(-80, -20, 0)});
    Show();
    ExtendPick pick{};
    const Point3D r0 = PtWd[std::size_t(Lin_[ref].n0)], r1 = PtWd[std::size_t(Lin_[ref].n1)];
    ASSERT_EQ(ExtendPickAt(ref, Pixel(90, 50), &pick), 1);
    EXPECT_EQ(pick.num, par);
    const ModelState before = CaptureModel();
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 0) << "parallel";
    EXPECT_TRUE(CaptureModel() == before);

    // The polyline's first segment: vertex 1 moves.
    ASSERT_EQ(ExtendPickAt(ref, Pixel(-40, 50), &pick), 1);
    EXPECT_EQ(pick.kind, kKindPlin);
    EXPECT_EQ(pick.slot, 1);
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 1);
    EXPECT_TRUE(PointNear(PtWd[Plin[p].vertices[1]], {-40, 0, 0}, 0.01f));
    // Its last segment: vertex n moves (trimmed back to y = 0).
    Show();
    ASSERT_EQ(ExtendPickAt(ref, Pixel(-80, -15), &pick), 1);
    EXPECT_EQ(pick.slot, 4);
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), 1);
    EXPECT_TRUE(PointNear(PtWd[Plin[p].vertices[4]], {-80, 0, 0}, 0.01f));
    // A hidden element is not picked.
    Lin_[par].vis = 0;
    EXPECT_EQ(ExtendPickAt(ref, Pixel(90, 50), &pick), 0);
    // A refused reserve ends the command with nothing changed.
    const int32_t l = MakeLine(Pt(20, 30, 0), Pt(20, 10, 0));
    Show();
    ASSERT_EQ(ExtendPickAt(ref, Pixel(20, 12), &pick), 1);
    ASSERT_EQ(pick.num, l);
    const ModelState state = CaptureModel();
    Mem_SetLargestBlock(0);
    EXPECT_EQ(ExtendToLine(&r0, &r1, &pick), -1);
    Mem_Reset();
    EXPECT_TRUE(CaptureModel() == state);
}

} // namespace
