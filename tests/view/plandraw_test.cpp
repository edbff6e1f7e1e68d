// The plan drawing of the selection: luminaire labels with their model letter and mirror copies,
// cable and dimension texts, labels moved off each other (also when a line is reached many times
// through groups), and the perimeters of objects, a cone of no height among them.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "platform/canvas.h"
#include "support/units.h"
#include "view/viewparts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class PlanDrawTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        PlanPort();
    }

    // Placements 1..n of one model, switched on and shown, aimed straight down.
    static void Luminaires(int n) {
        for (int k = 0; k < n; ++k) {
            const int32_t s = MakeSorg(0);
            Sorg[s].vis = 1;
            Sorg[s].on = 1;
        }
    }

    std::vector<std::string> Draw() {
        list.clear();
        platform::CurrentCanvasScope scope(list);
        ProjectElements(bounds);
        return Texts(list);
    }

    // The pen positions at which each text was drawn.
    std::vector<Point> TextPlaces() const {
        std::vector<Point> out;
        for (const platform::DrawOp &op : list.ops())
            if (op.kind == platform::OpKind::DrawText)
                out.push_back(Point{static_cast<int16_t>(op.i[1]), static_cast<int16_t>(op.i[0])});
        return out;
    }

    platform::DisplayList list{Rect{0, 0, 400, 600}};
    Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
};

TEST_F(PlanDrawTest, LuminaireAndItsMirrorCopiesAreLabelledWithTheModelLetter) {
    Luminaires(12);
    Sorg[12].sym = 3;
    Select(kKindSorg, {12});
    EXPECT_EQ(Draw(), (std::vector<std::string>{"12A", "12Ax", "12Ay", "12Ao"}));
    // Position circles of the luminaire and its three copies.
    EXPECT_EQ(CountOps(list, platform::OpKind::FrameOval), 4u);
}

TEST_F(PlanDrawTest, StaleModelNumberNeverReadsBeyondTheTable) {
    Luminaires(2);
    // Numbers left over from a larger model: the drawing numbers the models afresh.
    Sorg[1].free1 = 40;
    Sorg[2].free1 = 7;
    Select(kKindSorg, {2, 1});
    EXPECT_EQ(Draw(), (std::vector<std::string>{"2A", "1A"}));
}

TEST_F(PlanDrawTest, SwitchedOffLuminaireOnlyWhenAsked) {
    Luminaires(1);
    Sorg[1].on = 0;
    Select(kKindSorg, {1});
    EXPECT_TRUE(Draw().empty());
    ProjectSorgOFF = 1;
    EXPECT_EQ(Draw(), std::vector<std::string>{"1A"});
}

TEST_F(PlanDrawTest, CableLabelAndDimensionLengthInTheDisplayedUnit) {
    for (int k = 0; k < 7; ++k)
        MakeLine(Pt(0, 10.0f * k, 0), Pt(100, 10.0f * k, 0));
    Lin_[7].type = kLineTypeCable;
    Lin_[7].col = -3;
    Select(kKindLine, {7});
    EXPECT_EQ(Draw(), std::vector<std::string>{"7/3"});
    // Drawn in palette entry 2 in the colour drawing.
    EXPECT_EQ(SegmentsIn(list, PaletR[2]).size(), 1u);

    struct Case {
        float length;
        int16_t imperial;
        const char *text;
    };
    const Case cases[] = {{250, 0, "250"}, {250.5f, 0, "250.50"}, {100, 1, "39.37"}};
    for (const Case &c : cases) {
        SetActiveUnit(c.imperial);
        // Seen end-on in the plan: the true 3D length all the same.
        const int32_t l = MakeLine(Pt(0, 0, 0), Pt(0, 0, c.length), 0, kLineTypeDimension);
        ClearSelection();
        Select(kKindLine, {l});
        EXPECT_EQ(Draw(), std::vector<std::string>{c.text}) << c.length;
    }
}

TEST_F(PlanDrawTest, LabelsReachedManyTimesThroughGroupsMoveDownOneTextSizeEach) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    Lin_[l].type = kLineTypeCable;
    Lin_[l].col = 1;
    Select(kKindLine, {l});
    // Many more labels than one per line: the label list grows with them.
    constexpr int kGroups = 8;
    for (int g = 0; g < kGroups; ++g)
        Select(kKindGrup, {MakeGroup({{kKindLine, l}})});
    EXPECT_EQ(Draw().size(), static_cast<std::size_t>(kGroups + 1));
    const std::vector<Point> at = TextPlaces();
    ASSERT_EQ(at.size(), static_cast<std::size_t>(kGroups + 1));
    for (std::size_t k = 1; k < at.size(); ++k) {
        EXPECT_EQ(at[k].h, at[0].h);
        EXPECT_EQ(at[k].v - at[0].v, static_cast<int>(k) * mapTxSize) << k;
    }
}

TEST_F(PlanDrawTest, ObjectPerimetersGrowTheBounds) {
    struct Case {
        int32_t type;
        float sizeZ, Rx, Rd, Axy;
        int32_t nxy, nz, g0;
        Point3D max; // bounds reached; FLT_MAX lows mean nothing was drawn
    };
    const Case cases[] = {
        {kObjtAnnulus, 0, 200, 0, 90, 0, 0, 0, {200, 200, 0}},
        // A cone of no height: its slant length is |Rx|, not 0 / 0.
        {kObjtCone, 0, 200, 100, 90, 0, 0, 0, {300, 300, 0}},
        {kObjtCone, 150, 200, 100, 90, 0, 0, 0, {350, 350, 0}},
        {kObjtBarrel, 0, 0, 0, 0, 12, 4, 25, {300, 100, 0}},
        {kObjtCross2, 0, 0, 0, 0, 6, 4, 50, {200, 100, 0}},
        // Too few subdivisions: nothing to show.
        {kObjtCross2, 0, 0, 0, 0, 2, 4, 50, {-FLT_MAX, -FLT_MAX, 0}},
        {kObjtBox, 0, 0, 0, 0, 0, 0, 0, {-FLT_MAX, -FLT_MAX, 0}},
    };
    for (const Case &c : cases) {
        const int32_t o = MakeObjt(0, 0, c.type);
        OBJT &r = Objt[o];
        r.sizeZ = c.sizeZ, r.Rx = c.Rx, r.Rd = c.Rd, r.Axy = c.Axy;
        r.nxy = c.nxy, r.nz = c.nz, r.g0 = c.g0;
        Point3D b[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
        const Sys3D frame = World;
        platform::DisplayList l(Rect{0, 0, 400, 600});
        {
            platform::CurrentCanvasScope scope(l);
            DrawPerimeter(kKindObjt, o, 0, b, &frame);
        }
        EXPECT_NEAR(b[1].x, c.max.x, 1e-3) << "type " << c.type;
        EXPECT_NEAR(b[1].y, c.max.y, 1e-3) << "type " << c.type;
    }
}

TEST_F(PlanDrawTest, ArcAnglesFollowTheSideAndTheTurn) {
    const int32_t o = MakeObjt(0, 0, kObjtAnnulus);
    Objt[o].Rx = 200;
    Objt[o].Axy = 90;
    struct Case {
        int32_t view, side, start;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, -90}, {kViewQuarterTurn, 0, -90}, {kViewQuarterTurn, 1, 180}};
    for (const Case &c : cases) {
        View = c.view;
        Point3D b[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
        const Sys3D frame = World;
        platform::DisplayList l(Rect{0, 0, 400, 600});
        {
            platform::CurrentCanvasScope scope(l);
            DrawPerimeter(kKindObjt, o, c.side, b, &frame);
        }
        std::vector<const platform::DrawOp *> arcs;
        for (const platform::DrawOp &op : l.ops())
            if (op.kind == platform::OpKind::FrameArc) arcs.push_back(&op);
        ASSERT_EQ(arcs.size(), 2u);
        // The outer arc, radius 200 about the origin at pixel (300, 200).
        EXPECT_EQ(arcs[1]->i[0], c.start);
        EXPECT_EQ(arcs[1]->i[1], 90);
        EXPECT_EQ(arcs[1]->rect.left, 100);
        EXPECT_EQ(arcs[1]->rect.right, 500);
    }
}

TEST_F(PlanDrawTest, VectorPlanLabelsLuminairesAsThePixelPlanDoes) {
    Luminaires(12);
    Sorg[12].sym = 3;
    Select(kKindSorg, {12});
    const std::vector<std::string> pixel = Draw();
    list.clear();
    Point3D b[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
    qzProjectElements(list, b);
    EXPECT_EQ(Texts(list), pixel);
    EXPECT_EQ(CountOps(list, platform::OpKind::DrawText), 0u);
    EXPECT_EQ(b[0].x, bounds[0].x);
    EXPECT_EQ(b[1].y, bounds[1].y);
    // The state of the page is as it was.
    EXPECT_EQ(CountOps(list, platform::OpKind::Save), CountOps(list, platform::OpKind::Restore));
}

TEST_F(PlanDrawTest, VectorFacePerimeterIsOneClosedWidePath) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].ucs = World;
    EnumElements = kEnumFaces;
    Select(kKindFace, {f});
    platform::DisplayList pixel(Rect{0, 0, 400, 600});
    {
        platform::CurrentCanvasScope scope(pixel);
        ProjectElements(bounds);
    }
    Point3D b[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
    qzProjectElements(list, b);
    EXPECT_EQ(CountOps(list, platform::OpKind::ClosePath), 1u);
    EXPECT_EQ(CountOps(list, platform::OpKind::StrokePath), 1u);
    EXPECT_EQ(Texts(list), Texts(pixel));
    // The outline's corners are the pixel polygon's.
    std::vector<Point> poly;
    for (const platform::DrawOp &op : pixel.ops())
        if (op.kind == platform::OpKind::FramePoly) poly = op.points;
    std::vector<Point> path;
    double width = 0;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::LineWidth) width = op.f[0];
        if (op.kind == platform::OpKind::PathMoveTo || op.kind == platform::OpKind::PathLineTo)
            path.push_back(Point{static_cast<int16_t>(op.f[1]), static_cast<int16_t>(op.f[0])});
        if (op.kind == platform::OpKind::StrokePath) {
            EXPECT_EQ(width, 1.5);
        }
    }
    ASSERT_EQ(poly.size(), path.size() + 1);
    for (std::size_t k = 0; k < path.size(); ++k) {
        EXPECT_EQ(path[k].h, poly[k].h) << k;
        EXPECT_EQ(path[k].v, poly[k].v) << k;
    }
}

TEST_F(PlanDrawTest, VectorArcsRunWhereThePixelArcsRun) {
    const int32_t o = MakeObjt(0, 0, kObjtAnnulus);
    Objt[o].Rx = 200;
    Objt[o].Axy = 90;
    // The quarter arc of radius 200 about pixel (300, 200): its two ends on screen.
    struct Case {
        int32_t view, side;
        std::pair<double, double> from, to;
    };
    const Case cases[] = {
        {0, 0, {500, 200}, {300, 0}},
        {0, 1, {100, 200}, {300, 0}},
        {kViewQuarterTurn, 0, {300, 0}, {100, 200}},
        {kViewQuarterTurn, 1, {300, 400}, {100, 200}},
    };
    for (const Case &c : cases) {
        View = c.view;
        Point3D b[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
        const Sys3D frame = World;
        list.clear();
        qzDrawPerimeter(list, kKindObjt, o, c.side, b, &frame);
        // Two radial lines and the outer arc only (no inner radius).
        ASSERT_EQ(CountOps(list, platform::OpKind::StrokePath), 3u);
        std::vector<std::pair<double, double>> arc;
        for (const platform::DrawOp &op : list.ops()) {
            if (op.kind == platform::OpKind::PathMoveTo) arc.clear();
            if (op.kind == platform::OpKind::PathMoveTo || op.kind == platform::OpKind::PathLineTo)
                arc.emplace_back(op.f[0], op.f[1]);
        }
        ASSERT_GE(arc.size(), 2u);
        EXPECT_NEAR(arc.front().first, c.from.first, 1e-3) << c.view << " " << c.side;
        EXPECT_NEAR(arc.front().second, c.from.second, 1e-3) << c.view << " " << c.side;
        EXPECT_NEAR(arc.back().first, c.to.first, 1e-3) << c.view << " " << c.side;
        EXPECT_NEAR(arc.back().second, c.to.second, 1e-3) << c.view << " " << c.side;
    }
}

} // namespace
