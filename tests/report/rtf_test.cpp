// The RTF vocabulary, byte for byte: the fragment table with both separator conventions, the cell
// and border writers, the style cutter, the mode flag of the writers, and the escaping of texts
// (a name with '{', '}', '\' and accents cannot break the document).
#include "report/rtf.h"

#include "rtf_columns.h"
#include "support/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RtfTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNumberSeparators();
        RTFfragmentsInit();
        RTFStyles_Reset();
    }
    void TearDown() override {
        ResetNumberSeparators();
        RTFStyles_Reset();
    }
};

TEST_F(RtfTest, FragmentsAreTheFixedBytes) {
    EXPECT_EQ(rtfH, "{\\rtf1\\mac\r");
    EXPECT_EQ(rtfR, "\\par\r");
    EXPECT_EQ(rtfT, "\\tab ");
    EXPECT_EQ(rtfD, "\\pard");
    EXPECT_EQ(rtfN, "\\plain ");
    EXPECT_EQ(rtfP, "\\page\r");
    EXPECT_EQ(rtfIMAGopen, "{\\field{\\*\\fldinst  INCLUDEPICTURE \"");
    EXPECT_EQ(rtfIMAGclos, "\" \\\\d }{\\ {}}}");
    EXPECT_EQ(rtfPICTopen, "{\\pict\\macpict{\\picscalex100\\picscaley100}");
    EXPECT_EQ(rtfPICTclos, "}");
    EXPECT_EQ(rtfTBLrow0, "{\\trowd \\trgaph%ld\\trleft-%ld \\trrh%ld\r");
    EXPECT_EQ(rtfTBLrow1, "\\row }\r");
    EXPECT_EQ(rtfTBLcel0, "\\q%c\\intbl{");
    EXPECT_EQ(rtfTBLcel1, "\\cell}\r");
    EXPECT_EQ(rtfTBLeq_0, "{\\field{\\fldinst{=");
}

TEST_F(RtfTest, FormulaEndsTakeTheLocaleSeparators) {
    struct Case {
        char thousands, decimal;
        const char *eq1, *eq2, *eq3;
    };
    const Case cases[] = {{',', '.', "\\\\# ,0.00}}}", "\\\\# 0,0}}}", "\\\\# ,0.000}}}"},
                          {'.', ',', "\\\\# .0,00}}}", "\\\\# 0.0}}}", "\\\\# .0,000}}}"}};
    for (const Case &c : cases) {
        thousandSeparator = c.thousands;
        decimalPoint = c.decimal;
        RTFfragmentsInit();
        EXPECT_EQ(rtfTBLeq_1, c.eq1);
        EXPECT_EQ(rtfTBLeq_2, c.eq2);
        EXPECT_EQ(rtfTBLeq_3, c.eq3);
    }
}

TEST_F(RtfTest, TableRowStartAndCellDefinitionsAreFilled) {
    ReportFile f;
    RTFWriteRow0(f, 0, 0, 284);
    EXPECT_EQ(f, "{\\trowd \\trgaph0\\trleft-0 \\trrh284\r");
    struct Case {
        const char *code;
        const char *bytes;
    };
    const Case cases[] = {
        {"TRBL", "\\clvertalt \\clbrdrt\\brdrhair \\clbrdrr\\brdrhair \\clbrdrb\\brdrhair "
                 "\\clbrdrl\\brdrhair\\cellx602\r"},
        {"----", "\\clvertalt\\cellx602\r"},
        {"T-B-", "\\clvertalt \\clbrdrt\\brdrhair \\clbrdrb\\brdrhair\\cellx602\r"},
        {"trbl", "\\clvertalt\\cellx602\r"},
        {"RRBL", "\\clvertalt \\clbrdrr\\brdrhair \\clbrdrb\\brdrhair \\clbrdrl\\brdrhair\\cellx602\r"},
    };
    for (const Case &c : cases) {
        ReportFile cell;
        RTFtableCellBorderDraw(cell, 602, c.code);
        EXPECT_EQ(cell, c.bytes) << c.code;
    }
}

TEST_F(RtfTest, CellTextsBecomeTableCells) {
    struct Case {
        const char *text;
        const char *align;
        int32_t separators;
        const char *bytes;
    };
    const Case cases[] = {
        {"a@b@c", "lcr", 2, "\\ql\\intbl{a\\cell}\r\\qc\\intbl{b\\cell}\r\\qr\\intbl{c\\cell}\r"},
        {"a@b@", "cr", 1, "\\qc\\intbl{a\\cell}\r\\qr\\intbl{b\\cell}\r"},
        {"", "c", 0, "\\qc\\intbl{\\cell}\r"},
        // More cells than alignments: the extra cells are left-aligned, nothing is read past the end.
        {"x@y", "r", 1, "\\qr\\intbl{x\\cell}\r\\ql\\intbl{y\\cell}\r"},
        {"{a}\\", "l", 0, "\\ql\\intbl{\\{a\\}\\\\\\cell}\r"},
    };
    for (const Case &c : cases) {
        ReportFile f;
        EXPECT_EQ(FSWriteTABcstrInTBL(f, c.text, c.align), c.separators) << c.text;
        EXPECT_EQ(f, c.bytes) << c.text;
    }
}

TEST_F(RtfTest, WritersFollowTheModeFlag) {
    rtfS[3] = "\\s3\\b ";
    struct Case {
        void (*write)(ReportFile &);
        const char *rtf;
        const char *plain;
    };
    const Case cases[] = {
        {[](ReportFile &f) { FSWriteSTYLE(f, 3, true); }, "\\pard\\plain \\s3\\b ", ""},
        {[](ReportFile &f) { FSWriteSTYLE(f, 4, true); }, "\\pard\\plain ", ""},
        {[](ReportFile &f) { FSWriteNOSTYLE(f, true); }, "\\pard\\plain ", ""},
        {[](ReportFile &f) { FSWriteUNDERLINE(f, true); }, "{\\ul ", ""},
        {[](ReportFile &f) { FSWriteNOTUNDERLINE(f, true); }, "{\\ulnone ", ""},
        {[](ReportFile &f) { FSWriteBOLD(f, true); }, "{\\b ", ""},
        {[](ReportFile &f) { FSWriteFORMAToff(f, true); }, "}", ""},
        {[](ReportFile &f) { FSWriteTAB(f, true); }, "\\tab ", "\t"},
        {[](ReportFile &f) { FSWriteCR(f, true); }, "\\par\r", "\r"},
        {[](ReportFile &f) { FSWriteTABcstr(f, true, "A@B"); }, "A\\tab B", "A\tB"},
    };
    for (const Case &c : cases) {
        ReportFile rtf;
        c.write(rtf);
        EXPECT_EQ(rtf, c.rtf);
    }
    // The plain forms: the same calls with the flag clear.
    ReportFile plain;
    FSWriteSTYLE(plain, 3, false);
    FSWriteNOSTYLE(plain, false);
    FSWriteUNDERLINE(plain, false);
    FSWriteBOLD(plain, false);
    FSWriteFORMAToff(plain, false);
    FSWriteTABcstr(plain, false, "A@B");
    FSWriteTAB(plain, false);
    FSWriteCR(plain, false);
    EXPECT_EQ(plain, "A\tB\t\r");
}

TEST_F(RtfTest, TextsAreEscapedAndNonAsciiBecomesUnicodeEscapes) {
    struct Case {
        const char *utf8;
        const char *bytes;
    };
    const Case cases[] = {
        {"Studio {Rossi}", "Studio \\{Rossi\\}"},
        {"C:\\temp\\par", "C:\\\\temp\\\\par"},
        {"Caff\xC3\xA8", "Caff\\u232?"},             // e grave
        {"\xE2\x82\xAC 5", "\\u8364? 5"},            // the euro sign
        {"\xE2\x80\x93", "\\u8211?"},                // en dash
        {"\xEF\xBF\xBD", "\\u-3?"},                  // U+FFFD: a signed 16-bit number
        {"\xF0\x9F\x92\xA1", "\\u-10179?\\u-9055?"}, // U+1F4A1 as a surrogate pair
        {"a\tb\rc", "a\\tab b\\line c"},
        {"bad \xC3", "bad \\u195?"}, // a cut sequence is read as Latin-1
        {"bell\x07", "bell"},
    };
    for (const Case &c : cases) {
        ReportFile f;
        RTFAppendText(f, c.utf8, true);
        EXPECT_EQ(f, c.bytes) << c.utf8;
        ReportFile plain;
        RTFAppendText(plain, c.utf8, false);
        EXPECT_EQ(plain, c.utf8);
    }
    // Mac OS Roman text of the records: 0x8E is e acute.
    ReportFile f;
    RTFAppendMacRoman(f, "Caf\x8E {x}", true);
    EXPECT_EQ(f, "Caf\\u233? \\{x\\}");
}

TEST_F(RtfTest, StylesAreCutFromTheStylesheet) {
    const std::string text = "{\\rtf1{\\stylesheet{\\s0\\f0\\fs20 \\snext0 Normal;}"
                             "{\\s1\\sb240\\keepn \\b\\fs28 \\sbasedon0 \\snext0 heading 1;}"
                             "{\\s2\\sb120\\keepn \\b\\fs24 \\sbasedon0 \\snext0 heading 1;}}"
                             "body text";
    RTFfillStyles(text, 1, "heading 1", text.size() - 8);
    // The first occurrence wins.
    EXPECT_EQ(rtfS[1], "\\s1\\sb240\\keepn \\b\\fs28 \\sbasedon0 \\snext0 ");
    ReportFile f;
    FSWriteSTYLE(f, 1, true);
    EXPECT_EQ(f, "\\pard\\plain \\s1\\sb240\\keepn \\b\\fs28 \\sbasedon0 \\snext0 ");
    RTFfillStyles(text, 2, "Normal", text.size() - 8);
    EXPECT_EQ(rtfS[2], "\\s0\\f0\\fs20 \\snext0 ");
    // A missing name, a name past the limit, and a name without its opening brace leave the slot
    // empty; a long style is kept whole.
    RTFfillStyles(text, 3, "SITO", text.size() - 8);
    EXPECT_EQ(rtfS[3], "");
    RTFfillStyles(text, 4, "body", 10);
    EXPECT_EQ(rtfS[4], "");
    RTFfillStyles("no braces at all heading 1", 5, "heading 1", 100);
    EXPECT_EQ(rtfS[5], "");
    const std::string longStyle = "{\\stylesheet{" + std::string(2000, 'x') + " Long;}}";
    RTFfillStyles(longStyle, 6, "Long", longStyle.size());
    EXPECT_EQ(rtfS[6].size(), 2001u);
}

TEST_F(RtfTest, APictureIsEmbeddedAsHexadecimalPng) {
    ReportPicture pic;
    pic.png = std::string("\x89PNG", 4);
    pic.width = 3;
    pic.height = 2;
    ReportFile f;
    RTFWritePNG(f, pic, 50);
    EXPECT_EQ(f,
              "{\\pict\\pngblip\\picw3\\pich2\\picwgoal60\\pichgoal40\\picscalex50\\picscaley50\r89504E47}");
    ReportFile none;
    RTFWritePNG(none, ReportPicture{});
    EXPECT_EQ(none, "");
}

// A cell broken by \line is as wide as its longest line: the next column's stop lies beyond the
// first line of "Long first line\line x\tab 12" as it does for "Long first line\tab 12", past a
// cell of "x" alone; the same with the long line second.
TEST_F(RtfTest, ALineBreakInACellKeepsTheWidthOfItsLongestLine) {
    const auto stop = [](const std::string &cell) {
        ReportFile f;
        f = "\\pard\\tx100 " + cell + "\\tab 12\\par\r";
        RTFTabStopsFromWidest(f, 0);
        const RtfTabTable t = ReadRtfTabTable(f, "12");
        EXPECT_EQ(t.stops.size(), 1u) << f;
        return t.stops.empty() ? 0L : t.stops[0];
    };
    const long oneLine = stop("Long first line"), shortCell = stop("x");
    ASSERT_GT(oneLine, shortCell);
    EXPECT_EQ(stop("Long first line\\line x"), oneLine);
    EXPECT_EQ(stop("x\\line Long first line"), oneLine);
    EXPECT_EQ(stop("x\\line Long\\line Long first line\\line x"), oneLine);
}

} // namespace
