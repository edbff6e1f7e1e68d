// The luminaire previews drawn into display lists: the polar diagram of a known file against its
// recorded dump, the scale taken from the whole table, the collapsed curves of an empty table, the
// mirror halves of a symmetric one, and the picture placed at the lower left or not drawn at all.
#include "photometry/sorgpreview.h"

#include "phot_testing.h"
#include "photometry/eulumdat.h"
#include "photometry/photconv.h"
#include "photometry/photfile.h"
#include "platform/canvas.h"
#include "shell/appinfo.h"
#include "support/prefs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class SorgPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Photometry_Reset();
        ASSERT_EQ(Sorg_Init(&s), 1);
    }
    void TearDown() override {
        Sorg_Flush(&s);
        Photometry_Reset();
    }
    std::string polar(double w = 200, double h = 160) {
        platform::DisplayList list(Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)});
        Sorg_PhotometryDraw(&s, list, 0, 0, w, h);
        return list.dump();
    }
    // The points of the path stroked n-th after the five circles (0: C90, 1: C270, 2: C0, 3: C180).
    static std::vector<std::pair<double, double>> curve(const std::string &dump, int n) {
        std::istringstream in(dump);
        std::string line;
        int strokes = 0;
        std::vector<std::pair<double, double>> pts;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string op;
            double x = 0, y = 0;
            words >> op >> x >> y;
            if (op == "strokePath") {
                if (strokes == 7 + n) return pts;
                ++strokes;
                pts.clear();
            }
            if (op == "pathMoveTo" || op == "pathLineTo") pts.emplace_back(x, y);
        }
        return {};
    }
    SORG s{};
};

TEST_F(SorgPreviewTest, ThePolarDiagramOfAKnownFileDrawsAsRecorded) {
    EulumdatRecord ldt;
    ASSERT_EQ(ED_ReadFile(photFixture("isym2.ldt").c_str(), &ldt, 1), 1);
    EULUM2Sorg(&ldt, 0, &s, 7);
    const std::string dump = polar();
    std::ifstream golden(photFixture("isym2-polar.txt"));
    std::stringstream want;
    want << golden.rdbuf();
    EXPECT_EQ(dump, want.str());
}

TEST_F(SorgPreviewTest, TheWholeTableSetsTheScale) {
    // Gamma 0 of C0 is 100; the table's largest value lies in C40, which the diagram does not
    // show, so C0 reaches only half the outer radius (75, from the view's height of 160).
    Sorg_Row(&s, 0)[0] = 100;
    Sorg_Row(&s, 4)[30] = 200;
    const auto c0 = curve(polar(), 2);
    ASSERT_EQ(c0.size(), 181u);
    EXPECT_DOUBLE_EQ(c0[0].first, 100);
    EXPECT_NEAR(c0[0].second, 80 + 37.5, 1e-3);
}

// However the view is shaped, the diagram's circles and curves stay inside it: the foot of a
// downlight's curve is not cut off at the bottom of a view wider than high.
TEST_F(SorgPreviewTest, TheDiagramFitsTheShorterSide) {
    for (int c = 0; c < kCandPlanes; ++c)
        Sorg_Row(&s, c)[0] = 500; // all the light straight down
    struct Case {
        double w, h;
    };
    for (const Case c : {Case{200, 160}, Case{160, 200}, Case{180, 180}, Case{300, 120}}) {
        platform::DisplayList list(Rect{0, 0, static_cast<int16_t>(c.h), static_cast<int16_t>(c.w)});
        Sorg_PhotometryDraw(&s, list, 0, 0, c.w, c.h);
        const Rect b = list.bounds();
        EXPECT_GE(b.top, -1) << c.w << " x " << c.h;
        EXPECT_LE(b.bottom, c.h + 1) << c.w << " x " << c.h;
        EXPECT_GE(b.left, -1) << c.w << " x " << c.h;
        EXPECT_LE(b.right, c.w + 1) << c.w << " x " << c.h;
        // The foot of the curve: gamma 0 at the outer radius, 5 px above the bottom edge.
        const auto c0 = curve(list.dump(), 2);
        ASSERT_FALSE(c0.empty());
        EXPECT_NEAR(c0[0].second, c.h / 2 + std::min(c.w, c.h) / 2 - 5, 1e-3) << c.w << " x " << c.h;
    }
}

TEST_F(SorgPreviewTest, AnEmptyTableCollapsesTheCurvesOnTheCentre) {
    const std::string dump = polar();
    for (int n = 0; n < 4; ++n) {
        const auto pts = curve(dump, n);
        ASSERT_EQ(pts.size(), 181u) << n;
        for (const auto &[x, y] : pts) {
            EXPECT_DOUBLE_EQ(x, 100);
            EXPECT_DOUBLE_EQ(y, 80);
        }
    }
    EXPECT_NE(dump.find("showText 2 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"90-270\""), std::string::npos) << dump;
}

TEST_F(SorgPreviewTest, ASymmetricTableDrawsMirrorHalves) {
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&s, c)[g] = g < 90 ? 300.0f - g : 0.0f;
    const std::string dump = polar();
    const auto c90 = curve(dump, 0), c270 = curve(dump, 1), c0 = curve(dump, 2), c180 = curve(dump, 3);
    ASSERT_EQ(c90.size(), 181u);
    for (std::size_t g = 0; g < c90.size(); ++g) {
        EXPECT_NEAR(c90[g].first + c270[g].first, 200, 1e-3) << g;
        EXPECT_NEAR(c90[g].second, c270[g].second, 1e-3) << g;
        EXPECT_EQ(c0[g], c90[g]) << g;
        EXPECT_EQ(c180[g], c270[g]) << g;
    }
    // Gamma 0 points down: the nadir value reaches the outer circle below the centre.
    EXPECT_NEAR(c0[0].second, 80 + 75, 1e-3); // the outer radius from the height, 160 / 2 - 5
    // Red is stroked after blue, so it lies on top.
    EXPECT_LT(dump.find("strokeColor 0 0 1 1"), dump.rfind("strokeColor 1 0 0 1"));
}

TEST_F(SorgPreviewTest, ThePictureStandsAtTheLowerLeftOrIsNotDrawn) {
    TestDir dir("sorgpreview");
    const fs::path app = dir.path() / "app";
    fs::create_directories(app / "Lum" / "pics");
    ASSERT_EQ(SetPrefFolder(app.string()), noErr);
    std::strcpy(SorgDirC, "Lum/");
    std::strcpy(PICT_SorgLibC, "pics/");
    platform::RasterCanvas wide(40, 20);
    ASSERT_TRUE(wide.savePng((app / "Lum" / "pics" / "wide.png").string()));
    platform::RasterCanvas tall(10, 40);
    ASSERT_TRUE(tall.savePng((app / "Lum" / "pics" / "tall.png").string()));

    struct Case {
        const char *name;
        const char *drawn; // the drawImage line without the picture's hash, or "" for nothing drawn
    };
    const Case cases[] = {
        {"wide.png", "40x20 10 55 100 50"}, // width fills the rectangle, lower edge at 105
        {"tall.png", "10x40 10 5 25 100"},  // height fills it
        {"", ""},
        {"missing.png", ""},
        {"../pics/wide.png", ""}, // leaves its folder
    };
    for (const Case &c : cases) {
        std::strcpy(s.PICname, c.name);
        platform::DisplayList list(Rect{0, 0, 120, 120});
        Sorg_PictDraw(&s, list, 10, 5, 100, 100);
        const std::string dump = list.dump();
        if (c.drawn[0] == '\0') {
            EXPECT_EQ(list.size(), 0u) << c.name << "\n" << dump;
        } else {
            std::istringstream words(dump.substr(dump.find("drawImage")));
            std::string op, size, hash, place;
            words >> op >> size >> hash;
            std::getline(words, place);
            EXPECT_EQ(size + place, c.drawn) << c.name << "\n" << dump;
        }
    }
    SorgDirC[0] = '\0';
    PICT_SorgLibC[0] = '\0';
}

} // namespace
