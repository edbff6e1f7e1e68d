// The tunnel report: the plain text of a fixture tunnel against its golden file, the luminaire
// letters, the RTF form (styles, escaping, headings one level lower), a report longer than the old
// 32,000-byte copy buffer, an accented city on the clipboard, a damaged definition, and the
// printed pages in a PDF with the page range the print dialog gives.
#include "tunnel/tunnelreport.h"

#include "../persist/servfile_fixture.h"
#include "../support/test_tempdir.h"

#include "platform/clipboard.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/print.h"
#include "report/reportsettings.h"
#include "report/rtf.h"
#include "shell/globals.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "tunnel/tunnelreportprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fills one section in a single call. The row numbers in `rows` count from zero, and an empty list
// gives a section with no row switched on and rowsUsed 0. uo, ul and azimuth are the same for each
// section, so tests can rely on 45%, 72.5% and 15.
void setStep(TunnelStep &s, const char *catalogue, int16_t row, std::initializer_list<int> rows,
             float spacing, float lReq, float xEnd) {
    CopyTextField(s.catalogue, catalogue, sizeof s.catalogue);
    s.row = row;
    std::fill(std::begin(s.rowOn), std::end(s.rowOn), int16_t{0});
    // Each number indexes rowOn unchecked, so callers must stay inside the array. A number given
    // twice would set one flag but count twice in rowsUsed.
    for (int r : rows)
        s.rowOn[r] = 1;
    s.rowsUsed = static_cast<int16_t>(rows.size());
    s.spacing = spacing;
    s.lReq = lReq;
    // Calculated luminance is 5% above the required one, so the two columns differ in a printed
    // row: 40 required gives 42 calculated.
    s.lCalc = lReq * 1.05f;
    s.uo = 0.45f;
    s.ul = 0.725f;
    s.xEnd = xEnd;
    s.azimuth = 15;
}

// A two-lane vaulted tunnel with three reinforcement sections: section 2 uses the permanent
// lighting's luminaire, section 3 another one.
TunnelDef fixtureTunnel() {
    // The startup values come first, so that fields not set below still hold defined contents and
    // the golden text stays repeatable.
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    t.roadCondition = 1;
    t.tunnelType = 0;
    t.standard = 1;
    t.pavement = 1;
    t.direction = 1;
    t.visibility = 2;
    t.lightingSystem = 2;
    t.latitude = 45.5f;
    t.qc = 0.6f;
    t.q0 = 0.07f;
    t.uoRequired = 0.4f;
    t.ulRequired = 0.6f;
    t.gradient = 0.02f;
    t.stoppingDistance = 145.25f;
    t.speed = 100;
    t.transitionLength = 123.456f;
    t.vaultColour = {0.5f, 0.5f, 0.5f};
    t.wallColour = {0.7f, 0.7f, 0.7f};
    // Above one thousand and with a fraction, so that the thousands separator and the decimals
    // both show up in the reports.
    t.length = 1250.5f;
    t.width = 10.5f;
    t.height = 7;
    t.whiteWallHeight = 3;
    t.walkLeft = 1;
    t.walkRight = 1.25f;
    t.lanes = 2;
    t.laneWidth = 3.75f;
    t.emergencyRight = 0.5f;
    t.minSpacing = 2;
    t.rows[0] = {0, 4.5f, 6};
    t.rows[1] = {0, -4.5f, 6};
    t.rows[2] = {0, 0, 6.5f};
    t.maintenance = 0.8f;
    t.permanentLayout = 1;
    t.reinfOffsetX = 1.5f;
    // Counts the reinforcement sections only. steps[0] is the permanent lighting, so three
    // sections fill steps[0] to steps[3].
    t.stepCount = 3;
    t.thresholdSteps = 1;
    t.transitionExponent = 2;
    t.firstStepExponent = 1;
    setStep(t.steps[0], "cat.srg", 1, {0, 1}, 12, 4, 0);
    setStep(t.steps[1], "cat.srg", 2, {0, 1, 2}, 6, 40, 250.5f);
    // No rows at all: the report has to cope with a section whose rowsUsed is 0.
    setStep(t.steps[2], "cat.srg", 1, {}, 4, 80, 180);
    setStep(t.steps[3], "other.srg", 1, {2}, 2, 150, 120.25f);
    t.adrian[0][0] = 0;
    t.adrian[0][1] = 1;
    t.adrian[3][4] = 4;
    t.adrian[11][8] = 6;
    t.lth = 150;
    t.lin = 4;
    t.ltrEnd = 8;
    t.lseq = 123.4f;
    t.latm = 45;
    t.lws = 12.3f;
    t.lv = 180.75f;
    t.keepQ0 = 1;
    t.keepQc = 1;
    return t;
}

// Luminaires named after their catalogue and row.
bool loadByName(int32_t s, SORG *into) {
    // Reads the global TDEF, so a test that changes a catalogue or row sees it in the next report.
    // Section 3 of the fixture becomes "other.srg row 1". Only the model is written, and the load
    // always succeeds.
    const TunnelStep &st = TDEF.steps[s];
    std::snprintf(into->model, sizeof into->model, "%s row %d", st.catalogue, st.row);
    return true;
}

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that can't
// be opened reads as an empty string, which then fails against the report text.
std::string readText(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Installs the fixture tunnel in the global TDEF before each test and sets the program language,
// the report language and multLum to known values. Tests may alter TDEF freely, since the next
// SetUp replaces it whole.
class TunnelReportTest : public ServFileTest {
protected:
    void SetUp() override {
        ServFileTest::SetUp();
        platform::setLanguage(platform::Language::English);
        expLanguage = 0;
        // multLum is a global that outlives the test, so its value is kept here and put back in
        // TearDown.
        keptMultLum = multLum;
        multLum = 1.0f;
        TDEF = fixtureTunnel();
    }
    void TearDown() override {
        multLum = keptMultLum;
        platform::resetLocalizedStrings();
        ServFileTest::TearDown();
    }
    // The UTF-8 form of the report, with newline line ends; Tunnel_Copy with a first argument of 0
    // gives carriage returns instead. EXPECT is used because ASSERT can't stand in a function that
    // returns a value.
    static std::string plain() {
        std::string text;
        EXPECT_EQ(Tunnel_CopyUtf8(&text, loadByName), 0);
        return text;
    }
    // The first argument of 1 selects RTF. The reported length must agree with the string each
    // time, so every test that calls this checks it too.
    static std::string rtf() {
        std::string text;
        uint32_t length = 0;
        EXPECT_EQ(Tunnel_Copy(1, &text, &length, loadByName), 0);
        EXPECT_EQ(length, text.size());
        return text;
    }
    float keptMultLum = 1;
};

TEST_F(TunnelReportTest, PlainTextMatchesTheGoldenReport) {
    const std::filesystem::path golden =
        std::filesystem::path(QRV_TEST_DATA_DIR) / "tunnel" / "report_en.txt";
    const std::string text = plain();
    // With QRV_WRITE_GOLDEN set, the report overwrites the golden file and is then compared with
    // what was just written. Such a run proves nothing about the contents, so look at the changed
    // file before keeping it. The temporary stream closes at the end of the statement, before
    // readText opens the file.
    if (std::getenv("QRV_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, readText(golden));
}

// The dialog's Copy and the text file speak the program's language from the title on, whatever
// report language was chosen last; inside the project report the title follows the report.
TEST_F(TunnelReportTest, TheCopiedReportIsInTheProgramsLanguage) {
    for (const auto language : {platform::Language::English, platform::Language::Italian}) {
        platform::setLanguage(language);
        const bool italian = language == platform::Language::Italian;
        for (const int32_t report : {0, 1}) {
            expLanguage = report;
            const std::string text = plain();
            // rfind with position 0 can match only at the start, so this checks that the text
            // begins with the title. With the program in English and expLanguage 1, the plain text
            // still starts "Tunnel lighting" while the RTF below carries the Italian title.
            EXPECT_EQ(text.rfind(italian ? "Illuminazione della galleria\n" : "Tunnel lighting\n", 0), 0u)
                << text.substr(0, 40);
            EXPECT_NE(rtf().find(report == 1 ? "Illuminazione della galleria" : "Tunnel lighting"),
                      std::string::npos);
        }
    }
}

TEST_F(TunnelReportTest, PlainTextHasNoRtfAndEndsEveryLineWithACarriageReturn) {
    std::string text;
    uint32_t length = 0;
    ASSERT_EQ(Tunnel_Copy(0, &text, &length, loadByName), 0);
    EXPECT_EQ(length, text.size());
    // Besides the RTF characters this excludes the newline, so the carriage return is the only
    // line end left.
    EXPECT_EQ(text.find_first_of("\\{}\n"), std::string::npos);
    // Must stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\r');
    // The last line is the last section's row.
    const std::size_t previous = text.rfind('\r', text.size() - 2);
    // The search began before the final carriage return, so `previous` is the end of the line
    // before the last one, and the last line starts one character later.
    EXPECT_EQ(text.compare(previous + 1, 6, "Reinf."), 0) << text.substr(previous + 1);
}

TEST_F(TunnelReportTest, SectionsSharingALuminaireShareItsLetter) {
    // Sections 2 and 5 use section 1's luminaire; section 3 its own, section 4 the permanent one.
    TDEF.stepCount = 5;
    setStep(TDEF.steps[0], "p.srg", 1, {0}, 10, 4, 0);
    setStep(TDEF.steps[1], "a.srg", 3, {0}, 10, 10, 50);
    setStep(TDEF.steps[2], "a.srg", 3, {0}, 10, 20, 40);
    setStep(TDEF.steps[3], "a.srg", 4, {0}, 10, 30, 30);
    setStep(TDEF.steps[4], "p.srg", 1, {0}, 10, 40, 20);
    setStep(TDEF.steps[5], "a.srg", 3, {0}, 10, 50, 10);
    TunnelLetters table{};
    FillUniqueSorg(table);
    // `first` is the raw first byte of a table entry. The first section to use a luminaire holds
    // its letter; a later one holds the index of that first section. Section 5 holds 1, and entry
    // 1 holds 'B', so its letter is B. Section 4 holds 0, which is a real reference to the
    // permanent lighting and not an empty entry.
    const struct {
        int section;
        char first;
        char letter;
    } cases[] = {{0, 'A', 'A'}, {1, 'B', 'B'}, {2, 1, 'B'}, {3, 'C', 'C'}, {4, 0, 'A'}, {5, 1, 'B'}};
    for (const auto &c : cases) {
        EXPECT_EQ(table[c.section][0], c.first) << c.section;
        EXPECT_EQ(table[c.section][1], 0) << c.section;
        EXPECT_EQ(TunnelSectionLetter(table, c.section), c.letter) << c.section;
    }
    // The installed list names each letter once.
    const std::string text = plain();
    for (const char *line :
         {"Installed luminaires type A\tp.srg row 1\n", "Installed luminaires type B\ta.srg row 3\n",
          "Installed luminaires type C\ta.srg row 4\n"}) {
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        // Searching again just past the first hit shows that sections sharing a luminaire don't
        // list it twice.
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("Installed luminaires type D"), std::string::npos);
}

TEST_F(TunnelReportTest, OnlyThePermanentLighting) {
    // The fixture's three sections stay filled in; only the count hides them. other.srg in
    // steps[3] must therefore not earn a letter B.
    TDEF.stepCount = 0;
    const std::string text = plain();
    EXPECT_NE(text.find("Installed luminaires type A\tcat.srg row 1\n"), std::string::npos);
    EXPECT_EQ(text.find("type B"), std::string::npos);
    EXPECT_NE(text.find("\nPerman.\t"), std::string::npos);
    EXPECT_EQ(text.find("\nReinf."), std::string::npos);
}

TEST_F(TunnelReportTest, CommaLocaleKeepsThePointWhereTheFormatDoes) {
    decimalPoint = ',';
    thousandSeparator = '.';
    const std::string text = plain();
    EXPECT_NE(text.find("Total length of the tunnel [m]\t1.250,50\n"), std::string::npos);
    // Maintenance keeps the point even in a comma locale, while the percentages in the section
    // rows below take the comma.
    EXPECT_NE(text.find("Luminaire maintenance\t80.0%\n"), std::string::npos);
    EXPECT_NE(text.find("Reinforcement X offset\t1,50m\n"), std::string::npos);
    // The tail of section 1's row: azimuth 15, spacing 6, required 40, calculated 42, then 0.45
    // and 0.725 as percentages.
    EXPECT_NE(text.find("\t15,0\t6,0\t40,0\t42,0\t45,0%\t72,5%\n"), std::string::npos) << text;
}

TEST_F(TunnelReportTest, RtfUsesTheReportStylesAndEscapesTexts) {
    RTFStyles_Reset();
    // Short recognisable styles: the title is expected in 2, the headings in 3 and the section
    // table's header in 21.
    rtfS[2] = "\\s2 ";
    rtfS[3] = "\\s3 ";
    rtfS[4] = "\\s4 ";
    rtfS[20] = "\\s20 ";
    rtfS[21] = "\\s21 ";
    // Holds each of the three characters that RTF reserves, so each must come out with a backslash
    // before it.
    std::snprintf(TDEF.steps[3].catalogue, sizeof TDEF.steps[3].catalogue, "{odd}\\name");
    const std::string text = rtf();
    EXPECT_EQ(text.compare(0, 21, "\\pard\\plain \\s2 Tunne"), 0) << text.substr(0, 40);
    EXPECT_NE(text.find("\\pard\\plain \\s3 GEOMETRY\\par\r"), std::string::npos);
    EXPECT_NE(text.find("\\pard\\plain \\s21 {\\ul Section"), std::string::npos);
    EXPECT_NE(text.find("\\{odd\\}\\\\name row 1"), std::string::npos);
    EXPECT_EQ(text.find("{odd}"), std::string::npos);
    // Walks the RTF as a reader would. A backslash skips the character after it, so escaped braces
    // don't count. A closing brace without an opener fails at once, and the depth must be back at
    // 0 at the end.
    int depth = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\\') {
            ++k;
            continue;
        }
        depth += text[k] == '{' ? 1 : text[k] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    // Text beyond ASCII has to be escaped in RTF. The cast matters where char is signed: a high
    // byte would be negative there and pass as less than 128.
    EXPECT_TRUE(
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }));

    // With this option each level moves down by one: the title goes from style 2 to 3 and GEOMETRY
    // from 3 to 4.
    FilterExpo[kExpoLowerHeadings] = 1;
    const std::string lower = rtf();
    EXPECT_EQ(lower.compare(0, 16, "\\pard\\plain \\s3 "), 0);
    EXPECT_NE(lower.find("\\pard\\plain \\s4 GEOMETRY\\par\r"), std::string::npos);
}

TEST_F(TunnelReportTest, ReportLongerThanTheOldCopyBufferIsWhole) {
    // A template whose styles carry long control-word lists makes a long report.
    RTFStyles_Reset();
    // 6,004 characters for each use, so six paragraphs in styles 20 or 21 already pass 32,000.
    const std::string longStyle = "\\s20" + std::string(6000, ' ');
    rtfS[20] = longStyle;
    rtfS[21] = longStyle;
    const std::string text = rtf();
    EXPECT_GT(text.size(), 32000u);
    EXPECT_NE(text.rfind("\\pard\\plain \\par\r"), std::string::npos);
    // The last section's row, near the end of the report, would be missing if the text had been
    // cut.
    EXPECT_NE(text.find("Reinf. 3\\tab 120.25"), std::string::npos);
}

TEST_F(TunnelReportTest, AccentedCityReachesTheClipboardAsUtf8) {
    // City i of the places file (record i + 1) is place index i + 2; "Forlì" is the second city.
    writeFile("data/places.txt",
              simpleRecord("Default", 41.9, 100.0) + simpleRecord(Utf8ToMacRoman("Forlì"), 44.2, 100.0));
    TDEF.placeIndex = 3;
    std::string mac;
    uint32_t length = 0;
    ASSERT_EQ(Tunnel_Copy(0, &mac, &length, loadByName), 0);
    EXPECT_EQ(length, mac.size());
    // Tunnel_Copy gives Mac Roman, one byte a character: A1 is the degree sign and 93 the accented
    // i. The clipboard check below expects the same line in UTF-8 with a newline.
    EXPECT_NE(mac.find("Latitude [\xA1] (Forl\x93)\t45.50\r"), std::string::npos);

    ASSERT_EQ(Tunnel_CopyToClipboard(), 0);
    const std::string clip = platform::clipboardText();
    EXPECT_NE(clip.find("Latitude [°] (Forlì)\t45.50\n"), std::string::npos) << clip;
    EXPECT_EQ(clip.find('\r'), std::string::npos);

    // Index 0 drops the city and its brackets. The latitude stays, because it comes from the
    // tunnel and not from the place.
    TDEF.placeIndex = 0;
    EXPECT_NE(plain().find("Latitude [°]\t45.50\n"), std::string::npos);
}

TEST_F(TunnelReportTest, DamagedIndicesPrintADashAndReadNothingOutside) {
    TDEF.direction = 7;
    TDEF.visibility = -3;
    TDEF.lightingSystem = 300;
    TDEF.pavement = 8;
    TDEF.tunnelType = 5;
    TDEF.standard = -1;
    // Far beyond the table: the count itself prints as a dash, yet the section rows still appear,
    // stopped at the table's end.
    TDEF.stepCount = 40;
    TDEF.thresholdSteps = 99;
    TDEF.transitionExponent = 1e30f;
    TDEF.adrian[2][2] = 300;
    TDEF.adrian[2][3] = -4;
    const std::string text = plain();
    for (const char *line :
         {"Driving direction\t-\n", "Visibility\t-\n", "Lighting system\t-\n", "Road surface\t-\n",
          "Tunnel type\t-\n", "Lighting standard\t-\n", "Reinforcement sections\t-\n",
          "Sections in the threshold zone\t-\n", "Transition zone exponent\t-\n", "Sky\t-\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // 21 section rows at most, and the unknown sector codes print as not assigned.
    EXPECT_NE(text.find("\nReinf.20\t"), std::string::npos);
    // Rows 0 to 20 make the 21. The number is padded to two places, hence "Reinf.20" here but
    // "Reinf. 3" elsewhere.
    EXPECT_EQ(text.find("\nReinf.21"), std::string::npos);
    EXPECT_NE(text.find("\n*\t*\t*\t*\t*\t*\t*\t*\t*\t\n"), std::string::npos);
}

TEST_F(TunnelReportTest, NoWorkingRecordNoReport) {
    // Both outputs start with old contents, so the checks below show that a failed report clears
    // them.
    std::string text = "old";
    uint32_t length = 99;
    // The working record's candela table cannot be had.
    Sorg_FailAllocations(1);
    const int32_t status = Tunnel_Copy(0, &text, &length, loadByName);
    // Switched off before any check, so that allocations in later code work again whatever the
    // outcome.
    Sorg_FailAllocations(0);
    EXPECT_EQ(status, kTunnelReportNoMemory);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(length, 0u);
}

// ---- Printed pages ----

bool haveTool(const char *name) {
    // The shell's exit status tells whether the tool is on the path; its output is thrown away.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns what the command wrote to standard output. If the pipe can't be opened the result is
// empty, which pages() then reports as 0 pages.
std::string run(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Sends the print job to a PDF in a temporary directory and reads it back with the poppler tools,
// so page count and text are checked on real output.
class TunnelPrintTest : public TunnelReportTest {
protected:
    void SetUp() override {
        TunnelReportTest::SetUp();
        // Skipping returns from SetUp at once, but TearDown still runs. The base SetUp has to come
        // first, so that its TearDown has something to undo.
        if (!haveTool("pdfinfo") || !haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
        tmp = std::make_unique<TestDir>("tunnelprint");
        pdf = (tmp->path() / "tunnel.pdf").string();
        platform::inject::printToPdf(pdf);
    }
    void TearDown() override {
        platform::inject::printToPdf("");
        // After a skip tmp is still null, which reset accepts.
        tmp.reset();
        TunnelReportTest::TearDown();
    }
    int pages() const {
        const std::string info = run("pdfinfo '" + pdf + "'");
        const std::size_t at = info.find("Pages:");
        // Steps over the six characters of "Pages:"; atoi skips the blanks that follow.
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }
    std::string text() const { return run("pdftotext -layout '" + pdf + "' -"); }
    std::unique_ptr<TestDir> tmp;
    std::string pdf;
};

TEST_F(TunnelPrintTest, PrintsTheChosenPagesUpToTheLast) {
    // The full report has five pages, one for each word in the first case. A last page of 9 is cut
    // to 5, and 2 to 4 leaves out the first and last headings.
    const struct {
        int first, last;
        int pages;
        std::vector<const char *> shown, absent;
    } cases[] = {
        {1, 9, 5, {"GEOMETRY", "ENTRANCE", "PARAMETERS", "LUMINANCES", "LAYOUT"}, {}},
        {2, 4, 3, {"ENTRANCE", "PARAMETERS", "LUMINANCES"}, {"GEOMETRY", "LAYOUT"}},
        {5, 5, 1, {"LAYOUT", "Section"}, {"PARAMETERS"}},
    };
    for (const auto &c : cases) {
        // Without this, the PDF of the case before could satisfy the check that a file was
        // written.
        std::filesystem::remove(pdf);
        platform::inject::printRange(c.first, c.last);
        EXPECT_EQ(Tunnel_PrintStuff(nullptr), 0);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << c.first << "-" << c.last;
        EXPECT_EQ(pages(), c.pages) << c.first << "-" << c.last;
        const std::string t = text();
        for (const char *s : c.shown)
            EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
        for (const char *s : c.absent)
            EXPECT_EQ(t.find(s), std::string::npos) << s;
    }
}

TEST_F(TunnelPrintTest, PagesShowTheReportsValues) {
    platform::inject::printRange(1, 5);
    Tunnel_PrintStuff(nullptr);
    // The printed length is rounded to whole metres, 1250.5 giving "1,250 m", unlike the two
    // decimals of the text report. "1, 2, 3" is section 1's row list, counted from one where the
    // fixture counts from zero.
    const std::string t = text();
    for (const char *s : {"Total length of the tunnel [m]", "1,250 m", "Number of lanes",
                          "Design speed [km/h]", "Stopping distance [m]", "Luminaire maintenance", "80.0%",
                          "Reinf. 3", "250.5", "1, 2, 3", "Perman."})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
}

TEST_F(TunnelPrintTest, CancelledDialogsPrintNothing) {
    // The two flags stand for the two dialogs, and each call cancels one of them. Cancelling isn't
    // an error: the status stays 0 and no file appears.
    platform::inject::printToPdf(pdf, false, true);
    EXPECT_EQ(Tunnel_PrintStuff(nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    platform::inject::printToPdf(pdf, true, false);
    EXPECT_EQ(Tunnel_PrintStuff(nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
