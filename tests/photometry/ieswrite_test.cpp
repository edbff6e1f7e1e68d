// The IES LM-63-1995 writer: files written from the luminaires of our photometric fixtures read back
// through our own reader and through a small reader of the layout written here, with the same flux
// and table; the line layout of the blocks; the goniometer mode from measuring objects.
#include "photometry/ieswrite.h"

#include "calc/resultgrids.h"
#include "catalogue/catexport.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "input/selection.h"
#include "phot_testing.h"
#include "photometry/ies.h"
#include "photometry/photalert.h"
#include "photometry/photconv.h"
#include "photometry/photfile.h"
#include "shell/reset.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "table_flux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The file's lines, each of which must end with a carriage return and a line feed.
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last line end: " << text.substr(from);
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::vector<std::string> wordsOf(const std::string &line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// An independent reading of the layout after TILT=NONE: the number lines, the angles and the
// candela values in the file's order, with the multiplier applied.
struct Lm63 {
    int lamps = 0, nV = 0, nH = 0, photoType = 0, units = 0;
    double lumens = 0, multiplier = 0, watts = 0;
    std::vector<double> v, h;
    std::vector<std::vector<double>> cd; // [h][v], absolute candela
    bool ok = false;
};

Lm63 parseLm63(const std::string &text) {
    Lm63 f;
    const std::size_t tilt = text.find("TILT=NONE\r\n");
    if (tilt == std::string::npos) return f;
    std::istringstream in(text.substr(tilt + 11));
    double w, l, ht, ballast, future;
    if (!(in >> f.lamps >> f.lumens >> f.multiplier >> f.nV >> f.nH >> f.photoType >> f.units >> w >> l >>
          ht >> ballast >> future >> f.watts))
        return f;
    if (f.nV < 1 || f.nH < 1 || f.nV > 10000 || f.nH > 10000) return f;
    f.v.resize(static_cast<std::size_t>(f.nV));
    f.h.resize(static_cast<std::size_t>(f.nH));
    for (double &a : f.v)
        in >> a;
    for (double &a : f.h)
        in >> a;
    f.cd.assign(f.h.size(), std::vector<double>(f.v.size()));
    for (auto &plane : f.cd)
        for (double &c : plane) {
            in >> c;
            c *= f.multiplier;
        }
    std::string rest;
    f.ok = static_cast<bool>(in) && !(in >> rest);
    return f;
}

// Flux in lumens of a full-circle type C grid: the trapezoidal rule over the vertical angles of
// I sin(gamma), each horizontal angle standing for an equal share of the circle (a set closed at
// 360 degrees counts its repeated 0 degree plane once).
double lm63Flux(const Lm63 &f) {
    const double deg = std::acos(-1.0) / 180.0;
    double sum = 0;
    std::size_t planes = f.cd.size();
    if (planes > 1 && f.h.size() == planes && f.h.back() - f.h.front() == 360.0) --planes;
    for (std::size_t p = 0; p < planes; ++p) {
        const auto &plane = f.cd[p];
        for (std::size_t k = 0; k + 1 < f.v.size(); ++k) {
            const double a = f.v[k] * deg, b = f.v[k + 1] * deg;
            sum += 0.5 * (plane[k] * std::sin(a) + plane[k + 1] * std::sin(b)) * (b - a);
        }
    }
    return sum * 2.0 * std::acos(-1.0) / static_cast<double>(planes);
}

std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class IesWriteTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override {
        Sorg_Flush(&lum_);
        Sorg_Flush(&back_);
        ResetProgramState();
    }
    // Loads a fixture into lum_.
    void load(const char *name) {
        ASSERT_TRUE(Sorg_Init(&lum_));
        std::string format, error;
        ASSERT_NE(PhotFile_Load(photFixture(name).c_str(), &lum_, &format, &error), kPhotFileUnknown)
            << error;
    }
    // Writes lum_ to a file and reads it back into back_; the file's text in *text.
    void roundTrip(const std::string &fileName, std::string *text) {
        std::string error;
        ASSERT_TRUE(IES_LuminaireText(&lum_, text, &error)) << error;
        const std::string path = (photTempDir() / fileName).string();
        ASSERT_EQ(IES_WriteText(path, *text, &error), noErr) << error;
        EXPECT_EQ(readAll(path), *text);
        ASSERT_TRUE(Sorg_Init(&back_));
        std::string format;
        ASSERT_EQ(PhotFile_Load(path.c_str(), &back_, &format, &error), kPhotFileIES) << error;
        EXPECT_EQ(format, "IES IESNA:LM-63-1995");
    }
    // back_ has the lamps, the flux and the table of lum_, within what the file's rounding allows.
    void expectSamePhotometry() {
        EXPECT_EQ(back_.Lnum, lum_.Lnum);
        EXPECT_NEAR(back_.lumen, lum_.lumen, 0.05f + 1e-6f * lum_.lumen);
        const double flux = Sorg_LuminaireFlux(&lum_);
        EXPECT_NEAR(Sorg_LuminaireFlux(&back_), flux, 0.005 * flux);
        double worst = 0;
        for (int p = 0; p < kCandPlanes; ++p)
            for (int g = 0; g < kCandGammas; ++g) {
                const double a = Sorg_Row(&lum_, p)[g], b = Sorg_Row(&back_, p)[g];
                worst = std::max(worst, std::fabs(a - b) - 1e-4 * a);
            }
        EXPECT_LE(worst, 0.051);
    }
    SORG lum_{}, back_{};
};

TEST_F(IesWriteTest, FixturesRoundTripThroughOurReaderAndAnIndependentOne) {
    struct Case {
        const char *fixture;
        int lamps; // 0: as the fixture gives; else the luminaire's flux shared among this many lamps
    };
    const Case cases[] = {
        {"lm63-1995-quadrant.ies", 0},
        {"lm63-2019.ies", 0},
        {"lm63-1986.ies", 0},
        {"zonal-batwing.ies", 0},
        {"uplight.ies", 0},
        {"typeB-half.ies", 0},
        {"isym1.ldt", 0},
        {"isym4.ldt", 0},
        {"uneven.ldt", 0},
        {"batten.tml", 0},
        {"zonal-spot.ies", 3},
        {"isym2.ldt", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        Sorg_Flush(&lum_);
        Sorg_Flush(&back_);
        load(c.fixture);
        if (c.lamps > 0) {
            // The same luminaire with its lamp flux in c.lamps lamps: the table per 1000 lamp lumens
            // stays, and so must the file's absolute candela.
            lum_.lumen = lum_.lumen * static_cast<float>(lum_.Lnum) / static_cast<float>(c.lamps);
            lum_.Lnum = c.lamps;
        }
        const double flux = Sorg_LuminaireFlux(&lum_);
        ASSERT_GT(flux, 0.0);
        std::string text;
        roundTrip("roundtrip.ies", &text);
        if (HasFatalFailure()) return;

        // Our reader: the same lamps, flux and table within the file's rounding.
        expectSamePhotometry();

        // The independent reader: type C in metres, 181 x 36 angles, the same flux.
        const Lm63 f = parseLm63(text);
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.lamps, lum_.Lnum);
        EXPECT_EQ(f.photoType, 1);
        EXPECT_EQ(f.units, 2);
        ASSERT_EQ(f.nV, kCandGammas);
        ASSERT_EQ(f.nH, kCandPlanes + 1);
        EXPECT_EQ(f.v[180], 180.0);
        EXPECT_EQ(f.h[35], 350.0);
        EXPECT_EQ(f.h[36], 360.0); // the set closes with the 0 degree plane again
        EXPECT_EQ(f.cd[36], f.cd[0]);
        // The same integration over the table the file was written from, in absolute candela.
        Lm63 table;
        for (int g = 0; g < kCandGammas; ++g)
            table.v.push_back(g);
        for (int p = 0; p < kCandPlanes; ++p) {
            const float *row = Sorg_Row(&lum_, p);
            table.cd.emplace_back(row, row + kCandGammas);
            for (double &c : table.cd.back())
                c *= lum_.Lnum * static_cast<double>(lum_.lumen) / 1000.0;
        }
        const double tableFlux = lm63Flux(table);
        EXPECT_NEAR(lm63Flux(f), tableFlux, 0.005 * tableFlux);
        EXPECT_NEAR(tableFlux, flux, 0.05 * flux); // a coarser rule, the same luminaire
    }
}

TEST_F(IesWriteTest, AngleBlocksTakeTwelveAndThreeLines) {
    load("lm63-1995-quadrant.ies");
    std::string text;
    roundTrip("blocks.ies", &text);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GT(lines.size(), 27u);
    EXPECT_EQ(lines[0], "IESNA:LM-63-1995");
    EXPECT_EQ(lines[9], "TILT=NONE");
    // Lines 13 to 24: 11 lines of 16 vertical angles and one of 5; lines 25 to 27: 16, 16, 4.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(wordsOf(lines[12 + k]).size(), k < 11 ? 16u : 5u) << "vertical line " << k + 1;
    EXPECT_EQ(lines[12].substr(0, 14), "     0      1 ");
    EXPECT_EQ(wordsOf(lines[23]).back(), "180");
    const std::size_t horiz[] = {16, 16, 5};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(wordsOf(lines[24 + k]).size(), horiz[k]) << "horizontal line " << k + 1;
    EXPECT_EQ(wordsOf(lines[26]).back(), "360");
    for (std::size_t k = 27; k < lines.size(); ++k)
        EXPECT_LE(lines[k].size(), 100u + 12u) << "candela line " << k + 1;
}

// The reader takes the files of both forms alike: the remarks under [rem] and the horizontal angles
// 0 ... 350 as this program wrote them before, and [_REM] with the set closed at 360.
TEST_F(IesWriteTest, OldAndNewFormsReadBackAlike) {
    load("lm63-1995-quadrant.ies");
    std::string text;
    roundTrip("new.ies", &text);
    if (HasFatalFailure()) return;
    // The old form: [rem], 36 horizontal angles, no plane at 360.
    std::string old = IES_Header(&lum_, kCandGammas, kCandPlanes);
    for (std::size_t at; (at = old.find("[_REM]")) != std::string::npos;)
        old.replace(at, 6, "[rem]");
    for (int g = 0; g < kCandGammas; ++g)
        old += std::to_string(g) + (g % 16 == 15 ? "\r\n" : " ");
    old += "\r\n";
    for (int p = 0; p < kCandPlanes; ++p)
        old += std::to_string(10 * p) + (p % 16 == 15 ? "\r\n" : " ");
    old += "\r\n";
    for (int p = 0; p < kCandPlanes; ++p)
        for (int g = 0; g < kCandGammas; ++g)
            old += FormatFixed(Sorg_Row(&lum_, p)[g] + 0.0, 1) + (g % 10 == 9 || g == 180 ? "\r\n" : " ");
    const std::string path = photTempFile("old.ies", old);
    SORG fromOld{};
    ASSERT_TRUE(Sorg_Init(&fromOld));
    std::string format, error;
    ASSERT_EQ(PhotFile_Load(path.c_str(), &fromOld, &format, &error), kPhotFileIES) << error;
    for (int p = 0; p < kCandPlanes; ++p)
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_NEAR(Sorg_Row(&fromOld, p)[g], Sorg_Row(&back_, p)[g], 1e-3f) << p << " " << g;
    EXPECT_NEAR(Sorg_LuminaireFlux(&fromOld), Sorg_LuminaireFlux(&back_), 1e-4 * Sorg_LuminaireFlux(&back_));
    Sorg_Flush(&fromOld);
}

TEST_F(IesWriteTest, ZeroPlanesTakeEightLinesOf21AndOneOf13) {
    ASSERT_TRUE(Sorg_Init(&lum_));
    lum_.Lnum = 1;
    lum_.lumen = 1000;
    std::string text, error;
    ASSERT_TRUE(IES_LuminaireText(&lum_, &text, &error)) << error;
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 27u + 37u * 9u);
    std::string full;
    for (int i = 0; i < 21; ++i)
        full += "0.0  ";
    for (int p = 0; p < kIesPlanesWritten; ++p) {
        SCOPED_TRACE(p);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(lines[27 + 9 * p + k], full);
        EXPECT_EQ(lines[27 + 9 * p + 8], full.substr(0, 13 * 5));
    }
}

TEST_F(IesWriteTest, HeaderLines) {
    ASSERT_TRUE(Sorg_Init(&lum_));
    std::snprintf(lum_.model, sizeof lum_.model, "Spot 30\xa1 beam\r\nX");
    std::snprintf(lum_.Lmodel, sizeof lum_.Lmodel, "T16");
    std::snprintf(lum_.Lplug, sizeof lum_.Lplug, "G5");
    lum_.Lnum = 2;
    lum_.lumen = 5200;
    lum_.Ewatt = 58.4f;
    lum_.Ewtot = 121.5f;
    lum_.BsizeX = 160;
    lum_.BsizeY = 30;
    lum_.BsizeZ = 10;
    lum_.lsizeX = 150;
    lum_.lsizeY = 20;
    lum_.lsizeZ = 7.5f;
    std::string text, error;
    ASSERT_TRUE(IES_LuminaireText(&lum_, &text, &error)) << error;
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GT(lines.size(), 14u);
    EXPECT_EQ(lines[1], "[TEST]      Quorvel");
    EXPECT_EQ(lines[4], "[LUMINAIRE] Spot 30deg beam  X"); // no line end inside a text
    EXPECT_EQ(lines[6], "[LAMP]      T16");
    // A name that does not end with the lamp text, whole under the program's own keyword.
    EXPECT_EQ(lines[7], "[_NAME]     Spot 30deg beam  X");
    // The lamps take less than the input watts give them (58.4 W of 121.5 W for two).
    EXPECT_EQ(lines[8], "[_LAMPWATTS] 58.4");
    // The multiplier is the flux of both lamps in kilolumens; width is the luminous opening's y,
    // length its x (the body's sizes are not the opening).
    EXPECT_EQ(lines[9].rfind("[_REM]  lamps lm/lamp", 0), 0u); // user keywords start with '_'
    EXPECT_EQ(lines[10].rfind("[_REM]  ballast factor", 0), 0u);
    EXPECT_EQ(lines[12], "     2 5200.0 10.4000    181     37      1      2  0.200  1.500  0.075");
    EXPECT_EQ(lines[13], "   1.0    1.0  121.5");
}

// The maker, catalogue number and name of a luminaire go under their own keywords, taken back from
// its name: one part is the name, two the maker and the name, three the maker, the number and the
// name, more the name's own " - " parts; a last part that is the lamp text is the lamp.
TEST_F(IesWriteTest, TheNameGivesTheMakerNumberAndLuminaireLines) {
    ASSERT_TRUE(Sorg_Init(&lum_));
    const struct {
        const char *name, *lamp, *maker, *number, *luminaire;
    } cases[] = {
        {"Downlight", "LED 20W", "", "", "Downlight"},
        {"Acme - Downlight", "LED 20W", "Acme", "", "Downlight"},
        {"Acme - D-1 - Downlight", "LED 20W", "Acme", "D-1", "Downlight"},
        {"Acme - D-1 - Downlight - opal", "LED 20W", "Acme", "D-1", "Downlight - opal"},
        {"Acme - D-1 - Downlight - LED 20W", "LED 20W", "Acme", "D-1", "Downlight"},
        {"Acme - LED 20W", "LED 20W", "", "", "Acme"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CopyTextField(lum_.model, c.name, sizeof lum_.model);
        CopyTextField(lum_.Lmodel, c.lamp, sizeof lum_.Lmodel);
        std::string text, error;
        ASSERT_TRUE(IES_LuminaireText(&lum_, &text, &error)) << error;
        const std::vector<std::string> lines = linesOf(text);
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[2], std::string("[MANUFAC]   ") + c.maker);
        EXPECT_EQ(lines[3], std::string("[LUMCAT]    ") + c.number);
        EXPECT_EQ(lines[4], std::string("[LUMINAIRE] ") + c.luminaire);
        EXPECT_EQ(lines[6], std::string("[LAMP]      ") + c.lamp);
    }
}

// Every character of a name beyond ASCII (the record's names are Mac OS Roman) is written as its
// plain letter or sign: the file holds ASCII only.
TEST_F(IesWriteTest, NamesAreWrittenInPlainAscii) {
    const struct {
        const char *name, *written;
    } cases[] = {
        {"Gr\x9fn Leuchte", "Grun Leuchte"}, // u with diaeresis
        {"\x83"
         "clairage \x8e\x88",
         "Eclairage ea"}, // E acute, e acute, a grave
        {"Stra\xa7"
         "e \xae\xbf",
         "Strase Ao"},                            // sharp s, AE, o slash
        {"\xd2Lux\xd3 \xd0 \xa0", "\"Lux\" - +"}, // quotes, dash, dagger
        {"Ci\xf6", "Cia\x27"},                    // the circumflex accent: a and an apostrophe
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        const std::string field = IES_AsciiField(c.name);
        EXPECT_EQ(field, c.written);
        for (const char ch : field)
            EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    }
}

// A name that fills its field (63 characters, as the folder import cuts long names) spells the
// degree sign out as "deg" too, on the luminaire's line and under the whole name's keyword.
TEST_F(IesWriteTest, ADegreeSignInANameThatFillsItsFieldIsWrittenDeg) {
    ASSERT_TRUE(Sorg_Init(&lum_));
    const std::string name = "Quorvel sample luminaires - QS-DL-2000 - Downlight 30\xa1 beam, 20";
    ASSERT_EQ(name.size(), sizeof lum_.model - 1);
    CopyTextField(lum_.model, name.c_str(), sizeof lum_.model);
    CopyTextField(lum_.Lmodel, "LED module 2000 lm 3000 K", sizeof lum_.Lmodel);
    lum_.Lnum = 1;
    lum_.lumen = 2000;
    std::string text, error;
    ASSERT_TRUE(IES_LuminaireText(&lum_, &text, &error)) << error;
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[2], "[MANUFAC]   Quorvel sample luminaires");
    EXPECT_EQ(lines[3], "[LUMCAT]    QS-DL-2000");
    EXPECT_EQ(lines[4], "[LUMINAIRE] Downlight 30deg beam, 20");
    EXPECT_EQ(text.find("30d "), std::string::npos);
}

// An IES file written from an IES file with its keyword lines keeps the luminaire's identity: read
// back, it gives the same keywords (a keyword of a later form than 1995 as a user keyword, and
// [TEST] and [MANUFAC] added when missing), the same name, the same lamp (colour temperature and
// family from the lamp text), lamps, flux and table.
TEST_F(IesWriteTest, AnIesFileWrittenFromAnIesFileKeepsItsKeywordsNameAndLamp) {
    using K = std::vector<IesKeyword>;
    const struct {
        const char *fixture;
        K written;
    } cases[] = {
        {"compact-accented.ies", K{{"TEST", "2002-18"},
                                   {"MANUFAC", "Lumi\xc3\xa8re S.A."},
                                   {"LUMCAT", "LS-36"},
                                   {"LUMINAIRE", "Fa\xc3\xa7"
                                                 "ade r\xc3\xb6hre"},
                                   {"LAMP", "TC-L 36W/830"}}},
        {"lm63-1995-quadrant.ies", K{{"TEST", "T-100"},
                                     {"MANUFAC", "Alpha"},
                                     {"LUMCAT", "X-100"},
                                     {"LUMINAIRE", "Downlight"},
                                     {"LAMP", "1 x TC-D 26W 840 G24d-3"},
                                     {"OTHER", "first"},
                                     {"OTHER", "second"}}},
        {"lm63-2019.ies", K{{"TEST", "ABC"},
                            {"_TESTLAB", "Lab"},
                            {"_ISSUEDATE", "2020-01-01"},
                            {"MANUFAC", "Gamma"},
                            {"LUMCAT", "G-1"}}},
        {"iesna91-include.ies", K{{"TEST", "Quorvel"}, {"MANUFAC", "Beta"}, {"LAMP", "2 x QT-DE 12 R7s"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        Sorg_Flush(&lum_);
        Sorg_Flush(&back_);
        ASSERT_TRUE(Sorg_Init(&lum_));
        ASSERT_TRUE(Sorg_Init(&back_));
        std::string format, error, text;
        std::vector<IesKeyword> keywords, again;
        ASSERT_EQ(PhotFile_Load(photFixture(c.fixture).c_str(), &lum_, &format, &error, &keywords),
                  kPhotFileIES)
            << error;
        ASSERT_TRUE(IES_LuminaireText(&lum_, &text, &error, &keywords)) << error;
        const std::string path = photTempFile("identity.ies", text);
        ASSERT_EQ(PhotFile_Load(path.c_str(), &back_, &format, &error, &again), kPhotFileIES) << error;
        // The writer's own remarks on the number lines follow the keywords.
        K expected = c.written;
        expected.push_back({"_REM",
                            "lamps lm/lamp - cand.mult. - V.ang. - H.ang. - ph.type - units - width - "
                            "length - height"});
        expected.push_back({"_REM", "ballast factor - future use - input watts"});
        EXPECT_EQ(again, expected);
        EXPECT_STREQ(back_.model, lum_.model);
        EXPECT_EQ(back_.Ltcol, lum_.Ltcol);
        EXPECT_EQ(back_.Lspet, lum_.Lspet);
        EXPECT_STREQ(back_.Lmodel, lum_.Lmodel);
        EXPECT_STREQ(back_.Lplug, lum_.Lplug);
        expectSamePhotometry();
        // Written again from what was read back, the header is the same.
        std::string twice;
        ASSERT_TRUE(IES_LuminaireText(&back_, &twice, &error, &again)) << error;
        EXPECT_EQ(twice.substr(0, twice.find("TILT=")), text.substr(0, text.find("TILT=")));
    }
}

// The headless command writes an IES file's luminaire with the file's keywords: its text block read
// back names the luminaire and its lamp as the source's does.
TEST_F(IesWriteTest, TheCommandLineKeepsTheNameAndTheLampOfAnIesFile) {
    const std::string out = (photTempDir() / "cli-identity.ies").string();
    const std::string source = photFixture("lm63-1995-quadrant.ies");
    ASSERT_EQ(
        std::system(
            ("'" + std::string(QRV_CLI_PATH) + "' photometry --ies '" + out + "' '" + source + "'").c_str()),
        0);
    auto block = [](const std::string &file) {
        std::string out;
        FILE *p =
            popen(("'" + std::string(QRV_CLI_PATH) + "' photometry --text '" + file + "'").c_str(), "r");
        if (!p) return out;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p))
            if (std::strncmp(buf, "file:", 5) != 0) out += buf;
        pclose(p);
        return out;
    };
    const std::string from = block(source), back = block(out);
    for (const char *key : {"LABEL", "COLOR TEMPERATURE:", "SPECTRE", "MODEL", "SOCKET"}) {
        SCOPED_TRACE(key);
        const std::size_t a = from.find(key), b = back.find(key);
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        EXPECT_EQ(back.substr(b, back.find('\n', b) - b), from.substr(a, from.find('\n', a) - a));
    }
}

// Every luminous solid the record can hold comes back from its IES file as the same solid of the
// same size: a box, a disc, an upright cylinder, a ball-like ellipsoid and lying cylinders.
TEST_F(IesWriteTest, EveryLuminousShapeReadsBackAsTheSameSolid) {
    load("lm63-1995-quadrant.ies");
    const struct {
        const char *what;
        float size[3]; // cm, signed as the record keeps round shapes
        LuminousShape::Form form;
    } cases[] = {
        {"box 60 x 30 x 10", {60, 30, 10}, LuminousShape::kBox},
        {"disc 20 across", {-20, 20, 0}, LuminousShape::kEllipse},
        {"upright cylinder 20 across, 30 high", {0, -20, 30}, LuminousShape::kUprightCylinder},
        {"ellipsoid 20 x 10 x 40", {-20, 10, 40}, LuminousShape::kEllipsoid},
        {"cylinder 50 long along x, 20 across", {50, -20, -20}, LuminousShape::kCylinderAlongX},
        {"cylinder 50 long along y, 20 across", {-20, 50, -20}, LuminousShape::kCylinderAlongY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        lum_.lsizeX = c.size[0], lum_.lsizeY = c.size[1], lum_.lsizeZ = c.size[2];
        const LuminousShape written = Sorg_LuminousShape(c.size[0], c.size[1], c.size[2]);
        ASSERT_EQ(written.form, c.form);
        std::string text;
        roundTrip("shape.ies", &text);
        if (HasFatalFailure()) return;
        const LuminousShape read = Sorg_LuminousShape(back_.lsizeX, back_.lsizeY, back_.lsizeZ);
        EXPECT_EQ(read.form, c.form);
        EXPECT_NEAR(read.x, written.x, 0.05);
        EXPECT_NEAR(read.y, written.y, 0.05);
        EXPECT_NEAR(read.z, written.z, 0.05);
        Sorg_Flush(&back_);
    }
}

// The quadrant fixture with its keyword lines (up to TILT=NONE) and its number line replaced.
std::string quadrantWith(const std::string &header, const std::string &numberLine) {
    const std::string fixture = readAll(photFixture("lm63-1995-quadrant.ies"));
    const std::size_t tilt = fixture.find("TILT=NONE");
    const std::size_t numbers = fixture.find('\n', tilt) + 1;
    const std::size_t rest = fixture.find('\n', numbers) + 1;
    return header + "TILT=NONE\n" + numberLine + "\n" + fixture.substr(rest);
}

// A luminous size as the import gives it from each form of the width, length and height an IES
// file may give (signed for round shapes) comes back from the IES file written of it as it was,
// sign for sign: the disc (-9.8, -0, -0) came back (-9.8, 9.8, -0).
TEST_F(IesWriteTest, EveryLuminousSizeTheImportGivesReadsBackAsGiven) {
    const char *const sizes[] = {
        "0 0 0",       "-0.15 0 0",          "-0.15 0 -0.15",  "-0.15 0 0.3",   "-0.2 -0.4 0.3",
        "-0.2 -0.4 0", "-0.2 0.4 -0.1",      "-0.2 -0.4 -0.1", "0 -0.098 0",    "0 0.5 0.2",
        "0 0.5 -0.2",  "0.5 0 0.2",          "0.2 -0.3 0.4",   "0.2 -0.3 -0.4", "0.2 0.3 -0.1",
        "0.2 0.3 0.1", "0.123 0.4567 0.0125"};
    for (const char *wlh : sizes) {
        SCOPED_TRACE(wlh);
        Sorg_Flush(&lum_);
        Sorg_Flush(&back_);
        ASSERT_TRUE(Sorg_Init(&lum_));
        const std::string source =
            photTempFile("size-source.ies", quadrantWith("IESNA:LM-63-1995\n[TEST] T\n[MANUFAC] M\n",
                                                         std::string("1 1800 1.0 19 5 1 2 ") + wlh));
        std::string format, error;
        ASSERT_EQ(PhotFile_Load(source.c_str(), &lum_, &format, &error), kPhotFileIES) << error;
        std::string text;
        roundTrip("size.ies", &text);
        if (HasFatalFailure()) return;
        EXPECT_EQ(back_.lsizeX, lum_.lsizeX);
        EXPECT_EQ(back_.lsizeY, lum_.lsizeY);
        EXPECT_EQ(back_.lsizeZ, lum_.lsizeZ);
        const LuminousShape a = Sorg_LuminousShape(lum_.lsizeX, lum_.lsizeY, lum_.lsizeZ),
                            b = Sorg_LuminousShape(back_.lsizeX, back_.lsizeY, back_.lsizeZ);
        EXPECT_EQ(a.form, b.form);
    }
}

// A size no number in metres gives back exactly through the readers' single-precision arithmetic
// (no float times 100 in floats is 25.908) is written with its own digits, not cut to the
// millimetre: width, length and height alike (the file said 0.259 for a width of 25.908 cm).
TEST_F(IesWriteTest, SizesThatNoFloatGivesBackKeepTheirDigits) {
    ASSERT_TRUE(Sorg_Init(&lum_));
    const struct {
        float size[3];
        const char *line; // the end of the number line: width, length, height in metres
    } cases[] = {
        {{25.908f, 25.908f, 25.908f}, "0.25908 0.25908 0.25908"},
        {{60.96f, 30.48f, 7.62f}, "0.3048 0.6096 0.0762"},
        {{150, 20, 7.5f}, "0.200  1.500  0.075"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        lum_.lsizeX = c.size[0], lum_.lsizeY = c.size[1], lum_.lsizeZ = c.size[2];
        std::string text;
        Sorg_Flush(&back_);
        roundTrip("sizes.ies", &text);
        if (HasFatalFailure()) return;
        const std::vector<std::string> lines = linesOf(text);
        const std::size_t at = std::find(lines.begin(), lines.end(), "TILT=NONE") - lines.begin();
        ASSERT_LT(at + 1, lines.size());
        const std::string &numbers = lines[at + 1];
        EXPECT_EQ(numbers.substr(numbers.size() - std::min(numbers.size(), std::strlen(c.line))), c.line);
        const float back[3] = {back_.lsizeX, back_.lsizeY, back_.lsizeZ};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back[k], c.size[k], 2e-6 * c.size[k]) << "size " << k;
    }
}

// What the IES files this program writes say of the lamps reads back as written, from either
// writer (the export of a luminaire and the catalogue's): a luminaire without lamp text (the
// record's "-") gets no lamp text and no "- -" at the end of its name; the lumens per lamp and the
// multiplier agree for many small lamps (120 of 6.28 lm: the file said 6.3 lm a lamp and 753.6 lm in
// all), for odd fluxes and for a file of absolute photometry, so that the lamps, their flux, the
// luminaire's flux, its efficiency and its intensities come back.
TEST_F(IesWriteTest, LampTextLampsAndFluxReadBackAsWritten) {
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"a 1986 file without keywords", readAll(photFixture("lm63-1986.ies"))},
        {"120 lamps of 6.28 lm", quadrantWith("IESNA:LM-63-1995\n[TEST] T\n[MANUFAC] M\n[LUMINAIRE] Flood\n",
                                              "120 6.28 0.7536 19 5 1 2 0.2 0.3 0.05")},
        {"2 lamps of 1234.567 lm", quadrantWith("IESNA:LM-63-1995\n[TEST] T\n[LAMP] T5 49W\n",
                                                "2 1234.567 2.469134 19 5 1 2 0.2 0.3 0.05")},
        {"144 lamps, absolute photometry",
         quadrantWith("IESNA:LM-63-2002\n[TEST] T\n[MANUFAC] M\n", "144 -1 0.3 19 5 1 2 0.2 0.3 0.05")},
    };
    for (const auto &c : cases) {
        for (const bool catalogue : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (catalogue ? ", catalogue export" : ", luminaire export"));
            Sorg_Flush(&lum_);
            Sorg_Flush(&back_);
            ASSERT_TRUE(Sorg_Init(&lum_));
            ASSERT_TRUE(Sorg_Init(&back_));
            std::string format, error, text;
            ASSERT_NE(PhotFile_Load(photTempFile("lamps-source.ies", c.text).c_str(), &lum_, &format, &error),
                      kPhotFileUnknown)
                << error;
            ASSERT_TRUE(catalogue ? CatExport_IESText(&lum_, &text, &error)
                                  : IES_LuminaireText(&lum_, &text, &error))
                << error;
            ASSERT_EQ(PhotFile_Load(photTempFile("lamps.ies", text).c_str(), &back_, &format, &error),
                      kPhotFileIES)
                << error;
            EXPECT_STREQ(back_.model, lum_.model);
            EXPECT_STREQ(back_.Lmodel, lum_.Lmodel);
            EXPECT_EQ(std::string(back_.model).find(" - -"), std::string::npos) << back_.model;
            EXPECT_EQ(back_.Lnum, lum_.Lnum);
            EXPECT_EQ(back_.lumen, lum_.lumen);
            const double lamps = static_cast<double>(lum_.Lnum) * lum_.lumen;
            const double flux = Sorg_LuminaireFlux(&lum_), fluxBack = Sorg_LuminaireFlux(&back_);
            EXPECT_NEAR(fluxBack, flux, 1e-5 * flux);
            EXPECT_NEAR(fluxBack / (static_cast<double>(back_.Lnum) * back_.lumen), flux / lamps, 1e-5);
            double most = 0, mostBack = 0;
            for (int p = 0; p < kCandPlanes; ++p)
                for (int g = 0; g < kCandGammas; ++g) {
                    most = std::max<double>(most, Sorg_Row(&lum_, p)[g]);
                    mostBack = std::max<double>(mostBack, Sorg_Row(&back_, p)[g]);
                }
            EXPECT_NEAR(mostBack, most, 0.05 + 1e-5 * most);
        }
    }
}

// A long name that holds no lamp: read back, the lamp text the file gives is joined to it and the
// whole cut to what a record keeps, so that a name of 60 to 63 characters comes back as it was,
// never with the blank or the dash of the separator at its end (62 characters came back as 63,
// the last a blank).
TEST_F(IesWriteTest, LongNamesReadBackAsWritten) {
    const std::string base = "Recessed square downlight with opal diffuser, IP44, matt whiteXYZ";
    for (std::size_t length = 60; length <= 63; ++length) {
        SCOPED_TRACE(length);
        Sorg_Flush(&lum_);
        Sorg_Flush(&back_);
        load("lm63-1995-quadrant.ies");
        CopyTextField(lum_.model, base.substr(0, length).c_str(), sizeof lum_.model);
        ASSERT_EQ(std::strlen(lum_.model), length);
        std::string text;
        roundTrip("long-name.ies", &text);
        if (HasFatalFailure()) return;
        EXPECT_STREQ(back_.model, lum_.model);
        EXPECT_STREQ(back_.Lmodel, lum_.Lmodel);
    }
}

// A name that does not end with its lamp text (one numbered beside another of the same name, one
// renamed by hand) cannot be built by a reader from the standard keywords, which it joins with the
// lamp last: the whole name goes under the program's own keyword and comes back as it was. A
// name the keywords do build gets no such line, and a reader asked for fewer parts of the name
// than all builds its own from the keywords.
TEST_F(IesWriteTest, ANameTheKeywordsDoNotBuildReadsBackWhole) {
    const struct {
        const char *name, *lamp;
        bool own;
    } cases[] = {
        {"Acme - D-1 - Downlight - LED 20W_01", "LED 20W", true},
        {"Downlight", "LED 20W", true},
        {"Acme - Downlight - opal", "T5 28W", true},
        {"Acme - D-1 - Downlight - LED 20W", "LED 20W", false},
        {"Acme - D-1 - Downlight", "-", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sorg_Flush(&lum_);
        Sorg_Flush(&back_);
        load("isym1.ldt");
        CopyTextField(lum_.model, c.name, sizeof lum_.model);
        CopyTextField(lum_.Lmodel, c.lamp, sizeof lum_.Lmodel);
        std::string text;
        roundTrip("own-name.ies", &text);
        if (HasFatalFailure()) return;
        EXPECT_EQ(text.find("[_NAME]     " + std::string(c.name) + "\r\n") != std::string::npos, c.own)
            << text;
        EXPECT_STREQ(back_.model, lum_.model);
        EXPECT_STREQ(back_.Lmodel, lum_.Lmodel);
        expectSamePhotometry();
    }
    // Named without the maker, the numbered name is built from the keywords, not taken whole.
    const int naming = kNameNumber | kNameLabel | kNameLamp;
    CopyTextField(lum_.model, cases[0].name, sizeof lum_.model);
    CopyTextField(lum_.Lmodel, cases[0].lamp, sizeof lum_.Lmodel);
    std::string text;
    roundTrip("own-name.ies", &text);
    if (HasFatalFailure()) return;
    const std::string path = (photTempDir() / "own-name.ies").string();
    IesRecord rec;
    ASSERT_TRUE(IE_ReadFile(path.c_str(), &rec, -1, naming)) << PhotLastAlert.text;
    SORG named{};
    ASSERT_TRUE(Sorg_Init(&named));
    IESNA2Sorg(&rec, &named, naming);
    EXPECT_STREQ(named.model, "D-1 - Downlight - LED 20W_01 - LED 20W");
    // With every part, the whole name, which is not a name cut short.
    bool cut = true;
    IESNA2Sorg(&rec, &named, kEveryNamePart, &cut);
    EXPECT_STREQ(named.model, cases[0].name);
    EXPECT_FALSE(cut);
    Sorg_Flush(&named);
    IE_Flush(&rec);
}

// A file of the 1995 form from another program (its format line "IESNA95") with keywords the form
// does not define, [PROJECT] (a second maker text) and [OPTC] (a second lamp text): written, they
// become user keywords ([_PROJECT], [_OPTC]) that the reader takes as it takes the first, so the
// luminaire comes back with the same name, maker and lamp, and the same keywords; written again
// from what was read back, the header is the same.
TEST_F(IesWriteTest, A1995FileKeepsItsNameAndLampThroughItsOwnKeywords) {
    const std::string source = photTempFile(
        "iesna95.ies",
        quadrantWith("IESNA95\n[TEST] 9512\n[MANUFAC] ACME LIGHTING\n[LUMCAT] 251602\n[PROJECT] APEX 55\n"
                     "[LAMP] FO32T8 (EO)\n[OPTC] S,N\n[LUMINAIRE] SN-12EO\n",
                     "2 2850 5.7 19 5 1 2 0.2 0.3 0.05"));
    ASSERT_TRUE(Sorg_Init(&lum_));
    ASSERT_TRUE(Sorg_Init(&back_));
    std::string format, error, text, twice;
    std::vector<IesKeyword> keywords, again, third;
    ASSERT_EQ(PhotFile_Load(source.c_str(), &lum_, &format, &error, &keywords), kPhotFileIES) << error;
    EXPECT_EQ(std::string(lum_.model), "ACME LIGHTING, APEX 55 - 251602 - SN-12EO - FO32T8 (EO), S,N");
    EXPECT_EQ(std::string(lum_.Lmodel), "FO32T8 (EO), S,N");
    ASSERT_TRUE(IES_LuminaireText(&lum_, &text, &error, &keywords)) << error;
    ASSERT_EQ(PhotFile_Load(photTempFile("iesna95-back.ies", text).c_str(), &back_, &format, &error, &again),
              kPhotFileIES)
        << error;
    EXPECT_STREQ(back_.model, lum_.model);
    EXPECT_STREQ(back_.Lmodel, lum_.Lmodel);
    // Each keyword with its value, in its order; one the 1995 form lacks as a user keyword.
    std::vector<IesKeyword> expected = keywords;
    for (IesKeyword &k : expected)
        if (k.keyword == "PROJECT" || k.keyword == "OPTC") k.keyword = "_" + k.keyword;
    again.resize(std::min(again.size(), expected.size())); // the writer's remarks follow
    EXPECT_EQ(again, expected);
    ASSERT_TRUE(IES_LuminaireText(&back_, &twice, &error, &again)) << error;
    EXPECT_EQ(twice.substr(0, twice.find("TILT=")), text.substr(0, text.find("TILT=")));
}

TEST_F(IesWriteTest, RecordsThatCannotBeWrittenAreRefused) {
    std::string text = "kept", error;
    SORG bare{}; // no candela table
    bare.Lnum = 1;
    bare.lumen = 1000;
    EXPECT_FALSE(IES_LuminaireText(&bare, &text, &error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(Sorg_Init(&lum_));
    lum_.Lnum = 1;
    lum_.lumen = 1000;
    Sorg_Row(&lum_, 3)[10] = std::nanf("");
    error.clear();
    EXPECT_FALSE(IES_LuminaireText(&lum_, &text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(text, "kept");
}

TEST_F(IesWriteTest, AFailedWriteLeavesTheOldFile) {
    const std::string path = photTempFile("old.ies", "old contents");
    std::string error;
    SaveFile_FailNextBegin(ENOSPC);
    EXPECT_NE(IES_WriteText(path, "new contents", &error), noErr);
    SaveFile_FailNextBegin(0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(path), "old contents");
}

// ---- Goniometer mode ----

class IesGoniometerTest : public IesWriteTest {
protected:
    // nObj measuring objects of the given mini-face counts (all nxy when counts is empty), the
    // result grids laid out for them, and luminaire 1 of lamps x lumen lumens. Mini-face m of the
    // run receives light (m, 0, 0) in Lux0 and (0, m, 0) in Lux1.
    void model(int nObj, int nxy, std::vector<int> counts = {}, int lamps = 1, float lumen = 1000) {
        if (counts.empty()) counts.assign(static_cast<std::size_t>(nObj), nxy);
        ASSERT_EQ(Objt.Resize(nObj + 1), noErr);
        NObjt = nObj;
        int32_t next = 1;
        for (int o = 1; o <= nObj; ++o) {
            OBJT &ob = Objt[o];
            ob.type = kObjtMeasuring;
            ob.nxy = counts[static_cast<std::size_t>(o - 1)];
            ob.mini = next;
            ob.mend = next + std::max(ob.nxy, 1) - 1;
            next = ob.mend + 1;
        }
        NMini = next - 1;
        FaceMaskDim = 0;
        const std::size_t n = 2 * static_cast<std::size_t>(FaceMaskDim + NMini) + 1;
        Lux0.assign(n, CGDC{});
        Lux1.assign(n, CGDC{});
        Lux2.assign(n, CGDC{});
        for (int32_t m = 1; m <= NMini; ++m) {
            Lux0[static_cast<std::size_t>(FaceMaskDim + m)].r = static_cast<float>(m);
            Lux1[static_cast<std::size_t>(FaceMaskDim + m)].g = static_cast<float>(m);
        }
        ASSERT_EQ(Sorg.Resize(2), noErr);
        NSorg = 1;
        Sorg[1].Lnum = lamps;
        Sorg[1].lumen = lumen;
    }
    std::string exportText(OSErr *status, std::string *error) {
        const std::string path = (photTempDir() / "gonio.ies").string();
        std::remove(path.c_str());
        *status = IES_Export(path, error);
        return readAll(path);
    }
};

// The luminance of light (m, m, 0): what mini-face m of the model above gives.
double luminanceOf(int m) {
    return 0.30078125 * m + 0.58984375 * m;
}

TEST_F(IesGoniometerTest, PlanesOfMeasuringObjectsReadBackAsTheirCandela) {
    // Two lamps: the value written is per 1000 lumens of both, and the multiplier restores the
    // measured candela (m x L) whatever the lamp count.
    model(4, 5, {}, 2, 1500);
    OSErr status;
    std::string error;
    const std::string text = exportText(&status, &error);
    ASSERT_EQ(status, noErr) << error;
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 12u + 1 + 1 + 5);
    EXPECT_EQ(lines[12], "   0.0   45.0   90.0  135.0  180.0 ");
    EXPECT_EQ(lines[13], "   0.0   90.0  180.0  270.0  360.0 "); // closed with the first plane again
    EXPECT_EQ(lines[18], lines[14]);
    const Lm63 f = parseLm63(text);
    ASSERT_TRUE(f.ok);
    for (int o = 0; o < 4; ++o)
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(f.cd[o][j], 10.0 * luminanceOf(5 * o + j + 1), 0.02) << o << " " << j;
    IesRecord rec;
    const std::string path = (photTempDir() / "gonio.ies").string();
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, -1, 0), 1);
    EXPECT_NEAR(rec.cand[2][3] * rec.multiplier, 10.0 * luminanceOf(14), 0.02);
    IE_Flush(&rec);
}

TEST_F(IesGoniometerTest, ThirtySixObjectsTakeTheirOwnFactor) {
    struct Case {
        int objects;
        double factor;
    };
    for (const Case c : {Case{36, 98.9951}, Case{35, 10.0}}) {
        SCOPED_TRACE(c.objects);
        model(c.objects, 2);
        OSErr status;
        std::string error;
        const Lm63 f = parseLm63(exportText(&status, &error));
        ASSERT_EQ(status, noErr) << error;
        ASSERT_TRUE(f.ok);
        EXPECT_NEAR(f.cd[1][0], c.factor * luminanceOf(3), 0.01);
    }
}

TEST_F(IesGoniometerTest, SixteenMiniFacesEndEachPlaneWithAnEmptyLine) {
    model(2, 16);
    OSErr status;
    std::string error;
    const std::vector<std::string> lines = linesOf(exportText(&status, &error));
    ASSERT_EQ(status, noErr) << error;
    // Vertical angles 16 + empty line, horizontal one line, then each plane 16 values + empty line
    // (the first plane again at 360 degrees).
    ASSERT_EQ(lines.size(), 12u + 2 + 1 + 3 * 2);
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(wordsOf(lines[15]).size(), 16u);
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[20], "");
}

TEST_F(IesGoniometerTest, LongPlanesKeepEveryValue) {
    // 5000 values of 7 bytes: far beyond 32767 bytes a plane.
    model(1, 5000);
    OSErr status;
    std::string error;
    const Lm63 f = parseLm63(exportText(&status, &error));
    ASSERT_EQ(status, noErr) << error;
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.cd[0][4999], 10.0 * luminanceOf(5000), 0.01);
}

TEST_F(IesGoniometerTest, ModelsThatGiveNoSoundFileAreRefused) {
    struct Case {
        const char *what;
        int objects;
        std::vector<int> counts;
        bool luminaire;
        bool results;
    };
    const Case cases[] = {
        {"planes of different counts", 3, {5, 7, 5}, true, true},
        {"one mini-face (no angle step)", 2, {1, 1}, true, true},
        {"no luminaire", 2, {5, 5}, false, true},
        {"no results", 2, {5, 5}, true, false},
        {"no measuring object", 0, {}, true, true},
        {"37 measuring objects", 37, std::vector<int>(37, 3), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        model(c.objects, 0, c.counts);
        if (!c.luminaire) NSorg = 0;
        if (!c.results) FaceMaskDim = -1;
        OSErr status;
        std::string error;
        const std::string text = exportText(&status, &error);
        EXPECT_NE(status, noErr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(text, ""); // no file
    }
}

TEST_F(IesGoniometerTest, ASelectedLuminaireIsWrittenInsteadOfTheResults) {
    model(2, 5);
    ASSERT_EQ(Sorg.Resize(3), noErr);
    NSorg = 2;
    ASSERT_TRUE(Sorg_Init(&Sorg[2]));
    Sorg[2].Lnum = 1;
    Sorg[2].lumen = 800;
    Sorg_Row(&Sorg[2], 0)[0] = 321.0f;
    actS = {1, 2};
    OSErr status;
    std::string error;
    const Lm63 f = parseLm63(exportText(&status, &error));
    Sorg_Flush(&Sorg[2]);
    ASSERT_EQ(status, noErr) << error;
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.nV, kCandGammas);
    EXPECT_NEAR(f.cd[0][0], 321.0 * 0.8, 1e-6);
}

} // namespace
