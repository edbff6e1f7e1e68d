// Settings the calculation refuses instead of calculating nonsense, the pass bound, the face too
// large for its grid, the refusal of result grids that do not fit in memory, and the size a large
// calculation announces in its progress text.
#include "calc/calccheck.h"
#include "calc/site.h"
#include "calc_scene.h"
#include "elementi/tables.h"
#include "input/gridres.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/layers.h"

#include <climits>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

class CalcCheckTest : public CalcSceneTest {
protected:
    void SetUp() override {
        CalcSceneTest::SetUp();
        platform::setLanguage(platform::Language::English);
        floor = scene::Rect({0, 0, 0}, {400, 0, 0}, {0, 300, 0}, 50, 50, 157);
        lamp = scene::Luminaire({200, 150, 250}, 1000.0f);
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        CalcSceneTest::TearDown();
    }

public:
    int32_t floor = 0, lamp = 0;
};

// Each setting out of its range stops the calculation before anything is built: no grids, no
// pass, one alert, and a message that names the setting.
TEST_F(CalcCheckTest, EachSettingOutOfItsRangeIsRefusedByName) {
    struct Case {
        const char *name;
        std::function<void(CalcCheckTest &)> set;
        int32_t passes;
    };
    const Case cases[] = {
        {"powSky", [](CalcCheckTest &) { Sun.powSky = 1e30f; }, 0},
        {"powSky", [](CalcCheckTest &) { Sun.powSky = -5.0f; }, 0},
        {"powSky", [](CalcCheckTest &) { Sun.powSky = 1400.0f; }, 0}, // above the solar constant
        {"powSun", [](CalcCheckTest &) { Sun.powSun = 2000.0f; }, 0},
        {"precSkyStep", [](CalcCheckTest &) { precSkyStep = -1; }, 0},
        {"precSkyStep", [](CalcCheckTest &) { precSkyStep = 4; }, 0},
        {"Bucs", [](CalcCheckTest &t) { Sorg[t.lamp].Bucs = Sys3D{}; }, 0},
        {"Bucs", [](CalcCheckTest &t) { Sorg[t.lamp].Bucs.XX = 2.0f; }, 0},
        {"grid0", [](CalcCheckTest &t) { Face[t.floor].grid0 = 0, Face[t.floor].grid1 = 0; }, 0},
        {"grid0", [](CalcCheckTest &t) { Face[t.floor].grid0 = -50, Face[t.floor].grid1 = -50; }, 0},
        {"grid1", [](CalcCheckTest &t) { Face[t.floor].grid0 = 50, Face[t.floor].grid1 = 0, GridRes = 1; },
         0},
        {"grid0", [](CalcCheckTest &t) { Face[t.floor].grid0 = 40000, Face[t.floor].grid1 = 40000; }, 0},
        {"MaxNReflex", [](CalcCheckTest &) {}, INT_MAX},
        {"MaxNReflex", [](CalcCheckTest &) {}, kMaxReflectionPasses + 1},
        {"MaxNReflex", [](CalcCheckTest &) {}, -2}, // the document's own count below
    };
    for (const Case &c : cases) {
        const FACE floorBefore = Face[floor];
        const SORG lampBefore = Sorg[lamp];
        c.set(*this);
        if (c.passes == -2) MaxNReflex = INT_MAX;
        Alerts_Reset();
        const CalcRunResult r = Calculate(c.passes == -2 ? -1 : c.passes);
        EXPECT_EQ(r.status, CalcRunStatus::kRefused) << c.name;
        EXPECT_NE(r.message.find(c.name), std::string::npos) << r.message;
        EXPECT_EQ(r.message.rfind(platform::localizedString("CalcRefused"), 0), 0u) << r.message;
        EXPECT_EQ(AlertCount(), 1) << c.name;
        EXPECT_STREQ(LastAlertKey(), "CalcRefused");
        EXPECT_EQ(FaceMaskDim, -1) << c.name;
        EXPECT_EQ(NReflex, 0) << c.name;
        // Back to a document that calculates.
        Face[floor] = floorBefore;
        Sorg[lamp] = lampBefore;
        Sun.powSky = Sun.powSun = 0.0f;
        precSkyStep = SkyModel = GridRes = MaxNReflex = 0;
    }
    EXPECT_EQ(Calculate(1).status, CalcRunStatus::kDone);
}

// A face without a grid (a step of 0, as a face is before its grid is chosen) in the resolution in
// force cannot be calculated: the refusal says so, names the face, its layer and the step's field,
// and the file the project came from (its project file before the text project it was imported
// from; nothing for a new project), in the alert and in the message the command line prints.
TEST_F(CalcCheckTest, AFaceWithoutAGridIsRefusedNamingTheFileAndTheFace) {
    std::strcpy(LyerName[2], "Ceilings and floors");
    Face[floor].layer = 2;
    const struct {
        int32_t grid0, grid1, gridRes;
        const char *opened, *imported, *expected;
    } cases[] = {
        {0, 0, 0, "", "/home/u/plans/room.txt",
         "room.txt: face 1 (layer \"Ceilings and floors\") has no calculation grid: its grid step grid0 is 0 "
         "cm; "
         "give it a step between 1 and 32767 cm"},
        {50, 0, 1, "/home/u/room.qrv", "/home/u/plans/room.txt",
         "room.qrv: face 1 (layer \"Ceilings and floors\") has no calculation grid: its grid step grid1 is 0 "
         "cm; "
         "give it a step between 1 and 32767 cm"},
        {0, -50, 1, "", "",
         "face 1 (layer \"Ceilings and floors\") has no calculation grid: its grid step grid0 is 0 cm; give "
         "it a "
         "step between 1 and 32767 cm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        Face[floor].grid0 = c.grid0;
        Face[floor].grid1 = c.grid1;
        GridRes = c.gridRes;
        OpnFileRef = c.opened;
        ImportedFileRef = c.imported;
        Alerts_Reset();
        const CalcRunResult r = Calculate(0);
        EXPECT_EQ(r.status, CalcRunStatus::kRefused);
        EXPECT_EQ(r.message, "The calculation was not run: " + std::string(c.expected) + ".");
        EXPECT_EQ(AlertCount(), 1);
        EXPECT_NE(LastAlertText().find(c.expected), std::string::npos) << LastAlertText();
        EXPECT_EQ(FaceMaskDim, -1);
    }
    // A step of 0 that the resolution in force does not use is no fault.
    Face[floor].grid0 = 50;
    Face[floor].grid1 = 0;
    GridRes = 0;
    EXPECT_EQ(Calculate(0).status, CalcRunStatus::kDone);
}

// The bound holds for the total as well, computed without overflow: a project with passes done
// cannot be taken past the most a project holds, whatever is asked.
TEST_F(CalcCheckTest, PassTotalIsBoundedWithoutOverflow) {
    ASSERT_EQ(Calculate(2).status, CalcRunStatus::kDone);
    ASSERT_EQ(NReflex, 3);
    for (const int32_t asked : {kMaxReflectionPasses - 1, kMaxReflectionPasses, INT_MAX}) {
        const CalcRunResult r = Calculate(asked);
        EXPECT_EQ(r.status, CalcRunStatus::kRefused) << asked;
        EXPECT_EQ(NReflex, 3);
    }
    std::string why;
    EXPECT_TRUE(CalcCheck_PassRequest(kMaxReflectionPasses, "--passes", &why));
    EXPECT_FALSE(CalcCheck_PassRequest(int64_t(kMaxReflectionPasses) + 1, "--passes", &why));
    EXPECT_NE(why.find("--passes"), std::string::npos);
    // The rest up to the bound runs (a residual of nothing ends each pass at once).
    EXPECT_EQ(Calculate(kMaxReflectionPasses - 2).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, kMaxPassNumber);
    EXPECT_EQ(Calculate(1).status, CalcRunStatus::kRefused);
}

// The message gives the value as it was stored and the bounds it must lie within.
TEST_F(CalcCheckTest, MessagesShowTheValueAndItsBounds) {
    std::string why;
    EXPECT_FALSE(CalcCheck_Irradiance(0.0f, 1e30f, &why));
    EXPECT_EQ(why, "the setting powSky is 1e+30; it must lie between 0 and 1361");
    EXPECT_FALSE(CalcCheck_Sky(-1, &why));
    EXPECT_EQ(why, "the setting precSkyStep is -1; it must lie between 0 and 3");
    EXPECT_FALSE(CalcCheck_StoredPasses(0, INT_MAX, &why));
    EXPECT_EQ(why, "the pass count MaxNReflex is 2147483647; it must lie between 0 and 1001, the direct "
                   "component and at most 1000 reflection passes");
    platform::setLanguage(platform::Language::Italian);
    EXPECT_FALSE(CalcCheck_Sky(7, &why));
    EXPECT_EQ(why, "l'impostazione precSkyStep vale 7; deve essere compresa tra 0 e 3");
}

// A face whose grid cannot be laid out in the 16-bit limits: one alert, and no calculation.
TEST_F(CalcCheckTest, FaceTooLargeForItsGridAlertsOnceAndStops) {
    for (int k = 0; k < 5; ++k)
        scene::Rect({0, 0, float(100 + 10 * k)}, {40000, 0, 0}, {0, 300, 0}, 50, 50, 157);
    Alerts_Reset();
    const CalcRunResult r = Calculate(0);
    EXPECT_EQ(r.status, CalcRunStatus::kNoGrids);
    EXPECT_EQ(AlertCount(), 1);
    EXPECT_STREQ(LastAlertKey(), "Error18");
    EXPECT_EQ(r.message, platform::localizedString("Error18"));
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(NReflex, 0);
}

// Result grids larger than the memory the user allows (or the test bound) are refused with the
// memory alert before anything is allocated.
TEST_F(CalcCheckTest, GridsBeyondTheMemoryLimitAreRefused) {
    scene::Rect({0, 0, 10}, {4000, 0, 0}, {0, 4000, 0}, 2, 2, 157); // 4 million cells, ~770 MB
    MemoryLimitMB = 64;
    EXPECT_LE(AskMemory(), std::size_t(64) << 20);
    Alerts_Reset();
    const CalcRunResult r = Calculate(0);
    EXPECT_EQ(r.status, CalcRunStatus::kNoGrids);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(Lux0.size(), 1u);

    // The test bound does the same, whichever is the least.
    MemoryLimitMB = 0;
    Mem_SetLargestBlock(std::size_t(100) << 20);
    EXPECT_EQ(Calculate(0).status, CalcRunStatus::kNoGrids);
    Mem_SetLargestBlock(std::size_t(8) << 30);
    MemoryLimitMB = 32;
    EXPECT_LE(AskMemory(), std::size_t(32) << 20);
    EXPECT_EQ(Calculate(0).status, CalcRunStatus::kNoGrids);
}

// A calculation of a billion emitter-receiver pairs or more says its size in its progress text;
// a small one does not.
TEST_F(CalcCheckTest, LargeCalculationSaysItsSizeInItsProgress) {
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_EQ(monitor.lastStage.find('('), std::string::npos) << monitor.lastStage;
    EXPECT_EQ(EraseVectors(), 1);

    // 600 x 600 cells of 1 cm that re-emit to the others: 3.6e5 x 3.6e5 pairs a pass.
    scene::Rect({0, 0, 100}, {600, 0, 0}, {0, 600, 0}, 1, 1, 157);
    monitor.stopAtPoll = monitor.polls; // the first poll of this run
    monitor.choice = kCalcDiscardPass;
    EXPECT_EQ(Calculate(1).status, CalcRunStatus::kStopped);
    EXPECT_NE(monitor.lastStage.find(" cells, "), std::string::npos) << monitor.lastStage;
    EXPECT_NE(monitor.lastStage.find(" emitter-receiver pairs)"), std::string::npos) << monitor.lastStage;
}

} // namespace
