// The rotate, scale, mirror, array, offset, divide and extrude dialogs offscreen through the test
// injector, as a user works them: OK applies the operation to the selection, Cancel (or the close
// box) leaves the project byte for byte as it was, wrong numbers are refused with the dialog left
// open, and the user coordinate system is the same after every way out.
#include "dialogs/arraydlg.h"
#include "dialogs/extrudedlg.h"
#include "dialogs/offsetdlg.h"
#include "dialogs/transformdlg.h"

#include "desktop_fixture.h"
#include "dialogs/dialogframe.h"
#include "input/pointinput_testhooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
namespace inject = platform::inject;

bool SameSys(const Sys3D &a, const Sys3D &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class TransformDlgTest : public ElemDlgTest {
protected:
    void SetUp() override {
        ElemDlgTest::SetUp();
        PointInput_Reset();
    }
    void TearDown() override {
        PointInput_Reset();
        ElemDlgTest::TearDown();
    }
    // A line (100, 0, 0)-(200, 0, 0), selected.
    int32_t SelectedLine() {
        const int32_t l = MakeLine(Pt(100, 0, 0), Pt(200, 0, 0));
        Select(kKindLine, {l});
        return l;
    }
    static Point3D End(int32_t l, int k) { return P(k == 0 ? Lin_[l].n0 : Lin_[l].n1); }
    // A user coordinate system that is not the world frame, to show it comes back unchanged.
    static void TurnedUcs() {
        World = Sys3D{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 50, 20, 0};
        UcsAllign(&World);
    }
};

// Every dialog's Cancel, close box and Esc: nothing changes, World included.
TEST_F(TransformDlgTest, CancelTheCloseBoxAndEscLeaveTheProjectAsItWas) {
    struct Case {
        const char *window;
        int32_t (*dialog)();
    };
    const Case cases[] = {{"rotate", RotateDlg},         {"scale", ScaleDlg},         {"mirror", MirrorDlg},
                          {"arrayPolar", ArrayPolarDlg}, {"arrayRect", ArrayRectDlg}, {"offset", OffsetDlg},
                          {"divide", DivideDlg},         {"extrude", ExtrDlg}};
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t l = SelectedLine();
    Select(kKindFace, {f});
    EXPECT_EQ(Selected(kKindLine), std::vector<int32_t>{l});
    TurnedUcs();
    const Sys3D ucs = World;
    const Point3D extr = Extr;
    const std::vector<uint8_t> before = DocumentBytes();
    for (const Case &c : cases) {
        for (const char *way : {"Cancel", "close box", "Esc"}) {
            SCOPED_TRACE(std::string(c.window) + " " + way);
            // Numbers typed first, then thrown away.
            if (std::strcmp(c.window, "rotate") == 0) inject::type(c.window, controlID("rota", 5), "45");
            if (std::strcmp(c.window, "divide") == 0) inject::type(c.window, controlID("part", 4), "5");
            if (std::strcmp(c.window, "extrude") == 0) inject::type(c.window, controlID("extZ", 5), "7");
            if (std::strcmp(way, "Cancel") == 0)
                inject::command(c.window, platform::kCommandCancel);
            else if (std::strcmp(way, "Esc") == 0)
                inject::escape(c.window);
            else
                inject::closeBox(c.window);
            c.dialog();
            EXPECT_EQ(inject::pending(), 0);
            EXPECT_EQ(DocumentBytes(), before);
            EXPECT_TRUE(SameSys(World, ucs));
            EXPECT_EQ(Extr.z, extr.z);
            EXPECT_EQ(Changed, 0);
        }
    }
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(TransformDlgTest, RotateTurnsTheSelectionAboutTheUcsAndGivesWorldBack) {
    const int32_t l = SelectedLine();
    TurnedUcs(); // origin (50, 20, 0)
    const Sys3D ucs = World;
    inject::type("rotate", controlID("rota", 5), "90");
    inject::command("rotate", platform::kCommandOK);
    EXPECT_EQ(RotateDlg(), -4);
    // About the Z axis through (50, 20, 0): (100, 0) -> (70, 70), (200, 0) -> (70, 170).
    ExpectNear(End(l, 0), {70, 70, 0});
    ExpectNear(End(l, 1), {70, 170, 0});
    EXPECT_TRUE(SameSys(World, ucs));
    EXPECT_NEAR(dlg_Rot, 1.5707963f, 1e-6f);
}

TEST_F(TransformDlgTest, RotateByThreePointsTakesTheAngleFromThePointsWhenNoneIsTyped) {
    const int32_t l = SelectedLine();
    const Sys3D ucs = World;
    // p0 the centre (100, 0, 0), p0 -> p1 along x, p2 at 90 degrees.
    const Point3D pts[3] = {{100, 0, 0}, {200, 0, 0}, {100, 50, 0}};
    PointInput_AnswerNext3Points(pts);
    inject::type("rotate", controlID("rota", 5), "0");
    inject::press("rotate", controlID("3pts", 0));
    EXPECT_EQ(RotateDlg(), -4);
    ExpectNear(End(l, 0), {100, 0, 0});
    ExpectNear(End(l, 1), {100, 100, 0});
    EXPECT_TRUE(SameSys(World, ucs));

    // Three collinear points: nothing turns, World as it was.
    const Point3D line[3] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    PointInput_AnswerNext3Points(line);
    inject::type("rotate", controlID("rota", 5), "30");
    inject::press("rotate", controlID("3pts", 0));
    EXPECT_EQ(RotateDlg(), 0);
    ExpectNear(End(l, 1), {100, 100, 0});
    EXPECT_TRUE(SameSys(World, ucs));
}

// +90 degrees about one of the face's own axes (the user coordinate system turned elsewhere): in
// the face's frame as it was, about X a point on +Y ends on +Z; about Y a point on +Z would end on
// +X, so one on +X ends on -Z; about Z +X ends on +Y. The right-hand rule, never the other way.
TEST_F(TransformDlgTest, RotateAboutTheElementsOwnAxisTurnsByTheRightHandRule) {
    struct Case {
        ControlID box;
        // The local point (x, y, 0) ends at (x, y, 0) mapped by these rows.
        double mx[3], my[3];
    };
    const Case cases[] = {
        {controlID("locX", 7), {1, 0, 0}, {0, 0, 1}},  // (x, y) -> (x, 0, y)
        {controlID("locY", 8), {0, 0, -1}, {0, 1, 0}}, // (x, y) -> (0, y, -x)
        {controlID("locZ", 9), {0, 1, 0}, {-1, 0, 0}}, // (x, y) -> (-y, x, 0)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box.id);
        ResetAllModelState();
        const int32_t f = MakeFace({Pt(0, 0, 0), Pt(300, 0, 0), Pt(300, 200, 0), Pt(0, 200, 0)});
        Select(kKindFace, {f});
        TurnedUcs();
        const Sys3D frame = Face[f].ucs;
        std::vector<Point3D> before;
        for (int k = 1; k <= Face[f].vertices[0]; ++k) {
            Point3D l;
            const Point3D w = P(Face[f].vertices[k]);
            PtToLocal(&l, &w, &frame);
            before.push_back(l);
        }
        ASSERT_GT(std::abs(before[2].x) + std::abs(before[2].y), 1.0f);
        inject::choose("rotate", c.box, 1);
        inject::type("rotate", controlID("rota", 5), "90");
        inject::command("rotate", platform::kCommandOK);
        EXPECT_EQ(RotateDlg(), -4);
        for (int k = 1; k <= Face[f].vertices[0]; ++k) {
            Point3D l;
            const Point3D w = P(Face[f].vertices[k]);
            PtToLocal(&l, &w, &frame);
            const Point3D &b = before[static_cast<std::size_t>(k - 1)];
            EXPECT_NEAR(l.x, c.mx[0] * b.x + c.my[0] * b.y, 0.05) << k;
            EXPECT_NEAR(l.y, c.mx[1] * b.x + c.my[1] * b.y, 0.05) << k;
            EXPECT_NEAR(l.z, c.mx[2] * b.x + c.my[2] * b.y, 0.05) << k;
        }
    }
}

TEST_F(TransformDlgTest, TheLocalAxisBoxesExcludeEachOther) {
    SelectedLine();
    inject::choose("rotate", controlID("locX", 7), 1);
    inject::choose("rotate", controlID("locZ", 9), 1);
    inject::look("rotate", [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, controlID("locX", 7)), 0);
        EXPECT_EQ(platform::controlValue(w, controlID("locZ", 9)), 1);
    });
    inject::command("rotate", platform::kCommandCancel);
    RotateDlg();
    EXPECT_EQ(dlg_LocalRot, 3);
}

TEST_F(TransformDlgTest, ACollinearMirrorIsANoOp) {
    const int32_t l = SelectedLine();
    TurnedUcs();
    const Sys3D ucs = World;
    const std::vector<uint8_t> before = DocumentBytes();
    const Point3D line[3] = {{0, 0, 0}, {10, 10, 0}, {20, 20, 0}};
    PointInput_AnswerNext3Points(line);
    inject::command("mirror", platform::kCommandOK);
    EXPECT_EQ(MirrorDlg(), 0);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_TRUE(SameSys(World, ucs));

    // Points in the ground plane along x: the mirror plane stands upright through the x axis, y
    // changes sign, and a copy stays with 'dupl'.
    const Point3D plane[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    Lin_[l].n1 = Pt(200, 30, 0);
    PointInput_AnswerNext3Points(plane);
    inject::choose("mirror", controlID("dupl", 3), 1);
    inject::command("mirror", platform::kCommandOK);
    EXPECT_EQ(MirrorDlg(), -4);
    ASSERT_EQ(NLin_, 2);
    ExpectNear(End(l, 1), {200, -30, 0});
    ExpectNear(End(2, 1), {200, 30, 0});
    EXPECT_TRUE(SameSys(World, ucs));
}

TEST_F(TransformDlgTest, ScaleFactorsAndTheLockBox) {
    // The first time: 100 in every field, Y and Z inactive.
    inject::look("scale", [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("scaX", 3)), "100.000");
        EXPECT_EQ(platform::controlText(w, controlID("scaZ", 5)), "100.000");
        EXPECT_FALSE(platform::controlEnabled(w, controlID("scaY", 4)));
    });
    inject::command("scale", platform::kCommandCancel);
    EXPECT_EQ(ScaleDlg(), 0);

    struct Case {
        int32_t lock;
        const char *x, *y, *z;
        Point3D want;
    };
    const Case cases[] = {
        {1, "200", "", "", {2, 2, 2}},
        {0, "50", "25,5", "300", {0.5f, 0.255f, 3}},
        {0, "100", "-50", "100", {1, 1, 1}}, // a factor below 0: no change at all
        {0, "abc", "100", "100", {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        dlg_Lock = 1 - c.lock; // the box is clicked over to c.lock
        inject::type("scale", controlID("scaX", 3), c.x);
        inject::choose("scale", controlID("lock", 12), c.lock);
        if (c.lock == 0) {
            inject::type("scale", controlID("scaY", 4), c.y);
            inject::type("scale", controlID("scaZ", 5), c.z);
        }
        inject::command("scale", platform::kCommandOK);
        // No main view here: the base point pick ends at once.
        EXPECT_EQ(ScaleDlg(), -4);
        EXPECT_EQ(dlg_Lock, c.lock);
        EXPECT_NEAR(dlg_p3dA.x, c.want.x, 1e-5f);
        EXPECT_NEAR(dlg_p3dA.y, c.want.y, 1e-5f);
        EXPECT_NEAR(dlg_p3dA.z, c.want.z, 1e-5f);
    }
}

TEST_F(TransformDlgTest, PolarArrayOfFourByNinetyDegrees) {
    const int32_t f = MakeSquareFace(100, 0, 50); // (100, 0) .. (150, 50)
    Select(kKindFace, {f});
    const Sys3D ucs = World;
    inject::type("arrayPolar", controlID("ndup", 4), "4");
    inject::type("arrayPolar", controlID("astp", 6), "90");
    inject::type("arrayPolar", controlID("estp", 5), "100");
    inject::command("arrayPolar", platform::kCommandOK);
    EXPECT_EQ(ArrayPolarDlg(), -4);
    ASSERT_EQ(NFace, 4);
    // The instances stay at 0, 90 and 180 degrees; the selection ends on the 270-degree one, each
    // 100 cm higher than the one before.
    ExpectNear(P(Face[f].vertices[1]), {0, -100, 300});
    ExpectNear(P(Face[2].vertices[1]), {100, 0, 0});
    ExpectNear(P(Face[3].vertices[1]), {0, 100, 100});
    ExpectNear(P(Face[4].vertices[1]), {-100, 0, 200});
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{f});
    EXPECT_TRUE(SameSys(World, ucs));
}

TEST_F(TransformDlgTest, APolarPickEndedByEscTurnsAboutTheUcs) {
    const int32_t l = SelectedLine();
    TurnedUcs(); // origin (50, 20, 0)
    const Sys3D ucs = World;
    // No points preset: the pick is cancelled.
    inject::type("arrayPolar", controlID("ndup", 4), "2");
    inject::type("arrayPolar", controlID("astp", 6), "180");
    inject::press("arrayPolar", controlID("3pts", 0));
    EXPECT_EQ(ArrayPolarDlg(), -4);
    ASSERT_EQ(NLin_, 2);
    ExpectNear(End(2, 0), {100, 0, 0});
    ExpectNear(End(l, 0), {0, 40, 0});
    EXPECT_TRUE(SameSys(World, ucs));
}

TEST_F(TransformDlgTest, RectangularArrayOfThreeRowsByTwoColumns) {
    const int32_t l = SelectedLine();
    inject::type("arrayRect", controlID("nrow", 3), "3");
    inject::type("arrayRect", controlID("ncol", 4), "2");
    inject::type("arrayRect", controlID("drow", 5), "200");
    inject::type("arrayRect", controlID("dcol", 6), "100");
    inject::command("arrayRect", platform::kCommandOK);
    EXPECT_EQ(ArrayRectDlg(), -4);
    ASSERT_EQ(NLin_, 6);
    std::vector<std::pair<float, float>> starts;
    for (int32_t i = 2; i <= NLin_; ++i)
        starts.emplace_back(End(i, 0).x, End(i, 0).y);
    const std::vector<std::pair<float, float>> want = {
        {200, 0}, {100, 200}, {200, 200}, {100, 400}, {200, 400}};
    EXPECT_EQ(starts, want);
    EXPECT_EQ(Selected(kKindLine), std::vector<int32_t>{l});
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

// A selection that mixes a group with an element outside it: every instance of either array holds
// both, since the group operations give the other selection lists back when they end.
TEST_F(TransformDlgTest, ArraysOfAGroupAndALineRepeatBothInEveryInstance) {
    struct Case {
        const char *window;
        int32_t (*dialog)();
        std::vector<std::pair<ControlID, const char *>> fields;
        int32_t instances;
    };
    const Case cases[] = {
        {"arrayRect",
         ArrayRectDlg,
         {{controlID("nrow", 3), "2"},
          {controlID("ncol", 4), "3"},
          {controlID("drow", 5), "500"},
          {controlID("dcol", 6), "500"}},
         6},
        {"arrayPolar", ArrayPolarDlg, {{controlID("ndup", 4), "4"}, {controlID("astp", 6), "90"}}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        for (const int32_t kind : {kKindLine, kKindGrup})
            ResizeActiveH(kind, 0);
        const int32_t grouped = MakeLine(Pt(100, 50, 0), Pt(200, 50, 0));
        const int32_t g = MakeGroup({{kKindLine, grouped}});
        SelectedLine(); // (100, 0, 0)-(200, 0, 0), outside the group
        Select(kKindGrup, {g});
        const int32_t lines = NLin_, groups = NGrup;
        for (const auto &[field, text] : c.fields)
            inject::type(c.window, field, text);
        inject::command(c.window, platform::kCommandOK);
        EXPECT_EQ(c.dialog(), -4);
        // Each further instance: the group's copy (a group of one line) and a copy of the line.
        EXPECT_EQ(NLin_ - lines, 2 * (c.instances - 1));
        EXPECT_EQ(NGrup - groups, c.instances - 1);
        EXPECT_EQ(ActiveCount(kKindLine), 1) << "the line outside the group stays selected";
    }
}

// Wrong numbers: the beep (or a message for a count too large to make) and the dialog stays open
// until the user cancels; nothing is made.
TEST_F(TransformDlgTest, WrongNumbersAreRefusedWithTheDialogLeftOpen) {
    SelectedLine();
    struct Case {
        const char *window;
        int32_t (*dialog)();
        std::vector<std::pair<ControlID, const char *>> typed;
        bool message;
    };
    const Case cases[] = {
        {"arrayPolar", ArrayPolarDlg, {{controlID("ndup", 4), "0"}, {controlID("astp", 6), "90"}}, false},
        {"arrayPolar", ArrayPolarDlg, {{controlID("ndup", 4), "3"}, {controlID("astp", 6), "0"}}, false},
        {"arrayPolar",
         ArrayPolarDlg,
         {{controlID("ndup", 4), "1000000000"}, {controlID("astp", 6), "1"}},
         true},
        {"arrayRect",
         ArrayRectDlg,
         {{controlID("nrow", 3), "2"}, {controlID("ncol", 4), "2"}, {controlID("drow", 5), "-1"}},
         false},
        {"arrayRect", ArrayRectDlg, {{controlID("nrow", 3), "-2"}, {controlID("ncol", 4), "2"}}, false},
        {"arrayRect", ArrayRectDlg, {{controlID("nrow", 3), "40000"}, {controlID("ncol", 4), "40000"}}, true},
        {"arrayRect", ArrayRectDlg, {{controlID("nrow", 3), "200"}, {controlID("ncol", 4), "200"}}, true},
        {"divide", DivideDlg, {{controlID("part", 4), "99999999999"}}, true},
    };
    const std::vector<uint8_t> before = DocumentBytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.typed.front().second);
        const int beeps = BeepCount(), alerts = AlertCount();
        for (const auto &[field, text] : c.typed)
            inject::type(c.window, field, text);
        inject::command(c.window, platform::kCommandOK);
        // Still open: the Cancel that follows is taken by the same dialog.
        inject::command(c.window, platform::kCommandCancel);
        EXPECT_EQ(c.dialog(), 0);
        EXPECT_EQ(inject::pending(), 0);
        if (c.message)
            EXPECT_EQ(AlertCount(), alerts + 1);
        else
            EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(DocumentBytes(), before);
    }
    // A refused entry is what the fields show next time.
    EXPECT_EQ(dlg_Nrow, 200);
}

// A count whose copies the model's points cannot hold is refused on its field before anything is
// made, with one message saying how many fit; with the points that count needs left, it is made
// whole. The points a count needs are worked out from the selection: each copy of a line appends
// its two ends (a copy reserves three), of a face its vertices, of a polyline its vertices (a copy
// reserves a whole list, 96); a polar pass turns a copy and moves it; a division gives every line
// one point per cut.
TEST_F(TransformDlgTest, CountsPastThePointLimitAreRefusedOnTheFieldAndTheOneThatFitsIsMade) {
    struct Case {
        const char *what;
        const char *window;
        int32_t (*dialog)();
        void (*select)();
        std::vector<std::pair<ControlID, const char *>> typed;
        int64_t need;      // points the typed count needs
        const char *key;   // the message of the refusal with need - 1 points left
        const char *fit;   // the count it says fits
        int32_t (*made)(); // the elements made, with need points left
        int32_t count;
    };
    static const auto line = [] { Select(kKindLine, {MakeLine(Pt(100, 0, 0), Pt(200, 0, 0))}); };
    const Case cases[] = {
        {"grid of a line",
         "arrayRect",
         ArrayRectDlg,
         line,
         {{controlID("nrow", 3), "10"},
          {controlID("ncol", 4), "10"},
          {controlID("drow", 5), "300"},
          {controlID("dcol", 6), "300"}},
         2 * 98 + 3,
         "ArrayPoints",
         "99",
         [] { return NLin_; },
         100},
        {"polar series of a line",
         "arrayPolar",
         ArrayPolarDlg,
         line,
         {{controlID("ndup", 4), "100"}, {controlID("astp", 6), "1"}, {controlID("estp", 5), "10"}},
         4 * 98 + 5,
         "ArrayPoints",
         "99",
         [] { return NLin_; },
         100},
        {"grid of a face",
         "arrayRect",
         ArrayRectDlg,
         [] { Select(kKindFace, {MakeSquareFace(0, 0, 100)}); },
         {{controlID("nrow", 3), "5"},
          {controlID("ncol", 4), "5"},
          {controlID("drow", 5), "300"},
          {controlID("dcol", 6), "300"}},
         4 * 24,
         "ArrayPoints",
         "24",
         [] { return NFace; },
         25},
        {"grid of a group of a line and a polyline",
         "arrayRect",
         ArrayRectDlg,
         [] {
             const int32_t l = MakeLine(Pt(100, 0, 0), Pt(200, 0, 0));
             const int32_t p = MakePlin({Pt(0, 50, 0), Pt(100, 50, 0), Pt(100, 150, 0)});
             Select(kKindGrup, {MakeGroup({{kKindLine, l}, {kKindPlin, p}})});
         },
         {{controlID("nrow", 3), "2"},
          {controlID("ncol", 4), "10"},
          {controlID("drow", 5), "300"},
          {controlID("dcol", 6), "300"}},
         5 * 18 + 96 + 2,
         "ArrayPoints",
         "19",
         [] { return NGrup; },
         20},
        {"division of three lines",
         "divide",
         DivideDlg,
         [] {
             Select(kKindLine, {MakeLine(Pt(0, 0, 0), Pt(300, 0, 0)), MakeLine(Pt(0, 10, 0), Pt(300, 10, 0)),
                                MakeLine(Pt(0, 20, 0), Pt(300, 20, 0))});
         },
         {{controlID("part", 4), "50"}},
         3 * 49,
         "DividePoints",
         "49",
         [] { return NLin_; },
         150},
    };
    for (const Case &c : cases) {
        for (const int64_t left : {c.need - 1, c.need}) {
            SCOPED_TRACE(std::string(c.what) + ", points left: " + std::to_string(left));
            ResetAllModelState();
            NLyer = 3;
            for (int32_t k = 0; k < NLyer; ++k)
                SetLayerBit(k, true);
            c.select();
            // Points no element uses fill the model up to the points left, far from the copies.
            const int32_t fill = kMaxWorldPoints - static_cast<int32_t>(left);
            ASSERT_EQ(SetPointHSize(fill), noErr);
            while (NPunt < fill)
                Pt(float(NPunt), 100000, 0);
            Alerts_Reset();
            const std::vector<uint8_t> before = DocumentBytes();
            const int snapshots = UndoSnapshotCount();
            for (const auto &[field, text] : c.typed)
                inject::type(c.window, field, text);
            inject::command(c.window, platform::kCommandOK);
            if (left < c.need) {
                // Still open: the Cancel that follows is taken by the same dialog.
                inject::command(c.window, platform::kCommandCancel);
                EXPECT_EQ(c.dialog(), 0);
                EXPECT_EQ(inject::pending(), 0);
                EXPECT_EQ(AlertCount(), 1);
                EXPECT_STREQ(LastAlertKey(), c.key);
                EXPECT_NE(LastAlertText().find("at most " + std::string(c.fit) + " "), std::string::npos)
                    << LastAlertText();
                EXPECT_NE(LastAlertText().find(" need"), std::string::npos) << LastAlertText();
                EXPECT_EQ(DocumentBytes(), before);
                EXPECT_EQ(UndoSnapshotCount(), snapshots);
            } else {
                EXPECT_NE(c.dialog(), 0);
                EXPECT_EQ(AlertCount(), 0) << LastAlertText();
                EXPECT_EQ(c.made(), c.count);
                EXPECT_LE(NPunt, kMaxWorldPoints);
            }
        }
    }
}

TEST_F(TransformDlgTest, DivideThreeHundredIntoThree) {
    const int32_t a = Pt(0, 0, 0), b = Pt(300, 0, 0);
    const int32_t l = MakeLine(a, b, 2, kLineTypeCable);
    Lin_[l].col = 7;
    Select(kKindLine, {l});
    inject::type("divide", controlID("part", 4), "3");
    inject::command("divide", platform::kCommandOK);
    EXPECT_EQ(DivideDlg(), 1);
    ASSERT_EQ(NLin_, 3);
    ExpectNear(End(2, 0), {0, 0, 0});
    ExpectNear(End(2, 1), {100, 0, 0});
    ExpectNear(End(3, 0), {100, 0, 0});
    ExpectNear(End(3, 1), {200, 0, 0});
    ExpectNear(End(l, 0), {200, 0, 0});
    ExpectNear(End(l, 1), {300, 0, 0});
    EXPECT_EQ(Lin_[2].n1, Lin_[3].n0); // the division points are shared
    for (int32_t i = 2; i <= 3; ++i) {
        EXPECT_EQ(Lin_[i].layer, 2);
        EXPECT_EQ(Lin_[i].type, kLineTypeCable);
        EXPECT_EQ(Lin_[i].col, 7);
    }
    EXPECT_EQ(Changed, 1);

    // One part: no line changes.
    const std::vector<uint8_t> was = DocumentBytes();
    inject::type("divide", controlID("part", 4), "1");
    inject::command("divide", platform::kCommandOK);
    EXPECT_EQ(DivideDlg(), 1);
    EXPECT_EQ(NLin_, 3);
}

TEST_F(TransformDlgTest, ExtrudeStoresTheTypedVector) {
    inject::look("extrude", [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("extZ", 5)), "100.0");
    });
    inject::type("extrude", controlID("extX", 3), "-40");
    inject::type("extrude", controlID("extY", 4), "2,5");
    inject::type("extrude", controlID("extZ", 5), "300");
    inject::command("extrude", platform::kCommandOK);
    EXPECT_EQ(ExtrDlg(), 0);
    EXPECT_FLOAT_EQ(Extr.x, -40); // each field its own component, none left at the default 0
    EXPECT_FLOAT_EQ(Extr.y, 2.5f);
    EXPECT_FLOAT_EQ(Extr.z, 300);
    EXPECT_EQ(Changed, 0);
}

TEST_F(TransformDlgTest, OffsetChangesTheFirstFaceOnlyAndEmptiesTheSelection) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t g = MakeSquareFace(500, 0, 100);
    const int32_t h = MakeHole(f, {Pt(40, 40, 0), Pt(60, 40, 0), Pt(60, 60, 0), Pt(40, 60, 0)});
    Select(kKindFace, {f, g});
    Select(kKindHole, {h});
    const Point3D gCorner = P(Face[g].vertices[1]);
    inject::look("offset", [](platform::WindowRef w) {
        EXPECT_FALSE(platform::controlEnabled(w, controlID("dupl", 3))) << "a hole is selected";
    });
    inject::type("offset", controlID("dist", 4), "25");
    inject::command("offset", platform::kCommandOK);
    EXPECT_EQ(OffsetDlg(), 0);
    EXPECT_FLOAT_EQ(OffsetValue, 25);
    ExpectNear(P(Face[f].vertices[1]), {-25, -25, 0});
    ExpectNear(P(Face[g].vertices[1]), gCorner);
    EXPECT_TRUE(Selected(kKindFace).empty());
    EXPECT_TRUE(Selected(kKindHole).empty());
    EXPECT_EQ(UndoSnapshotCount(), 1);
    // Next time the dialog offers the distance.
    inject::look("offset", [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("dist", 4)), "25.0");
    });
    inject::command("offset", platform::kCommandCancel);
    OffsetDlg();
}

} // namespace
