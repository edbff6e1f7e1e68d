// The result overlay: its layers in order, and the tunnel diagram standing alone.
#include "results/resultview.h"

#include "resultview_fixture.h"

#include "platform/localized.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "results/resultpicture.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

class ResultOverlayTest : public ResultViewTest {};

TEST_F(ResultOverlayTest, CellsThenIsolinesThenTheLegendText) {
    const int32_t f = GridFace(1, 20, 20, 10);
    BuildGrids();
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 20; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(10.0f * static_cast<float>(c));
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
    ModeMap[kModeMapLabels] = 0;
    curveNume = 2;
    curveMin = 50;
    curveMax = 150;
    CurvSpPts = 1;
    EXPECT_EQ(IResult2Pict(1, f, 0), 0);
    // The order of the layers is the order of their first drawing.
    std::size_t firstCell = 0, firstCurve = 0, legend = 0, k = 0;
    for (const platform::DrawOp &op : list_->ops()) {
        ++k;
        if (op.kind == platform::OpKind::PaintPoly && !firstCell) firstCell = k;
        if (op.kind == platform::OpKind::FramePoly && !firstCurve) firstCurve = k;
        if (op.kind == platform::OpKind::DrawText &&
            op.text.rfind(platform::localizedString("VidLab4"), 0) == 0)
            legend = k;
    }
    EXPECT_GT(firstCell, 0u);
    EXPECT_GT(firstCurve, firstCell);
    EXPECT_GT(legend, firstCurve);
}

TEST_F(ResultOverlayTest, TheTunnelDiagramStandsAlone) {
    const int32_t f = GridFace(1, 4, 4, 10);
    BuildGrids();
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyTunnel;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 0u);

    // The tunnel bit without the isolines on: the ordinary overlay, no isolines: the cells, the
    // face's perimeter, and as texts the ruler's labels (0, 20, 40 up the side, 0 and 30 along
    // the top, where the labels keep a gap between them), the scale text and the three legend texts.
    list_->clear();
    ModeMap[kModeMapIsolines] = kQtyTunnel;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 16u);
    EXPECT_EQ(Count(platform::OpKind::FramePoly), 1u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 9u);
}

TEST_F(ResultOverlayTest, WithEveryLayerOffOnlyThePlanLayersAndTheLegendTextAreDrawn) {
    const int32_t f = GridFace(1, 4, 4, 10);
    BuildGrids();
    SelectFace(f);
    ModeMap[kModeMapColour] = ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    EXPECT_EQ(Count(platform::OpKind::PaintRegion), 0u);
    // The ruler's five labels, the scale text and the three legend texts.
    EXPECT_EQ(Count(platform::OpKind::DrawText), 9u);
}

TEST_F(ResultOverlayTest, ThePictureShowsEachCellInItsFalseColour) {
    const int32_t f = GridFace(1, 4, 4, 50);
    BuildGrids();
    Saturation = 400.0f;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(100.0f * static_cast<float>(r));
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    platform::RasterCanvas raster(300, 300);
    {
        platform::CurrentCanvasScope scope(raster);
        IResult2Pict(1, f, 0);
    }
    // Each row of cells, one pixel a centimetre, above where the false-colour legend lies (in
    // this port the drawing's lowest y is its top edge, and the legend starts below that line).
    for (int r = 1; r <= 4; ++r) {
        const RGBColor expected = spectreC[static_cast<std::size_t>(IndexFalseColor(1, Cell(f, r, 1), 0))];
        const RGBColor seen = raster.pixel(25, 50 * r - 42);
        EXPECT_EQ(seen.red >> 8, expected.red >> 8) << "row " << r;
        EXPECT_EQ(seen.green >> 8, expected.green >> 8) << "row " << r;
        EXPECT_EQ(seen.blue >> 8, expected.blue >> 8) << "row " << r;
    }
}

TEST_F(ResultOverlayTest, TheVectorTwinDrawsTheSameLayersAsPaths) {
    const int32_t f = GridFace(1, 10, 10, 10);
    BuildGrids();
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(10.0f * static_cast<float>(c));
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
    ModeMap[kModeMapLabels] = 0;
    curveNume = 1;
    curveMin = curveMax = 55;
    CurvSpPts = 1;
    qzIResult2Pict(*list_, 1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::FillPath), 100u);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 0u);
    EXPECT_EQ(Count(platform::OpKind::LineTo), 0u);
    // Strokes: the isoline, the face's perimeter, the ruler line and one mark per ruler label.
    // Texts: the level's label, the ruler labels, the scale text and the three of the legend line.
    const std::size_t strokes = Count(platform::OpKind::StrokePath);
    ASSERT_GT(strokes, 3u);
    EXPECT_EQ(Count(platform::OpKind::ShowText), 1 + (strokes - 3) + 1 + 3);
    bool scale = false;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::ShowText &&
            op.text.rfind("n." + std::to_string(f) + "-sc.1:", 0) == 0)
            scale = true;
    EXPECT_TRUE(scale);
}

// The result picture of a face three times as wide as it is high, framed in windows of several
// shapes: the map takes the room of the window's tighter side (its drawing, with the ruler and the
// text lines below, as large as the window allows), and the scale it states is the size it has on
// screen: the drawing scale 1:1 puts 41.11 pixels on a centimetre, so at 1:N a face of 600 cm is
// 600 x 41.11 / N pixels wide.
TEST_F(ResultOverlayTest, AFramedNonSquareFaceFillsItsWindowAtTheScaleItStates) {
    const int32_t f = GridFace(0, 6, 2, 100);
    // The outline 600 x 200 cm over the grid's 6 x 2 cells.
    FACE &face = Face[f];
    face.vertices[0] = 4;
    face.vertices[1] = static_cast<uint16_t>(Pt(0, 0, 0));
    face.vertices[2] = static_cast<uint16_t>(Pt(600, 0, 0));
    face.vertices[3] = static_cast<uint16_t>(Pt(600, 200, 0));
    face.vertices[4] = static_cast<uint16_t>(Pt(0, 200, 0));
    BuildGrids();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 6; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(100.0f * static_cast<float>(r + c));
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    View = kViewResult;
    // width x height: wide and low windows (the height limits), a tall one (the width limits).
    const int sizes[][2] = {{1000, 320}, {1200, 500}, {500, 900}};
    for (const auto &size : sizes) {
        const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        const Rect frame{0, 0, static_cast<int16_t>(size[1]), static_cast<int16_t>(size[0])};
        InitGraf3D(&thePort3D0, &frame);
        thePort3D0.sys = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0};
        ASSERT_TRUE(FrameResultPort()) << where;
        platform::DisplayList list(frame);
        {
            platform::CurrentCanvasScope scope(list);
            IResult2Pict(1, f, 0);
        }
        // The map: the extent of its painted cells.
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        double n = 0;
        for (const platform::DrawOp &op : list.ops()) {
            if (op.kind == platform::OpKind::PaintPoly)
                for (const Point &p : op.points) {
                    left = std::min<int>(left, p.h);
                    right = std::max<int>(right, p.h);
                    top = std::min<int>(top, p.v);
                    bottom = std::max<int>(bottom, p.v);
                }
            const std::string mark = "-sc.1:";
            if (op.kind == platform::OpKind::DrawText && op.text.find(mark) != std::string::npos)
                n = std::stod(op.text.substr(op.text.find(mark) + mark.size()));
        }
        ASSERT_GT(n, 0) << where;
        const double width = right - left, height = bottom - top;
        // Three times as wide as high, and as wide as the scale says.
        EXPECT_NEAR(width / height, 3.0, 0.05) << where;
        // Beside the rulers, the scale and the legend, the map spans more than half of the window
        // along its tighter side.
        EXPECT_GT(std::max(width / size[0], height / size[1]), 0.5) << where << ": 1:" << n;
        EXPECT_NEAR(width, 600.0 * 41.11 / n, 0.01 * width + 2) << where;
    }
}

// The value labels are kept within the face shown, the selected one, whatever the faces before
// it: face 2's 4 x 4 cells of 50 cm (50 pixels) each get their label, though face 1 is a 10 cm
// square in which no label would fit.
TEST_F(ResultOverlayTest, TheLabelsOfTheSelectedFaceStayWithinThatFace) {
    GridFace(1, 1, 1, 10);
    const int32_t f = GridFace(1, 4, 4, 50);
    BuildGrids();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(123.0f);
    SelectFace(f);
    ModeMap[kModeMapColour] = ModeMap[kModeMapIsolines] = 0;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    IResult2Pict(1, f, 0);
    int labels = 0;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText && op.text == "123") {
            ++labels;
            EXPECT_GE(op.i[0], 0);
            EXPECT_LE(op.i[0] + list_->textWidth(op.text.c_str()), 200);
        }
    EXPECT_EQ(labels, 16);
}

// Every text of the result view framed in windows of several shapes (the vertical ruler's labels,
// the cell values of the first column, the scale and legend texts) lies wholly inside the view,
// seen from either side (from the other side the ruler stands right of the drawing).
TEST_F(ResultOverlayTest, AFramedViewKeepsEveryTextInside) {
    const int32_t f = GridFace(0, 6, 5, 100);
    BuildGrids();
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 6; ++c) {
            At(Lux0, Cell(f, r, c)) = Grey(300.0f + 10.0f * static_cast<float>(r * c));
            At(Lux0, Down(Cell(f, r, c))) = Grey(300.0f + 10.0f * static_cast<float>(r * c));
        }
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = 0;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    // width x height of the view, pixels: tall, square and wide windows.
    const int sizes[][2] = {{500, 700}, {420, 420}, {900, 500}, {700, 1000}};
    for (const int side : {0, 1}) {
        View = kViewResult | (side ? kViewOtherSide : 0);
        for (const auto &size : sizes) {
            const Rect frame{0, 0, static_cast<int16_t>(size[1]), static_cast<int16_t>(size[0])};
            InitGraf3D(&thePort3D0, &frame);
            // The plan orientation the view gives its plan port: plane y upwards, plane x to the
            // right (to the left from the other side).
            const float x = side ? -1.0f : 1.0f;
            thePort3D0.sys = Sys3D{x, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0};
            ASSERT_TRUE(FrameResultPort());
            platform::DisplayList list(frame);
            {
                platform::CurrentCanvasScope scope(list);
                IResult2Pict(1, f, side);
            }
            int texts = 0;
            for (const platform::DrawOp &op : list.ops()) {
                if (op.kind != platform::OpKind::DrawText) continue;
                ++texts;
                const int left = op.i[0], right = op.i[0] + list.textWidth(op.text.c_str());
                const std::string where = "\"" + op.text + "\" in " + std::to_string(size[0]) + "x" +
                                          std::to_string(size[1]) + (side ? " from the other side" : "");
                EXPECT_GE(left, 0) << where;
                EXPECT_LE(right, size[0]) << where;
                EXPECT_GE(op.i[1], 0) << where;
                EXPECT_LE(op.i[1], size[1]) << where;
            }
            EXPECT_GT(texts, 30) << size[0] << "x" << size[1];
        }
    }
}

} // namespace
