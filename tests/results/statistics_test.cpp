// Result statistics: minima and maxima that start unset (dark sets of cells and cells of exactly
// 0), the channels each face use sums, the counting rule, the derived figures with their guards,
// and the whole-surface evaluation against a plain walk of the cells.
#include "results/statistics.h"

#include "result_fixture.h"

#include "calc/site.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "results/cellvalues.h"
#include "results/glare.h"
#include "results/modemap.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

class StatisticsTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        grid_ = GridFace(1, 3, 2);
        road_ = GridFace(16, 3, 1);
        wall_ = GridFace(0, 2, 2);
        BuildGrids();
    }

    // Sums the given cells of a surface of use `use` and derives the figures.
    ResultFigures figures(int32_t use, const std::vector<int32_t> &cells, int32_t side = 0,
                          float rho = 0.0f) {
        ResetResultArray(use, &stats_);
        CGDC value;
        for (int32_t c : cells)
            ResultValue_Set(use, c, side, &value, &stats_);
        ResultFigures out;
        EXPECT_EQ(DeriveResultFigures(use, &stats_, static_cast<int32_t>(cells.size()), rho, &out),
                  static_cast<int32_t>(cells.size()));
        return out;
    }

    int32_t grid_ = 0, road_ = 0, wall_ = 0;
    ResultArray stats_{};
};

TEST_F(StatisticsTest, DarkCellsSetTheirOwnMaximumAndZeroIsAValue) {
    const int32_t a = Cell(wall_, 1, 1), b = Cell(wall_, 1, 2), c = Cell(wall_, 2, 1), d = Cell(wall_, 2, 2);
    At(Lux0, a) = Grey(0.2f);
    At(Lux0, b) = Grey(0.5f);
    At(Lux1, c) = Grey(0.3f);
    // Every cell below 1: the maximum is the brightest cell, not 1.
    ResultFigures f = figures(0, {a, b, c});
    EXPECT_FLOAT_EQ(*f.Emax, 0.5f);
    EXPECT_FLOAT_EQ(*f.Emin, 0.2f);
    EXPECT_FLOAT_EQ(*f.Em, (0.2f + 0.5f + 0.3f) / 3.0f);
    EXPECT_NEAR(*f.minOverMax, 40.0f, 1e-4f);
    EXPECT_NEAR(*f.meanOverMax, 66.6667f, 1e-3f);
    // A dark cell (exactly 0) followed by a brighter one: the minimum is 0 and so is the
    // uniformity.
    At(Lux0, d) = Grey(0.0f);
    At(Lux0, a) = Grey(100.0f);
    f = figures(0, {d, a});
    EXPECT_EQ(*f.Emin, 0.0f);
    EXPECT_EQ(*f.Emax, 100.0f);
    EXPECT_EQ(*f.minOverMean, 0.0f);
    // All cells dark: every figure 0, the ratios 0 rather than a division by 0.
    f = figures(0, {d});
    EXPECT_EQ(*f.Em, 0.0f);
    EXPECT_EQ(*f.Emax, 0.0f);
    EXPECT_EQ(*f.minOverMean, 0.0f);
    EXPECT_EQ(*f.share[0], 0.0f);
}

TEST_F(StatisticsTest, OrdinarySurfacesSumTheirSideCalculationGridsTheirUpSide) {
    const int32_t w = Cell(wall_, 2, 2), g = Cell(grid_, 1, 3);
    const int32_t down = FaceMaskDim + NMini;
    At(Lux0, w) = Grey(500.0f);
    At(Lux0, Down(w)) = CGDC{40.0f, 20.0f, 20.0f};
    At(Lux1, Down(w)) = CGDC{10.0f, 10.0f, 0.0f};
    ResetResultArray(0, &stats_);
    CGDC value;
    ResultValue_Set(0, w, down, &value, &stats_);
    EXPECT_FLOAT_EQ(value.r, 50.0f);
    EXPECT_FLOAT_EQ(stats_[0].g, 20.0f);
    EXPECT_FLOAT_EQ(stats_[1].r, 10.0f);
    // Shares and luminance of the mean light; rho / pi x E.
    const ResultFigures f = figures(0, {w}, down, 0.5f);
    EXPECT_FLOAT_EQ(f.meanColour.g, 30.0f);
    EXPECT_FLOAT_EQ(*f.share[0], 50.0f);
    EXPECT_FLOAT_EQ(*f.share[2], 20.0f);
    EXPECT_NEAR(*f.L, *f.Em * 0.5f / 3.14159265f, 1e-3f);
    EXPECT_NEAR(*f.Lmax, *f.Emax * 0.5f / 3.14159265f, 1e-3f);
    EXPECT_FALSE(f.VxPlus.has_value());
    EXPECT_FALSE(f.road[0].Lm.has_value());

    At(Lux0, g) = Grey(70.0f);
    At(Lux0, Down(g)) = Grey(900.0f);
    const ResultFigures fg = figures(1, {g}, down);
    EXPECT_FLOAT_EQ(*fg.Em, 70.0f);
}

// Each side of a face of two colours shows the luminance of its own colour, L = rho E / pi: a wall
// light on its up side (100 lx, rho 0.8) and dim on its down side (50 lx, rho 0.2).
TEST_F(StatisticsTest, EachSideOfATwoColourFaceTakesItsOwnReflectance) {
    PaletR[21] = RGBColor{52428, 52428, 52428}; // light grey
    PaletR[22] = RGBColor{13107, 13107, 13107}; // dark grey
    Face[wall_].colUP = 21;
    Face[wall_].colDN = 22;
    const float up = PaletteReflectance(21), down = PaletteReflectance(22);
    ASSERT_GT(up, 2.0f * down) << "two clearly different reflectances";
    resultMULT = 1.0f;
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 2; ++c) {
            At(Lux0, Cell(wall_, r, c)) = Grey(100.0f);
            At(Lux0, Down(Cell(wall_, r, c))) = Grey(50.0f);
        }
    constexpr float kPi = 3.14159265f;
    const struct {
        int32_t side;
        float E, rho;
    } sides[] = {{0, 100.0f, up}, {1, 50.0f, down}};
    for (const auto &k : sides) {
        ResultFigures f;
        ASSERT_EQ(EvaluateSurfaceResults(kKindFace, wall_, k.side, kHoleCellsNever, &f), 4) << k.side;
        EXPECT_NEAR(*f.Em, k.E, 1e-3f) << k.side;
        EXPECT_NEAR(*f.L, k.rho * k.E / kPi, 1e-3f) << "side " << k.side;
        EXPECT_NEAR(*f.Lmax, k.rho * k.E / kPi, 1e-3f) << "side " << k.side;
    }
}

TEST_F(StatisticsTest, CalculationGridFigures) {
    const int32_t c1 = Cell(grid_, 1, 1), c2 = Cell(grid_, 2, 3);
    At(Lux0, c1) = Grey(300.0f);
    At(Lux1, c2) = Grey(100.0f);
    At(Lux2, c1) = CGDC{80.0f, 20.0f, 40.0f}; // Vx+ direct, indirect; Eo
    At(Lux2, c2) = CGDC{0.0f, 10.0f, 60.0f};
    At(Lux0, Down(c1)).r = 50.0f; // Sx+
    At(Lux0, Down(c2)).r = 0.0f;
    At(Lux2, Down(c1)) = CGDC{1, 2, 3}; // Vy+, Vx-, Vy-
    At(Lux2, Down(c2)) = CGDC{3, 4, 5};
    At(Lux1, Down(c1)) = CGDC{0, 80.0f, 20.0f}; // a CRF
    At(Lux1, Down(c2)) = CGDC{0, 0.0f, 20.0f};  // none
    resultMULT = 2.0f;
    const ResultFigures f = figures(2, {c1, c2});
    EXPECT_FLOAT_EQ(*f.Em, 2.0f * 200.0f);
    EXPECT_FLOAT_EQ(*f.Emin, 200.0f);
    EXPECT_FLOAT_EQ(*f.VxPlus, 2.0f * 55.0f);
    EXPECT_FLOAT_EQ(*f.SxPlus, 2.0f * 25.0f);
    EXPECT_FLOAT_EQ(*f.VyPlus, 4.0f);
    EXPECT_FLOAT_EQ(*f.VxMinus, 6.0f);
    EXPECT_FLOAT_EQ(*f.VyMinus, 8.0f);
    EXPECT_FLOAT_EQ(*f.Eo, 100.0f);
    EXPECT_FLOAT_EQ(*f.VxMinOverMax, 10.0f);
    EXPECT_FLOAT_EQ(*f.SxMinOverMax, 0.0f); // a semicylindrical minimum of 0 stands
    EXPECT_NEAR(*f.EmOverVx, 100.0f * 400.0f / 110.0f, 1e-3f);
    // The glare indices are means without the display multiplier; a cell without a CRF is left
    // out of its mean.
    EXPECT_NEAR(*f.CRF, 60.0 * 109.05125 / 80.0, 1e-3);
    EXPECT_EQ(*f.CGI, 0.0f);
    EXPECT_FALSE(f.L.has_value());
    resultMULT = 1.0f;
    At(Lux1, Down(c1)) = CGDC{0, 0.0f, 20.0f};
    EXPECT_FALSE(figures(1, {c1, c2}).CRF.has_value());
}

TEST_F(StatisticsTest, RoadFiguresFollowTheCamerasThatExist) {
    MakeCamr(Pt(0, 0, 150));
    MakeCamr(Pt(0, 100, 150));
    ASSERT_EQ(NCamr, 2);
    const int32_t a = Cell(road_, 1, 1), b = Cell(road_, 1, 2), c = Cell(road_, 1, 3);
    At(Lux0, a) = Grey(20.0f);
    At(Lux1, b) = Grey(10.0f);
    At(Lux0, Down(a)) = CGDC{1.5f, 0, 0};
    At(Lux0, Down(b)) = CGDC{0.5f, 0, 0};
    At(Lux0, Down(c)) = CGDC{1.0f, 0, 0};
    At(Lux1, Down(a)) = CGDC{2.0f, 0.0f, 9.0f}; // observers 1 and 2 (3 does not exist)
    At(Lux1, Down(b)) = CGDC{1.0f, 3.0f, 9.0f};
    At(Lux1, Down(c)) = CGDC{3.0f, 1.0f, 9.0f};
    At(Lux2, Down(a)) = CGDC{7, 7, 7};
    const ResultFigures f = figures(16, {a, b, c});
    // The standard view, observers 1 and 2; slots of the missing cameras stay 0.
    for (int k = 6; k < 10; ++k) {
        EXPECT_EQ(stats_[k].r, 0.0f) << k;
        EXPECT_EQ(stats_[k].g, 0.0f) << k;
        EXPECT_EQ(stats_[k].b, 0.0f) << k;
    }
    EXPECT_FLOAT_EQ(stats_[0].r, 20.0f); // Lux0 and Lux1 summed apart
    EXPECT_FLOAT_EQ(stats_[1].r, 10.0f);
    EXPECT_FLOAT_EQ(*f.road[0].Lm, 1.0f);
    EXPECT_FLOAT_EQ(*f.road[0].Lmin, 0.5f);
    EXPECT_FLOAT_EQ(*f.road[0].Lmax, 1.5f);
    EXPECT_FLOAT_EQ(*f.road[0].minOverMean, 50.0f);
    EXPECT_NEAR(*f.road[0].meanOverMax, 66.6667f, 1e-3f);
    EXPECT_FLOAT_EQ(*f.road[1].Lm, 2.0f);
    EXPECT_FLOAT_EQ(*f.road[2].Lmin, 0.0f); // a luminance of 0 is the minimum
    EXPECT_FLOAT_EQ(*f.road[2].Lmax, 3.0f);
    EXPECT_FALSE(f.road[3].Lm.has_value());
    EXPECT_FLOAT_EQ(*f.Em, 10.0f);
}

TEST_F(StatisticsTest, TheMeanOfManyEqualCellsIsTheirValue) {
    // 1479 cells of 10077.53 lx: summed in float, their mean came out at 10077.72 lx, above the
    // largest cell. Every face use sums its own channels; a grid its vertical illuminance too.
    const int32_t big = GridFace(0, 51, 29);
    BuildGrids();
    constexpr float kLux = 10077.53f;
    std::vector<int32_t> cells;
    for (int32_t r = 1; r <= 29; ++r)
        for (int32_t c = 1; c <= 51; ++c) {
            const int32_t cell = Cell(big, r, c);
            cells.push_back(cell);
            At(Lux0, cell) = Grey(kLux);
            At(Lux2, cell) = CGDC{kLux, 0.0f, 0.0f};
        }
    ASSERT_EQ(cells.size(), 1479u);
    for (const int32_t use : {0, 1, 16}) {
        const ResultFigures f = figures(use, cells);
        EXPECT_EQ(*f.Em, *f.Emax) << use;
        EXPECT_FLOAT_EQ(*f.Em, kLux) << use;
        if (use == 1) {
            EXPECT_EQ(*f.VxPlus, kLux);
        }
    }
}

TEST_F(StatisticsTest, CountingRuleByCoverCode) {
    const int32_t p = Pt(0, 0, 0), q = Pt(10, 0, 0), r = Pt(0, 10, 0);
    const int32_t open = MakeHole(wall_, {p, q, r}, 0);
    const int32_t glazed = MakeHole(wall_, {p, q, r}, 4);
    const int32_t panel = MakeHole(wall_, {p, q, r}, -2);
    const struct {
        int32_t code;
        int32_t probe, road;
    } cases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {2, 0, 0},
        {3, 1, 1},
        {4, 0, 0},
        {5, 0, 0},
        {6, 1, 1},
        {7, 1, 1},
        {8, 0, 0},
        {9, 1, 1},
        {10, 1, 1},
        {11, 1, 1},
        {12, 1, 1},
        {13, 1, 1},
        {14, 1, 1},
        {15, 1, 1},
        {16, 0, 0},
        {-open, 0, 0},
        {-glazed, 1, 0},
        {-panel, 1, 0},
        {-(NHole + 1), 0, 0},
        {std::numeric_limits<int32_t>::min(), 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ResultCellCounts(c.code, kHoleCellsWhenClosed), c.probe) << c.code;
        EXPECT_EQ(ResultCellCounts(c.code, kHoleCellsNever), c.road) << c.code;
    }
}

TEST_F(StatisticsTest, DaylightFactorOnlyWhenDaylightAloneLit) {
    const int32_t w = Cell(wall_, 1, 1);
    At(Lux0, w) = Grey(240.0f);
    Place.hour = 10.0f;
    Sun.effSky[10] = 120.0f;
    Sun.powSky = 100.0f;
    SorgON[1] = 2;
    EXPECT_FLOAT_EQ(*figures(0, {w}).daylightFactor, 2.0f);
    // No luminaires at all (absent) still counts as daylight alone.
    SorgON[3] = 0;
    EXPECT_FLOAT_EQ(*figures(0, {w}).daylightFactor, 2.0f);
    SorgON[3] = 2;
    EXPECT_FALSE(figures(0, {w}).daylightFactor.has_value());
    SorgON[3] = 1;
    SorgON[2] = 2;
    EXPECT_FALSE(figures(0, {w}).daylightFactor.has_value());
    SorgON[2] = 1;
    Sun.powSky = 0.0f; // night: no factor, never an infinity
    EXPECT_FALSE(figures(0, {w}).daylightFactor.has_value());
}

TEST_F(StatisticsTest, FiguresAreAbsentWithoutCellsOrFiniteValues) {
    ResultFigures f;
    ResetResultArray(0, &stats_);
    EXPECT_EQ(DeriveResultFigures(0, &stats_, 0, 0.5f, &f), 0);
    EXPECT_FALSE(f.Em.has_value());
    EXPECT_FALSE(f.Emin.has_value());
    EXPECT_FALSE(f.minOverMean.has_value());
    // A cell whose light is not a number: the sums are lost, the figures absent, not NaN.
    const int32_t w = Cell(wall_, 1, 2);
    At(Lux0, w) = CGDC{std::numeric_limits<float>::quiet_NaN(), 1, 1};
    At(Lux0, Cell(wall_, 1, 1)) = Grey(20.0f);
    f = figures(0, {w, Cell(wall_, 1, 1)});
    EXPECT_FALSE(f.Em.has_value());
    EXPECT_FALSE(f.meanOverMax.has_value());
    EXPECT_FLOAT_EQ(*f.Emax, 20.0f); // the extremes pass the NaN over
    // Cells outside the grids add nothing.
    ResetResultArray(0, &stats_);
    CGDC value{9, 9, 9};
    ResultValue_Set(0, luxDim[0] + 1, 0, &value, &stats_);
    ResultValue_Set(1, -3, 0, &value, &stats_);
    EXPECT_EQ(value.r, 0.0f);
    EXPECT_EQ(stats_[0].r, 0.0f);
    EXPECT_EQ(stats_[2].r, kStatUnsetMin);
}

TEST_F(StatisticsTest, WholeSurfaceMatchesAPlainWalkOfItsCells) {
    const int32_t codes[] = {15, 5, 10, 1, -1, 3};
    const int32_t p = Pt(0, 0, 0), q = Pt(10, 0, 0), r = Pt(0, 10, 0);
    MakeHole(grid_, {p, q, r}, 2);
    float v = 10.0f;
    for (int32_t row = 1; row <= 2; ++row)
        for (int32_t col = 1; col <= 3; ++col) {
            const int32_t c = Cell(grid_, row, col);
            FaceMask[static_cast<std::size_t>(c)] = codes[(row - 1) * 3 + col - 1];
            At(Lux0, c) = Grey(v);
            At(Lux2, c) = CGDC{v, 1.0f, 2.0f};
            v *= 2.0f;
        }
    // The plain walk: every cell by its code, summed through the record.
    ResetResultArray(1, &stats_);
    CGDC value;
    int32_t n = 0;
    for (int32_t c = Cell(grid_, 1, 1); c <= Cell(grid_, 2, 3); ++c)
        if (ResultCellCounts(FaceMask[static_cast<std::size_t>(c)], kHoleCellsWhenClosed)) {
            ResultValue_Set(1, c, 0, &value, &stats_);
            ++n;
        }
    ResultFigures plain;
    DeriveResultFigures(1, &stats_, n, PaletteReflectance(Face[grid_].colUP), &plain);
    ResultFigures whole;
    ASSERT_EQ(EvaluateSurfaceResults(kKindFace, grid_, 0, kHoleCellsWhenClosed, &whole), 4); // 15, 10, -1, 3
    EXPECT_EQ(whole.cells, n);
    EXPECT_EQ(*whole.Em, *plain.Em);
    EXPECT_EQ(*whole.Emin, 10.0f);
    EXPECT_EQ(*whole.Emax, 320.0f);
    EXPECT_EQ(*whole.VxPlus, *plain.VxPlus);
    EXPECT_FLOAT_EQ(*whole.Em, (10.0f + 40.0f + 160.0f + 320.0f) / 4.0f);
    EXPECT_EQ(EvaluateSurfaceResults(kKindFace, grid_, 0, kHoleCellsNever, &whole), 3);

    // No results, an element that does not exist, a grid that does not lie in the result grids.
    EXPECT_EQ(EvaluateSurfaceResults(kKindFace, NFace + 1, 0, kHoleCellsNever, &whole), 0);
    EXPECT_EQ(EvaluateSurfaceResults(kKindLine, 1, 0, kHoleCellsNever, &whole), 0);
    Face[wall_].offset = FaceMaskDim;
    EXPECT_EQ(EvaluateSurfaceResults(kKindFace, wall_, 0, kHoleCellsNever, &whole), 0);
    EXPECT_FALSE(whole.Em.has_value());
    NReflex = 0;
    EXPECT_EQ(EvaluateSurfaceResults(kKindFace, grid_, 0, kHoleCellsNever, &whole), 0);
}

// The glare rating of a whole calculation grid is that of observers standing on it, whatever the
// selection: the same figure with the grid selected, with nothing selected and with another face
// selected first.
TEST_F(StatisticsTest, WholeGridGlareRatingFollowsTheGridNotTheSelection) {
    SorgON[3] = 2;
    const int32_t s = MakeSorg(0);
    SORG &lum = Sorg[s];
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&lum, c)[g] = 100.0f;
    lum.lumen = 1000.0f;
    lum.Lnum = 2;
    lum.manut = 1.0f;
    lum.on = lum.vis = 1;
    lum.lsizeX = lum.lsizeY = 60.0f;
    lum.Bucs = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 150, 650, 100, 150};
    for (int32_t row = 1; row <= 2; ++row)
        for (int32_t col = 1; col <= 3; ++col)
            At(Lux2, Cell(grid_, row, col)).g = 50.0f;

    Select(kKindFace, {grid_});
    ResultFigures selected;
    ASSERT_EQ(EvaluateSurfaceResults(kKindFace, grid_, 0, kHoleCellsNever, &selected), 6);
    ASSERT_TRUE(selected.UGR.has_value());
    ASSERT_GT(*selected.UGR, 0.0f);

    ClearSelection();
    ResultFigures none;
    EvaluateSurfaceResults(kKindFace, grid_, 0, kHoleCellsNever, &none);
    EXPECT_EQ(none.UGR, selected.UGR);

    Select(kKindFace, {wall_, grid_});
    ResultFigures other;
    EvaluateSurfaceResults(kKindFace, grid_, 0, kHoleCellsNever, &other);
    EXPECT_EQ(other.UGR, selected.UGR);
}

class ObjectStatisticsTest : public ResultGridTest {};

TEST_F(ObjectStatisticsTest, EveryMiniFaceOfAnObjectCounts) {
    GridFace(0, 1, 1);
    const int32_t o = MakeObjt(3);
    Objt[o].cDN = 9;
    BuildGrids();
    PaletR[9] = RGBColor{65535, 65535, 65535};
    multLum = 0.8f;
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
        At(Lux0, Down(MiniCell(m))) = Grey(static_cast<float>(10 * m));
    ResultFigures f;
    ASSERT_EQ(EvaluateSurfaceResults(kKindObjt, o, 1, kHoleCellsNever, &f), 3);
    EXPECT_FLOAT_EQ(*f.Em, 20.0f);
    EXPECT_FLOAT_EQ(*f.Emin, 10.0f);
    EXPECT_NEAR(*f.L, 20.0f * 0.8f / 3.14159265f, 1e-4f);
    EXPECT_EQ(EvaluateSurfaceResults(kKindObjt, o, 0, kHoleCellsNever, &f), 3);
    EXPECT_EQ(*f.Em, 0.0f);
    Objt[o].mend = NMini + 1;
    EXPECT_EQ(EvaluateSurfaceResults(kKindObjt, o, 0, kHoleCellsNever, &f), 0);
}

} // namespace
