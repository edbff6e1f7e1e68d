// String and number helpers: in-place edits of zero-terminated Mac OS Roman text, number
// formatting with the locale's separators, and length-prefixed string copies.
#include "support/strings.h"

#include "platform/locale.h"

#include <charconv>
#include <cmath>
#include <cstring>

char decimalPoint = '.';
char thousandSeparator = ',';

namespace {

constexpr unsigned char kPascalMax = 255; // characters a length-prefixed string holds

// Mac OS Roman codes handled by the transliterations.
constexpr unsigned char kDosDegree = 176;     // degree sign in Latin-1 and DOS text
constexpr unsigned char kMacDegree = 161;     // degree sign
constexpr unsigned char kMacDiameter = 191;   // o slash, drawn as the diameter sign
constexpr unsigned char kDosHalf = 189;       // one half in Latin-1 text
constexpr unsigned char kMacYen = 180;        // yen sign
constexpr unsigned char kMacBullet = 165;     // bullet
constexpr unsigned char kMacExclDown = 193;   // inverted exclamation mark
constexpr unsigned char kMacCircumflex = 246; // modifier circumflex
constexpr unsigned char kMacQuoteLeft = 212;  // left single quotation mark
constexpr unsigned char kMacEllipsis = 201;   // horizontal ellipsis

// Replaces the character at s[i] by the text rep (of n >= 1 characters) when the string, now
// len characters long, can take n - 1 more within room characters; else by the single fallback.
// Returns the number of characters inserted.
std::size_t replaceAt(char *s, std::size_t i, std::size_t &len, const char *rep, std::size_t n,
                      std::size_t room, char fallback) {
    if (len + (n - 1) <= room) {
        std::memmove(s + i + n, s + i + 1, len - i); // the tail and its terminating zero
        std::memcpy(s + i, rep, n);
        len += n - 1;
        return n - 1;
    }
    s[i] = fallback;
    return 0;
}

char *traslateDOSUpTo(char *s, std::size_t maxLenForHalf, bool halfAllowed) {
    if (s == nullptr) return s;
    std::size_t len = std::strlen(s);
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == kDosDegree) {
            s[i] = static_cast<char>(kMacDegree);
        } else if (c == 206 || c == 207 || c == 216 || c == 248) {
            s[i] = static_cast<char>(kMacDiameter);
        } else if (c == kDosHalf && halfAllowed && len <= maxLenForHalf) {
            std::memmove(s + i + 3, s + i + 1, len - i);
            std::memcpy(s + i, "1/2", 3);
            len += 2;
            i += 2;
        }
    }
    return s;
}

} // namespace

void InitNumberSeparators() {
    decimalPoint = platform::localeDecimalPoint();
    thousandSeparator = platform::localeThousandSeparator();
}

void ResetNumberSeparators() {
    decimalPoint = '.';
    thousandSeparator = ',';
}

namespace {

// The Mac OS Roman letters beyond ASCII that have both cases: lower-case code, upper-case code
// (a grave to y diaeresis, ae, o slash and oe). The other letters (sharp s, dotless i, the
// ligatures fi and fl) have no upper-case form in the set and stay as they are.
constexpr unsigned char kMacRomanCasePairs[][2] = {
    {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81},
    {0x8D, 0x82}, {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA},
    {0x93, 0xED}, {0x94, 0xEB}, {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1},
    {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD}, {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3},
    {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE}, {0xD8, 0xD9},
};

struct CaseTables {
    unsigned char upper[256];
    unsigned char lower[256];
};

constexpr CaseTables makeCaseTables() {
    CaseTables t{};
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        t.lower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const auto &pair : kMacRomanCasePairs) {
        t.upper[pair[0]] = pair[1];
        t.lower[pair[1]] = pair[0];
    }
    return t;
}

constexpr CaseTables kCase = makeCaseTables();

char *mapCase(char *s, const unsigned char (&table)[256]) {
    if (s == nullptr) return s;
    for (char *p = s; *p != '\0'; ++p)
        *p = static_cast<char>(table[static_cast<unsigned char>(*p)]);
    return s;
}

} // namespace

char *uppercase(char *s) {
    return mapCase(s, kCase.upper);
}

char *lowercase(char *s) {
    return mapCase(s, kCase.lower);
}

char *comma2point(char *s) {
    if (s == nullptr) return s;
    for (char *p = s; *p != '\0'; ++p)
        if (*p == ',') *p = '.';
    return s;
}

char *point2comma(char *s) {
    return point2decimalPoint(s, ',');
}

char *point2decimalPoint(char *s, char sep) {
    // A '\0' separator would cut the text short.
    if (s == nullptr || sep == '.' || sep == '\0') return s;
    for (char *p = s; *p != '\0'; ++p)
        if (*p == '.') *p = sep;
    return s;
}

char *removeSpaces(char *s) {
    if (s == nullptr) return s;
    char *out = s;
    bool lastBlank = false;
    for (const char *p = s; *p != '\0'; ++p) {
        const char c = (*p == '\t') ? ' ' : *p;
        if (c == ' ' && lastBlank) continue;
        lastBlank = (c == ' ');
        *out++ = c;
    }
    *out = '\0';
    return s;
}

char *cutSpaces(char *s) {
    if (s == nullptr) return s;
    auto cut = [](char c) { return c == ' ' || c == '\r' || c == '"'; };
    std::size_t len = std::strlen(s);
    while (len > 0 && cut(s[len - 1]))
        --len;
    std::size_t start = 0;
    while (start < len && cut(s[start]))
        ++start;
    std::memmove(s, s + start, len - start);
    s[len - start] = '\0';
    return s;
}

char *cutBetween(char *s, char open, char close) {
    if (s == nullptr || open == '\0') return s;
    char *from = std::strrchr(s, open);
    if (from == nullptr) return s;
    // The close is looked for after the open: one before it would make the result longer than s.
    char *to = (close == '\0') ? nullptr : std::strchr(from + 1, close);
    if (to == nullptr) {
        *from = '\0';
    } else {
        std::memmove(from, to + 1, std::strlen(to + 1) + 1);
    }
    return s;
}

char *traslateDOS(char *s) {
    constexpr std::size_t kMaxLenForHalf = 251; // a 256-byte buffer keeps two bytes spare
    return traslateDOSUpTo(s, kMaxLenForHalf, true);
}

char *traslateDOS(char *s, std::size_t size) {
    return traslateDOSUpTo(s, size >= 3 ? size - 3 : 0, size >= 3);
}

char *ctraslate2ASCII(char *s, std::size_t size) {
    if (s == nullptr || size == 0) return s;
    std::size_t len = std::strlen(s);
    if (len >= size) return s; // not a text of this buffer: leave it alone
    const std::size_t room = size - 1;
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == kMacYen || c == kMacBullet) {
            s[i] = '-';
        } else if (c == kMacDegree || c == kMacExclDown) {
            i += replaceAt(s, i, len, "deg", 3, room, 'd');
        } else if (c == kMacCircumflex) {
            const char rep[2] = {'a', static_cast<char>(kMacQuoteLeft)};
            i += replaceAt(s, i, len, rep, 2, room, 'a');
        } else if (c == kMacEllipsis) {
            i += replaceAt(s, i, len, "...", 3, room, '.');
        }
    }
    return s;
}

char *ThousandsFormat(float value, char *out, char thousandSep, char decimalSep, std::size_t size) {
    if (out == nullptr || size == 0) return out;
    const double v = value;
    if (!std::isfinite(v)) {
        CopyTextField(out, std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"), size);
        return out;
    }
    // Integer digits, and with decimals the two rounded decimals after a '.'. std::to_chars
    // ignores the C library's locale, so the '.' looked for below is always there.
    char digits[kThousandsFormatSize * 2];
    const double magnitude = decimalSep != '\0' ? std::fabs(v) : std::trunc(std::fabs(v));
    const auto written = std::to_chars(digits, digits + sizeof digits - 1, magnitude,
                                       std::chars_format::fixed, decimalSep != '\0' ? 2 : 0);
    *written.ptr = '\0';
    const char *point = std::strchr(digits, '.');
    const std::size_t nInt = point ? static_cast<std::size_t>(point - digits) : std::strlen(digits);
    bool zero = true;
    for (const char *p = digits; *p != '\0'; ++p)
        if (*p >= '1' && *p <= '9') zero = false;

    char text[kThousandsFormatSize * 3];
    std::size_t n = 0;
    if (v < 0 && !zero) text[n++] = '-';
    for (std::size_t i = 0; i < nInt; ++i) {
        if (i > 0 && (nInt - i) % 3 == 0 && thousandSep != '\0') text[n++] = thousandSep;
        text[n++] = digits[i];
    }
    if (decimalSep != '\0' && point != nullptr) {
        text[n++] = decimalSep;
        for (const char *p = point + 1; *p != '\0'; ++p)
            text[n++] = *p;
    }
    text[n] = '\0';
    CopyTextField(out, text, size);
    return out;
}

namespace {
std::string formatNumber(double value, std::chars_format form, int precision) {
    char buf[512]; // the longest fixed form of a double with a few decimals
    const auto r = std::to_chars(buf, buf + sizeof buf, value, form, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}
} // namespace

std::string FormatFixed(double value, int decimals) {
    return formatNumber(value, std::chars_format::fixed, decimals);
}

std::string FormatGeneral(double value, int significant) {
    return formatNumber(value, std::chars_format::general, significant);
}

void pstrcpy(unsigned char *dst, const unsigned char *src) {
    if (dst == nullptr || src == nullptr) return;
    std::memmove(dst, src, static_cast<std::size_t>(src[0]) + 1);
}

void pstrcat(unsigned char *dst, const unsigned char *src) {
    if (dst == nullptr || src == nullptr) return;
    std::size_t add = src[0];
    if (dst[0] + add > kPascalMax) add = kPascalMax - dst[0];
    std::memmove(dst + 1 + dst[0], src + 1, add);
    dst[0] = static_cast<unsigned char>(dst[0] + add);
}

void pstrins(unsigned char *dst, const unsigned char *src) {
    if (dst == nullptr || src == nullptr) return;
    const std::size_t front = src[0];
    const std::size_t keep = (front + dst[0] > kPascalMax) ? kPascalMax - front : dst[0];
    unsigned char copy[kPascalMax + 1];
    std::memcpy(copy, src + 1, front); // src may be dst itself
    std::memmove(dst + 1 + front, dst + 1, keep);
    std::memcpy(dst + 1, copy, front);
    dst[0] = static_cast<unsigned char>(front + keep);
}

int pstrcmp(const unsigned char *a, const unsigned char *b) {
    const std::size_t n = a[0] < b[0] ? a[0] : b[0];
    const int c = std::memcmp(a + 1, b + 1, n);
    if (c != 0) return c;
    return static_cast<int>(a[0]) - static_cast<int>(b[0]);
}

void c2pstrcpy(unsigned char *dst, const char *src) {
    if (dst == nullptr) return;
    std::size_t n = 0;
    if (src != nullptr)
        while (n < kPascalMax && src[n] != '\0')
            ++n;
    if (n > 0) std::memmove(dst + 1, src, n);
    dst[0] = static_cast<unsigned char>(n);
}

void p2cstrcpy(char *dst, const unsigned char *src) {
    if (dst == nullptr) return;
    if (src == nullptr) {
        dst[0] = '\0';
        return;
    }
    const std::size_t n = src[0];
    std::memmove(dst, src + 1, n);
    dst[n] = '\0';
}

char HexChar(int n) {
    return n >= 0 && n <= 9     ? static_cast<char>('0' + n)
           : n >= 10 && n <= 15 ? static_cast<char>('A' + n - 10)
                                : '0';
}

void SaveHexPICTFile(std::string *out, std::string_view data) {
    out->reserve(out->size() + 2 * data.size());
    for (const char ch : data) {
        const auto b = static_cast<unsigned char>(ch);
        *out += HexChar(b >> 4);
        *out += HexChar(b & 15);
    }
}
