// The physics of the calculation, checked on scenes written in the plain-text project format
// (tests/data/scenes/calc_*.txt, the writer's text of the scenes of scene_build.h; with
// QRV_WRITE_FIXTURES=1 the tests write them anew): the inverse-square law of a point source, the
// closed box's direct light and inter-reflection invariant, energy with black surfaces, the
// daylight factor under a roof opening against an independent integration of the sky's luminance
// over the opening; and, on planes built in code, what the sky patches give unobstructed
// horizontal and vertical planes against an integration of the sky's luminance over the sky.
#include "../persist/textproject_testing.h"
#include "calc_scene.h"
#include "input/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Fixture(const char *name) {
    return std::string(QRV_TEST_DATA_DIR) + "/scenes/" + name;
}

class CalcPhysicsTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        ConfirmON = 0;
    }

    // The file is the writer's text of the scene built by build (line feeds for line ends).
    void CheckFixture(const char *name, const std::function<void()> &build) {
        build();
        const std::string asFixture = Replaced(Exported(), "\r", "\n") + "\n";
        if (std::getenv("QRV_WRITE_FIXTURES")) WriteText(Fixture(name), asFixture);
        EXPECT_TRUE(SameText(ReadText(Fixture(name)), asFixture)) << name;
        ResetAllModelState();
    }

    // Imports the scene file and runs the calculate command with its own passes.
    void CalculateScene(const char *name, int32_t passes = -1) {
        ASSERT_EQ(TEXT_Import(Fixture(name)), 1) << TEXT_LastError();
        ASSERT_EQ(scene::RunCalculation(monitor, passes, 0).status, CalcRunStatus::kDone);
    }

    ScriptedMonitor monitor;
};

TEST_F(CalcPhysicsTest, FixturesAreTheWritersTextOfTheScenes) {
    CheckFixture("calc_point_source.txt", scene::PointSourceScene);
    CheckFixture("calc_closed_box.txt", [] { scene::ClosedBoxScene(scene::kHalfGrey); });
    CheckFixture("calc_black_box.txt", [] { scene::ClosedBoxScene(scene::kBlack); });
    CheckFixture("calc_roof_opening.txt", scene::RoofOpeningScene);
}

// E = I h / d^3 below a point source: 111.11 lx below it, 39.28 lx 3 m off axis, 24.00 lx at 4 m;
// and 1000 cd at 100 cm gives 1000 lx.
TEST_F(CalcPhysicsTest, PointSourceFollowsTheInverseSquareLaw) {
    CalculateScene("calc_point_source.txt");
    EXPECT_EQ(NReflex, 1);
    struct Case {
        float x;
        double lux;
    };
    for (const Case c : {Case{0, 111.11}, Case{300, 39.28}, Case{400, 24.00}})
        EXPECT_NEAR(scene::Illuminance(scene::CellNear(1, {c.x, 0, 0})), c.lux, c.lux * 0.01) << c.x << " cm";
    // The same source 100 cm above the plane.
    ResetAllModelState();
    scene::Rect({-100, -100, 0}, {200, 0, 0}, {0, 200, 0}, 20, 20, scene::kBlack);
    scene::Luminaire({10, 10, 100}, 1000.0f, 1000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 1).status, CalcRunStatus::kDone);
    EXPECT_FLOAT_EQ(static_cast<float>(scene::Illuminance(scene::CellNear(1, {10, 10, 0}))), 1000.0f);
}

// The illuminance (lx) at (px, py, 0) of a plane facing up under a horizontal luminous rectangle
// of half sides a and b centred h cm above the origin, whose points send I cd in all (evenly
// spread over it): I / (4 a b) times the integral over the rectangle of the cosine over the
// distance squared, h / d^3, which is the sum over its corners (x, y relative to the point, signed)
// of atan(x y / (h d)); times 10^4 for cd / cm2 in lux.
double UnderALuminousRectangle(double I, double a, double b, double h, double px, double py) {
    const auto corner = [h](double x, double y) {
        return std::atan(x * y / (h * std::sqrt(x * x + y * y + h * h)));
    };
    const double x0 = -a - px, x1 = a - px, y0 = -b - py, y1 = b - py;
    return I * 1e4 * (corner(x1, y1) - corner(x0, y1) - corner(x1, y0) + corner(x0, y0)) / (4.0 * a * b);
}

// A luminous area of 2 x 2 m (1000 cd in all, the same every way) 1 m above a floor. At body
// precision 0 the floor gets what a point source at its centre gives, I h / d^3; at precisions 1
// and 2 (samples 25 and 10 cm apart) what the area gives, worked out above: under its middle about
// half what the point source gives, under its edge and beyond more. The body's samples reach its
// edges with equal weights (the outermost stand for half a step outside it), which spreads its light
// by half a step all round: up to 10 % (precision 1) and 4.3 % (precision 2) under its middle here.
TEST_F(CalcPhysicsTest, ALargeLuminousAreaLightsANearPlaneAsAnArea) {
    constexpr float kHeight = 100.0f, kSide = 200.0f;
    struct Case {
        int32_t precision;
        double within; // relative
    };
    for (const Case c : {Case{0, 1e-4}, Case{1, 0.11}, Case{2, 0.045}}) {
        SCOPED_TRACE("precision " + std::to_string(c.precision));
        ResetAllModelState();
        ConfirmON = 0;
        const int32_t floor = scene::Rect({-300, -300, 0}, {600, 0, 0}, {0, 600, 0}, 20, 20, scene::kBlack);
        const int32_t s = scene::Luminaire({0, 0, kHeight}, 1000.0f, 1000.0f);
        Sorg[s].lsizeX = Sorg[s].lsizeY = kSide;
        SorgON[kSorgONLuminaires] = kSourceOn;
        MaxNReflex = 0;
        Prec4Sorg[0] = c.precision;
        Step4Sorg[1] = 25.0f;
        Step4Sorg[2] = 10.0f;
        ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
        for (const Point3D p :
             {Point3D{10, 10, 0}, Point3D{50, 10, 0}, Point3D{90, 90, 0}, Point3D{190, 10, 0}}) {
            const int32_t cell = scene::CellNear(floor, p);
            Point3D at;
            PtFromLux(&at, kCellFull, (cell - 1) / Face[floor].columns + 1,
                      (cell - 1) % Face[floor].columns + 1, floor);
            const double d2 = double(at.x) * at.x + double(at.y) * at.y + double(kHeight) * kHeight;
            const double expected =
                c.precision == 0 ? 1000.0 * 1e4 * kHeight / (d2 * std::sqrt(d2))
                                 : UnderALuminousRectangle(1000.0, kSide / 2, kSide / 2, kHeight, at.x, at.y);
            EXPECT_NEAR(scene::Illuminance(cell), expected, expected * c.within) << at.x << ", " << at.y;
        }
    }
}

// The direct light averages flux / area over the closed box (within 1 %), and the passes tend to
// flux / (area (1 - rho)) (within 0.5 % after eleven).
TEST_F(CalcPhysicsTest, ClosedBoxMeetsItsInvariants) {
    ASSERT_EQ(TEXT_Import(Fixture("calc_closed_box.txt")), 1) << TEXT_LastError();
    EXPECT_EQ(MaxNReflex, 11);
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    const double direct = scene::kBoxFlux / scene::kBoxArea;
    EXPECT_NEAR(scene::MeanOverSurfaces(), direct, direct * 0.01);
    ASSERT_EQ(scene::RunCalculation(monitor, 11, 0).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 12);
    const double rho = scene::Reflectance(scene::kHalfGrey);
    ASSERT_NEAR(rho, 0.5, 0.002);
    const double invariant = scene::kBoxFlux / (scene::kBoxArea * (1 - rho));
    EXPECT_NEAR(scene::MeanOverSurfaces(), invariant, invariant * 0.005);
}

// A calculation grid a few centimetres in front of a large diffuse wall lit evenly with E_wall,
// facing it: the wall fills the grid's half-space but for a sliver (under 1 % here: the wall is
// 600 x 400 cm, the grid 100 x 100 cm before its middle, each grid point at most 20 cm from it and
// at least 150 cm inside the wall's edges), so every cell receives about E = rho E_wall, and none more
// than that, the most its surroundings can give. Cases at several distances, wall cells and grid
// cells. The wall is given its light as the unshot light of a finished direct component, and one
// reflection pass carries it.
TEST_F(CalcPhysicsTest, AGridCloseToAnEvenlyLitWallGetsWhatTheWallGives) {
    constexpr double kWallLux = 1184.0;
    // Within 2 % up to 10 cm from the wall; farther, the cells beyond a wall cell's diagonal, taken
    // point to point, bring a larger share (a tenth at 12 cm) and lose up to 3.1 % of the whole.
    struct Case {
        float gap;              // from the grid to the wall, cm
        int32_t wall;           // the wall's cells, cm
        int32_t grid;           // the grid's cells, cm
        double within;          // relative, below rho E_wall
        bool blackBack = false; // the back black: the side facing the grid gives its own colour
    };
    for (const Case c :
         {Case{1.5f, 25, 10, 0.02}, Case{2, 25, 10, 0.02}, Case{5, 25, 10, 0.02}, Case{12, 25, 10, 0.035},
          Case{2, 50, 10, 0.02}, Case{2, 50, 25, 0.02}, Case{5, 50, 20, 0.02}, Case{10, 50, 10, 0.02},
          Case{20, 50, 25, 0.035}, Case{2, 20, 5, 0.02}, Case{2, 25, 10, 0.02, true}}) {
        SCOPED_TRACE(std::to_string(c.gap) + " cm before a wall in " + std::to_string(c.wall) +
                     " cm cells, grid in " + std::to_string(c.grid) + " cm cells" +
                     (c.blackBack ? ", its back black" : ""));
        ResetAllModelState();
        ConfirmON = 0;
        // The palette entry nearest reflectance 0.87.
        int32_t colour = 0;
        for (int32_t i = 1; i < 256; ++i)
            if (std::fabs(scene::Reflectance(i) - 0.87) < std::fabs(scene::Reflectance(colour) - 0.87))
                colour = i;
        const double rho = scene::Reflectance(colour);
        ASSERT_NEAR(rho, 0.87, 0.01);
        const int32_t wall = scene::Rect({-300, 0, 0}, {600, 0, 0}, {0, 0, 400}, c.wall, c.wall, colour);
        if (c.blackBack) Face[wall].colDN = scene::kBlack;
        const int32_t grid =
            scene::Rect({-50, -c.gap, 150}, {0, 0, 100}, {100, 0, 0}, c.grid, c.grid, colour, kUseGridUp);
        ASSERT_GT(grid, 0);
        ASSERT_LT(Face[wall].ucs.ZY, -0.999f); // the wall's up side faces the grid
        ASSERT_GT(Face[grid].ucs.ZY, 0.999f);  // and the grid's measured side faces the wall
        ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
        const FACE &w = Face[wall];
        for (int32_t k = w.offset + 1; k <= w.offset + w.columns * w.rows; ++k)
            Lux1[static_cast<std::size_t>(k)] = CGDC{float(kWallLux), float(kWallLux), float(kWallLux)};
        ASSERT_NEAR(scene::Illuminance(w.offset + 1), kWallLux, kWallLux * 1e-5);
        ASSERT_EQ(scene::RunCalculation(monitor, 1, 0).status, CalcRunStatus::kDone);
        const double expected = rho * kWallLux;
        const FACE &g = Face[grid];
        int32_t cells = 0;
        double least = INFINITY, most = 0.0;
        for (int32_t k = g.offset + 1; k <= g.offset + g.columns * g.rows; ++k) {
            if (FaceMask[static_cast<std::size_t>(k)] == kCellOutside) continue;
            ++cells;
            least = std::fmin(least, scene::Illuminance(k));
            most = std::fmax(most, scene::Illuminance(k));
        }
        EXPECT_EQ(cells, (100 / c.grid) * (100 / c.grid));
        EXPECT_GE(least, expected * (1.0 - c.within))
            << "cells from " << least << " to " << most << " lx, rho E_wall " << expected;
        EXPECT_LE(most, expected * 1.0001)
            << "cells from " << least << " to " << most << " lx, rho E_wall " << expected;
    }
}

// The palette entry whose reflectance lies nearest to rho.
int32_t ColourOfReflectance(double rho) {
    int32_t colour = 0;
    for (int32_t i = 1; i < 256; ++i)
        if (std::fabs(scene::Reflectance(i) - rho) < std::fabs(scene::Reflectance(colour) - rho)) colour = i;
    return colour;
}

// The light that the reflecting surfaces hold unshot (Lux1), in lumens: over every cell of every
// face of use 0 and both its sides, the cell's covered area (its corner mask's share of it, cm2)
// times its illuminance, over 10^4.
double UnshotLumens() {
    double sum = 0.0;
    const int32_t down = LuxDownOffset();
    scene::ForEachReflectingCell([&](int32_t c, int32_t m, float sx, float sy) {
        if (m == kCellOutside) return;
        const double share = m == 1 || m == 2 || m == 4 || m == 8      ? 0.25
                             : m == 3 || m == 6 || m == 9 || m == 12   ? 0.5
                             : m == 7 || m == 11 || m == 13 || m == 14 ? 0.75
                                                                       : 1.0;
        for (const int32_t i : {c, c + down}) {
            const CGDC &u = Lux1[static_cast<std::size_t>(i)];
            sum += share * sx * sy * CGDCLuminance(u.r, u.g, u.b) * 1e-4;
        }
    });
    for (int32_t o = 1; o <= NObjt; ++o) {
        if (ObjtUse(Objt[o]) != kUseReflecting) continue;
        for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m) {
            const MINI &mf = Mini[m];
            const uint16_t list[5] = {static_cast<uint16_t>(mf.n0 == 3 ? 3 : 4), mf.n1, mf.n2, mf.n3, mf.n4};
            const double area = CalcArea(list, &mf.ucs);
            for (const int32_t i : {FaceMaskDim + m, FaceMaskDim + m + down}) {
                const CGDC &u = Lux1[static_cast<std::size_t>(i)];
                sum += area * CGDCLuminance(u.r, u.g, u.b) * 1e-4;
            }
        }
    }
    return sum;
}

// The ceiling z = h over 0..w, 0..d as an object of use 0 (no particular shape) of mini-faces in
// cells of `cell` cm: quadrilaterals, and in every other row each cell cut into two triangles.
void MiniFaceCeiling(float w, float d, float h, int32_t cell, int32_t colour) {
    const int32_t columns = static_cast<int32_t>(w) / cell, rows = static_cast<int32_t>(d) / cell;
    ASSERT_EQ(Objt.Resize(NObjt + 2), noErr);
    ASSERT_EQ(Mini.Resize(NMini + 2 * columns * rows + 1), noErr);
    const int32_t o = ++NObjt;
    OBJT &r = Objt[o];
    r = OBJT{};
    r.type = kObjtFree;
    r.vis = 1;
    r.cUP = r.cDN = colour;
    UcsToIdentity(&r.ucs);
    r.mini = NMini + 1;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i) {
            const float x = float(i * cell), y = float(j * cell), s = float(cell);
            const int32_t a = scene::Point({x, y, h}), b = scene::Point({x + s, y, h}),
                          c = scene::Point({x + s, y + s, h}), e = scene::Point({x, y + s, h});
            if (j % 2 == 0) {
                const int32_t quad[4] = {a, b, c, e};
                BuildMini(&Mini[++NMini], quad, 4, o);
            } else {
                const int32_t one[3] = {a, b, c}, two[3] = {a, c, e};
                BuildMini(&Mini[++NMini], one, 3, o);
                BuildMini(&Mini[++NMini], two, 3, o);
            }
        }
    r.mend = NMini;
}

// A closed box whose floor is one cell lit evenly, every other face in small cells all lying so
// near the floor cell that each takes its light over the floor's outline: one reflection pass
// carries rho times the floor's light to the walls and the ceiling, within 0.02 % (what they
// receive is the light that reaches their cells' areas, and all of it arrives), and no cell receives
// more than rho E_floor, the most the floor can give it. Cases: a flat box, a corridor, a box whose
// walls have a row of small cells along the floor, and a box whose ceiling is an object's
// mini-faces, quadrilaterals and triangles.
TEST_F(CalcPhysicsTest, APassCarriesANearFloorsLightWholeAroundAClosedBox) {
    constexpr float kFloorLux = 1000.0f;
    struct Case {
        const char *name;
        float w, d, h;  // the box, cm
        int32_t cell;   // the walls' and the ceiling's cells, cm
        float skirting; // the height of a row of 5 cm cells along the floor (0: none), cm
        bool miniFaceCeiling = false;
    };
    for (const Case c : {Case{"flat box", 100, 100, 60, 10, 0}, Case{"corridor", 200, 40, 40, 10, 0},
                         Case{"box with a skirting", 120, 100, 50, 20, 10},
                         Case{"ceiling of mini-faces", 100, 100, 60, 10, 0, true}}) {
        SCOPED_TRACE(c.name);
        ResetAllModelState();
        ConfirmON = 0;
        const int32_t colour = ColourOfReflectance(0.7);
        const double rho = scene::Reflectance(colour);
        const float w = c.w, d = c.d, h = c.h, k = c.skirting;
        const int32_t floor = scene::Rect({0, 0, 0}, {w, 0, 0}, {0, d, 0}, int32_t(w), int32_t(d), colour);
        if (c.miniFaceCeiling)
            MiniFaceCeiling(w, d, h, c.cell, colour);
        else
            scene::Rect({0, 0, h}, {0, d, 0}, {w, 0, 0}, c.cell, c.cell, colour);
        // The walls, normals inward: a row of 5 cm cells up to k, then cells of c.cell.
        for (const auto &[lo, hi, g] : {std::tuple{0.0f, k, 5}, std::tuple{k, h, c.cell}}) {
            if (hi <= lo) continue;
            scene::Rect({0, 0, lo}, {0, 0, hi - lo}, {w, 0, 0}, g, g, colour);
            scene::Rect({0, d, lo}, {w, 0, 0}, {0, 0, hi - lo}, g, g, colour);
            scene::Rect({0, 0, lo}, {0, d, 0}, {0, 0, hi - lo}, g, g, colour);
            scene::Rect({w, 0, lo}, {0, 0, hi - lo}, {0, d, 0}, g, g, colour);
        }
        ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
        const FACE &f = Face[floor];
        int32_t lit = 0;
        for (int32_t i = f.offset + 1; i <= f.offset + f.columns * f.rows; ++i)
            if (FaceMask[static_cast<std::size_t>(i)] == kCellFull) {
                Lux1[static_cast<std::size_t>(i)] = CGDC{kFloorLux, kFloorLux, kFloorLux};
                ++lit;
            }
        ASSERT_EQ(lit, 1);
        const double sent = UnshotLumens();
        ASSERT_NEAR(sent, kFloorLux * w * d * 1e-4, 1e-3);
        ASSERT_EQ(scene::RunCalculation(monitor, 1, 0).status, CalcRunStatus::kDone);
        EXPECT_NEAR(UnshotLumens() / (rho * sent), 1.0, 2e-4);
        double most = 0.0;
        for (int32_t i = 1; i <= luxDim[0]; ++i) {
            const CGDC &u = Lux1[static_cast<std::size_t>(i)];
            most = std::max(most, double(CGDCLuminance(u.r, u.g, u.b)));
        }
        EXPECT_GT(most, 0.3 * rho * kFloorLux);
        EXPECT_LE(most, rho * kFloorLux);
    }
}

// The illuminance per unit luminance that the part of a vertical rectangle above a horizontal plane
// gives a point of that plane facing up at distance x from the rectangle's plane, the rectangle
// reaching from y0 to y1 (relative to the point) and h above the plane: by the contour integral
// over its outline, the edge in the plane subtending atan(y1 / x) - atan(y0 / x) along the normal,
// the top edge the same seen at sqrt(x^2 + h^2), weighted by x / sqrt(x^2 + h^2), the upright edges
// nothing. Halved.
double AboveThePlane(double x, double y0, double y1, double h) {
    const double r = std::sqrt(x * x + h * h);
    return 0.5 * ((std::atan(y1 / x) - std::atan(y0 / x)) - x / r * (std::atan(y1 / r) - std::atan(y0 / r)));
}

// The same for a vertical plane facing the rectangle (parallel to it) at distance x, the rectangle
// reaching from y0 to y1 and from z0 to z1 relative to the point: four rectangles with a corner at
// the foot of the normal.
double FacingTheWall(double x, double y0, double y1, double z0, double z1) {
    const auto corner = [x](double a, double b) {
        const double X = a / x, Y = b / x, sx = std::sqrt(1 + X * X), sy = std::sqrt(1 + Y * Y);
        return 0.5 * (X / sx * std::atan(Y / sx) + Y / sy * std::atan(X / sy));
    };
    return corner(y1, z1) + corner(-y0, z1) + corner(y1, -z0) + corner(-y0, -z0);
}

// A work plane (a calculation grid measuring its up side) beside an evenly lit wall in 40 cm cells,
// its plane crossing a row of the wall's cells (80 to 120 cm) low, in the middle or high: the cells
// of the grid along the wall take the light of the wall above their plane, within 2 % of the exact
// integral over that part 5 cm from the wall (3 % 10 cm from it, where the wall's cells beyond the
// near ones, taken by samples, bring more of the light), never the strip below it; a plane facing
// the wall at such a point (the vertical term facing +X of the grid's frame, which points at the
// wall) gets the whole wall, within 3 %, and nothing comes from behind it.
TEST_F(CalcPhysicsTest, AWorkPlaneBesideAWallTakesTheWallAboveItsPlane) {
    constexpr double kWallLux = 1000.0, kPi = 3.14159265358979323846;
    constexpr float kWallWidth = 600.0f, kWallHeight = 400.0f;
    struct Case {
        float plane;   // the work plane's height, cm
        int32_t grid;  // its cells, cm
        double within; // relative
    };
    for (const Case c : {Case{85, 10, 0.02}, Case{100, 10, 0.02}, Case{115, 10, 0.02}, Case{85, 20, 0.03},
                         Case{100, 20, 0.03}}) {
        SCOPED_TRACE("work plane at " + std::to_string(c.plane) + " cm in " + std::to_string(c.grid) +
                     " cm cells");
        ResetAllModelState();
        ConfirmON = 0;
        const int32_t colour = ColourOfReflectance(0.8);
        const double rho = scene::Reflectance(colour);
        const int32_t wall =
            scene::Rect({0, -kWallWidth / 2, 0}, {0, kWallWidth, 0}, {0, 0, kWallHeight}, 40, 40, colour);
        // X of the grid's frame along -x, towards the wall; its normal up.
        const int32_t grid =
            scene::Rect({100, 50, c.plane}, {-100, 0, 0}, {0, -100, 0}, c.grid, c.grid, colour, kUseGridUp);
        ASSERT_GT(Face[wall].ucs.ZX, 0.999f);
        ASSERT_LT(Face[grid].ucs.XX, -0.999f);
        ASSERT_GT(Face[grid].ucs.ZZ, 0.999f);
        ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
        const FACE &wf = Face[wall];
        for (int32_t k = wf.offset + 1; k <= wf.offset + wf.columns * wf.rows; ++k)
            Lux1[static_cast<std::size_t>(k)] = CGDC{float(kWallLux), float(kWallLux), float(kWallLux)};
        ASSERT_EQ(scene::RunCalculation(monitor, 1, 0).status, CalcRunStatus::kDone);
        const double L = rho * kWallLux / kPi; // the wall's luminance
        const FACE &g = Face[grid];
        const int32_t d = LuxDownOffset();
        int32_t seen = 0;
        for (int32_t r = 1; r <= g.rows; ++r)
            for (int32_t k = 1; k <= g.columns; ++k) {
                const int32_t cell = g.offset + (r - 1) * g.columns + k;
                if (FaceMask[static_cast<std::size_t>(cell)] != kCellFull) continue;
                Point3D at;
                PtFromLux(&at, kCellFull, r, k, grid);
                if (at.x > float(c.grid)) continue; // the cells along the wall
                ++seen;
                SCOPED_TRACE("cell at " + std::to_string(at.x) + ", " + std::to_string(at.y));
                const double y0 = -kWallWidth / 2 - at.y, y1 = kWallWidth / 2 - at.y;
                const double plane = L * AboveThePlane(at.x, y0, y1, kWallHeight - c.plane);
                EXPECT_NEAR(scene::Illuminance(cell), plane, plane * c.within);
                const double facing = L * FacingTheWall(at.x, y0, y1, -c.plane, kWallHeight - c.plane);
                const CGDC &v = Lux2[static_cast<std::size_t>(cell)],
                           &vd = Lux2[static_cast<std::size_t>(cell + d)];
                EXPECT_NEAR(v.g, facing, facing * 0.03); // Vx+ from the reflection passes
                EXPECT_EQ(vd.g, 0.0f);                   // Vx-
                // The semicylinder facing the wall: at least what a single source straight ahead
                // gives it (2 / pi of Vx+), at most what a wall filling the whole half-space in front
                // gives it ((pi + 2) / 2 pi of Vx+).
                const double semi = Lux0[static_cast<std::size_t>(cell + d)].r;
                EXPECT_GE(semi, 2.0 / kPi * v.g);
                EXPECT_LE(semi, (kPi + 2.0) / (2.0 * kPi) * v.g);
            }
        EXPECT_EQ(seen, 100 / c.grid);
    }
}

// A room 4 x 3 x 2.5 m in 25 cm cells (a work plane at 85 cm), built with its normals pointing in or
// out, with an isotropic luminaire of 5000 lm at `at`, after the direct light and two passes: every
// cell of the work plane, and the light on the inner side of every face.
struct LitRoom {
    std::vector<double> workPlane;
    double inside = 0.0;
};
LitRoom LightTheRoom(CalcMonitor &monitor, bool inward, Point3D at) {
    ResetAllModelState();
    ConfirmON = 0;
    constexpr float kW = 400, kD = 300, kH = 250;
    scene::Box(kW, kD, kH, 25, 25, 25, ColourOfReflectance(0.6), !inward);
    const int32_t plane = scene::Rect({0, 0, 85}, {kW, 0, 0}, {0, kD, 0}, 25, 25, 0, kUseGridUp);
    scene::Luminaire(at, 5000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
    LitRoom room;
    EXPECT_EQ(scene::RunCalculation(monitor, 2, 0).status, CalcRunStatus::kDone);
    const FACE &g = Face[plane];
    for (int32_t c = g.offset + 1; c <= g.offset + g.columns * g.rows; ++c)
        if (FaceMask[static_cast<std::size_t>(c)] == kCellFull)
            room.workPlane.push_back(scene::Illuminance(c));
    const int32_t shift = inward ? 0 : LuxDownOffset();
    for (int32_t f = 1; f < plane; ++f)
        for (int32_t c = Face[f].offset + 1; c <= Face[f].offset + Face[f].columns * Face[f].rows; ++c)
            if (FaceMask[static_cast<std::size_t>(c)] != kCellOutside)
                room.inside += scene::Illuminance(c + shift);
    return room;
}

// A luminaire just off a face lights the side of it where it is, whichever way the face's normal
// points: mounted 0, 0.5 or 1 cm below the ceiling, it gives the work plane and the room's surfaces
// the same figures with the room's normals pointing in or out; half a centimetre outside the roof
// or outside a wall of the closed room, it leaves the room dark.
TEST_F(CalcPhysicsTest, ALuminaireJustOffAFaceLightsTheSideItIsOn) {
    for (const float below : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(std::to_string(below) + " cm below the ceiling");
        const LitRoom in = LightTheRoom(monitor, true, {200, 150, 250 - below});
        const LitRoom out = LightTheRoom(monitor, false, {200, 150, 250 - below});
        ASSERT_EQ(in.workPlane.size(), 16u * 12u);
        ASSERT_EQ(out.workPlane.size(), in.workPlane.size());
        for (std::size_t i = 0; i < in.workPlane.size(); ++i) {
            ASSERT_GT(in.workPlane[i], 0.0);
            EXPECT_NEAR(out.workPlane[i], in.workPlane[i], in.workPlane[i] * 1e-5) << "cell " << i;
        }
        EXPECT_NEAR(out.inside, in.inside, in.inside * 1e-5);
    }
    for (const bool inward : {true, false})
        for (const Point3D at : {Point3D{200, 150, 250.5f}, Point3D{-0.5f, 150, 150}}) {
            SCOPED_TRACE(std::string(inward ? "normals in" : "normals out") + ", the luminaire at " +
                         std::to_string(at.x) + ", " + std::to_string(at.z));
            const LitRoom room = LightTheRoom(monitor, inward, at);
            for (const double lux : room.workPlane)
                ASSERT_EQ(lux, 0.0);
            EXPECT_EQ(room.inside, 0.0);
        }
}

// With every surface black the passes shoot nothing and add nothing.
TEST_F(CalcPhysicsTest, BlackSurfacesAddNothingInThePasses) {
    ASSERT_EQ(TEXT_Import(Fixture("calc_black_box.txt")), 1) << TEXT_LastError();
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    const double direct = scene::MeanOverSurfaces();
    ASSERT_EQ(scene::RunCalculation(monitor, 3, 0).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 4);
    EXPECT_EQ(scene::MeanOverSurfaces(), direct);
    EXPECT_EQ(Shoot_LastCounts().kernelPairs + Shoot_LastCounts().plainPairs, 0);
}

// The daylight factor of the sky component at point (px, py) of the floor under the roof opening,
// as a fraction: the illuminance an overcast sky of zenith luminance Lz and luminance
// Lz (1 + 2 sin e) / 3 at elevation e gives through the opening (the luminance times the cosines
// at the opening and at the floor over the distance squared, integrated over the opening by the
// midpoint rule in double), over the 7 pi Lz / 9 that sky gives an unobstructed horizontal plane.
// The opening is the roof's rectangle x0..x0 + w, y0..y0 + d (the scene's own by default).
double SkyComponent(double px, double py, double x0 = 150.0, double y0 = 150.0, double w = 100.0,
                    double d = 100.0) {
    constexpr int kSteps = 400;
    constexpr double kPiD = 3.14159265358979323846;
    const double h = scene::kRoofHeight, sx = w / kSteps, sy = d / kSteps;
    double sum = 0.0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const double x = x0 + (i + 0.5) * sx - px, y = y0 + (j + 0.5) * sy - py;
            const double r2 = x * x + y * y + h * h, r = std::sqrt(r2);
            const double sinElevation = h / r;                 // also both cosines
            const double L = (1.0 + 2.0 * sinElevation) / 3.0; // per unit of Lz
            sum += L * sinElevation * sinElevation / r2 * sx * sy;
        }
    return sum / (7.0 * kPiD / 9.0);
}

// The illuminance of the floor cell nearest to p over the sky's horizontal illuminance
// powSky x effSky, and the cell's centre.
double DaylightFactorNear(Point3D p, Point3D *at) {
    const int32_t cell = scene::CellNear(1, p);
    PtFromLux(at, kCellFull, (cell - 1) / Face[1].columns + 1, (cell - 1) % Face[1].columns + 1, 1);
    return scene::Illuminance(cell) / (double(Sun.powSky) * Sun.effSky[SunHourIndex(Place.hour)]);
}

// Under the opening the floor gets the sky component, counted once: by the opening's cells (the
// sky patches do not pass an opening whose cells shoot its daylight). Its daylight factor is the
// overcast sky's, under the opening, beside it and far off in a corner. The opening of 1 x 1 m holds
// the roof's 100 cells of 10 cm that lie in it, none of those that only touch it.
TEST_F(CalcPhysicsTest, TheFloorUnderARoofOpeningGetsTheDaylightFactorOfTheSky) {
    CalculateScene("calc_roof_opening.txt");
    EXPECT_EQ(std::count(FaceMask.begin() + 1, FaceMask.end(), -1), 100);
    ASSERT_GT(Sun.effSky[SunHourIndex(Place.hour)], 0.0f);
    std::vector<double> both;
    for (const Point3D p : {Point3D{200, 200, 0}, Point3D{170, 230, 0}, Point3D{250, 150, 0},
                            Point3D{110, 190, 0}, Point3D{200, 50, 0}, Point3D{30, 30, 0}}) {
        Point3D at;
        const double df = DaylightFactorNear(p, &at), expected = SkyComponent(at.x, at.y);
        EXPECT_NEAR(df, expected, expected * 0.01) << at.x << ", " << at.y;
        both.push_back(scene::Illuminance(scene::CellNear(1, p)));
    }
    // The daylight group alone gives the same; the sky patches alone pass the opening coarsely.
    ASSERT_EQ(EraseVectors(), 1);
    SorgON[kSorgONSky] = kSourceOff;
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    EXPECT_EQ(scene::Illuminance(scene::CellNear(1, {200, 200, 0})), both[0]);
    ASSERT_EQ(EraseVectors(), 1);
    SorgON[kSorgONSky] = kSourceOn;
    SorgON[kSorgONDaylight] = kSourceOff;
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    double patches = 0.0;
    for (int32_t c = Face[1].offset + 1; c <= Face[1].offset + Face[1].columns * Face[1].rows; ++c)
        patches += scene::Illuminance(c);
    EXPECT_GT(patches, 0.0);
}

// An opening narrower than the roof's cells holds none of their corners, so no cell is coded as
// lying in it; its daylight still comes through, from the parts of the cells it covers (the sky
// patches do not pass it while its daylight is shot).
TEST_F(CalcPhysicsTest, AnOpeningBetweenTheCellCornersLetsTheSkyIn) {
    ASSERT_EQ(TEXT_Import(Fixture("calc_roof_opening.txt")), 1) << TEXT_LastError();
    Face[2].grid0 = Face[2].grid1 = 50; // the roof in 50 cm cells
    const HOLE &slot = Hole[1];         // 30 x 200 cm, off every grid line along x
    const Point3D corners[4] = {{160, 110, 300}, {190, 110, 300}, {190, 310, 300}, {160, 310, 300}};
    for (int k = 1; k <= 4; ++k)
        PtWd[slot.vertices[k]] = corners[k - 1];
    ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
    for (int32_t c = 1; c <= FaceMaskDim; ++c)
        ASSERT_GE(FaceMask[static_cast<std::size_t>(c)], 0) << c;
    for (const Point3D p : {Point3D{175, 210, 0}, Point3D{110, 190, 0}, Point3D{230, 330, 0}}) {
        Point3D at;
        const double df = DaylightFactorNear(p, &at), expected = SkyComponent(at.x, at.y, 160, 110, 30, 200);
        EXPECT_NEAR(df, expected, expected * 0.01) << at.x << ", " << at.y;
    }
}

// The roof opening glazed with the glazing dialog's defaults (10 cm, extinction 4 per metre, clear
// white glass): the floor below it gets the void opening's daylight times what the glass passes,
// exp(-0.4 / cos) with cos 0.97 to 1 over the opening seen from the floor's centre, 0.663 to 0.670;
// an opaque pane lets nothing through.
TEST_F(CalcPhysicsTest, AGlazedRoofOpeningPassesWhatItsGlassLetsThrough) {
    const Point3D centre{200, 200, 0};
    const auto floorUnder = [&](int32_t col, float trsp) {
        ResetAllModelState();
        ConfirmON = 0;
        EXPECT_EQ(TEXT_Import(Fixture("calc_roof_opening.txt")), 1) << TEXT_LastError();
        PaletR[199] = PaletR[200] = RGBColor{65535, 65535, 65535};
        Hole[1].col = col;
        Hole[1].trsp = trsp;
        Hole[1].thic = 10.0f;
        Hole[1].exco = 4.0f;
        EXPECT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
        return scene::Illuminance(scene::CellNear(1, centre));
    };
    const double open = floorUnder(0, 1.0f), glazed = floorUnder(200, 1.0f), opaque = floorUnder(-1, 0.0f);
    ASSERT_GT(open, 100.0);
    EXPECT_GE(glazed / open, 0.663 - 0.002);
    EXPECT_LE(glazed / open, 0.670 + 0.002);
    EXPECT_EQ(opaque, 0.0);
}

// The sky of model `model` (0 or 1) written out from its formula for the references below: its
// luminance distribution sampled by the midpoint rule in double over cells of half a degree of the
// sky hemisphere, each sample its luminance times its solid angle.
class NormalisedSky {
public:
    explicit NormalisedSky(int32_t model) {
        constexpr int kAzimuths = 720, kElevations = 180;
        constexpr double kPiD = 3.14159265358979323846;
        const double da = 2.0 * kPiD / kAzimuths, de = kPiD / 2.0 / kElevations;
        for (int j = 0; j < kElevations; ++j) {
            const double e = (j + 0.5) * de;
            for (int i = 0; i < kAzimuths; ++i) {
                const double phi = (i + 0.5) * da;
                const double L =
                    model == 0
                        ? (1.0 + 2.0 * std::sin(e)) / 3.0
                        : std::fabs((1.0 + 2.0 * std::sin(phi)) * (1.0 + 0.3 * std::cos(e) * std::cos(phi)));
                const double dw = std::cos(e) * de * da; // solid angle
                samples_.push_back(
                    {std::cos(phi) * std::cos(e), std::sin(phi) * std::cos(e), std::sin(e), L * dw});
            }
        }
        horizontal_ = Sum(0.0, 0.0, 1.0);
    }

    // What an unobstructed plane of normal n receives, as a fraction of what an unobstructed
    // horizontal plane receives: the luminance times the plane's cosine over the part of the sky in
    // front of the plane.
    double On(double nx, double ny, double nz) const { return Sum(nx, ny, nz) / horizontal_; }

private:
    double Sum(double nx, double ny, double nz) const {
        double sum = 0.0;
        for (const Sample &s : samples_)
            sum += s.w * std::max(0.0, s.x * nx + s.y * ny + s.z * nz);
        return sum;
    }

    struct Sample {
        double x, y, z, w;
    };
    std::vector<Sample> samples_;
    double horizontal_ = 1.0;
};

// What an unobstructed plane of normal n receives from the sky of model `model`, as a fraction of
// what an unobstructed horizontal plane receives.
double SkyOnPlane(int32_t model, const Point3D &n) {
    return NormalisedSky(model).On(n.x, n.y, n.z);
}

// The sky patches of level `level` under sky model `model` as the only light of a direct component.
void SkyAlone(int32_t model, int32_t level) {
    Sun.powSun = 0.0f;
    Sun.powSky = scene::kSkyDiffuse;
    SkyModel = model;
    precSkyStep = level;
    SorgON[kSorgONSky] = kSourceOn;
    MaxNReflex = 0;
}

// A lone square face in the open with normal u x v, lit by the sky patches alone at level `level`
// under sky model `model`; its illuminance on the side of the normal and on the other side, as
// fractions of the sky's horizontal illuminance powSky x effSky.
struct BothSides {
    double front, back;
};
BothSides UnderTheSky(int32_t model, int32_t level, Point3D u, Point3D v, CalcMonitor &monitor) {
    ResetAllModelState();
    ConfirmON = 0;
    const int32_t f = scene::Rect({0, 0, 0}, u, v, 100, 100, scene::kBlack);
    SkyAlone(model, level);
    if (scene::RunCalculation(monitor, 0, 0).status != CalcRunStatus::kDone) return {-1, -1};
    const double sky = double(Sun.powSky) * Sun.effSky[SunHourIndex(Place.hour)];
    const int32_t cell = scene::CellNear(f, {(u.x + v.x) / 2, (u.y + v.y) / 2, (u.z + v.z) / 2});
    return {scene::Illuminance(cell) / sky, scene::Illuminance(cell + LuxDownOffset()) / sky};
}

// At the finest level of sky patches an unobstructed horizontal plane receives powSky x effSky,
// the diffuse illuminance of the site, and vertical planes facing each way what the sky's
// luminance gives them, within 2 %, under either sky model.
TEST_F(CalcPhysicsTest, AnUnobstructedPlaneGetsWhatTheSkyGivesIt) {
    constexpr int32_t kFinest = 3;
    for (const int32_t model : {0, 1}) {
        const BothSides flat = UnderTheSky(model, kFinest, {200, 0, 0}, {0, 200, 0}, monitor);
        EXPECT_NEAR(flat.front, 1.0, 0.02) << "model " << model;
        EXPECT_EQ(flat.back, 0.0) << "model " << model;
        struct Wall {
            Point3D u, v, n;
        };
        for (const Wall w :
             {Wall{{0, 200, 0}, {0, 0, 200}, {1, 0, 0}}, Wall{{0, 0, 200}, {200, 0, 0}, {0, 1, 0}}}) {
            const BothSides got = UnderTheSky(model, kFinest, w.u, w.v, monitor);
            const double front = SkyOnPlane(model, w.n), back = SkyOnPlane(model, {-w.n.x, -w.n.y, -w.n.z});
            EXPECT_NEAR(got.front, front, front * 0.02)
                << "model " << model << ", facing " << w.n.x << " " << w.n.y;
            EXPECT_NEAR(got.back, back, back * 0.02)
                << "model " << model << ", facing " << -w.n.x << " " << -w.n.y;
        }
    }
}

// A sky model other than 0 and 1 (a text project keeps the one it holds) calculates as model 1:
// a wall under the sky gets what it gets under model 1, not under model 0.
TEST_F(CalcPhysicsTest, AnySkyModelButZeroCalculatesAsModelOne) {
    const Point3D u{0, 0, 200}, v{200, 0, 0}; // a wall facing +y
    const BothSides one = UnderTheSky(1, 2, u, v, monitor), zero = UnderTheSky(0, 2, u, v, monitor);
    ASSERT_GT(one.front, 0.0);
    ASSERT_GT(std::fabs(one.front - zero.front), 0.01 * one.front); // the models differ here
    for (const int32_t model : {5, -1, 99}) {
        const BothSides got = UnderTheSky(model, 2, u, v, monitor);
        EXPECT_EQ(got.front, one.front) << "model " << model;
        EXPECT_EQ(got.back, one.back) << "model " << model;
    }
}

// At every level of sky patches (8, 25, 49 or 121 patches) and under either sky model, an
// unobstructed horizontal plane receives powSky x effSky within 1 %, and vertical planes facing
// any way, on either side, what the sky's luminance gives them within 5 %.
TEST_F(CalcPhysicsTest, EveryLevelOfSkyPatchesGivesAPlaneWhatTheSkyGivesIt) {
    constexpr double kPiD = 3.14159265358979323846;
    for (const int32_t model : {0, 1})
        for (int32_t level = 0; level <= 3; ++level) {
            SCOPED_TRACE("model " + std::to_string(model) + ", level " + std::to_string(level));
            const BothSides flat = UnderTheSky(model, level, {200, 0, 0}, {0, 200, 0}, monitor);
            EXPECT_NEAR(flat.front, 1.0, 0.01);
            EXPECT_EQ(flat.back, 0.0);
            // Walls facing every 40 degrees from 5 (and so the opposite ways on their backs),
            // along the patches' azimuths or between them.
            for (int k = 0; k < 9; ++k) {
                const double t = (5.0 + 40.0 * k) * kPiD / 180.0;
                const Point3D n{float(std::cos(t)), float(std::sin(t)), 0.0f};
                const BothSides got =
                    UnderTheSky(model, level, {-200 * n.y, 200 * n.x, 0}, {0, 0, 200}, monitor);
                const double front = SkyOnPlane(model, n), back = SkyOnPlane(model, {-n.x, -n.y, 0.0f});
                EXPECT_NEAR(got.front, front, front * 0.05) << "facing " << 5 + 40 * k << " degrees";
                EXPECT_NEAR(got.back, back, back * 0.05) << "facing " << 185 + 40 * k << " degrees";
            }
            // Walls along the axes, whose planes hold patches: both sides take their half of them.
            for (const Point3D n : {Point3D{1, 0, 0}, Point3D{0, 1, 0}}) {
                const BothSides got =
                    UnderTheSky(model, level, {-200 * n.y, 200 * n.x, 0}, {0, 0, 200}, monitor);
                const double front = SkyOnPlane(model, n), back = SkyOnPlane(model, {-n.x, -n.y, 0.0f});
                EXPECT_NEAR(got.front, front, front * 0.05) << "facing " << n.x << " " << n.y;
                EXPECT_NEAR(got.back, back, back * 0.05) << "facing " << -n.x << " " << -n.y;
            }
        }
}

// A direction given by its tilt from the zenith and its azimuth from +x, degrees.
struct Facing {
    double tilt, azimuth;
};

Point3D Towards(Facing f) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    return Point3D{float(std::sin(f.tilt * kDeg) * std::cos(f.azimuth * kDeg)),
                   float(std::sin(f.tilt * kDeg) * std::sin(f.azimuth * kDeg)),
                   float(std::cos(f.tilt * kDeg))};
}

// How closely the sky patches of level `level` give an unobstructed plane facing `f` what the sky
// of model `model` gives it, as a fraction: the README's figures. Below 0 where nothing is
// promised (level 0 facing down by more than 20 degrees, every level by more than 45).
double SkyPromise(int32_t model, int32_t level, Facing f) {
    const auto l = static_cast<std::size_t>(level);
    if (f.tilt == 0.0) return 0.001;
    if (f.tilt == 90.0) return std::array{0.023, 0.014, 0.007, 0.0025}[l];
    if (f.tilt <= 110.0)
        return model == 0 ? std::array{0.075, 0.025, 0.017, 0.009}[l]
                          : std::array{0.23, 0.06, 0.036, 0.025}[l];
    return f.tilt <= 135.0 && level > 0 ? 0.15 : -1.0;
}

// Every kind of receiver under the open sky, at every level of sky patches and under either sky
// model, gets what the sky's luminance gives its plane (integrated independently over the sky in
// front of it) within the README's figures: ordinary faces on both sides, calculation grids of use
// 1 on their front and of use 2 on their back, horizontal, vertical facing every 15 degrees (the
// axes among them, whose planes hold sky patches) and tilted every 15 degrees round, facing up or
// down to 45 degrees below the horizon.
// The receivers are squares of 2 m in cells of 1 m, 100 m apart, so that none shades another.
TEST_F(CalcPhysicsTest, EveryReceiverGetsWhatTheSkyGivesItsPlane) {
    struct Receiver {
        int32_t face, use;
        Facing facing; // of the side read: for use 2 the back
        Point3D centre;
    };
    std::vector<Facing> facings{{0, 0}};
    for (const double tilt : {15, 30, 45, 60, 75, 90, 100, 110, 120, 135})
        for (int a = 0; a < 360; a += 15)
            facings.push_back({tilt, double(a)});
    for (const int32_t model : {0, 1}) {
        const NormalisedSky sky(model);
        for (int32_t level = 0; level <= 3; ++level) {
            SCOPED_TRACE("model " + std::to_string(model) + ", level " + std::to_string(level));
            ResetAllModelState();
            ConfirmON = 0;
            std::vector<Receiver> receivers;
            const auto add = [&](Facing f, int32_t use) {
                const auto k = static_cast<float>(receivers.size());
                const Point3D centre{10000.0f * std::fmod(k, 20.0f), 10000.0f * std::floor(k / 20.0f), 0.0f};
                // Edges u and v with u x v along the normal: u level, v up the slope.
                Point3D n = Towards(f);
                if (use == kUseGridDown) n = Point3D{-n.x, -n.y, -n.z};
                const double a = std::atan2(n.y, n.x);
                Point3D u{float(-std::sin(a)), float(std::cos(a)), 0.0f};
                if (std::hypot(n.x, n.y) < 1e-6) u = Point3D{1.0f, 0.0f, 0.0f};
                const Point3D v{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
                const Point3D o{centre.x - 100 * (u.x + v.x), centre.y - 100 * (u.y + v.y),
                                centre.z - 100 * (u.z + v.z)};
                const Point3D eu{200 * u.x, 200 * u.y, 200 * u.z}, ev{200 * v.x, 200 * v.y, 200 * v.z};
                receivers.push_back({scene::Rect(o, eu, ev, 100, 100, scene::kBlack, use), use, f, centre});
                ASSERT_NE(receivers.back().face, 0);
            };
            for (const Facing f : facings) {
                add(f, kUseReflecting);
                add(f, kUseGridUp);
            }
            for (const Facing f : {Facing{90, 0}, Facing{90, 90}, Facing{90, 180}, Facing{90, 270},
                                   Facing{45, 0}, Facing{100, 90}})
                add(f, kUseGridDown);
            SkyAlone(model, level);
            ASSERT_EQ(scene::RunCalculation(monitor, 0, 0).status, CalcRunStatus::kDone);
            const double skyLux = double(Sun.powSky) * Sun.effSky[SunHourIndex(Place.hour)];
            const auto check = [&](const Receiver &r, Facing f, int32_t index) {
                const double promise = SkyPromise(model, level, f);
                if (promise < 0.0) return;
                const Point3D n = Towards(f);
                const double expected = sky.On(n.x, n.y, n.z), got = scene::Illuminance(index) / skyLux;
                EXPECT_NEAR(got, expected, expected * promise)
                    << "use " << r.use << " read facing tilt " << f.tilt << ", azimuth " << f.azimuth;
            };
            for (const Receiver &r : receivers) {
                const int32_t cell = scene::CellNear(r.face, r.centre);
                check(r, r.facing, cell);
                if (r.use == kUseReflecting)
                    check(r, Facing{180.0 - r.facing.tilt, std::fmod(r.facing.azimuth + 180.0, 360.0)},
                          cell + LuxDownOffset());
            }
        }
    }
}

// Every sky patch carries a positive share of the sky's light, at every level and under either
// model: none takes light away from a plane that sees it.
TEST_F(CalcPhysicsTest, EverySkyPatchCarriesLight) {
    Sun.powSky = scene::kSkyDiffuse;
    SorgON[kSorgONSky] = kSourceOn;
    for (const int32_t model : {0, 1})
        for (int32_t level = 0; level <= 3; ++level) {
            SkyModel = model;
            precSkyStep = level;
            for (const ShotEmitter &e : DirectEmitters())
                EXPECT_GT(e.state.SUST, 0.0f) << "model " << model << ", level " << level;
        }
}

} // namespace
