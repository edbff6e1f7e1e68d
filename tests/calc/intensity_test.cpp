// Luminous intensity from the candela table (rows, planes, the C 350-360 seam, mirrored copies,
// flaps and louvres, lamp scaling) checked against a plain lookup of a fixture table, and the
// glare sums with the position index.
#include "calc/intensity.h"

#include "../elementi/model_fixture.h"
#include "calc/calcstate.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kPiD = 3.14159265358979323846;

// A distinct value for every cell: 100 + 1000 plane + gamma (cd per 1000 lm).
float FixtureValue(int plane, int gamma) {
    return 100.0f + 1000.0f * float(plane) + float(gamma);
}

class IntensityTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_EQ(Sorg_Init(&s_), 1);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s_, c)[g] = FixtureValue(c, g);
        s_.lumen = 1000.0f; // with one lamp and no losses the result is the table value
        s_.Lnum = 1;
        s_.manut = 1.0f;
        for (float *shade : {s_.Sleft, s_.Stop, s_.Srigh, s_.Sbot, s_.Sgrid})
            shade[0] = shade[1] = shade[2] = 0.0f;
        UcsToIdentity(&frame_);
    }
    void TearDown() override {
        Sorg_Flush(&s_);
        ModelTest::TearDown();
    }

    // A record of one lamp of 1000 lm, no losses, whose table is symmetric about the C 0 - C 180
    // plane (C and 360 - C equal); false when its table cannot be allocated.
    static bool MakeSymmetric(SORG *r) {
        if (Sorg_Init(r) != 1) return false;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(r, c)[g] = FixtureValue(std::min(c, (36 - c) % 36), g);
        r->lumen = 1000;
        r->Lnum = 1;
        r->manut = 1;
        return true;
    }

    // Intensity from the luminaire at the origin of frame_ towards (gamma, C) in degrees.
    float Towards(double gammaDeg, double cDeg, double dist = 100.0) {
        const Point3D local{float(dist * std::sin(gammaDeg * kPiD / 180) * std::cos(cDeg * kPiD / 180)),
                            float(dist * std::sin(gammaDeg * kPiD / 180) * std::sin(cDeg * kPiD / 180)),
                            float(dist * std::cos(gammaDeg * kPiD / 180))};
        Point3D q;
        PtToGlobal(&q, &local, &frame_);
        const Point3D p{frame_.OX, frame_.OY, frame_.OZ};
        const Point3D zero{0, 0, 0};
        return CalcIntensity(&s_, &p, &q, &frame_, &zero);
    }

    // The plain lookup: the target in the frame, gamma rounded to the row, linear in C between
    // the two planes around it, computed in double.
    double Reference(const Point3D &q, const Sys3D &f, double *span = nullptr) const {
        const double dx = double(q.x) - f.OX, dy = double(q.y) - f.OY, dz = double(q.z) - f.OZ;
        const double x = f.XX * dx + f.XY * dy + f.XZ * dz;
        const double y = f.YX * dx + f.YY * dy + f.YZ * dz;
        const double z = f.ZX * dx + f.ZY * dy + f.ZZ * dz;
        const double gammaDeg = std::acos(z / std::sqrt(x * x + y * y + z * z)) * 180 / kPiD;
        const int row = int(gammaDeg + 0.5);
        double cDeg = std::atan2(y, x) * 180 / kPiD;
        if (cDeg < 0) cDeg += 360;
        const int i = std::min(int(cDeg / 10), 35), j = (i + 1) % 36;
        const double t0 = Sorg_Row(&s_, i)[row], t1 = Sorg_Row(&s_, j)[row];
        if (span) *span = std::fabs(t1 - t0);
        return t0 + t1 > 0 ? t0 + (t1 - t0) * (cDeg / 10 - i) : 0.0;
    }

    // Directions within a hair of a row boundary (gamma a whole degree and a half) may round either
    // way; they prove nothing.
    static bool NearRowBoundary(const Point3D &q, const Sys3D &f) {
        Point3D l;
        PtToLocal(&l, &q, &f);
        const double len = std::sqrt(double(l.x) * l.x + double(l.y) * l.y + double(l.z) * l.z);
        const double g = std::acos(l.z / len) * 180 / kPiD;
        return std::fabs(g - std::floor(g) - 0.5) < 1e-3;
    }

    // The single-precision angle factors (10 degrees as 0.1745329 rad) place the interpolation
    // within about 1e-5 of the span between the two planes, and float rounding adds a little.
    double Tolerance(const Point3D &q, const Sys3D &f) const {
        double span = 0;
        Reference(q, f, &span);
        return 1e-5 * span + 1e-5 * Reference(q, f) + 0.02;
    }

    SORG s_{};
    Sys3D frame_{};
};

TEST_F(IntensityTest, RowsAndPlanes) {
    EXPECT_FLOAT_EQ(Towards(0, 0), FixtureValue(0, 0));
    EXPECT_FLOAT_EQ(Towards(180, 0), FixtureValue(0, 180));
    EXPECT_FLOAT_EQ(Towards(90.5, 0), FixtureValue(0, 91));
    EXPECT_FLOAT_EQ(Towards(90.4, 0), FixtureValue(0, 90));
    EXPECT_FLOAT_EQ(Towards(37, 0), FixtureValue(0, 37));
    // A direction in a stored plane reads that plane (within the single-precision angle).
    EXPECT_NEAR(Towards(45, 20), FixtureValue(2, 45), 0.05);
    EXPECT_NEAR(Towards(45, 90), FixtureValue(9, 45), 0.05);
    EXPECT_NEAR(Towards(45, 270), FixtureValue(27, 45), 0.05);
    // Halfway between planes 10 and 20, and a quarter of the way from 120 to 130.
    EXPECT_NEAR(Towards(60, 15), 0.5 * (FixtureValue(1, 60) + FixtureValue(2, 60)), 0.05);
    EXPECT_NEAR(Towards(60, 122.5), 0.75 * FixtureValue(12, 60) + 0.25 * FixtureValue(13, 60), 0.05);
}

TEST_F(IntensityTest, TheSeamBetweenC350AndC0) {
    // C 355 lies halfway between C 350 and C 0 (= C 360); the fixture's planes 35 and 0 differ by
    // 35000 cd, so the single-precision angle factors leave a few tenths.
    EXPECT_NEAR(Towards(30, 355), 0.5 * (FixtureValue(35, 30) + FixtureValue(0, 30)), 0.5);
    // Both sides of C 0 meet the C 0 value: no jump across the seam.
    EXPECT_NEAR(Towards(30, 359.9999), FixtureValue(0, 30), 1.0);
    EXPECT_NEAR(Towards(30, 0.0001), FixtureValue(0, 30), 1.0);
    // Just below C 360 the value comes from the plane C 350 side.
    const float before = Towards(30, 359.0), after = Towards(30, 1.0);
    EXPECT_NEAR(before, FixtureValue(35, 30) + 0.9 * (FixtureValue(0, 30) - FixtureValue(35, 30)), 0.5);
    EXPECT_NEAR(after, FixtureValue(0, 30) + 0.1 * (FixtureValue(1, 30) - FixtureValue(0, 30)), 0.5);
}

TEST_F(IntensityTest, MatchesTheDirectLookupInRandomDirectionsAndFrames) {
    std::mt19937 rng(15);
    std::uniform_real_distribution<float> u(-1, 1);
    int checked = 0;
    for (int n = 0; n < 2000; ++n) {
        const Point3D p{500 * u(rng), 500 * u(rng), 300 + 100 * u(rng)};
        const Point3D aim{p.x + 300 * u(rng), p.y + 300 * u(rng), p.z - 200 + 100 * u(rng)};
        const Point3D side{p.x + 100 * u(rng), p.y + 100 * u(rng), p.z + 50 * u(rng)};
        Sys3D f;
        if (!SetInvUCS(&f, &p, &aim, &side)) continue;
        const Point3D q{1000 * u(rng), 1000 * u(rng), 200 * u(rng)};
        const double ref = Reference(q, f);
        if (NearRowBoundary(q, f)) continue;
        const Point3D zero{0, 0, 0};
        EXPECT_NEAR(CalcIntensity(&s_, &p, &q, &f, &zero), ref, Tolerance(q, f)) << n;
        ++checked;
    }
    EXPECT_GT(checked, 1500);
}

TEST_F(IntensityTest, MirroredCopiesReadTheirOwnFrames) {
    // A luminaire aimed down and sideways, and the three mirrored copies the calculation shoots:
    // points mirrored in y, in x, in both, each copy's frame built from its mirrored points.
    const Point3D p0{120, 80, 400}, p1{300, 150, 0}, p2{220, 80, 400};
    const auto mirror = [](Point3D p, int mask) {
        if (mask & 1) p.y = -p.y;
        if (mask & 2) p.x = -p.x;
        return p;
    };
    // A table symmetric about the C 0 - C 180 plane: a mirrored copy then sends towards the
    // mirrored target what the luminaire sends towards the target.
    SORG sym{};
    ASSERT_TRUE(MakeSymmetric(&sym));
    Sys3D own;
    ASSERT_EQ(SetInvUCS(&own, &p0, &p1, &p2), 1);
    const Point3D zero{0, 0, 0};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-800, 800);
    for (int mask = 1; mask <= 3; ++mask) {
        const Point3D m0 = mirror(p0, mask), m1 = mirror(p1, mask), m2 = mirror(p2, mask);
        Sys3D copy;
        ASSERT_EQ(SetInvUCS(&copy, &m0, &m1, &m2), 1);
        for (int n = 0; n < 200; ++n) {
            const Point3D q{u(rng), u(rng), u(rng) / 4};
            const Point3D mq = mirror(q, mask);
            if (NearRowBoundary(mq, copy)) continue;
            const double ref = Reference(mq, copy);
            EXPECT_NEAR(CalcIntensity(&s_, &m0, &mq, &copy, &zero), ref, Tolerance(mq, copy)) << mask;
            const float original = CalcIntensity(&sym, &p0, &q, &own, &zero);
            EXPECT_NEAR(CalcIntensity(&sym, &m0, &mq, &copy, &zero), original, 1e-4 * original + 0.05)
                << mask;
        }
    }
    Sorg_Flush(&sym);
}

TEST_F(IntensityTest, ZeroAndMissingTables) {
    for (int g = 0; g < kCandGammas; ++g) {
        Sorg_Row(&s_, 5)[g] = 0;
        Sorg_Row(&s_, 6)[g] = 0;
        Sorg_Row(&s_, 7)[g] = -3;
    }
    s_.lumen = 5000;
    EXPECT_EQ(Towards(40, 55), 0.0f);
    EXPECT_EQ(Towards(40, 65), 0.0f); // 0 and -3: the sum is negative
    SORG bare{};
    const Point3D p{0, 0, 0}, q{0, 0, 100}, zero{0, 0, 0};
    EXPECT_EQ(CalcIntensity(&bare, &p, &q, &frame_, &zero), 0.0f);
}

TEST_F(IntensityTest, LampsAndMaintenanceScaleTheTable) {
    s_.lumen = 2000;
    s_.Lnum = 2;
    s_.manut = 0.8f;
    EXPECT_FLOAT_EQ(Towards(10, 0), 3.2f * FixtureValue(0, 10));
}

TEST_F(IntensityTest, ATargetCloserThanOneCentimetreKeepsItsDirection) {
    EXPECT_FLOAT_EQ(Towards(0, 0, 0.5), FixtureValue(0, 0));
    EXPECT_FLOAT_EQ(Towards(120, 0, 0.2), FixtureValue(0, 120));
    EXPECT_FLOAT_EQ(Towards(0, 0, 0), FixtureValue(0, 0)); // on the luminaire: gamma 0
}

TEST_F(IntensityTest, FlapAnglesAreDegrees) {
    // A 20 x 20 cm body with a 10 cm top flap hanging straight down (90 degrees): it hides every
    // direction of its sector (C within 45 degrees of C 0) from gamma atan(10 / 10) = 45 degrees.
    s_.BsizeX = s_.BsizeY = 20;
    s_.Stop[1] = 10;
    s_.Stop[2] = 90;
    EXPECT_EQ(Towards(50, 0), 0.0f);
    EXPECT_EQ(Towards(46, 30), 0.0f);
    EXPECT_GT(Towards(40, 0), 0.0f);  // read as radians, 90 would hide this one as well
    EXPECT_GT(Towards(50, 90), 0.0f); // another flap's sector, where there is no flap
    EXPECT_GT(Towards(95, 0), 0.0f);  // below the horizontal no flap cuts
    // A flap held horizontal (0 degrees) takes no part.
    s_.Stop[2] = 0;
    EXPECT_GT(Towards(50, 0), 0.0f);
    // The other flaps, each in its sector.
    s_.Stop[2] = 90;
    s_.Sbot[1] = s_.Sleft[1] = s_.Srigh[1] = 10;
    s_.Sbot[2] = s_.Sleft[2] = s_.Srigh[2] = 90;
    for (double c : {0.0, 90.0, 180.0, 270.0}) {
        EXPECT_EQ(Towards(50, c), 0.0f) << c;
        EXPECT_GT(Towards(40, c), 0.0f) << c;
    }
    // A top flap of length 0 switches every flap off.
    s_.Stop[1] = 0;
    for (double c : {0.0, 90.0, 180.0, 270.0})
        EXPECT_GT(Towards(60, c), 0.0f) << c;
}

// Each flap alone cuts in its own quarter only: the top flap around C 0, the bottom one around
// C 180, the left one around C 90 and the right one around C 270 (a square body: quarters of 90
// degrees).
TEST_F(IntensityTest, EachFlapCutsOnlyInItsOwnQuarter) {
    s_.BsizeX = s_.BsizeY = 20;
    struct Case {
        float *shade;
        double c; // the middle of its quarter
    } cases[] = {{s_.Stop, 0}, {s_.Sleft, 90}, {s_.Sbot, 180}, {s_.Srigh, 270}};
    for (const Case &flap : cases) {
        for (const Case &other : cases)
            other.shade[1] = other.shade[2] = 0;
        flap.shade[1] = 10;
        flap.shade[2] = 90;
        // The top flap's length switches the flaps on.
        if (flap.shade != s_.Stop) s_.Stop[1] = 10;
        for (const Case &where : cases) {
            const float i = Towards(50, where.c);
            EXPECT_EQ(i == 0.0f, where.c == flap.c) << "flap of C " << flap.c << " at C " << where.c;
        }
    }
}

// A flap tilted 30 degrees below the horizontal, 10 cm long, hinged 10 cm from the centre: its
// edge lies 10 + 10 cos 30 = 18.66 cm out and 10 sin 30 = 5 cm down, so it cuts from gamma
// atan(18.66 / 5) = 75.0 degrees.
TEST_F(IntensityTest, ATiltedFlapCutsFromTheAngleOfItsEdge) {
    s_.BsizeX = s_.BsizeY = 20;
    s_.Stop[1] = 10;
    s_.Stop[2] = 30;
    EXPECT_GT(Towards(74, 0), 0.0f);
    EXPECT_EQ(Towards(76, 0), 0.0f);
}

TEST_F(IntensityTest, FlapsFollowTheSampleOffset) {
    // Moving the emitting sample 5 cm towards the top flap's hinge brings the hinge closer: the
    // cut angle drops from 45 degrees to atan(5 / 10), 26.6 degrees.
    s_.BsizeX = s_.BsizeY = 20;
    s_.Stop[1] = 10;
    s_.Stop[2] = 90;
    const Point3D p{0, 0, 0}, q{float(100 * std::sin(0.6)), 0, float(100 * std::cos(0.6))}; // 34 degrees
    const Point3D centre{0, 0, 0}, offset{5, 0, 0};
    EXPECT_GT(CalcIntensity(&s_, &p, &q, &frame_, &centre), 0.0f);
    EXPECT_EQ(CalcIntensity(&s_, &p, &q, &frame_, &offset), 0.0f);
}

TEST_F(IntensityTest, LouvreGridCutsBeyondItsCellAngle) {
    // 10 cm cells across x with 10 cm blades: cut from atan(10 / (2 x 10 |cos C|)).
    s_.Sgrid[0] = 10;
    s_.Sgrid[2] = 10;
    EXPECT_EQ(Towards(30, 0), 0.0f); // 26.6 degrees along C 0
    EXPECT_GT(Towards(20, 0), 0.0f);
    EXPECT_GT(Towards(30, 60), 0.0f); // 45 degrees at C 60
    EXPECT_EQ(Towards(50, 60), 0.0f);
    EXPECT_GT(Towards(80, 90), 0.0f); // along the blades
    s_.Sgrid[1] = 10;                 // and across y
    EXPECT_EQ(Towards(30, 90), 0.0f);
}

TEST_F(IntensityTest, PositionIndexIsGuths) {
    EXPECT_NEAR(CalcPositionIndex(100, 0, 100), 7.06, 0.05); // 45 degrees above the line of sight
    EXPECT_NEAR(CalcPositionIndex(10000, 0, 1), 1.0, 0.01);  // on the line of sight
    EXPECT_NEAR(CalcPositionIndex(200, 0, 100), 2.86, 0.05); // H/R 0.5
    EXPECT_FLOAT_EQ(CalcPositionIndex(100, 40, 60), CalcPositionIndex(100, -40, 60));
    EXPECT_FLOAT_EQ(CalcPositionIndex(-100, 40, 60), CalcPositionIndex(100, 40, 60));
    // It grows with the height above the line of sight and with the lateral displacement.
    float last = 0;
    for (float h = 0.1f; h < 1.65f; h += 0.2f) {
        const float p = CalcPositionIndex(100, 0, 100 * h);
        EXPECT_GT(p, last) << h;
        last = p;
    }
    EXPECT_GT(CalcPositionIndex(100, 100, 50), CalcPositionIndex(100, 0, 50));
    // Outside the index: no height, on the observer's plane, too far aside, too high.
    EXPECT_EQ(CalcPositionIndex(100, 0, 0), 0.0f);
    EXPECT_EQ(CalcPositionIndex(100, 0, -10), 0.0f);
    EXPECT_EQ(CalcPositionIndex(0, 10, 100), 0.0f);
    EXPECT_EQ(CalcPositionIndex(100, 350, 100), 0.0f);
    EXPECT_EQ(CalcPositionIndex(100, 0, 195), 0.0f);
    EXPECT_EQ(CalcPositionIndex(100, 30, 175), 0.0f);
    EXPECT_GT(CalcPositionIndex(100, 90, 175), 0.0f);
}

TEST_F(IntensityTest, GlareSumOfOneLuminaire) {
    // A luminaire 300 cm ahead of the observer and 200 cm above, aimed straight down, with a
    // 60 x 60 cm luminous opening.
    const Point3D lum{300, 0, 200}, down{300, 0, 0}, side{400, 0, 200}, eye{0, 0, 0};
    ASSERT_EQ(SetInvUCS(&s_.Bucs, &lum, &down, &side), 1);
    s_.lsizeX = s_.lsizeY = 60;
    Sys3D observer;
    UcsToIdentity(&observer);
    observer.OX = 999; // replaced by the receiving point
    const double dist = std::sqrt(300.0 * 300 + 200 * 200);
    const Point3D ray{float(300 / dist), 0, float(200 / dist)};
    const Point3D zero{0, 0, 0};
    const double I = CalcIntensity(&s_, &lum, &eye, &s_.Bucs, &zero);
    const double P = CalcPositionIndex(300, 0, 200);
    // L^2 w / P^2 = (I / (d P))^2 / A with d in metres and A in square metres.
    const double area = 60.0 * 60 * (200 / dist) * 1e-4;
    const double metres = dist * 0.01;
    const double expected = (I / metres / P) * (I / metres / P) / area;
    EXPECT_NEAR(CalcCGIsum(&s_, &lum, s_.Bucs, &eye, observer, ray), expected, 1e-4 * expected);
    // The shot state's ray gives the same.
    SetShotRay(&TheShot, ray);
    EXPECT_FLOAT_EQ(CalcCGIsum(&s_, &lum, &eye, observer),
                    CalcCGIsum(&s_, &lum, s_.Bucs, &eye, observer, ray));

    // Behind the observer, or right above the eye: nothing.
    Sys3D back = observer;
    back.XX = -1;
    back.YY = -1;
    EXPECT_EQ(CalcCGIsum(&s_, &lum, s_.Bucs, &eye, back, ray), 0.0f);
    const Point3D above{0, 0, 200};
    EXPECT_EQ(CalcCGIsum(&s_, &above, s_.Bucs, &eye, observer, Point3D{0, 0, 1}), 0.0f);
    // The opening faces away and the body has no height: nothing.
    const Point3D up{300, 0, 400};
    ASSERT_EQ(SetInvUCS(&s_.Bucs, &lum, &up, &side), 1);
    EXPECT_EQ(CalcCGIsum(&s_, &lum, s_.Bucs, &eye, observer, ray), 0.0f);
}

// A round opening 60 cm across (the signed sizes of an IES file) 300 cm ahead and 200 cm above
// the eye: aimed down, its area is the disc seen at cos 200/d; aimed up, the eye sees its back and
// it adds nothing, as a flat square opening does.
TEST_F(IntensityTest, GlareSumOfARoundOpeningCountsOnlyTheSideItFaces) {
    const Point3D lum{300, 0, 200}, down{300, 0, 0}, up{300, 0, 400}, side{400, 0, 200}, eye{0, 0, 0};
    s_.lsizeX = -60;
    s_.lsizeY = 60;
    s_.lsizeZ = 0;
    Sys3D observer;
    UcsToIdentity(&observer);
    const double dist = std::sqrt(300.0 * 300 + 200 * 200);
    const Point3D ray{float(300 / dist), 0, float(200 / dist)};
    const Point3D zero{0, 0, 0};
    ASSERT_EQ(SetInvUCS(&s_.Bucs, &lum, &down, &side), 1);
    const double I = CalcIntensity(&s_, &lum, &eye, &s_.Bucs, &zero);
    const double P = CalcPositionIndex(300, 0, 200);
    const double area = kPiD / 4 * 60.0 * 60 * (200 / dist) * 1e-4;
    const double g = I / (dist * 0.01) / P;
    EXPECT_NEAR(CalcCGIsum(&s_, &lum, s_.Bucs, &eye, observer, ray), g * g / area, 1e-4 * g * g / area);
    ASSERT_EQ(SetInvUCS(&s_.Bucs, &lum, &up, &side), 1);
    ASSERT_GT(CalcIntensity(&s_, &lum, &eye, &s_.Bucs, &zero), 0.0f); // the table gives light that way
    EXPECT_EQ(CalcCGIsum(&s_, &lum, s_.Bucs, &eye, observer, ray), 0.0f);
}

// A long, narrow luminous body (120 cm long, 10 cm wide, 20 cm high) aimed straight down, 300 cm
// ahead of the eye and 200 cm above it: seen from its end, its luminous area is its bottom seen at
// cos 200/d plus its 10 x 20 cm end seen at cos 300/d; seen from its long side, the bottom plus its
// 120 x 20 cm side. The glare sum is (I / (d P))^2 / A either way.
TEST_F(IntensityTest, GlareSumSeesTheBodysEndAndItsLongSideAsTheyAre) {
    const Point3D lum{300, 0, 200}, down{300, 0, 0}, eye{0, 0, 0};
    const double dist = std::sqrt(300.0 * 300 + 200 * 200);
    const Point3D ray{float(300 / dist), 0, float(200 / dist)};
    Sys3D observer;
    UcsToIdentity(&observer);
    const struct {
        const char *what;
        Point3D along; // the third point: the body's length runs from the position towards it
        double sideArea;
    } cases[] = {
        {"seen from its end", {400, 0, 200}, 10.0 * 20},
        {"seen from its long side", {300, 100, 200}, 120.0 * 20},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        SORG rec{};
        ASSERT_TRUE(MakeSymmetric(&rec));
        rec.BsizeX = rec.lsizeX = 120;
        rec.BsizeY = rec.lsizeY = 10;
        rec.BsizeZ = rec.lsizeZ = 20;
        const Point3D pts[3] = {lum, down, k.along};
        ASSERT_EQ(BuildSorg(rec, pts), 1);
        Sorg_Flush(&rec);
        const SORG &s = Sorg[NSorg];
        const Point3D zero{0, 0, 0};
        const double I = CalcIntensity(&s, &lum, &eye, &s.Bucs, &zero);
        const double P = CalcPositionIndex(300, 0, 200);
        const double area = (120.0 * 10 * (200 / dist) + k.sideArea * (300 / dist)) * 1e-4;
        const double g = I / (dist * 0.01) / P;
        EXPECT_NEAR(CalcCGIsum(&s, &lum, s.Bucs, &eye, observer, ray), g * g / area, 1e-4 * g * g / area);
    }
}

TEST_F(IntensityTest, GlareSumOfAMirroredCopyIsReadInTheCopysFrame) {
    // A luminaire with a luminous body 40 x 20 x 10 cm aimed down and sideways, its table symmetric
    // about the C 0 - C 180 plane, and its images mirrored in y, in x and in both, each in the frame
    // through its mirrored points as the calculation shoots them: a copy seen from the mirrored eye,
    // looking the mirrored way, gives the glare that the luminaire gives at the eye.
    SORG rec{};
    ASSERT_TRUE(MakeSymmetric(&rec));
    rec.BsizeX = rec.lsizeX = 40;
    rec.BsizeY = rec.lsizeY = 20;
    rec.BsizeZ = rec.lsizeZ = 10;
    const Point3D pts[3] = {{120, 80, 300}, {300, 150, 0}, {220, 80, 300}};
    ASSERT_EQ(BuildSorg(rec, pts), 1);
    Sorg_Flush(&rec);
    const SORG &lum = Sorg[NSorg];
    const Point3D p0 = PtWd[std::size_t(lum.Bn0)], p1 = PtWd[std::size_t(lum.Bn1)],
                  p2 = PtWd[std::size_t(lum.Bn2)];
    const auto mirror = [](Point3D p, int mask) {
        if (mask & 1) p.y = -p.y;
        if (mask & 2) p.x = -p.x;
        return p;
    };
    const auto towards = [](const Point3D &from, const Point3D &to) {
        const double d =
            std::sqrt(double(to.x - from.x) * (to.x - from.x) + double(to.y - from.y) * (to.y - from.y) +
                      double(to.z - from.z) * (to.z - from.z));
        return Point3D{float((to.x - from.x) / d), float((to.y - from.y) / d), float((to.z - from.z) / d)};
    };
    const Point3D eye{-200, 60, 0};
    Sys3D observer;
    UcsToIdentity(&observer);
    const float own = CalcCGIsum(&lum, &p0, lum.Bucs, &eye, observer, towards(eye, p0));
    ASSERT_GT(own, 0.0f);
    for (int mask = 1; mask <= 3; ++mask) {
        const Point3D m0 = mirror(p0, mask), m1 = mirror(p1, mask), m2 = mirror(p2, mask);
        Sys3D copy;
        ASSERT_EQ(SetInvUCS(&copy, &m0, &m1, &m2), 1);
        // The observer mirrored with the scene (a left-handed frame; only its axes are read).
        Sys3D seen = observer;
        if (mask & 1) seen.XY = -seen.XY, seen.YY = -seen.YY, seen.ZY = -seen.ZY;
        if (mask & 2) seen.XX = -seen.XX, seen.YX = -seen.YX, seen.ZX = -seen.ZX;
        const Point3D at = mirror(eye, mask);
        const Point3D ray = towards(at, m0);
        EXPECT_NEAR(CalcCGIsum(&lum, &m0, copy, &at, seen, ray), own, 1e-4 * own) << mask;
        // Read in the luminaire's own frame, the copy would give another sum.
        EXPECT_GT(std::fabs(CalcCGIsum(&lum, &m0, lum.Bucs, &at, seen, ray) - own), 0.01 * own) << mask;
    }
}

} // namespace
