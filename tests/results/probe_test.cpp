// The result probe: rectangles on faces clamped to the grid, picks of more cells than a 16-bit
// count holds, the whole-road table against the ordinary road table, objects of rectangular and
// circular layout, the table object and the refusal of objects without a grid, and the result
// command chosen from the menu with its picks made by clicks in the window.
#include "results/probe.h"

#include "resultview_fixture.h"

#include "calc/calcsettings.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "platform/clipboard.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/menubar.h"
#include "results/resultdraw.h"
#include "results/resultpicture.h"
#include "results/surfaceview.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "view/view.h"
#include "view/viewparts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class ProbeTest : public ResultViewTest {
protected:
    void SetUp() override {
        ResultViewTest::SetUp();
        platform::setLanguage(platform::Language::English);
        SorgON[3] = 2;
        Probe_Reset();
        Alerts_Reset();
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        Probe_Reset();
        ResultViewTest::TearDown();
    }
    // Every cell of face f lit with grey value(row, column).
    template <class F> void Light(int32_t f, F value) {
        for (int32_t r = 1; r <= Face[f].rows; ++r)
            for (int32_t c = 1; c <= Face[f].columns; ++c)
                At(Lux0, Cell(f, r, c)) = Grey(value(r, c));
    }
    static Point3D P(float x, float y) { return Point3D{x, y, 0.0f}; }
    // The plan port on a view of 400 x 600 pixels, looking down from 10 m at a plan scale of 1.
    static Rect FrameLookingDown() {
        const Rect frame{0, 0, 400, 600};
        ViewPort(&thePort3D0, &frame);
        thePort3D0.eyeIN = Point3D{0.0f, 0.0f, 1000.0f};
        thePort3D0.zoom = 1.0f;
        Set3DSpace(&thePort3D0);
        return frame;
    }
    // A face of 4 x 3 cells lit 10 row + column, selected, in the main window with the result port
    // framed on it as the result command frames it; the window points where the result view shows
    // the plane points given, in their order.
    std::vector<Point> LitGridInTheWindow(std::initializer_list<Point3D> plane) {
        scope_.reset(); // the window's own canvas
        const int32_t f = GridFace(0, 4, 3);
        BuildGrids();
        Light(f, [](int32_t r, int32_t c) { return static_cast<float>(10 * r + c); });
        SelectFace(f);
        platform::inject::reset();
        EXPECT_EQ(SetUpWindows(), 0);
        InstallAppCommandHandler();
        EXPECT_TRUE(FrameResultPort());
        DrawView(View | kViewResult, 1);
        std::vector<Point> at;
        for (const Point3D &p : plane)
            at.push_back(ResultViewPoint(p.x, p.y));
        DrawView(View & ~kViewResult, 1);
        return at;
    }
};

TEST_F(ProbeTest, RectanglesOnAFaceGiveExactTableLines) {
    const int32_t f = GridFace(0, 4, 3);
    BuildGrids();
    Light(f, [](int32_t r, int32_t c) { return static_cast<float>(10 * r + c); });
    SelectFace(f);
    // Columns 2..4 of rows 1..2: 12 13 14 22 23 24.
    EXPECT_EQ(ProbeFace(f, P(150, 50), P(350, 150)), 6);
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 43), "|    18|    12|    24| 66.7%| 50.0%| 75.0%|");
    EXPECT_EQ(resultR[0], 2);
    EXPECT_EQ(resultR[1], 1);
    EXPECT_EQ(resultR[2], 4);
    EXPECT_EQ(resultR[3], 2);
    EXPECT_EQ(resultE[0], 1);
    EXPECT_EQ(resultE[1], f);
    // The pick's table went to the clipboard.
    EXPECT_EQ(platform::clipboardText().rfind("\t18 lux\t12 lux\t24 lux\t", 0), 0u)
        << platform::clipboardText();
    EXPECT_GE(Count(platform::OpKind::FrameRegion), 1u);

    // From outside the grid to outside on the other side: the whole grid.
    EXPECT_EQ(ProbeFace(f, P(-500, -500), P(9000, 9000)), 12);
    // Wholly beyond one edge: no cell, no table, the clipboard unchanged.
    platform::setClipboardText("kept");
    EXPECT_EQ(ProbeFace(f, P(100, -900), P(300, -100)), 0);
    EXPECT_TRUE(ProbeLastTable().lines.empty());
    EXPECT_EQ(platform::clipboardText(), "kept");
}

TEST_F(ProbeTest, DarkAndOpenHoleCellsFollowTheCountingRule) {
    const int32_t f = GridFace(0, 3, 1);
    BuildGrids();
    Light(f, [](int32_t, int32_t c) { return c == 1 ? 0.0f : 4.0f; });
    FaceMask[static_cast<std::size_t>(Cell(f, 1, 3))] = 1; // a corner cell does not count
    SelectFace(f);
    EXPECT_EQ(ProbeFace(f, P(0, 0), P(299, 99)), 2);
    // The dark cell is the minimum.
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 21), "|   2.0|  0.00|   4.0");
}

TEST_F(ProbeTest, MoreCellsThanASixteenBitCountHolds) {
    const int32_t f = GridFace(0, 200, 200);
    BuildGrids();
    Light(f, [](int32_t r, int32_t) { return r <= 100 ? 2.0f : 4.0f; });
    SelectFace(f);
    EXPECT_EQ(ProbeFace(f, P(-1, -1), P(1e6f, 1e6f)), 40000);
    EXPECT_EQ(ProbeLastCount(), 40000);
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 43), "|   3.0|   2.0|   4.0| 66.7%| 50.0%| 75.0%|");
}

TEST_F(ProbeTest, RoadFaceWholeGridShowsTheWholeRoadTable) {
    const int32_t road = GridFace(16, 3, 3);
    Face[road].laneW = 350;
    BuildGrids();
    Light(road, [](int32_t, int32_t) { return 20.0f; });
    SelectFace(road);
    // Without observers: two lines, the column captions (line 2) and the figures (line 1), under
    // the line that says what they are of.
    EXPECT_EQ(ProbeFace(road, P(0, 0), P(299, 299)), 9);
    ASSERT_EQ(ProbeLastTable().lines.size(), 4u);
    EXPECT_TRUE(ProbeLastTable().lines[0].text.empty());
    EXPECT_NE(ProbeLastTable().lines[2].text.find("|  Uo  |  Ul  |"), std::string::npos);
    EXPECT_EQ(ProbeLastTable().lines[3].text.rfind("Road figures of the whole road: 9 carriageway cells", 0),
              0u)
        << ProbeLastTable().lines[3].text;
    EXPECT_FALSE(ProbeLastTable().lines[3].red);
    // One row short of the whole grid: the statistics of the cells picked, captioned as such.
    EXPECT_EQ(ProbeFace(road, P(0, 0), P(299, 199)), 6);
    ASSERT_EQ(ProbeLastTable().lines.size(), 4u);
    EXPECT_TRUE(ProbeLastTable().lines[2].text.ends_with("|  m/µ |  m/M |  µ/M |"));
    EXPECT_EQ(ProbeLastTable().lines[3].text.rfind(
                  "Picked cells only: 6, side-band cells included; not the road figures", 0),
              0u)
        << ProbeLastTable().lines[3].text;
    EXPECT_EQ(platform::clipboardText().rfind(ProbeLastTable().lines[3].text + "\n", 0), 0u)
        << platform::clipboardText();
}

// A road's grid reaches a cell beyond the face all round and its side bands are holes: a pick of
// the road as drawn, which holds every cell the road figures count but not that margin, is the
// whole road, and its table gives the figures the command line and the sweep give.
TEST_F(ProbeTest, APickOfTheCarriagewayIsTheWholeRoad) {
    const int32_t road = GridFace(8, 6, 5);
    Face[road].laneW = 350;
    BuildGrids();
    Light(road, [](int32_t r, int32_t c) { return static_cast<float>(10 * r + c); });
    for (int32_t c = 1; c <= 6; ++c) {
        FaceMask[static_cast<std::size_t>(Cell(road, 1, c))] = 0;  // beyond the face
        FaceMask[static_cast<std::size_t>(Cell(road, 2, c))] = -1; // a side band
        FaceMask[static_cast<std::size_t>(Cell(road, 5, c))] = 0;
    }
    for (int32_t r = 1; r <= 5; ++r)
        FaceMask[static_cast<std::size_t>(Cell(road, r, 1))] =
            FaceMask[static_cast<std::size_t>(Cell(road, r, 6))] = 0;
    // The band is an opaque panel, as the road wizard makes it.
    ASSERT_EQ(Hole.Resize(2), noErr);
    NHole = 1;
    Hole[1].col = -253;
    SelectFace(road);
    int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    ASSERT_EQ(ResultValue_RoadCells(road, &c0, &r0, &c1, &r1), 8);
    EXPECT_EQ((std::vector<int32_t>{c0, r0, c1, r1}), (std::vector<int32_t>{2, 3, 5, 4}));
    float Em[7] = {}, Emin = 0, Emax = 0;
    ASSERT_EQ(
        ResultValue_RoadCalc(road, Em, &Emin, &Emax, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        0);
    // Columns 2..5 of rows 3..4 and the side band's row 2: still the whole road, of 8 cells.
    EXPECT_EQ(ProbeFace(road, P(110, 110), P(590, 490)), 8);
    ASSERT_GE(ProbeLastTable().lines.size(), 4u);
    EXPECT_EQ(ProbeLastTable().lines[3].text.rfind("Road figures of the whole road: 8 carriageway cells", 0),
              0u)
        << ProbeLastTable().lines[3].text;
    EXPECT_EQ(ProbeLastTable().lines[1].text.substr(0, 20), ResultTableNumber(Em[0], 6) + "|" +
                                                                ResultTableNumber(Emin, 6) + "|" +
                                                                ResultTableNumber(Emax, 6));
    // Column 5 left out: the cells picked, the band's among them, under their own caption.
    EXPECT_EQ(ProbeFace(road, P(110, 110), P(390, 490)), 9);
    EXPECT_EQ(ProbeLastTable().lines[3].text.rfind("Picked cells only: 9, side-band cells included", 0), 0u)
        << ProbeLastTable().lines[3].text;
}

TEST_F(ProbeTest, ObjectsOfRectangularLayout) {
    const int32_t o = MakeObjt(6, 0, kObjtBarrel);
    BuildGrids();
    OBJT &b = Objt[o];
    b.nxy = 3, b.nz = 2, b.g0 = b.g1 = 100;
    for (int32_t m = b.mini; m <= b.mend; ++m)
        At(Lux0, MiniCell(m)) = Grey(static_cast<float>(m - b.mini + 1)); // 1 2 3 / 4 5 6
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(kKindObjt, 1), 0);
    actO[1] = o;
    // Columns 2..3 of row 2: mini-faces 5 and 6.
    EXPECT_EQ(ProbeObjectRect(o, P(150, 150), P(250, 190)), 2);
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 21), "|   5.5|   5.0|   6.0");
    EXPECT_EQ(resultE[0], 4);

    // A cross vault of type 10 never evaluates its last two rows.
    b.type = kObjtCross;
    b.nxy = 4, b.nz = 3; // rows 1..1, columns 1..2
    EXPECT_GT(ProbeObjectRect(o, P(0, 0), P(1000, 1000)), 0);
    EXPECT_EQ(resultR[3], 1);
}

TEST_F(ProbeTest, SectorFromTheCentreOfADomeTakesWholeRings) {
    const int32_t o = MakeObjt(8, 0, kObjtDome);
    BuildGrids();
    OBJT &d = Objt[o];
    d.nxy = 4, d.nz = 2, d.Axy = 360, d.Rx = 200, d.Rd = 0;
    for (int32_t m = d.mini; m <= d.mend; ++m)
        At(Lux0, MiniCell(m)) = Grey(m - d.mini < 4 ? 1.0f : 3.0f); // outer ring 1, inner ring 3
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(kKindObjt, 1), 0);
    actO[1] = o;
    const Point centre = ResultViewPoint(0, 0);
    // A click at the centre and a drag out to 150 cm: both rings (R0 - 150 lies in ring 1).
    list_->clear();
    EXPECT_EQ(ProbeObjectSector(o, centre, ResultViewPoint(150, 0)), 8);
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 21), "|   2.0|  1.00|   3.0");
    // Its frame is the outline of the four sectors together: the disc of 200 cm all the way round.
    const platform::DrawOp *frame = nullptr;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::FrameRegion && op.region) frame = &op;
    ASSERT_NE(frame, nullptr);
    const Rect box = frame->region->bounds();
    const Point low = ResultViewPoint(-200, -200), high = ResultViewPoint(200, 200);
    EXPECT_NEAR(box.left, std::min(low.h, high.h), 2);
    EXPECT_NEAR(box.right, std::max(low.h, high.h), 2);
    EXPECT_NEAR(box.top, std::min(low.v, high.v), 2);
    EXPECT_NEAR(box.bottom, std::max(low.v, high.v), 2);
    // Out to 50 cm: the inner ring alone, from Rd (0) out to the drag radius, all the way round.
    EXPECT_EQ(ProbeObjectSector(o, centre, ResultViewPoint(50, 0)), 4);
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 21), "|   3.0|   3.0|   3.0");
    // A sector wholly beyond the object evaluates nothing.
    EXPECT_EQ(ProbeObjectSector(o, ResultViewPoint(500, 0), ResultViewPoint(600, 0)), 0);
}

TEST_F(ProbeTest, TableObjectShowsItsTopAndObjectsWithoutGridAreRefused) {
    const int32_t table = MakeObjt(2, 0, kObjtTable);
    const int32_t box = MakeObjt(2, 0, kObjtBox);
    BuildGrids();
    At(Lux0, MiniCell(Objt[table].mini)) = Grey(7.0f);
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(kKindObjt, 1), 0);
    actO[1] = table;
    EXPECT_EQ(ResultValue_GetObjt(), 0);
    EXPECT_EQ(ResultValue_GetTable(), 1);
    EXPECT_EQ(ProbeLastTable().lines.at(0).text.substr(0, 21), "|   7.0|   7.0|   7.0");
    actO[1] = box;
    EXPECT_EQ(ResultValue_GetTable(), 0);
    const int32_t beeps = BeepCount();
    EXPECT_EQ(ResultValue_GetObjt(), 1);
    EXPECT_EQ(BeepCount(), beeps + 1);
    // A face selected too: neither short case applies.
    const int32_t f = GridFace(0, 1, 1);
    ASSERT_EQ(ResizeActiveH(kKindFace, 1), 0);
    actF[1] = f;
    EXPECT_EQ(ResultValue_GetObjt(), 0);
}

TEST_F(ProbeTest, TheResultCommandEntersOrLeavesTheResultView) {
    const int32_t f = GridFace(0, 2, 2);
    const int32_t table = MakeObjt(1, 0, kObjtTable);
    BuildGrids();
    SelectFace(f);
    // A plan scale at which the face would be a speck in a view of 600 x 400 pixels.
    FrameLookingDown();
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), kCommandNotHandled);
    EXPECT_NE(View & kViewResult, 0);
    // The face with its rulers (which run a step or two past it, left of it and above it) fills
    // the view across its width or its height.
    float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
    for (int32_t k = 1; k <= Face[f].vertices[0]; ++k) {
        Point3D local{};
        PtToLocal(&local, &PtWd[Face[f].vertices[k]], &Face[f].ucs);
        lo[0] = std::min(lo[0], local.x), hi[0] = std::max(hi[0], local.x);
        lo[1] = std::min(lo[1], local.y), hi[1] = std::max(hi[1], local.y);
    }
    const Point3D extent[2] = {{lo[0], lo[1], 0.0f}, {hi[0], hi[1], 0.0f}};
    Point3D ruled[2];
    float labelRoom = 0;
    ASSERT_TRUE(RulerReach(extent, ruled, &labelRoom));
    lo[0] = std::min(lo[0], ruled[0].x), hi[0] = std::max(hi[0], ruled[1].x),
    hi[1] = std::max(hi[1], ruled[1].y);
    const float pixelsPerCm = thePort3D.zoom / thePort3D.eyeIN.z;
    const float across = std::max((hi[0] - lo[0]) * pixelsPerCm / float(thePort3D.viewH),
                                  (hi[1] - lo[1]) * pixelsPerCm / float(thePort3D.viewV));
    EXPECT_GT(across, 0.6f) << "the face and its rulers span " << across << " of the view";
    EXPECT_LT(across, 1.0f);
    // Given again while the result view is shown: it is left, nothing is probed.
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), kCommandNotHandled);
    EXPECT_EQ(View & kViewResult, 0);
    EXPECT_EQ(ProbeLastCount(), 0);
    // A table object answers at once.
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(kKindObjt, 1), 0);
    actO[1] = table;
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), 0);
    EXPECT_EQ(View & kViewResult, 0);
}

TEST_F(ProbeTest, TheResultViewOfAWideFaceKeepsItsRulerLabelsInTheView) {
    // A face far wider than high fills the view's width: the labels of the ruler's vertical arm,
    // left of it, stay inside the view.
    const int32_t f = GridFace(0, 20, 2);
    BuildGrids();
    SelectFace(f);
    const Rect frame = FrameLookingDown();
    list_->clear();
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), kCommandNotHandled);
    ASSERT_NE(View & kViewResult, 0);
    int texts = 0;
    for (const platform::DrawOp &op : list_->ops()) {
        if (op.kind != platform::OpKind::DrawText) continue;
        ++texts;
        EXPECT_GE(op.i[0], frame.left) << "\"" << op.text << "\" starts left of the view";
    }
    EXPECT_GT(texts, 2);
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), kCommandNotHandled);
}

// The result command from the menu: the result view opens, two clicks pick a rectangle whose
// table reaches the clipboard, Esc leaves the result view.
TEST_F(ProbeTest, TheMenuCommandProbesTheCellsTheClicksFrame) {
    const std::vector<Point> at = LitGridInTheWindow({P(150, 50), P(350, 150)});
    ASSERT_FALSE(HasFailure());
    const Point a = at[0], b = at[1];
    platform::setClipboardText("");

    platform::inject::clickInView(a.h, a.v);
    platform::inject::clickInView(b.h, b.v);
    platform::inject::key(27);
    platform::enableMenuCommand(platform::fourCharCode("IRSU"), true);
    ASSERT_TRUE(platform::injectMenuCommand(platform::fourCharCode("IRSU")));
    EXPECT_STRNE(LastAlertKey(), "CmdNotYet");
    EXPECT_EQ(View & kViewResult, 0);
    EXPECT_EQ(ProbeLastCount(), 6) << a.h << "," << a.v << " " << b.h << "," << b.v << " R " << resultR[0]
                                   << " " << resultR[1] << " " << resultR[2] << " " << resultR[3];
    EXPECT_EQ(platform::clipboardText().rfind("\t18 lux\t12 lux\t24 lux\t", 0), 0u)
        << platform::clipboardText();
    platform::inject::reset();
    CloseWindows();
}

// A drag is a pick: the cells under the rectangle from the press to the release, at once; a second
// drag is a pick of its own, not the end of the first.
TEST_F(ProbeTest, ADragPicksTheCellsFromThePressToTheRelease) {
    const std::vector<Point> at = LitGridInTheWindow({P(150, 50), P(350, 150), P(50, 250), P(150, 250)});
    ASSERT_FALSE(HasFailure());
    const Point a = at[0], b = at[1], c = at[2], e = at[3];
    platform::enableMenuCommand(platform::fourCharCode("IRSU"), true);

    // One drag over columns 2 to 4 of rows 1 and 2. (A second Esc, left over once the first has
    // left the result view and then dropped, ends a probe that took the drag for the first click
    // of two.)
    platform::setClipboardText("");
    platform::inject::dragInView(a.h, a.v, b.h, b.v);
    platform::inject::key(27);
    platform::inject::key(27);
    ASSERT_TRUE(platform::injectMenuCommand(platform::fourCharCode("IRSU")));
    platform::inject::reset();
    platform::clearMainEvents();
    EXPECT_EQ(View & kViewResult, 0);
    EXPECT_EQ(ProbeLastCount(), 6);
    EXPECT_EQ(platform::clipboardText().rfind("\t18 lux\t12 lux\t24 lux\t", 0), 0u)
        << platform::clipboardText();

    // Two drags: the second picks columns 1 and 2 of row 3 alone.
    platform::inject::dragInView(a.h, a.v, b.h, b.v);
    platform::inject::dragInView(c.h, c.v, e.h, e.v);
    platform::inject::key(27);
    platform::inject::key(27);
    ASSERT_TRUE(platform::injectMenuCommand(platform::fourCharCode("IRSU")));
    EXPECT_EQ(ProbeLastCount(), 2);
    EXPECT_EQ(resultR[0], 1);
    EXPECT_EQ(resultR[1], 3);
    EXPECT_EQ(resultR[2], 2);
    EXPECT_EQ(resultR[3], 3);
    platform::inject::reset();
    CloseWindows();
}

// Turned to its other side, the result view of a face shows it mirrored, framed again: the face
// and the labels of its ruler, whose upright arm now stands right of it, lie in the view.
TEST_F(ProbeTest, TurnedOverTheResultViewKeepsTheFaceAndItsRulerLabelsInTheView) {
    const int32_t f = GridFace(0, 20, 2);
    BuildGrids();
    Light(f, [](int32_t, int32_t) { return 100.0f; });
    SelectFace(f);
    const Rect frame = FrameLookingDown();
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), kCommandNotHandled);
    ASSERT_NE(View & kViewResult, 0);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn == 0 ? "the lower side" : "the upper side again");
        list_->clear();
        AppCommandHandler(platform::fourCharCode("ISDE"), 0, 0);
        EXPECT_EQ((View & kViewOtherSide) != 0, turn == 0);
        ASSERT_NE(View & kViewResult, 0);
        // The face's corners on the screen.
        const Point p0 = ResultViewPoint(0.0f, 0.0f), p1 = ResultViewPoint(2000.0f, 200.0f);
        for (const Point &p : {p0, p1}) {
            EXPECT_GE(p.h, frame.left);
            EXPECT_LE(p.h, frame.right);
        }
        // The upright arm's labels: the texts beside the face on the side of its x = 0 edge.
        const bool mirrored = turn == 0;
        EXPECT_EQ(p0.h > p1.h, mirrored);
        int texts = 0, beside = 0;
        for (const platform::DrawOp &op : list_->ops()) {
            if (op.kind != platform::OpKind::DrawText) continue;
            ++texts;
            EXPECT_GE(op.i[0], frame.left) << "\"" << op.text << "\" starts left of the view";
            EXPECT_LE(op.i[0] + list_->textWidth(op.text.c_str()), frame.right)
                << "\"" << op.text << "\" ends right of the view";
            if (mirrored ? op.i[0] > p0.h : op.i[0] < p0.h) ++beside;
        }
        EXPECT_GT(texts, 2);
        EXPECT_GE(beside, 2) << "the labels of the ruler's upright arm";
    }
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("IRSU"), 0, 0), kCommandNotHandled);
}

} // namespace
