// Element rows as text: the cells of each kind, the shortening of names, the luminaire labels and
// the rows of mirrored copies, the numbering of polylines after lines, the RTF form with escaped
// names, and the limit of the caller's text.
#include "report/elemrows.h"

#include "report_fixture.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "elementi/objects.h"

#include "platform/localized.h"
#include "report/reportsettings.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

class ElementRowsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        ElementRows_Reset();
        multLum = 1.0f;
        for (RGBColor &c : PaletR)
            c = RGBColor{65535, 65535, 65535};
    }
    static std::string row(int32_t kind, int32_t index, int32_t rtf = 0) {
        std::string text;
        Element2String(kind, index, text, rtf, 0);
        return text;
    }
    int32_t lamp(const char *model, float free1) {
        const int32_t s = MakeSorg(0);
        SORG &r = Sorg[s];
        std::strncpy(r.model, model, sizeof r.model - 1);
        std::strcpy(r.Lmodel, "T5");
        std::strcpy(r.Lplug, "G5");
        r.on = 1;
        r.vis = 1;
        r.Lnum = 2;
        r.Lspet = 3;
        r.lumen = 1200;
        r.Ltcol = 4000;
        r.Ewatt = 28;
        r.Ewtot = 62;
        r.manut = 0.8f;
        r.free1 = free1;
        r.Bucs = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 500, 0, 300};
        return s;
    }
};

TEST_F(ElementRowsTest, FaceRowsTellUseAreaColoursAndGrid) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].grid0 = 100;
    Face[f].grid1 = -50;
    EXPECT_EQ(row(1, f), "1\tFloors\tReflecting surface\t1.0\twhite 100%\t100x50");
    Face[f].colDN = 255;
    PaletR[255] = RGBColor{0, 0, 0};
    Face[f].grid1 = 25;
    EXPECT_EQ(row(1, f), "1\tFloors\tReflecting surface\t1.0\twhite 100% - black 0%\t100");
    Face[f].grid1 = 0; // a square grid whose second step is unset
    EXPECT_EQ(row(1, f), "1\tFloors\tReflecting surface\t1.0\twhite 100% - black 0%\t100");
    Face[f].user = 8;
    EXPECT_EQ(row(1, f), "1\tFloors\tRoad (table 1)\t1.0\t-\t100");
}

TEST_F(ElementRowsTest, HoleRowsByTheirKindOfOpening) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t h = MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    EXPECT_EQ(row(2, h), "1\tFace\t1\tOpen\t-\t-\t");
    Hole[h].col = -1;
    EXPECT_EQ(row(2, h), "1\tFace\t1\tOpaque\twhite 100%\t-\t");
    Hole[h].col = 1;
    Hole[h].thic = 0.6f;
    Hole[h].trsp = 0.85f;
    Hole[h].exco = 2.5f;
    EXPECT_EQ(row(2, h), "1\tFace\t1\t0.60\twhite 85%\t2.5\t");
}

TEST_F(ElementRowsTest, LuminaireRowsShortenNamesAndLabelTheirModels) {
    const int32_t a = lamp("Downlight", -1);
    EXPECT_EQ(
        row(3, a),
        "1A\tDownlight\t2\tcompact fluorescent\tT5\tG5\t28\t1200\t4000\t62\t80\t500, 0\t1\t500,0,-100\t0,0");
    // Aimed straight down is a tilt of 0, as in the luminaire dialog.
    // 35 characters whole, 36 cut to 34 and "..."; a lamp text of 10 whole, 11 cut to 9 and "...".
    std::strcpy(Sorg[a].model, "12345678901234567890123456789012345");
    std::strcpy(Sorg[a].Lmodel, "ABCDEFGHIJ");
    std::strcpy(Sorg[a].Lplug, "ABCDEFGHIJK");
    Sorg[a].Ltcol = 0;
    Sorg[a].on = 0;
    std::string t = row(3, a);
    EXPECT_NE(t.find("\t12345678901234567890123456789012345 (off)\t"), std::string::npos) << t;
    EXPECT_NE(t.find("\tABCDEFGHIJ\tABCDEFGHI...\t"), std::string::npos) << t;
    EXPECT_NE(t.find("\tRGB\t"), std::string::npos) << t;
    std::strcpy(Sorg[a].model, "123456789012345678901234567890123456");
    t = row(3, a);
    EXPECT_NE(t.find("\t1234567890123456789012345678901234... (off)\t"), std::string::npos) << t;
}

TEST_F(ElementRowsTest, MirroredRowsTakeTheLastLabel) {
    EXPECT_EQ(row(3, -1).substr(0, 2), "x\t"); // before any luminaire row
    lamp("A", -1);
    lamp("B", -2);
    const int32_t third = lamp("B", 2);
    Sorg[0] = Sorg[third];
    EXPECT_EQ(row(3, third).substr(0, 3), "3B\t");
    EXPECT_EQ(row(3, -1).substr(0, 4), "3Bx\t");
    EXPECT_EQ(row(3, -2).substr(0, 4), "3By\t");
    EXPECT_EQ(row(3, -3).substr(0, 4), "3Bo\t");
}

TEST_F(ElementRowsTest, AzimuthOfATiltedLuminaireAndTheTurnToZero) {
    const int32_t a = lamp("A", -1);
    // Z axis 30 degrees from +Z towards -y: azimuth 270, tilt 150 from straight down.
    Sorg[a].Bucs.ZX = 0;
    Sorg[a].Bucs.ZY = -0.5f;
    Sorg[a].Bucs.ZZ = 0.8660254f;
    std::string t = row(3, a);
    EXPECT_EQ(t.substr(t.rfind('\t') + 1), "270,150");
    // An azimuth of 359.6 degrees is written 0.
    Sorg[a].Bucs.ZX = 0.5f * std::cos(-0.4f * 3.14159265f / 180);
    Sorg[a].Bucs.ZY = 0.5f * std::sin(-0.4f * 3.14159265f / 180);
    t = row(3, a);
    EXPECT_EQ(t.substr(t.rfind('\t') + 1), "0,150");
}

TEST_F(ElementRowsTest, LinesAndPolylinesEndTheirRowsAndNumberOnAfterTheLines) {
    for (int k = 0; k < 5; ++k)
        MakeLine(Pt(0, 0, float(k)), Pt(300, 400, float(k)));
    Lin_[1].col = -3;
    Lin_[1].thick = 2;
    EXPECT_EQ(row(6, 1), "1\tFloors\t3\t2\t5.00\r");
    EXPECT_EQ(row(6, 1, 1), "1\\tab Floors\\tab 3\\tab 2\\tab 5.00\\par\r");
    MakePlin({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0)});
    MakePlin({Pt(7, 7, 7)});
    EXPECT_EQ(row(7, 1), "6\tFloors\t0\t0\t2.00\r");
    EXPECT_EQ(row(7, 2), "7\tFloors\t0\t0\t0.00\r");
}

TEST_F(ElementRowsTest, RtfRowsEscapeNamesAndTheLimitIsKept) {
    const int32_t a = lamp("", -1);
    std::strcpy(Sorg[a].model, "Spot {A}\\ \x8E"); // Mac OS Roman e acute
    EXPECT_EQ(row(3, a, 1).rfind("1A\\tab Spot \\{A\\}\\\\ \\u233?\\tab 2\\tab compact fluor", 0), 0u);
    // Other kinds write nothing; a full text is left alone.
    EXPECT_EQ(row(5, 1), "");
    EXPECT_EQ(row(8, 1), "");
    std::string full(32001, 'x');
    EXPECT_EQ(Element2String(3, a, full, 0, 0), 1);
    EXPECT_EQ(full.size(), 32001u);
}

// Every kind of object the program builds is named in the object list by its kind in the object
// type table, in the report's language whatever the language the program speaks: the room
// wizard's barrel vault (type 7) read "sphere", its dome (type 16) had no name.
TEST_F(ElementRowsTest, ObjectsAreNamedByTheirKindInEachReportLanguage) {
    const struct {
        int32_t type;
        const char *english, *italian;
    } kinds[] = {
        {kObjtFree, "free form", "forma libera"},
        {kObjtTable, "table", "tavolo"},
        {kObjtChair, "chair", "sedia"},
        {kObjtBox, "box", "scatola"},
        {kObjtBed, "bed", "letto"},
        {kObjtArmchair, "armchair", "poltrona"},
        {kObjtSphere, "sphere", "sfera"},
        {kObjtBarrel, "barrel vault", "volta a botte"},
        {kObjtCone, "cone frustum", "tronco di cono"},
        {kObjtAnnulus, "annulus sector", "settore di corona"},
        {kObjtCross, "cross vault", "volta a crociera"},
        {kObjtCross2, "cross vault, second form", "volta a crociera, seconda forma"},
        {kObjtQuadric, "quadric", "quadrica"},
        {kObjtFreeMesh, "free mesh", "maglia libera"},
        {kObjtDish, "dish", "scodella"},
        {kObjtPendentive, "pendentive", "vela"},
        {kObjtDome, "dome", "cupola"},
        {kObjtMeasuring, "photometric measuring object", "oggetto di misura fotometrica"},
    };
    for (const auto &k : kinds)
        MakeObjt(0, 0, k.type);
    // The type cell: the fourth of the row.
    const auto typeCell = [](int32_t object, int32_t language) {
        std::string text;
        Element2String(4, object, text, 0, language);
        std::size_t at = 0;
        for (int cell = 0; cell < 3; ++cell)
            at = text.find('\t', at) + 1;
        return text.substr(at, text.find('\t', at) - at);
    };
    for (const platform::Language program : {platform::Language::English, platform::Language::Italian}) {
        platform::setLanguage(program);
        int32_t object = 0;
        for (const auto &k : kinds) {
            SCOPED_TRACE(k.english);
            ++object;
            ASSERT_EQ(Objt[object].type, k.type);
            EXPECT_EQ(typeCell(object, 0), k.english);
            EXPECT_EQ(typeCell(object, 1), k.italian);
        }
    }
}

// A layer the user never renamed is named in the report as the program names it when it speaks
// the report's language, whichever language the program speaks now: an English program's report
// in Italian says "Pavimenti" where the Italian program's layer list says it.
TEST_F(ElementRowsTest, DefaultLayersReadInEachReportLanguageAsTheProgramNamesThem) {
    const auto programLanguage = [](int32_t l) {
        return l == 1 ? platform::Language::Italian : platform::Language::English;
    };
    const std::vector<int32_t> languages = ReportLanguagesShipped();
    ASSERT_EQ(languages, (std::vector<int32_t>{0, 1}));
    for (const int32_t report : languages) {
        // The names the program gives its six layers in the report's language.
        platform::setLanguage(programLanguage(report));
        Layers_Reset();
        std::vector<std::string> expected;
        for (int32_t n = 0; n < 6; ++n)
            expected.emplace_back(LyerName[n]);
        for (const int32_t program : languages) {
            platform::setLanguage(programLanguage(program));
            Layers_Reset();
            for (int32_t n = 0; n < 6; ++n)
                EXPECT_EQ(ReportLayerName(n, report), expected[static_cast<std::size_t>(n)])
                    << "layer " << n << ", report language " << report << ", program language " << program;
        }
    }
    // A layer the user renamed keeps its name in every report language.
    platform::setLanguage(platform::Language::English);
    Layers_Reset();
    std::strcpy(LyerName[2], "Soffitto sala");
    for (const int32_t report : languages)
        EXPECT_EQ(ReportLayerName(2, report), "Soffitto sala");
}

} // namespace

namespace {

// The report's texts in every shipped strings table: a text that opens with an empty cell (a label
// in the second column) closes its last cell with '@' too, so that the figure written after it
// lands in a cell of its own ("Total" TAB "248", never "Total248"); and each text has as many cells
// in every report language and every table as in the English one.
TEST(ReportTexts, EveryTextClosesTheCellItOpensAndHasTheCellsOfTheOtherLanguages) {
    const auto cells = [](const std::string &text) { return std::count(text.begin(), text.end(), '@'); };
    std::map<std::string, long> english; // the cell separators of "ExpoL0N<k>" by "N<k>"
    for (const char *name : {"en.strings", "it.strings"}) {
        std::ifstream in(std::string(QRV_SOURCE_DIR) + "/resources/strings/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto &[key, text] : platform::parseStringsTable(content)) {
            if (key.rfind("ExpoL", 0) != 0 || key.find('N') == std::string::npos) continue;
            SCOPED_TRACE(std::string(name) + " " + key + " = " + text);
            if (!text.empty() && text.front() == '@') {
                EXPECT_EQ(text.back(), '@');
            }
            const std::string number = key.substr(key.find('N'));
            if (key.rfind("ExpoL0N", 0) == 0 && std::string(name) == "en.strings")
                english[number] = cells(text);
        }
        for (const auto &[key, text] : platform::parseStringsTable(content)) {
            if (key.rfind("ExpoL", 0) != 0 || key.find('N') == std::string::npos) continue;
            const auto it = english.find(key.substr(key.find('N')));
            if (it != english.end()) {
                EXPECT_EQ(cells(text), it->second) << name << " " << key << " = " << text;
            }
        }
    }
    EXPECT_GT(english.size(), 50u);
}

} // namespace
