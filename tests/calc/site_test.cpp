// Site, sun and sky: the sun's position against an independent solar-position computation in both
// hemispheres, the quantities derived from it, the colours and efficacies from the preferences,
// the places file reader on sound and damaged records, and the shipped places file.
#include "calc/site.h"

#include "../persist/servfile_fixture.h"

#include "fGraf3D/3d.h"
#include "support/strings.h"
#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg = kPiD / 180.0;

// ---- An independent solar position ----
// Declination by Spencer's Fourier series (J. W. Spencer, 1971, "Fourier series representation of
// the position of the sun"; the form NOAA's solar calculations use), radians.
double spencerDeclination(int dayOfYear) {
    const double g = 2.0 * kPiD * (dayOfYear - 1) / 365.0;
    return 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
           0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
}

// The sun's unit vector (east, north, up) at a solar hour, built as a rotation rather than by the
// spherical-triangle formulas: the sun lies sin(delta) along the Earth's axis and cos(delta) in the
// equatorial plane, turned by the hour angle (positive after noon) from the local meridian.
struct Enu {
    double e, n, u;
};
Enu independentSun(double latitudeDeg, int dayOfYear, double solarHour) {
    const double phi = latitudeDeg * kDeg;
    const double delta = spencerDeclination(dayOfYear);
    const double h = (solarHour - 12.0) * 15.0 * kDeg;
    const Enu axis{0.0, std::cos(phi), std::sin(phi)};      // towards the celestial pole
    const Enu meridian{0.0, -std::sin(phi), std::cos(phi)}; // equatorial point of the meridian
    const Enu east{1.0, 0.0, 0.0};
    auto comp = [&](double Enu::*c) {
        return std::sin(delta) * axis.*c +
               std::cos(delta) * (std::cos(h) * meridian.*c - std::sin(h) * east.*c);
    };
    return Enu{comp(&Enu::e), comp(&Enu::n), comp(&Enu::u)};
}

// The sun frame's Z axis as (east, north, up): +y is the equator side and the model's axes are
// right-handed with z up, so -x is east in the north and +x is east in the south.
Enu codeSun(const SunRecord &sun, double latitudeDeg) {
    const double toNorth = latitudeDeg >= 0.0 ? -1.0 : 1.0;
    return Enu{toNorth * sun.sys.ZX, toNorth * sun.sys.ZY, sun.sys.ZZ};
}

double angleDeg(const Enu &a, const Enu &b) {
    const double dot = a.e * b.e + a.n * b.n + a.u * b.u;
    return std::acos(std::clamp(dot, -1.0, 1.0)) / kDeg;
}

double wrapDeg(double a) {
    while (a > 180.0)
        a -= 360.0;
    while (a < -180.0)
        a += 360.0;
    return a;
}

class SiteTest : public ServFileTest {
protected:
    // Derives the sun for a site and moment; the result in Sun.
    void prepare(double latitude, int32_t month, int32_t day, double hour, float powSun = 500.0f) {
        Place.latitude = static_cast<float>(latitude);
        Place.month = month;
        Place.day = day;
        Place.hour = static_cast<float>(hour);
        Sun.powSun = powSun;
        ASSERT_EQ(PrepareClimate(&Sun, &Place), 1);
    }
    void writePlaces(const std::string &text) { writeFile("data/places.txt", text); }
    // ReadfClima for a city at a month and hour; 1 or 0.
    int read(const char *name, int32_t month, float hour) {
        CopyTextField(Place.Name, name, sizeof Place.Name);
        Place.month = month;
        Place.hour = hour;
        return ReadfClima(&Sun, &Place);
    }
};

TEST_F(SiteTest, DayOfYear) {
    struct Case {
        int32_t month, day, n;
    };
    const Case cases[] = {{1, 1, 1},   {12, 31, 365}, {3, 1, 60}, {6, 21, 172},
                          {2, 29, 59}, {13, 40, 365}, {0, 0, 1},  {4, 31, 120}};
    for (const Case &c : cases)
        EXPECT_EQ(SunDayOfYear(c.month, c.day), c.n) << c.month << "/" << c.day;
    EXPECT_EQ(SunHourIndex(10.75f), 10);
    EXPECT_EQ(SunHourIndex(24.0f), 23);
    EXPECT_EQ(SunHourIndex(-1.0f), 0);
    EXPECT_EQ(SunHourIndex(std::nanf("")), 0);
}

// Zenith, azimuth and direction agree with the independent computation within 1.5 degrees
// (Cooper's declination differs from Spencer's by up to 1.4 degrees in October), in both
// hemispheres, at the poles' midnight sun and with the noon sun on the polar side in the tropics.
TEST_F(SiteTest, SunPositionAgreesWithIndependentFormula) {
    struct Case {
        double latitude;
        int32_t month, day;
        double hour;
    };
    const Case cases[] = {
        {45.0, 6, 21, 6.0},    {45.0, 12, 21, 9.5}, {45.0, 3, 21, 15.0},  {-33.87, 12, 21, 7.0},
        {-33.87, 6, 21, 12.0}, {60.0, 6, 21, 20.0}, {10.0, 6, 21, 12.0},  {0.0, 9, 23, 8.0},
        {-54.8, 1, 15, 16.5},  {69.65, 6, 21, 0.5}, {78.22, 6, 21, 23.5}, {41.9, 10, 11, 10.0},
        {-23.5, 2, 10, 17.5},  {51.5, 8, 1, 18.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.latitude << " deg, " << c.month << "/" << c.day << " " << c.hour << " h");
        prepare(c.latitude, c.month, c.day, c.hour);
        const Enu ref = independentSun(c.latitude, SunDayOfYear(c.month, c.day), c.hour);
        const Enu got = codeSun(Sun, c.latitude);
        EXPECT_NEAR(std::hypot(got.e, got.n, got.u), 1.0, 1e-5);
        EXPECT_LE(angleDeg(got, ref), 1.5);
        EXPECT_NEAR(Sun.zenit / kDeg, std::acos(ref.u) / kDeg, 1.5);
        // Azimuth from the equator side, positive towards the east (the morning).
        const double refAzimuth = std::atan2(ref.e, c.latitude >= 0.0 ? -ref.n : ref.n) / kDeg;
        EXPECT_LE(std::fabs(wrapDeg(Sun.azimut / kDeg - refAzimuth)), 1.5);
        // The frame's other fields: origin 0, plane constant 0, orthonormal axes.
        EXPECT_FLOAT_EQ(Sun.sys.OX + Sun.sys.OY + Sun.sys.OZ, 0.0f);
        EXPECT_NEAR(Sun.sys.XX * Sun.sys.ZX + Sun.sys.XY * Sun.sys.ZY + Sun.sys.XZ * Sun.sys.ZZ, 0.0, 1e-5);
    }
}

// At 45 N on a summer morning the sun rises north of east: the sun point lies on the polar side
// (-y) and towards the morning (-x); an arcsine azimuth would have put it south of east.
TEST_F(SiteTest, SummerMorningSunStandsOnThePolarSide) {
    prepare(45.0, 6, 21, 6.0);
    EXPECT_LT(Sun.sys.ZX, 0.0f);
    EXPECT_LT(Sun.sys.ZY, 0.0f);
    EXPECT_GT(Sun.azimut, kPiD / 2.0);
    const Enu ref = independentSun(45.0, 172, 6.0);
    EXPECT_GT(ref.n, 0.0); // north of the east-west line
    // The evening mirrors the morning.
    const Sys3D morning = Sun.sys;
    const float morningAzimut = Sun.azimut;
    prepare(45.0, 6, 21, 18.0);
    EXPECT_NEAR(Sun.sys.ZX, -morning.ZX, 1e-5);
    EXPECT_NEAR(Sun.sys.ZY, morning.ZY, 1e-5);
    EXPECT_NEAR(Sun.azimut, -morningAzimut, 1e-5);
}

TEST_F(SiteTest, NoonMorningAfternoonAndNight) {
    prepare(45.0, 3, 21, 12.0);
    EXPECT_EQ(Sun.azimut, 0.0f);
    EXPECT_NEAR(Sun.sys.ZX, 0.0, 1e-6);
    EXPECT_GT(Sun.sys.ZY, 0.0f);
    EXPECT_NEAR(Sun.toNorm, 1.0 / std::cos(Sun.zenit), 1e-4);
    EXPECT_NEAR(Sun.effSun, 95.0 + 24.7 * Sun.zenit - 32.2 * Sun.zenit * Sun.zenit, 1e-3);
    prepare(45.0, 3, 21, 9.0);
    EXPECT_LT(Sun.sys.ZX, 0.0f);
    EXPECT_GT(Sun.azimut, 0.0f);
    prepare(45.0, 3, 21, 15.0);
    EXPECT_GT(Sun.sys.ZX, 0.0f);
    EXPECT_LT(Sun.azimut, 0.0f);
    // Southern hemisphere: the noon sun also lies towards +y (north there); east, and the morning
    // sun, is +x, so that x, y and z up stay a right-handed frame.
    prepare(-33.87, 6, 21, 12.0);
    EXPECT_GT(Sun.sys.ZY, 0.0f);
    prepare(-33.87, 6, 21, 9.0);
    EXPECT_GT(Sun.sys.ZX, 0.0f);
    // Below the horizon: no beam, no efficacy.
    for (double hour : {0.0, 2.0, 22.0, 24.0}) {
        prepare(45.0, 12, 21, hour);
        EXPECT_GT(Sun.zenit, kPiD / 2.0) << hour;
        EXPECT_EQ(Sun.toNorm, 0.0f) << hour;
        EXPECT_EQ(Sun.effSun, 0.0f) << hour;
    }
    // Impossible place values from a file never reach the tables out of range or give NaN.
    Place.month = 40;
    Place.day = -3;
    Place.hour = std::nanf("");
    Place.latitude = 1e30f;
    ASSERT_EQ(PrepareClimate(&Sun, &Place), 1);
    EXPECT_TRUE(std::isfinite(Sun.zenit) && std::isfinite(Sun.azimut) && std::isfinite(Sun.sys.ZZ));
}

// Near the horizon 1 / cos z grows without bound; the beam-normal irradiance it gives is held to
// what the sun can deliver outside the atmosphere.
TEST_F(SiteTest, BeamNormalIrradianceStaysPossible) {
    // About 0.1 degree above the horizon at sunrise on the equinox, with 40 W/m2 in the file.
    prepare(0.0, 3, 21, 6.05, 40.0f);
    ASSERT_GT(Sun.toNorm, 0.0f);
    EXPECT_LE(Sun.powSun * Sun.toNorm, 1410.0f * 1.0001f);
    prepare(45.0, 6, 21, 12.0, 800.0f);
    EXPECT_NEAR(Sun.toNorm, 1.0 / std::cos(Sun.zenit), 1e-4); // the common case is untouched
}

TEST_F(SiteTest, ColoursAndSkyEfficacyFromPreferences) {
    // No preferences: the shipped values.
    Sun = SunRecord{};
    const CGDC marker{7.0f, 7.0f, 7.0f};
    for (CGDC &c : Sun.colSun)
        c = marker;
    prepare(45.0, 6, 21, 12.0, 0.0f);
    EXPECT_FLOAT_EQ(Sun.colSky[5].b, 1.0f); // overcast sky: white
    EXPECT_FLOAT_EQ(Sun.colSun[6].r, 1.396f);
    EXPECT_FLOAT_EQ(Sun.effSky[11], 120.0f);
    EXPECT_FLOAT_EQ(Sun.effSky[0], 100.0f);
    for (int h = 0; h < kSunHours; ++h) {
        // Symmetric about noon; the night entries keep their values.
        EXPECT_EQ(std::memcmp(&Sun.colSun[h], &Sun.colSun[23 - h], sizeof(CGDC)), 0) << h;
        EXPECT_EQ(Sun.effSky[h], Sun.effSky[23 - h]) << h;
        const bool day = h >= 6 && h <= 17;
        EXPECT_EQ(std::memcmp(&Sun.colSun[h], &marker, sizeof(CGDC)) != 0, day) << h;
    }

    setPref("K_sunsr", "0.5\t0.25\t0.125");
    setPref("K_suns1", "0,75\t0,5\t0,25"); // decimal commas
    setPref("K_sunma", "0.6 0.6 0.6");
    setPref("K_sun12", "0.9\t0.8\t0.7");
    setPref("K_skycl", "0.1\t0.2\t0.3");
    setPref("K_skycv", "0.4\t0.5\t0.6");
    setPref("K_E0001", "101");
    setPref("K_E0012", "112,5");
    setPref("K_E0024", "124");
    prepare(45.0, 6, 21, 12.0, 300.0f);
    struct Expect {
        int hour;
        float r;
    };
    const Expect sun[] = {{6, 0.5f},  {17, 0.5f}, {7, 0.75f}, {16, 0.75f}, {8, 0.6f},
                          {10, 0.6f}, {13, 0.6f}, {15, 0.6f}, {11, 0.9f},  {12, 0.9f}};
    for (const Expect &e : sun)
        EXPECT_FLOAT_EQ(Sun.colSun[e.hour].r, e.r) << e.hour;
    EXPECT_FLOAT_EQ(Sun.colSun[6].b, 0.125f);
    for (const CGDC &c : Sun.colSky)
        EXPECT_FLOAT_EQ(c.g, 0.2f); // direct light: the clear sky's colour every hour
    EXPECT_FLOAT_EQ(Sun.effSky[0], 101.0f);
    EXPECT_FLOAT_EQ(Sun.effSky[11], 112.5f);
    EXPECT_FLOAT_EQ(Sun.effSky[23], 124.0f);
    prepare(45.0, 6, 21, 12.0, 0.0f);
    EXPECT_FLOAT_EQ(Sun.colSky[0].g, 0.5f);

    // Unreadable or impossible values take the shipped ones.
    setPref("K_sunsr", "0.5\t0.25");
    setPref("K_sun12", "nan\t1\t1");
    setPref("K_skycv", "-1\t1\t1");
    setPref("K_E0001", "lots");
    setPref("K_E0002", "9000");
    prepare(45.0, 6, 21, 12.0, 0.0f);
    EXPECT_FLOAT_EQ(Sun.colSun[6].r, 1.396f);
    EXPECT_FLOAT_EQ(Sun.colSun[11].r, 1.026f);
    EXPECT_FLOAT_EQ(Sun.colSky[3].r, 1.0f);
    EXPECT_FLOAT_EQ(Sun.effSky[0], 100.0f);
    EXPECT_FLOAT_EQ(Sun.effSky[1], 100.0f);
}

TEST_F(SiteTest, StartUpFromPreferences) {
    setPref("C_mese_", "2");
    setPref("C_giorn", "14");
    setPref("C_ora__", "10,5");
    setPref("C_latit", "-33.87");
    setPref("C_albed", "0.3");
    Site_InitFromPrefs();
    EXPECT_EQ(Place.month, 2);
    EXPECT_EQ(Place.day, 14);
    EXPECT_FLOAT_EQ(Place.hour, 10.5f);
    EXPECT_FLOAT_EQ(Place.latitude, -33.87f);
    EXPECT_FLOAT_EQ(Place.albedo, 0.3f);
    EXPECT_STREQ(Place.Name, "-");
    EXPECT_EQ(Sun.toNorm, 1.0f);
    EXPECT_EQ(Sun.effSun, 1.0f);
    EXPECT_EQ(Sun.powSun, 0.0f);
    EXPECT_EQ(Sun.sys.XX * Sun.sys.YY * Sun.sys.ZZ, 1.0f);
    EXPECT_EQ(Sun.colSun[12].g, 1.0f);

    // Impossible values keep the defaults (29 February does not exist here).
    setPref("C_giorn", "29");
    setPref("C_ora__", "25");
    setPref("C_latit", "91");
    setPref("C_albed", "abc");
    Site_InitFromPrefs();
    EXPECT_EQ(Place.month, 2);
    EXPECT_EQ(Place.day, 21);
    EXPECT_FLOAT_EQ(Place.hour, 12.0f);
    EXPECT_FLOAT_EQ(Place.latitude, 41.9f);
    EXPECT_FLOAT_EQ(Place.albedo, 0.2f);
}

// ---- The places file ----

TEST_F(SiteTest, ReadfClimaReadsTheCityMonthAndHour) {
    writePlaces(simpleRecord("Default", 41.9, 100.0) + simpleRecord("Alpha", 10.5, 200.0) +
                simpleRecord("Beta", -20.25, 300.0) + simpleRecord("Alpha", 11.5, 400.0));
    struct Case {
        const char *name;
        int32_t month;
        float hour;
        float latitude, direct, diffuse;
    };
    // Direct value k + 1 = base + 10 k + month - 1; diffuse value k + 1 = base / 2 + k.
    const Case cases[] = {
        {"Beta", 1, 12.0f, -20.25f, 300.0f, 150.0f},  // value 1 unchanged
        {"Beta", 1, 12.5f, -20.25f, 305.0f, 150.5f},  // mean of values 1 and 2
        {"Beta", 12, 11.0f, -20.25f, 321.0f, 151.0f}, // December: 11:00 is value 2
        {"Beta", 3, 14.25f, -20.25f, 324.5f, 152.25f},
        {"Alpha", 2, 12.0f, 11.5f, 401.0f, 200.0f},  // the later record of a name wins
        {"Nowhere", 1, 12.0f, 41.9f, 100.0f, 50.0f}, // no match: record 1
        {"", 1, 12.0f, 41.9f, 100.0f, 50.0f},        // no name: record 1
        {"alpha", 1, 12.0f, 41.9f, 100.0f, 50.0f},   // names match exactly
        // Before 1:00 and from 23:00 on: the values of 1:00 and 23:00 (value 12).
        {"Beta", 1, 0.0f, -20.25f, 410.0f, 161.0f},
        {"Beta", 1, 0.5f, -20.25f, 410.0f, 161.0f},
        {"Beta", 1, 1.0f, -20.25f, 410.0f, 161.0f},
        {"Beta", 1, 23.0f, -20.25f, 410.0f, 161.0f},
        {"Beta", 1, 23.5f, -20.25f, 410.0f, 161.0f},
        {"Beta", 1, 24.0f, -20.25f, 410.0f, 161.0f},
        {"Beta", 1, 22.5f, -20.25f, 405.0f, 160.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.name << "' month " << c.month << " hour " << c.hour);
        Sun.powSun = Sun.powSky = -1.0f;
        ASSERT_EQ(read(c.name, c.month, c.hour), 1) << ReadfClima_LastError();
        EXPECT_FLOAT_EQ(Place.latitude, c.latitude);
        EXPECT_FLOAT_EQ(Sun.powSun, c.direct);
        EXPECT_FLOAT_EQ(Sun.powSky, c.diffuse);
        EXPECT_STREQ(Place.Name, c.name); // never rewritten
    }
    EXPECT_EQ(AlertCount(), 0);
}

TEST_F(SiteTest, ReadfClimaWritesOnlyLatitudeAndIrradiance) {
    writePlaces(simpleRecord("Default", 41.9, 100.0));
    prepare(10.0, 4, 2, 9.0);
    Place.albedo = 0.35f;
    const SunRecord sunBefore = Sun;
    const PlaceRecord placeBefore = Place;
    ASSERT_EQ(ReadfClima(&Sun, &Place), 1);
    SunRecord sunAfter = Sun;
    sunAfter.powSun = sunBefore.powSun;
    sunAfter.powSky = sunBefore.powSky;
    PlaceRecord placeAfter = Place;
    placeAfter.latitude = placeBefore.latitude;
    EXPECT_EQ(std::memcmp(&sunAfter, &sunBefore, sizeof(SunRecord)), 0);
    EXPECT_EQ(std::memcmp(&placeAfter, &placeBefore, sizeof(PlaceRecord)), 0);
}

// A damaged record fails with the stop alert, names the file and line, and changes nothing.
TEST_F(SiteTest, DamagedRecordsFailCleanly) {
    const std::string good = simpleRecord("Good", 45.0, 100.0);
    auto damaged = [&](const std::string &from, const std::string &to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        return s;
    };
    // January's lines are lines 4 (direct) and 5 (diffuse) of the record.
    const std::string janDirect =
        "100.00\t110.00\t120.00\t130.00\t140.00\t150.00\t160.00\t170.00\t180.00\t190.00\t200.00\t210.00";
    const std::string janDiffuse =
        "50.00\t51.00\t52.00\t53.00\t54.00\t55.00\t56.00\t57.00\t58.00\t59.00\t60.00\t61.00";
    struct Case {
        const char *what;
        std::string file;
        int line; // in the file
    };
    const Case cases[] = {
        {"latitude not a number", damaged("45.00\t", "north\t"), 2},
        {"latitude missing", damaged("45.00\tnot read either", ""), 2},
        {"latitude beyond the pole", damaged("45.00\t", "95\t"), 2},
        {"latitude NaN", damaged("45.00\t", "nan\t"), 2},
        {"eleven values", damaged(janDirect, janDirect.substr(0, janDirect.rfind('\t'))), 4},
        {"thirteen values", damaged(janDirect, janDirect + "\t1"), 4},
        {"a word among the values", damaged(janDirect, "100.00\tx" + janDirect.substr(6)), 4},
        {"a negative value", damaged(janDiffuse, "-5" + janDiffuse.substr(5)), 5},
        {"an infinite value", damaged(janDirect, "inf" + janDirect.substr(6)), 4},
        {"more than the sun delivers", damaged(janDirect, "1500" + janDirect.substr(6)), 4},
        {"direct and diffuse beyond 1500 W/m2",
         damaged(janDirect + "\r" + janDiffuse,
                 "1400" + janDirect.substr(6) + "\r" + "200" + janDiffuse.substr(5)),
         4},
        {"a line longer than 255 characters", damaged(janDirect, janDirect + std::string(250, ' ')), 4},
        {"record cut short", good.substr(0, good.find(janDiffuse)), 5},
        {"empty file", "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ServFiles_Reset();
        Alerts_Reset();
        writePlaces(c.file);
        prepare(30.0, 1, 15, 12.0, 123.0f);
        Sun.powSky = 45.0f;
        const SunRecord sunBefore = Sun;
        const PlaceRecord placeBefore = Place;
        EXPECT_EQ(read("", 1, 12.0f), 0);
        EXPECT_EQ(std::memcmp(&Sun, &sunBefore, sizeof(SunRecord)), 0);
        EXPECT_EQ(std::memcmp(Place.Name, "", 1), 0);
        EXPECT_FLOAT_EQ(Place.latitude, placeBefore.latitude);
        EXPECT_STREQ(LastAlertKey(), "PlacesBad");
        EXPECT_NE(ReadfClima_LastError().find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << ReadfClima_LastError();
        EXPECT_NE(ReadfClima_LastError().find("places.txt"), std::string::npos);
    }

    // The damage is the record's: the sound records of the same file still read.
    ServFiles_Reset();
    Alerts_Reset();
    writePlaces(good + damaged("45.00\t", "north\t").replace(0, 4, "Bad ") + simpleRecord("Fine", 5.0, 10.0));
    EXPECT_EQ(read("Fine", 1, 12.0f), 1);
    EXPECT_EQ(read("Bad ", 1, 12.0f), 0);
    EXPECT_NE(ReadfClima_LastError().find("line 40:"), std::string::npos) << ReadfClima_LastError();
    EXPECT_EQ(read("Good", 1, 12.0f), 1);
    EXPECT_EQ(ReadfClima_LastError(), "");
}

// Randomly damaged files (fixed seed): a read either succeeds with possible values or fails with
// both records unchanged; nothing crashes or reads out of bounds.
TEST_F(SiteTest, MutatedPlacesFilesNeverGiveImpossibleValues) {
    const std::string sound = simpleRecord("A", 45.0, 100.0) + simpleRecord("B", -12.5, 300.0, "\r\n") +
                              simpleRecord("C", 70.0, 600.0, "\n");
    const char bytes[] = "\t\r\n 0123456789.,-+eEnaif\x01\xff";
    std::mt19937 random(20240616u);
    int succeeded = 0;
    int failed = 0;
    for (int round = 0; round < 400; ++round) {
        std::string file = sound;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !file.empty(); ++e) {
            const std::size_t at = random() % file.size();
            const char c = bytes[random() % (sizeof bytes - 1)];
            switch (random() % 4) {
            case 0:
                file[at] = c;
                break;
            case 1:
                file.insert(at, 1, c);
                break;
            case 2:
                file.erase(at, 1 + random() % 40);
                break;
            default:
                file.resize(at);
                break;
            }
        }
        ServFiles_Reset();
        writePlaces(file);
        for (const char *name : {"A", "B", "C", ""}) {
            const int32_t month = 1 + static_cast<int32_t>(random() % 12);
            const float hour = static_cast<float>(random() % 97) / 4.0f;
            Place.latitude = 1.0f;
            Sun.powSun = Sun.powSky = 2.0f;
            if (read(name, month, hour) == 1) {
                ++succeeded;
                EXPECT_TRUE(Place.latitude >= -90.0f && Place.latitude <= 90.0f) << round;
                EXPECT_TRUE(Sun.powSun >= 0.0f && Sun.powSun <= 1410.0f) << round;
                EXPECT_TRUE(Sun.powSky >= 0.0f && Sun.powSun + Sun.powSky <= 1500.0f) << round;
            } else {
                ++failed;
                EXPECT_EQ(Place.latitude, 1.0f) << round;
                EXPECT_EQ(Sun.powSun, 2.0f) << round;
                EXPECT_EQ(Sun.powSky, 2.0f) << round;
            }
        }
    }
    // Both outcomes occur: most edits leave the record read intact, many break it.
    EXPECT_GT(succeeded, 0);
    EXPECT_GT(failed, 0);
}

TEST_F(SiteTest, PlacesFileNotAvailable) {
    setPref("F_place", "data/none.txt"); // neither the user's nor a shipped file; the dialog cancelled
    prepare(30.0, 1, 15, 12.0, 123.0f);
    const SunRecord sunBefore = Sun;
    const PlaceRecord placeBefore = Place;
    EXPECT_EQ(ReadfClima(&Sun, &Place), 0);
    EXPECT_EQ(std::memcmp(&Sun, &sunBefore, sizeof(SunRecord)), 0);
    EXPECT_EQ(std::memcmp(&Place, &placeBefore, sizeof(PlaceRecord)), 0);
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_EQ(NavTest_Asked().size(), 1u);
}

// The shipped places file: every record reads for every month; there are at least 150 cities with
// every European capital, both hemispheres and the far north and south; record 1 is the default.
TEST_F(SiteTest, ShippedPlacesFile) {
    // Read from the user's folder, as after the first run's seeding (the shipped copy would be
    // copied out of the program's resources at every reading).
    std::string shipped;
    ASSERT_TRUE(platform::readShippedFile("data/places.txt", shipped));
    writePlaces(shipped);
    std::FILE *f = nullptr;
    ASSERT_EQ(OpenServFile(kServPlaces, &f), noErr);
    std::vector<std::string> names;
    std::string line;
    for (int32_t n = 1; n <= NCity; ++n) {
        std::fseek(f, cityOff[n], SEEK_SET);
        ASSERT_EQ(ServFile_ReadLine(f, line, 255), noErr);
        names.push_back(line.substr(0, line.find('\t')));
    }
    std::fclose(f);
    ASSERT_GE(NCity, 151);
    EXPECT_LE(NCity, kMaxCities);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());

    float minLatitude = 90.0f;
    float maxLatitude = -90.0f;
    for (int32_t n = 1; n <= NCity; ++n) {
        SCOPED_TRACE(names[n - 1]);
        for (int32_t month = 1; month <= 12; ++month) {
            ASSERT_EQ(read(n == 1 ? "" : names[n - 1].c_str(), month, 12.0f), 1) << ReadfClima_LastError();
            EXPECT_GE(Sun.powSun, 0.0f);
        }
        minLatitude = std::min(minLatitude, Place.latitude);
        maxLatitude = std::max(maxLatitude, Place.latitude);
    }
    EXPECT_LT(minLatitude, -60.0f);
    EXPECT_GT(maxLatitude, 65.0f);

    // Record 1, the default site: at noon on the summer solstice the sun is high and bright.
    ASSERT_EQ(read("", 6, 12.0f), 1);
    EXPECT_NEAR(Place.latitude, 41.9f, 0.01f);
    EXPECT_GT(Sun.powSun, 700.0f);
    EXPECT_GT(Sun.powSky, 50.0f);
    EXPECT_STREQ(Place.Name, "");
    // Midnight sun far north in June, polar night in December; the reverse far south.
    ASSERT_EQ(read("Longyearbyen, Svalbard", 6, 0.0f), 1);
    EXPECT_GT(Sun.powSun, 0.0f);
    ASSERT_EQ(read("Longyearbyen, Svalbard", 12, 12.0f), 1);
    EXPECT_EQ(Sun.powSun, 0.0f);
    ASSERT_EQ(read("McMurdo Station, Antarctica", 12, 0.0f), 1);
    EXPECT_GT(Sun.powSun, 0.0f);
    // Night at mid latitudes.
    ASSERT_EQ(read("Milan, Italy", 6, 0.5f), 1);
    EXPECT_EQ(Sun.powSun, 0.0f);
    EXPECT_EQ(Sun.powSky, 0.0f);

    for (const char *capital : {"Amsterdam, Netherlands",
                                "Andorra la Vella, Andorra",
                                "Athens, Greece",
                                "Belgrade, Serbia",
                                "Berlin, Germany",
                                "Bern, Switzerland",
                                "Bratislava, Slovakia",
                                "Brussels, Belgium",
                                "Bucharest, Romania",
                                "Budapest, Hungary",
                                "Chisinau, Moldova",
                                "Copenhagen, Denmark",
                                "Dublin, Ireland",
                                "Helsinki, Finland",
                                "Kyiv, Ukraine",
                                "Lisbon, Portugal",
                                "Ljubljana, Slovenia",
                                "London, United Kingdom",
                                "Luxembourg, Luxembourg",
                                "Madrid, Spain",
                                "Minsk, Belarus",
                                "Monaco, Monaco",
                                "Moscow, Russia",
                                "Nicosia, Cyprus",
                                "Oslo, Norway",
                                "Paris, France",
                                "Podgorica, Montenegro",
                                "Prague, Czech Republic",
                                "Pristina, Kosovo",
                                "Reykjavik, Iceland",
                                "Riga, Latvia",
                                "Rome, Italy",
                                "San Marino, San Marino",
                                "Sarajevo, Bosnia and Herzegovina",
                                "Skopje, North Macedonia",
                                "Sofia, Bulgaria",
                                "Stockholm, Sweden",
                                "Tallinn, Estonia",
                                "Tirana, Albania",
                                "Vaduz, Liechtenstein",
                                "Valletta, Malta",
                                "Vatican City",
                                "Vienna, Austria",
                                "Vilnius, Lithuania",
                                "Warsaw, Poland",
                                "Zagreb, Croatia"})
        EXPECT_NE(std::find(names.begin(), names.end(), capital), names.end()) << capital;
}

} // namespace
