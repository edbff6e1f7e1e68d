// The transfer to a receiving point: the near-field test, the road reflection tables, the
// contrast-rendering terms, the user terms of grids and roads (the veiling term with its emitter in
// the grid plane, a luminaire under the road), a re-emitter's plane side, a grid facing away from
// a luminaire, the influence limit, and how the shooting loop classifies receivers.
#include "calc/transfer.h"

#include "calc_scene.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

class TransferTest : public CalcSceneTest {
protected:
    // A shot state with the emitter at e and the receiving point p on a horizontal grid face (the
    // receiving frame's plane through p).
    static ShotState State(Point3D e, Point3D p) {
        ShotState s = TheShot;
        s.PTST = e;
        s.PTEN = p;
        UcsToIdentity(&s.UCST);
        UcsToIdentity(&s.UCEN);
        s.UCEN = FrameAt(s.UCEN, p);
        SetShotDistance(&s, DistPt3D(&p, &e));
        SetShotRay(&s, Point3D{(e.x - p.x) * s.iDIS, (e.y - p.y) * s.iDIS, (e.z - p.z) * s.iDIS});
        s.Q0EN = 1.0f;
        return s;
    }
};

TEST_F(TransferTest, TheNearFieldSubdividesCellsAndMiniFaces) {
    const int32_t f = scene::Rect({0, 0, 0}, {300, 0, 0}, {0, 200, 0}, 40, 20, 0);
    float xr[3], yr[3], w;
    struct Case {
        float distance, size;
        int32_t sampled;
        int n;
    };
    for (const Case c :
         {Case{50, 45, 0, 1}, Case{30, 45, 1, 4}, Case{20, 45, 1, 8}, Case{20, FLT_MAX, 0, 1}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(CheckElementDimension(f, c.distance, c.size, xr, yr, &w), c.sampled);
        EXPECT_FLOAT_EQ(w, 1.0f / float(c.n * c.n));
        if (c.sampled) {
            // Centred on the cell's point, at the centres of its sub-cells.
            EXPECT_FLOAT_EQ(xr[0], -20.0f + 20.0f / c.n);
            EXPECT_FLOAT_EQ(xr[1], 20.0f);
            EXPECT_FLOAT_EQ(yr[2], 20.0f / c.n);
        } else {
            EXPECT_EQ(xr[0], 0.0f);
            EXPECT_EQ(xr[1], 0.0f);
            EXPECT_EQ(xr[2], 1.0f);
        }
    }
    Calc_controllaDimensioni = 0;
    EXPECT_EQ(CheckElementDimension(f, 20, 45, xr, yr, &w), 0);
    Calc_controllaDimensioni = 1;
    // A mini-face narrower than 2 cm is never subdivided.
    const int32_t o = MakeObjt(1);
    Mini[Objt[o].mini].ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    PtWd[Mini[Objt[o].mini].n2] = Point3D{1, 0, 1};
    PtWd[Mini[Objt[o].mini].n1] = Point3D{0, 0, 1};
    PtWd[Mini[Objt[o].mini].n3] = Point3D{0, 1, 1};
    EXPECT_EQ(CheckElementDimension(NFace + Objt[o].mini, 1, 50, xr, yr, &w), 0);
}

TEST_F(TransferTest, RoadCoefficientsComeFromTheTables) {
    struct Case {
        int32_t use;
        float gamma, beta, q0en;
        float expected;
    };
    const float t1 = std::atan(1.0f) * 57.29577951f; // tan gamma 1
    const auto gammaOf = [](float tanGamma) { return std::atan(tanGamma) * 57.29577951f; };
    for (const Case c : {
             Case{kUseRoadC1, 0, 0, 1, 770},           // the first row
             Case{kUseRoadC2, 0, 0, 1, 329},           // table C2
             Case{kUseRoadC1, t1, 90, 1, 285},         // a grid point
             Case{kUseRoadC1, t1, 95, 1, 282.6667f},   // between 90 and 105 degrees
             Case{kUseRoadC1, t1, 250, 1, 329},        // beyond 180: the last column
             Case{kUseRoadC1, 86, 0, 1, 21},           // tan gamma above 12: the last row
             Case{kUseRoadC1, 0, 0, 0.7f, 770 * 0.7f}, // times the face's q0 over the table's
             // Between rows and columns, by hand: tan gamma 1.125 halfway between the rows 1 and
             // 1.25, beta 7.5 halfway between 5 and 10 degrees: (373 + 383) / 2 = 378 and
             // (305 + 285) / 2 = 295, so (378 + 295) / 2.
             Case{kUseRoadC1, gammaOf(1.125f), 7.5f, 1, 336.5f},
             // C2, tan gamma 0.6 (0.4 of the way from 0.5 to 0.75), beta 12.5: rows (373 + 397) / 2
             // = 385 and (365 + 351) / 2 = 358, so 385 + 0.4 (358 - 385).
             Case{kUseRoadC2, gammaOf(0.6f), 12.5f, 1, 374.2f},
             // A wide gamma on a column: tan gamma 3.25 between the rows 3 and 3.5 at beta 60:
             // (23 + 16) / 2, times q0 0.5.
             Case{kUseRoadC1, gammaOf(3.25f), 60, 0.5f, 9.75f},
         }) {
        SCOPED_TRACE(testing::Message() << c.use << " " << c.gamma << " " << c.beta);
        EXPECT_NEAR(CoefficienteRidottoDiLuminanza(c.use, c.gamma, c.beta, c.q0en), c.expected, 1e-2);
    }
}

TEST_F(TransferTest, ContrastRenderingReadsTheReferenceTables) {
    Sys3D frame;
    UcsToIdentity(&frame);
    const Point3D p{0, 0, 0};
    Contribution c{};
    c.v[0] = c.v[1] = c.v[2] = 100.0f;
    // Straight above the point: incidence 0, azimuth 90 degrees.
    Point3D e{0, 0, 200};
    CalcCRF(&c, &frame, &e, &p);
    EXPECT_NEAR(c.v[kCtbCrfBack], 100.0f * 0.804f, 1e-3);
    EXPECT_NEAR(c.v[kCtbCrfTask], 100.0f * 0.05f, 1e-3);
    // Behind the observer (x < 0) and beyond 80 degrees of incidence: outside the zone.
    for (const Point3D out : {Point3D{-50, 0, 200}, Point3D{500, 0, 10}}) {
        e = out;
        CalcCRF(&c, &frame, &e, &p);
        EXPECT_EQ(c.v[kCtbCrfBack], 1.0f);
        EXPECT_EQ(c.v[kCtbCrfTask], 1.0f);
    }
    // Anywhere in the zone the angles agree with the library's arctangent to far below the
    // tables' resolution.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-300.0f, 300.0f);
    for (int i = 0; i < 200; ++i) {
        e = Point3D{std::fabs(u(rng)), u(rng), std::fabs(u(rng)) + 50.0f};
        CalcCRF(&c, &frame, &e, &p);
        const double az = std::atan2(double(e.y), double(e.x)) * 57.29578 + 90;
        const double delta = std::atan2(std::hypot(double(e.x), double(e.y)), double(e.z)) * 57.29578;
        if (delta > 80 || c.v[kCtbCrfBack] == 1.0f) continue;
        int col = 1, row = 1;
        while (col < 15 && !(delta <= kCrfDelta[col]))
            ++col;
        while (row < 7 && !(az <= kCrfAzimuth[row]))
            ++row;
        const auto lerp = [](double x, double x0, double x1, double y0, double y1) {
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
        };
        const auto T = [&](int r) {
            return lerp(delta, kCrfDelta[col - 1], kCrfDelta[col], kCrfBackground[r][col - 1],
                        kCrfBackground[r][col]);
        };
        const double expected = 100.0 * lerp(az, kCrfAzimuth[row - 1], kCrfAzimuth[row], T(row - 1), T(row));
        EXPECT_NEAR(c.v[kCtbCrfBack], expected, 1e-3 * expected);
    }
}

TEST_F(TransferTest, GridTermsStayFiniteForAnEmitterInTheGridPlane) {
    // A re-emitting cell 200 cm off in the grid plane: elevation 0.
    ShotState s = State({200, 0, 0}, {0, 0, 0});
    Contribution c{};
    CalcRadiosity_user(s, s.PTEN, kUseGridUp, 0.0f, 10.0f, &c);
    EXPECT_TRUE(std::isfinite(c.v[kCtbVeil]));
    EXPECT_FLOAT_EQ(c.v[kCtbVeil], 10.0f / (kVeilMinElevation * kVeilMinElevation));
    EXPECT_FLOAT_EQ(c.v[kCtbVxPlus], 10.0f); // facing +X, the emitter straight ahead
    EXPECT_EQ(c.v[kCtbVxMinus], 0.0f);
    // Outside the direct component the term is not wanted and stays 0.
    s.skipVeil = 1;
    c = Contribution{};
    CalcRadiosity_user(s, s.PTEN, kUseGridUp, 0.0f, 10.0f, &c);
    EXPECT_EQ(c.v[kCtbVeil], 0.0f);
}

TEST_F(TransferTest, ARoadTakesNoLuminanceFromBelow) {
    for (const float z : {0.0f, -300.0f}) {
        const ShotState s = State({0, 100, z}, {0, 0, 0});
        Contribution c{};
        CalcRadiosity_user(s, s.PTEN, kUseRoadC1, 1000.0f, 5.0f, &c);
        EXPECT_EQ(c.v[kCtbRoadStandard], 0.0f) << z;
    }
    const ShotState s = State({0, 100, 800}, {0, 0, 0});
    Contribution c{};
    CalcRadiosity_user(s, s.PTEN, kUseRoadC1, 1000.0f, 5.0f, &c);
    EXPECT_GT(c.v[kCtbRoadStandard], 0.0f);
}

// A luminaire on the far side of the road point (its azimuth beta from the road's +x, the way the
// standard observer looks, above 180 degrees) is read from the tables at 360 - beta: 10 m up and
// 10 m off (tan gamma 1), 1000 cd, table C1 worked by hand. A camera 10 degrees round from the
// standard observer's place reads them at the folded beta less 10 degrees. Unfolded, every beta
// here would read the 180-degree column (329).
TEST_F(TransferTest, ARoadReadsAFarSideLuminaireAtTheFoldedAzimuth) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    const Point3D eye{float(-6000.0 * std::cos(10.0 * kDeg)), float(-6000.0 * std::sin(10.0 * kDeg)), 150.0f};
    ASSERT_EQ(AddCamr2List(&eye), 0);
    struct Case {
        double beta;    // degrees
        float standard; // r x 10^4 at 360 - beta
        float camera;   // at 350 - beta
    };
    for (const Case c : {Case{200, 318 + 5 * 10 / 15.0f, 318}, // 160 between 150 and 165; camera 150
                         Case{270, 285, 250 + 35 * 5 / 15.0f}, // 90; camera 80 between 75 and 90
                         Case{330, 299, 331},                  // 30; camera 20
                         Case{345, 347, 373}}) {               // 15; camera 5
        SCOPED_TRACE(c.beta);
        const Point3D lum{float(1000.0 * std::cos(c.beta * kDeg)), float(1000.0 * std::sin(c.beta * kDeg)),
                          1000.0f};
        const ShotState s = State(lum, {0, 0, 0});
        Contribution v{};
        CalcRadiosity_user(s, s.PTEN, kUseRoadC1, 1000.0f, 5.0f, &v);
        // I r / h^2 with h in cm: 1000 x r / 10^6.
        EXPECT_NEAR(v.v[kCtbRoadStandard], 1000.0f * c.standard / 1e6f, 1e-4f * c.standard / 1e3f);
        EXPECT_NEAR(v.v[kCtbRoadCamera0 + 1], 1000.0f * c.camera / 1e6f, 1e-4f * c.camera / 1e3f);
    }
}

// A point within 1 cm of a re-emitting cell's plane gets nothing from it; one in front gets
// iDIS2 |cos| E_UP |cos|, in the emitter's colour.
TEST_F(TransferTest, AReEmitterLightsOnlyPointsOffItsPlane) {
    scene::Rect({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 50, 50, 0);
    VisQuery q;
    NoShadows = 1;
    for (const auto &[p, lit] :
         {std::pair{Point3D{300, 0, 0.5f}, false}, std::pair{Point3D{0, 0, 200}, true}}) {
        ShotState s = State({0, 0, 0}, p);
        s.ELEN = 1;
        s.Dist4Elen = 1.0f;
        s.E_UP = 1000.0f;
        s.COUP = CGDC{1, 0.5f, 0.25f};
        s.UCEN = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        Contribution c{};
        CalcRadiosity(s, q, kEmitFaceCell, 1, 0, 0, &c);
        const float E = CGDCLuminance(c.v[0], c.v[1], c.v[2]);
        if (lit) {
            EXPECT_NEAR(E, 1000.0f / (200.0f * 200.0f), 1e-6f);
            EXPECT_FLOAT_EQ(c.v[1] / c.v[0], 0.5f); // the emitter's colour
        } else {
            EXPECT_EQ(E, 0.0f);
        }
    }
}

// The illuminance per unit luminance that a rectangle a x b gives a point at distance c on the
// normal through one of its corners, facing it: pi times the form factor, with X = a / c and
// Y = b / c, (1/2) [X / sqrt(1 + X^2) atan(Y / sqrt(1 + X^2)) + Y / sqrt(1 + Y^2) atan(X / sqrt(1 + Y^2))].
double FromCornerRectangle(double a, double b, double c) {
    const double X = a / c, Y = b / c, sx = std::sqrt(1 + X * X), sy = std::sqrt(1 + Y * Y);
    return 0.5 * (X / sx * std::atan(Y / sx) + Y / sy * std::atan(X / sy));
}

// A diffuse square of luminance 1, worked by hand: on its axis the four corner rectangles; off
// its axis, beyond its edge, the difference of two; far away its area times the cosines over the
// distance squared; a plane filling the half-space gives pi; a square in the receiving point's own
// plane gives nothing. The irradiance vector on the axis points at the square with that length.
TEST_F(TransferTest, ADiffusePolygonGivesTheIlluminanceWorkedByHand) {
    struct Case {
        float half;      // half side of the square centred on the z axis at height h, cm
        float h;         // its height above the receiving point, cm
        float x;         // the receiving point's offset along x, cm
        double expected; // per unit luminance
    };
    const auto onAxis = [](double a, double c) { return 4.0 * FromCornerRectangle(a, a, c); };
    // Beyond the edge at x = a + e: the rectangle (2a + e) x a twice, less e x a twice.
    const auto beyond = [](double a, double e, double c) {
        return 2.0 * (FromCornerRectangle(2 * a + e, a, c) - FromCornerRectangle(e, a, c));
    };
    for (const Case c : {Case{25, 2, 0, onAxis(25, 2)}, Case{25, 10, 0, onAxis(25, 10)},
                         Case{5, 40, 0, onAxis(5, 40)}, Case{0.5f, 100, 0, onAxis(0.5, 100)},
                         Case{25, 2, 35, beyond(25, 10, 2)}, Case{1e5f, 1, 0, std::numbers::pi}}) {
        SCOPED_TRACE(std::to_string(c.half) + " at " + std::to_string(c.h) + ", x " + std::to_string(c.x));
        const float a = c.half;
        const Point3D square[4] = {{-a, -a, c.h}, {a, -a, c.h}, {a, a, c.h}, {-a, a, c.h}};
        Point3D v;
        const double E = DiffusePolygonIlluminance(square, 4, Point3D{c.x, 0, 0}, Point3D{0, 0, 1}, &v);
        EXPECT_NEAR(E, c.expected, c.expected * 2e-5);
        // The outline turning the other way changes nothing; a plane facing away gets nothing.
        const Point3D reversed[4] = {square[3], square[2], square[1], square[0]};
        EXPECT_NEAR(DiffusePolygonIlluminance(reversed, 4, Point3D{c.x, 0, 0}, Point3D{0, 0, 1}, nullptr), E,
                    E * 1e-9);
        EXPECT_EQ(DiffusePolygonIlluminance(reversed, 4, Point3D{c.x, 0, 0}, Point3D{0, 0, -1}, nullptr),
                  0.0);
        // The irradiance vector points at the square whichever way its outline turns: on the axis
        // along it with the length E, beyond its edge back towards it.
        Point3D w;
        DiffusePolygonIlluminance(reversed, 4, Point3D{c.x, 0, 0}, Point3D{0, 0, 1}, &w);
        for (const Point3D &u : {v, w}) {
            if (c.x == 0) {
                EXPECT_NEAR(u.z, E, E * 2e-5);
                EXPECT_NEAR(std::hypot(u.x, u.y), 0.0, E * 1e-5);
            } else {
                EXPECT_GT(u.z, 0.0f);
                EXPECT_LT(u.x, 0.0f);
            }
        }
    }
    EXPECT_NEAR(onAxis(0.5, 100), 1.0 / 1e4, 1e-8); // far away: area x cos x cos / d^2
    const Point3D flat[4] = {{10, 10, 0}, {30, 10, 0}, {30, 30, 0}, {10, 30, 0}};
    EXPECT_EQ(DiffusePolygonIlluminance(flat, 4, Point3D{0, 0, 0}, Point3D{0, 0, 1}, nullptr), 0.0);
}

// The transfer from a re-emitting face cell is taken over the cell's outline when the receiving
// point lies within the cell's diagonal of its point and within a quarter of it of its plane, or
// within half of it when the receiving element is clearly smaller (its near-field size below 0.85
// of the cell's), and near-field sampling is on; elsewhere, for a luminaire, or with sampling off,
// by samples.
TEST_F(TransferTest, OnlyANearReEmitterIsTakenOverItsOutline) {
    const int32_t f = scene::Rect({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, 40, 40, 0); // diagonal 56.57
    struct Case {
        Point3D p;
        float receiver; // the receiving element's near-field size
        int32_t kind;
        bool exact;
    };
    const float same = 56.57f;
    for (const Case c :
         {Case{{20, 20, 2}, same, kEmitFaceCell, true}, Case{{20, 20, 14}, same, kEmitFaceCell, true},
          Case{{20, 20, 14.2f}, same, kEmitFaceCell, false}, Case{{70, 20, 2}, same, kEmitFaceCell, true},
          Case{{80, 20, 2}, same, kEmitFaceCell, false}, Case{{20, 20, -2}, same, kEmitFaceCell, true},
          Case{{20, 20, 2}, same, kEmitSorg, false}, Case{{20, 20, 20}, 48, kEmitFaceCell, true},
          Case{{20, 20, 20}, 48.2f, kEmitFaceCell, false}, Case{{20, 20, 28.2f}, 14, kEmitFaceCell, true},
          Case{{20, 20, 28.4f}, 14, kEmitFaceCell, false}}) {
        SCOPED_TRACE(std::to_string(c.p.x) + ", " + std::to_string(c.p.z) + ", " +
                     std::to_string(c.receiver));
        ShotState s = State({20, 20, 0}, c.p);
        s.ELST = f;
        s.UCST = Face[f].ucs;
        s.Dist4Elst = FaceCellDiagonal(Face[f]);
        s.Dist4Elen = c.receiver;
        EXPECT_EQ(NearFieldExact(s, c.kind), c.exact);
        Calc_controllaDimensioni = 0;
        EXPECT_FALSE(NearFieldExact(s, c.kind));
        Calc_controllaDimensioni = 1;
    }
    // The cell of 40 x 40 cm, 2 cm in front of its centre: its intensity term over its area times
    // the integral over its outline, in its colour.
    ShotState s = State({20, 20, 0}, {20, 20, 2});
    s.ELST = f;
    s.UCST = Face[f].ucs;
    s.Dist4Elst = FaceCellDiagonal(Face[f]);
    s.SUST = 1600.0f;
    s.E_UP = s.E_DN = 1600.0f * 0.5f * iPi * 1000.0f; // reflectance 0.5 under 1000 lx
    s.COUP = s.CODN = CGDC{1, 0.5f, 0.25f};
    NoShadows = 1;
    VisQuery q;
    Contribution c{};
    CalcRadiosity(s, q, kEmitFaceCell, 1, 0, 0, &c);
    const double expected = 0.5 * 1000.0 * iPi * 4.0 * FromCornerRectangle(20, 20, 2);
    EXPECT_NEAR(CGDCLuminance(c.v[0], c.v[1], c.v[2]), expected, expected * 1e-4);
    EXPECT_LT(expected, 500.0);
    EXPECT_GT(expected, 470.0);
    EXPECT_FLOAT_EQ(c.v[1] / c.v[0], 0.5f);
}

// Mini-faces near a grid point that measures its down side (a triangle at the world's origin, a
// tilted triangle and a tilted quadrilateral away from it, the quadrilateral's far part above the
// grid's plane): the transfer takes each one's own outline, only the part below the grid's plane,
// against the integral of L cos cos / d^2 over that part, summed in double over a fine grid on the
// polygon (about 0.1 cm apart, by the midpoint rule).
TEST_F(TransferTest, ANearMiniFaceGivesWhatItsOwnOutlineGives) {
    constexpr double kLuminance = 100.0;
    struct Case {
        const char *name;
        std::vector<Point3D> corners; // in order round the outline
        Point3D p;                    // the grid point; its plane is horizontal
    };
    const std::vector<Case> cases = {
        {"triangle at the origin", {{0, 0, 0}, {60, 0, 0}, {0, 60, 0}}, {10, 10, 5}},
        {"tilted triangle", {{100, 50, -10}, {150, 60, -5}, {110, 100, -20}}, {118, 66, -4}},
        {"tilted quadrilateral", {{200, 0, -30}, {260, 0, -30}, {260, 50, 10}, {200, 50, 10}}, {230, 20, 0}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const int n = static_cast<int>(k.corners.size());
        int32_t pts[4];
        for (int i = 0; i < n; ++i)
            pts[i] = scene::Point(k.corners[static_cast<std::size_t>(i)]);
        ASSERT_EQ(Mini.Resize(NMini + 2), noErr);
        BuildMini(&Mini[++NMini], pts, n, 0);
        // The polygon as a corner and two edges: a triangle, or a parallelogram (n = 4).
        const Point3D o = k.corners[0], e1 = k.corners[1], e2 = k.corners[static_cast<std::size_t>(n - 1)];
        const double a[3] = {e1.x - o.x, e1.y - o.y, e1.z - o.z}, b[3] = {e2.x - o.x, e2.y - o.y, e2.z - o.z};
        const double nx = a[1] * b[2] - a[2] * b[1], ny = a[2] * b[0] - a[0] * b[2],
                     nz = a[0] * b[1] - a[1] * b[0];
        const double cross = std::sqrt(nx * nx + ny * ny + nz * nz);
        const double area = n == 3 ? cross / 2 : cross;
        ShotState s = State(Point3D{Mini[NMini].ucs.OX, Mini[NMini].ucs.OY, Mini[NMini].ucs.OZ}, k.p);
        s.ELST = NFace + NMini;
        s.UCST = Mini[NMini].ucs;
        s.Dist4Elst =
            DistPt3D(&PtWd[static_cast<std::size_t>(pts[0])], &PtWd[static_cast<std::size_t>(pts[2])]);
        s.Dist4Elen = 1.0f;
        s.SUST = static_cast<float>(area);
        s.E_UP = s.E_DN = static_cast<float>(area * kLuminance);
        s.COUP = s.CODN = CGDC{1, 1, 1};
        ASSERT_TRUE(NearFieldExact(s, kEmitMini));
        NoShadows = 1;
        VisQuery q;
        Contribution c{};
        CalcRadiosity(s, q, kEmitMini, NMini, CheckUser(-1, kUseGridDown), kUseGridDown, &c);
        constexpr int kSteps = 600;
        double sum = 0.0;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j) {
                const double u = (i + 0.5) / kSteps, v = (j + 0.5) / kSteps;
                if (n == 3 && u + v > 1.0) continue;
                const double x = o.x + u * a[0] + v * b[0] - k.p.x, y = o.y + u * a[1] + v * b[1] - k.p.y,
                             z = o.z + u * a[2] + v * b[2] - k.p.z;
                if (!(z < 0.0)) continue; // above the grid's plane: behind its measured side
                const double d2 = x * x + y * y + z * z;
                const double atEmitter = std::fabs(x * nx + y * ny + z * nz) / cross;
                sum += atEmitter * -z / (d2 * d2) * cross / (double(kSteps) * kSteps);
            }
        const double expected = kLuminance * sum;
        EXPECT_GT(expected, 1.0);
        EXPECT_NEAR(CGDCLuminance(c.v[0], c.v[1], c.v[2]), expected, expected * 2e-3);
    }
}

// A calculation grid facing away from a luminaire gets no plane illuminance and no glare term, but
// keeps its vertical terms.
TEST_F(TransferTest, AGridFacingAwayKeepsItsVerticalTerms) {
    const int32_t s = scene::Luminaire({100, 0, -200}, 1000.0f, 1000.0f);
    VisQuery q;
    ShotState st = State(Point3D{100, 0, -200}, Point3D{0, 0, 0});
    st.UCST = Sorg[s].Bucs;
    st.Dist4Elen = 1.0f;
    st.COUP = CGDC{1, 1, 1};
    const int32_t user = CheckUser(-1, kUseGridUp);
    EXPECT_EQ(user, -1);
    Contribution c{};
    CalcRadiosity(st, q, kEmitSorg, s, user, kUseGridUp, &c);
    EXPECT_EQ(CGDCLuminance(c.v[0], c.v[1], c.v[2]), 0.0f);
    EXPECT_EQ(c.v[kCtbGlareSum], 0.0f);
    EXPECT_GT(c.v[kCtbVxPlus], 0.0f);
}

TEST_F(TransferTest, TheInfluenceLimitCutsFarLuminaires) {
    const int32_t s = scene::Luminaire({0, 0, 300}, 1000.0f, 1000.0f);
    VisQuery q;
    const auto lux = [&] {
        ShotState st = State(Point3D{0, 0, 300}, Point3D{0, 0, 0});
        st.UCST = Sorg[s].Bucs;
        st.Dist4Elen = 1.0f;
        st.COUP = CGDC{1, 1, 1};
        Contribution c{};
        CalcRadiosity(st, q, kEmitSorg, s, 0, 0, &c);
        return CGDCLuminance(c.v[0], c.v[1], c.v[2]);
    };
    EXPECT_NEAR(lux(), 1000.0f * 10000.0f / (300.0f * 300.0f), 1e-2); // unlimited
    Rmax = 300.0f * 300.0f / (1000.0f * 1000.0f) * 0.99f;             // just short of the point
    EXPECT_EQ(lux(), 0.0f);
}

TEST_F(TransferTest, ReceiversAreClassifiedByUseAndSide) {
    struct Case {
        int32_t side, use, user;
    };
    for (const Case c : {Case{1, 0, 0}, Case{-1, 0, 0}, Case{1, 4, 0}, Case{-1, -3, 0}, Case{1, 1, 1},
                         Case{-1, 1, -1}, Case{-1, 2, 1}, Case{1, 2, -1}, Case{0, 2, -1}, Case{1, 8, 1},
                         Case{-1, 16, -1}, Case{1, 32, -1}, Case{1, 64, -1}})
        EXPECT_EQ(CheckUser(c.side, c.use), c.user) << c.side << " " << c.use;
}

} // namespace

namespace {

// The mirror step: the emitter's image in a mirror cell (its local x and y negated) and a far
// point along the reflected direction; the shot's emitter stays as it was.
TEST_F(TransferTest, TheMirrorStepReflectsTheEmitter) {
    ShotState s = TheShot;
    s.PTST = Point3D{100, 50, 200};
    const ShotState before = s;
    Sys3D cell;
    UcsToIdentity(&cell);
    Point3D image, far;
    LoopRay(s, Point3D{0, 0, 0}, cell, &image, &far);
    EXPECT_FLOAT_EQ(image.x, -100.0f);
    EXPECT_FLOAT_EQ(image.y, -50.0f);
    EXPECT_FLOAT_EQ(image.z, 200.0f);
    // Far out along the direction from the cell to the image.
    const double t = double(far.z - image.z) / 200.0;
    EXPECT_GT(t, 1000.0);
    EXPECT_NEAR(far.x, image.x - 100.0 * t, 1e-3 * std::fabs(far.x));
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);
}

// The poll of the shot state's DistShadowAndTrace: a stop closes the calculation with the user's
// choice.
TEST_F(TransferTest, DistShadowAndTraceStopsAsTheUserChooses) {
    TheShot.PTST = Point3D{0, 0, 100};
    TheShot.PTEN = Point3D{30, 40, 100};
    {
        CalcMonitorScope scope(monitor);
        EXPECT_EQ(DistShadowAndTrace(kEmitFaceCell, 1), 0);
        EXPECT_FLOAT_EQ(DIST, 50.0f);
        EXPECT_FLOAT_EQ(RAGG[kRaggRay], -0.6f);
        monitor.stopAtPoll = monitor.polls;
        monitor.choice = kCalcKeepPass;
        NReflex = 2;
        EXPECT_EQ(DistShadowAndTrace(kEmitFaceCell, 1), 1);
    }
    EXPECT_EQ(NReflex, 3);
    EXPECT_TRUE(monitor.closed);
}

// The desktop's question: OK discards, "SafeRefl" keeps, "No" goes on.
TEST_F(TransferTest, TheDesktopMonitorMapsTheAlertsButtons) {
    ProgDlgCalcMonitor desk;
    struct Case {
        int button;
        int32_t choice;
    };
    for (const Case c : {Case{1, kCalcDiscardPass}, Case{2, kCalcKeepPass}, Case{3, kCalcGoOn}}) {
        Alerts_SetCautionAnswer(c.button);
        EXPECT_EQ(desk.StopChoice(), c.choice);
        EXPECT_STREQ(LastAlertKey(), "Message6");
    }
    desk.Close("", false);
}

} // namespace
