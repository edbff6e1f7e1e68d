// The EULUMDAT reader: stored planes by symmetry, the extra gamma angle, line handling, lamp
// sets and hostile files.
#include "photometry/eulumdat.h"

#include "photometry/photfile.h"
#include "phot_testing.h"
#include "photometry/photalert.h"
#include "shell/alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so rec starts fresh there, but within a test the
// same record takes one read after another. The reader must therefore leave nothing of the
// previous file in it.
class EulumdatReaderTest : public ::testing::Test {
protected:
    void SetUp() override { Photometry_Reset(); }
    void TearDown() override { Photometry_Reset(); }
    EulumdatRecord rec;
};

// A EULUMDAT text: header lines 1..7 given, the rest made up (one lamp set), then the C angles,
// gamma angles and values given.
std::string ldtText(const std::vector<std::string> &head, const std::vector<std::string> &tail,
                    const std::string &lampCount = "1", const std::string &eol = "\r\n") {
    std::vector<std::string> lines = head;
    const char *middle[] = {"RN", "Name", "No", "file.ldt", "date", "1000", "0",  "50", "900",
                            "0",  "0",    "0",  "0",        "0",    "100",  "80", "1",  "0"};
    lines.insert(lines.end(), std::begin(middle), std::end(middle));
    lines.push_back(lampCount);
    if (lampCount != "0") {
        const char *set[] = {"1", "T26 58W", "1000", "840", "1B", "65"};
        lines.insert(lines.end(), std::begin(set), std::end(set));
    }
    for (int i = 0; i < 10; ++i)
        lines.push_back("0.5");
    // The tail has to match the counts in the head. With one plane and two gamma angles, {"0",
    // "0", "90", "5", "0"} is C angle 0, gamma angles 0 and 90, then intensities 5 and 0.
    lines.insert(lines.end(), tail.begin(), tail.end());
    std::string out;
    for (const std::string &l : lines)
        out += l + eol;
    return out;
}

TEST_F(EulumdatReaderTest, StoredPlanesBySymmetry) {
    struct Case {
        const char *file;
        int32_t isym, mcAfter, first, last;
        std::size_t rows;
    };
    // Rows are the planes really stored, from first to last. With 24 planes around the circle,
    // symmetry 2 and 3 store 24 / 2 + 1 = 13 and symmetry 4 stores 24 / 4 + 1 = 7. Symmetry 3
    // starts at plane 6 (C90) and ends at 18 (C270). Symmetry 1 stores one row even where Mc
    // remains 36.
    const Case cases[] = {
        {"isym0.ldt", 0, 24, 0, 23, 24}, {"isym1.ldt", 1, 1, 0, 0, 1},    {"isym1-mc36.ldt", 1, 36, 0, 0, 1},
        {"isym2.ldt", 2, 13, 0, 12, 13}, {"isym3.ldt", 3, 13, 6, 18, 13}, {"isym4.ldt", 4, 7, 0, 6, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(ED_ReadFile(photFixture(c.file).c_str(), &rec, 1), 1) << PhotLastAlert.text;
        EXPECT_EQ(rec.Isym, c.isym);
        EXPECT_EQ(rec.Mc, c.mcAfter);
        EXPECT_EQ(rec.firstPlane, c.first);
        EXPECT_EQ(rec.lastPlane, c.last);
        EXPECT_EQ(rec.intens.size(), c.rows);
        // The angle list goes by the plane count of the file, McFile, not by the reduced Mc, and
        // carries one closing angle more.
        EXPECT_EQ(rec.cAngles.size(), static_cast<std::size_t>(rec.McFile) + 1);
        EXPECT_EQ(rec.Ng, 37);
    }
    // The list continues by one step; a single plane by the full circle.
    ASSERT_EQ(ED_ReadFile(photFixture("isym0.ldt").c_str(), &rec, 1), 1);
    // At 24 planes the step is 15 degrees, so the last plane at 345 is followed by 360.
    EXPECT_FLOAT_EQ(rec.cAngles[24], 360.0f);
    ASSERT_EQ(ED_ReadFile(photFixture("isym1.ldt").c_str(), &rec, 1), 1);
    EXPECT_FLOAT_EQ(rec.cAngles[1], 360.0f);
}

TEST_F(EulumdatReaderTest, HeaderAndLampSetFields) {
    ASSERT_EQ(ED_ReadFile(photFixture("three-sets.ldt").c_str(), &rec, 1), 1) << PhotLastAlert.text;
    EXPECT_STREQ(rec.company, "ACME Leuchten GmbH");
    EXPECT_STREQ(rec.lumNumber, "LB-2-58");
    ASSERT_EQ(rec.nSets, 3);
    EXPECT_STREQ(rec.sets[2].type, "T16 2x28W");
    EXPECT_EQ(rec.sets[2].nLamps, 2);
    EXPECT_EQ(rec.sets[2].flux, 5200);
    EXPECT_STREQ(rec.sets[2].colour, "WW");
    EXPECT_FLOAT_EQ(rec.sets[1].watts, 39.0f);
    // The ratios come after the last lamp set. A set read with too few or too many lines would
    // shift everything behind it, these values included.
    EXPECT_FLOAT_EQ(rec.sets[0].directRatios[9], 0.5f);
    EXPECT_FLOAT_EQ(rec.lumLength, 1200.0f);
    EXPECT_FLOAT_EQ(rec.areaWidth, 250.0f);
    EXPECT_FLOAT_EQ(rec.lor, 70.0f);
}

TEST_F(EulumdatReaderTest, TextLineStartingWithLatin1LetterKeepsItsPlace) {
    std::string text = ldtText({"\xC4rzte GmbH", "1", "1", "1", "0", "2", "90"}, {"0", "0", "90", "5", "0"});
    // A Latin-1 letter is a negative value where char is signed. Should the reader take such a
    // byte for a blank or skip the line, the following lines would move up and lumNumber would no
    // longer read "No".
    text.replace(text.find("Name"), 4, "\xD6lampe");
    ASSERT_EQ(ED_ReadFile(photTempFile("latin1.ldt", text).c_str(), &rec, 1), 1) << PhotLastAlert.text;
    // The cast is needed because 0x80 in a signed char is -128 and would not compare equal to 128.
    EXPECT_EQ(static_cast<unsigned char>(rec.company[0]), 0x80); // A umlaut in Mac OS Roman
    EXPECT_EQ(static_cast<unsigned char>(rec.lumName[0]), 0x85); // O umlaut in Mac OS Roman
    EXPECT_STREQ(rec.lumNumber, "No");
    EXPECT_FLOAT_EQ(rec.intens[0][0], 5.0f);
}

TEST_F(EulumdatReaderTest, LuminaireNameAndLampTypeArriveInMacRoman) {
    struct Case {
        const char *name;
        const char *lampType;
    };
    // UTF-8 and Latin-1 (Windows-1252) spellings of the same texts.
    const Case cases[] = {{"Leuchte f\u00fcr B\u00fcro", "T16 \u00d8 16mm"},
                          {"Leuchte f\xfcr B\xfcro", "T16 \xd8 16mm"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = ldtText({"X", "1", "1", "1", "0", "2", "90"}, {"0", "0", "90", "5", "0"});
        text.replace(text.find("Name"), 4, c.name);
        // The line ends are part of the search text so that the whole line is matched and
        // replaced. The lamp type goes into the luminaire number too, which checks the conversion
        // on a third text field.
        text.replace(text.find("\r\nNo\r\n"), 6, std::string("\r\n") + c.lampType + "\r\n");
        text.replace(text.find("T26 58W"), 7, c.lampType);
        ASSERT_EQ(ED_ReadFile(photTempFile("accents.ldt", text).c_str(), &rec, 1), 1) << PhotLastAlert.text;
        // 0x9F is u umlaut and 0xAF is O with stroke in Mac OS Roman. Both spellings must arrive
        // as the same single bytes, although UTF-8 uses two bytes for each of these letters.
        EXPECT_STREQ(rec.lumName, "Leuchte f\x9fr B\x9fro");
        EXPECT_STREQ(rec.sets[0].type, "T16 \xaf 16mm");
        EXPECT_STREQ(rec.lumNumber, "T16 \xaf 16mm");
    }
}

TEST_F(EulumdatReaderTest, EmptyTextLinesAreEmptyTexts) {
    std::string text = ldtText({"", "1", "1", "1", "0", "2", "90"}, {"0", "0", "90", "5", "0"});
    text.replace(text.find("\r\nNo\r\n"), 6, "\r\n\r\n");
    // This line keeps a single space, unlike the two others, which have no characters at all. Each
    // must still count as a line, otherwise the name and the flux checked below would be read from
    // the wrong place.
    text.replace(text.find("\r\n840\r\n"), 7, "\r\n \r\n");
    ASSERT_EQ(ED_ReadFile(photTempFile("empty-texts.ldt", text).c_str(), &rec, 1), 1) << PhotLastAlert.text;
    EXPECT_STREQ(rec.company, "");
    EXPECT_STREQ(rec.lumNumber, "");
    EXPECT_STREQ(rec.sets[0].colour, "");
    EXPECT_STREQ(rec.lumName, "Name");
    EXPECT_FLOAT_EQ(rec.sets[0].flux, 1000);
}

TEST_F(EulumdatReaderTest, HugeValuesAreRefused) {
    // 1e40 is a valid decimal number but lies beyond the largest float, about 3.4e38, and would
    // turn into infinity if it were stored.
    const std::string path = photTempFile(
        "huge.ldt", ldtText({"X", "1", "1", "1", "0", "2", "90"}, {"0", "0", "90", "1e40", "0"}));
    EXPECT_EQ(ED_ReadFile(path.c_str(), &rec, 0), 0);
    EXPECT_NE(PhotLastAlert.text.find("number out of range"), std::string::npos) << PhotLastAlert.text;
}

TEST_F(EulumdatReaderTest, GammaListOneLongerThanDeclared) {
    ASSERT_EQ(ED_ReadFile(photFixture("ng-plus-one.ldt").c_str(), &rec, 1), 1) << PhotLastAlert.text;
    EXPECT_EQ(rec.Ng, 19);
    EXPECT_FLOAT_EQ(rec.gAngles[18], 90.0f);
    ASSERT_EQ(rec.intens[0].size(), 19u);
    // This tells the two readings apart: had the extra angle been taken for an intensity, the row
    // would begin with 90 instead of 300.
    EXPECT_FLOAT_EQ(rec.intens[0][0], 300.0f);
    EXPECT_NEAR(rec.intens[0][18], 0.0f, 1e-3f);
}

TEST_F(EulumdatReaderTest, FirstIntensityAfterTheGammaListIsAnIntensity) {
    // Gamma 0, 45, 90 then the intensities. 100 is off the step, 200 beyond 180 degrees, and 135
    // continues the step but the file has no room for a fourth value per plane: all three stay
    // intensities. Trailing blank lines change nothing.
    for (const char *first : {"100", "200", "135"}) {
        SCOPED_TRACE(first);
        // The room is counted in values. After the three declared angles three values remain, just
        // enough for one plane of three. A fourth angle would need 1 + 4 = 5. The blank lines
        // added at the end must not count as values, or 135 could pass for an angle.
        const std::string path = photTempFile("step.ldt", ldtText({"X", "1", "1", "1", "0", "3", "45"},
                                                                  {"0", "0", "45", "90", first, "50", "10"}) +
                                                              "\r\n\r\n");
        ASSERT_EQ(ED_ReadFile(path.c_str(), &rec, 1), 1) << PhotLastAlert.text;
        EXPECT_EQ(rec.Ng, 3);
        EXPECT_FLOAT_EQ(rec.intens[0][0], std::stof(first));
        EXPECT_FLOAT_EQ(rec.intens[0][2], 10.0f);
    }
    // With a fourth value per plane, 135 is the gamma angle the list left out.
    const std::string path =
        photTempFile("step4.ldt", ldtText({"X", "1", "1", "1", "0", "3", "45"},
                                          {"0", "0", "45", "90", "135", "50", "0", "10", "5"}));
    // Five values remain after 90 here, which is one angle plus four intensities, so both
    // conditions hold: 135 is 90 + 45, and the file has the room. Ng grows from 3 to 4 and the row
    // starts at 50.
    ASSERT_EQ(ED_ReadFile(path.c_str(), &rec, 1), 1) << PhotLastAlert.text;
    EXPECT_EQ(rec.Ng, 4);
    EXPECT_FLOAT_EQ(rec.gAngles[3], 135.0f);
    EXPECT_FLOAT_EQ(rec.intens[0][0], 50.0f);
    EXPECT_FLOAT_EQ(rec.intens[0][1], 0.0f);
    EXPECT_FLOAT_EQ(rec.intens[0][3], 5.0f);
}

TEST_F(EulumdatReaderTest, DecimalCommasAndLineEnds) {
    for (const char *eol : {"\r\n", "\n", "\r"}) {
        // Two of the three line ends begin with a carriage return, so the second character decides
        // between them. The names keep control characters out of the failure output.
        SCOPED_TRACE(eol[0] == '\r' && eol[1] ? "CRLF" : (eol[0] == '\n' ? "LF" : "CR"));
        // Dc " 0 ", Dg "2,5".
        const std::string path =
            photTempFile("lines.ldt", ldtText({"X", "1", "1", "1", " 0 ", "3", "2,5"},
                                              {"0", "0", "2.5", "5", "1", "2", "3"}, "0", eol));
        ASSERT_EQ(ED_ReadFile(path.c_str(), &rec, 1), 1) << PhotLastAlert.text;
        EXPECT_FLOAT_EQ(rec.Dc, 0.0f);
        EXPECT_FLOAT_EQ(rec.Dg, 2.5f);
        EXPECT_EQ(rec.nSets, 0);
        // With no lamp set in the file, sets still holds one entry, so sets[0] exists. Take the
        // number of sets from nSets, not from the size of the vector.
        EXPECT_EQ(rec.sets.size(), 1u);
    }
}

// A negative lamp count marks absolute photometry; a count of 0 (lamps = 0 below) is no lamp at all
// and is refused, not read as one lamp.
TEST_F(EulumdatReaderTest, LampCountsBelowOne) {
    // The sign goes into the absolute flag and the magnitude into nLamps, so "-3" gives 3 lamps
    // with absolute 1, while "2" gives 2 with absolute 0.
    const struct {
        const char *count;
        int32_t lamps, absolute;
    } cases[] = {{"0", 0, 0}, {"-1", 1, 1}, {"-3", 3, 1}, {"2", 2, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        std::string text = ldtText({"X", "1", "1", "1", "0", "2", "90"}, {"0", "0", "90", "5", "0"});
        // The first lamp count follows the lamp set count line "1".
        const std::string marker = "\r\n1\r\n1\r\nT26 58W";
        // A line holding just "1" occurs several times in the text, so the search is tied to the
        // lamp type that follows. Only the second "1" of the match is replaced; the first is the
        // number of sets and has to stay.
        const std::size_t at = text.find(marker);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, marker.size(), std::string("\r\n1\r\n") + c.count + "\r\nT26 58W");
        if (c.lamps == 0) {
            EXPECT_EQ(ED_ReadFile(photTempFile("lamps.ldt", text).c_str(), &rec, 0), 0);
            EXPECT_NE(PhotLastAlert.text.find("lamp count 0 out of range"), std::string::npos)
                << PhotLastAlert.text;
            // A refused file leaves no lamp set to look at, so the checks below would index an
            // empty vector.
            continue;
        }
        ASSERT_EQ(ED_ReadFile(photTempFile("lamps.ldt", text).c_str(), &rec, 1), 1) << PhotLastAlert.text;
        EXPECT_EQ(rec.sets[0].nLamps, c.lamps);
        EXPECT_EQ(rec.sets[0].absolute, c.absolute);
    }
}

// One file that must be refused: the alert key it has to raise and words that its message has to
// contain.
struct HostileCase {
    const char *file;
    const char *key;
    const char *words;
};

// The key separates two kinds of failure: SMErr4 for a file that cannot be read at all and SMErr6
// for content that is refused. The count of 2000000 must be reported as a bad count, not as a file
// that ends too early.
const HostileCase kHostile[] = {
    {"bad-isym5.ldt", "SMErr6", "symmetry indicator 5"},
    {"bad-ityp0.ldt", "SMErr6", "type indicator 0"},
    {"bad-mc0.ldt", "SMErr6", "C-plane count 0"},
    {"bad-huge-mc.ldt", "SMErr6", "C-plane count 2000000"},
    {"bad-single-gamma.ldt", "SMErr6", "gamma angle count 1"},
    {"bad-gamma-above.ldt", "SMErr6", "gamma angle 200"},
    {"bad-gamma-negative.ldt", "SMErr6", "gamma angle -10"},
    {"bad-truncated.ldt", "SMErr6", "ends too early"},
    {"bad-garbage.ldt", "SMErr6", ""},
    {"no-such-file.ldt", "SMErr4", "could not be read"},
};

TEST_F(EulumdatReaderTest, HostileFilesFailCleanlyEvenWhenSilent) {
    for (const HostileCase &c : kHostile) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ED_ReadFile(photFixture(c.file).c_str(), &rec, 0), 0);
        EXPECT_EQ(PhotLastAlert.key, c.key);
        EXPECT_NE(PhotLastAlert.text.find(c.words), std::string::npos) << PhotLastAlert.text;
        // A failed read empties the record, even if many lines were accepted before the error, so
        // a caller never meets half a luminaire.
        EXPECT_TRUE(rec.intens.empty() && rec.cAngles.empty() && rec.sets.empty());
        EXPECT_EQ(rec.company[0], '\0');
    }
    // The alert flag decides for every failure, a value out of range as the end of the file: a
    // silent read (a folder import) shows none and only records why.
    for (const char *file : {"bad-isym5.ldt", "bad-gamma-above.ldt", "bad-truncated.ldt"}) {
        SCOPED_TRACE(file);
        // The alert count starts from 0 for each file, so the silent read must leave it there and
        // the second read must add exactly one, not one per problem found.
        Alerts_Reset();
        EXPECT_EQ(ED_ReadFile(photFixture(file).c_str(), &rec, 0), 0);
        EXPECT_EQ(PhotLastAlert.shown, 0);
        EXPECT_EQ(AlertCount(), 0);
        EXPECT_EQ(ED_ReadFile(photFixture(file).c_str(), &rec, 1), 0);
        EXPECT_EQ(PhotLastAlert.shown, 1);
        EXPECT_EQ(AlertCount(), 1);
    }
}

// The reader's error names the file and the line, in the message and in its parts.
TEST_F(EulumdatReaderTest, ErrorsNameTheFileAndTheLine) {
    const std::string path = photFixture("bad-isym5.ldt");
    EXPECT_EQ(ED_ReadFile(path.c_str(), &rec, 0), 0);
    EXPECT_EQ(PhotLastAlert.error.file, path);
    // Lines are counted from 1, and the symmetry indicator comes third, after the company and the
    // type indicator.
    EXPECT_EQ(PhotLastAlert.error.line, 3u);
    EXPECT_EQ(PhotLastAlert.text, "Not a valid EULUMDAT file: " + path + ", line 3: symmetry indicator 5");
}

TEST_F(EulumdatReaderTest, TruncationAnywhereFailsWithoutOverrun) {
    PhotText t;
    ASSERT_EQ(PhotText_Load(&t, photFixture("isym2.ldt").c_str()), noErr);
    const std::string full = t.data;
    // Prefix lengths go up in steps of 53 from 0, so the empty file is tried as well. The loop
    // stops short of the last two bytes, because a text that lacks only its final line end still
    // holds all its values and would be a valid file.
    for (std::size_t n = 0; n + 2 < full.size(); n += 53) {
        EXPECT_EQ(ED_ReadFile(photTempFile("prefix.ldt", full.substr(0, n)).c_str(), &rec, 0), 0)
            << "prefix of " << n << " bytes";
        EXPECT_TRUE(rec.intens.empty());
    }
}

TEST_F(EulumdatReaderTest, LampSetChoiceGoesThroughTheInstalledDialog) {
    const std::vector<std::string> types = {"A", "B", "C"};
    // The answer is a set number counted from 1, which leaves 0 free to mean that the user
    // cancelled. This first check needs a state with no chooser installed, and the last one set
    // below is left to the reset in TearDown.
    EXPECT_EQ(SorgMgr_BulbDlg(3, types), 1); // no dialog: the first set
    SorgMgr_BulbChooser = [](int, const std::vector<std::string> &) { return 0; };
    EXPECT_EQ(SorgMgr_BulbDlg(3, types), 0); // cancelled
    SorgMgr_BulbChooser = [](int, const std::vector<std::string> &) { return 3; };
    EXPECT_EQ(SorgMgr_BulbDlg(3, types), 3);
    SorgMgr_BulbChooser = [](int, const std::vector<std::string> &) { return 9; };
    // The chooser's answer is checked against the number of sets: 3 of 3 passes, while 9 becomes
    // 0, so a caller cannot index past its sets.
    EXPECT_EQ(SorgMgr_BulbDlg(3, types), 0); // out of range counts as cancelled
}

} // namespace
