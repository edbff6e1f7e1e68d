// The result overlay: its layers in order, and the tunnel diagram standing alone.
#include "results/resultview.h"

#include "resultview_fixture.h"

#include "platform/localized.h"
#include "results/cellcolour.h"
#include "results/modemap.h"

#include <gtest/gtest.h>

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
    // face's perimeter, and as texts the ruler's labels, the scale text and the three legend texts.
    list_->clear();
    ModeMap[kModeMapIsolines] = kQtyTunnel;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 16u);
    EXPECT_EQ(Count(platform::OpKind::FramePoly), 1u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 10u);
}

TEST_F(ResultOverlayTest, WithEveryLayerOffOnlyThePlanLayersAndTheLegendTextAreDrawn) {
    const int32_t f = GridFace(1, 4, 4, 10);
    BuildGrids();
    SelectFace(f);
    ModeMap[kModeMapColour] = ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    EXPECT_EQ(Count(platform::OpKind::PaintRegion), 0u);
    // The ruler's labels, the scale text and the three legend texts.
    EXPECT_EQ(Count(platform::OpKind::DrawText), 10u);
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

} // namespace
