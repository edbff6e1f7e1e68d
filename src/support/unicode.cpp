// The Mac OS Roman <-> Unicode table and the conversions built on it.
#include "support/unicode.h"

#include "platform/canvas.h"
#include "platform/fonts.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Unicode characters of the Mac OS Roman codes 0x80-0xFF (the codes below are ASCII), after the
// published mapping of Mac OS Roman to Unicode (0xBD is the Greek capital omega, 0xDB the euro).
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 0x80-0x87
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 0x88-0x8F
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 0x90-0x97
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 0x98-0x9F
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // 0xA0-0xA7
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // 0xA8-0xAF
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // 0xB0-0xB7
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // 0xB8-0xBF
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // 0xC0-0xC7
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // 0xC8-0xCF
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // 0xD0-0xD7
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // 0xD8-0xDF
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // 0xE0-0xE7
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // 0xE8-0xEF
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // 0xF0-0xF7
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // 0xF8-0xFF
};

// Letters that Mac OS Roman has precomposed, as their base letter and combining accent: decomposed
// text is composed through it.
struct Composition {
    unsigned char code;
    char16_t base;
    char16_t mark;
};
constexpr Composition kCompositions[] = {
    {0x80, 0x0041, 0x0308}, {0x81, 0x0041, 0x030A}, {0x82, 0x0043, 0x0327}, {0x83, 0x0045, 0x0301},
    {0x84, 0x004E, 0x0303}, {0x85, 0x004F, 0x0308}, {0x86, 0x0055, 0x0308}, {0x87, 0x0061, 0x0301},
    {0x88, 0x0061, 0x0300}, {0x89, 0x0061, 0x0302}, {0x8A, 0x0061, 0x0308}, {0x8B, 0x0061, 0x0303},
    {0x8C, 0x0061, 0x030A}, {0x8D, 0x0063, 0x0327}, {0x8E, 0x0065, 0x0301}, {0x8F, 0x0065, 0x0300},
    {0x90, 0x0065, 0x0302}, {0x91, 0x0065, 0x0308}, {0x92, 0x0069, 0x0301}, {0x93, 0x0069, 0x0300},
    {0x94, 0x0069, 0x0302}, {0x95, 0x0069, 0x0308}, {0x96, 0x006E, 0x0303}, {0x97, 0x006F, 0x0301},
    {0x98, 0x006F, 0x0300}, {0x99, 0x006F, 0x0302}, {0x9A, 0x006F, 0x0308}, {0x9B, 0x006F, 0x0303},
    {0x9C, 0x0075, 0x0301}, {0x9D, 0x0075, 0x0300}, {0x9E, 0x0075, 0x0302}, {0x9F, 0x0075, 0x0308},
    {0xAD, 0x003D, 0x0338}, {0xCB, 0x0041, 0x0300}, {0xCC, 0x0041, 0x0303}, {0xCD, 0x004F, 0x0303},
    {0xD8, 0x0079, 0x0308}, {0xD9, 0x0059, 0x0308}, {0xE5, 0x0041, 0x0302}, {0xE6, 0x0045, 0x0302},
    {0xE7, 0x0041, 0x0301}, {0xE8, 0x0045, 0x0308}, {0xE9, 0x0045, 0x0300}, {0xEA, 0x0049, 0x0301},
    {0xEB, 0x0049, 0x0302}, {0xEC, 0x0049, 0x0308}, {0xED, 0x0049, 0x0300}, {0xEE, 0x004F, 0x0301},
    {0xEF, 0x004F, 0x0302}, {0xF1, 0x004F, 0x0300}, {0xF2, 0x0055, 0x0301}, {0xF3, 0x0055, 0x0302},
    {0xF4, 0x0055, 0x0300},
};

// Characters that have no code of their own but an equivalent one: the ohm sign was mapped to the
// omega before the mapping settled on the canonical character.
struct Alias {
    char32_t c;
    unsigned char code;
};
constexpr Alias kAliases[] = {{0x2126, 0xBD}};

bool isCombining(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

// How a UTF-8 character decoded: whole, invalid, or a valid beginning cut off by the end of the text.
enum class Utf8Read { Ok, Bad, Cut };

// Decodes one UTF-8 character from text at i (advancing i); invalid bytes give U+FFFD and advance by
// one byte, so any byte sequence decodes. read tells how the character was found.
char32_t nextUtf8(std::string_view text, std::size_t &i, Utf8Read &read) {
    constexpr char32_t kBad = 0xFFFD;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    read = Utf8Read::Bad;
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        read = Utf8Read::Ok;
        return b0;
    }
    int extra;
    char32_t c;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, c = b0 & 0x1F, minimum = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, c = b0 & 0x0F, minimum = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, c = b0 & 0x07, minimum = 0x10000;
    else {
        ++i;
        return kBad;
    }
    if (i + extra >= text.size()) { // the character is cut off by the end of the text
        bool continues = true;
        for (std::size_t k = i + 1; k < text.size(); ++k)
            continues = continues && (byte(k) & 0xC0) == 0x80;
        if (continues) read = Utf8Read::Cut;
        ++i;
        return kBad;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kBad;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
    read = Utf8Read::Ok;
    return c;
}

char32_t nextUtf8(std::string_view text, std::size_t &i) {
    Utf8Read read;
    return nextUtf8(text, i, read);
}

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The Mac OS Roman code of base followed by mark, or -1.
int compose(int baseCode, char32_t mark) {
    if (baseCode < 0 || baseCode >= 0x80) return -1;
    for (const auto &k : kCompositions)
        if (k.base == static_cast<char16_t>(baseCode) && k.mark == mark) return k.code;
    return -1;
}

// Characters without a code of their own that foreign text is given in plain letters or digits
// rather than as '?'. The o slash stands for the diameter sign, as everywhere in the program.
struct Spelling {
    char32_t c;
    const char *text;
};
constexpr Spelling kForeignSpellings[] = {
    {0x00BD, "1/2"}, {0x00BC, "1/4"}, {0x00BE, "3/4"}, {0x00B2, "2"}, {0x00B3, "3"}, {0x2300, "\xBF"},
};

// Converts UTF-8 to Mac OS Roman; counts the characters replaced. With spell, the characters of
// kForeignSpellings are written out instead of replaced.
std::string toMacRoman(std::string_view text, std::size_t &replaced, bool spell = false) {
    std::string out;
    out.reserve(text.size());
    replaced = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t c = nextUtf8(text, i);
        if (isCombining(c) && !out.empty()) {
            // An accent after a letter: replace the letter by its accented form when there is one.
            const int composed = compose(static_cast<unsigned char>(out.back()), c);
            if (composed >= 0) {
                out.back() = static_cast<char>(composed);
                continue;
            }
        }
        const int code = UnicodeToMacRoman(c);
        const Spelling *spelling = nullptr;
        if (code < 0 && spell)
            for (const auto &k : kForeignSpellings)
                if (k.c == c) spelling = &k;
        if (spelling != nullptr) {
            out += spelling->text;
        } else if (code < 0) {
            out.push_back(kMacRomanReplacement);
            ++replaced;
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
    return out;
}

// A UTF-16 name as UTF-8 text (surrogate pairs joined, lone surrogates replaced).
std::string utf16ToUtf8(const HFSUniStr255 &name) {
    std::string out;
    const std::size_t n = name.length > 255 ? 255 : name.length;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = name.unicode[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && name.unicode[i + 1] >= 0xDC00 &&
            name.unicode[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (name.unicode[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Unicode characters of the Windows-1252 codes 0x80-0x9F (0 where the code is unassigned); the
// codes 0xA0-0xFF are those of Latin-1, which are the Unicode characters of the same number.
constexpr std::array<char16_t, 32> kWindows1252C1 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88-0x8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98-0x9F
};

std::string windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0) c = kWindows1252C1[b - 0x80] != 0 ? kWindows1252C1[b - 0x80] : 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

// The length of text when it is valid UTF-8, without a character cut off at its end; npos when
// it is not UTF-8. A lone lead byte at the end counts as a cut character only when the text shows
// itself UTF-8 before it: in Latin-1 text it is a letter ("Caf\xE9").
std::size_t utf8Length(std::string_view text) {
    std::size_t i = 0;
    bool multibyte = false;
    while (i < text.size()) {
        const std::size_t at = i;
        Utf8Read read;
        nextUtf8(text, i, read);
        if (read == Utf8Read::Cut) return (multibyte || text.size() - at > 1) ? at : std::string_view::npos;
        if (read != Utf8Read::Ok) return std::string_view::npos;
        multibyte = multibyte || i - at > 1;
    }
    return text.size();
}

bool isMacRomanEncoding(TextEncoding e) {
    return e == kTextEncodingMacRoman || e == kTextEncodingUnknown;
}

// The name in encoding, at most 255 bytes (never cutting a UTF-8 character).
OSErr nameInEncoding(TextEncoding encoding, const HFSUniStr255 &name, std::string &out) {
    constexpr std::size_t kMaxBytes = 255;
    const std::string utf8 = utf16ToUtf8(name);
    if (isMacRomanEncoding(encoding)) {
        out = Utf8ToMacRoman(utf8);
        if (out.size() > kMaxBytes) out.resize(kMaxBytes);
        return noErr;
    }
    if (encoding == kTextEncodingUTF8) {
        out = utf8;
        if (out.size() > kMaxBytes) {
            std::size_t cut = kMaxBytes;
            while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
                --cut;
            out.resize(cut);
        }
        return noErr;
    }
    return kTextUnsupportedEncodingErr;
}

} // namespace

char32_t MacRomanToUnicode(unsigned char code) {
    return code < 0x80 ? static_cast<char32_t>(code) : static_cast<char32_t>(kMacRomanHigh[code - 0x80]);
}

int UnicodeToMacRoman(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (std::size_t i = 0; i < kMacRomanHigh.size(); ++i)
        if (kMacRomanHigh[i] == c) return static_cast<int>(0x80 + i);
    for (const auto &a : kAliases)
        if (a.c == c) return a.code;
    return -1;
}

std::string MacRomanToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char ch : text)
        appendUtf8(out, MacRomanToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToMacRoman(std::string_view text) {
    std::size_t replaced = 0;
    return toMacRoman(text, replaced);
}

void Utf8ToMacRomanC(std::string_view text, char *out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    const std::string s = Utf8ToMacRoman(text);
    const std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

bool Utf8IsMacRoman(std::string_view text) {
    std::size_t replaced = 0;
    toMacRoman(text, replaced);
    return replaced == 0;
}

std::string Windows1252ToUtf8(std::string_view text) {
    return windows1252ToUtf8(text);
}

int UnicodeToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kWindows1252C1.size(); ++i)
        if (kWindows1252C1[i] != 0 && kWindows1252C1[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

char *ForeignTextToMacRoman(char *s, std::size_t size) {
    if (s == nullptr || size == 0) return s;
    std::size_t len = 0;
    while (len + 1 < size && s[len] != '\0')
        ++len;
    const std::string_view text(s, len);
    const std::size_t utf8 = utf8Length(text);
    const std::string unicode =
        utf8 != std::string_view::npos ? std::string(text.substr(0, utf8)) : windows1252ToUtf8(text);
    std::size_t replaced = 0;
    const std::string out = toMacRoman(unicode, replaced, true);
    const std::size_t n = out.size() < size - 1 ? out.size() : size - 1;
    std::memcpy(s, out.data(), n);
    s[n] = '\0';
    return s;
}

OSErr ConvertFromUnicodeToCString(TextEncoding encoding, const HFSUniStr255 *name, char *out) {
    if (name == nullptr || out == nullptr) return paramErr;
    if (name->length == 0) return noErr;
    std::string text;
    const OSErr status = nameInEncoding(encoding, *name, text);
    if (status != noErr) return status;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return noErr;
}

OSErr ConvertFromUnicodeToPascalString(TextEncoding encoding, const HFSUniStr255 *name, unsigned char *out) {
    if (name == nullptr || out == nullptr) return paramErr;
    if (name->length == 0) {
        out[0] = 0;
        return noErr;
    }
    std::string text;
    const OSErr status = nameInEncoding(encoding, *name, text);
    if (status != noErr) return status;
    std::memcpy(out + 1, text.data(), text.size());
    out[0] = static_cast<unsigned char>(text.size());
    return noErr;
}

OSErr ConvertFromUnicodeToCFString(TextEncoding encoding, const HFSUniStr255 *name, std::string *out) {
    if (name == nullptr || out == nullptr) return paramErr;
    if (name->length == 0) return noErr;
    unsigned char pascal[256];
    const OSErr status = ConvertFromUnicodeToPascalString(encoding, name, pascal);
    if (status != noErr) return status;
    // The length-prefixed form is read back in the program's own encoding, Mac OS Roman.
    *out = MacRomanToUtf8(std::string_view(reinterpret_cast<const char *>(pascal + 1), pascal[0]));
    return noErr;
}

OSErr HFSNameGetUnicodeName(const char *text, TextEncoding encoding, HFSUniStr255 *out) {
    if (out == nullptr || text == nullptr) return paramErr;
    std::string utf8;
    if (isMacRomanEncoding(encoding))
        utf8 = MacRomanToUtf8(text);
    else if (encoding == kTextEncodingUTF8)
        utf8 = text;
    else
        return kTextUnsupportedEncodingErr;
    constexpr std::size_t kMaxUnits = 255;
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = nextUtf8(utf8, i);
        if (c >= 0x10000) {
            if (n + 2 > kMaxUnits) break;
            out->unicode[n++] = static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10));
            out->unicode[n++] = static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            if (n + 1 > kMaxUnits) break;
            out->unicode[n++] = static_cast<uint16_t>(c);
        }
    }
    out->length = static_cast<uint16_t>(n);
    return noErr;
}

float MeasureTextWitdh(const platform::Canvas *context, const char *text, std::size_t length) {
    if (context == nullptr || text == nullptr || length == 0) return 0.0f;
    const std::string utf8 = MacRomanToUtf8(std::string_view(text, length));
    // Faces come in whole pixel sizes: measure at the nearest one and scale to the real size.
    const double size = context->pathFontSize();
    if (!(size > 0.0)) return 0.0f;
    constexpr double kMaxFaceSize = 32767.0; // largest size a face holds
    const double faceSize = std::fmin(std::fmax(1.0, std::round(size)), kMaxFaceSize);
    platform::FontSpec face;
    face.font = context->pathFontNumber();
    face.size = static_cast<int16_t>(faceSize);
    face.style = context->pathFontStyle();
    return static_cast<float>(platform::textWidthF(face, utf8.c_str()) * size / faceSize);
}

std::string CFStringAddDots(const platform::FontSpec &style, const std::string &text, double width) {
    constexpr std::size_t kMaxCharacters = 255;
    std::size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    std::string dotted = text;
    while (characters < kMaxCharacters && platform::textWidthF(style, dotted.c_str()) < width) {
        dotted.push_back('.');
        ++characters;
    }
    return dotted;
}
