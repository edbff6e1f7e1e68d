// The glare table: one row per camera with its glare figures as text, the columns sorting by
// value (not by text), edits that change nothing, and the dialog running to its close box only
// when there is a road and a camera.
#include "results/glaredlg.h"

#include "result_fixture.h"

#include "../calc/scene_build.h"
#include "dialogs/listdb.h"
#include "elementi/maincam.h"
#include "platform/fonts.h"
#include "platform/injector.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "support/strings.h"

#include <gtest/gtest.h>

namespace {

using platform::controlID;
using platform::fourCharCode;

const platform::ControlID kList = controlID("list", 3);

class GlareDlgTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        road_ = GridFace(8, 4, 2);
        Face[road_].laneW = 350;
        BuildGrids();
        for (int32_t c = 1; c <= FaceMaskDim; ++c)
            At(Lux0, c) = Grey(20.0f);
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ResultGridTest::TearDown();
    }
    void Camera(Point3D eye) { ASSERT_EQ(AddCamr2List(&eye), 0); }

    int32_t road_ = 0;
};

TEST_F(GlareDlgTest, RowsSortByTheValueOfTheirColumn) {
    // Observers 30 m before a luminaire 5, 2.5 and 6 m above their eyes: the lower the angle, the
    // more glare.
    scene::Luminaire({3000, 50, 650}, 10000.0f);
    Camera({0, 50, 150});
    Camera({0, 50, 400});
    Camera({0, 50, 50});
    GlareDlg_FillList(road_);
    ASSERT_EQ(ListDB_items, 3);
    platform::WindowRef w = platform::createWindow("glare");
    ASSERT_NE(w, nullptr);
    GlareDlg_InitDBControl(w);
    EXPECT_EQ(platform::listItemCount(w, kList), 3);
    EXPECT_EQ(platform::listCellText(w, kList, 2, 0), "2");
    EXPECT_EQ(platform::listCellText(w, kList, 2, 2), FormatFixed(Camr[2].TI, 3));
    EXPECT_EQ(platform::listCellText(w, kList, 1, 1), FormatFixed(Camr[1].Lveil, 3));
    // Sorted by TI, ascending: the highest angle first.
    EXPECT_LT(Camr[3].TI, Camr[1].TI);
    EXPECT_LT(Camr[1].TI, Camr[2].TI);
    platform::sortList(w, kList, 2, true);
    EXPECT_EQ(platform::listItemAtRow(w, kList, 1), 3);
    EXPECT_EQ(platform::listItemAtRow(w, kList, 2), 1);
    EXPECT_EQ(platform::listItemAtRow(w, kList, 3), 2);
    platform::sortList(w, kList, 0, false);
    EXPECT_EQ(platform::listItemAtRow(w, kList, 1), 3);
    EXPECT_EQ(platform::listItemAtRow(w, kList, 3), 1);
    platform::disposeWindow(w);
}

// No column title is cut: each column is at least as wide as its title in a small system font.
TEST_F(GlareDlgTest, EveryColumnTitleShowsWhole) {
    scene::Luminaire({3000, 50, 650}, 10000.0f);
    Camera({0, 50, 150});
    GlareDlg_FillList(road_);
    platform::WindowRef w = platform::createWindow("glare");
    ASSERT_NE(w, nullptr);
    GlareDlg_InitDBControl(w);
    const platform::FontSpec small{platform::kSystemFont, 9, 0};
    int32_t column = 0;
    for (const char *key : {"list.camr", "list.lumv", "list.ixti"}) {
        const std::string title = platform::localizedString(key);
        EXPECT_GE(platform::listColumnWidth(w, kList, column), platform::textWidth(small, title.c_str()))
            << title;
        ++column;
    }
    platform::disposeWindow(w);
}

TEST_F(GlareDlgTest, ComparisonIsNumericAndCellsCannotBeEdited) {
    ListDB_items = 3;
    ListDB_name = {"1", "2", "10", "9.5", "10.25", "0.5", "12.346", "2.000", "100.000"};
    const uint32_t camr = fourCharCode("camr"), lumv = fourCharCode("lumv"), ixti = fourCharCode("ixti");
    EXPECT_TRUE(GlareDlg_ItemComparison(2, 3, camr)); // 2 < 10, though "10" < "2" as text
    EXPECT_FALSE(GlareDlg_ItemComparison(3, 2, camr));
    EXPECT_TRUE(GlareDlg_ItemComparison(1, 2, lumv)); // 9.5 < 10.25
    EXPECT_TRUE(GlareDlg_ItemComparison(2, 3, ixti));
    EXPECT_FALSE(GlareDlg_ItemComparison(1, 2, fourCharCode("name")));
    std::string text = "unchanged";
    EXPECT_EQ(GlareDlg_DataCallback(1, ixti, &text, true), 0);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(GlareDlg_DataCallback(1, ixti, &text, false), 0);
    EXPECT_EQ(text, "12.346");
    EXPECT_EQ(GlareDlg_DataCallback(1, fourCharCode("xxxx"), &text, false), kListPropertyNotFound);
}

TEST_F(GlareDlgTest, TheDialogRunsOnlyWithARoadAndACamera) {
    scene::Luminaire({3000, 50, 650}, 10000.0f);
    // No camera: nothing is shown, the queued close box waits.
    platform::inject::closeBox("glare");
    GlareDlg();
    EXPECT_EQ(platform::inject::pending(), 1);
    platform::inject::reset();
    Camera({0, 50, 150});
    platform::inject::closeBox("glare");
    GlareDlg();
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_GT(Camr[1].TI, 0.0f); // kept in the camera
    EXPECT_EQ(ListDB_items, 0);  // the store went with the dialog
    EXPECT_NE(GlareDlgR.left, kRectNeverPlaced.left);
    // Not a road any more.
    Face[road_].user = 0;
    platform::inject::closeBox("glare");
    GlareDlg();
    EXPECT_EQ(platform::inject::pending(), 1);
}

} // namespace
