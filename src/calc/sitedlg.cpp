// The site and sun dialog.
#include "calc/sitedlg.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/localized.h"
#include "persist/undo.h"
#include "shell/globals.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

PlaceRecord tPlace;
SunRecord tSun;
Rect CityDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;

const ControlID kMonth = controlID("mont", 5);
const ControlID kDay = controlID("day_", 6);
const ControlID kHour = controlID("hour", 7);
const ControlID kLatitude = controlID("lati", 8);
const ControlID kAlbedo = controlID("albe", 9);
const ControlID kDirect = controlID("dire", 10);
const ControlID kDiffuse = controlID("diff", 11);
const ControlID kSunText = controlID("sunt", 12);
const ControlID kSunView = controlID("city", 13);
const ControlID kUnitCaption = controlID("radz", 20);
const ControlID kNorth = controlID("nort", 21);
const ControlID kList = controlID("list", 4);

constexpr int32_t kDayOutOfRange = 15;
constexpr double kRadToDeg = 57.29577951308232;

// Hours with a fraction shown as hours.minutes (10.5 as 10.30), and back.
double hoursToShown(double hours) {
    const double whole = std::floor(hours);
    return whole + 0.6 * (hours - whole);
}
double shownToHours(double shown) {
    const double whole = std::floor(shown);
    return whole + 1.666667 * (shown - whole);
}

// The texts last put into the latitude and irradiance fields: a field that differs from them was
// typed by the user.
std::string shownLatitude, shownDirect, shownDiffuse;

void showIrradiances(platform::WindowRef w) {
    DlgSetFloat(w, kLatitude, tPlace.latitude, 2);
    DlgSetFloat(w, kDirect, tSun.powSun / mq2unit, 2);
    DlgSetFloat(w, kDiffuse, tSun.powSky / mq2unit, 2);
    shownLatitude = platform::controlText(w, kLatitude);
    shownDirect = platform::controlText(w, kDirect);
    shownDiffuse = platform::controlText(w, kDiffuse);
    // The noon sun stands towards +y: south of the equator that is north.
    platform::setControlText(w, kNorth,
                             platform::localizedString(tPlace.latitude < 0.0f ? "CityNorthSouth" : "CityNorth"));
}

void showSun(platform::WindowRef w) {
    platform::setControlText(w, kSunText,
                             "a=" + FormatFixed(tSun.azimut * kRadToDeg, 1) +
                                 "\xC2\xB0, z=" + FormatFixed(tSun.zenit * kRadToDeg, 1) + "\xC2\xB0");
}

// What a recomputation was started by: the city chosen, the month, day or hour changed, or
// neither (the latitude typed, OK).
enum class Change { kPlace, kTime, kNone };

// The fields into the working records, the climate read and the sun derived again, and the
// latitude and irradiances shown as they now are. The places file gives the latitude of the place
// and its irradiances at the month and hour: a new city takes all three, a new month, day or hour
// the irradiances. Otherwise each keeps what the user typed over it, or the value it held (one
// stored with the project, or typed before), never the file's in silence.
bool recompute(platform::WindowRef w, Change change) {
    const bool typedLatitude = platform::controlText(w, kLatitude) != shownLatitude;
    const bool typedDirect = platform::controlText(w, kDirect) != shownDirect;
    const bool typedDiffuse = platform::controlText(w, kDiffuse) != shownDiffuse;
    const float heldLatitude = tPlace.latitude, heldDirect = tSun.powSun, heldDiffuse = tSun.powSky;
    const bool accepted = CityDlg_GetControls(w, &tPlace, &tSun);
    // The fields read back with the two decimals they show: an untouched one keeps the exact value.
    const float latitude = typedLatitude ? tPlace.latitude : heldLatitude;
    const float direct = typedDirect ? tSun.powSun : heldDirect;
    const float diffuse = typedDiffuse ? tSun.powSky : heldDiffuse;
    const bool read = ReadfClima(&tSun, &tPlace) == 1;
    if (!read || change != Change::kPlace) tPlace.latitude = latitude;
    if (!read || change == Change::kNone) {
        tSun.powSun = direct;
        tSun.powSky = diffuse;
    }
    if (read) PrepareClimate(&tSun, &tPlace);
    platform::invalidateControl(w, kSunView);
    showSun(w);
    showIrradiances(w);
    return accepted;
}

void citySelected(platform::WindowRef w, int32_t item) {
    CopyTextField(tPlace.Name, ListDB_Text(item).c_str(), sizeof tPlace.Name);
    recompute(w, Change::kPlace);
}

// The city list: the names of records 2 .. NCity, the site's city selected.
void buildList() {
    ListDB_Free();
    std::vector<std::string> names;
    ReadPlaceNames(&names);
    ListDB_items = static_cast<int32_t>(names.size());
    ListDB_name = std::move(names);
    char city[sizeof Place.Name];
    CopyTextField(city, Place.Name, sizeof city);
    for (int32_t n = 1; n <= ListDB_items; ++n)
        if (ListDB_Text(n) == city) ListDB_active = n;
}

// Whether the dialog changed the project's site or sun: its place, date, hour, latitude, albedo or
// irradiances.
bool siteChanged(const PlaceRecord &was, const SunRecord &wasSun, const PlaceRecord &now,
                 const SunRecord &nowSun) {
    return was.month != now.month || was.day != now.day || was.hour != now.hour ||
           was.latitude != now.latitude || was.albedo != now.albedo ||
           strncmp(was.Name, now.Name, sizeof was.Name) != 0 || wasSun.powSun != nowSun.powSun ||
           wasSun.powSky != nowSun.powSky;
}

// Whether the results hold light of the sun or the sky, which the site, date and hour decide.
bool resultsHoldDaylight() {
    if (NReflex <= 0) return false;
    for (const int group : {kSorgONDaylight, kSorgONSky, kSorgONSun})
        if (SorgON[group] == kSourceOn) return true;
    return false;
}

} // namespace

bool CityDlg_GetControls(platform::WindowRef w, PlaceRecord *place, SunRecord *sun) {
    int32_t day = DlgGetInt(w, kDay);
    const bool dayAccepted = day >= 1 && day <= SunMonthLength(place->month);
    if (!dayAccepted) {
        day = kDayOutOfRange;
        DlgSetInt(w, kDay, day);
        DlgRefuseField(w, kDay, true);
    }
    place->day = day;
    double hours = shownToHours(DlgGetFloat(w, kHour));
    if (hours < 0.0) {
        hours = 0.0;
        DlgSetInt(w, kHour, 0);
    } else if (hours > 24.0) {
        hours = 24.0;
        DlgSetInt(w, kHour, 24);
    }
    place->hour = static_cast<float>(hours);
    place->latitude = DlgGetFloat(w, kLatitude);
    place->albedo = DlgGetFloat(w, kAlbedo) / 100.0f;
    sun->powSun = DlgGetFloat(w, kDirect) / unit2mq;
    sun->powSky = DlgGetFloat(w, kDiffuse) / unit2mq;
    return dayAccepted;
}

void CityDlg_Fill(platform::WindowRef w) {
    platform::setControlValue(w, kMonth, tPlace.month);
    DlgSetInt(w, kDay, tPlace.day);
    DlgSetFloat(w, kHour, hoursToShown(tPlace.hour), 2);
    DlgSetFloat(w, kAlbedo, 100.0 * tPlace.albedo, 0);
    showIrradiances(w);
    showSun(w);
    platform::setControlText(
        w, kUnitCaption, platform::controlText(w, kUnitCaption) + (unitActive ? " [W/ft2]:" : " [W/m2]:"));
    buildList();
    ListDB_InitControl(w, kList, {}, nullptr,
                       [](platform::WindowRef win, ControlID, int32_t item, platform::ListMessage message) {
                           if (message == platform::ListMessage::SelectionChanged) citySelected(win, item);
                       });
}

int32_t CityDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind == platform::WindowEventKind::Close) {
        DlgQuit(w, 2);
        return noErr;
    }
    const uint32_t c = event.command;
    if (c == fourCharCode("mont")) tPlace.month = platform::controlValue(w, kMonth);
    if (c == fourCharCode("mont") || c == fourCharCode("day_") || c == fourCharCode("hour")) {
        recompute(w, Change::kTime);
        return noErr;
    }
    if (c == fourCharCode("lati")) {
        recompute(w, Change::kNone);
        return noErr;
    }
    if (c == platform::kCommandOK) {
        // What was typed since the last recomputation counts too; an impossible day keeps the
        // dialog open with the 15 that replaced it.
        if (recompute(w, Change::kNone)) DlgQuit(w, 1);
        return noErr;
    }
    if (c == platform::kCommandCancel) {
        DlgQuit(w, 2);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

void CityDlg_DrawHVSun(platform::Canvas &canvas, const Rect &bounds) {
    canvas.save();
    canvas.penNormal();
    canvas.foreColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    canvas.paintRect(bounds);
    canvas.foreColor(RGBColor{0, 0, 0});
    canvas.frameRect(bounds);
    const int r = (bounds.right - bounds.left) / 2;
    const int step = static_cast<int>(0.33 * r);
    for (int k = 0; k < 3; ++k) {
        const int in = k * step;
        canvas.frameOval(Rect{static_cast<int16_t>(bounds.top + in), static_cast<int16_t>(bounds.left + in),
                              static_cast<int16_t>(bounds.bottom - in),
                              static_cast<int16_t>(bounds.right - in)});
    }
    const int midH = (bounds.left + bounds.right) / 2;
    const int midV = (bounds.top + bounds.bottom) / 2;
    canvas.moveTo(bounds.left, midV);
    canvas.lineTo(bounds.right, midV);
    canvas.moveTo(midH, bounds.top);
    canvas.lineTo(midH, bounds.bottom);
    if (tSun.powSun > 0.0f) {
        // The view's y grows downwards: the noon sun below the centre, the morning sun right.
        const int x = midH - static_cast<int>(std::lround(r * tSun.sys.ZX));
        const int y = midV + static_cast<int>(std::lround(r * tSun.sys.ZY));
        canvas.foreColor(RGBColor{0xFFFF, 0, 0});
        canvas.paintOval(Rect{static_cast<int16_t>(y - 3), static_cast<int16_t>(x - 3),
                              static_cast<int16_t>(y + 4), static_cast<int16_t>(x + 4)});
        canvas.foreColor(RGBColor{0, 0, 0});
    }
    constexpr int16_t kMiniSystemFontSize = 9;
    const platform::FontSpec font{platform::kSystemFont, kMiniSystemFontSize, 0};
    canvas.setFont(font);
    canvas.moveTo(midH + 1, bounds.top - 1 + platform::fontMetrics(font).ascent);
    // The top of the plan is -y: north, or south below the equator.
    canvas.drawText(tPlace.latitude < 0.0f ? "S" : "N");
    canvas.restore();
}

int32_t CityDlg() {
    tSun = Sun;
    tPlace = Place;
    if (strnlen(tPlace.Name, sizeof tPlace.Name) < 2) {
        if (ReadfClima(&tSun, &tPlace) == 0) return 0;
        PrepareClimate(&tSun, &tPlace);
    }
    DialogSpec dialog;
    dialog.windowName = "citta";
    dialog.remembered = &CityDlgR;
    dialog.handler = CityDlg_EventHandle;
    dialog.fill = CityDlg_Fill;
    dialog.views = {{kSunView, CityDlg_DrawHVSun}};
    dialog.focus = kDay;
    dialog.list = true;
    if (DlgRun(dialog) != 1) return 1;
    // A new site, date or hour is an edit of the project: it can be undone and saved, and results
    // that hold daylight no longer belong to it (the user may keep the old site instead).
    if (!siteChanged(Place, Sun, tPlace, tSun)) return 1;
    if (resultsHoldDaylight() && EraseVectors() != 1) return 1;
    SaveUndoFile();
    Sun = tSun;
    Place = tPlace;
    FileToSave(1);
    DrawView(View, 1);
    return 1;
}

void CityDlg_Reset() {
    CityDlgR = kRectNeverPlaced;
}
