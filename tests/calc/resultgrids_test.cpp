// Result grids: the cell grid of every face and its coverage codes, the common index of the
// accumulators, the world point of a cell, the discard before an edit (with the Option key and
// the check of kept grids), the sides against an emitter point, and the build under memory
// shortage.
#include "calc/resultgrids.h"

#include "../elementi/model_fixture.h"
#include "input/regions.h"
#include "platform/keyboard.h"
#include "support/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResultGridsTest : public ModelTest {
protected:
    // A square face of side s in the plane z = 0 with its corner at (x, y) and grid step g.
    static int32_t GridFace(float x, float y, float s, int32_t g0, int32_t g1 = 0) {
        const int32_t f = MakeSquareFace(x, y, s);
        Face[f].grid0 = g0;
        Face[f].grid1 = g1;
        return f;
    }
    static int32_t Code(int32_t f, int32_t r, int32_t k) {
        return FaceMask[static_cast<std::size_t>(Face[f].offset + (r - 1) * Face[f].columns + k)];
    }
};

TEST_F(ResultGridsTest, EmptyModelBuildsEmptyGrids) {
    EXPECT_EQ(DimVectors(0), 1);
    EXPECT_EQ(FaceMaskDim, 0);
    EXPECT_EQ(luxDim[0], 0);
    EXPECT_EQ(FaceMask.size(), 1u);
    EXPECT_EQ(FaceMask[0], kGridsBuilt);
    EXPECT_EQ(Lux0.size(), 1u);
    EXPECT_EQ(Lux3.size(), 1u);
    EXPECT_EQ(LuxU.size(), 1u);
}

TEST_F(ResultGridsTest, CellsAndCoverageCodes) {
    // 100 x 100 face with 50 cm cells: limits -50..150 both ways, 5 x 5 cells.
    const int32_t f = GridFace(0, 0, 100, 50);
    // 30 x 30 face: smaller than a step, still three by three cells.
    const int32_t small = GridFace(1000, 0, 30, 50);
    ASSERT_EQ(DimVectors(0), 1);
    EXPECT_EQ(Face[f].columns, 5);
    EXPECT_EQ(Face[f].rows, 5);
    EXPECT_EQ(Face[f].offset, 0);
    EXPECT_EQ(Face[small].columns, 3);
    EXPECT_EQ(Face[small].rows, 3);
    EXPECT_EQ(Face[small].offset, 25);
    EXPECT_EQ(FaceMaskDim, 34);
    EXPECT_EQ(luxDim[0], 2 * 34);
    for (int32_t i = 1; i <= 5; ++i) {
        // The first and last rows and columns lie outside the outline.
        EXPECT_EQ(Code(f, 1, i), kCellOutside);
        EXPECT_EQ(Code(f, 5, i), kCellOutside);
        EXPECT_EQ(Code(f, i, 1), kCellOutside);
        EXPECT_EQ(Code(f, i, 5), kCellOutside);
    }
    for (int32_t r = 2; r <= 4; ++r)
        for (int32_t k = 2; k <= 4; ++k)
            EXPECT_EQ(Code(f, r, k), r == 4 || k == 4 ? kCellOutside : kCellFull) << r << " " << k;
    // The small face covers one corner of its middle cell.
    EXPECT_EQ(Code(small, 2, 2), 1);
}

TEST_F(ResultGridsTest, RectangularCellsIgnoreGridRes) {
    const int32_t f = GridFace(0, 0, 200, 100, -50);
    for (int32_t res : {0, 1}) {
        GridRes = res;
        ASSERT_EQ(DimVectors(0), 1);
        int32_t cs = 0, rs = 0;
        ASSERT_TRUE(FaceGridSteps(Face[f], &cs, &rs));
        EXPECT_EQ(cs, 100);
        EXPECT_EQ(rs, 50);
        EXPECT_EQ(Face[f].columns, 5); // -100..300 in 100 cm
        EXPECT_EQ(Face[f].rows, 7);    // -50..250 in 50 cm
    }
}

TEST_F(ResultGridsTest, HoleCellsTakeTheLastListedHole) {
    const int32_t f = GridFace(0, 0, 400, 100);
    // Two overlapping holes; the cell (100..200, 100..200) has corners in both.
    const int32_t h1 = MakeHole(f, {Pt(150, 150, 0), Pt(250, 150, 0), Pt(250, 250, 0), Pt(150, 250, 0)});
    const int32_t h2 = MakeHole(f, {Pt(50, 50, 0), Pt(180, 50, 0), Pt(180, 180, 0), Pt(50, 180, 0)});
    ASSERT_EQ(DimVectors(0), 1);
    // Row 3, column 3 is the cell 100..200 (limits start at -100).
    EXPECT_EQ(Code(f, 3, 3), -h2);
    EXPECT_EQ(Code(f, 4, 4), -h1);
    EXPECT_EQ(Code(f, 5, 5), kCellFull);
}

// Openings on a wall 600 x 300 cm in 10 cm cells: an opening whose edges lie on the cell lines
// holds exactly its area in cells, whatever its size and place (a doorway of 100 x 200 cm 200 cells,
// a window of 200 x 150 cm 300), the cells that only touch its edges or corners staying wall; one
// whose edge crosses a row or column of cells takes the cells it covers in part.
TEST_F(ResultGridsTest, AnOpeningHoldsTheCellsOfItsArea) {
    struct Case {
        float x, z, w, h; // the opening's lower corner and size on the wall, cm
        int32_t cells;
    };
    for (const Case c : {Case{100, 0, 100, 200, 200}, Case{300, 90, 200, 150, 300}, Case{20, 70, 30, 40, 12},
                         Case{590, 290, 10, 10, 1}, Case{0, 0, 600, 10, 60}, Case{100, 100, 105, 10, 11},
                         Case{102, 100, 16, 16, 4}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " at " + std::to_string(c.x) + ", " +
                     std::to_string(c.z));
        ResetAllModelState();
        const int32_t f = MakeFace({Pt(0, 0, 0), Pt(600, 0, 0), Pt(600, 0, 300), Pt(0, 0, 300)});
        Face[f].grid0 = Face[f].grid1 = 10;
        const int32_t h = MakeHole(
            f, {Pt(c.x, 0, c.z), Pt(c.x + c.w, 0, c.z), Pt(c.x + c.w, 0, c.z + c.h), Pt(c.x, 0, c.z + c.h)});
        ASSERT_EQ(DimVectors(0), 1);
        int32_t opening = 0, wall = 0;
        for (int32_t i = 1; i <= FaceMaskDim; ++i) {
            const int32_t code = FaceMask[static_cast<std::size_t>(i)];
            opening += code == -h;
            wall += code == kCellFull;
        }
        EXPECT_EQ(opening, c.cells);
        EXPECT_EQ(wall, 60 * 30 - c.cells);
    }
}

TEST_F(ResultGridsTest, FacesWithoutUsableStepsGetNoCells) {
    const int32_t zero = GridFace(0, 0, 100, 0);
    const int32_t negative = GridFace(500, 0, 100, 50, INT32_MIN);
    const int32_t good = GridFace(1000, 0, 100, 50);
    ASSERT_EQ(DimVectors(0), 1);
    EXPECT_EQ(Face[zero].columns * Face[zero].rows, 0);
    EXPECT_EQ(Face[negative].columns * Face[negative].rows, 0);
    EXPECT_EQ(Face[good].offset, 0);
    EXPECT_EQ(FaceMaskDim, 25);
    Point3D p;
    PtFromLux(&p, 15, 1, 1, zero); // no division anywhere: a finite point
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// A face whose grid leaves the 16-bit limits is not calculated on limits that are not its own:
// one alert for all such faces, and no grids.
TEST_F(ResultGridsTest, FaceOutside16BitRangeAlertsOnceAndBuildsNoGrids) {
    for (float z : {0.0f, 10.0f, 20.0f}) {
        const int32_t f = MakeFace({Pt(0, 0, z), Pt(40000, 0, z), Pt(40000, 100, z), Pt(0, 100, z)});
        Face[f].grid0 = 50;
        Face[f].limT = Face[f].limL = 0;
        Face[f].limB = Face[f].limR = 100;
    }
    Alerts_Reset();
    EXPECT_EQ(DimVectors(0), 0);
    EXPECT_EQ(AlertCount(), 1);
    EXPECT_STREQ(LastAlertKey(), "Error18");
    EXPECT_STREQ(DimVectors_LastFailure(), "Error18");
    EXPECT_EQ(Face[1].limR, 100);
    EXPECT_EQ(FaceMaskDim, -1);
}

TEST_F(ResultGridsTest, CommonIndexOfFaceCellsAndMiniFaces) {
    GridFace(0, 0, 100, 50); // 25 cells
    MakeObjt(4);
    ASSERT_EQ(DimVectors(0), 1);
    EXPECT_EQ(LuxDownOffset(), 25 + 4);
    EXPECT_EQ(luxDim[0], 2 * (25 + 4));
    // The last down side of the last mini-face is the last entry.
    EXPECT_EQ(FaceMaskDim + NMini + LuxDownOffset(), luxDim[0]);
    EXPECT_EQ(Lux2.size(), static_cast<std::size_t>(luxDim[0]) + 1);
}

TEST_F(ResultGridsTest, PtFromLuxPointsOfEveryCode) {
    const int32_t f = GridFace(0, 0, 400, 100);
    ASSERT_EQ(DimVectors(0), 1);
    // Cell (3, 3) spans local 100..200 in x and y (limits from -100).
    struct Case {
        int32_t code;
        float x, y;
    };
    const Case cases[] = {{0, 200, 200},  {1, 100, 100},  {2, 200, 100},  {3, 150, 100},  {4, 200, 200},
                          {5, 200, 200},  {6, 200, 150},  {7, 150, 150},  {8, 100, 200},  {9, 100, 150},
                          {10, 200, 100}, {11, 150, 150}, {12, 150, 200}, {13, 150, 150}, {14, 150, 150},
                          {15, 150, 150}, {-3, 200, 200}, {99, 200, 200}};
    for (const Case &c : cases) {
        Point3D p;
        EXPECT_EQ(PtFromLux(&p, c.code, 3, 3, f), &p);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.code;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.code;
        EXPECT_FLOAT_EQ(p.z, 0) << c.code;
    }
    // Grid nodes: node (r, k) is at (limL + k step, limT + r step).
    Point3D node;
    PtFromLux(&node, 0, 0, 0, f);
    EXPECT_FLOAT_EQ(node.x, -100);
    EXPECT_FLOAT_EQ(node.y, -100);
    PtFromLux(&node, 15, 1, 1, 99); // no such face
    EXPECT_FLOAT_EQ(node.x, 0);
}

TEST_F(ResultGridsTest, DiagonalCellPointLiesInsideTheFace) {
    // A band between the lines x + y = 80 and x + y = 120 crosses the cell 0..100 x 0..100 along
    // its anti-diagonal: only the test points next to (100, 0) and (0, 100) are inside (code 10).
    const int32_t f =
        MakeFace({Pt(100, 0, 0), Pt(120, 0, 0), Pt(-20, 140, 0), Pt(-20, 100, 0), Pt(80, 0, 0)});
    Face[f].grid0 = 100;
    ASSERT_EQ(DimVectors(0), 1);
    // Local x runs from the first vertex (100, 0): the cell 0..100 is column 2 from limL -200.
    ASSERT_EQ(Face[f].limL, -200);
    ASSERT_EQ(Face[f].limT, -100);
    ASSERT_EQ(Code(f, 2, 2), 10);
    Point3D p;
    PtFromLux(&p, 10, 2, 2, f);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 0);
    // The corner is a vertex of the band; a hair towards the cell's centre is inside the face.
    const Point3D nudged{p.x + (50 - p.x) * 1e-3f, p.y + (50 - p.y) * 1e-3f, 0};
    PtsRgn3 outline;
    _CreatePtsRgn3(Face[f].vertices, &Face[f].ucs, outline);
    Point3D local;
    Project2D3(&local, &nudged, &Face[f].ucs);
    EXPECT_TRUE(_PtInRgn3(&local, outline));
}

TEST_F(ResultGridsTest, EraseVectorsAsksKeepsAndDiscards) {
    GridFace(0, 0, 100, 50);
    ASSERT_EQ(DimVectors(0), 1);
    NReflex = 2;
    View = 2 | 8 | 32 | 1;
    ConfirmON = 1;

    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(EraseVectors(), 2);
    EXPECT_STREQ(LastAlertKey(), "Error2");
    EXPECT_EQ(NReflex, 2);
    EXPECT_EQ(FaceMaskDim, 25);

    Alerts_SetCautionAnswer(1);
    platform::inject::holdKeys(kKeyMaskOption);
    EXPECT_EQ(EraseVectors(), 1);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(NReflex, 2);
    EXPECT_EQ(FaceMaskDim, 25);

    platform::inject::holdKeys(0);
    EXPECT_EQ(EraseVectors(), 1);
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(luxDim[0], -1);
    EXPECT_EQ(FaceMask.size(), 1u);
    EXPECT_TRUE(LuxU.empty());
    EXPECT_EQ(View, 1);
}

TEST_F(ResultGridsTest, EraseVectorsWithoutConfirmationDiscardsSilently) {
    GridFace(0, 0, 100, 50);
    ASSERT_EQ(DimVectors(0), 1);
    NReflex = 1;
    ConfirmON = 0;
    EXPECT_EQ(EraseVectors(), 1);
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_EQ(FaceMaskDim, -1);
    // Grids without results are discarded without a question even with confirmations on.
    ConfirmON = 1;
    ASSERT_EQ(DimVectors(0), 1);
    EXPECT_EQ(EraseVectors(), 1);
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_EQ(FaceMaskDim, -1);
    // A pass count without grids does not survive either.
    ConfirmON = 0;
    NReflex = 2;
    EXPECT_EQ(EraseVectors(), 1);
    EXPECT_EQ(NReflex, 0);
}

TEST_F(ResultGridsTest, KeptResultsAreDroppedOnceAnEditLeavesThemOutOfStep) {
    const int32_t f = GridFace(0, 0, 100, 50);
    ASSERT_EQ(DimVectors(0), 1);
    NReflex = 3;
    ConfirmON = 1;
    platform::inject::holdKeys(kKeyMaskOption);
    ASSERT_EQ(EraseVectors(), 1); // kept over the edit
    EXPECT_EQ(ResultGrids_Check(), 1);

    // The edit: a finer grid. The kept grids no longer fit the face.
    Face[f].grid0 = 25;
    EXPECT_EQ(ResultGrids_Check(), 0);
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(luxDim[0], -1);
    EXPECT_EQ(NReflex, 0);

    // Mini-faces added after an Option+OK shift every down-side index: dropped at the next edit
    // without a question.
    Face[f].grid0 = 50;
    ASSERT_EQ(DimVectors(0), 1);
    NReflex = 1;
    ASSERT_EQ(EraseVectors(), 1);
    MakeObjt(3);
    const int before = AlertCount();
    platform::inject::holdKeys(0);
    EXPECT_EQ(EraseVectors(), 1);
    EXPECT_EQ(AlertCount(), before);
    EXPECT_EQ(FaceMaskDim, -1);
}

TEST_F(ResultGridsTest, FailedBuildsLeaveFacesAndGridsAsTheyWere) {
    const int32_t f = GridFace(0, 0, 100, 50);
    ASSERT_EQ(DimVectors(0), 1);
    NReflex = 2;
    Lux0[3] = CGDC{1, 2, 3};
    const FACE saved = Face[f];
    Face[f].grid0 = 10; // would give many more cells

    // Every growth of the build failing in turn.
    for (int k = 0; k < 6; ++k) {
        Mem_FailResizesAfter(k);
        EXPECT_EQ(DimVectors(0), 0) << k;
        EXPECT_STREQ(LastAlertKey(), "Error3");
        EXPECT_EQ(FaceMaskDim, 25);
        EXPECT_EQ(luxDim[0], 50);
        EXPECT_EQ(NReflex, 2);
        EXPECT_EQ(Lux0[3].g, 2.0f);
        EXPECT_EQ(Face[f].columns, saved.columns);
        EXPECT_EQ(Face[f].limR, saved.limR);
    }
    Mem_Reset();

    // The free-memory bounds: the codes and then the accumulators.
    Mem_SetLargestBlock(100);
    EXPECT_EQ(DimVectors(0), 0);
    Mem_SetLargestBlock(2000); // the codes fit, 96 bytes an accumulator entry do not
    EXPECT_EQ(DimVectors(0), 0);
    EXPECT_EQ(FaceMaskDim, 25);
    Mem_Reset();
    EXPECT_EQ(DimVectors(0), 1);
    EXPECT_EQ(Face[f].columns, 13);

    // Without earlier grids a failure clears the result patches from the view.
    ResultGrids_Reset();
    View = 2 | 32 | 1;
    Mem_FailResizesAfter(0);
    EXPECT_EQ(DimVectors(0), 0);
    EXPECT_EQ(View, 1);
}

TEST_F(ResultGridsTest, GridsOf100kCellsAnd100kMiniFacesStayWellUnder100MB) {
    // One face of about 316 x 316 cells and 100,000 mini-faces.
    const int32_t f = GridFace(0, 0, 31400, 100);
    ASSERT_EQ(Mini.Resize(100001), noErr);
    NMini = 100000;
    ASSERT_EQ(DimVectors(0), 1);
    ASSERT_GE(FaceMaskDim, 100000);
    ASSERT_LT(FaceMaskDim, 110000);
    std::size_t bytes = FaceMask.capacity() * sizeof(int32_t) + LuxU.capacity() * sizeof(LUXU);
    for (const std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
        bytes += lux->capacity() * sizeof(CGDC);
    EXPECT_LT(bytes, 50u * 1000 * 1000);
    EXPECT_EQ(Face[f].offset, 0);
}

TEST_F(ResultGridsTest, CalcSidesWithTheOneCentimetreTolerance) {
    const int32_t f = GridFace(0, 0, 100, 50);
    const int32_t hidden = GridFace(0, 0, 100, 50);
    Face[hidden].vis = 0;
    Face[hidden].side = 7;
    const int32_t o = MakeObjt(1); // a mini-face in the plane z = NMini (1), normal +z
    Objt[o].vis = 1;
    SetLocUCS(&Mini[1].ucs, &PtWd[Mini[1].n1], &PtWd[Mini[1].n2], &PtWd[Mini[1].n3]);
    struct Case {
        float z;
        int32_t face, mini;
    };
    for (const Case c : {Case{0.5f, 0, 0}, Case{1.5f, 1, 0}, Case{-1.5f, -1, -1}, Case{3.0f, 1, 1}}) {
        CalcSides(Point3D{10, 10, c.z});
        EXPECT_EQ(Face[f].side, c.face) << c.z;
        EXPECT_EQ(Mini[1].side, c.mini) << c.z;
        EXPECT_EQ(Face[hidden].side, 7);
    }
    Objt[o].vis = 0;
    CalcSides(Point3D{10, 10, -50});
    EXPECT_EQ(Mini[1].side, 1);
}

} // namespace
