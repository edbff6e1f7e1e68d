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
#include <utility>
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
    for (const char *v :
         {"IESNA:LM-63-2002", "[TEST] T1", "[MANUFAC] ACME", "[LUMCAT] D-1", "[LAMP] LED", "TILT=INCLUDE"})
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
    for (const char *v :
         {"CIBSE/1", "TEST 1", "DATE 2001", "MFR ACME", "LMP T26", "XXX", "LUM BATTEN", "YYY"})
        l.text(v);
    for (const char *v :
         {"2",  "1", "0.1", "1.2", "0.05", "1.0", "0",   "130", "5200", "3",    "2", "0", "45",
          "90", "0", "90",  "300", "200",  "0",   "310", "210", "0",    "1000", "0", "0", "0"})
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
                SCOPED_TRACE("line " + std::to_string(pos + 1) + " \"" + l.lines[pos] + "\" -> \"" + bad +
                             "\"");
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

// Numbers that are numbers but not possible for their field are refused on their line with the
// field named, never read as a default (a lamp flux as the 1000 lm of a relative table) or as
// their leading digits (a count of 3.9 as 3).
TEST_F(ReaderNumbersTest, EulumdatRefusesANumberItsFieldCannotHold) {
    const Layout l = ldtLayout();
    struct Case {
        std::size_t field; // index into the numeric lines
        const char *value;
        const char *says;
    };
    const Case cases[] = {
        {21, "-5200", "lamp flux -5200 lm out of range"},
        {21, "2147483647", "lamp flux 2147483647 lm out of range"},
        {24, "3e9", "lamp flux 3000000000 lm out of range"},
        {21, "1e10", "lamp flux 1e+10 lm out of range"},
        {41, "-300", "negative intensity -300"},
        {46, "-0.5", "negative intensity -0.5"},
        {4, "3.9", "gamma angle count 3.9 is not a whole number"},
        {4, "3,9", "gamma angle count 3.9 is not a whole number"},
        {0, "1.9", "type indicator 1.9 is not a whole number"},
        {20, "1,5", "lamp count 1.5 is not a whole number"},
        {19, "2.5", "lamp set count 2.5 is not a whole number"},
        {6, "1e308", "number out of range: 1e308 (at most 1e+12 in size)"},
        // A flux below the faintest lamp's is no flux: never read as the 1000 lm of a relative
        // table.
        {21, "1e-320", " lm out of range (0.001 to 2000000000)"},
        {21, "0.0009", "lamp flux 0.0009 lm out of range (0.001 to 2000000000)"},
        {24, "0", "lamp flux 0 lm out of range (0.001 to 2000000000)"},
        {24, "-0.001", "lamp flux -0.001 lm out of range (0.001 to 2000000000)"},
        // No lamps is no luminaire (a negative count marks absolute photometry).
        {20, "0", "lamp count 0 out of range (1 to 1000000, or negative for absolute photometry)"},
        {23, "2000000", "lamp count 2000000 out of range"},
        // A factor not above 0 would make every intensity none or negative.
        {17, "0", "conversion factor 0 out of range (above 0)"},
        {17, "-1", "conversion factor -1 out of range (above 0)"},
        // A power below 0 would make the consumption negative.
        {22, "-10", "wattage -10 W out of range (0 or more)"},
        {25, "-0,5", "wattage -0.5 W out of range (0 or more)"},
    };
    EulumdatRecord rec;
    for (const Case &c : cases) {
        const std::size_t line = l.numeric[c.field];
        SCOPED_TRACE("line " + std::to_string(line + 1) + " \"" + c.value + "\"");
        const std::string path = photTempFile("impossible.ldt", l.joined(line, c.value));
        EXPECT_EQ(ED_ReadFile(path.c_str(), &rec, 0), 0);
        EXPECT_EQ(PhotLastAlert.error.file, path);
        EXPECT_EQ(PhotLastAlert.error.line, line + 1) << PhotLastAlert.text;
        EXPECT_NE(PhotLastAlert.text.find(c.says), std::string::npos) << PhotLastAlert.text;
    }
    // The greatest and the least flux, and fluxes of a lamp below 1 lm or with a fraction, read as
    // written: the luminaire's lamps give that flux, not the 1000 lm of a relative table nor the
    // whole lumens below it.
    const struct {
        const char *text;
        double lumens;
        const char *reported; // lamp_flux_lm of the file's report, when the luminaire is possible
    } fluxes[] = {{"2000000000", 2e9, nullptr}, {"0.001", 0.001, nullptr}, {"0.5", 0.5, "0.5"},
                  {"0.999", 0.999, "1.0"},      {"1.5", 1.5, "1.5"},       {"1234,5", 1234.5, "1234.5"}};
    for (const auto &f : fluxes) {
        SCOPED_TRACE(f.text);
        const std::string path = photTempFile("flux.ldt", l.joined(l.numeric[21], f.text));
        ASSERT_EQ(ED_ReadFile(path.c_str(), &rec, 0), 1) << PhotLastAlert.text;
        EXPECT_DOUBLE_EQ(rec.sets[0].flux, f.lumens);
        if (!f.reported) continue;
        int ok = 0;
        const std::string report = PhotFile_Report(path.c_str(), &ok);
        EXPECT_EQ(ok, 1) << report;
        EXPECT_NE(report.find(std::string("\nlamp_flux_lm: ") + f.reported + "\n"), std::string::npos)
            << report;
    }
    // A set without a power given (0 W) reads, as a power with a fraction does.
    for (const auto &[text, watts] :
         {std::pair{"0", 0.0f}, std::pair{"0.0", 0.0f}, std::pair{"-0", 0.0f}, std::pair{"22,5", 22.5f}}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(ED_ReadFile(photTempFile("watts.ldt", l.joined(l.numeric[22], text)).c_str(), &rec, 0), 1)
            << PhotLastAlert.text;
        EXPECT_EQ(rec.sets[0].watts, watts);
    }
    // A negative lamp count is absolute photometry with that many lamps.
    ASSERT_EQ(ED_ReadFile(photTempFile("abs.ldt", l.joined(l.numeric[20], "-2")).c_str(), &rec, 0), 1)
        << PhotLastAlert.text;
    EXPECT_EQ(rec.sets[0].nLamps, 2);
    EXPECT_EQ(rec.sets[0].absolute, 1);
}

// A number line may end in blanks of either kind: the file without them, with trailing spaces and
// with a trailing tab on every number line reads to the same record.
TEST_F(ReaderNumbersTest, EulumdatNumberLinesMayEndInSpacesOrTabs) {
    const Layout plain = ldtLayout();
    auto withTrailer = [&](const char *trailer) {
        Layout l = plain;
        for (std::size_t i : l.numeric)
            l.lines[i] += trailer;
        return l.joined(l.lines.size(), "");
    };
    EulumdatRecord ref;
    ASSERT_EQ(ED_ReadFile(photTempFile("plain.ldt", plain.joined(plain.lines.size(), "")).c_str(), &ref, 0),
              1)
        << PhotLastAlert.text;
    for (const char *trailer : {"   ", "\t", " \t "}) {
        SCOPED_TRACE(std::string("trailer \"") + trailer + "\"");
        EulumdatRecord rec;
        ASSERT_EQ(ED_ReadFile(photTempFile("trailer.ldt", withTrailer(trailer)).c_str(), &rec, 0), 1)
            << PhotLastAlert.text;
        EXPECT_EQ(rec.Ityp, ref.Ityp);
        EXPECT_EQ(rec.Mc, ref.Mc);
        EXPECT_EQ(rec.Ng, ref.Ng);
        EXPECT_EQ(rec.Dg, ref.Dg);
        EXPECT_EQ(rec.lumLength, ref.lumLength);
        EXPECT_EQ(rec.lor, ref.lor);
        ASSERT_EQ(rec.sets.size(), ref.sets.size());
        for (std::size_t k = 0; k < ref.sets.size(); ++k) {
            EXPECT_EQ(rec.sets[k].nLamps, ref.sets[k].nLamps);
            EXPECT_EQ(rec.sets[k].flux, ref.sets[k].flux);
            EXPECT_EQ(rec.sets[k].watts, ref.sets[k].watts);
        }
        EXPECT_EQ(rec.cAngles, ref.cAngles);
        EXPECT_EQ(rec.gAngles, ref.gAngles);
        EXPECT_EQ(rec.intens, ref.intens);
    }
}

// Counts, flux, units and factors no luminaire can have are refused on their line with the field
// and its range named, never replaced by a default: a lamp count of 0 read as one lamp, lumens of 0
// taken for absolute photometry (only IES writes -1 for that), units that are neither feet nor
// metres, a negative ballast factor that would turn the power negative.
TEST_F(ReaderNumbersTest, IesAndTm14RefuseANumberItsFieldCannotHold) {
    struct Case {
        bool tm14;
        std::size_t field; // index into the numeric lines
        const char *value;
        const char *says;
    };
    const Case cases[] = {
        {false, 6, "0", "lamp count 0 out of range (1 to 1000000)"},
        {false, 6, "-1", "lamp count -1 out of range (1 to 1000000)"},
        {false, 7, "0", "lumens per lamp 0 out of range (above 0, or -1 for absolute photometry)"},
        {false, 7, "-0.001", "lumens per lamp -0.001 out of range (above 0, or -1 for absolute photometry)"},
        {false, 7, "-2", "lumens per lamp -2 out of range"},
        {false, 7, "1e-320", "lumens per lamp 0 out of range"},
        {false, 7, "1e-9", "lamp flux 1e-09 lm (1 x 1e-09) out of range (0.001 to 1000000000)"},
        {false, 12, "-1", "units type -1 unknown (1 for feet, 2 for metres)"},
        {false, 12, "0", "units type 0 unknown (1 for feet, 2 for metres)"},
        {false, 12, "2000000001", "units type 2000000001 unknown"},
        {false, 16, "-1", "ballast factor -1 out of range (above 0, or 0 for 1)"},
        // A power below 0 would make the consumption negative.
        {false, 18, "-20", "input watts -20 out of range (0 or more)"},
        {false, 18, "-0.001", "input watts -0.001 out of range (0 or more)"},
        {true, 0, "0", "lamp count 0 out of range (1 to 1000000)"},
        {true, 0, "-1", "lamp count -1 out of range (1 to 1000000)"},
        {true, 5, "-0.5", "ballast factor -0.5 out of range (above 0, or 0 for 1)"},
        {true, 8, "0", "lumens per lamp 0 out of range (above 0)"},
        {true, 8, "-1", "lumens per lamp -1 out of range (above 0)"},
        {true, 7, "-130", "input watts -130 out of range (0 or more)"},
    };
    const Layout ies = iesLayout(), tm14 = tm14Layout();
    IesRecord rec;
    for (const Case &c : cases) {
        const Layout &l = c.tm14 ? tm14 : ies;
        const std::size_t line = l.numeric[c.field];
        SCOPED_TRACE(std::string(c.tm14 ? "TM14" : "IES") + " line " + std::to_string(line + 1) + " \"" +
                     l.lines[line] + "\" -> \"" + c.value + "\"");
        const std::string path =
            photTempFile(c.tm14 ? "impossible.tml" : "impossible.ies", l.joined(line, c.value));
        EXPECT_EQ(c.tm14 ? TM_ReadFile(path.c_str(), &rec, -1) : IE_ReadFile(path.c_str(), &rec, -1, 7), 0);
        EXPECT_EQ(PhotLastAlert.error.file, path);
        EXPECT_EQ(PhotLastAlert.error.line, line + 1) << PhotLastAlert.text;
        EXPECT_NE(PhotLastAlert.text.find(c.says), std::string::npos) << PhotLastAlert.text;
    }
    // What the formats allow still reads: IES lumens of -1 (absolute photometry), feet, a ballast
    // factor of 0 (read as 1), input watts of 0 (not given: read as 1).
    const std::pair<std::size_t, const char *> allowed[] = {
        {7, "-1"}, {7, "-1.0"}, {12, "1"}, {16, "0"}, {18, "0"}};
    for (const auto &[field, value] : allowed) {
        const std::string path = photTempFile("allowed.ies", ies.joined(ies.numeric[field], value));
        ASSERT_EQ(IE_ReadFile(path.c_str(), &rec, -1, 7), 1) << value << ": " << PhotLastAlert.text;
        EXPECT_EQ(rec.ballastFactor, 1.0f);
        EXPECT_EQ(rec.inputWatts, field == 18 ? 1.0f : 20.0f);
    }
    for (const auto &[value, watts] :
         {std::pair{"0", 1.0f}, std::pair{"0.5", 0.5f}, std::pair{"130", 130.0f}}) {
        const std::string path = photTempFile("allowed.tml", tm14.joined(tm14.numeric[7], value));
        ASSERT_EQ(TM_ReadFile(path.c_str(), &rec, -1), 1) << value << ": " << PhotLastAlert.text;
        EXPECT_EQ(rec.inputWatts, watts) << value;
    }
}

TEST_F(ReaderNumbersTest, Tm14RefusesANegativeCandelaValue) {
    const Layout l = tm14Layout();
    const std::size_t line = l.numeric[16]; // the first candela value, 300
    ASSERT_EQ(l.lines[line], "300");
    IesRecord rec;
    const std::string path = photTempFile("negative.tml", l.joined(line, "-300"));
    EXPECT_EQ(TM_ReadFile(path.c_str(), &rec, -1), 0);
    EXPECT_EQ(PhotLastAlert.error.file, path);
    EXPECT_EQ(PhotLastAlert.error.line, line + 1) << PhotLastAlert.text;
    EXPECT_NE(PhotLastAlert.text.find("negative candela value -300"), std::string::npos)
        << PhotLastAlert.text;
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
    const std::string path =
        photTempFile("t1986.ies", "ACME\nTILT=NONE\n1 1000 1 3 1 c 2 0.1 0.1 0\n1 1 20\n0 45 "
                                  "90\n0\n300 200 0\n");
    EXPECT_EQ(IE_ReadFile(path.c_str(), &rec, -1, 7), 1) << PhotLastAlert.text;
}

TEST_F(ReaderNumbersTest, Tm14RefusesEveryFieldThatIsNotWhollyANumber) {
    IesRecord rec;
    sweep(tm14Layout(), ".tml", [&](const std::string &p) { return TM_ReadFile(p.c_str(), &rec, -1); });
}

} // namespace
