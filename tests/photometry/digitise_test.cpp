// Digitising drawn photometric diagrams: polar and cartesian pictures drawn by the tests (written
// with our PICT writer, read back by our PICT reader), a DXF drawing, the colour classes, the
// completion of the missing planes, the scale taken from the drawing or typed, and the drawings
// that cannot be evaluated.
#include "photometry/digitise.h"

#include "../support/test_tempdir.h"

#include "dialogs/dialogframe.h"
#include "exchange/pictwrite.h"
#include "photometry/catalogue_import.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "shell/alerts.h"
#include "shell/reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

using platform::controlID;
namespace fs = std::filesystem;

constexpr double kRad = 3.14159265358979323846 / 180.0;
constexpr RGBColor kBlack{0, 0, 0}, kRed{0xFFFF, 0, 0}, kBlue{0, 0, 0xFFFF}, kGreen{0, 0xFFFF, 0},
    kYellow{0xFFFF, 0xFFFF, 0};

double C0(int g) {
    return 150 + 100 * std::cos(g * kRad);
}
double C90(int g) {
    return 150 + 60 * std::cos(g * kRad);
}

int16_t px(double v) {
    return static_cast<int16_t>(std::lround(v));
}

// A polar diagram of 400 x 400 pixels centred at (200, 200) whose outer value 250 lies 150 pixels
// from the centre: C0 on the left half, C180 (the same curve) on the right, as the picture export
// draws them; axes in black; peak written last when given.
std::string polarPicture(bool blue, bool green, const std::string &peak) {
    platform::DisplayList d(Rect{0, 0, 400, 400});
    d.penSize(1, 1);
    d.foreColor(kBlack);
    d.moveTo(40, 200), d.lineTo(360, 200);
    d.moveTo(200, 40), d.lineTo(200, 360);
    auto curve = [&](const RGBColor &colour, const std::function<double(int)> &I) {
        std::vector<Point> poly;
        for (int g = 0; g <= 180; ++g) {
            const double r = 150 * I(g) / 250;
            poly.push_back({px(200 + r * std::cos(g * kRad)), px(200 - r * std::sin(g * kRad))});
        }
        for (int g = 180; g >= 0; --g) {
            const double r = 150 * I(g) / 250;
            poly.push_back({px(200 + r * std::cos(g * kRad)), px(200 + r * std::sin(g * kRad))});
        }
        d.foreColor(colour);
        d.penSize(2, 2);
        d.framePoly(poly);
    };
    curve(kRed, C0);
    if (blue) curve(kBlue, C90);
    if (green) curve(kGreen, [](int) { return 10.0; });
    if (!peak.empty()) {
        d.foreColor(kBlack);
        d.moveTo(10, 20);
        d.drawText(peak);
    }
    return PictWrite(d);
}

// A cartesian diagram: the angle axis from x = 20 (C0 at gamma 180) to x = 380 (C180 at gamma
// 180) at y = 320, one pixel per degree and per cd/klm, drawn in red line pieces.
std::string cartesianPicture(int axisDrop) {
    platform::DisplayList d(Rect{0, 0, 400, 400});
    d.penSize(1, 1);
    d.foreColor(kBlack);
    d.moveTo(20, 320), d.lineTo(380, 320 + axisDrop);
    d.foreColor(kRed);
    for (int a = -180; a < 180; ++a) {
        auto I = [](int deg) { return deg >= 0 ? C0(deg) : 150 + 50 * std::cos(deg * kRad); };
        d.moveTo(200 - a, px(320 - I(a)));
        d.lineTo(200 - a - 1, px(320 - I(a + 1)));
    }
    d.foreColor(kBlack);
    d.moveTo(10, 20);
    d.drawText("250");
    return PictWrite(d);
}

class DigitiseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ASSERT_EQ(Sorg_Init(&s_), 1);
        refill();
    }
    // Every value of the table 7 again.
    void refill() {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s_, c)[g] = 7.0f;
    }
    void TearDown() override {
        Sorg_Flush(&s_);
        ResetProgramState();
    }
    std::string file(const std::string &name, const std::string &bytes, bool pictHeader = true) {
        const fs::path p = dir_.path() / name;
        std::ofstream(p, std::ios::binary)
            << (pictHeader ? std::string(kPictFileHeader, '\0') : std::string()) << bytes;
        return p.string();
    }
    float at(int c, int g) const { return Sorg_Row(&s_, c)[g]; }
    bool unchanged() const {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                if (at(c, g) != 7.0f) return false;
        return true;
    }
    TestDir dir_{"digitise"};
    SORG s_{};
};

TEST_F(DigitiseTest, APolarPictureGivesBackItsIntensities) {
    ASSERT_EQ(SorgMgr_ImportPICT(file("polar.pct", polarPicture(true, false, "250")), &s_), 0);
    float peak = 0;
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            peak = std::max(peak, at(c, g));
    EXPECT_FLOAT_EQ(peak, 250.0f);
    // One pixel of the drawing is 250/150 cd/klm; the rounding of the drawing allows two.
    constexpr float tol = 2 * 250.0f / 150.0f;
    for (int g = 0; g <= 180; g += 5) {
        SCOPED_TRACE(g);
        EXPECT_NEAR(at(0, g), C0(g), tol);
        EXPECT_NEAR(at(18, g), C0(g), tol);
        // At the poles every plane takes C0's value.
        const int h = std::clamp(g, 1, 179);
        EXPECT_NEAR(at(9, h), C90(h), tol);
        EXPECT_NEAR(at(27, h), C90(h), tol);
        // Planes between C0 and C90 are blends by C angle, mirrored into C100 .. C170.
        for (int j = 1; j <= 8; ++j) {
            const float blend = ((9 - j) * at(0, g) + j * at(9, g)) / 9;
            EXPECT_NEAR(at(j, g), blend, 1e-3f);
            EXPECT_FLOAT_EQ(at(18 - j, g), at(j, g));
            EXPECT_FLOAT_EQ(at(36 - j, g), at(18 + j, g));
        }
    }
    for (int c = 1; c < kCandPlanes; ++c) {
        EXPECT_EQ(at(c, 0), at(0, 0));
        EXPECT_EQ(at(c, 180), at(0, 180));
    }
}

TEST_F(DigitiseTest, WithoutBlueTheRedCurveTurnsAroundTheAxis) {
    // Red and green but no blue: the green curve is ignored.
    for (bool green : {false, true}) {
        SCOPED_TRACE(green);
        ASSERT_EQ(SorgMgr_ImportPICT(file("red.pct", polarPicture(false, green, "250")), &s_), 0);
        for (int g = 0; g <= 180; g += 10) {
            EXPECT_NEAR(at(0, g), C0(g), 4.0f);
            for (int c = 1; c < kCandPlanes; ++c)
                ASSERT_EQ(at(c, g), at(0, g)) << "plane " << c << " gamma " << g;
        }
    }
}

TEST_F(DigitiseTest, ACartesianPictureReadsAlongItsAxis) {
    ASSERT_EQ(SorgMgr_ImportPICT(file("cart.pct", cartesianPicture(0)), &s_), 0);
    for (int g = 0; g <= 180; g += 5) {
        EXPECT_NEAR(at(0, g), C0(g), 1.5f) << g;
        EXPECT_EQ(at(20, g), at(0, g));
    }
    // An axis that is not horizontal cannot be read.
    refill();
    EXPECT_EQ(SorgMgr_ImportPICT(file("slanted.pct", cartesianPicture(3)), &s_), 1);
    EXPECT_TRUE(unchanged());
}

TEST_F(DigitiseTest, WithoutANumberTheScaleIsAsked) {
    const std::string path = file("noscale.pct", polarPicture(true, false, ""));
    platform::inject::type("SMphotoScale", controlID("scal", 4), "400");
    platform::inject::command("SMphotoScale", platform::kCommandOK);
    ASSERT_EQ(SorgMgr_ImportPICT(path, &s_), 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    float peak = 0;
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            peak = std::max(peak, at(c, g));
    EXPECT_FLOAT_EQ(peak, 400.0f);
    EXPECT_NEAR(at(0, 0), 400.0f, 2 * 400.0f / 150.0f);
    EXPECT_FLOAT_EQ(photoScale, 400.0f);
    // A value of 0 is refused (the dialog stays); cancelling leaves the table as it was.
    refill();
    platform::inject::type("SMphotoScale", controlID("scal", 4), "0");
    platform::inject::command("SMphotoScale", platform::kCommandOK);
    platform::inject::command("SMphotoScale", platform::kCommandCancel);
    EXPECT_EQ(SorgMgr_ImportPICT(path, &s_), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_TRUE(unchanged());
}

TEST_F(DigitiseTest, DrawingsThatCannotBeEvaluatedChangeNothing) {
    struct Case {
        const char *name;
        std::function<void(platform::DisplayList &)> draw;
        const char *alert;
    } cases[] = {
        {"no black",
         [](platform::DisplayList &d) {
             d.foreColor(kRed);
             d.framePoly({{10, 10}, {20, 30}, {40, 10}});
         },
         "Message56"},
        {"no red",
         [](platform::DisplayList &d) {
             d.foreColor(kBlack);
             d.moveTo(0, 50), d.lineTo(100, 50);
             d.foreColor(kBlue);
             d.framePoly({{10, 10}, {20, 30}, {40, 10}});
         },
         "Message57"},
        {"parallel axes",
         [](platform::DisplayList &d) {
             d.foreColor(kBlack);
             d.moveTo(0, 50), d.lineTo(100, 50);
             d.moveTo(0, 60), d.lineTo(100, 60);
             d.foreColor(kRed);
             d.framePoly({{10, 10}, {20, 30}, {40, 10}});
             d.moveTo(0, 0), d.drawText("100");
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::DisplayList d(Rect{0, 0, 100, 100});
        c.draw(d);
        const int alerts = AlertCount();
        EXPECT_EQ(SorgMgr_ImportPICT(file("bad.pct", PictWrite(d)), &s_), 1);
        EXPECT_TRUE(unchanged());
        if (*c.alert != 0) {
            EXPECT_EQ(AlertCount(), alerts + 1);
            EXPECT_STREQ(LastAlertKey(), c.alert);
        }
    }
    // A file that is no picture.
    EXPECT_EQ(SorgMgr_ImportPICT(file("empty.pct", "", false), &s_), 1);
    EXPECT_EQ(SorgMgr_ImportPICT((dir_.path() / "missing.pct").string(), &s_), 1);
    EXPECT_TRUE(unchanged());
}

TEST_F(DigitiseTest, OnlyStrongColoursAndRealLinesCount) {
    struct Case {
        RGBColor colour;
        Point pen;
        Point from, to;
        int32_t *count;
    } cases[] = {
        {kRed, {1, 1}, {0, 0}, {10, 10}, &NRpts},
        {kBlack, {1, 1}, {0, 0}, {10, 10}, &NKpts},
        {kYellow, {1, 1}, {0, 0}, {10, 10}, nullptr},
        {{0xFFFF, 0x8000, 0}, {1, 1}, {0, 0}, {10, 10}, nullptr},
        {kRed, {0, 0}, {0, 0}, {10, 10}, nullptr},
        {kRed, {1, 1}, {5, 5}, {5, 5}, nullptr},
    };
    for (const Case &c : cases) {
        Digitise_ClearLists();
        PictPen pen;
        pen.colour = c.colour;
        pen.size = c.pen;
        PhLine(pen, c.to, c.from);
        const int32_t total = NRpts + NBpts + NCpts + NGpts + NMpts + NKpts;
        EXPECT_EQ(total, c.count != nullptr ? 2 : 0);
        if (c.count != nullptr) {
            EXPECT_EQ(*c.count, 2);
        }
    }
    // Pale colours count for lines but not for polygons; a polygon replaces its list.
    EXPECT_EQ(Digitise_ClassOf({0xFFFF, 0xC000, 0xC000}, false), DigitiseClass::Red);
    EXPECT_EQ(Digitise_ClassOf({0xFFFF, 0xC000, 0xC000}, true), DigitiseClass::Ignored);
    EXPECT_EQ(Digitise_ClassOf({0x3000, 0x3000, 0x3000}, true), DigitiseClass::Black);
    Digitise_ClearLists();
    PictPen pen;
    pen.colour = kBlue;
    PhLine(pen, {1, 1}, {2, 2});
    PhPoly(pen, kPictFrame, {{0, 0}, {0, 5}, {5, 5}});
    EXPECT_EQ(NBpts, 3);
}

TEST_F(DigitiseTest, ADxfDrawingIsDigitisedLikeAPicture) {
    // Polar diagram in drawing units, y up: C0 on the right; axes as black lines; the peak as text.
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    auto line = [&](double x0, double y0, double x1, double y1) {
        dxf += "0\nLINE\n8\n0\n62\n7\n10\n" + std::to_string(x0) + "\n20\n" + std::to_string(y0) + "\n11\n" +
               std::to_string(x1) + "\n21\n" + std::to_string(y1) + "\n";
    };
    line(-200, 0, 200, 0);
    line(0, -200, 0, 200);
    auto curve = [&](const char *entity, int colour, double (*I)(int)) {
        const bool lw = std::string(entity) == "LWPOLYLINE";
        dxf += std::string("0\n") + entity + "\n8\n0\n62\n" + std::to_string(colour) + "\n";
        auto vertex = [&](double x, double y) {
            if (!lw) dxf += "0\nVERTEX\n8\n0\n";
            dxf += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
        };
        for (int g = 0; g <= 180; ++g)
            vertex(I(g) * std::sin(g * kRad) / 2, -I(g) * std::cos(g * kRad) / 2);
        for (int g = 180; g >= 0; --g)
            vertex(-I(g) * std::sin(g * kRad) / 2, -I(g) * std::cos(g * kRad) / 2);
        if (!lw) dxf += "0\nSEQEND\n";
    };
    curve("LWPOLYLINE", 1, C0);
    curve("POLYLINE", 5, C90);
    dxf += "0\nTEXT\n8\n0\n1\n{\\fArial;250}\n0\nTEXT\n8\n0\n1\n999\n0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(SorgMgr_ImportDXF(file("polar.dxf", dxf, false), &s_), 0);
    for (int g = 0; g <= 180; g += 10) {
        EXPECT_NEAR(at(0, g), C0(g), 0.5f) << g;
        const int h = std::clamp(g, 1, 179);
        EXPECT_NEAR(at(9, h), C90(h), 0.5f) << h;
    }
    // Through the single-file import, which keeps the rest of the record.
    refill();
    std::string error;
    s_.Lnum = 1;
    s_.lumen = 1000;
    std::strcpy(s_.PICname, "old.jpg");
    EXPECT_EQ(SorgMgr_ImportFile(file("again.dxf", dxf, false).c_str(), 0, &s_, &error), kLoadDXF) << error;
    EXPECT_NEAR(at(9, 10), C90(10), 0.5f);
    // The luminaire takes the drawing's name, and its picture name goes.
    EXPECT_STREQ(s_.model, "again.dxf");
    EXPECT_STREQ(s_.PICname, "");
    // No entities section: the alert, nothing read.
    const int alerts = AlertCount();
    refill();
    EXPECT_EQ(SorgMgr_ImportDXF(file("none.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", false), &s_),
              1);
    EXPECT_EQ(AlertCount(), alerts + 1);
    EXPECT_STREQ(LastAlertKey(), "Message26");
    EXPECT_TRUE(unchanged());
}

} // namespace
