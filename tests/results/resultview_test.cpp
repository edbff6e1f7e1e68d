// The result overlay: its layers in order, and the tunnel diagram standing alone.
#include "results/resultview.h"

#include "resultview_fixture.h"

#include "platform/localized.h"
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

    // The tunnel bit without the isolines on: the ordinary overlay, no isolines.
    list_->clear();
    ModeMap[kModeMapIsolines] = kQtyTunnel;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 16u);
    EXPECT_EQ(Count(platform::OpKind::FramePoly), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 3u);
}

TEST_F(ResultOverlayTest, WithEveryLayerOffOnlyTheLegendTextIsWritten) {
    const int32_t f = GridFace(1, 4, 4, 10);
    BuildGrids();
    SelectFace(f);
    ModeMap[kModeMapColour] = ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    IResult2Pict(1, f, 0);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    EXPECT_EQ(Count(platform::OpKind::PaintRegion), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 3u);
}

} // namespace
