// Site, sun and sky: the places file reader and the sun's position, efficacies and colours.
#include "calc/site.h"

#include "persist/servfiles.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "support/numeric.h"
#include "support/prefs.h"
#include "support/strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

PlaceRecord Place;
SunRecord Sun;

namespace {

constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Built-in site: the default record of the shipped places file (Rome), on the summer solstice at
// solar noon, over ground of common albedo.
constexpr int32_t kDefaultMonth = 6;
constexpr int32_t kDefaultDay = 21;
constexpr float kDefaultHour = 12.0f;
constexpr float kDefaultLatitude = 41.9f;
constexpr float kDefaultAlbedo = 0.2f;

// Cooper's declination: 23.45 degrees at the solstices.
constexpr double kMaxDeclinationDeg = 23.45;
// Luminous efficacy of direct sunlight, lm/W, as a quadratic in the zenith angle (radians).
constexpr double kEffSun0 = 95.0;
constexpr double kEffSun1 = 24.7;
constexpr double kEffSun2 = -32.2;
// Highest possible beam-normal irradiance, W/m2: the solar constant (1361) at perihelion.
constexpr float kMaxBeamNormal = 1410.0f;
// Bounds of what a places file may hold, W/m2: direct horizontal irradiance cannot exceed the
// beam-normal limit; direct plus diffuse is allowed a margin for cloud enhancement.
constexpr double kMaxDirect = kMaxBeamNormal;
constexpr double kMaxGlobal = 1500.0;
// Highest luminous efficacy there is, lm/W (monochromatic 555 nm).
constexpr double kMaxEfficacy = 683.0;
// Largest channel accepted for a light colour.
constexpr double kMaxColourChannel = 10.0;

// Light colours by preference, with the values the preferences ship (luminance 1 each): a low sun
// is warm, the noon sun near white; the clear sky is bluish, the overcast sky white.
struct ColourPref {
    const char *key;
    CGDC fallback;
};
constexpr ColourPref kSunRise{"K_sunsr", {1.396f, 0.886f, 0.529f}};
constexpr ColourPref kSunLow{"K_suns1", {1.178f, 0.952f, 0.766f}};
constexpr ColourPref kSunHigh{"K_sunma", {1.072f, 0.983f, 0.894f}};
constexpr ColourPref kSunNoon{"K_sun12", {1.026f, 0.996f, 0.947f}};
constexpr ColourPref kSkyClear{"K_skycl", {0.856f, 1.007f, 1.359f}};
constexpr ColourPref kSkyOvercast{"K_skycv", {1.0f, 1.0f, 1.0f}};

// Which colour each whole hour of the sunlight takes, symmetric about solar noon (entries k and
// 23 - k cover hours equally far from noon); nullptr entries keep their values.
constexpr std::array<const ColourPref *, kSunHours> kSunColourOfHour = {
    nullptr,   nullptr,   nullptr,   nullptr,   nullptr,   nullptr,   &kSunRise, &kSunLow,
    &kSunHigh, &kSunHigh, &kSunHigh, &kSunNoon, &kSunNoon, &kSunHigh, &kSunHigh, &kSunHigh,
    &kSunLow,  &kSunRise, nullptr,   nullptr,   nullptr,   nullptr,   nullptr,   nullptr};

// Sky efficacy (lm/W) of hour entry h when its preference is missing: about 120 by day, less with
// the sun low, as the shipped preferences hold.
float defaultSkyEfficacy(int entry) {
    const int fromNoon = entry < 12 ? 11 - entry : entry - 12; // 0 for entries 11 and 12
    if (fromNoon <= 2) return 120.0f;
    if (fromNoon >= 6) return 100.0f;
    return 120.0f - 5.0f * static_cast<float>(fromNoon - 2);
}

std::string lastError;

// One number field: '.' or ',' as decimal point, the whole field a finite number.
bool parseNumber(std::string_view field, double *out) {
    if (field.empty() || field.size() > 64) return false;
    char text[65];
    std::size_t n = 0;
    for (char c : field)
        text[n++] = c == ',' ? '.' : c;
    const char *first = text;
    if (*first == '+') ++first;
    double v = 0.0;
    const auto r = std::from_chars(first, text + n, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text + n || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The white-space separated number fields of text into out; the count found (up to max + 1, so
// that a surplus shows), or -1 when a field is not a number.
int parseNumberList(std::string_view text, double *out, int max) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !IsBlank(text[j]))
            ++j;
        double v = 0.0;
        if (!parseNumber(text.substr(i, j - i), &v)) return -1;
        if (count < max) out[count] = v;
        if (++count > max) return count;
        i = j;
    }
    return count;
}

// A preference holding one number; false when missing or not a number.
bool prefNumber(const char *key, double *out) {
    char value[kPrefValueSize] = "";
    if (GetPrefString(key, value) != noErr) return false;
    double v[1];
    if (parseNumberList(value, v, 1) != 1) return false;
    *out = v[0];
    return true;
}

// A colour preference: three numbers, red, green and blue; the shipped value when it is missing
// or not three channels of possible light.
CGDC prefColour(const ColourPref &pref) {
    char value[kPrefValueSize] = "";
    double v[3];
    if (GetPrefString(pref.key, value) != noErr || parseNumberList(value, v, 3) != 3) return pref.fallback;
    for (double c : v)
        if (c < 0.0 || c > kMaxColourChannel) return pref.fallback;
    return CGDC{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// Hourly sky efficacies from "K_E0001" .. "K_E0024" (entry h - 1 from hour h).
void readSkyEfficacies(SunRecord *sun) {
    for (int h = 1; h <= kSunHours; ++h) {
        char key[16];
        std::snprintf(key, sizeof key, "K_E%04d", h);
        double v = 0.0;
        const bool ok = prefNumber(key, &v) && v >= 0.0 && v <= kMaxEfficacy;
        sun->effSky[h - 1] = ok ? static_cast<float>(v) : defaultSkyEfficacy(h - 1);
    }
}

int clampMonth(int32_t month) {
    return std::clamp<int32_t>(month, 1, 12);
}

// ---- The places file ----

struct PlacesFile {
    std::FILE *f = nullptr;
    ~PlacesFile() {
        if (f) std::fclose(f);
    }
};

// Fails the read: records the reason with the file and line and raises the alert.
int placesDamaged(long line, const std::string &reason) {
    lastError = ServFile_OpenedName() + ", line " + std::to_string(line) + ": " + reason;
    StopAlertKey("PlacesBad");
    return 0;
}

// The city name of a record's first line: the bytes up to the first control character.
std::string nameField(const std::string &line) {
    std::size_t n = 0;
    while (n < line.size()) {
        const auto c = static_cast<unsigned char>(line[n]);
        if (c < 32 || c == 127) break;
        ++n;
    }
    return line.substr(0, n);
}

// The record whose name is name: the last one of that name, else record 1.
int32_t findCity(std::FILE *f, const char *name) {
    if (name[0] == '\0') return 1;
    std::string line;
    for (int32_t n = NCity; n >= 1; --n) {
        if (std::fseek(f, cityOff[n], SEEK_SET) != 0) continue;
        // Kept to the size of a record's Name, so a longer name stays longer than any Name.
        if (ServFile_ReadLine(f, line, sizeof(PlaceRecord::Name)) != noErr) continue;
        if (nameField(line) == name) return n;
    }
    return 1;
}

// Reads the twelve values of one irradiance line into hourly[1 .. 23], spread symmetrically
// about noon. An empty string on success, else the reason.
std::string readHourlyLine(const std::string &line, std::size_t length, const char *what, double *hourly) {
    if (length > kPlacesMaxLine) return std::string("the ") + what + " line is longer than 255 characters";
    double v[kPlacesHourValues];
    const int count = parseNumberList(line, v, kPlacesHourValues);
    if (count != kPlacesHourValues) return std::string("the ") + what + " line does not hold 12 numbers";
    for (double x : v)
        if (x < 0.0 || x > kMaxDirect)
            return std::string("a ") + what + " irradiance lies outside 0 .. 1410 W/m2";
    hourly[12] = v[0];
    for (int k = 1; k < kPlacesHourValues; ++k)
        hourly[12 - k] = hourly[12 + k] = v[k];
    return std::string();
}

// The value of an hourly table at an hour: linear between whole hours, held to 1:00 .. 23:00.
double atHour(const double *hourly, float hour) {
    const double h = std::isfinite(hour) ? std::clamp<double>(hour, 1.0, 23.0) : 12.0;
    const int h0 = std::min(static_cast<int>(h), 22);
    return hourly[h0] + (h - h0) * (hourly[h0 + 1] - hourly[h0]);
}

} // namespace

int SunHourIndex(float hour) {
    if (!std::isfinite(hour) || hour < 0.0f) return 0;
    return hour >= 23.0f ? 23 : static_cast<int>(hour);
}

int SunDayOfYear(int32_t month, int32_t day) {
    const int m = clampMonth(month);
    int n = std::clamp<int32_t>(day, 1, kMonthLength[m - 1]);
    for (int i = 0; i < m - 1; ++i)
        n += kMonthLength[i];
    return n;
}

int SunMonthLength(int32_t month) {
    return month >= 1 && month <= 12 ? kMonthLength[month - 1] : 0;
}

bool ReadPlaceNames(std::vector<std::string> *names) {
    names->clear();
    PlacesFile file;
    if (OpenServFile(kServPlaces, &file.f) != noErr) return false;
    std::string line;
    for (int32_t n = 2; n <= NCity; ++n) {
        if (std::fseek(file.f, cityOff[n], SEEK_SET) != 0 ||
            ServFile_ReadLine(file.f, line, sizeof(PlaceRecord::Name) - 1) != noErr)
            line.clear();
        names->push_back(nameField(line));
    }
    return true;
}

const std::string &ReadfClima_LastError() {
    return lastError;
}

int ReadfClima(SunRecord *sun, PlaceRecord *place) {
    PlacesFile file;
    if (OpenServFile(kServPlaces, &file.f) != noErr) {
        lastError = "the places file is not available";
        return 0;
    }
    lastError.clear();
    if (NCity < 1) return placesDamaged(1, "the file holds no city record");

    char name[sizeof place->Name];
    CopyTextField(name, place->Name, sizeof name);
    const int32_t city = findCity(file.f, name);
    const long firstLine = static_cast<long>(city - 1) * kPlacesRecordLines + 1;
    if (std::fseek(file.f, cityOff[city], SEEK_SET) != 0) return placesDamaged(firstLine, "cannot be read");

    // Lines 1 and 2: name and latitude; then 3 lines a month up to the month's diffuse line.
    const int month = clampMonth(place->month);
    const int directLine = 3 * month + 1;
    std::string line;
    std::size_t length = 0;
    double latitude = 0.0;
    double direct[25] = {};
    double diffuse[25] = {};
    for (int k = 1; k <= directLine + 1; ++k) {
        const long lineNo = firstLine + k - 1;
        if (ServFile_ReadLine(file.f, line, kPlacesMaxLine, &length) != noErr)
            return placesDamaged(lineNo, "the city's record ends early");
        if (k == 2) {
            // The first field is the latitude; the rest of the line is not read.
            const std::size_t start = line.find_first_not_of(' ');
            const std::string_view rest =
                start == std::string::npos ? std::string_view() : std::string_view(line).substr(start);
            double v = 0.0;
            if (!parseNumber(rest.substr(0, rest.find_first_of(" \t")), &v) || v < -90.0 || v > 90.0)
                return placesDamaged(lineNo, "the latitude is not a number of degrees from -90 to 90");
            latitude = v;
        } else if (k == directLine || k == directLine + 1) {
            const bool isDirect = k == directLine;
            const std::string reason =
                readHourlyLine(line, length, isDirect ? "direct" : "diffuse", isDirect ? direct : diffuse);
            if (!reason.empty()) return placesDamaged(lineNo, reason);
        }
    }
    for (int h = 1; h <= 23; ++h)
        if (direct[h] + diffuse[h] > kMaxGlobal)
            return placesDamaged(firstLine + directLine - 1,
                                 "direct and diffuse irradiance add up to more than 1500 W/m2");

    place->latitude = static_cast<float>(latitude);
    sun->powSun = static_cast<float>(atHour(direct, place->hour));
    sun->powSky = static_cast<float>(atHour(diffuse, place->hour));
    return 1;
}

int PrepareClimate(SunRecord *sun, PlaceRecord *place) {
    const double pi = Pi;
    const double n = SunDayOfYear(place->month, place->day);
    const double delta = kMaxDeclinationDeg * kDegToRad * std::sin(2.0 * pi * (284.0 + n) / 365.0);
    const double latitude =
        std::isfinite(place->latitude) ? std::clamp(place->latitude, -90.0f, 90.0f) : 0.0f;
    const double phi = latitude * kDegToRad;
    const double hour = std::isfinite(place->hour) ? std::clamp(place->hour, 0.0f, 24.0f) : 12.0f;
    const double omega = (12.0 - hour) * pi / 12.0; // hour angle, positive before noon

    // The sun's unit vector by its components: up, towards the east, and towards the equator side
    // of the site (south at latitudes from 0 up, north below). Both horizontal components keep their
    // signs, so a sun on the polar side of the east-west line (summer mornings and evenings) lies
    // there, and the azimuth covers the whole circle.
    const double cosZ = std::clamp(
        std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(omega), -1.0, 1.0);
    const double east = std::cos(delta) * std::sin(omega);
    double equatorward = std::sin(phi) * std::cos(delta) * std::cos(omega) - std::cos(phi) * std::sin(delta);
    if (latitude < 0.0) equatorward = -equatorward;

    sun->zenit = static_cast<float>(std::acos(cosZ));
    sun->azimut =
        (east == 0.0 && equatorward == 0.0) ? 0.0f : static_cast<float>(std::atan2(east, equatorward));

    // The sun frame: Z towards the sun; noon towards +y. The model's axes are right-handed with z
    // up, so with +y to the south (from latitude 0 up) east is -x and the morning sun lies towards
    // -x; with +y to the north (below the equator) east is +x, and so is the morning sun.
    const double toEastX = latitude < 0.0 ? 1.0 : -1.0;
    const Point3D origin{0.0f, 0.0f, 0.0f};
    const Point3D s{static_cast<float>(toEastX * 100.0 * east), static_cast<float>(100.0 * equatorward),
                    static_cast<float>(100.0 * cosZ)};
    Point3D r{100.0f, 0.0f, 0.0f};
    if (EqualPt3D(&s, &r)) r = Point3D{0.0f, 100.0f, 0.0f};
    SetInvUCS(&sun->sys, &origin, &s, &r);

    const double z = sun->zenit;
    sun->effSun = z < pi / 2.0 ? static_cast<float>(kEffSun0 + kEffSun1 * z + kEffSun2 * z * z) : 0.0f;
    // 1 / cos z, held so that the beam-normal irradiance powSun x toNorm stays possible when the
    // file's irradiance and the computed sun disagree near the horizon.
    float toNorm = cosZ > 0.0 ? static_cast<float>(1.0 / cosZ) : 0.0f;
    if (sun->powSun > 0.0f && sun->powSun * toNorm > kMaxBeamNormal) toNorm = kMaxBeamNormal / sun->powSun;
    sun->toNorm = toNorm;

    for (int h = 0; h < kSunHours; ++h)
        if (kSunColourOfHour[h] != nullptr) sun->colSun[h] = prefColour(*kSunColourOfHour[h]);
    const CGDC sky = prefColour(sun->powSun > 0.0f ? kSkyClear : kSkyOvercast);
    std::fill(std::begin(sun->colSky), std::end(sun->colSky), sky);
    readSkyEfficacies(sun);
    return 1;
}

void Site_Reset() {
    Place = PlaceRecord{};
    Place.month = kDefaultMonth;
    Place.day = kDefaultDay;
    Place.hour = kDefaultHour;
    Place.latitude = kDefaultLatitude;
    Place.albedo = kDefaultAlbedo;
    CopyTextField(Place.Name, "-", sizeof Place.Name);

    Sun = SunRecord{};
    UcsToIdentity(&Sun.sys);
    Sun.toNorm = 1.0f;
    Sun.effSun = 1.0f;
    const CGDC white{1.0f, 1.0f, 1.0f};
    std::fill(std::begin(Sun.colSun), std::end(Sun.colSun), white);
    std::fill(std::begin(Sun.colSky), std::end(Sun.colSky), white);
    for (int h = 0; h < kSunHours; ++h)
        Sun.effSky[h] = defaultSkyEfficacy(h);
    lastError.clear();
}

void Site_InitFromPrefs() {
    Site_Reset();
    double v = 0.0;
    if (prefNumber("C_mese_", &v) && v >= 1.0 && v <= 12.0) Place.month = static_cast<int32_t>(v);
    if (prefNumber("C_giorn", &v) && v >= 1.0 && v <= kMonthLength[Place.month - 1])
        Place.day = static_cast<int32_t>(v);
    if (prefNumber("C_ora__", &v) && v >= 0.0 && v <= 24.0) Place.hour = static_cast<float>(v);
    if (prefNumber("C_latit", &v) && v >= -90.0 && v <= 90.0) Place.latitude = static_cast<float>(v);
    if (prefNumber("C_albed", &v) && v >= 0.0 && v <= 1.0) Place.albedo = static_cast<float>(v);
    readSkyEfficacies(&Sun);
}
