// Tests of the string helpers: separators, blanks, bracketed parts, transliterations (with the
// bounds of their buffers), thousands formatting and length-prefixed strings.
#include "support/strings.h"

#include "comma_locale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// A heap buffer of exactly size bytes holding text, so that a write past it is caught by the
// address sanitizer.
std::unique_ptr<char[]> exactBuffer(const std::string &text, std::size_t size) {
    auto buf = std::make_unique<char[]>(size);
    std::memcpy(buf.get(), text.c_str(), text.size() + 1);
    return buf;
}

std::string apply(char *(*f)(char *), std::string text) {
    std::string copy = text;
    f(copy.data());
    return std::string(copy.c_str());
}

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetNumberSeparators(); }
    void TearDown() override { ResetNumberSeparators(); }
};

TEST_F(StringsTest, InPlaceEdits) {
    struct Case {
        char *(*f)(char *);
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {comma2point, "3,14", "3.14"},
        {comma2point, "1,2,3", "1.2.3"},
        {point2comma, "3.14", "3,14"},
        {removeSpaces, "\t  a\t", " a "},
        {removeSpaces, "a  b\t\t c", "a b c"},
        {removeSpaces, "", ""},
        {cutSpaces, "  \"Luminaire 3\" \r", "Luminaire 3"},
        {cutSpaces, "\"\"\r ", ""},
        {cutSpaces, "inner \"quotes\" stay", "inner \"quotes\" stay"},
        {uppercase, "abc xyz 09", "ABC XYZ 09"},
        {lowercase, "ABC Xyz", "abc xyz"},
        // Mac OS Roman letters change case as letters (0x8A a diaeresis, 0x80 A diaeresis), the
        // symbols beside them do not (0xA1 degree sign, 0xA7 sharp s, 0xF5 dotless i).
        {uppercase,
         "\x8a"
         "b",
         "\x80"
         "B"},
        {lowercase,
         "\x80"
         "B",
         "\x8a"
         "b"},
        {uppercase,
         "Lumi\x8fre S.A. - Fa\x8d"
         "ade r\x9ahre",
         "LUMI\xe9RE S.A. - FA\x82"
         "ADE R\x85HRE"},
        {uppercase, "\xbe\xbf\xcf\xd8 \xa1\xa7\xf5", "\xae\xaf\xce\xd9 \xa1\xa7\xf5"},
        {lowercase, "\xe9T\xe9 \x84", "\x8ft\x8f \x96"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(apply(c.f, c.in), c.out);
    }
}

// One idea of a blank for every reader: space, tab, CR and LF; nothing else, so that a form feed,
// a vertical tab, a NUL or a Mac OS Roman no-break space (0xCA) stays part of the value.
TEST_F(StringsTest, TrimBlanks) {
    struct Case {
        std::string_view in, both, trailing;
    };
    const Case cases[] = {
        {"", "", ""},
        {" \t\r\n", "", ""},
        {"  12.5\t", "12.5", "  12.5"},
        {"\tkey = value\r\n", "key = value", "\tkey = value"},
        {"a b", "a b", "a b"},
        {"\fx\v", "\fx\v", "\fx\v"},
        {" \xca"
         "x\xca ",
         "\xca"
         "x\xca",
         " \xca"
         "x\xca"},
        {std::string_view(" x\0 ", 4), std::string_view("x\0", 2), std::string_view(" x\0", 3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.in));
        EXPECT_EQ(TrimBlanks(c.in), c.both);
        EXPECT_EQ(TrimTrailingBlanks(c.in), c.trailing);
    }
    static_assert(TrimBlanks(" \t0\r\n") == "0");
}

TEST_F(StringsTest, PointToDecimalPoint) {
    struct Case {
        const char *in;
        char sep;
        const char *out;
    };
    const Case cases[] = {{"3.14", ',', "3,14"}, {"3.14", '.', "3.14"}, {"1.5.2", '\0', "1.5.2"}};
    for (const auto &c : cases) {
        std::string s = c.in;
        point2decimalPoint(s.data(), c.sep);
        EXPECT_EQ(std::string(s.c_str()), c.out);
    }
}

TEST_F(StringsTest, CutBetween) {
    struct Case {
        const char *in;
        char open;
        char close;
        const char *out;
    };
    const Case cases[] = {
        {"ab(cd)ef", '(', ')', "abef"},
        {"ab(cd", '(', ')', "ab"},
        {"abc", '(', ')', "abc"},
        {"a(b(c)d)e", '(', ')', "a(bd)e"}, // the innermost part goes first
        // A close before the last open does not count: the text is cut at the open.
        {"x)y(z", '(', ')', "x)y"},
        {"x)y(z)w", '(', ')', "x)yw"},
        {"lamp [old]", '[', ']', "lamp "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        std::string s = c.in;
        cutBetween(s.data(), c.open, c.close);
        EXPECT_EQ(std::string(s.c_str()), c.out);
    }
}

TEST_F(StringsTest, TraslateDOS) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"30\xb0", "30\xa1"},
        {"\xce\xcf\xd8\xf8 12", "\xbf\xbf\xbf\xbf 12"},
        {"\xbd"
         "A",
         "1/2A"},
        {"x\xbdy\xbdz", "x1/2y1/2z"},
        {"plain", "plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        auto buf = exactBuffer(c.in, 256);
        traslateDOS(buf.get());
        EXPECT_EQ(std::string(buf.get()), c.out);
    }
}

TEST_F(StringsTest, TraslateDOSKeepsToItsBuffer) {
    // 252 characters: no room for "1/2" in a 256-byte buffer by the 251-character rule.
    const std::string full = std::string(251, 'a') + "\xbd";
    auto buf = exactBuffer(full, 256);
    traslateDOS(buf.get());
    EXPECT_EQ(std::string(buf.get()), full);
    // 251 characters still take one.
    const std::string fits = std::string(250, 'a') + "\xbd";
    buf = exactBuffer(fits, 256);
    traslateDOS(buf.get());
    EXPECT_EQ(std::string(buf.get()), std::string(250, 'a') + "1/2");

    struct Case {
        std::string in;
        std::size_t size;
        std::string out;
    };
    const Case sized[] = {
        {"a\xbd", 5, "a1/2"},       // exactly fits
        {"ab\xbd", 5, "ab\xbd"},    // no room: unchanged
        {"\xbd\xbd", 6, "1/2\xbd"}, // the second one no longer fits
        {"\xbd", 2, "\xbd"},
    };
    for (const auto &c : sized) {
        SCOPED_TRACE(c.out);
        auto b = exactBuffer(c.in, c.size);
        traslateDOS(b.get(), c.size);
        EXPECT_EQ(std::string(b.get()), c.out);
    }
}

TEST_F(StringsTest, Ctraslate2ASCII) {
    struct Case {
        std::string in;
        std::size_t size;
        std::string out;
    };
    const Case cases[] = {
        {"\xb4\xa5", 16, "--"},         {"90\xa1", 16, "90deg"},
        {"90\xa1", 6, "90deg"}, // exactly fits
        {"90\xa1", 5, "90d"},           {"\xc1", 4, "deg"},
        {"\xf6", 3, "a\xd4"},           {"\xf6", 2, "a"},
        {"wait\xc9", 8, "wait..."},     {"wait\xc9", 7, "wait."},
        {"\xa1\xa1\xa1", 8, "degdegd"}, {"\xa1\xa1\xa1", 7, "degdd"}, // room runs out as the text grows
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        auto buf = exactBuffer(c.in, c.size);
        ctraslate2ASCII(buf.get(), c.size);
        EXPECT_EQ(std::string(buf.get()), c.out);
    }
}

TEST_F(StringsTest, ThousandsFormat) {
    struct Case {
        float value;
        char tsep;
        char dsep;
        const char *out;
    };
    const Case cases[] = {
        {1234.5f, '.', ',', "1.234,50"},
        {999.0f, '.', ',', "999,00"},
        {1000.0f, '.', '\0', "1.000"},
        {1234567.0f, ',', '.', "1,234,567.00"},
        {1234567.0f, '\0', ',', "1234567,00"}, // a locale without grouping
        {0.0f, '.', ',', "0,00"},
        {999.999f, '.', ',', "1.000,00"}, // the rounding carries into the integer part
        {999.999f, '.', '\0', "999"},     // without decimals the value is truncated
        {-1234.5f, '.', ',', "-1.234,50"},
        {-0.001f, '.', ',', "0,00"},
        {100.0f, ' ', ',', "100,00"},
        {123456.0f, ' ', ',', "123 456,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        char out[kThousandsFormatSize];
        EXPECT_STREQ(ThousandsFormat(c.value, out, c.tsep, c.dsep), c.out);
    }
    char big[kThousandsFormatSize];
    ThousandsFormat(3.0e38f, big, '.', ',');
    EXPECT_EQ(std::strlen(big), 39u + 12u + 3u);
    auto small = std::make_unique<char[]>(4);
    ThousandsFormat(1234.5f, small.get(), '.', ',', 4);
    EXPECT_STREQ(small.get(), "1.2");
}

TEST_F(StringsTest, ThousandsFormatIgnoresTheCLibraryLocale) {
    // Under a comma locale a printf-based form gave "1.234.,50": the program's separators are the
    // only ones that may appear.
    CommaLocale comma;
    if (!comma.enter()) GTEST_SKIP() << comma.why();
    char withDecimals[kThousandsFormatSize], whole[kThousandsFormatSize], pointOnly[kThousandsFormatSize];
    ThousandsFormat(1234.5f, withDecimals, '.', ',');
    ThousandsFormat(1234567.0f, whole, '.', '\0');
    ThousandsFormat(1234.5f, pointOnly, ',', '.');
    comma.leave();
    EXPECT_STREQ(withDecimals, "1.234,50");
    EXPECT_STREQ(whole, "1.234.567");
    EXPECT_STREQ(pointOnly, "1,234.50");
}

TEST_F(StringsTest, SeparatorsStartAsPointAndComma) {
    decimalPoint = ',';
    thousandSeparator = '.';
    ResetNumberSeparators();
    EXPECT_EQ(decimalPoint, '.');
    EXPECT_EQ(thousandSeparator, ',');
}

TEST_F(StringsTest, NumbersForPeopleFollowTheLocaleSeparators) {
    // What every writer of numbers for people does: the globals set at start-up, here a comma
    // locale, a point locale and locales with a blank or no thousands separator.
    struct Case {
        char decimal;
        char thousands;
        const char *plain;
        const char *grouped;
    };
    const Case cases[] = {
        {',', '.', "1234,5", "1.234,50"},
        {'.', ',', "1234.5", "1,234.50"},
        {',', ' ', "1234,5", "1 234,50"},
        {'.', '\0', "1234.5", "1234.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grouped);
        decimalPoint = c.decimal;
        thousandSeparator = c.thousands;
        char text[32] = "1234.5";
        EXPECT_STREQ(point2decimalPoint(text, decimalPoint), c.plain);
        char out[kThousandsFormatSize];
        EXPECT_STREQ(ThousandsFormat(1234.5f, out, thousandSeparator, decimalPoint), c.grouped);
    }
    // Start-up reads them from the user's locale: a decimal separator that is a point or a comma
    // and a thousands separator that differs from it.
    InitNumberSeparators();
    EXPECT_TRUE(decimalPoint == '.' || decimalPoint == ',');
    EXPECT_NE(decimalPoint, thousandSeparator);
}

std::string pstr(const unsigned char *p) {
    return std::string(reinterpret_cast<const char *>(p + 1), p[0]);
}

TEST_F(StringsTest, LengthPrefixedStrings) {
    unsigned char a[256], b[256];
    c2pstrcpy(a, "lamp");
    c2pstrcpy(b, " 3");
    pstrcat(a, b);
    EXPECT_EQ(pstr(a), "lamp 3");
    pstrins(a, b);
    EXPECT_EQ(pstr(a), " 3lamp 3");
    pstrcpy(b, a);
    EXPECT_EQ(pstrcmp(a, b), 0);
    c2pstrcpy(b, " 3lamp");
    EXPECT_GT(pstrcmp(a, b), 0);
    EXPECT_LT(pstrcmp(b, a), 0);
    char c[256];
    p2cstrcpy(c, a);
    EXPECT_STREQ(c, " 3lamp 3");

    // Sums beyond 255 characters are cut, never written past the 256-byte string.
    const std::string long200(200, 'x');
    c2pstrcpy(a, long200.c_str());
    c2pstrcpy(b, long200.c_str());
    pstrcat(a, b);
    EXPECT_EQ(a[0], 255);
    c2pstrcpy(a, std::string(300, 'y').c_str());
    EXPECT_EQ(a[0], 255);
    c2pstrcpy(a, "tail");
    pstrins(a, b);
    EXPECT_EQ(a[0], 204);
    c2pstrcpy(a, long200.c_str());
    pstrins(a, b);
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(pstr(a), std::string(255, 'x'));
}

} // namespace

TEST(HexText, DigitsAndPictureBytes) {
    const struct {
        int n;
        char digit;
    } digits[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}, {16, '0'}, {-1, '0'}};
    for (const auto &d : digits)
        EXPECT_EQ(HexChar(d.n), d.digit) << d.n;
    std::string out = "x";
    SaveHexPICTFile(&out, std::string("\x00\x9F\xA5", 3));
    EXPECT_EQ(out, "x009FA5");
}
