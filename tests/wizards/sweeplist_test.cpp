// The road optimisation as the user runs it: the progress window and the result list through the
// test injector (three combinations listed and the one picked built in one undo step, Esc during
// the sweep keeping every record computed, closing the list keeping the project), the cells,
// sorting and filter of the list, the limits of its column widths, the export of the list, and the
// road dialog's OK starting the sweep.
#include "wizards/sweeplist.h"

#include "../elementi/model_fixture.h"
#include "platform/injector.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "shell/navdialogs_testhooks.h"
#include "wizards/rdef.h"
#include "wizards/roadbuild.h"
#include "wizards/roaddlg.h"
#include "wizards/room.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;

constexpr const char *kList = "road_optim";
const ControlID kRows = controlID("list", 13);

// A clock that moves on a second at every look, so that the progress window serves events at
// every poll.
int64_t now = 0;
int64_t fastClock() {
    return now += 1000;
}

class SweepListTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        ProgDlg_SetClock(fastClock);
        ASSERT_EQ(Sorg_Init(&tSorg), 1);
        std::strcpy(tSorg.model, "ROAD LUMINAIRE");
        tSorg.Lnum = 1;
        tSorg.Ewatt = 150;
        RDEF = RoadDef{};
        RDEF.laneN = 2;
        RDEF.laneW = 350;
        RDEF.walk1 = 100;
        RDEF.walk2 = 150;
        RDEF.qo = 0.07f;
        RDEF.glare = 1;
        RDEF.distMin = RDEF.dist = 3000, RDEF.distMax = 5000, RDEF.distStep = 1000;
        RDEF.heightMin = RDEF.height = 1000;
        dlg_listSel[0] = 1;
        dlg_listSelN = 1;
        hooks.build = [](RoadDef *rd) { return Road_BuildModel(rd); };
        // Figures that tell the combinations apart without a calculation.
        hooks.evaluate = [this](RoadOptimRecord *r) {
            ++evaluated;
            if (evaluated == escapeAt) {
                // Esc, then the third record picked from the list.
                platform::inject::escape("progressione");
                platform::inject::selectItem(kList, kRows, 3);
                platform::inject::command(kList, platform::kCommandOK);
            }
            for (int c = 0; c < 7; ++c) {
                r->Em[c] = static_cast<float>(10 * evaluated + c);
                r->Uo[c] = 50;
            }
            return 0;
        };
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ProgDlg_SetClock(nullptr);
        ModelTest::TearDown();
    }
    RoadSweepHooks hooks;
    int evaluated = 0;
    int escapeAt = 0;
};

TEST_F(SweepListTest, ThePickedCombinationIsBuiltInOneUndoStep) {
    platform::inject::selectItem(kList, kRows, 2);
    platform::inject::command(kList, platform::kCommandOK);
    EXPECT_EQ(RoadOptim_Dialog(hooks), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(evaluated, 3);
    EXPECT_FLOAT_EQ(RDEF.dist, 4000);
    EXPECT_GE(NSorg, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(roptDB, nullptr);
    EXPECT_EQ(ProgWindow, nullptr);
}

// Record 4 chosen, then the list sorted by Uo (each record's Uo lower than the last: the order
// turns round): the highlight moves with record 4 to its new row, and OK builds record 4, the one
// highlighted.
TEST_F(SweepListTest, TheSelectionFollowsItsRecordThroughASortAndOKBuildsIt) {
    RDEF.distMin = 1000, RDEF.distMax = 2000, RDEF.distStep = 200; // six records, 10 to 20 m
    hooks.evaluate = [this](RoadOptimRecord *r) {
        ++evaluated;
        for (int c = 0; c < 7; ++c)
            r->Uo[c] = static_cast<float>(100 - 10 * evaluated);
        return 0;
    };
    int32_t highlighted = -1, rowOfFour = -1, onRowFour = -1, firstRow = -1;
    platform::inject::selectItem(kList, kRows, 4);
    platform::inject::look(kList, [&](platform::WindowRef w) {
        firstRow = platform::listItemAtRow(w, kRows, 1); // the list opens in record order
        platform::sortList(w, kRows, 10, true);          // the Uo column
        highlighted = platform::listSelectedItem(w, kRows);
        onRowFour = platform::listItemAtRow(w, kRows, 4);
        for (int32_t row = 1; row <= 6; ++row)
            if (platform::listItemAtRow(w, kRows, row) == 4) rowOfFour = row;
    });
    platform::inject::command(kList, platform::kCommandOK);
    EXPECT_EQ(RoadOptim_Dialog(hooks), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(firstRow, 1);
    EXPECT_EQ(rowOfFour, 3);
    EXPECT_EQ(onRowFour, 3);
    EXPECT_EQ(highlighted, 4);
    EXPECT_FLOAT_EQ(RDEF.dist, 1600);
}

TEST_F(SweepListTest, EscDuringTheSweepKeepsEveryRecordComputed) {
    RDEF.distMin = 1000, RDEF.distMax = 2900, RDEF.distStep = 100; // 20 combinations
    escapeAt = 3; // Esc while the third combination is under way: it is still listed
    EXPECT_EQ(RoadOptim_Dialog(hooks), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(evaluated, 3);
    EXPECT_FLOAT_EQ(RDEF.dist, 1200);
}

TEST_F(SweepListTest, WithoutAChoiceTheFirstLuminaireIsSwept) {
    // A new project holds no choice: the first catalogue row is swept, not nothing.
    dlg_listSel[0] = 0;
    dlg_listSelN = 0;
    platform::inject::selectItem(kList, kRows, 1);
    platform::inject::command(kList, platform::kCommandOK);
    EXPECT_EQ(RoadOptim_Dialog(hooks), 1);
    EXPECT_EQ(evaluated, 3);
    EXPECT_EQ(RDEF.catRow, 0);
    EXPECT_FLOAT_EQ(RDEF.dist, 3000);
}

TEST_F(SweepListTest, ClosingTheListKeepsTheProject) {
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    FileToSave(0);
    platform::inject::closeBox(kList);
    EXPECT_EQ(RoadOptim_Dialog(hooks), 0);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NSorg, 0);
    EXPECT_EQ(Changed, 0);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(SweepListTest, CellsSortingAndFilter) {
    RDEF.glare = 1;
    uint8_t sel[1] = {1};
    RoadDef d = RDEF;
    std::vector<RoadOptimRecord> records = RoadOptim_Sweep(&d, sel, 1, hooks).records;
    ASSERT_EQ(records.size(), 3u);
    records[1].TI[2] = 30;
    roptDB = &records;
    roptCamr = 2;
    platform::WindowRef w = platform::createWindow(kList);
    ASSERT_NE(w, nullptr);
    platform::setWindowHandler(w, RoadOptim_EventHandle);
    RoadOptim_InitDBControl(w);
    EXPECT_EQ(platform::listItemCount(w, kRows), 3);
    // n., cat., luminaire, kW/km, D, H: the 30, 40 and 50 m spacings at 10 m.
    EXPECT_EQ(platform::listCellText(w, kRows, 1, 2), "ROAD LUMINAIRE");
    EXPECT_EQ(platform::listCellText(w, kRows, 1, 3), "5.10");
    EXPECT_EQ(platform::listCellText(w, kRows, 3, 4), "50.00");
    EXPECT_EQ(platform::listCellText(w, kRows, 2, 5), "10.00");
    EXPECT_EQ(platform::listCellText(w, kRows, 2, 7), "0"); // tilt: whole degrees
    EXPECT_EQ(platform::listCellText(w, kRows, 2, 8), "20.00");
    EXPECT_EQ(platform::listCellText(w, kRows, 2, 12 + 4 + 3), "30.00"); // TI of observer 2
    // Sorting by kW/km: the cheapest first, then last.
    platform::sortList(w, kRows, 3, true);
    EXPECT_EQ(platform::listItemAtRow(w, kRows, 1), 3);
    platform::sortList(w, kRows, 3, false);
    EXPECT_EQ(platform::listItemAtRow(w, kRows, 1), 1);
    // A TI maximum of 20 leaves out the second record; deleting renumbers the rest.
    platform::setControlText(w, controlID("efti", 7), "20");
    platform::userChoose(w, controlID("filt", 2), 1);
    EXPECT_EQ(records[1].shown, 0);
    EXPECT_FALSE(platform::listItemActive(w, kRows, 2));
    EXPECT_TRUE(platform::listItemActive(w, kRows, 3));
    EXPECT_TRUE(platform::controlEnabled(w, controlID("kill", 9)));
    EXPECT_FALSE(platform::controlEnabled(w, controlID("efti", 7)));
    platform::sendWindowEvent(w, {platform::WindowEventKind::Command, fourCharCode("kill"), {}});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].index, 2);
    EXPECT_FLOAT_EQ(records[1].dist, 50);
    EXPECT_EQ(platform::listItemCount(w, kRows), 2);
    EXPECT_FALSE(platform::controlEnabled(w, controlID("kill", 9)));
    EXPECT_TRUE(platform::listItemActive(w, kRows, 2)); // the filter off: every row active
    platform::disposeWindow(w);
    roptDB = nullptr;
}

// Every column keeps its width between its limits, however long or short its texts.
TEST_F(SweepListTest, ColumnWidthsStayWithinTheirLimits) {
    uint8_t sel[1] = {1};
    RoadDef d = RDEF;
    std::vector<RoadOptimRecord> records = RoadOptim_Sweep(&d, sel, 1, hooks).records;
    ASSERT_EQ(records.size(), 3u);
    records[0].name = std::string(300, 'W'); // far wider than the luminaire column may be
    roptDB = &records;
    roptCamr = 1;
    platform::WindowRef w = platform::createWindow(kList);
    ASSERT_NE(w, nullptr);
    RoadOptim_InitDBControl(w);
    const struct {
        int column;
        int minimum, maximum;
    } limits[] = {{0, 20, 100},  {1, 20, 100},  {2, 50, 500},  {3, 30, 100}, {4, 20, 100},  {5, 20, 100},
                  {6, 20, 100},  {7, 20, 100},  {8, 40, 100},  {9, 20, 150}, {10, 20, 100}, {11, 20, 100},
                  {12, 60, 130}, {13, 25, 100}, {14, 25, 100}, {15, 25, 100}};
    for (const auto &l : limits) {
        const int32_t width = platform::listColumnWidth(w, kRows, l.column);
        EXPECT_GE(width, l.minimum) << "column " << l.column;
        EXPECT_LE(width, l.maximum) << "column " << l.column;
    }
    EXPECT_EQ(platform::listColumnWidth(w, kRows, 2), 500);
    platform::disposeWindow(w);
    roptDB = nullptr;
}

TEST_F(SweepListTest, PowerPerKilometreOfEachLayout) {
    RDEF.distMax = 3000;
    for (const auto &[layout, text] : {std::pair{0, "5.10"}, std::pair{2, "10.05"}, std::pair{3, "10.20"}}) {
        RoadDef d = RDEF;
        d.layout = layout;
        uint8_t sel[2] = {1, 1};
        const std::vector<RoadOptimRecord> records = RoadOptim_Sweep(&d, sel, 2, hooks).records;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(RoadOptim_CellText(records[0], fourCharCode("watt")), text) << layout;
    }
}

TEST_F(SweepListTest, TheListIsExportedToTheFileChosen) {
    TestDir dir("sweeplist");
    const std::string path = (dir.path() / "sweep.txt").string();
    NavTest_Queue("Nav_RoadOptimExpo", path);
    platform::inject::press(kList, controlID("expo", 1));
    platform::inject::closeBox(kList);
    EXPECT_EQ(RoadOptim_Dialog(hooks), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("n.\tcat.\tSource\tkW/km", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 3);
    EXPECT_NE(text.find("\r1\t0\tROAD LUMINAIRE\t5.10\t30.00\t10.00"), std::string::npos);
    EXPECT_EQ(NavTest_Asked(), std::vector<std::string>{"Nav_RoadOptimExpo"});
}

TEST_F(SweepListTest, TheRoadDialogsOKRunsTheSweep) {
    // No catalogue to build from: the sweep runs and says that no road could be built.
    RDEF.driverAge = 23;
    RDEF.type = 1;
    platform::inject::command("ROAD", platform::kCommandOK);
    EXPECT_EQ(RoadDlg(), 1);
    EXPECT_STREQ(LastAlertKey(), "RoadOptimNothing");
    EXPECT_EQ(NSorg, 0);
    EXPECT_EQ(ProgWindow, nullptr);
}

} // namespace
