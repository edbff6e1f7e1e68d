// The site and sun dialog, offscreen through the test injector, on a small places file: the hour
// typed as hours.minutes with a decimal comma, an impossible day, a city chosen from the list,
// Cancel leaving the site alone, and the site command opening the dialog.
#include "calc/sitedlg.h"

#include "../persist/servfile_fixture.h"

#include "dialogs/dialogframe.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/commands.h"
#include "support/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "citta";
const ControlID kMonth = controlID("mont", 5), kDay = controlID("day_", 6), kHour = controlID("hour", 7),
                kLatitude = controlID("lati", 8), kAlbedo = controlID("albe", 9),
                kDirect = controlID("dire", 10), kDiffuse = controlID("diff", 11),
                kList = controlID("list", 4);

class CityDlgTest : public ServFileTest {
protected:
    void SetUp() override {
        ServFileTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        writeFile("data/places.txt", simpleRecord("Default", 41.9, 100.0) +
                                         simpleRecord("Alpha", 10.5, 200.0) +
                                         simpleRecord("Beta", -20.25, 300.0));
        Place.month = 1;
        Place.day = 10;
        Place.hour = 12.0f;
        Place.albedo = 0.2f;
        CopyTextField(Place.Name, "-", sizeof Place.Name);
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ServFileTest::TearDown();
    }
};

TEST_F(CityDlgTest, HoursAndMinutesWithADecimalComma) {
    platform::inject::type(kWindow, kHour, "10,45");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(CityDlg(), 1);
    EXPECT_EQ(dlg_Exit, 1);
    EXPECT_NEAR(Place.hour, 10.75f, 1e-4f);
    EXPECT_FLOAT_EQ(Place.albedo, 0.2f); // shown as 20, read back as 0.2
    // Shown again as hours.minutes when next opened.
    tPlace = Place;
    tSun = Sun;
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    CityDlg_Fill(w);
    EXPECT_EQ(platform::controlText(w, kHour), "10.45");
    EXPECT_EQ(platform::controlText(w, kAlbedo), "20");
    platform::disposeWindow(w);
}

TEST_F(CityDlgTest, AnImpossibleDayBecomes15AndHoursAreHeldTo0To24) {
    platform::inject::choose(kWindow, kMonth, 4);
    platform::inject::type(kWindow, kDay, "31");
    platform::inject::type(kWindow, kHour, "30");
    platform::inject::command(kWindow, platform::kCommandOK); // refused: the day shows 15
    platform::inject::command(kWindow, platform::kCommandOK);
    CityDlg();
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(Place.month, 4);
    EXPECT_EQ(Place.day, 15);
    EXPECT_FLOAT_EQ(Place.hour, 24.0f);
}

TEST_F(CityDlgTest, ChoosingACityShowsItsLatitudeAndIrradiance) {
    tPlace = Place;
    tSun = Sun;
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    platform::setWindowHandler(w, CityDlg_EventHandle);
    CityDlg_Fill(w);
    ASSERT_EQ(platform::listItemCount(w, kList), 2); // record 1 is not listed
    EXPECT_EQ(platform::listCellText(w, kList, 2, 0), "Beta");
    platform::userSelectListItem(w, kList, 2, false);
    EXPECT_STREQ(tPlace.Name, "Beta");
    EXPECT_EQ(platform::controlText(w, kLatitude), "-20.25");
    EXPECT_EQ(platform::controlText(w, kDirect), "300.00");
    EXPECT_EQ(platform::controlText(w, kDiffuse), "150.00");
    platform::disposeWindow(w);
}

TEST_F(CityDlgTest, CancelLeavesTheSiteAlone) {
    const PlaceRecord place = Place;
    const SunRecord sun = Sun;
    platform::inject::selectItem(kWindow, kList, 1);
    platform::inject::type(kWindow, kDay, "3");
    platform::inject::command(kWindow, platform::kCommandCancel);
    AppCommandHandler(platform::fourCharCode("OCTY"), 0, 0);
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(std::memcmp(&place, &Place, sizeof place), 0);
    EXPECT_EQ(std::memcmp(&sun, &Sun, sizeof sun), 0);
    EXPECT_EQ(platform::inject::starved(), 0);
}

} // namespace
