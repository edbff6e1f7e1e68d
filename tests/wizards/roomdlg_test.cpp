// The room wizard's dialog through the test injector: the defaults build the default room, a wall
// as high as a vaulted roof is refused and the dialog stays open until it is mended, Cancel
// keeps the project, and the wizard is one undo step.
#include "wizards/roomdlg.h"

#include "../elementi/model_fixture.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "wizards/rdef.h"
#include "wizards/roadbuild.h"
#include "wizards/room.h"
#include "wizards/roombuild.h"

#include <gtest/gtest.h>

namespace {

using platform::controlID;

constexpr const char *kWindow = "ROOM";

class RoomDlgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ModelTest::TearDown();
    }
};

TEST_F(RoomDlgTest, TheDefaultsBuildTheDefaultRoom) {
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoomDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_FLOAT_EQ(RoomDim.x, 500);
    EXPECT_FLOAT_EQ(RoomDim.y, 400);
    EXPECT_FLOAT_EQ(RoomDim.z, 300);
    EXPECT_FLOAT_EQ(RoomUSH.z, 300); // a flat ceiling: the walls reach the room height
    EXPECT_EQ(RoomGrid, 40);         // the proposal for 500 x 400 x 300, not the stored 50
    EXPECT_EQ(RoomShape, 0);
    EXPECT_EQ(NFace, 7); // floor, four walls, ceiling, working plane
    EXPECT_EQ(Face[1].colUP, 250);
    EXPECT_EQ(Face[2].colUP, 246);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

TEST_F(RoomDlgTest, AWallAsHighAsTheVaultIsRefusedUntilMended) {
    platform::inject::choose(kWindow, controlID("roof", 12), 6); // barrel vault along x
    platform::inject::type(kWindow, controlID("hwal", 10), "300");
    platform::inject::command(kWindow, platform::kCommandOK); // refused: beep, stays open
    platform::inject::type(kWindow, controlID("hwal", 10), "220");
    platform::inject::choose(kWindow, controlID("rmar", 16), 11); // floor colour 10
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoomDlg(), 1);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(RoomShape, kRoofBarrelX);
    EXPECT_FLOAT_EQ(RoomUSH.z, 220);
    EXPECT_EQ(RoomCWF[2], 10);
    EXPECT_EQ(NObjt, 1);
}

TEST_F(RoomDlgTest, AGridTheCalculationCannotUseIsRefusedWithItsBoundsUntilMended) {
    const auto grid = controlID("grid", 29);
    platform::inject::type(kWindow, grid, "1");
    platform::inject::command(kWindow, platform::kCommandOK); // refused: stays open
    platform::inject::type(kWindow, grid, "3");
    platform::inject::command(kWindow, platform::kCommandOK); // refused: stays open
    platform::inject::type(kWindow, grid, "4");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoomDlg(), 1);
    EXPECT_EQ(AlertCount(), 2);
    EXPECT_NE(LastAlertText().find("from 4 to 32767"), std::string::npos) << LastAlertText();
    EXPECT_EQ(RoomGrid, 4);
    for (int32_t f = 1; f <= NFace; ++f) {
        EXPECT_GE(Face[f].grid0, 1) << f;
        EXPECT_GE(Face[f].grid1, 1) << f;
    }
}

// A vault whose subdivisions pass the model's points: the room is not kept without its roof, and
// the one note says why.
TEST_F(RoomDlgTest, ARoomWhoseRoofThePointsCannotHoldLeavesTheProjectEmpty) {
    platform::inject::type(kWindow, controlID("leng", 7), "1000000");
    platform::inject::type(kWindow, controlID("widt", 8), "1000000");
    platform::inject::type(kWindow, controlID("htot", 9), "100000");
    platform::inject::type(kWindow, controlID("hwal", 10), "300");
    platform::inject::choose(kWindow, controlID("roof", 12), 6); // barrel vault along x
    platform::inject::type(kWindow, controlID("grid", 29), "10");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(RoomDlg(), 2);
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(NObjt, 0);
    EXPECT_NE(LastAlertText().find("more points than the model holds"), std::string::npos) << LastAlertText();
}

TEST_F(RoomDlgTest, CancelKeepsTheProject) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    ASSERT_EQ(f, 1);
    platform::inject::type(kWindow, controlID("leng", 7), "900");
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(RoomDlg(), 2);
    EXPECT_EQ(NFace, 1);
    EXPECT_FLOAT_EQ(RoomDim.x, 500);
}

// A road leaves its surface's use code, q0 and lanes in the face template; a room built afterwards
// starts from the preferences' template: plain reflecting walls, floor and ceiling, a measuring
// working plane, no lanes.
TEST_F(RoomDlgTest, AfterARoadTheRoomStartsFromItsOwnDefaults) {
    RoadDef road = RDEF;
    road.type = 1;
    road.laneN = 3;
    road.laneW = 375;
    road.qo = 0.08f;
    Road_PrepareFaceTemplate(road);
    ASSERT_EQ(Face[0].user, 16);
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(RoomDlg(), 1);
    ASSERT_EQ(NFace, 7);
    for (int32_t f = 0; f <= NFace; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Face[f].user, f == 7 ? 1 : 0) << "the working plane measures, every other face reflects";
        EXPECT_EQ(Face[f].laneN, 2);
        EXPECT_FLOAT_EQ(Face[f].laneW, 350);
        EXPECT_FLOAT_EQ(Face[f].qo, 0.07f);
        EXPECT_GE(Face[f].grid1, 0);
    }
    EXPECT_EQ(Face[1].grid0, 40);
}

} // namespace
