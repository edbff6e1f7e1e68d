// The IES LM-63 and CIBSE TM14 readers: texts, formats, TILT blocks, value layouts and hostile
// files.
#include "photometry/ies.h"

#include "photometry/photfile.h"
#include "phot_testing.h"
#include "photometry/photalert.h"
#include "photometry/photconv.h"
#include "shell/alerts.h"

#include "../app/cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class IesReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Photometry_Reset(); }
    void TearDown() override { Photometry_Reset(); }
    IesRecord rec;
};

// A minimal 1995 file with the lamp, ballast and grid lines given.
std::string ies1995(const std::string &header, const std::string &body) {
    return "IESNA:LM-63-1995\n" + header + "TILT=NONE\n" + body;
}

const char *kSmallGrid = "1 1000 1 3 2 1 2 0 0 0\n1 1 10\n0 45 90\n0 90\n10 20 30\n40 50 60\n";

TEST_F(IesReaderTest, KeywordTextsBuildMakerAndName) {
    const std::string path = photTempFile(
        "names.ies",
        ies1995("[TEST] test line\n[MANUFAC] Alpha\n[LUMCAT] X-100\n[LUMINAIRE] Downlight\n", kSmallGrid));
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 7), 1) << PhotLastAlert.text;
    EXPECT_STREQ(rec.maker, "Alpha"); // in the file's own case
    EXPECT_STREQ(rec.name, "X-100 - Downlight");
    EXPECT_EQ(rec.format, kIesFormat1995);
}

// The header's keyword lines are kept in file order as the file writes them: the keyword
// upper-cased, the value's bytes unchanged (in the file's encoding, its case kept), [MORE] and user
// keywords too; lines that are no keyword line are not.
TEST_F(IesReaderTest, KeywordLinesAreKeptAsWritten) {
    const std::string path =
        photTempFile("keywords.ies",
                     ies1995("[Test]  T-1 \nsome remark\n[MANUFAC] M\xfcller\n[_USER] x]y\n[MORE] and more\n"
                             "[]\n[LAMP]\n",
                             kSmallGrid));
    ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    const std::vector<IesKeyword> expected = {
        {"TEST", "T-1"}, {"MANUFAC", "M\xfcller"}, {"_USER", "x]y"}, {"MORE", "and more"}, {"LAMP", ""}};
    EXPECT_EQ(rec.keywords, expected);
    // A failed read keeps none.
    EXPECT_EQ(IE_ReadFile(photFixture("bad-no-tilt.ies").c_str(), &rec, -1, 15), 0);
    EXPECT_TRUE(rec.keywords.empty());
}

TEST_F(IesReaderTest, AccentedTextsArriveInMacRoman) {
    // The same texts written in UTF-8 and in Latin-1 give the same record texts.
    const char *headers[] = {"[MANUFAC] M\u00fcller\n[LUMCAT] X\n[LUMINAIRE] Caf\u00e9\n[LAMP] \u00d8 16\n",
                             "[MANUFAC] M\xfcller\n[LUMCAT] X\n[LUMINAIRE] Caf\xe9\n[LAMP] \xd8 16\n"};
    for (const char *header : headers) {
        SCOPED_TRACE(header);
        const std::string path = photTempFile("accents.ies", ies1995(header, kSmallGrid));
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 7), 1) << PhotLastAlert.text;
        // In their own case: u umlaut 0x9F, e acute 0x8E.
        EXPECT_STREQ(rec.maker, "M\x9Fller");
        EXPECT_STREQ(rec.name, "X - Caf\x8E");
        EXPECT_STREQ(rec.lampText, "\xaf 16");
    }
}

TEST_F(IesReaderTest, FormatsByFirstLine) {
    struct Case {
        const char *first;
        int32_t format;
        float ballastLampFactor; // the second ballast value is 0.9 in every file
    };
    const Case cases[] = {
        {"IESNA:LM-63-1995", kIesFormat1995, 0.9f},
        {"IESNA91", kIesFormat1991, 0.9f},
        {"IESNA:LM-63-2002", kIesFormat1995, 1.0f}, // reserved from 2002 on
        {"IES:LM-63-2019", kIesFormat1995, 1.0f},   // the file generation type
        {"iesna:lm-63-1995 (draft)", kIesFormat1995, 0.9f},
        {"\xEF\xBB\xBFIESNA:LM-63-1995", kIesFormat1995, 0.9f}, // UTF-8 byte-order mark
        {"ACME CO", kIesFormat1986, 0.9f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const std::string path =
            photTempFile("fmt.ies", std::string(c.first) +
                                        "\nTILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n1 0.9 10\n0 90\n0\n5 6\n");
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        EXPECT_EQ(rec.format, c.format);
        EXPECT_FLOAT_EQ(rec.ballastLampFactor, c.ballastLampFactor);
    }
}

TEST_F(IesReaderTest, KeywordlessHeaderLinesBecomeTheName) {
    ASSERT_EQ(IE_ReadFile(photFixture("lm63-1986.ies").c_str(), &rec, 0, 2), 1) << PhotLastAlert.text;
    EXPECT_EQ(rec.format, kIesFormat1986);
    // Each header line contributes its first 30 characters and a dash.
    EXPECT_STREQ(rec.name, "ACME LIGHTING CO.-WALL WASHER TYPE 12 WITH A VER-TEST 4711-");
    EXPECT_EQ(rec.photoType, kPhotTypeC);
    EXPECT_EQ(rec.unitsType, 1);
}

TEST_F(IesReaderTest, TiltNoneIncludeAndFile) {
    ASSERT_EQ(IE_ReadFile(photFixture("lm63-1995-quadrant.ies").c_str(), &rec, 0, 15), 1);
    EXPECT_EQ(rec.nTilt, 0);
    EXPECT_TRUE(rec.tiltAngles.empty());

    ASSERT_EQ(IE_ReadFile(photFixture("iesna91-include.ies").c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    EXPECT_EQ(rec.lampGeometry, 1);
    ASSERT_EQ(rec.nTilt, 3);
    EXPECT_FLOAT_EQ(rec.tiltAngles[2], 90.0f);
    EXPECT_FLOAT_EQ(rec.tiltFactors[1], 0.95f);
    EXPECT_EQ(rec.lamps, 2);

    ASSERT_EQ(IE_ReadFile(photFixture("tilt-file.ies").c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
    EXPECT_STREQ(rec.tiltText, "tilt-data.txt"); // the name keeps its case
    EXPECT_EQ(rec.nTilt, 2);
}

TEST_F(IesReaderTest, LampTextMentioningTiltIsNoTiltLine) {
    ASSERT_EQ(IE_ReadFile(photFixture("lm63-2002-absolute.ies").c_str(), &rec, 0, 15), 1)
        << PhotLastAlert.text;
    EXPECT_STREQ(rec.lampText, "LED module, TILT adjustable 0-30"); // [LAMPPOSITION] is not a lamp text
    EXPECT_STREQ(rec.tiltText, "NONE");
    EXPECT_EQ(rec.absolute, 1);
    EXPECT_FLOAT_EQ(rec.lumensPerLamp, 1.0f);
    EXPECT_EQ(rec.nHoriz, 25);
    EXPECT_FLOAT_EQ(rec.hAngles[24], 360.0f);
    EXPECT_FLOAT_EQ(rec.cand[24][18], rec.cand[0][18]);
}

TEST_F(IesReaderTest, ValueLayoutsReadTheSame) {
    // One line, split lines, commas, leading blanks, CR LF, a row not starting a line, an
    // exponent, and a DOS end-of-file byte after the last value.
    const char *layouts[] = {
        "1 1000 1 3 2 1 2 0 0 0\n1 1 10\n0 45 90\n0 90\n10 20 30\n40 50 60\n",
        "1 1000 1\n3 2 1\n2 0 0 0\n1 1\n10\n0 45\n90\n0\n90\n10 20\n30\n40\n50 60\n",
        "1,1000,1,3,2,1,2,0,0,0\r\n1,1,10\r\n0,45,90\r\n0,90\r\n10,20,30\r\n40,50,60\r\n",
        "   1  1000  1  3  2  1  2  0  0  0\n  1  1  10\n  0  45  90  0  90  10  20  30  40  50  60\x1a",
        "1 1.0E+03 1 3 2 1 2 0 0 0\n1 1 10\n0 45 90\n0 90\n1.0e1 20 30\n40 50 6.0E1\n",
    };
    for (const char *body : layouts) {
        SCOPED_TRACE(body);
        const std::string path = photTempFile("layout.ies", ies1995("\n\n[LAMP] X\n\n", body));
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        EXPECT_FLOAT_EQ(rec.lumensPerLamp, 1000.0f);
        ASSERT_EQ(rec.nVert, 3);
        ASSERT_EQ(rec.nHoriz, 2);
        EXPECT_FLOAT_EQ(rec.vAngles[2], 90.0f);
        EXPECT_FLOAT_EQ(rec.hAngles[1], 90.0f);
        EXPECT_FLOAT_EQ(rec.cand[0][0], 10.0f);
        EXPECT_FLOAT_EQ(rec.cand[1][2], 60.0f);
    }
}

TEST_F(IesReaderTest, RowsWrappedTenToALine) {
    ASSERT_EQ(IE_ReadFile(photFixture("lm63-1995-quadrant.ies").c_str(), &rec, 0, 15), 1);
    ASSERT_EQ(rec.nVert, 19);
    ASSERT_EQ(rec.nHoriz, 5);
    // cd = 1000 cos(gamma) (1 + 0.25 cos 2C): row C90 at gamma 0 is 750, at 60 degrees 375.
    EXPECT_NEAR(rec.cand[4][0], 750.0f, 0.01f);
    EXPECT_NEAR(rec.cand[4][12], 375.0f, 0.01f);
    EXPECT_NEAR(rec.cand[0][18], 0.0f, 0.01f);
}

TEST_F(IesReaderTest, TypeLettersOf1986Files) {
    const struct {
        char letter;
        int32_t type;
    } cases[] = {
        {'C', kPhotTypeC}, {'B', kPhotTypeB}, {'b', kPhotTypeB}, {'2', kPhotTypeB}, {'1', kPhotTypeC}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        std::string body = "OLD FILE\nTILT=NONE\n1 1000 1 2 1 ";
        body += c.letter;
        body += " 2 0 0 0\n1 1 10\n0 90\n0\n5 6\n";
        const std::string path = photTempFile("type.ies", body);
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 1) << PhotLastAlert.text;
        EXPECT_EQ(rec.photoType, c.type);
    }
}

TEST_F(IesReaderTest, TM14FileReadsAndOtherFirstLinesAreRefused) {
    ASSERT_EQ(TM_ReadFile(photFixture("batten.tml").c_str(), &rec, 0), 1) << PhotLastAlert.text;
    EXPECT_EQ(rec.format, kIesFormatTM14);
    EXPECT_STREQ(rec.maker, "ACME TM LTD - BATTEN");
    EXPECT_STREQ(rec.lampText, "T26 58W 840");
    EXPECT_EQ(rec.lamps, 2);
    EXPECT_FLOAT_EQ(rec.lumensPerLamp, 5200.0f);
    EXPECT_FLOAT_EQ(rec.multiplier, 1.0f);
    EXPECT_EQ(rec.nHoriz, 4);

    EXPECT_EQ(TM_ReadFile(photFixture("lm63-1995-quadrant.ies").c_str(), &rec, -1), 0);
    EXPECT_TRUE(rec.cand.empty());
}

// A TM14 file's luminaire is named by the file's name without its folders, however deep the file
// lies: no folder of the machine in the name, and room left for the lamp text.
TEST_F(IesReaderTest, TM14NameIsTheFileNameWithoutFolders) {
    const std::filesystem::path deep =
        photTempDir() / "Projects of a long customer name" / "Leuchten B\xc3\xbcro 2024";
    std::filesystem::create_directories(deep);
    const std::filesystem::path file = deep / "Batten T\xc3\xa4glich.tml";
    std::filesystem::copy_file(photFixture("batten.tml"), file,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(TM_ReadFile(file.c_str(), &rec, 0), 1) << PhotLastAlert.text;
    EXPECT_STREQ(rec.name, "Batten T\x8aglich.tml"); // in the records' Mac OS Roman
    SORG s{};
    ASSERT_TRUE(Sorg_Init(&s));
    IESNA2Sorg(&rec, &s, 15);
    EXPECT_STREQ(s.model, "ACME TM LTD - BATTEN - Batten T\x8aglich.tml - T26 58W 840");
    Sorg_Flush(&s);
}

struct HostileCase {
    const char *file;
    const char *key;
    const char *words; // part of the message
};

const HostileCase kHostile[] = {
    {"bad-gamma-negative.ies", "SMErr10", "line 5: gamma angle -5 out of range"},
    {"bad-gamma-above.ies", "SMErr10", "line 5: gamma angle 190 out of range"},
    {"bad-huge-counts.ies", "SMErr10", "line 3: vertical angle count 100000000 out of range"},
    {"bad-single-gamma.ies", "SMErr10", "line 3: vertical angle count 1 out of range"},
    {"bad-truncated.ies", "SMErr10", "ends before"},
    {"bad-no-tilt.ies", "SMErr10", "no TILT line"},
    {"bad-tilt-escape.ies", "SMErr4", "tilt file"},
    {"bad-descending.ies", "SMErr10", "line 6: C-plane angles not in ascending order"},
    {"bad-text-value.ies", "SMErr10", "line 7: \"abc\" is not a number in range"},
    {"bad-garbage.ies", "SMErr10", ""},
    {"no-such-file.ies", "SMErr4", "could not be read"},
};

TEST_F(IesReaderTest, HostileFilesFailCleanly) {
    for (const HostileCase &c : kHostile) {
        SCOPED_TRACE(c.file);
        IEData.lamps = 7; // the failure paths empty the global record too
        IEData.vAngles.assign(3, 1.0f);
        EXPECT_EQ(IE_ReadFile(photFixture(c.file).c_str(), &rec, 0, 15), 0);
        EXPECT_EQ(PhotLastAlert.key, c.key);
        EXPECT_NE(PhotLastAlert.text.find(c.words), std::string::npos) << PhotLastAlert.text;
        EXPECT_EQ(PhotLastAlert.shown, 1);
        // The alert shown gives the same reason as the message a caller prints.
        const std::string &shown = LastAlertText();
        EXPECT_EQ(shown.substr(shown.find('\n') + 1), PhotLastAlert.text);
        EXPECT_TRUE(rec.vAngles.empty() && rec.hAngles.empty() && rec.cand.empty());
        EXPECT_EQ(rec.name[0], '\0');
        // A file that cannot be opened was never read into anything.
        if (std::string(c.file) != "no-such-file.ies") {
            EXPECT_TRUE(IEData.vAngles.empty());
        }
    }
}

TEST_F(IesReaderTest, NumbersBeyondAnyLuminaireAreRefused) {
    for (const char *v : {"1e40", "-1e13", "inf", "nan", "0x10", "1..2", "--3"}) {
        SCOPED_TRACE(v);
        const std::string path = photTempFile(
            "big.ies", ies1995("", std::string("1 1000 1 2 1 1 2 0 0 0\n1 1 10\n0 90\n0\n5 ") + v + "\n"));
        EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 0);
        EXPECT_EQ(PhotLastAlert.key, "SMErr10");
    }
}

// The conversions multiply every candela value by the multiplier and the ballast-lamp factor and
// take the values for light: a multiplier not above 0, a negative factor (which gave a luminaire of
// 0 lm) and a negative candela value are refused, naming their line.
TEST_F(IesReaderTest, MultipliersNotAbove0AndNegativeCandelaAreRefusedWithTheirLine) {
    const struct {
        const char *lamp;
        const char *ballast;
        const char *rows;
        int line;
        const char *says;
    } cases[] = {
        {"1 1000 0 2 2 1 2 0 0 0", "1 1 10", "5 6", 3, "candela multiplier 0 not above 0"},
        {"1 1000 -1 2 2 1 2 0 0 0", "1 1 10", "5 6", 3, "candela multiplier -1 not above 0"},
        {"1 1000\n-2.5 2 2 1 2 0 0 0", "1 1 10", "5 6", 4, "candela multiplier -2.5 not above 0"},
        {"1 1000 1 2 2 1 2 0 0 0", "1 1 10", "5 -0.5", 8, "negative candela value -0.5"},
        {"1 1000 1 2 2 1 2 0 0 0", "1 1 10", "5\n-7", 9, "negative candela value -7"},
        {"1 1000 1 2 2 1 2 0 0 0", "1 -1 10", "5 6", 4,
         "ballast-lamp photometric factor -1 out of range (above 0, or 0 for 1)"},
        {"1 1000 1 2 2 1 2 0 0 0", "1\n-0.001 10", "5 6", 5,
         "ballast-lamp photometric factor -0.001 out of range"},
        {"1 1000 1 2 2 1 2 0 0 0", "-1 1 10", "5 6", 4, "ballast factor -1 out of range"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.says);
        const std::string path =
            photTempFile("neg.ies", ies1995("", std::string(c.lamp) + "\n" + c.ballast +
                                                    "\n0 90\n0 90\n5 6\n" + c.rows + "\n"));
        EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 0);
        EXPECT_EQ(PhotLastAlert.key, "SMErr10");
        EXPECT_NE(PhotLastAlert.text.find(c.says), std::string::npos) << PhotLastAlert.text;
        EXPECT_NE(PhotLastAlert.text.find("line " + std::to_string(c.line)), std::string::npos)
            << PhotLastAlert.text;
        PhotAlert_Reset();
    }
    // The same for a TM14 file's candela values.
    const std::string tm = photTempFile(
        "neg.tml", "CIBSE/1\n2\n3\n4\n5\n6\n7\n8\n1 1 0 0 0\n1 1 10\n1000\n2 1\n0 90\n0\n5 -6\n1000 0 0 0\n");
    EXPECT_EQ(TM_ReadFile(tm.c_str(), &rec, 0), 0);
    EXPECT_NE(PhotLastAlert.text.find("negative candela value -6"), std::string::npos) << PhotLastAlert.text;
}

TEST_F(IesReaderTest, MessagesQuoteDamagedBytesPrintably) {
    // The message quotes the bad token; a control byte in it must not cut or break the line the
    // command prints.
    for (const std::string &bad : {std::string("5\0x", 3), std::string("5\x1b[2J"), std::string("5\x7f")}) {
        const std::string path =
            photTempFile("ctl.ies", ies1995("", "1 1000 1 2 1 1 2 0 0 0\n1 1 10\n0 90\n0\n7 " + bad + "\n"));
        EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 0);
        const std::string &t = PhotLastAlert.text;
        EXPECT_NE(t.find("\"5?"), std::string::npos) << t;
        EXPECT_NE(t.find(path), std::string::npos) << "the file is still named after the quote";
        EXPECT_TRUE(std::none_of(t.begin(), t.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }));
        PhotAlert_Reset();
    }
}

// A file that ends before its TILT line (a damaged header, or random bytes) gives one reason, the
// same in the alert shown and in the record the command line prints: it has no TILT line.
TEST_F(IesReaderTest, AFileWithoutATiltLineGivesThatOneReason) {
    for (const char *file : {"bad-no-tilt.ies", "bad-garbage.ies"}) {
        SCOPED_TRACE(file);
        Alerts_Reset();
        EXPECT_EQ(IE_ReadFile(photFixture(file).c_str(), &rec, 0, 15), 0);
        EXPECT_NE(PhotLastAlert.text.find("it has no TILT line"), std::string::npos) << PhotLastAlert.text;
        EXPECT_EQ(AlertCount(), 1);
        EXPECT_NE(LastAlertText().find(PhotLastAlert.text), std::string::npos) << LastAlertText();
        EXPECT_EQ(LastAlertText().find("ends before"), std::string::npos) << LastAlertText();
    }
}

// The command line gives a file's reason once: on its block's error line, with no alert on
// standard error besides (a text file no reader takes, random bytes named .ies, a refused
// EULUMDAT file).
TEST_F(IesReaderTest, TheCommandLineGivesAFilesReasonOnce) {
    const std::string list = photTempFile("list.txt", "first.ies\nsecond.ldt\n");
    const struct {
        std::string file;
        const char *reason;
    } cases[] = {
        {list, "not an IES, TM14 or EULUMDAT file"},
        {photFixture("bad-garbage.ies"), "it has no TILT line"},
        {photFixture("bad-isym5.ldt"), "symmetry indicator 5"},
    };
    const std::string errors = (photTempDir() / "stderr.txt").string();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run =
            RunCommandLine(quoted(QRV_CLI_PATH) + " photometry " + quoted(c.file) + " 2>" + quoted(errors));
        EXPECT_EQ(run.status, 1);
        const std::string error = CliValue(run, "error");
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(said, "");
    }
}

TEST_F(IesReaderTest, SilentModeRecordsWithoutShowing) {
    EXPECT_EQ(IE_ReadFile(photFixture("bad-truncated.ies").c_str(), &rec, -1, 15), 0);
    EXPECT_EQ(PhotLastAlert.shown, 0);
    EXPECT_EQ(PhotLastAlert.key, "SMErr10");
}

TEST_F(IesReaderTest, TiltFileMustBeARegularFileBesideTheFile) {
    const char *names[] = {"/etc/passwd", "..", "sub/tilt.txt", "missing.txt", "."};
    for (const char *n : names) {
        SCOPED_TRACE(n);
        const std::string path =
            photTempFile("tilt-name.ies", std::string("IESNA:LM-63-1995\nTILT=") + n + "\n" + kSmallGrid);
        EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, 0, 15), 0);
        EXPECT_EQ(PhotLastAlert.key, "SMErr4");
    }
}

TEST_F(IesReaderTest, TruncationAnywhereFailsWithoutOverrun) {
    // Every prefix of a valid file, byte by byte, is either refused with the record emptied or,
    // when only line ends are missing after the last value, read whole; none reads out of bounds.
    PhotText t;
    ASSERT_EQ(PhotText_Load(&t, photFixture("lm63-1995-quadrant.ies").c_str()), noErr);
    const std::string full = t.data;
    ASSERT_EQ(IE_ReadFile(photFixture("lm63-1995-quadrant.ies").c_str(), &rec, -1, 15), 1);
    const std::vector<std::vector<float>> whole = rec.cand;
    const std::size_t lastValueEnd = full.find_last_not_of("\r\n") + 1;
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::string path = photTempFile("prefix.ies", full.substr(0, n));
        const int ok = IE_ReadFile(path.c_str(), &rec, -1, 15);
        if (n >= lastValueEnd) {
            EXPECT_EQ(ok, 1) << "prefix of " << n << " bytes";
            EXPECT_EQ(rec.cand, whole) << "prefix of " << n << " bytes";
        } else {
            EXPECT_EQ(ok, 0) << "prefix of " << n << " bytes";
            EXPECT_TRUE(rec.cand.empty());
        }
    }
}

} // namespace
