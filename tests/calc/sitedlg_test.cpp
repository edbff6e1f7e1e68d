// The site and sun dialog, offscreen through the test injector, on a small places file: the hour
// typed as hours.minutes with a decimal comma, an impossible day, a city chosen from the list,
// Cancel leaving the site alone, and the site command opening the dialog.
#include "calc/sitedlg.h"

#include "calc/site.h"

#include "../persist/servfile_fixture.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/globals.h"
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

// The field's command as it comes when the user leaves the field (or presses Return in it).
void Finish(platform::WindowRef w, ControlID c) {
    platform::sendWindowEvent(w, platform::WindowEvent{platform::WindowEventKind::Command, c.signature, c});
}

// Alpha's record: direct value k + 1 of month m is 200 + 10 k + (m - 1), diffuse 100 + k; value 1
// stands at noon, value k + 1 at k hours from noon.
TEST_F(CityDlgTest, TheIrradiancesFollowTheMonthAndHour) {
    tPlace = Place;
    tSun = Sun;
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    platform::setWindowHandler(w, CityDlg_EventHandle);
    CityDlg_Fill(w);
    platform::userSelectListItem(w, kList, 1, false);
    ASSERT_STREQ(tPlace.Name, "Alpha");
    EXPECT_EQ(platform::controlText(w, kDirect), "200.00"); // January, noon
    struct Case {
        int32_t month;
        const char *hour;
        const char *direct, *diffuse;
    };
    for (const Case c : {Case{3, "12", "202.00", "100.00"}, Case{3, "10", "222.00", "102.00"},
                         Case{6, "10", "225.00", "102.00"}, Case{6, "13,30", "220.00", "101.50"}}) {
        platform::userChoose(w, kMonth, c.month);
        platform::userType(w, kHour, c.hour);
        Finish(w, kHour);
        EXPECT_EQ(platform::controlText(w, kDirect), c.direct) << c.month << " " << c.hour;
        EXPECT_EQ(platform::controlText(w, kDiffuse), c.diffuse) << c.month << " " << c.hour;
        EXPECT_EQ(platform::controlText(w, kLatitude), "10.50");
    }
    platform::disposeWindow(w);
}

// A value typed over the file's is what OK stores; one left alone is the file's, exactly; a
// change of hour after the typing shows (and stores) the file's value again.
TEST_F(CityDlgTest, ATypedIrradianceOrLatitudeIsKept) {
    struct Case {
        const char *direct, *diffuse, *latitude;
        bool hourAfter;
        float powSun, powSky, lat;
    };
    for (const Case c : {Case{"300", nullptr, nullptr, false, 300.0f, 100.0f, 10.5f},
                         Case{nullptr, "42,5", nullptr, false, 200.0f, 42.5f, 10.5f},
                         Case{"300", "40", "45", false, 300.0f, 40.0f, 45.0f},
                         Case{"300", "40", "45", true, 230.0f, 103.0f, 45.0f},
                         Case{nullptr, nullptr, nullptr, false, 200.0f, 100.0f, 10.5f}}) {
        CopyTextField(Place.Name, "Alpha", sizeof Place.Name);
        Place.month = 1;
        Place.hour = 12.0f;
        Sun.powSun = 200.0f;
        Sun.powSky = 100.0f;
        Place.latitude = 10.5f;
        if (c.direct) platform::inject::type(kWindow, kDirect, c.direct);
        if (c.diffuse) platform::inject::type(kWindow, kDiffuse, c.diffuse);
        if (c.latitude) platform::inject::type(kWindow, kLatitude, c.latitude);
        if (c.hourAfter) {
            platform::inject::type(kWindow, kHour, "9");
            platform::inject::look(kWindow, [](platform::WindowRef w) { Finish(w, kHour); });
        }
        platform::inject::command(kWindow, platform::kCommandOK);
        ASSERT_EQ(CityDlg(), 1);
        EXPECT_EQ(platform::inject::pending(), 0);
        EXPECT_FLOAT_EQ(Sun.powSun, c.powSun) << (c.direct ? c.direct : "-") << c.hourAfter;
        EXPECT_FLOAT_EQ(Sun.powSky, c.powSky) << (c.diffuse ? c.diffuse : "-") << c.hourAfter;
        EXPECT_FLOAT_EQ(Place.latitude, c.lat) << (c.latitude ? c.latitude : "-");
    }
    // A value stored with the project that differs from the file's survives OK untouched.
    Sun.powSun = 321.0f;
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(CityDlg(), 1);
    EXPECT_FLOAT_EQ(Sun.powSun, 321.0f);
}

// The model's +y is the side of the noon sun: south north of the equator, north below it. The
// dialog says which way north lies, and the sun chart marks its top (-y) N or S accordingly.
TEST_F(CityDlgTest, TheDialogSaysWhichWayNorthLies) {
    tPlace = Place;
    tSun = Sun;
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    platform::setWindowHandler(w, CityDlg_EventHandle);
    CityDlg_Fill(w);
    const ControlID north = controlID("nort", 21);
    const auto chart = [] {
        platform::DisplayList list(Rect{0, 0, 120, 120});
        CityDlg_DrawHVSun(list, Rect{0, 0, 120, 120});
        return list.dump();
    };
    struct Case {
        int32_t item;
        const char *text, *top, *notTop;
    };
    for (const Case c : {Case{1, "North lies towards -y", "\"N\"", "\"S\""},
                         Case{2, "North lies towards +y", "\"S\"", "\"N\""}}) {
        platform::userSelectListItem(w, kList, c.item, false);
        EXPECT_EQ(platform::controlText(w, north).rfind(c.text, 0), 0u) << platform::controlText(w, north);
        const std::string dump = chart();
        EXPECT_NE(dump.find(c.top), std::string::npos) << dump;
        EXPECT_EQ(dump.find(c.notTop), std::string::npos) << dump;
    }
    platform::disposeWindow(w);
}

// The sun's mark on the dialog's plan of the sky (120 pixels wide: centre (60, 60), radius 60)
// stands where the sun's direction falls on the ground plane, the plan's y growing downwards
// towards the noon sun. On 22 March (the sun on the equator, declination 0):
//  - at 45 degrees north at noon the sun stands 45 degrees high due south (+y): 60 sin 45 = 42.4
//    pixels below the centre;
//  - on the equator at 9:00 it stands 45 degrees high due east (-x): 42.4 pixels to the right;
//  - at 45 degrees north at 15:00 its direction is (west 0.707, south 0.5, up 0.5): 42.4 pixels
//    to the left and 30 below.
TEST_F(CityDlgTest, TheSunsMarkStandsWhereTheSunIs) {
    struct Case {
        float latitude, hour;
        int x, y; // centre of the mark, pixels
    } cases[] = {{45, 12, 60, 102}, {0, 9, 102, 60}, {45, 15, 18, 90}};
    for (const Case &c : cases) {
        tPlace = Place;
        tPlace.month = 3;
        tPlace.day = 22;
        tPlace.latitude = c.latitude;
        tPlace.hour = c.hour;
        tSun = Sun;
        tSun.powSun = 500.0f;
        ASSERT_EQ(PrepareClimate(&tSun, &tPlace), 1);
        platform::DisplayList list(Rect{0, 0, 120, 120});
        CityDlg_DrawHVSun(list, Rect{0, 0, 120, 120});
        int marks = 0;
        for (const platform::DrawOp &op : list.ops()) {
            if (op.kind != platform::OpKind::PaintOval) continue;
            ++marks;
            // The mark is 7 pixels across: from 3 before its centre to 4 after it.
            EXPECT_EQ(op.rect.left + 3, c.x) << c.latitude << " " << c.hour;
            EXPECT_EQ(op.rect.top + 3, c.y) << c.latitude << " " << c.hour;
            EXPECT_EQ(op.rect.right - op.rect.left, 7);
        }
        EXPECT_EQ(marks, 1) << c.latitude << " " << c.hour;
    }
    // No direct sunlight, no mark.
    tSun.powSun = 0.0f;
    platform::DisplayList dark(Rect{0, 0, 120, 120});
    CityDlg_DrawHVSun(dark, Rect{0, 0, 120, 120});
    for (const platform::DrawOp &op : dark.ops())
        EXPECT_NE(op.kind, platform::OpKind::PaintOval);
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

// A new hour is an edit of the project: the document is marked changed (Save is offered, Quit
// asks), and results that hold daylight go with the old hour, after the question every edit asks
// ("No" keeps them and the old site). Results of the luminaires alone stay. OK without a change
// changes nothing.
TEST_F(CityDlgTest, ANewHourIsAnEditOfTheProject) {
    // The site of a first OK: the latitude and irradiances of the places file's first record,
    // which the dialog shows for a project without a city.
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(CityDlg(), 1);
    ASSERT_FLOAT_EQ(Place.latitude, 41.9f);
    const PlaceRecord noon = Place;
    const SunRecord noonSun = Sun;
    struct Case {
        const char *typed;
        int32_t sun;  // the sun's word of the results' sources
        int answer;   // to the question whether to discard the results: 1 OK, 2 No
        bool changed; // the document, the hour and the sun
        bool resultsKept;
        bool asked;
    };
    const Case cases[] = {
        {"12", kSourceOn, 1, false, true, false},   // the same hour: nothing changes
        {"9", kSourceAbsent, 1, true, true, false}, // luminaires alone: the results stay
        {"9", kSourceOff, 1, true, true, false},    // the sun left out of them: likewise
        {"9", kSourceOn, 1, true, false, true},     // the sun's light in them: discarded
        {"9", kSourceOn, 2, false, true, true},     // ... unless the user keeps them
    };
    const int32_t confirm = ConfirmON;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " sun " + std::to_string(c.sun) + " answer " +
                     std::to_string(c.answer));
        Place = noon;
        Sun = noonSun;
        const SunRecord sun = Sun;
        FileToSave(0);
        NReflex = 2;
        SorgON[kSorgONSun] = c.sun;
        ConfirmON = 1;
        Alerts_Reset();
        Alerts_SetCautionAnswer(c.answer);
        platform::inject::type(kWindow, kHour, c.typed);
        platform::inject::command(kWindow, platform::kCommandOK);
        EXPECT_EQ(CityDlg(), 1);
        EXPECT_EQ(platform::inject::pending(), 0);
        EXPECT_EQ(Changed, c.changed ? 1 : 0);
        EXPECT_FLOAT_EQ(Place.hour, c.changed ? 9.0f : 12.0f);
        EXPECT_EQ(std::memcmp(&sun, &Sun, sizeof sun) != 0, c.changed) << "the sun goes with the hour";
        EXPECT_EQ(NReflex > 0, c.resultsKept);
        EXPECT_EQ(AlertCount(), c.asked ? 1 : 0);
    }
    ConfirmON = confirm;
    SorgON[kSorgONSun] = kSourceAbsent;
    NReflex = 0;
    Alerts_Reset();
}

} // namespace
