// Tests of the start-up defaults and the 3D-view settings on fixture preferences files: missing
// keys take their own defaults, keys are matched whole (a key that is the prefix of another),
// tab lists read from the end, refused values (zero steps, out of range, too many fields), the
// templates' fixed values, the tunnel sections, the standard views; and that the shipped
// preferences hold every key read, with the value a missing key takes.
#include "shell/startdefaults.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/calcsettings.h"
#include "calc/roadglare.h"
#include "platform/localized.h"
#include "report/reportsettings.h"
#include "exchange/dxfsettings.h"
#include "input/inputsettings.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "shell/viewprefs.h"
#include "support/colour.h"
#include "support/prefs.h"
#include "support/units.h"
#include "tunnel/tdef.h"
#include "view/grid.h"
#include "view/viewsettings.h"
#include "wizards/adef.h"
#include "wizards/projecttexts.h"
#include "wizards/rdef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

class StartDefaultsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        dir_ = std::make_unique<TestDir>("startdefaults");
        ASSERT_EQ(SetPrefFolder(dir_->path().string()), noErr);
    }
    void TearDown() override {
        dir_.reset();
        ModelTest::TearDown();
    }
    // Writes the preferences file (lines joined with the line end given) and reads the defaults.
    void readWith(const std::string &lines) {
        std::ofstream(dir_->path() / kPrefFileName, std::ios::binary) << lines;
        ASSERT_EQ(Startup_ReadDefaults(), noErr);
    }
    std::unique_ptr<TestDir> dir_;
};

TEST_F(StartDefaultsTest, MissingKeysTakeTheirOwnDefaultNeverTheKeyBefore) {
    // G_visib is read just before F_colup; F_colup is missing.
    readWith("G_visib\t0\rF_coldn\t7\r");
    EXPECT_EQ(Grid, 0);
    EXPECT_EQ(Face[0].colUP, 43);
    EXPECT_EQ(Face[0].colDN, 7);
    // An empty preferences file: every default.
    readWith("");
    EXPECT_EQ(Grid, 1);
    EXPECT_STREQ(SorgDirC, "data/catalogues/");
    EXPECT_FLOAT_EQ(multLum, 1.0f);
    EXPECT_FLOAT_EQ(TDEF.pictureScale, 1.0f);
    EXPECT_EQ(RDEF.layout, 2);
    EXPECT_FLOAT_EQ(ADEF.dimX, 4000.0f);
}

TEST_F(StartDefaultsTest, RefusedValuesTakeTheDefault) {
    readWith("TUimgS\t0\n"             // a zero scale would be divided by
             "G_snap_\t0\n"            // a zero grid spacing
             "F_grhig\t0\n"            // a zero grid step
             "D_scale\t-1\n"           // a negative DXF scale
             "F_colup\t999\n"          // not a palette index
             "K_sprec\tabc\n"          // not a number
             "G_extru\t1\t2\t3\t4\n"); // more fields than targets
    EXPECT_FLOAT_EQ(TDEF.pictureScale, 1.0f);
    EXPECT_FLOAT_EQ(snap[1], 100.0f);
    EXPECT_FLOAT_EQ(snap[0], 2.0f); // the fine step is fixed
    EXPECT_EQ(Face[0].grid1, 50);
    EXPECT_FLOAT_EQ(DXFsca, 0.01f);
    EXPECT_EQ(Face[0].colUP, 43);
    EXPECT_EQ(Prec4Sorg[0], 1);
    EXPECT_FLOAT_EQ(Extr.z, 300.0f);

    readWith("TUimgS\t4\r\nC_mullm\t50\r\nF_grhig\t-40\r\n");
    EXPECT_FLOAT_EQ(TDEF.pictureScale, 0.25f); // the reciprocal of the scale
    EXPECT_FLOAT_EQ(multLum, 0.5f);
    EXPECT_EQ(Face[0].grid1, -40); // a rectangular grid's y step
}

TEST_F(StartDefaultsTest, ListsAreReadFromTheEnd) {
    readWith("G_extru\t10\t20\t300\n");
    EXPECT_FLOAT_EQ(Extr.x, 10);
    EXPECT_FLOAT_EQ(Extr.y, 20);
    EXPECT_FLOAT_EQ(Extr.z, 300);
    readWith("G_extru\t12.7\t-5\t40\n"); // each field an integer
    EXPECT_FLOAT_EQ(Extr.x, 12);
    EXPECT_FLOAT_EQ(Extr.y, -5);
    readWith("G_bound\t-500\t-400\t500\t400\n");
    EXPECT_FLOAT_EQ(GridR[0], -500);
    EXPECT_FLOAT_EQ(GridR[3], 400);

    // Nine row positions: the last number belongs to row 0, the first to row 8.
    readWith("TUrowy\t9\t8\t7\t6\t5\t4\t3\t2\t1\n");
    for (int r = 0; r < 9; ++r)
        EXPECT_FLOAT_EQ(TDEF.rows[r].y, static_cast<float>(r + 1)) << r;
    // One number: row 8; rows 0 to 7 keep 0.
    readWith("TUrowy\t7.5\nTUrowz\t2\t6\n");
    EXPECT_FLOAT_EQ(TDEF.rows[8].y, 7.5f);
    for (int r = 0; r < 8; ++r)
        EXPECT_FLOAT_EQ(TDEF.rows[r].y, 0.0f) << r;
    // Two numbers: the first to the first target (row 8), the last to the last (row 0).
    EXPECT_FLOAT_EQ(TDEF.rows[8].z, 2.0f);
    EXPECT_FLOAT_EQ(TDEF.rows[0].z, 6.0f);
    EXPECT_FLOAT_EQ(TDEF.rows[4].z, 0.0f);
    readWith("TUcoup\t0.1\t0.2\t0.3\n");
    EXPECT_FLOAT_EQ(TDEF.vaultColour.r, 0.1f);
    EXPECT_FLOAT_EQ(TDEF.vaultColour.b, 0.3f);
}

TEST_F(StartDefaultsTest, TunnelSectionsAndKeysThatArePrefixesOfOthers) {
    // The line of section 10 comes first; section 1 must still get its own line.
    readWith("TUrnf10\tTen\t4\t10\t0\t0\t000000001\n"
             "TUrnf1\tOne\t3\t1\t0\t0\t100000000\n"
             "TUrnf3\tEntry\t2\t5.5\t100\t40\t110000000\n"
             "TUrnf2\tnone\n"
             "TUrnf4\tBad\tx\t1\t2\t3\n");
    const TunnelStep &s3 = TDEF.steps[3];
    EXPECT_STREQ(s3.catalogue, "Entry");
    EXPECT_EQ(s3.row, 2);
    EXPECT_FLOAT_EQ(s3.spacing, 5.5f);
    EXPECT_FLOAT_EQ(s3.azimuth, 100.0f);
    EXPECT_FLOAT_EQ(s3.tilt, 40.0f);
    EXPECT_EQ(s3.rowOn[0], 1);
    EXPECT_EQ(s3.rowOn[1], 1);
    EXPECT_EQ(s3.rowOn[2], 0);
    EXPECT_EQ(s3.rowsUsed, 2);
    EXPECT_STREQ(TDEF.steps[1].catalogue, "One");
    EXPECT_EQ(TDEF.steps[1].row, 3);
    EXPECT_STREQ(TDEF.steps[10].catalogue, "Ten");
    EXPECT_EQ(TDEF.steps[10].rowOn[8], 1);
    // No tab: the section stays cleared.
    EXPECT_STREQ(TDEF.steps[2].catalogue, "");
    EXPECT_EQ(TDEF.steps[2].row, 1);
    EXPECT_EQ(TDEF.steps[2].rowsUsed, 0);
    // A damaged value: the section's default (the shipped value: catalogue row 1, two rows).
    EXPECT_EQ(TDEF.steps[4].row, 1);
    EXPECT_EQ(TDEF.steps[4].rowsUsed, 2);
    // The fixed values.
    EXPECT_EQ(TDEF.adrian[0][0], 255);
    EXPECT_EQ(TDEF.adrian[11][11], 255);
    EXPECT_FLOAT_EQ(TDEF.latitude, Place.latitude);
    EXPECT_FLOAT_EQ(TDEF.q0, Qo[TDEF.pavement]);
}

TEST_F(StartDefaultsTest, TunnelKeysThatWouldIndexOutsideTheirTablesAreNotTaken) {
    // Catalogue rows count from 1; the threshold zone leaves at least one transition section.
    readWith("TUrnf2\tZero\t0\t3\t0\t0\t100000000\nTUrnfN\t2\nTUinDv\t5\n");
    EXPECT_EQ(TDEF.steps[2].row, 1);
    EXPECT_STREQ(TDEF.steps[2].catalogue, "");
    EXPECT_EQ(TDEF.stepCount, 2);
    EXPECT_EQ(TDEF.thresholdSteps, 1);
    std::string why;
    EXPECT_TRUE(TunnelDef_CheckIndices(TDEF, &why)) << why;
}

TEST_F(StartDefaultsTest, TemplatesGetTheirFixedValues) {
    readWith("H_color\t-3\nS_color\t12\nL_color\t5\nL_thick\t2\nL_type_\t1\n");
    EXPECT_FLOAT_EQ(Hole[0].trsp, 0.0f); // opaque
    EXPECT_EQ(Hole[0].ownT, 1);
    EXPECT_EQ(Face[0].vertices[0], 95);
    EXPECT_EQ(Face[0].holes[0], 23);
    EXPECT_FLOAT_EQ(Face[0].ucs.XX, 1.0f);
    EXPECT_NE(Face[0].rgn, 0u);

    const SORG &s = Sorg[0];
    EXPECT_EQ(s.Bc0, 12);
    EXPECT_EQ(s.on, 1);
    EXPECT_FLOAT_EQ(s.lumen, 1000.0f);
    EXPECT_EQ(s.Lspet, 11);
    EXPECT_FLOAT_EQ(s.BsizeX, 20.0f);
    EXPECT_FLOAT_EQ(s.lsizeZ, 0.0f);
    EXPECT_EQ(s.Bmend, 1);
    for (int c = 0; c < kCandPlanes; c += 7) {
        const float *row = Sorg_Row(&s, c);
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row[0], 50.0f);
        EXPECT_FLOAT_EQ(row[180], 50.0f);
    }
    // Lines hold palette index + 1; the polyline template follows the line template.
    EXPECT_EQ(Lin_[0].col, 5);
    EXPECT_EQ(Plin[0].col, 5);
    EXPECT_EQ(Plin[0].thick, 2);
    EXPECT_EQ(Plin[0].type, 1);
    EXPECT_FLOAT_EQ(Plin[0].rx, 300.0f);

    // Read again (a second start-up, tests): the template keeps one candela table.
    const int tables = Sorg_LiveTables();
    readWith("H_color\t0\n");
    EXPECT_EQ(Sorg_LiveTables(), tables);
    EXPECT_FLOAT_EQ(Hole[0].trsp, 1.0f); // void

    // Glazing of colour c lets through the reflectance of palette entry c - 1.
    readWith("H_color\t6\nC_mullm\t80\n");
    CGDC c{};
    RGB2CGDC(&PaletR[5], &c);
    EXPECT_FLOAT_EQ(Hole[0].trsp, CGDCLuminance(c.r, c.g, c.b) * 0.8f);
}

TEST_F(StartDefaultsTest, FoldersUnitsRoadAndLayers) {
    readWith("F_sgdir\tLib:Cat:\nG_unLen\t1\nR_type_\t1\nR_drage\t60\nR_shmin\t-20\nR_dpmin\t3000\n");
    EXPECT_STREQ(SorgDirC, "Lib/Cat/");
    EXPECT_EQ(unitActive, 1);
    EXPECT_FLOAT_EQ(unit2cm, 2.54f);
    EXPECT_FLOAT_EQ(RDEF.qo, Qo[1]);
    EXPECT_EQ(RDEF.driverAge, 60);
    EXPECT_EQ(DriverAge, 60);
    EXPECT_FLOAT_EQ(RDEF.shelf, -20.0f); // each sweep starts at its minimum
    EXPECT_FLOAT_EQ(RDEF.dist, 3000.0f);
    EXPECT_EQ(NLyer, 6);
    EXPECT_STRNE(LyerName[1], "");
    EXPECT_STREQ(LyerName[6], "");
}

TEST_F(StartDefaultsTest, ViewSettingsAndStandardViews) {
    std::ofstream(dir_->path() / kPrefFileName, std::ios::binary)
        << "3_zoomv\t100\n3_rotax\t0\n3_rotay\t0\n3_rotaz\t0\n3_eye_z\t2500\n3_near_\t-50\n";
    Startup_ViewPorts(800, 600);
    EXPECT_NEAR(thePort3D3.zoom, 411.1f, 1e-3);
    EXPECT_FLOAT_EQ(thePort3D0.zoom, thePort3D3.zoom);
    EXPECT_FLOAT_EQ(thePort3D3.eyeIN.z, 2500.0f);
    EXPECT_FLOAT_EQ(thePort3D0.eyeIN.z, 2500.0f);
    EXPECT_FLOAT_EQ(ClipNear, -50.0f);
    EXPECT_FLOAT_EQ(thePort3D.near, -50.0f);
    // No rotation: the 3D view has the orientation of "Bottom".
    const Sys3D &s = thePort3D3.sys;
    const Sys3D &bottom = ViewSet[3].sys;
    for (const auto &[a, b] : {std::pair{s.XX, bottom.XX},
                               {s.YY, bottom.YY},
                               {s.ZZ, bottom.ZZ},
                               {s.XY, bottom.XY},
                               {s.ZX, bottom.ZX}})
        EXPECT_FLOAT_EQ(a, b);
    EXPECT_FLOAT_EQ(thePort3D0.sys.YY, -1.0f); // the plan looks down with north up
    EXPECT_FLOAT_EQ(thePort3D0.sys.ZZ, -1.0f);

    EXPECT_EQ(NView, 7);
    const char *names[7] = {"Top", "Sud", "West", "Bottom", "Nord", "Est", "1"};
    for (int v = 0; v < 7; ++v)
        EXPECT_STREQ(ViewName[v], names[v]);
    EXPECT_STREQ(ViewName[7], "");
    EXPECT_FLOAT_EQ(ViewSet[0].sys.ZZ, -1.0f); // "Top" looks down
    EXPECT_FLOAT_EQ(ViewSet[1].sys.ZY, -1.0f);
    EXPECT_FLOAT_EQ(ViewSet[1].zoom, thePort3D3.zoom);
    EXPECT_FLOAT_EQ(ViewSet[0].vRect.right, 0); // the standard views get the orientation only
    EXPECT_EQ(std::memcmp(&ViewSet[6], &thePort3D3, sizeof(Port3D)), 0);

    // Whatever the preferences hold, NView is 7; a zero scale is refused.
    std::ofstream(dir_->path() / kPrefFileName, std::ios::binary) << "3_zoomv\t0\n3_scale\t0\n";
    NView = 42;
    Startup_ViewPorts(800, 600);
    EXPECT_EQ(NView, 7);
    EXPECT_NEAR(thePort3D3.zoom, 411.1f, 1e-3);
    EXPECT_FLOAT_EQ(GScale, 1.0f);
}

// Values the program itself writes or uses are read back: the preferences dialog writes the
// black-and-white level as its negative ("-2": start in colour, remember level 2), and "all
// numbers" is every bit but the lowest.
TEST_F(StartDefaultsTest, ViewSettingsTheProgramWritesAreReadBack) {
    std::ofstream(dir_->path() / kPrefFileName, std::ios::binary) << "3_bwdrw\t-2\n3_enume\t2147483646\n";
    Startup_ViewPorts(800, 600);
    EXPECT_EQ(BWdrawing, -2);
    EXPECT_EQ(EnumElements, 0x7FFFFFFE);
    std::ofstream(dir_->path() / kPrefFileName, std::ios::binary) << "3_bwdrw\t2\n3_enume\t1\n";
    Startup_ViewPorts(800, 600);
    EXPECT_EQ(BWdrawing, 2);
    EXPECT_EQ(EnumElements, 1);
    std::ofstream(dir_->path() / kPrefFileName, std::ios::binary) << "3_bwdrw\t-3\n3_enume\t-1\n";
    Startup_ViewPorts(800, 600);
    EXPECT_EQ(BWdrawing, 0); // not a level: the default
    EXPECT_EQ(EnumElements, 0);
}

TEST(PrefParse, NumbersAsThePreferencesReadThem) {
    const struct {
        const char *text;
        bool isInt;
        long long i;
        bool isNum;
        double d;
    } cases[] = {
        {"12", true, 12, true, 12},     {" \t-7", true, -7, true, -7},
        {"12.7", true, 12, true, 12.7}, {"2,5", true, 2, true, 2.5},
        {"+3", true, 3, true, 3},       {"", false, 0, false, 0},
        {"abc", false, 0, false, 0},    {"-", false, 0, false, 0},
        {"1e3", true, 1, true, 1000},   {"inf", false, 0, false, 0},
        {"nan", false, 0, false, 0},    {"99999999999999", true, 1LL << 40, true, 99999999999999.0},
    };
    for (const auto &c : cases) {
        const auto i = PrefParseInt(c.text);
        const auto d = PrefParseNumber(c.text);
        EXPECT_EQ(i.has_value(), c.isInt) << c.text;
        if (i && c.isInt) {
            EXPECT_EQ(*i, c.i) << c.text;
        }
        EXPECT_EQ(d.has_value(), c.isNum) << c.text;
        if (d && c.isNum) {
            EXPECT_DOUBLE_EQ(*d, c.d) << c.text;
        }
    }
}

// The shipped preferences hold every key that start-up reads, once, with the value a missing key
// takes; and every default is a value the reader accepts.
TEST(ShippedPreferences, HoldEveryKeyReadWithItsDefault) {
    std::ifstream in(std::string(QRV_SOURCE_DIR) + "/resources/QRVLpref.txt", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find('\r'), std::string::npos); // LF line ends
    std::map<std::string, std::string> shipped;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        EXPECT_TRUE(shipped.emplace(line.substr(0, tab), line.substr(tab + 1)).second)
            << "repeated: " << line;
    }
    auto keys = StartupPrefDefaults();
    const auto view = ViewPrefDefaults();
    keys.insert(keys.end(), view.begin(), view.end());
    for (const auto &[key, value] : keys) {
        const auto it = shipped.find(key);
        if (it == shipped.end()) {
            ADD_FAILURE() << "missing from the shipped preferences: " << key << "\t" << value;
            continue;
        }
        EXPECT_EQ(it->second, value) << key;
    }
    for (const std::vector<PrefKey> *table : {&StartupPrefKeys(), &ViewPrefKeys()})
        for (const PrefKey &k : *table)
            EXPECT_TRUE(PrefApply(k, k.fallback)) << "a default the reader refuses: " << k.key;
}

} // namespace

namespace {

// Reports start in the language of the program's strings, with no designer named: a report
// written before the report options were opened is neither Italian in an English program nor
// signed with the name of its folder.
TEST_F(StartDefaultsTest, ReportsStartInTheProgramsLanguageWithoutADesigner) {
    for (const platform::Language language : {platform::Language::English, platform::Language::Italian}) {
        platform::setLanguage(language);
        readWith("");
        EXPECT_EQ(expLanguage, language == platform::Language::Italian ? 1 : 0);
    }
    platform::resetLocalizedStrings();
    EXPECT_STREQ(Agent, "");
}

// The wizards' face template comes back from the preferences whatever was left in it.
TEST_F(StartDefaultsTest, TheFaceTemplateIsReadAgainFromThePreferences) {
    readWith("F_colup\t12\rF_lanen\t4\rF_qo___\t0.09\r");
    Face[0].user = 16;
    Face[0].laneN = 3;
    Face[0].qo = 0.05f;
    Face[0].colUP = 200;
    Face[0].grid1 = -7;
    Startup_ReadFaceTemplate();
    EXPECT_EQ(Face[0].user, 0);
    EXPECT_EQ(Face[0].laneN, 4);
    EXPECT_FLOAT_EQ(Face[0].qo, 0.09f);
    EXPECT_EQ(Face[0].colUP, 12);
    EXPECT_EQ(Face[0].grid1, 50);
}

} // namespace
