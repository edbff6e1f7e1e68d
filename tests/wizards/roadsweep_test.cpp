// The road optimisation sweep: the steps of a swept parameter, the installed power, the records
// the sweep keeps (also when the user stops it, a combination gives no figures or the builder
// refuses), the user's project put back unchanged, and the result list's filter, delete, sorting
// and export.
#include "wizards/roadsweep.h"

#include "wizards/roadbuild.h"
#include "wizards/room.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/calcclose.h"
#include "calc/callight.h"
#include "elementi/maincam.h"
#include "persist/undo.h"
#include "photometry/photfile.h"
#include "results/road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

TEST(RoadSweepSteps, CountsUpwardFromTheMinimum) {
    struct Case {
        float a, b, s;
        int32_t n;
    };
    for (const Case c : {Case{3000, 5000, 1000, 2}, Case{3000, 2000, 500, 2}, Case{1000, 1000, 0, 0},
                         Case{3000, 5000, 0, 0}, Case{3000, 5000, -500, 0}, Case{0, 10, 3, 3}})
        EXPECT_EQ(RoadOptim_Steps(c.a, c.b, c.s), c.n) << c.a << " " << c.b << " " << c.s;
}

TEST(RoadSweepPower, OneLampOf150WattAtThirtyMetres) {
    struct Case {
        int32_t layout;
        double kWkm;
    };
    for (const Case c :
         {Case{0, 5.1}, Case{1, 5.1}, Case{2, 10.05}, Case{3, 10.2}, Case{4, 10.2}, Case{7, 0}})
        EXPECT_NEAR(RoadOptim_kWkm(c.layout, 3000, 1, 150), c.kWkm, 1e-9) << "layout " << c.layout;
}

class RoadSweepTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_EQ(Sorg_Init(&tSorg), 1);
        std::strcpy(tSorg.model, "ROAD LUMINAIRE");
        tSorg.Lnum = 1;
        tSorg.Ewatt = 150;
        d = RoadDef{};
        d.laneN = 2;
        d.laneW = 350;
        d.walk1 = 100;
        d.walk2 = 150;
        d.qo = 0.07f;
        d.distMin = 3000, d.distMax = 5000, d.distStep = 1000;
        d.heightMin = 1000;
        std::memset(sel, 0, sizeof sel);
        sel[0] = 1;
        hooks.build = [](RoadDef *rd) { return Road_BuildModel(rd); };
        // Figures that tell the combinations apart without a calculation.
        hooks.evaluate = [this](RoadOptimRecord *r) {
            ++evaluated;
            if (noFiguresAt == evaluated) return 1;
            for (int c = 0; c < 7; ++c)
                r->Em[c] = static_cast<float>(10 * evaluated + c);
            return 0;
        };
    }
    RoadDef d{};
    uint8_t sel[1024]{};
    RoadSweepHooks hooks;
    int evaluated = 0;
    int noFiguresAt = 0;
};

TEST_F(RoadSweepTest, ThreeSpacingsGiveThreeRecords) {
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
    EXPECT_EQ(r.total, 3);
    ASSERT_EQ(r.records.size(), 3u);
    const float spacings[] = {30, 40, 50};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.records[i].index, static_cast<int16_t>(i + 1));
        EXPECT_EQ(r.records[i].row, 0);
        EXPECT_EQ(r.records[i].name, "ROAD LUMINAIRE");
        EXPECT_FLOAT_EQ(r.records[i].dist, spacings[i]);
        EXPECT_FLOAT_EQ(r.records[i].height, 10);
    }
    EXPECT_FLOAT_EQ(r.records[0].kWkm, 5.1f);
    EXPECT_FLOAT_EQ(d.dist, 5000); // the definition holds the last combination built
}

TEST_F(RoadSweepTest, PowerFollowsTheLayout) {
    for (const auto &[layout, kWkm] : {std::pair{0, 5.1f}, std::pair{2, 10.05f}, std::pair{3, 10.2f}}) {
        d.layout = layout;
        d.distMax = 3000;
        d.heightStep = 0;
        sel[1] = 1; // two luminaires, all steps 0: a list of two records
        const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 2, hooks);
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_FLOAT_EQ(r.records[0].kWkm, kWkm) << "layout " << layout;
        EXPECT_EQ(r.records[1].row, 1);
    }
}

TEST_F(RoadSweepTest, AStopKeepsEveryRecordFilled) {
    d.distMin = 1000, d.distMax = 2900, d.distStep = 100; // 20 combinations
    hooks.poll = [](int32_t done, int32_t) { return done == 10; };
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.total, 20);
    EXPECT_EQ(r.done, 10);
    ASSERT_EQ(r.records.size(), 10u);
    EXPECT_EQ(r.records.back().index, 10);
    EXPECT_FLOAT_EQ(r.records.back().Em[0], 100);
}

TEST_F(RoadSweepTest, ACombinationWithoutFiguresLeavesNoRecord) {
    noFiguresAt = 2;
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
    EXPECT_EQ(r.noFigures, 1);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[1].index, 2);
    EXPECT_FLOAT_EQ(r.records[1].dist, 50);
    EXPECT_FLOAT_EQ(r.records[1].Em[0], 30);
}

TEST_F(RoadSweepTest, BuilderRefusalsAreCountedNotRecorded) {
    int calls = 0;
    hooks.build = [&calls](RoadDef *rd) { return ++calls == 2 ? kRoadNotBuilt : Road_BuildModel(rd); };
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
    EXPECT_EQ(r.notBuilt, 1);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_FLOAT_EQ(r.records[1].dist, 50);
}

TEST_F(RoadSweepTest, NoLuminaireChosenBuildsNothing) {
    sel[0] = 0;
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1024, hooks);
    EXPECT_EQ(r.total, 0);
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(NFace, 0);
}

TEST_F(RoadSweepTest, TheUsersProjectComesBackUnchangedAndAPickIsOneUndoStep) {
    RDEF = d;
    RDEF.dist = 2000, RDEF.height = 800;
    Road_PrepareFaceTemplate(RDEF);
    ASSERT_EQ(Road_BuildModel(&RDEF), kRoadBuilt);
    FileToSave(1);
    std::vector<uint8_t> before, after;
    ASSERT_EQ(Undo_WriteSnapshot(&before), noErr);
    dlg_listSel[0] = 1;
    dlg_listSelN = 1;
    const int snapshots = UndoSnapshotCount();
    RoadOptimUI ui;
    int32_t listed = 0;
    ui.pick = [&listed](std::vector<RoadOptimRecord> &records, int32_t) {
        listed = static_cast<int32_t>(records.size());
        return 0;
    };
    RoadSweepResult r = RoadOptim_Run(ui, hooks);
    EXPECT_EQ(listed, 3);
    ASSERT_EQ(Undo_WriteSnapshot(&after), noErr);
    EXPECT_EQ(before, after);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), snapshots);

    ui.pick = [](std::vector<RoadOptimRecord> &, int32_t) { return 2; };
    r = RoadOptim_Run(ui, hooks);
    EXPECT_EQ(UndoSnapshotCount(), snapshots + 1);
    EXPECT_FLOAT_EQ(RDEF.dist, 4000);
    EXPECT_GT(NSorg, 0);
    EXPECT_EQ(Changed, 1);
}

TEST_F(RoadSweepTest, FailedBuildsAreReportedAndTheSelectionCountIsBounded) {
    // The default builder reads a catalogue that is not there: every combination is refused.
    RDEF = d;
    dlg_listSel[0] = 1;
    dlg_listSel[1023] = 1;
    dlg_listSelN = 32767; // beyond the 1024 flags: only those are read
    std::vector<uint8_t> before, after;
    ASSERT_EQ(Undo_WriteSnapshot(&before), noErr);
    std::string why;
    const RoadSweepResult r = RoadOptim(RoadOptimUI{}, &why);
    EXPECT_EQ(r.total, 6);
    EXPECT_EQ(r.notBuilt, 6);
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(why, "no combination could be built");
    ASSERT_EQ(Undo_WriteSnapshot(&after), noErr);
    EXPECT_EQ(before, after);
}

// A definition of more combinations than a sweep runs is refused before anything is built or
// polled, with the number it would take; the last count a sweep runs still runs.
TEST_F(RoadSweepTest, MoreCombinationsThanASweepRunsAreRefused) {
    int polls = 0, builds = 0;
    hooks.poll = [&polls](int32_t, int32_t) { return ++polls, false; };
    hooks.build = [&builds](RoadDef *rd) { return ++builds, Road_BuildModel(rd); };
    hooks.evaluate = [](RoadOptimRecord *) { return 0; };
    struct Case {
        float distStep, tiltMax, tiltStep;
        double count;
        bool refused;
    };
    // Spacings 30 to 50 m: 2001 by 1 cm, 21 by 1 m; tilts 0 to 10 degrees by 0.5 (21), by 0.625 (17).
    const Case cases[] = {{1, 10, 0.5f, 42021, true},
                          {1, 10, 0.625f, 34017, true},
                          {100, 10, 0.5f, 441, false},
                          {1, 0, 0, 2001, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        d.distStep = c.distStep;
        d.tiltMax = c.tiltMax;
        d.tiltStep = c.tiltStep;
        d.heightStep = 0;
        EXPECT_DOUBLE_EQ(RoadOptim_Count(d, sel, 1), c.count);
        if (!c.refused) continue;
        polls = builds = 0;
        const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
        EXPECT_TRUE(r.refused);
        EXPECT_DOUBLE_EQ(r.count, c.count);
        EXPECT_EQ(r.done, 0);
        EXPECT_EQ(polls, 0);
        EXPECT_EQ(builds, 0);
        EXPECT_TRUE(r.records.empty());
    }
    EXPECT_EQ(RoadOptim_TooManyText(42021),
              "the sweep would take 42021 combinations; at most 32767 can be swept");
    // Beyond what 32 bits count: 1e6 steps of each parameter and every luminaire chosen.
    std::memset(sel, 1, sizeof sel);
    d.distMin = 0, d.distMax = 999999, d.distStep = 1;
    d.heightMax = 999999, d.heightStep = 1;
    EXPECT_GT(RoadOptim_Count(d, sel, 1024), double(INT32_MAX));
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1024, hooks);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.total, INT32_MAX);

    // The desktop's entry says why, and the user's project stays as it was.
    RDEF = d;
    dlg_listSel[0] = 1;
    dlg_listSelN = 1;
    std::vector<uint8_t> before, after;
    ASSERT_EQ(Undo_WriteSnapshot(&before), noErr);
    std::string why;
    const RoadSweepResult run = RoadOptim_Run(RoadOptimUI{}, hooks, &why);
    EXPECT_TRUE(run.refused);
    EXPECT_NE(why.find("at most 32767 can be swept"), std::string::npos) << why;
    ASSERT_EQ(Undo_WriteSnapshot(&after), noErr);
    EXPECT_EQ(before, after);
}

// ---- Figures of real calculations ----

// One row of poles with a 1000 lm batwing (its light lands near the poles) lit and calculated as
// the sweep does it.
class RoadSweepLightTest : public RoadSweepTest {
protected:
    void SetUp() override {
        RoadSweepTest::SetUp();
        std::string format, why;
        ASSERT_NE(PhotFile_Load((std::string(QRV_TEST_DATA_DIR) + "/photometry/zonal-batwing.ies").c_str(),
                                &tSorg, &format, &why),
                  kPhotFileUnknown)
            << why;
        hooks.evaluate = nullptr; // the sweep's own calculation
        d.glare = 1;
        d.qo = 0.1f;
        d.distMin = 2500, d.distMax = 3500, d.distStep = 500;
        d.heightMin = 800, d.heightMax = 1000, d.heightStep = 200;
        RDEF = d;
    }
};

// The light a row puts on one span grows with the span only as far as the light from the two
// poles at its ends lands beyond it: mean illuminance times spacing is near 49 lx m for every
// spacing and height. The figures follow the light, not how the calculation cells happen to fall
// on the carriageway (with cells across its edges, a spacing of 30 m counted only the middle
// 3.6 m of 7 and read 65.7 lx m, and the ranking followed the grid).
TEST_F(RoadSweepLightTest, MeanIlluminanceTimesSpacingStaysNearlyTheSame) {
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
    ASSERT_EQ(r.records.size(), 6u);
    float lo = 1e9f, hi = 0;
    for (const RoadOptimRecord &rec : r.records) {
        const float product = rec.Em[0] * rec.dist;
        SCOPED_TRACE(testing::Message() << rec.dist << " m, " << rec.height << " m: " << product << " lx m");
        EXPECT_NEAR(product, 49.0f, 2.0f);
        lo = std::min(lo, product), hi = std::max(hi, product);
    }
    EXPECT_LT(hi / lo, 1.05f);
}

// Every record of a small sweep holds what building its combination gives: the road the list's
// OK builds (the wizard's own path), calculated, has exactly the record's figures. The heights
// 800 and 840 cm and the spacing 3240 cm do not come back from the record's metres to the same
// centimetres.
TEST_F(RoadSweepLightTest, EachRecordIsWhatBuildingItsCombinationGives) {
    d.distMin = 3000, d.distMax = 3240, d.distStep = 240;
    d.heightMin = 800, d.heightMax = 840, d.heightStep = 40;
    d.layout = 3;
    d.shelfMin = 0, d.shelfMax = 130, d.shelfStep = 130;
    RDEF = d;
    dlg_listSel[0] = 1;
    dlg_listSelN = 1;
    const RoadSweepResult swept = RoadOptim_Sweep(&d, sel, 1, hooks);
    ASSERT_EQ(swept.records.size(), 8u);
    for (int32_t pick = 1; pick <= 8; ++pick) {
        const RoadOptimRecord &rec = swept.records[static_cast<std::size_t>(pick - 1)];
        SCOPED_TRACE(testing::Message() << "record " << pick);
        RDEF = d;
        RoadOptimUI ui;
        ui.pick = [pick](std::vector<RoadOptimRecord> &, int32_t) { return pick; };
        // The sweep is not calculated again: only the picked combination is built and calculated.
        RoadSweepHooks build = hooks;
        build.evaluate = [](RoadOptimRecord *) { return 0; };
        RoadOptim_Run(ui, build);
        EXPECT_EQ(RDEF.dist, rec.distCm);
        EXPECT_EQ(RDEF.height, rec.heightCm);
        EXPECT_EQ(RDEF.shelf, rec.shelfCm);
        CalcRunOptions options;
        options.passes = 0;
        options.allowSave = false;
        ASSERT_EQ(CalLight(SilentCalcMonitor(), options).status, CalcRunStatus::kDone);
        float Em[7] = {}, Lm[7] = {}, Uo[7] = {}, Ul[7] = {}, TI[7] = {};
        ASSERT_EQ(ResultValue_RoadCalc(1, Em, nullptr, nullptr, Lm, nullptr, nullptr, Uo, Ul, TI), 0);
        for (int32_t k = 0; k <= NCamr; ++k) {
            EXPECT_EQ(Em[k], rec.Em[k]) << "observer " << k;
            EXPECT_EQ(Lm[k], rec.Lm[k]) << "observer " << k;
            EXPECT_EQ(Uo[k], rec.Uo[k]) << "observer " << k;
            EXPECT_EQ(Ul[k], rec.Ul[k]) << "observer " << k;
            EXPECT_EQ(TI[k], rec.TI[k]) << "observer " << k;
        }
    }
}

// ---- The result list ----

std::vector<RoadOptimRecord> listOf(std::initializer_list<std::pair<float, float>> uoTi) {
    std::vector<RoadOptimRecord> v;
    for (const auto &[uo, ti] : uoTi) {
        RoadOptimRecord r;
        r.index = static_cast<int16_t>(v.size() + 1);
        r.name = "L" + std::to_string(v.size() + 1);
        r.kWkm = 10.0f - static_cast<float>(v.size());
        std::fill(std::begin(r.Uo), std::end(r.Uo), 60.0f);
        r.Uo[2] = uo;
        r.TI[1] = ti;
        v.push_back(r);
    }
    return v;
}

TEST(RoadSweepList, FilterDeleteAndSort) {
    std::vector<RoadOptimRecord> v = listOf({{50, 10}, {30, 10}, {50, 120}, {45, 5}});
    RoadOptimThresholds t;
    t.Uo = 40;
    t.TImax = 100;
    RoadOptim_Filter(v, true, t, 2);
    EXPECT_EQ((std::vector<int>{v[0].shown, v[1].shown, v[2].shown, v[3].shown}),
              (std::vector<int>{1, 0, 0, 1}));
    RoadOptim_Filter(v, false, t, 2);
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](const RoadOptimRecord &r) { return r.shown == 1; }));

    RoadOptim_Filter(v, true, t, 2);
    int32_t active = 4; // follows its record
    RoadOptim_DeleteFiltered(v, &active);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(active, 2);
    EXPECT_EQ(v[1].name, "L4");
    EXPECT_EQ(v[1].index, 2);

    v = listOf({{50, 10}, {30, 10}});
    RoadOptim_Filter(v, true, t, 2);
    active = 2; // removed: the one before it
    RoadOptim_DeleteFiltered(v, &active);
    EXPECT_EQ(active, 1);

    v = listOf({{50, 10}, {30, 10}, {20, 1}});
    EXPECT_TRUE(RoadOptim_ItemComparison(v[2], v[0], "watt"));
    EXPECT_FALSE(RoadOptim_ItemComparison(v[0], v[2], "watt"));
    EXPECT_TRUE(RoadOptim_ItemComparison(v[2], v[0], "uo_2"));
    EXPECT_TRUE(RoadOptim_ItemComparison(v[0], v[1], "sorg"));
    EXPECT_FALSE(RoadOptim_ItemComparison(v[0], v[1], "what"));
}

TEST(RoadSweepList, ExportUsesTheDecimalCommaAndRecordOrder) {
    std::vector<RoadOptimRecord> v = listOf({{50, 10}, {30, 10}, {50, 12.5f}});
    v[0].kWkm = 5.1f;
    v[0].dist = 30;
    v[0].Em[0] = 12.26f;
    v[1].shown = 0;
    const std::string t = RoadOptim_ExportText(v, 2, false, 1, ',');
    const std::string header = "n.\tcat.\tSource\tkW/km\tD m\tH m\tF m\tT d\tEm lux\tLm cd/m2\tUo%\tUl%"
                               "\tLm(1) cd/m2\tUo(1)%\tUl(1)%\tTI(1)\tLm(2) cd/m2\tUo(2)%\tUl(2)%\tTI(2)";
    EXPECT_EQ(t.substr(0, header.size()), header);
    EXPECT_EQ(t.substr(header.size()), "\r1\t0\tL1\t5,10\t30,00\t0,00\t0,00\t0\t12,3\t0,00\t60,00\t0,00"
                                       "\t0,00\t60,00\t0,00\t10,00\t0,00\t50,00\t0,00\t0,00"
                                       "\r3\t0\tL3\t8,00\t0,00\t0,00\t0,00\t0\t0,0\t0,00\t60,00\t0,00"
                                       "\t0,00\t60,00\t0,00\t12,50\t0,00\t50,00\t0,00\t0,00");
    const std::string imperial = RoadOptim_ExportText({}, 1, true, 0.0929f, '.');
    EXPECT_NE(imperial.find("Lm cd/ft2"), std::string::npos);
    EXPECT_NE(imperial.find("Lm(1) cd/ft2"), std::string::npos);
}

TEST(RoadSweepList, ExportWritesTheFile) {
    TestDir dir("roadsweep_export");
    const std::string path = (dir.path() / "RoadOptimDB.txt").string();
    const std::vector<RoadOptimRecord> v = listOf({{50, 10}});
    ASSERT_EQ(RoadOptim_Export(path, v, 0), noErr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str().substr(0, 3), "n.\t");
    EXPECT_NE(ss.str().find("\r1\t0\tL1\t"), std::string::npos);
    EXPECT_NE(RoadOptim_Export((dir.path() / "missing" / "x.txt").string(), v, 0), noErr);
}

} // namespace
