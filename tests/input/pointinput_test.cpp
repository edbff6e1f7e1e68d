// Point input in the main view, driven by scripted clicks and keys offscreen: the three-point input
// with its double clicks, the two-click move, the vertex editor's insert, merge and remove, and the
// stretch with its repairs and its refusal, which leaves the model byte for byte as it was.
#include "input/pointinput_testhooks.h"

#include "../dialogs/desktop_fixture.h"
#include "input/drawer.h"
#include "input/inputsettings.h"
#include "shell/alerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

namespace inject = platform::inject;
constexpr int32_t kEsc = 27;

class PointInputTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        AimClicksAtTheToolsView();
        PointInput_Reset();
    }
    void TearDown() override {
        PointInput_Reset();
        DesktopTest::TearDown();
    }
    // A face made and shown, selected and the user coordinate system.
    static int32_t ShownFace(std::initializer_list<int32_t> pts) {
        const int32_t f = MakeFace(pts);
        MaskLayerZone();
        DrawView(View, 1);
        Select(kKindFace, {f});
        ucsT = kKindFace;
        ucsN = f;
        World = Face[f].ucs;
        SetViewUCS(&ViewUCS);
        return f;
    }
};

TEST_F(PointInputTest, ThreePointsWithAndWithoutDoubleClicks) {
    const Point3D a{100, 50, 0}, b{300, 200, 0}, c{0, 300, 0};
    struct Case {
        const char *name;
        std::vector<Point3D> clicks; // two clicks on one point make a double click
        int32_t cursor;
        int32_t result;
        Point3D second, third;
    } cases[] = {
        {"three clicks", {a, b, c}, 0, 3, b, c},
        {"double click on the first point", {a, a}, 0, 1, {200, 50, 0}, {100, 150, 0}},
        {"double click on the third point", {a, b, c, c}, 0, 2, b, c},
        {"free face ended by a double click", {a, b, c, c}, kCursorFreeFace, 4, b, c},
        {"luminaire aimed by a double click", {a, a}, kCursorLuminaire, 1, {100, 50, -100}, {110, 50, 0}},
        {"luminaire with a spread aim",
         {{0, 0, 0}, {200, 150, 0}, c, c},
         kCursorLuminaire,
         2,
         {200, 150, 0},
         {0, 0, 100}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EventPump_Reset(); // no click of the case before makes a double click
        for (const Point3D &p : k.clicks)
            ClickAt(p);
        Point3D pts[3];
        EXPECT_EQ(Get3Points(pts, k.cursor), k.result);
        EXPECT_EQ(inject::pending(), 0);
        ExpectNear(pts[0], k.clicks[0]);
        ExpectNear(pts[1], k.second);
        ExpectNear(pts[2], k.third);
    }
    ClickAt(a);
    inject::key(kEsc);
    Point3D pts[3];
    EXPECT_EQ(Get3Points(pts, 0), 0);
}

TEST_F(PointInputTest, TwoClickMoveGivesTheVectorBetweenThem) {
    const int32_t base = Pt(100, 100, 0);
    MaskLayerZone();
    DrawView(View, 1);
    ClickAt({100, 100, 0});
    ClickAt({250, 50, 0});
    int32_t from = -1, to = -1;
    Point3D v;
    EXPECT_EQ(DoMove(&from, &to, &v, kCursorOnPlane), 1);
    EXPECT_EQ(from, base) << "the base is the existing point clicked";
    EXPECT_EQ(to, 0);
    ExpectNear(v, {150, -50, 0});

    ClickAt({0, 0, 0});
    inject::key(kEsc);
    EXPECT_EQ(DoMove(&from, &to, &v, kCursorOnPlane), 0);
}

// The vertex editor on a pentagon face: Option-click removes a vertex, a click on an edge and a
// drag insert one, a vertex dropped on its neighbour merges with it.
TEST_F(PointInputTest, VertexEditorRemovesInsertsAndMerges) {
    const Point3D corners[] = {{0, 0, 0}, {400, 0, 0}, {400, 200, 0}, {200, 400, 0}, {0, 200, 0}};
    const int32_t f =
        ShownFace({Pt(0, 0, 0), Pt(400, 0, 0), Pt(400, 200, 0), Pt(200, 400, 0), Pt(0, 200, 0)});
    const uint16_t original[6] = {5,
                                  Face[f].vertices[1],
                                  Face[f].vertices[2],
                                  Face[f].vertices[3],
                                  Face[f].vertices[4],
                                  Face[f].vertices[5]};
    const auto fresh = [&original](uint16_t *list) { std::copy(original, original + 6, list); };
    uint16_t list[96] = {};

    fresh(list);
    const Point s = Screen(corners[1]);
    inject::holdKeys(platform::kHeldOption);
    inject::clickInView(s.h, s.v);
    EXPECT_EQ(ReshapePoly(list, 6, f), 3);
    inject::holdKeys(0);
    ASSERT_EQ(list[0], 4);
    EXPECT_EQ(list[2], original[3]);

    // The edge from vertex 3 to vertex 4, clicked at its middle, gets a vertex at position 4.
    fresh(list);
    ClickAt({300, 300, 0});
    ClickAt({350, 350, 0});
    EXPECT_EQ(ReshapePoly(list, 6, f), 4);
    ASSERT_EQ(list[0], 6);
    ExpectNear(P(list[4]), {350, 350, 0});
    EXPECT_EQ(list[5], original[4]);

    fresh(list);
    ClickAt(corners[4]);
    ClickAt(corners[3]);
    EXPECT_EQ(ReshapePoly(list, 6, f), 6);
    ASSERT_EQ(list[0], 4);
    EXPECT_EQ(list[4], original[4]);

    fresh(list);
    inject::key(kEsc);
    EXPECT_EQ(ReshapePoly(list, 6, f), -6);
    EXPECT_EQ(list[0], 5);
}

// An Option click on a vertex of a five-vertex face removes that vertex alone: the first, a
// middle one and the last, the other four kept in their order (none lost, none doubled).
TEST_F(PointInputTest, RemovingAVertexKeepsEveryOtherInOrder) {
    const Point3D corners[] = {{0, 0, 0}, {400, 0, 0}, {400, 200, 0}, {200, 400, 0}, {0, 200, 0}};
    const int32_t f =
        ShownFace({Pt(0, 0, 0), Pt(400, 0, 0), Pt(400, 200, 0), Pt(200, 400, 0), Pt(0, 200, 0)});
    std::vector<uint16_t> original(Face[f].vertices + 1, Face[f].vertices + 6);
    for (const int removed : {1, 3, 5}) {
        SCOPED_TRACE(removed);
        uint16_t list[96] = {5};
        std::copy(original.begin(), original.end(), list + 1);
        const Point s = Screen(corners[removed - 1]);
        inject::holdKeys(platform::kHeldOption);
        inject::clickInView(s.h, s.v);
        EXPECT_EQ(ReshapePoly(list, 6, f), removed + 1);
        inject::holdKeys(0);
        std::vector<uint16_t> want = original;
        want.erase(want.begin() + (removed - 1));
        ASSERT_EQ(list[0], 4);
        EXPECT_EQ(std::vector<uint16_t>(list + 1, list + 5), want);
    }
}

TEST_F(PointInputTest, VertexEditorRefusesAFaceThatIsNotTheUcs) {
    const int32_t f = ShownFace({Pt(0, 0, 0), Pt(400, 0, 0), Pt(400, 400, 0)});
    const int32_t g = MakeSquareFace(500, 0, 100);
    uint16_t list[96] = {};
    std::copy(Face[f].vertices, Face[f].vertices + 4, list);
    ucsN = g;
    EXPECT_EQ(ReshapePoly(list, 6, f), 0);
    EXPECT_EQ(list[0], 3);
}

// A stretch whose outline catches the right side of a square face and of a box object: moved in
// the face's plane, the face is refitted and the box becomes a free form framed by its new extent.
TEST_F(PointInputTest, StretchMovesTheCaughtPointsAndRepairsTheElements) {
    const int32_t f = MakeSquareFace(0, 0, 200);
    // A box from (0, -300, 0) to (100, -200, 50): six four-sided mini-faces.
    const int32_t c[8] = {Pt(0, -300, 0),  Pt(100, -300, 0),  Pt(100, -200, 0),  Pt(0, -200, 0),
                          Pt(0, -300, 50), Pt(100, -300, 50), Pt(100, -200, 50), Pt(0, -200, 50)};
    const int sides[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const int32_t o = MakeObjt(0);
    ASSERT_EQ(Mini.Resize(NMini + 7), noErr);
    Objt[o].mini = NMini + 1;
    for (const auto &side : sides) {
        const int32_t idx[4] = {c[side[0]], c[side[1]], c[side[2]], c[side[3]]};
        BuildMini(&Mini[++NMini], idx, 4, o);
    }
    Objt[o].mend = NMini;
    // The outline: a polyline around x = 100..200 from y = -400 to 300.
    const int32_t outline = MakePlin({Pt(50, -400, 0), Pt(260, -400, 0), Pt(260, 300, 0), Pt(50, 300, 0)});
    uint16_t list[96] = {};
    std::copy(Plin[outline].vertices, Plin[outline].vertices + 5, list);
    MaskLayerZone();
    DrawView(View, 1);

    PointInput_AnswerMoves({50, 0, 0});
    const int beeps = BeepCount();
    EXPECT_EQ(StretchRgn(list), 1);
    EXPECT_EQ(BeepCount(), beeps);
    ExpectPositions(Face[f].vertices, {{0, 0, 0}, {250, 0, 0}, {250, 200, 0}, {0, 200, 0}});
    EXPECT_NEAR(std::fabs(Face[f].ucs.ZZ), 1.0f, 1e-5f);
    EXPECT_EQ(Objt[o].type, kObjtFree);
    EXPECT_NEAR(Objt[o].sizeX, 100 + 50, 0.01f);
    ExpectNear(P(Objt[o].n0), {0, -300, 0});
    ExpectNear(P(Objt[o].n1), {100, -300, 0});
    EXPECT_EQ(Changed, 1);
}

TEST_F(PointInputTest, AStretchThatBendsAFaceLeavesTheModelAsItWas) {
    MakeSquareFace(0, 0, 200);
    // The outline catches one corner, which leaves the plane of the other three.
    const int32_t outline = MakePlin({Pt(150, 150, 0), Pt(260, 150, 0), Pt(260, 260, 0), Pt(150, 260, 0)});
    uint16_t list[96] = {};
    std::copy(Plin[outline].vertices, Plin[outline].vertices + 5, list);
    MaskLayerZone();
    DrawView(View, 1);
    Select(kKindPlin, {outline});
    const std::vector<uint8_t> before = DocumentBytes();
    const int beeps = BeepCount();

    PointInput_AnswerMoves({0, 0, 5});
    EXPECT_EQ(StretchRgn(list), 1);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(Selected(kKindPlin), std::vector<int32_t>{outline}) << "the selection is kept";

    PointInput_CancelMoves();
    EXPECT_EQ(StretchRgn(list), 0);
    EXPECT_EQ(DocumentBytes(), before);
}

} // namespace
