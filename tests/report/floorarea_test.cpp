// The floor the bill's power per unit area divides by: scenes of faces drawn as a designer draws
// them (a ceiling copied from the floor facing up as the floor does, walls, a working plane, a
// table top, rooms side by side, a floor in two pieces, a ramp, a road) and the faces taken.
#include "report/floorarea.h"

#include "../calc/scene_build.h"
#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class FloorAreaTest : public ModelTest {};

// Rectangles in cm: corner o, edges u and v; the normal u x v.
int32_t up(float x, float y, float z, float w, float d, int32_t use = kUseReflecting) {
    return scene::Rect({x, y, z}, {w, 0, 0}, {0, d, 0}, 1, 1, 1, use);
}
int32_t down(float x, float y, float z, float w, float d) {
    return scene::Rect({x, y, z}, {0, d, 0}, {w, 0, 0}, 1, 1, 1);
}

TEST_F(FloorAreaTest, TheLowestWalkableHorizontalFacesOfEachSpace) {
    struct Case {
        const char *scene;
        std::function<std::vector<int32_t>()> build; // returns the floor faces expected
        double area;                                 // m2
    };
    const Case cases[] = {
        {"a ceiling drawn as a copy of the floor, both facing up, and four walls",
         [] {
             const int32_t floor = up(0, 0, 0, 800, 500);
             up(0, 0, 300, 800, 500);
             scene::Rect({0, 0, 0}, {800, 0, 0}, {0, 0, 300}, 1, 1, 1);
             scene::Rect({0, 500, 0}, {800, 0, 0}, {0, 0, 300}, 1, 1, 1);
             scene::Rect({0, 0, 0}, {0, 500, 0}, {0, 0, 300}, 1, 1, 1);
             scene::Rect({800, 0, 0}, {0, 500, 0}, {0, 0, 300}, 1, 1, 1);
             return std::vector<int32_t>{floor};
         },
         40},
        {"the ceiling drawn first, facing down, the floor facing down too",
         [] {
             down(0, 0, 300, 800, 500);
             return std::vector<int32_t>{down(0, 0, 0, 800, 500)};
         },
         40},
        {"a working plane (a calculation grid) and a table top over the floor",
         [] {
             const int32_t floor = up(0, 0, 0, 800, 500);
             up(0, 0, 85, 800, 500, kUseGridUp);
             up(200, 200, 75, 160, 80);
             return std::vector<int32_t>{floor};
         },
         40},
        {"two rooms side by side, a step of 20 cm between their floors, each with its ceiling",
         [] {
             const int32_t a = up(0, 0, 0, 400, 500), b = up(400, 0, 20, 400, 500);
             up(0, 0, 300, 400, 500);
             up(400, 0, 320, 400, 500);
             return std::vector<int32_t>{a, b};
         },
         40},
        {"a floor in two pieces under one ceiling",
         [] {
             const int32_t a = up(0, 0, 0, 500, 500), b = up(500, 0, 0, 300, 500);
             up(0, 0, 300, 800, 500);
             return std::vector<int32_t>{a, b};
         },
         40},
        {"a ceiling smaller than the floor and off its middle",
         [] {
             const int32_t floor = up(0, 0, 0, 800, 500);
             up(700, 400, 300, 50, 50);
             return std::vector<int32_t>{floor};
         },
         40},
        {"a ramp of 10 degrees, and a pitched roof of 45 degrees over nothing",
         [] {
             const int32_t ramp = scene::Rect({0, 0, 0}, {400, 0, 70.5f}, {0, 500, 0}, 1, 1, 1);
             scene::Rect({1000, 0, 0}, {400, 0, 400}, {0, 500, 0}, 1, 1, 1);
             return std::vector<int32_t>{ramp};
         },
         20.31},
        {"a road surface under a canopy, a mirror and a translucent pane",
         [] {
             const int32_t road = up(0, 0, 0, 1000, 700, kUseRoadC1);
             up(0, 0, 500, 1000, 700);
             up(2000, 0, 0, 100, 100, kUseMirror);
             up(3000, 0, 0, 100, 100, kUseTranslucent);
             return std::vector<int32_t>{road};
         },
         70},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const std::vector<int32_t> expected = c.build();
        EXPECT_EQ(FloorFaces(), expected) << c.scene;
        EXPECT_NEAR(FloorAreaCm2() * 1e-4, c.area, 0.01) << c.scene;
    }
}

// One level face of each use alone: the uses one walks or drives on are floor, the others never.
TEST_F(FloorAreaTest, WhichUsesCountAsFloor) {
    struct Case {
        int32_t use;
        bool floor;
    };
    const Case cases[] = {{kUseReflecting, true}, {kUsePlayingField, true}, {kUseRoadC1, true},
                          {kUseRoadC2, true},     {kUseGridUp, false},      {kUseGridDown, false},
                          {kUseMirror, false},    {kUseTranslucent, false}};
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = up(0, 0, 0, 800, 500, c.use);
        EXPECT_EQ(FloorFaces(), c.floor ? std::vector<int32_t>{f} : std::vector<int32_t>{})
            << "use " << c.use;
        EXPECT_NEAR(FloorAreaCm2() * 1e-4, c.floor ? 40.0 : 0.0, 0.01) << "use " << c.use;
    }
}

// The calculated road surface: each road face less its openings (a road model's side bands);
// the floor of another use beside it is not road.
TEST_F(FloorAreaTest, TheRoadSurfaceIsTheRoadFacesLessTheirOpenings) {
    const int32_t road = up(0, 0, 0, 3000, 950, kUseRoadC2);
    up(4000, 0, 0, 800, 500); // a square beside the road
    MakeHole(road, {Pt(0, 0, 0), Pt(3000, 0, 0), Pt(3000, 100, 0), Pt(0, 100, 0)});
    MakeHole(road, {Pt(0, 800, 0), Pt(3000, 800, 0), Pt(3000, 950, 0), Pt(0, 950, 0)});
    EXPECT_NEAR(RoadSurfaceAreaCm2() * 1e-4, 30 * 7.0, 0.01);
    EXPECT_NEAR(FloorAreaCm2() * 1e-4, 30 * 9.5 + 40, 0.01);
    ResetAllModelState();
    up(0, 0, 0, 800, 500);
    EXPECT_EQ(RoadSurfaceAreaCm2(), 0.0);
}

} // namespace
