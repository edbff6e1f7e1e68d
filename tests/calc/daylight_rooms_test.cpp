// Daylight and rooms: a closed room under the sun and the sky stays dark inside whatever the number
// of reflection passes, while the outsides of its faces keep what the sun and the sky give them;
// a room with an opening in a wall still gets its daylight.
#include "calc_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The site of the cases: Amsterdam (52.37 N) on 21 March at 16:00, with the places file's direct
// and diffuse irradiance of a March afternoon's 16:00 there (W/m2).
constexpr float kAmsterdamLatitude = 52.37f;
constexpr float kDirect = 211.2f;
constexpr float kDiffuse = 50.0f;

// The room of the sample with a window: 6 x 5 x 3 m in 50 cm cells, pale grey surfaces.
constexpr float kWidth = 600.0f, kDepth = 500.0f, kHeight = 300.0f;
constexpr int32_t kCell = 50;
constexpr int32_t kPaleGrey = 20;
enum Faces { kFloor = 1, kCeiling, kWallY0, kWallYD, kWallX0, kWallXW };

class DaylightRoomTest : public CalcSceneTest {
protected:
    void SetUp() override {
        CalcSceneTest::SetUp();
        AtTheSite();
    }

    // The site, the sun and the sky, with the daylight groups on and no luminaires.
    static void AtTheSite() {
        ConfirmON = 0;
        Place.month = 3;
        Place.day = 21;
        Place.hour = 16.0f;
        Place.latitude = kAmsterdamLatitude;
        Sun.powSun = kDirect;
        Sun.powSky = kDiffuse;
        SorgON[kSorgONSun] = SorgON[kSorgONSky] = SorgON[kSorgONDaylight] = kSourceOn;
        SorgON[kSorgONLuminaires] = kSourceOff;
    }

    // The site's illuminance of an unobstructed horizontal plane: the sky's (powSky effSky) and the
    // sun's (powSun effSun: the beam's powSun toNorm effSun times the cosine of the zenith angle,
    // which toNorm is the inverse of). Valid once a calculation has prepared the sun.
    static double OutdoorHorizontal() {
        return double(Sun.powSky) * Sun.effSky[SunHourIndex(Place.hour)] + double(Sun.powSun) * Sun.effSun;
    }

    // Every cell of face f that lies on it: the side index of its up side.
    static std::vector<int32_t> CellsOf(int32_t f) {
        std::vector<int32_t> out;
        const FACE &face = Face[f];
        for (int32_t c = face.offset + 1; c <= face.offset + face.columns * face.rows; ++c)
            if (FaceMask[static_cast<std::size_t>(c)] != kCellOutside) out.push_back(c);
        return out;
    }

    // The illuminance of every cell of face f on its inner or outer side (the up side is the
    // inner one when the faces' normals point inward).
    static std::vector<double> Side(int32_t f, bool inner, bool inward) {
        std::vector<double> out;
        const int32_t shift = inner == inward ? 0 : LuxDownOffset();
        for (const int32_t c : CellsOf(f))
            out.push_back(scene::Illuminance(c + shift));
        return out;
    }
};

// A closed box under the sun and the sky (every level of sky patches, faces built with their
// normals inward or outward, the box along the axes or turned, its sides whole numbers of cells or
// not): every inner side of every face reads exactly 0 lx after the direct
// component and after 1 and 3 reflection passes. The outsides keep their light: the roof the
// site's horizontal illuminance (within 0.1 %), the walls something, the floor (facing the ground)
// nothing, each the same after the passes as before them.
TEST_F(DaylightRoomTest, AClosedBoxUnderTheSunAndTheSkyIsDarkInside) {
    struct Case {
        bool inward;
        int32_t skyLevel;
        double turn;     // degrees about the vertical
        Point3D size;    // cm
    };
    std::vector<Case> cases;
    for (const bool inward : {true, false}) {
        for (int32_t level = 0; level <= 3; ++level)
            for (const double turn : {0.0, 30.0, 45.0, 112.5})
                cases.push_back({inward, level, turn, {kWidth, kDepth, kHeight}});
        // Sides that are no whole number of cells: the cells along the edges lie partly beyond
        // the faces that meet there.
        for (const double turn : {0.0, 30.0})
            cases.push_back({inward, 1, turn, {610, 495, 305}});
    }
    for (const Case k : cases) {
        SCOPED_TRACE(std::string(k.inward ? "normals inward" : "normals outward") + ", sky level " +
                     std::to_string(k.skyLevel) + ", turned " + std::to_string(k.turn) + ", " +
                     std::to_string(k.size.x) + " x " + std::to_string(k.size.y) + " x " + std::to_string(k.size.z));
        ResetAllModelState();
        AtTheSite();
        scene::Box(k.size.x, k.size.y, k.size.z, kCell, kCell, kCell, kPaleGrey, !k.inward, k.turn);
        precSkyStep = k.skyLevel;
        std::vector<std::vector<double>> outsideBefore;
        int32_t done = 0;
        for (const int32_t passes : {0, 1, 3}) {
            ASSERT_EQ(Calculate(passes - done).status, CalcRunStatus::kDone);
            done = passes;
            ASSERT_EQ(NReflex, passes + 1);
            for (int32_t f = kFloor; f <= kWallXW; ++f) {
                for (const double lux : Side(f, true, k.inward))
                    ASSERT_EQ(lux, 0.0) << "inside of face " << f << " after " << passes << " passes";
                const std::vector<double> outside = Side(f, false, k.inward);
                if (passes == 0)
                    outsideBefore.push_back(outside);
                else
                    EXPECT_EQ(outside, outsideBefore[static_cast<std::size_t>(f - 1)])
                        << "outside of face " << f << " after " << passes << " passes";
            }
        }
        const double roof = OutdoorHorizontal();
        ASSERT_GT(roof, 10000.0);
        for (const double lux : outsideBefore[kCeiling - 1])
            EXPECT_NEAR(lux, roof, roof * 0.001);
        for (const double lux : outsideBefore[kFloor - 1])
            EXPECT_EQ(lux, 0.0);
        for (int32_t f = kWallY0; f <= kWallXW; ++f)
            for (const double lux : outsideBefore[static_cast<std::size_t>(f - 1)]) {
                EXPECT_GT(lux, 0.0) << "wall " << f;
                EXPECT_LT(lux, roof + double(Sun.powSun) * Sun.toNorm * Sun.effSun) << "wall " << f;
            }
    }
}

// The same room with a void window of 3 x 1.5 m in the wall facing the afternoon sun (x = 6 m): its
// floor gets its daylight. Where the sun falls through the window, a floor cell gets at least the
// sun's horizontal illuminance, and no floor cell more than the whole site's horizontal
// illuminance; the reflection passes add light everywhere inside.
TEST_F(DaylightRoomTest, ARoomWithAWindowGetsItsDaylight) {
    scene::Box(kWidth, kDepth, kHeight, kCell, kCell, kCell, kPaleGrey);
    scene::Opening(kWallXW, {{kWidth, 100, 90}, {kWidth, 400, 90}, {kWidth, 400, 240}, {kWidth, 100, 240}});
    precSkyStep = 1;
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    const double sun = double(Sun.powSun) * Sun.effSun, site = OutdoorHorizontal();
    ASSERT_GT(sun, 1000.0);
    double most = 0.0;
    const std::vector<double> direct = Side(kFloor, true, true);
    for (const double lux : direct) {
        EXPECT_GT(lux, 0.0);
        most = std::max(most, lux);
    }
    EXPECT_GE(most, sun);
    EXPECT_LE(most, site);
    ASSERT_EQ(Calculate(3).status, CalcRunStatus::kDone);
    const std::vector<double> reflected = Side(kFloor, true, true);
    ASSERT_EQ(reflected.size(), direct.size());
    for (std::size_t i = 0; i < direct.size(); ++i)
        EXPECT_GT(reflected[i], direct[i]) << "floor cell " << i;
    for (const double lux : Side(kCeiling, true, true))
        EXPECT_GT(lux, 0.0);
}

} // namespace
