// Tests of the Mac OS Roman <-> Unicode conversion and the file-name conversions built on it.
#include "support/unicode.h"

#include "platform/canvas.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

TEST(MacRoman, EveryCodeRoundTrips) {
    std::set<char32_t> seen;
    std::string all;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char32_t u = MacRomanToUnicode(static_cast<unsigned char>(code));
        EXPECT_TRUE(seen.insert(u).second) << "two codes share one character";
        EXPECT_EQ(UnicodeToMacRoman(u), code);
        // A string of length 1 even for code 0, so the NUL byte has to survive the round trip like
        // any other.
        const std::string one(1, static_cast<char>(code));
        EXPECT_EQ(Utf8ToMacRoman(MacRomanToUtf8(one)), one);
        all.push_back(static_cast<char>(code));
    }
    // The 256 codes together start with a NUL, so a conversion that stopped at a terminator would
    // return an empty string here.
    EXPECT_EQ(Utf8ToMacRoman(MacRomanToUtf8(all)), all);
    EXPECT_TRUE(Utf8IsMacRoman(MacRomanToUtf8(all)));
}

TEST(MacRoman, KnownCodes) {
    // Includes the characters that the text transliterations rely on.
    struct Case {
        unsigned char code;
        char32_t unicode;
    };
    const Case cases[] = {
        {0x41, U'A'},      {0x80, U'\u00C4'}, {0x8E, U'\u00E9'}, {0xA1, U'\u00B0'}, // degree sign
        {0xBF, U'\u00F8'},                    // o slash, the diameter sign
        {0xBD, U'\u03A9'}, {0xC9, U'\u2026'}, // ellipsis
        {0xA5, U'\u2022'},                    // bullet
        {0xB4, U'\u00A5'},                    // yen
        {0xC1, U'\u00A1'}, {0xF6, U'\u02C6'}, {0xD4, U'\u2018'}, {0xCA, U'\u00A0'}, {0xDB, U'\u20AC'},
        {0xF0, U'\uF8FF'}, {0xFF, U'\u02C7'}, {0xC6, U'\u2206'}, {0xDE, U'\uFB01'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MacRomanToUnicode(c.code), c.unicode);
    }
    // The literal is split because a hex escape takes in every hex digit after it: \xbf12 would be
    // read as one oversized code.
    EXPECT_EQ(MacRomanToUtf8("30\xa1 \xbf"
                             "12"),
              "30\u00B0 \u00F812");
}

TEST(MacRoman, FromUtf8) {
    struct Case {
        const char *utf8;
        const char *macRoman;
        // True when nothing had to be replaced by '?'. A decomposed accent that composes to a Mac
        // OS Roman letter still counts as exact.
        bool exact;
    };
    const Case cases[] = {
        {"Caf\u00e9", "Caf\x8e", true},
        {"Cafe\u0301", "Caf\x8e", true}, // decomposed accent composed
        {"A\u030Angstr\u00f6m", "\x81ngstr\x9am", true},
        {"\u2126", "\xbd", true}, // ohm sign as omega
        {"x\u0301", "x?", false}, // no precomposed x-acute
        {"\u0301a", "?a", false}, // accent with nothing before it
        {"\u4e2d\u6587", "??", false},
        {"\U0001F600", "?", false},
        {"bad \xff byte", "bad ? byte", false},
        {"cut \xc3", "cut ?", false},
        {"overlong \xc0\xaf", "overlong ?", false},
        {"surrogate \xed\xa0\x80", "surrogate ?", false},
        {"", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToMacRoman(c.utf8), c.macRoman);
        EXPECT_EQ(Utf8IsMacRoman(c.utf8), c.exact);
    }
    char small[4];
    // The size counts converted bytes and the terminator. The text is 6 bytes of UTF-8 but 4 of
    // Mac OS Roman, so a buffer of 4 keeps three characters and drops the final s.
    Utf8ToMacRomanC("\u00e9t\u00e9s", small, sizeof small);
    EXPECT_STREQ(small, "\x8et\x8e");
}

TEST(MacRoman, ForeignText) {
    // Names from photometric files: UTF-8 when the bytes are UTF-8, else Windows-1252 (Latin-1).
    struct Case {
        const char *name;
        std::string bytes;
        // Capacity of the buffer, terminator included; the conversion is done in place and must
        // fit its result into it.
        std::size_t size;
        std::string macRoman;
    };
    const Case cases[] = {
        {"ascii", "Downlight 2x26W", 64, "Downlight 2x26W"},
        {"utf-8", "Leuchte f\u00fcr B\u00fcro, caf\u00e9", 64, "Leuchte f\x9fr B\x9fro, caf\x8e"},
        {"latin-1", "Leuchte f\xfcr B\xfcro, caf\xe9", 64, "Leuchte f\x9fr B\x9fro, caf\x8e"},
        {"utf-8 decomposed", "Cafe\u0301", 64, "Caf\x8e"},
        {"degree and diameter", "30\xb0 \xf8 \xd8", 64, "30\xa1 \xbf \xaf"},
        {"diameter sign", "\u2300 26 mm", 64, "\xbf 26 mm"},
        {"windows-1252 quotes, dash, euro", "\x93T5\x94 \x96 \x80", 64, "\xd2T5\xd3 \xd0 \xdb"},
        {"unassigned windows-1252 code", "a\x81", 64, "a?"},
        {"fractions and superscripts", "\xbd\xbc\xbe m\xb2", 64, "1/21/43/4 m2"},
        {"lacking letters", "\u0160koda \u4e2d", 64, "?koda ?"},
        {"utf-8 cut at the buffer's end", "Fl\u00fc\xc3", 64, "Fl\x9f"},
        {"one bad byte makes it Latin-1", "\u00fc \xfc", 64,
         "\xcc"
         "1/4 \x9f"},
        {"latin-1 letter at the end", "Caf\xe9", 64, "Caf\x8e"},
        {"utf-8 cut after its lead byte", "Fl\xe2\x82", 64, "Fl"},
        {"cut to the buffer", "f\xfcnf \xbd", 8, "f\x9fnf 1/"},
        {"empty", "", 4, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A heap buffer of the given size holding the text, so a write past it is caught.
        auto buf = std::make_unique<char[]>(c.size);
        // Keeps one byte for the terminator. Every text in the table fits its buffer, so any cut
        // seen in the result was made by the conversion.
        const std::size_t n = std::min(c.bytes.size(), c.size - 1);
        std::memcpy(buf.get(), c.bytes.data(), n);
        buf[n] = '\0';
        EXPECT_EQ(ForeignTextToMacRoman(buf.get(), c.size), c.macRoman);
    }
    // Every Latin-1 letter that Mac OS Roman has arrives as that letter.
    for (int code = 0xC0; code <= 0xFF; ++code) {
        SCOPED_TRACE(code);
        char one[2] = {static_cast<char>(code), '\0'};
        // Latin-1 codes equal their Unicode code points, so the code can be looked up directly. A
        // negative result means Mac OS Roman lacks the character, and '?' is expected.
        const int mac = UnicodeToMacRoman(static_cast<char32_t>(code));
        ForeignTextToMacRoman(one, sizeof one);
        // The cast matters where char is signed: codes from 0x80 up would otherwise compare as
        // negative numbers.
        EXPECT_EQ(static_cast<unsigned char>(one[0]), mac < 0 ? '?' : mac);
    }
}

// Builds a 16-bit name from a literal. The length is stored as given while at most 255 units are
// copied, so callers should keep to 255 units unless they want a length that disagrees with the
// contents.
HFSUniStr255 name(const std::u16string &s) {
    HFSUniStr255 n{};
    n.length = static_cast<uint16_t>(s.size());
    for (std::size_t i = 0; i < s.size() && i < 255; ++i)
        n.unicode[i] = s[i];
    return n;
}

TEST(FileNames, ToEightBitText) {
    const HFSUniStr255 cafe = name(u"Caf\u00e9 \u00b0.txt");
    // Room for 255 bytes and the terminator, the limit that the long names below are cut to.
    char out[256];
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingMacRoman, &cafe, out), noErr);
    EXPECT_STREQ(out, "Caf\x8e \xa1.txt");
    // An unknown encoding is treated as Mac OS Roman, whereas an encoding that is known but not
    // handled is refused with an error, as the last check of this group shows.
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingUnknown, &cafe, out), noErr);
    EXPECT_STREQ(out, "Caf\x8e \xa1.txt");
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingUTF8, &cafe, out), noErr);
    EXPECT_STREQ(out, "Caf\u00e9 \u00b0.txt");
    EXPECT_EQ(ConvertFromUnicodeToCString(0x0A01, &cafe, out), kTextUnsupportedEncodingErr);

    // An empty name leaves the output as it was.
    const HFSUniStr255 empty = name(u"");
    // A marker value, so that an untouched buffer can be told from one set to an empty string.
    std::strcpy(out, "default");
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingMacRoman, &empty, out), noErr);
    EXPECT_STREQ(out, "default");

    // 255 two-byte characters make 510 UTF-8 bytes: cut at 254, between characters.
    const HFSUniStr255 longName = name(std::u16string(255, u'\u00e9'));
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingUTF8, &longName, out), noErr);
    EXPECT_EQ(std::strlen(out), 254u);
    // The same name needs one byte per character here, so all 255 fit.
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingMacRoman, &longName, out), noErr);
    EXPECT_EQ(std::strlen(out), 255u);

    // A pair of surrogates is one character; a lone one is replaced.
    const HFSUniStr255 pair = name(u"a\U0001F600b\xD800");
    // The replacement depends on the target: U+FFFD in UTF-8, '?' in Mac OS Roman, where the whole
    // pair also becomes a single '?'.
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingUTF8, &pair, out), noErr);
    EXPECT_STREQ(out, "a\U0001F600b\uFFFD");
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingMacRoman, &pair, out), noErr);
    EXPECT_STREQ(out, "a?b?");

    // A length beyond the 255 units is not trusted.
    HFSUniStr255 damaged = name(std::u16string(255, u'x'));
    damaged.length = 60000;
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingMacRoman, &damaged, out), noErr);
    EXPECT_EQ(std::strlen(out), 255u);
}

TEST(FileNames, PascalAndStringForms) {
    const HFSUniStr255 n = name(u"Lampada \u00e8");
    unsigned char p[256];
    EXPECT_EQ(ConvertFromUnicodeToPascalString(kTextEncodingMacRoman, &n, p), noErr);
    // A Pascal string keeps its length in byte 0 and its text from byte 1, so the text is built
    // from that length and no terminator is assumed.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(p + 1), p[0]), "Lampada \x8f");

    std::string s = "untouched";
    EXPECT_EQ(ConvertFromUnicodeToCFString(kTextEncodingMacRoman, &n, &s), noErr);
    // The string form holds UTF-8 even though Mac OS Roman is asked for. The encoding still limits
    // the characters: one it lacks arrives as '?', as the next case shows.
    EXPECT_EQ(s, "Lampada \u00e8");
    const HFSUniStr255 cjk = name(u"\u4e2d");
    EXPECT_EQ(ConvertFromUnicodeToCFString(kTextEncodingMacRoman, &cjk, &s), noErr);
    EXPECT_EQ(s, "?");
    const HFSUniStr255 empty = name(u"");
    s = "untouched";
    EXPECT_EQ(ConvertFromUnicodeToCFString(kTextEncodingMacRoman, &empty, &s), noErr);
    EXPECT_EQ(s, "untouched");
}

TEST(FileNames, FromEightBitText) {
    HFSUniStr255 out{};
    EXPECT_EQ(HFSNameGetUnicodeName("", kTextEncodingMacRoman, &out), noErr);
    EXPECT_EQ(out.length, 0);
    EXPECT_EQ(HFSNameGetUnicodeName("x", kTextEncodingMacRoman, nullptr), paramErr);

    EXPECT_EQ(HFSNameGetUnicodeName("Caf\x8e", kTextEncodingMacRoman, &out), noErr);
    // Fatal on failure, because the next line reads the fourth unit, which only means something if
    // the name has four.
    ASSERT_EQ(out.length, 4);
    EXPECT_EQ(out.unicode[3], 0x00E9);
    EXPECT_EQ(HFSNameGetUnicodeName("Caf\u00e9", kTextEncodingUTF8, &out), noErr);
    ASSERT_EQ(out.length, 4);
    EXPECT_EQ(out.unicode[3], 0x00E9);

    const std::string tooLong(300, 'a');
    EXPECT_EQ(HFSNameGetUnicodeName(tooLong.c_str(), kTextEncodingMacRoman, &out), noErr);
    EXPECT_EQ(out.length, 255);
    // A character outside the basic plane at the limit is left out whole.
    const std::string edge = std::string(254, 'a') + "\U0001F600";
    // The last character needs two units, and 254 + 2 is over 255, so the name stops at 254
    // instead of keeping half a surrogate pair.
    EXPECT_EQ(HFSNameGetUnicodeName(edge.c_str(), kTextEncodingUTF8, &out), noErr);
    EXPECT_EQ(out.length, 254);
    EXPECT_EQ(HFSNameGetUnicodeName("a", 0x0A01, &out), kTextUnsupportedEncodingErr);

    // Back and forth through the 16-bit form.
    char back[256];
    // The third code is the euro sign, U+20AC, which needs more than the low 8 bits of a unit.
    EXPECT_EQ(HFSNameGetUnicodeName("\xa1\xbf\xdb", kTextEncodingMacRoman, &out), noErr);
    EXPECT_EQ(ConvertFromUnicodeToCString(kTextEncodingMacRoman, &out, back), noErr);
    EXPECT_STREQ(back, "\xa1\xbf\xdb");
}

} // namespace

namespace {

TEST(TextMeasuring, WidthOfEightBitText) {
    platform::DisplayList canvas;
    canvas.setPathFont(platform::kHelveticaFont, 12.0, 0);
    platform::FontSpec face;
    face.font = platform::kHelveticaFont;
    face.size = 12;
    // The function takes Mac OS Roman bytes and a byte count, here 4, while the reference takes
    // the same word as UTF-8, 5 bytes. Equal widths show that the text was converted before it was
    // measured.
    EXPECT_FLOAT_EQ(MeasureTextWitdh(&canvas, "Caf\x8e", 4),
                    static_cast<float>(platform::textWidthF(face, "Caf\u00e9")));
    EXPECT_GT(MeasureTextWitdh(&canvas, "WWW", 3), MeasureTextWitdh(&canvas, "W", 1));
    EXPECT_EQ(MeasureTextWitdh(&canvas, "abc", 0), 0.0f);
    EXPECT_EQ(MeasureTextWitdh(nullptr, "abc", 3), 0.0f);
    // Only length bytes count, and sizes between whole pixels scale.
    EXPECT_FLOAT_EQ(MeasureTextWitdh(&canvas, "abcdef", 3), MeasureTextWitdh(&canvas, "abc", 3));
    const float at12 = MeasureTextWitdh(&canvas, "Luminaire", 9);
    canvas.setPathFont(platform::kHelveticaFont, 24.0, 0);
    // Doubling the size should double the width; the margin, a tenth of the width at 12, allows
    // for glyph widths that do not scale exactly.
    EXPECT_NEAR(MeasureTextWitdh(&canvas, "Luminaire", 9), 2 * at12, 0.1 * at12);
}

TEST(TextMeasuring, LeaderDots) {
    platform::FontSpec face;
    face.size = 10;
    const std::string label = "Flux";
    const double labelWidth = platform::textWidthF(face, label.c_str());
    EXPECT_EQ(CFStringAddDots(face, label, labelWidth), label);     // already that wide
    EXPECT_EQ(CFStringAddDots(face, label, labelWidth - 5), label); // wider
    const double target = labelWidth + 40;
    const std::string dotted = CFStringAddDots(face, label, target);
    ASSERT_GT(dotted.size(), label.size());
    EXPECT_EQ(dotted.substr(0, label.size()), label);
    EXPECT_EQ(dotted.find_first_not_of('.', label.size()), std::string::npos);
    EXPECT_GE(platform::textWidthF(face, dotted.c_str()), target);
    // One dot fewer falls short of the target, so the dots added are the fewest that reach it.
    EXPECT_LT(platform::textWidthF(face, dotted.substr(0, dotted.size() - 1).c_str()), target);
    // Never beyond 255 characters, however wide the target.
    const std::string capped = CFStringAddDots(face, "\u00e8", 1e9);
    // The limit counts characters, not bytes: the label is one character of 2 bytes, and 254 dots
    // bring it to 255 characters, 256 bytes.
    EXPECT_EQ(capped.size(), 2u + 254u);
}

} // namespace
