// Glare indices of a calculation-grid cell against hand calculations from the published formulas:
// UGR (CIE 117) and CGI (Einhorn) for one luminaire and one observer, with Guth's position index;
// the projected luminous area; the contrast rendering factor and the glare rating, with the cases
// where they are not available. The CGI also through the whole chain: a calculation stores the
// glare sum of a luminaire (or of a mirrored copy) in the grid, and the index is read from it.
#include "results/glare.h"

#include "result_fixture.h"

#include "../calc/calc_scene.h"

#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogsettings.h"
#include "elementi/sources.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Guth's position index, the published table's values used below: T/R 0.0, H/R 0.5 and T/R 0.3,
// H/R 0.5.
constexpr double kGuthT00H05 = 2.86;
constexpr double kGuthT03H05 = 2.70;

// UGR = 8 log10(0.25 / Lb x sum L^2 w / p^2), with L the luminaire's luminance (cd/m2) towards the
// eye, w its solid angle (sr) and Lb the background luminance Ei / pi.
double publishedUGR(double Ei, std::initializer_list<double> terms) {
    double sum = 0.0;
    for (double t : terms)
        sum += t;
    return 8.0 * std::log10(0.25 / (Ei / kPi) * sum);
}
// L^2 w / p^2 of a luminaire of intensity I (cd) whose luminous area seen from the eye is A (m2)
// at distance d (m).
double glareTerm(double I, double A, double d, double p) {
    const double L = I / A;
    const double w = A / (d * d);
    return L * L * w / (p * p);
}

class GlareTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        grid_ = GridFace(1, 2, 2); // the world frame; cell (1, 1) centred on (50, 50, 0)
        BuildGrids();
        SorgON[3] = 2;
        Select(kKindFace, {grid_});
        eye_ = Cell(grid_, 1, 1);
        At(Lux2, eye_).g = 50.0f; // indirect vertical illuminance Ei
    }

    // A luminaire at (x, y, z) aiming straight down, with a 60 x 60 cm luminous opening and 200 cd
    // in every direction (2 lamps of 1000 lm, 100 cd/klm).
    int32_t luminaire(float x, float y, float z) {
        const int32_t s = MakeSorg(0);
        SORG &r = Sorg[s];
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&r, c)[g] = 100.0f;
        r.lumen = 1000.0f;
        r.Lnum = 2;
        r.manut = 1.0f;
        r.on = 1;
        r.vis = 1;
        r.lsizeX = r.lsizeY = 60.0f;
        r.lsizeZ = 0.0f;
        r.Bucs = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, z, x, y, z};
        return s;
    }

    int32_t grid_ = 0, eye_ = 0;
};

TEST_F(GlareTest, PositionIndexLooksUpGuthsTable) {
    EXPECT_EQ(PositionIndex(100, 0, 0), 1.00f);
    EXPECT_EQ(PositionIndex(400, 0, 200), 2.86f);     // T/R 0, H/R 0.5
    EXPECT_EQ(PositionIndex(400, -100, 200), 2.66f);  // T/R 0.25 -> row 2, H/R 0.5
    EXPECT_EQ(PositionIndex(100, 350, 50), 6.60f);    // T/R beyond 3.0: row 30
    EXPECT_EQ(PositionIndex(100, 0, 5000), 17.00f);   // H/R beyond 1.9: column 19
    EXPECT_EQ(PositionIndex(10, 23.5f, 6.5f), 6.20f); // T/R 2.3, H/R 0.6 as published
    EXPECT_EQ(PositionIndexTable[30][0], 4.22f);
    EXPECT_EQ(PositionIndexTable[5][15], 11.75f);
}

TEST_F(GlareTest, ApparentAreaIsTheProjectedLuminousBox) {
    const float size[3] = {60, 30, 10};
    const Sys3D world{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    const struct {
        Point3D u;
        float area;
    } cases[] = {
        {{0, 0, 1}, 1800}, {{0, 0, -1}, 1800}, {{1, 0, 0}, 300}, {{0, -1, 0}, 600}, {{0.6f, 0, 0.8f}, 1620}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(AreaApparente(size, &world, &c.u), c.area) << c.u.x << " " << c.u.y << " " << c.u.z;
    // In a turned frame: X along world y, Y along world -x.
    const Sys3D turned{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    const Point3D alongY{0, 1, 0};
    EXPECT_FLOAT_EQ(AreaApparente(size, &turned, &alongY), 300.0f);
    // Turned about z by 53.13 degrees (cos 0.6, sin 0.8): seen along its own axes and between them.
    const Sys3D oblique{0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 0, 0, 1, 0, 0, 0, 0};
    const struct {
        Point3D u;
        float area;
    } turnedCases[] = {{{0.6f, 0.8f, 0}, 300},
                       {{-0.8f, 0.6f, 0}, 600},
                       {{0, 0, 1}, 1800},
                       {{0.36f, 0.48f, 0.8f}, 1620},    // 0.6 X + 0.8 Z
                       {{-0.48f, 0.36f, -0.8f}, 1800}}; // 0.6 Y - 0.8 Z
    for (const auto &c : turnedCases)
        EXPECT_NEAR(AreaApparente(size, &oblique, &c.u), c.area, 0.01f)
            << c.u.x << " " << c.u.y << " " << c.u.z;
}

// Signed sizes (an IES file's round openings, cylinders and balls) are seen as those solids.
TEST_F(GlareTest, ApparentAreaOfRoundOpeningsCylindersAndBalls) {
    const Sys3D world{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    const double disc = kPi * 100.0; // a circle 20 cm across: 314.16 cm2
    const struct {
        const char *what;
        float size[3];
        Point3D u;
        double area; // worked by hand
    } cases[] = {
        {"disc, face on", {-20, 20, 0}, {0, 0, 1}, disc},
        {"disc, from behind", {-20, 20, 0}, {0, 0, -1}, disc},
        {"disc, 36.9 degrees off", {-20, 20, 0}, {0.6f, 0, 0.8f}, 0.8 * disc},
        {"disc, edge on", {-20, 20, 0}, {1, 0, 0}, 0.0},
        {"ellipse 20 x 10", {-20, 10, 0}, {0, 0, 1}, disc / 2},
        {"ellipse given by its width", {20, -10, 0}, {0, 0, 1}, disc / 2},
        {"ball", {-20, 20, 20}, {0.6f, 0, 0.8f}, disc},
        {"ball, from the side", {-20, 20, 20}, {0, 1, 0}, disc},
        {"ellipsoid 20 x 10 x 40, from below", {-20, 10, 40}, {0, 0, 1}, disc / 2},
        {"ellipsoid, along x", {-20, 10, 40}, {1, 0, 0}, kPi / 4 * 400},
        {"ellipsoid, along y", {-20, 10, 40}, {0, 1, 0}, kPi / 4 * 800},
        {"upright cylinder 20 across, 30 high, from below", {0, -20, 30}, {0, 0, 1}, disc},
        {"upright cylinder, from the side", {0, -20, 30}, {1, 0, 0}, 600},
        {"upright cylinder, 36.9 degrees off", {0, -20, 30}, {0.6f, 0, 0.8f}, 0.8 * disc + 0.6 * 600},
        {"cylinder along y, end on", {-20, 50, -20}, {0, 1, 0}, disc},
        {"cylinder along y, from below", {-20, 50, -20}, {0, 0, 1}, 1000},
        {"cylinder along y, from the side", {-20, 50, -20}, {1, 0, 0}, 1000},
        {"cylinder along x, end on", {50, -20, -20}, {1, 0, 0}, disc},
        {"cylinder along x, from the side", {50, -20, -20}, {0, 1, 0}, 1000},
        {"a negative height alone: a box", {60, 30, -10}, {0, 0, 1}, 1800},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(AreaApparente(c.size, &world, &c.u), c.area, 1e-3) << c.what;
}

// A round opening and a square one of the same area (0.36 m2: 60 x 60 cm, and a disc 67.70 cm
// across), 3 m ahead and 1 m to either side of the line of sight, 1.5 m up: each gives the term of
// the hand case (T/R 1/3, H/R 0.5: p 2.70), so the disc counts as much as the square.
TEST_F(GlareTest, ARoundOpeningGlaresAsMuchAsASquareOfTheSameArea) {
    const float across = static_cast<float>(100.0 * std::sqrt(0.36 * 4.0 / kPi));
    const int32_t round = luminaire(350, 150, 150);
    Sorg[round].lsizeX = -across; // as an IES file's round opening is kept
    Sorg[round].lsizeY = across;
    const int32_t square = luminaire(350, -50, 150);
    const double d = std::sqrt(3.0 * 3.0 + 1.0 + 1.5 * 1.5);
    const double A = 0.36 * (1.5 / d); // both face down
    const double side = glareTerm(200.0, A, d, kGuthT03H05);
    const double expected = publishedUGR(50.0, {side, side});
    EXPECT_NEAR(expected, 15.68, 0.01);
    EXPECT_NEAR(ExtractUGR(eye_), expected, 0.01);
    // The round one alone: half the sum, 8 log10(2) = 2.41 less.
    Sorg[square].on = 0;
    EXPECT_NEAR(ExtractUGR(eye_), publishedUGR(50.0, {side}), 0.01);
    EXPECT_NEAR(ExtractUGR(eye_), 13.27, 0.01);
}

TEST_F(GlareTest, UGROfOneLuminaireMatchesTheHandCalculation) {
    // 3 m ahead of the eye and 1.5 m up: H/R 0.5, T/R 0.
    luminaire(350, 50, 150);
    const double d = std::hypot(3.0, 1.5);
    const double A = 0.6 * 0.6 * (1.5 / d); // the opening faces down
    const double expected = publishedUGR(50.0, {glareTerm(200.0, A, d, kGuthT00H05)});
    EXPECT_NEAR(ExtractUGR(eye_), expected, 0.01);
    EXPECT_NEAR(expected, 13.02, 0.01);

    // Two more luminaires 1 m to either side (T/R 1/3 -> row 3) add their terms.
    luminaire(350, 150, 150);
    luminaire(350, -50, 150);
    const double d2 = std::sqrt(3.0 * 3.0 + 1.0 + 1.5 * 1.5);
    const double A2 = 0.6 * 0.6 * (1.5 / d2);
    const double side = glareTerm(200.0, A2, d2, kGuthT03H05);
    EXPECT_NEAR(ExtractUGR(eye_), publishedUGR(50.0, {glareTerm(200.0, A, d, kGuthT00H05), side, side}),
                0.01);
}

// Each cell of a grid 4 cells long and 2 wide is an observer at its own centre, looking along the
// grid's x axis: one luminaire 1.5 m up, straight ahead of row 1, gives every cell its own
// distance and position index. Cells (1, 1) and (1, 3) see it straight ahead (H/R 0.25 and 0.375,
// table columns 0.2 and 0.3: p 1.53 and 1.90); cell (2, 4) sees it 1 m to the side, 3 m ahead
// (T/R 0.33, H/R 0.5: p 2.70).
TEST_F(GlareTest, EachCellOfANonSquareGridHasTheGlareOfItsOwnPlace) {
    const int32_t grid = GridFace(1, 4, 2);
    BuildGrids();
    luminaire(650, 50, 150);
    const struct {
        int32_t row, column;
        double ahead, side, p; // m
        double ugr;            // worked by hand
    } cases[] = {{1, 1, 6.0, 0.0, 1.53, 15.24}, {1, 3, 4.0, 0.0, 1.90, 15.02}, {2, 4, 3.0, 1.0, 2.70, 13.27}};
    for (const auto &c : cases) {
        const int32_t cell = Cell(grid, c.row, c.column);
        At(Lux2, cell).g = 50.0f;
        const double d = std::sqrt(c.ahead * c.ahead + c.side * c.side + 1.5 * 1.5);
        const double A = 0.6 * 0.6 * (1.5 / d); // the opening faces down
        const double expected = publishedUGR(50.0, {glareTerm(200.0, A, d, c.p)});
        EXPECT_NEAR(expected, c.ugr, 0.01);
        EXPECT_NEAR(FaceCellUGR(grid, cell), expected, 0.01) << "cell " << c.row << ", " << c.column;
    }
}

TEST_F(GlareTest, UGRCountsOnlyLuminairesInFrontThatLitTheCalculation) {
    const int32_t s = luminaire(350, 50, 150);
    const float one = ExtractUGR(eye_);
    ASSERT_GT(one, 0.0f);
    // Behind the observer (x <= 0), switched off, hidden: nothing added.
    const int32_t behind = luminaire(-250, 50, 150);
    const int32_t off = luminaire(350, 100, 150);
    Sorg[off].on = 0;
    const int32_t hidden = luminaire(350, 0, 150);
    Sorg[hidden].vis = 0;
    const int32_t level = luminaire(50, 50, 0); // at the eye: distance 0
    (void)behind;
    (void)level;
    EXPECT_FLOAT_EQ(ExtractUGR(eye_), one);
    // With the luminaires off in the calculation there is no glare from them.
    SorgON[3] = 1;
    EXPECT_EQ(ExtractUGR(eye_), 0.0f);
    SorgON[3] = 2;
    // No indirect vertical illuminance, no selected face, a cell outside its grid: 0.
    At(Lux2, eye_).g = 0.0f;
    EXPECT_EQ(ExtractUGR(eye_), 0.0f);
    At(Lux2, eye_).g = 50.0f;
    const int32_t lower = Cell(grid_, 2, 1);
    At(Lux2, lower).g = 50.0f;
    EXPECT_GT(ExtractUGR(lower), 0.0f);
    Face[grid_].rows = 1;
    EXPECT_EQ(ExtractUGR(lower), 0.0f);
    Face[grid_].rows = 2;
    ClearSelection();
    EXPECT_EQ(ExtractUGR(eye_), 0.0f);
    // A very dim luminaire gives a rating below 0, shown as 0.
    Select(kKindFace, {grid_});
    Sorg[s].lumen = 0.001f;
    EXPECT_EQ(ExtractUGR(eye_), 0.0f);
}

TEST_F(GlareTest, CGIOfOneLuminaireMatchesTheHandCalculation) {
    // The calculation leaves in the cell the direct and indirect vertical illuminance and the sum
    // of L^2 w / p^2 over the luminaires; here those of the luminaire of the UGR case.
    const double d = std::hypot(3.0, 1.5);
    const double A = 0.6 * 0.6 * (1.5 / d);
    const double Ed = 200.0 * (3.0 / d) / (d * d); // I cos(angle off the line of sight) / d^2
    const double Ei = 50.0;
    const double sum = glareTerm(200.0, A, d, kGuthT00H05);
    At(Lux2, eye_) = CGDC{static_cast<float>(Ed), static_cast<float>(Ei), 0.0f};
    At(Lux0, Down(eye_)).b = static_cast<float>(sum);
    // CGI = 8 log10(2 (1 + Ed / 500) / (Ed + Ei) x sum L^2 w / p^2).
    const double expected = 8.0 * std::log10(2.0 * (1.0 + Ed / 500.0) / (Ed + Ei) * sum);
    EXPECT_NEAR(ExtractCGI(eye_), expected, 0.01);
    EXPECT_NEAR(expected, 15.42, 0.01);

    // No glare sum, no vertical illuminance, or an index below 0: 0.
    At(Lux0, Down(eye_)).b = 0.0f;
    EXPECT_EQ(ExtractCGI(eye_), 0.0f);
    At(Lux0, Down(eye_)).b = -4.0f;
    EXPECT_EQ(ExtractCGI(eye_), 0.0f);
    At(Lux0, Down(eye_)).b = 0.001f;
    EXPECT_EQ(ExtractCGI(eye_), 0.0f);
    At(Lux0, Down(eye_)).b = static_cast<float>(sum);
    At(Lux2, eye_) = CGDC{0, 0, 0};
    EXPECT_EQ(ExtractCGI(eye_), 0.0f);
}

TEST_F(GlareTest, ContrastRenderingFactor) {
    At(Lux1, Down(eye_)) = CGDC{0, 80.0f, 20.0f};
    EXPECT_NEAR(*CellCRF(eye_), 60.0 * 109.05125 / 80.0, 1e-3);
    At(Lux1, Down(eye_)) = CGDC{0, 20.0f, 80.0f};
    EXPECT_NEAR(ExtractCRF(eye_), 60.0 * 109.05125 / 20.0, 1e-3);
    At(Lux1, Down(eye_)) = CGDC{0, 0.0f, 80.0f}; // no first term: no finite factor
    EXPECT_FALSE(CellCRF(eye_).has_value());
    EXPECT_EQ(ExtractCRF(eye_), 0.0f);
}

TEST_F(GlareTest, GlareRating) {
    At(Lux0, Down(eye_)).g = 10.0f;   // veiling sum
    EXPECT_EQ(ExtractGR(eye_), 0.0f); // no playing field
    EXPECT_EQ(CellGR(eye_), 0.0f);
    LumVeloPLAY = 0.1f;
    EXPECT_NEAR(ExtractGR(eye_), 27.0 + 24.0 * std::log10(0.1 * 10.0 * 10.0), 1e-4);
    GRmult = 2.0f;
    EXPECT_NEAR(ExtractGR(eye_), 2.0 * 51.0, 1e-3);
    GRmult = 1.0f;
    At(Lux0, Down(eye_)).g = 0.001f; // 27 - 72: the magnitude is shown
    EXPECT_NEAR(ExtractGR(eye_), 45.0, 1e-3);
    At(Lux0, Down(eye_)).g = 0.0f;
    EXPECT_FALSE(CellGR(eye_).has_value());
    EXPECT_EQ(ExtractGR(eye_), 0.0f);
}

// The hand case of the CGI through the calculation: one calculation-grid cell of 10 cm at the eye,
// looking along +x, and 200 cd with a 60 x 60 cm opening facing down, 3 m ahead and 1.5 m up
// (H/R 0.5, Guth's index 2.86). The published sum is 2699.96: (I / (d P))^2 / A with the distance
// d in metres and the opening's area A seen from the eye in square metres.
class GlareChainTest : public CalcSceneTest {
protected:
    static constexpr double kHandSum = 2699.96;

    void SetUp() override {
        CalcSceneTest::SetUp();
        Prec4Sorg[0] = 0; // a point source: the vertical illuminance is I cos / d^2
        MaxNReflex = 0;
        grid_ = scene::Rect({-5, kEyeY - 5, 0}, {10, 0, 0}, {0, 10, 0}, 10, 10, 0, kUseGridUp);
        ASSERT_GT(grid_, 0);
        ASSERT_FLOAT_EQ(Face[grid_].ucs.XX, 1.0f); // the observer looks along +x
    }

    // The luminaire of the hand case at p, aimed straight down; 200 cd up to 70 degrees from the
    // nadir, nothing beyond.
    static int32_t HandLuminaire(Point3D p) {
        const int32_t s = scene::Luminaire(p, 1000.0f, 200.0f);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = kCutGamma + 1; g < kCandGammas; ++g)
                Sorg_Row(&Sorg[s], c)[g] = 0.0f;
        Sorg[s].lsizeX = Sorg[s].lsizeY = 60.0f;
        return s;
    }

    // Calculates, and checks the stored sum and the index read from it: first with the direct
    // vertical illuminance the calculation gives and no indirect light, then with the hand case's
    // indirect vertical illuminance of 50 lx.
    void ExpectHandCase() {
        ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
        const int32_t eye = scene::CellNear(grid_, {0, kEyeY, 0});
        ASSERT_GT(eye, 0);
        const std::size_t up = static_cast<std::size_t>(eye);
        const std::size_t down = static_cast<std::size_t>(eye + LuxDownOffset());
        EXPECT_NEAR(Lux0[down].b, kHandSum, kHandSum * 2e-4);
        const double d = std::hypot(3.0, 1.5);
        const double Ed = 200.0 * (3.0 / d) / (d * d);
        EXPECT_NEAR(Lux2[up].r, Ed, Ed * 1e-4);
        EXPECT_EQ(Lux2[up].g, 0.0f);
        const double direct = 8.0 * std::log10(2.0 * (1.0 + Ed / 500.0) / Ed * kHandSum);
        EXPECT_NEAR(ExtractCGI(eye), direct, 0.005);
        Lux2[up].g = 50.0f;
        EXPECT_NEAR(ExtractCGI(eye), 15.417, 0.005);
    }

    static constexpr float kEyeY = 1000.0f;
    static constexpr int kCutGamma = 70;
    int32_t grid_ = 0;
};

TEST_F(GlareChainTest, TheCalculationStoresThePublishedSum) {
    HandLuminaire({300, kEyeY, 150});
    ExpectHandCase();
}

// The same luminaire with a round opening of the same area (an IES file's negative size) stores
// the same sum.
TEST_F(GlareChainTest, ARoundOpeningStoresTheSumOfItsDisc) {
    const int32_t s = HandLuminaire({300, kEyeY, 150});
    const float across = static_cast<float>(100.0 * std::sqrt(0.36 * 4.0 / kPi));
    Sorg[s].lsizeX = -across;
    Sorg[s].lsizeY = across;
    ExpectHandCase();
}

TEST_F(GlareChainTest, AMirroredCopyGivesTheGlareFromItsOwnPlace) {
    // The luminaire far aside (beyond the index's range, and seen from the eye beyond its cut-off)
    // and its copy mirrored in y standing where the hand case needs it: the glare is the copy's.
    const int32_t s = HandLuminaire({300, -kEyeY, 150});
    Sorg[s].sym = kSymMirrorY;
    symbeamP[0] = Point3D{0, 0, 0};
    SorgSymType = 0;
    ExpectHandCase();
}

} // namespace
