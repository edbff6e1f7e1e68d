// The single-surface result view: a calculated grid drawn as a display list (its cells, their
// colours, the surface written to resultE and resultR, the bounds), Esc before and during the cells, the
// object layouts whose numbers would divide by zero, and the rings of a flat cone.
#include "results/surfaceview.h"

#include "resultview_fixture.h"

#include "platform/keyboard.h"
#include "results/cellcolour.h"
#include "results/resultdraw.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

class SurfaceViewTest : public ResultViewTest {
protected:
    Point3D bounds_[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
};

TEST_F(SurfaceViewTest, ACalculatedGridIsPaintedCellByCellInFalseColour) {
    GridFace(0, 2, 2);                       // another face before it: offsets do not start at 0
    const int32_t f = GridFace(1, 4, 3, 50); // 200 x 150 cm, 4 x 3 cells
    BuildGrids();
    Saturation = 1000.0f;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(100.0f * static_cast<float>(c));
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapLabels] = 0;
    ViewSing(bounds_);

    EXPECT_EQ(resultE[0], 1);
    EXPECT_EQ(resultE[1], f);
    EXPECT_EQ(resultE[2], 0);
    EXPECT_EQ(resultR[0], 1);
    EXPECT_EQ(resultR[1], 1);
    EXPECT_EQ(resultR[2], 4);
    EXPECT_EQ(resultR[3], 3);
    // The bounds are the outline's: the face spans 0..200 x 0..200 (a square of 4 cells).
    EXPECT_FLOAT_EQ(bounds_[0].x, 0.0f);
    EXPECT_FLOAT_EQ(bounds_[1].x, 200.0f);

    // Twelve cells, each its own polygon in the spectrum colour of its light, columns brighter
    // to the right.
    std::vector<RGBColor> colours;
    RGBColor fore{};
    for (const platform::DrawOp &op : list_->ops()) {
        if (op.kind == platform::OpKind::ForeColor)
            fore = RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])};
        if (op.kind == platform::OpKind::PaintPoly) colours.push_back(fore);
    }
    ASSERT_EQ(colours.size(), 12u);
    for (int c = 1; c <= 4; ++c) {
        const RGBColor expected = spectreC[static_cast<std::size_t>(IndexFalseColor(1, Cell(f, 1, c), 0))];
        EXPECT_EQ(colours[static_cast<std::size_t>(c - 1)].red, expected.red) << "column " << c;
        EXPECT_EQ(colours[static_cast<std::size_t>(c - 1)].blue, expected.blue) << "column " << c;
    }
    EXPECT_NE(IndexFalseColor(1, Cell(f, 1, 1), 0), IndexFalseColor(1, Cell(f, 1, 4), 0));
    // The first cell's polygon is its square in pixels (one pixel a centimetre).
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::PaintPoly) {
            ASSERT_EQ(op.points.size(), 4u);
            EXPECT_EQ(op.points[0].h, 0);
            EXPECT_EQ(op.points[0].v, 0);
            EXPECT_EQ(op.points[2].h, 50);
            EXPECT_EQ(op.points[2].v, 50);
            break;
        }
}

// A grid that runs past the face's outline (as a road's outer rows do): a cell the face shows in
// part has its value written at the centre of that part (the first row's in the middle of the 10 cm
// the face shows of it), and a cell the face only touches (the last column) has none.
TEST_F(SurfaceViewTest, AValueStandsOnThePartOfItsCellThatTheFaceShows) {
    SelectFace(OverrunGridFace([](int r, int c) { return 10.0f * static_cast<float>(10 * r + c); }));
    ModeMap[kModeMapColour] = 0;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    ViewSing(bounds_);
    // Each label centred on its point, its baseline 5 pixels below it (one pixel a centimetre).
    std::vector<std::pair<double, int>> centres;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText)
            centres.emplace_back(op.i[0] + list_->textWidth(op.text.c_str()) / 2.0, op.i[1] - 5);
    ASSERT_EQ(centres.size(), 20u); // four columns of five rows
    for (const auto &[x, y] : centres) {
        // Columns 1 to 4 at x 75, 125, 175, 225; rows at y 5 (the middle of 0..10), 35, 85 ...
        const double column = (x - 25.0) / 50.0;
        EXPECT_NEAR(column, std::round(column), 0.04) << x;
        EXPECT_GE(column, 0.96) << x;
        EXPECT_LE(column, 4.04) << x;
        EXPECT_TRUE(std::abs(y - 5) <= 1 || std::abs((y - 35) % 50) <= 1) << y;
    }
    EXPECT_EQ(std::count_if(centres.begin(), centres.end(),
                            [](const auto &c) { return std::abs(c.second - 5) <= 1; }),
              4);
}

TEST_F(SurfaceViewTest, NothingSelectedDrawsNoSurfaceAndClearsTheCellRectangle) {
    GridFace(1, 2, 2);
    BuildGrids();
    resultR[2] = 7;
    ViewSing(bounds_);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    EXPECT_EQ(resultR[2], 0);
    EXPECT_EQ(bounds_[0].x, FLT_MAX);
}

// The Esc that asked for the view (leaving the result probe or a tool) is often still down while
// the surface is drawn: it does not cut the drawing short.
TEST_F(SurfaceViewTest, AnEscHeldBeforeTheDrawingLetsEveryCellBePainted) {
    const int32_t f = GridFace(1, 10, 10, 10);
    BuildGrids();
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn;
    platform::inject::holdKeys(platform::kHeldEsc);
    ViewSing(bounds_);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 100u);
}

// The poll a drawing makes when it begins stops it for an Esc pressed after that, at its next look
// (every few calls), and from then on; an Esc held from before, or none, never stops it.
TEST_F(SurfaceViewTest, TheEscPollStopsOnlyForAPressAfterItWasMade) {
    struct Case {
        bool heldBefore;
        int pressAfter; // calls of stop(); 0: no press
        int firstStop;  // the call that first answers true; 0: none
    };
    for (const Case c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{false, 10, 65}, Case{true, 10, 65},
                         Case{false, 64, 65}, Case{false, 65, 129}}) {
        platform::inject::holdKeys(c.heldBefore ? platform::kHeldEsc : 0);
        ResultEscPoll poll;
        int firstStop = 0;
        for (int call = 1; call <= 300; ++call) {
            if (call == c.pressAfter + 1 && c.pressAfter > 0) {
                platform::inject::holdKeys(0);
                platform::inject::holdKeys(platform::kHeldEsc);
            }
            const bool stop = poll.stop();
            if (stop && firstStop == 0) firstStop = call;
            if (firstStop != 0) {
                EXPECT_TRUE(stop) << "call " << call;
            }
        }
        EXPECT_EQ(firstStop, c.firstStop)
            << "held before " << c.heldBefore << ", pressed after " << c.pressAfter;
        platform::inject::holdKeys(0);
    }
}

// Within the drawing of the result view's layers, a poll made by a later layer (the isolines after
// the cells) stops for an Esc pressed since the drawing began, so that one Esc stops all of it; a
// poll made outside such a drawing counts only the presses after it was made.
TEST_F(SurfaceViewTest, OneEscStopsEveryLayerOfTheDrawingStillToCome) {
    for (const bool inDrawing : {false, true}) {
        platform::inject::holdKeys(0);
        std::optional<ResultEscScope> drawing;
        if (inDrawing) drawing.emplace();
        ResultEscPoll cells;
        platform::inject::holdKeys(platform::kHeldEsc);
        EXPECT_TRUE(cells.stopNow());
        ResultEscPoll isolines;
        EXPECT_EQ(isolines.stopNow(), inDrawing) << "in a drawing " << inDrawing;
        {
            ResultEscScope nested; // a drawing within the drawing counts from the outer one
            ResultEscPoll inner;
            EXPECT_EQ(inner.stopNow(), inDrawing) << "in a drawing " << inDrawing;
        }
        ResultEscPoll afterNested;
        EXPECT_EQ(afterNested.stopNow(), inDrawing) << "in a drawing " << inDrawing;
        drawing.reset();
        ResultEscPoll afterDrawing;
        EXPECT_FALSE(afterDrawing.stopNow());
        platform::inject::holdKeys(0);
    }
}

TEST_F(SurfaceViewTest, ObjectLayoutsNeverDivideByZero) {
    // A flat cone (sizeZ 0): its rings span the radius, not 0 / 0.
    OBJT cone{};
    cone.type = kObjtCone;
    cone.Rx = 100.0f;
    cone.Rd = 20.0f;
    cone.sizeZ = 0.0f;
    cone.nxy = 8;
    cone.nz = 4;
    cone.Axy = 360.0f;
    cone.g0 = cone.g1 = 10;
    const ObjectLayout l = ObjectLayoutOf(cone);
    EXPECT_TRUE(l.cells);
    EXPECT_FLOAT_EQ(l.dr, 25.0f);
    EXPECT_FLOAT_EQ(l.R, 120.0f);
    // A leaning cone: the rings span the slant length from Rd outwards.
    cone.sizeZ = 75.0f;
    EXPECT_FLOAT_EQ(ObjectLayoutOf(cone).R, 20.0f + 125.0f);

    // Crosses and dishes divide their sizes by nxy - 2: with 2 subdivisions they have no cells.
    for (int32_t type : {kObjtCross, kObjtCross2, kObjtDish}) {
        OBJT cross{};
        cross.type = type;
        cross.nxy = 2;
        cross.nz = 6;
        cross.sizeX = cross.sizeY = 100.0f;
        const ObjectLayout c = ObjectLayoutOf(cross);
        EXPECT_FALSE(c.cells) << type;
        EXPECT_TRUE(std::isfinite(c.sx) && std::isfinite(c.sy)) << type;
    }
    // No subdivisions: no cells, and the angles stay finite.
    OBJT barrel{};
    barrel.type = kObjtBarrel;
    EXPECT_FALSE(ObjectLayoutOf(barrel).cells);
}

TEST_F(SurfaceViewTest, ACrossVaultIsLaidOutWithItsDiagonalCellsSplit) {
    // A cross vault of 6 x 6 subdivisions: rows 0 to 4, columns 0 to 3, the cells on the two
    // diagonals (i = j and i = 3 - j) cut into two triangles each: 12 quads and 16 triangles.
    ASSERT_EQ(Objt.Resize(2), noErr);
    NObjt = 1;
    OBJT &o = Objt[1];
    o.type = kObjtCross2;
    o.nxy = o.nz = 6;
    o.sizeX = o.sizeY = 400.0f;
    o.mini = 1;
    o.mend = 28;
    NMini = 28; // result entries for the mini-faces (the records themselves are not read)
    BuildGrids();
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(4, 1), 0);
    actO[1] = 1;
    ModeMap[kModeMapColour] = kModeMapOn;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    ViewSing(bounds_);
    EXPECT_EQ(resultE[0], 4);
    EXPECT_EQ(resultE[1], 1);
    std::size_t triangles = 0, quads = 0;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::PaintPoly) (op.points.size() == 3 ? triangles : quads) += 1;
    EXPECT_EQ(triangles, 16u);
    EXPECT_EQ(quads, 12u);
    // Every cell is labelled, and the layout spans 4 steps of 100 across and 5 along.
    EXPECT_EQ(Count(platform::OpKind::DrawText), 28u);
    EXPECT_FLOAT_EQ(bounds_[1].x, 400.0f);
    EXPECT_FLOAT_EQ(bounds_[1].y, 500.0f);

    // A layout promising more cells than the object has mini-faces stops at its last one.
    list_->clear();
    o.mend = 10;
    ViewSing(bounds_);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 10u);
}

TEST_F(SurfaceViewTest, TheVectorTwinFillsAPathPerCellAndCentresItsLabels) {
    const int32_t f = GridFace(1, 3, 2, 40);
    BuildGrids();
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    qzViewSing(*list_, bounds_);
    EXPECT_EQ(Count(platform::OpKind::FillPath), 6u);
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 0u);
    // Every cell is labelled at 40 units a cell (wider than any label of "0").
    EXPECT_EQ(Count(platform::OpKind::ShowText), 6u);
    EXPECT_EQ(Count(platform::OpKind::Save), Count(platform::OpKind::Restore));
}

TEST_F(SurfaceViewTest, AVoidOpeningIsLeftUnpaintedAndAPanelShowsItsColour) {
    const int32_t f = GridFace(0, 4, 4, 50);
    const int32_t opening = MakeHole(f, {Pt(50, 50, 0), Pt(100, 50, 0), Pt(100, 100, 0), Pt(50, 100, 0)}, 0);
    const int32_t panel =
        MakeHole(f, {Pt(100, 100, 0), Pt(150, 100, 0), Pt(150, 150, 0), Pt(100, 150, 0)}, -5);
    BuildGrids();
    FaceMask[static_cast<std::size_t>(Cell(f, 2, 2))] = -opening;
    FaceMask[static_cast<std::size_t>(Cell(f, 3, 3))] = -panel;
    SelectFace(f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    PaletR[4] = RGBColor{0x1111, 0x2222, 0x3333};
    ViewSing(bounds_);
    // Fifteen cells painted (the one in the opening is not) and labelled (50 pixels a cell: every
    // cell; the cell in the opening has no value to write); the false-colour legend's boxes after.
    EXPECT_EQ(Count(platform::OpKind::PaintPoly), 15u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 15u + FalseColorLegendBoxes().size());
    // The panel's cell takes its false colour against the panel's palette colour 4.
    const RGBColor expected = spectreC[static_cast<std::size_t>(IndexFalseColor(0, Cell(f, 3, 3), 4))];
    RGBColor fore{};
    std::size_t painted = 0;
    for (const platform::DrawOp &op : list_->ops()) {
        if (op.kind == platform::OpKind::ForeColor)
            fore = RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])};
        if (op.kind != platform::OpKind::PaintPoly) continue;
        ++painted;
        if (op.points[0].h == 100 && op.points[0].v == 100) {
            EXPECT_EQ(fore.red, expected.red);
            EXPECT_EQ(fore.green, expected.green);
            EXPECT_EQ(fore.blue, expected.blue);
        }
    }
    EXPECT_EQ(painted, 15u);
}

TEST_F(SurfaceViewTest, TheDownSideOfAnOrdinarySurfaceReadsItsDownSideCells) {
    const int32_t wall = GridFace(0, 1, 1, 50);
    const int32_t grid = GridFace(1, 1, 1, 50);
    BuildGrids();
    Saturation = 1000.0f;
    for (int32_t f : {wall, grid})
        At(Lux0, Down(Cell(f, 1, 1))) = Grey(800.0f);
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapLabels] = 0;
    View |= kViewOtherSide;
    // The wall seen from below shows its lit down side; the grid has one set of entries, unlit.
    struct Case {
        int32_t face;
        int32_t index;
    };
    for (const Case c : {Case{wall, Down(Cell(wall, 1, 1))}, Case{grid, Cell(grid, 1, 1)}}) {
        list_->clear();
        SelectFace(c.face);
        ViewSing(bounds_);
        EXPECT_EQ(resultE[2], 1);
        const RGBColor expected = spectreC[static_cast<std::size_t>(
            IndexFalseColor(Face[c.face].user, c.index, Face[c.face].colDN))];
        RGBColor fore{};
        for (const platform::DrawOp &op : list_->ops()) {
            if (op.kind == platform::OpKind::ForeColor)
                fore = RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])};
            if (op.kind == platform::OpKind::PaintPoly) break;
        }
        EXPECT_EQ(fore.red, expected.red) << "face " << c.face;
        EXPECT_EQ(fore.blue, expected.blue) << "face " << c.face;
    }
    EXPECT_NE(IndexFalseColor(0, Down(Cell(wall, 1, 1)), 0), IndexFalseColor(1, Cell(grid, 1, 1), 0));
}

} // namespace
