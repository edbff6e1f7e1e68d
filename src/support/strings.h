// String and number helpers on zero-terminated 8-bit (Mac OS Roman) text, in place, and on
// length-prefixed strings; the locale's number separators that every writer of numbers for
// people uses, and locale-free number formatting. The in-place helpers allocate nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The locale's separators, read once at start-up (InitNumberSeparators) and used by every writer
// of numbers for people. thousandSeparator may be '\0' for a locale that groups no digits.
extern char decimalPoint;
extern char thousandSeparator;

// Reads both separators from the user's locale; start-up calls it once.
void InitNumberSeparators();
// Back to '.' and ',' (the state before start-up); for tests.
void ResetNumberSeparators();

// A blank is what may stand around a value in the text files and tables the program reads: a
// space or a tab (padding, indentation) and a CR or an LF (a line end that a reader of CR, LF or
// CR LF lines left on the line, or a value read to the end of the file). Form feeds, vertical
// tabs and the no-break space are not blanks: no file of ours puts them around a value, and a
// field holding one is damaged rather than padded.
inline constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// s without the blanks at its start and end, and without those at its end only.
inline constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}
inline constexpr std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Case mapping of Mac OS Roman text: the ASCII letters and the accented letters of the set
// (e grave 0x8F and E grave 0xE9, c cedilla 0x8D and C cedilla 0x82 ...), never through the C
// library's locale-dependent mapping. Text still in another encoding (UTF-8 or Windows-1252 bytes
// of a file) is converted to Mac OS Roman before it is upper-cased as text. Both return s.
char *uppercase(char *s);
char *lowercase(char *s);
// Every ',' becomes '.', so a decimal comma parses; returns s.
char *comma2point(char *s);
// Every '.' becomes ','; returns s.
char *point2comma(char *s);
// Every '.' becomes sep; nothing changes when sep is '.' or '\0'. Returns s.
char *point2decimalPoint(char *s, char sep);
// Every TAB becomes a blank and each run of blanks becomes one blank; returns s.
char *removeSpaces(char *s);
// Removes leading and trailing blanks, CRs and '"' characters; returns s.
char *cutSpaces(char *s);
// When s holds open: s becomes the text before its last open followed by the text after the first
// close that follows it (nothing when there is no such close). "ab(cd)ef" gives "abef". Returns s.
char *cutBetween(char *s, char open, char close);

// Converts the characters of foreign (DOS, Latin-1) text files to Mac OS Roman: 176 becomes the
// degree sign 161; 206, 207, 216 and 248 become the diameter sign 191; 189 (one half) becomes
// "1/2" while there is room. The one-argument form is for 256-byte buffers (a "1/2" is put in only
// while the text holds at most 251 characters); the other takes the buffer's size. Returns s.
// Whole texts of UTF-8 or Windows-1252 files go through ForeignTextToMacRoman (unicode.h) instead.
char *traslateDOS(char *s);
char *traslateDOS(char *s, std::size_t size);
// Replaces Mac OS Roman characters that plain-ASCII exports cannot show: 180 and 165 become '-';
// 161 and 193 become "deg" (or 'd' when the buffer of size bytes has no room); 246 becomes 'a'
// followed by 212 (or 'a'); 201 becomes "..." (or '.'). Returns s.
char *ctraslate2ASCII(char *s, std::size_t size);

// Room for any float written by ThousandsFormat, terminating zero included.
inline constexpr std::size_t kThousandsFormatSize = 64;
// Writes value with thousandSep before every group of three integer digits (none when thousandSep
// is '\0') and, when decimalSep is not '\0', decimalSep and two decimals (rounded, the carry going
// into the integer part: 999.999 gives 1000,00). Without decimals the integer part is truncated.
// Negative values get a leading '-'. out holds size bytes; the text is cut to fit. Returns out.
char *ThousandsFormat(float value, char *out, char thousandSep, char decimalSep,
                      std::size_t size = kThousandsFormatSize);

// A number as text with '.' as the decimal point whatever the C library's locale (which the Qt
// application sets from the user's environment): with `decimals` digits after the point, or with
// at most `significant` significant digits and no trailing zeros ("22.5", "190", "1e+20").
// Non-finite values give "nan", "inf" or "-inf". For files and command-line output; texts for
// people then put in the locale's separators (point2decimalPoint, ThousandsFormat).
std::string FormatFixed(double value, int decimals);
std::string FormatGeneral(double value, int significant);

// The upper-case hexadecimal digit of n (0..15); '0' for any other value.
char HexChar(int n);
// Appends data as hexadecimal text to out: two upper-case digits per byte, high nibble first, no
// separators and no line breaks (the form pictures take inside RTF picture groups).
void SaveHexPICTFile(std::string *out, std::string_view data);

// Length-prefixed strings: a length byte and at most 255 characters.
// Copies length and characters.
void pstrcpy(unsigned char *dst, const unsigned char *src);
// Appends src's characters; the result is cut at 255 characters.
void pstrcat(unsigned char *dst, const unsigned char *src);
// Puts src in front of dst; the result is cut at 255 characters.
void pstrins(unsigned char *dst, const unsigned char *src);
// Compares two length-prefixed strings byte by byte: <0, 0 or >0.
int pstrcmp(const unsigned char *a, const unsigned char *b);
// A zero-terminated string as a length-prefixed one (cut at 255 characters), and back (dst holds
// at least 256 bytes).
void c2pstrcpy(unsigned char *dst, const char *src);
void p2cstrcpy(char *dst, const unsigned char *src);

// Copies a zero-terminated text field into another of cap bytes: the characters up to the source's
// terminator (at most cap - 1 of them) and a terminating zero; the bytes after it keep their values.
inline void CopyTextField(char *dst, const char *src, std::size_t cap) {
    std::size_t n = 0;
    while (n + 1 < cap && src[n] != 0) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
}
