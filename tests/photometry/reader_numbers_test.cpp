// Every number of a photometric file must be wholly a number: each reader refuses a word, "nan",
// a number with letters after it and an empty field at every numeric position of its format,
// naming the file and the line, rather than reading 0, a default or the leading digits.
#include "photometry/eulumdat.h"
#include "photometry/ies.h"

#include "phot_testing.h"
#include "photometry/photalert.h"
#include "photometry/photfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char *const kBadFields[] = {"abc", "nan", "12abc", ""};

// A file as lines, some of which are numeric fields (their indexes listed).
struct Layout {
    std::vector<std::string> lines;
    std::vector<std::size_t> numeric;
    void text(const std::string &line) { lines.push_back(line); }
    void number(const std::string &line) {
        numeric.push_back(lines.size());
        lines.push_back(line);
    }
    std::string joined(std::size_t replaced, const std::string &with) const {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out += (i == replaced ? with : lines[i]) + "\r\n";
        return out;
    }
};

// A EULUMDAT file with every line that holds a number: two lamp sets, Isym 0, 2 C-planes, 3 gamma
// angles.
Layout ldtLayout() {
    Layout l;
    l.text("Maker");
    for (const char *v : {"1", "0", "2", "180", "3", "45"})
        l.number(v);
    for (const char *v : {"RN", "Name", "No", "f.ldt", "date"})
        l.text(v);
    for (const char *v : {"600", "600", "80", "590", "590", "0", "0", "0", "0", "100", "80", "1", "0"})
        l.number(v);
    l.number("2"); // lamp sets
    for (int s = 0; s < 2; ++s) {
        l.number("1");
        l.text("LED 22W 830");
        l.number("2500");
        l.text("3000K");
        l.text("80");
        l.number("22,5");
    }
    for (int i = 0; i < 10; ++i)
        l.number("0.5");
    for (const char *v : {"0", "180"})
        l.number(v);
    for (const char *v : {"0", "45", "90"})
        l.number(v);
    for (const char *v : {"300", "200", "0", "310", "210", "0"})
        l.number(v);
    return l;
}

// An LM-63-2002 file with tilt data included: 3 vertical, 2 horizontal angles.
Layout iesLayout() {
    Layout l;
    for (const char *v : {"IESNA:LM-63-2002", "[TEST] T1", "[MANUFAC] ACME", "[LUMCAT] D-1", "[LAMP] LED",
                          "TILT=INCLUDE"})
        l.text(v);
    l.number("1"); // lamp geometry
    l.number("2"); // tilt pairs
    for (const char *v : {"0", "90", "1", "0.9"})
        l.number(v);
    for (const char *v : {"1", "-1", "1", "3", "2", "1", "2", "0.1", "0.1", "0"}) // lamp line
        l.number(v);
    for (const char *v : {"1", "1", "20"}) // ballast line
        l.number(v);
    for (const char *v : {"0", "45", "90", "0", "90", "300", "200", "0", "310", "210", "0"})
        l.number(v);
    return l;
}

// A TM14 file: 3 vertical, 2 horizontal angles.
Layout tm14Layout() {
    Layout l;
    for (const char *v : {"CIBSE/1", "TEST 1", "DATE 2001", "MFR ACME", "LMP T26", "XXX", "LUM BATTEN", "YYY"})
        l.text(v);
    for (const char *v : {"2", "1", "0.1", "1.2", "0.05", "1.0", "0", "130", "5200", "3", "2", "0", "45", "90", "0",
                          "90", "300", "200", "0", "310", "210", "0", "1000", "0", "0", "0"})
        l.number(v);
    return l;
}

using Reader = std::function<int(const std::string &)>;

class ReaderNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { Photometry_Reset(); }
    void TearDown() override { Photometry_Reset(); }

    // The layout as written reads; each bad field at each numeric position is refused with the
    // file and the line (the line of the field itself, or for an empty field, where the values ran
    // out or the line that stood empty).
    void sweep(const Layout &l, const char *suffix, const Reader &read) {
        const std::string good = photTempFile(std::string("good") + suffix, l.joined(l.lines.size(), ""));
        ASSERT_EQ(read(good), 1) << PhotLastAlert.text;
        for (std::size_t pos : l.numeric) {
            for (const char *bad : kBadFields) {
                SCOPED_TRACE("line " + std::to_string(pos + 1) + " \"" + l.lines[pos] + "\" -> \"" + bad + "\"");
                const std::string path = photTempFile(std::string("bad") + suffix, l.joined(pos, bad));
                EXPECT_EQ(read(path), 0);
                EXPECT_EQ(PhotLastAlert.error.file, path) << PhotLastAlert.text;
                EXPECT_GT(PhotLastAlert.error.line, 0u) << PhotLastAlert.text;
                if (bad[0] != '\0') {
                    EXPECT_EQ(PhotLastAlert.error.line, pos + 1) << PhotLastAlert.text;
                }
            }
        }
    }
};

TEST_F(ReaderNumbersTest, EulumdatRefusesEveryFieldThatIsNotWhollyANumber) {
    const Layout l = ldtLayout();
    ASSERT_EQ(l.numeric.size(), 47u);
    EulumdatRecord rec;
    sweep(l, ".ldt", [&](const std::string &p) { return ED_ReadFile(p.c_str(), &rec, 0); });
    // An empty number line is refused on its own line, not read as 0.
    const std::size_t dc = l.numeric[3];
    const std::string path = photTempFile("empty.ldt", l.joined(dc, ""));
    EXPECT_EQ(ED_ReadFile(path.c_str(), &rec, 0), 0);
    EXPECT_EQ(PhotLastAlert.error.line, dc + 1);
    EXPECT_NE(PhotLastAlert.text.find("empty line"), std::string::npos) << PhotLastAlert.text;
}

TEST_F(ReaderNumbersTest, EulumdatReadsDecimalCommasAndBlanksAroundANumber) {
    Layout l = ldtLayout();
    l.lines[l.numeric[5]] = "  2,5e1 "; // Dg
    l.lines[l.numeric.back()] = "+7";
    EulumdatRecord rec;
    ASSERT_EQ(ED_ReadFile(photTempFile("commas.ldt", l.joined(l.lines.size(), "")).c_str(), &rec, 0), 1)
        << PhotLastAlert.text;
    EXPECT_FLOAT_EQ(rec.Dg, 25.0f);
    EXPECT_FLOAT_EQ(rec.sets[0].watts, 22.5f);
    EXPECT_FLOAT_EQ(rec.intens[1][2], 7.0f);
}

TEST_F(ReaderNumbersTest, IesRefusesEveryFieldThatIsNotWhollyANumber) {
    IesRecord rec;
    sweep(iesLayout(), ".ies", [&](const std::string &p) { return IE_ReadFile(p.c_str(), &rec, -1, 7); });
}

TEST_F(ReaderNumbersTest, Ies1986PhotometricTypeIsALetterOrDigit) {
    IesRecord rec;
    for (const char *type : {"nan", "abc", "X", "12abc"}) {
        SCOPED_TRACE(type);
        const std::string text = std::string("ACME\nTILT=NONE\n1 1000 1 3 1 ") + type +
                                 " 2 0.1 0.1 0\n1 1 20\n0 45 90\n0\n300 200 0\n";
        const std::string path = photTempFile("t1986.ies", text);
        EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, -1, 7), 0);
        EXPECT_EQ(PhotLastAlert.error.file, path);
        EXPECT_EQ(PhotLastAlert.error.line, 3u) << PhotLastAlert.text;
    }
    const std::string path = photTempFile("t1986.ies", "ACME\nTILT=NONE\n1 1000 1 3 1 c 2 0.1 0.1 0\n1 1 20\n0 45 "
                                                       "90\n0\n300 200 0\n");
    EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, -1, 7), 1) << PhotLastAlert.text;
}

TEST_F(ReaderNumbersTest, Tm14RefusesEveryFieldThatIsNotWhollyANumber) {
    IesRecord rec;
    sweep(tm14Layout(), ".tml", [&](const std::string &p) { return TM_ReadFile(p.c_str(), &rec, -1); });
}

} // namespace
