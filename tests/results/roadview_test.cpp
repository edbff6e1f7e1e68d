// The result view of a road face, framed in windows of several shapes: the road wizard's face,
// whose outer rows of cells run past the face's long edges, with colours, isolines and values
// shown. Every text stays inside the view, no text is written over another (the scale text and the
// legend under the drawing included), the values of the outer rows stand on the face, and the
// labels of the top ruler keep a visible gap between them.
#include "results/resultview.h"

#include "resultview_fixture.h"
#include "../wizards/road_fixture.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "platform/fonts.h"
#include "results/labelplacement.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "results/resultpicture.h"
#include "shell/globals.h"
#include "wizards/roadbuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One text of a drawing: its box (pixels, y downward), its baseline and its text size.
struct DrawnText {
    TextBox box;
    int baseline = 0;
    int size = 0;
    std::string text;
};

// The texts of a pixel drawing recorded in list, each measured in the font in force when drawn.
std::vector<DrawnText> textsOf(const platform::DisplayList &list, platform::FontSpec font) {
    std::vector<DrawnText> out;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::TextFont) font.font = static_cast<int16_t>(op.i[0]);
        if (op.kind == platform::OpKind::TextSize) font.size = static_cast<int16_t>(op.i[0]);
        if (op.kind == platform::OpKind::TextFace) font.style = static_cast<uint8_t>(op.i[0]);
        if (op.kind != platform::OpKind::DrawText) continue;
        const platform::FontMetrics m = platform::fontMetrics(font);
        const double left = op.i[0], width = platform::textWidth(font, op.text.c_str());
        out.push_back(
            DrawnText{TextBox{left, double(op.i[1]) - m.ascent, left + width, double(op.i[1]) + m.descent},
                      op.i[1], font.size, op.text});
    }
    return out;
}

// The texts of a vector drawing recorded in list, each measured in the path font in force.
std::vector<DrawnText> vectorTextsOf(const platform::DisplayList &list) {
    std::vector<DrawnText> out;
    std::vector<platform::FontSpec> saved;
    platform::FontSpec font{};
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::Save) saved.push_back(font);
        if (op.kind == platform::OpKind::Restore && !saved.empty()) font = saved.back(), saved.pop_back();
        if (op.kind == platform::OpKind::PathFont)
            font = platform::FontSpec{static_cast<int16_t>(op.i[0]), static_cast<int16_t>(op.f[0]),
                                      static_cast<uint8_t>(op.i[1])};
        if (op.kind != platform::OpKind::ShowText) continue;
        const platform::FontMetrics m = platform::fontMetrics(font);
        const double left = op.f[0], baseline = op.f[1];
        out.push_back(
            DrawnText{TextBox{left, baseline - m.ascent, left + platform::textWidthF(font, op.text.c_str()),
                              baseline + m.descent},
                      static_cast<int>(baseline), font.size, op.text});
    }
    return out;
}

std::string describe(const DrawnText &t) {
    return "\"" + t.text + "\" at (" + std::to_string(int(t.box.left)) + ", " + std::to_string(t.baseline) +
           ")";
}

class RoadViewTest : public ResultViewTest {
protected:
    // Builds the road of the wizard with `lanes` lanes under `standard`, lays out its grids and
    // gives every cell a light that grows along and across the road, so that isolines cross it.
    void buildRoad(int32_t standard, int32_t lanes, int32_t layout) {
        ResetAllModelState();
        RDEF = TwoLaneTestRoad();
        RDEF.layout = layout;
        RDEF.standard = standard;
        RDEF.laneN = lanes;
        Road_PrepareFaceTemplate(RDEF);
        ASSERT_EQ(Road_BuildModel(&RDEF), kRoadBuilt);
        ASSERT_EQ(DimVectors(0), 1);
        NReflex = 1;
        const FACE &f = Face[1];
        for (int32_t r = 1; r <= f.rows; ++r)
            for (int32_t c = 1; c <= f.columns; ++c) {
                const int32_t i = f.offset + (r - 1) * f.columns + c;
                const float v = 1.0f + 0.4f * static_cast<float>(c) + 1.3f * static_cast<float>(r);
                At(Lux0, i) = Grey(v);
                At(Lux0, Down(i)) = Grey(v);
            }
        SelectFace(1);
        ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
        ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
        ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
        curveNume = 4;
        curveMin = 5;
        curveMax = 20;
        CurvSpPts = 1;
        Treshold = 0;
        Saturation = 25;
    }

    // The road's result view framed in a window of width x height and drawn (as pixels, or as
    // the vector page): its texts.
    std::vector<DrawnText> drawFramed(int width, int height, bool vector = false) {
        const Rect frame{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
        View = kViewResult;
        InitGraf3D(&thePort3D0, &frame);
        // The plan orientation the view gives its plan port: plane y upwards, plane x to the right.
        thePort3D0.sys = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0};
        EXPECT_TRUE(FrameResultPort());
        platform::DisplayList list(frame);
        const platform::FontSpec font = list.font();
        if (vector) {
            qzIResult2Pict(list, 1, 1, 0);
            return vectorTextsOf(list);
        }
        {
            platform::CurrentCanvasScope scope(list);
            IResult2Pict(1, 1, 0);
        }
        return textsOf(list, font);
    }

    // The face's outline on the screen as a box (the view shown through thePort3D).
    static TextBox faceOnScreen() {
        const FACE &f = Face[1];
        TextBox box{1e9, 1e9, -1e9, -1e9};
        for (int k = 1; k <= f.vertices[0]; ++k) {
            Point3D local;
            PtToLocal(&local, &PtWd[f.vertices[k]], &f.ucs);
            const Point2Df p = ResultViewPointF(local.x, local.y);
            box.left = std::min<double>(box.left, p.x), box.right = std::max<double>(box.right, p.x);
            box.top = std::min<double>(box.top, p.y), box.bottom = std::max<double>(box.bottom, p.y);
        }
        return box;
    }
};

// The roads: the wizard's standard road, one of narrow rows (standard 1), and one whose outer rows
// reach furthest past the face's edges (standard 2, the row on the other side of the road).
struct RoadCase {
    int32_t standard, lanes, layout;
};
constexpr RoadCase kRoads[] = {{0, 2, 0}, {1, 2, 0}, {2, 2, 1}, {3, 4, 2}};
// width x height of the view, pixels: tall, square, wide and very wide windows.
constexpr int kSizes[][2] = {{500, 700}, {420, 420}, {900, 600}, {1000, 700}, {1200, 400}};

// Every text lies inside the view, no two texts share a pixel (the outer rows' values and the
// isolines' labels keep off the scale text and the legend under the drawing), on the screen and on
// the vector page alike; on the screen the values and level labels (the texts of the label size)
// stand on the face, the outer rows' as well.
TEST_F(RoadViewTest, EveryTextInsideTheViewAndNoneOverAnother) {
    for (const bool vector : {false, true})
        for (const RoadCase &road : kRoads)
            for (const auto &size : kSizes) {
                buildRoad(road.standard, road.lanes, road.layout);
                SCOPED_TRACE(std::string(vector ? "vector page: " : "") + "road of standard " +
                             std::to_string(road.standard) + ", layout " + std::to_string(road.layout) +
                             " in " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
                const std::vector<DrawnText> texts = drawFramed(size[0], size[1], vector);
                ASSERT_GT(texts.size(), 30u);
                const TextBox face = faceOnScreen();
                int values = 0;
                for (std::size_t a = 0; a < texts.size(); ++a) {
                    const DrawnText &t = texts[a];
                    EXPECT_GE(t.box.left, 0) << describe(t);
                    EXPECT_LE(t.box.right, size[0]) << describe(t);
                    EXPECT_GE(t.box.top, 0) << describe(t);
                    EXPECT_LE(t.box.bottom, size[1]) << describe(t);
                    if (!vector && t.size == mapTxSize) {
                        ++values;
                        EXPECT_GE(t.box.left, face.left - 1) << describe(t) << " left of the face";
                        EXPECT_LE(t.box.right, face.right + 1) << describe(t) << " right of the face";
                        EXPECT_GE(t.box.top, face.top - 1) << describe(t) << " above the face";
                        EXPECT_LE(t.box.bottom, face.bottom + 1) << describe(t) << " below the face";
                    }
                    for (std::size_t b = a + 1; b < texts.size(); ++b)
                        EXPECT_FALSE(TextBoxesIntersect(t.box, texts[b].box))
                            << describe(t) << " and " << describe(texts[b]) << " overlap";
                }
                if (!vector) {
                    EXPECT_GT(values, 10);
                }
            }
}

// The values of the outer rows of cells, whose centres lie beyond the face's long edges, are
// written on the part of their cells that the face shows, so the first and the last row of cells
// that the view paints both carry values (the view in a window wide enough to label every row).
TEST_F(RoadViewTest, TheOuterRowsCarryTheirValuesOnTheFace) {
    for (const RoadCase &road : kRoads) {
        buildRoad(road.standard, road.lanes, road.layout);
        SCOPED_TRACE("road of standard " + std::to_string(road.standard));
        const std::vector<DrawnText> texts = drawFramed(1600, 900);
        const TextBox face = faceOnScreen();
        // The value labels nearest to the face's top and bottom edges.
        double highest = 1e9, lowest = -1e9;
        for (const DrawnText &t : texts)
            if (t.size == mapTxSize)
                highest = std::min(highest, t.box.top), lowest = std::max(lowest, t.box.bottom);
        // A row of cells is at most this many pixels high in this window.
        int32_t cs = 0, rs = 0;
        ASSERT_TRUE(FaceGridSteps(Face[1], &cs, &rs));
        const double row = ResultViewPointF(0, 0).y - ResultViewPointF(0, static_cast<float>(rs)).y;
        EXPECT_GE(highest, face.top - 1);
        EXPECT_LT(highest, face.top + std::abs(row));
        EXPECT_LE(lowest, face.bottom + 1);
        EXPECT_GT(lowest, face.bottom - std::abs(row));
    }
}

// The top ruler's labels ("-1300", "-1200" ...) stand apart with a visible gap, at every scale
// the window's width gives the road (ticks a label's width apart are where they would touch).
TEST_F(RoadViewTest, TheTopRulerLabelsKeepAVisibleGap) {
    buildRoad(0, 2, 0);
    for (int width = 500; width <= 1500; width += 10) {
        SCOPED_TRACE(std::to_string(width) + "x600");
        const std::vector<DrawnText> texts = drawFramed(width, 600);
        // The top ruler's labels: the texts of the view's text size on the highest baseline.
        int top = 1 << 30;
        for (const DrawnText &t : texts)
            if (t.size == myTxSize) top = std::min(top, t.baseline);
        std::vector<DrawnText> ruler;
        for (const DrawnText &t : texts)
            if (t.size == myTxSize && t.baseline == top) ruler.push_back(t);
        ASSERT_GE(ruler.size(), 4u);
        std::sort(ruler.begin(), ruler.end(),
                  [](const DrawnText &a, const DrawnText &b) { return a.box.left < b.box.left; });
        for (std::size_t k = 1; k < ruler.size(); ++k)
            EXPECT_GE(ruler[k].box.left - ruler[k - 1].box.right, 3.0)
                << describe(ruler[k - 1]) << " and " << describe(ruler[k]);
    }
}

} // namespace
