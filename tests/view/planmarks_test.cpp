// Marks of the plan drawing: the ruler's ticks and labels for the worked bounds (metric and
// imperial), the scale text, and the centroid markers of a face's calculation grid.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "platform/canvas.h"
#include "support/units.h"
#include "view/viewdraw.h"
#include "view/viewparts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PlanMarksTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        PlanPort();
    }
    platform::DisplayList list{Rect{0, 0, 400, 600}};
};

std::vector<std::string> Strings(std::initializer_list<int> values) {
    std::vector<std::string> out;
    for (int v : values)
        out.push_back(std::to_string(v));
    return out;
}

TEST_F(PlanMarksTest, RulerTicksEveryStepFromZeroOutward) {
    struct Case {
        int16_t imperial;
        Point3D bounds[2];
        std::vector<std::string> labels;
    };
    std::vector<std::string> metric = Strings({0, 50, 100, 150, 200, 250, 300, -50});
    for (const std::string &s : Strings({0, 50, 100, 150, 200, 250, 300, 350, 400, 450}))
        metric.push_back(s);
    std::vector<std::string> imperial = Strings({0, 20, 40, 60, 80, 100, 120, 140, -20});
    for (const std::string &s : Strings({0, 20, 40, 60, 80, 100, 120}))
        imperial.push_back(s);
    const Case cases[] = {
        {0, {{0, 0, 0}, {430, 270, 0}}, metric},
        {1, {{0, 0, 0}, {300, 300, 0}}, imperial},
    };
    for (const Case &c : cases) {
        SetActiveUnit(c.imperial);
        list.clear();
        {
            platform::CurrentCanvasScope scope(list);
            DrawRuler(0, c.bounds);
        }
        EXPECT_EQ(Texts(list), c.labels) << "imperial " << c.imperial;
    }

    // The metric ruler's lines: the vertical one 15 pixels left of x = -50 from y = -50 to 300,
    // then the horizontal one at y = 300 to x = 500.
    SetActiveUnit(0);
    list.clear();
    {
        platform::CurrentCanvasScope scope(list);
        DrawRuler(0, cases[0].bounds);
    }
    const std::vector<DrawnSegment> s = Segments(list);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[0].a.h, 235);
    EXPECT_EQ(s[0].a.v, 250);
    EXPECT_EQ(s[0].b.h, 235);
    EXPECT_EQ(s[0].b.v, -100);
    EXPECT_EQ(s[1].b.h, 800);
    EXPECT_EQ(s[1].b.v, -100);
}

TEST_F(PlanMarksTest, CloseTicksAreThinnedAndTheScaleMultipliesLabels) {
    // Half a pixel per centimetre: 25 cm steps lie 12.5 pixels apart on the vertical ruler, so
    // every second one is drawn.
    thePort3D.sys.XX = 0.5f;
    thePort3D.sys.YY = -0.5f;
    const Point3D bounds[2] = {{0, -40, 0}, {90, 90, 0}};
    GScale = 2;
    {
        platform::CurrentCanvasScope scope(list);
        DrawRuler(0, bounds);
    }
    const std::vector<std::string> texts = Texts(list);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(texts.begin(), texts.begin() + 4)),
              (std::vector<std::string>{"0", "100", "200", "-100"}));
}

TEST_F(PlanMarksTest, RulerOfAnEmptyDrawingIsNotDrawn) {
    const Point3D empty[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
    platform::CurrentCanvasScope scope(list);
    DrawRuler(0, empty);
    DrawScale(0, 0, empty, 1.0f);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(PlanMarksTest, ScaleTextNamesTheFaceAndTheScaleUnderTheDrawing) {
    thePort3D.zoom = 822.2f;
    Select(kKindFace, {12});
    const Point3D bounds[2] = {{0, 0, 0}, {430, 270, 0}};
    {
        platform::CurrentCanvasScope scope(list);
        DrawScale(0, 0, bounds, 1.0f);
    }
    ASSERT_EQ(Texts(list), std::vector<std::string>{"f#12-sc.1:50"});
    for (const platform::DrawOp &op : list.ops())
        if (op.kind == platform::OpKind::DrawText) {
            EXPECT_EQ(op.i[0], 300); // the drawing's left edge
            EXPECT_EQ(op.i[1], 200 + 2 * myTxSize);
        }
}

TEST_F(PlanMarksTest, CentroidMarkersOfAGridOfThreeRowsAndFourColumns) {
    const int32_t f = MakeSquareFace(0, 0, 400);
    FACE &face = Face[f];
    face.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    face.grid0 = face.grid1 = 100;
    face.limL = face.limT = 0;
    face.limR = 400;
    face.limB = 300;
    face.columns = 4;
    face.rows = 3;
    Select(kKindFace, {f});

    // Without the calculation-points bit nothing is drawn.
    {
        platform::CurrentCanvasScope scope(list);
        DrawCentroids();
    }
    EXPECT_EQ(list.size(), 0u);

    View = kViewOutlined;
    {
        platform::CurrentCanvasScope scope(list);
        DrawCentroids();
    }
    std::vector<Rect> markers;
    for (const platform::DrawOp &op : list.ops())
        if (op.kind == platform::OpKind::FrameOval) markers.push_back(op.rect);
    ASSERT_EQ(markers.size(), 12u);
    // The first cell's centre (50, 50) at pixel (350, 150).
    EXPECT_EQ(markers[0].left, 349);
    EXPECT_EQ(markers[0].top, 149);
    EXPECT_EQ(markers[0].right, 351);
    EXPECT_EQ(markers[0].bottom, 151);
    EXPECT_EQ(SegmentsIn(list, RGBColor{0, 0xFFFF, 0xFFFF}).size(), 7u);
    // The plan outline became the face's region.
    const platform::Region *r = platform::regionGet(face.rgn);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->contains(400, 100));
    EXPECT_FALSE(r->contains(250, 100));
}

// The path points of the list in order, and the index of each stroke among them.
std::vector<std::pair<double, double>> PathPoints(const platform::DisplayList &list) {
    std::vector<std::pair<double, double>> out;
    for (const platform::DrawOp &op : list.ops())
        if (op.kind == platform::OpKind::PathMoveTo || op.kind == platform::OpKind::PathLineTo)
            out.emplace_back(op.f[0], op.f[1]);
    return out;
}

TEST_F(PlanMarksTest, VectorRulerAndScaleAreTextsAndPathsWhereThePixelOnesStand) {
    const Point3D bounds[2] = {{0, 0, 0}, {430, 270, 0}};
    thePort3D.zoom = 822.2f;
    Select(kKindFace, {12});
    platform::DisplayList pixel(Rect{0, 0, 400, 600});
    {
        platform::CurrentCanvasScope scope(pixel);
        DrawRuler(0, bounds);
        DrawScale(0, 0, bounds, 1.0f);
    }
    qzDrawRuler(list, 0, bounds);
    qzDrawScale(list, 0, 0, bounds, 1.0f);
    // The same tick labels in the same order; the scale text without the element letter.
    std::vector<std::string> expected = Texts(pixel);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.back(), "f#12-sc.1:50");
    expected.back() = "n.12-sc.1:50";
    EXPECT_EQ(Texts(list), expected);
    EXPECT_EQ(CountOps(list, platform::OpKind::DrawText), 0u);
    EXPECT_EQ(CountOps(list, platform::OpKind::LineTo), 0u);

    // The ruler line is one path through the pixel ruler's corners; then one path per mark.
    const std::vector<std::pair<double, double>> p = PathPoints(list);
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0], std::make_pair(235.0, 250.0));
    EXPECT_EQ(p[1], std::make_pair(235.0, -100.0));
    EXPECT_EQ(p[2], std::make_pair(800.0, -100.0));
    // Marks: one stroke each, the same count as the pixel marks (the pixel list's lines less the
    // two ruler lines).
    EXPECT_EQ(CountOps(list, platform::OpKind::StrokePath), 1 + Segments(pixel).size() - 2);
    // The first vertical mark (tick 0 at pixel y 200) runs from 10 pixels left of the ruler.
    EXPECT_EQ(p[3], std::make_pair(230.0, 200.0));
    EXPECT_EQ(p[4], std::make_pair(240.0, 200.0));

    // Vertical labels end 20 pixels left of the x0' edge; the scale text starts at the drawing's
    // left edge, two text heights under it.
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const double h = m.ascent + m.descent;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind != platform::OpKind::ShowText) continue;
        if (op.text == "n.12-sc.1:50") {
            EXPECT_FLOAT_EQ(op.f[0], 300.0f);
            EXPECT_NEAR(op.f[1], 200.0 + 3.0 * h - m.descent, 1e-3);
        } else if (op.text == "300") {
            EXPECT_NEAR(op.f[0] + platform::textWidthF(kMiniSystemFont, "300"), 230.0, 1e-3);
            break;
        }
    }
}

TEST_F(PlanMarksTest, VectorCentroidMarkersAreCirclesAtTheCellCentres) {
    const int32_t f = MakeSquareFace(0, 0, 400);
    FACE &face = Face[f];
    face.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    face.grid0 = face.grid1 = 100;
    face.limL = face.limT = 0;
    face.limR = 400;
    face.limB = 300;
    face.columns = 4;
    face.rows = 3;
    Select(kKindFace, {f});
    qzDrawCentroids(list);
    EXPECT_EQ(list.size(), 0u);

    View = kViewOutlined;
    qzDrawCentroids(list);
    // Twelve circles of four curves each, then seven cell lines, all stroked.
    EXPECT_EQ(CountOps(list, platform::OpKind::PathCurveTo), 48u);
    EXPECT_EQ(CountOps(list, platform::OpKind::StrokePath), 12u + 7u);
    // The first circle's box has its corner at the first cell's centre, pixel (350, 150).
    const std::vector<std::pair<double, double>> p = PathPoints(list);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0], std::make_pair(353.0, 151.5));
    // The clip is given back.
    EXPECT_FALSE(list.clipping());
}

} // namespace
