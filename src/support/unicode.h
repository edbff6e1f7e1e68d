// Conversion between the program's 8-bit text (Mac OS Roman) and Unicode (UTF-8 towards Linux,
// UTF-16 for file names held as HFSUniStr255), through one exact table of all 256 codes.
//
// Mac OS Roman -> Unicode is total: every code has one character (0x00-0x7F are ASCII, 0xDB is the
// euro sign, 0xF0 the Apple logo in the private use area). Unicode -> Mac OS Roman takes each
// character that has a code, composes a letter followed by a combining accent (decomposed text),
// and gives '?' for any other character; every conversion of the 256 codes there and back is exact.
// Towards Linux the text is written precomposed (NFC), which is what file names and Qt expect.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Canvas;
struct FontSpec;
} // namespace platform

// Text encodings the conversions take.
using TextEncoding = uint32_t;
inline constexpr TextEncoding kTextEncodingMacRoman = 0;      // the program's own 8-bit text
inline constexpr TextEncoding kTextEncodingUTF8 = 0x08000100; // the file system's and Qt's text
inline constexpr TextEncoding kTextEncodingUnknown = 0xFFFF;  // the system script: Mac OS Roman
// Status for an encoding the conversions do not handle.
inline constexpr OSErr kTextUnsupportedEncodingErr = -8738;

// The byte written for a character that Mac OS Roman does not have.
inline constexpr char kMacRomanReplacement = '?';

// A file name as the file system names it: a length in UTF-16 units and up to 255 units.
struct HFSUniStr255 {
    uint16_t length;
    uint16_t unicode[255];
};

// The Unicode character of a Mac OS Roman code.
char32_t MacRomanToUnicode(unsigned char code);
// The Mac OS Roman code of a Unicode character, or -1 when it has none.
int UnicodeToMacRoman(char32_t c);

// Mac OS Roman text to UTF-8.
std::string MacRomanToUtf8(std::string_view text);
// UTF-8 text to Mac OS Roman: accents written as combining characters are composed, other
// characters without a code (and bytes that are not UTF-8) become kMacRomanReplacement.
std::string Utf8ToMacRoman(std::string_view text);
// The same into a caller's buffer of size bytes (cut at the buffer, always terminated).
void Utf8ToMacRomanC(std::string_view text, char *out, std::size_t size);
// Whether every character of the UTF-8 text has a Mac OS Roman code.
bool Utf8IsMacRoman(std::string_view text);

// Windows-1252 (ANSI_1252) text to UTF-8; its five unassigned codes become U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);
// The Windows-1252 code of a Unicode character, or -1 when it has none.
int UnicodeToWindows1252(char32_t c);

// Text from a file written elsewhere (photometric files: UTF-8, or else Windows-1252, which
// includes Latin-1), converted in place to Mac OS Roman for the records that keep their text in
// it. The text is read as UTF-8 when its bytes are valid UTF-8 (a character cut off by the end of
// the text is dropped), else as Windows-1252. Characters Mac OS Roman lacks become '?', except
// the fractions one half, one quarter and three quarters ("1/2", "1/4", "3/4"), the superscripts
// two and three ('2', '3') and the diameter sign (the o slash 0xBF, which stands for it). s holds
// size bytes; the result is cut to fit and always terminated. Returns s.
char *ForeignTextToMacRoman(char *s, std::size_t size);

// A file name into encoding (Mac OS Roman, the unknown system script, or UTF-8): out receives at
// most 255 bytes and a terminating zero (a UTF-8 character is never cut in half). An empty name
// leaves out unchanged. Returns noErr, paramErr for a missing argument, or
// kTextUnsupportedEncodingErr.
[[nodiscard]] OSErr ConvertFromUnicodeToCString(TextEncoding encoding, const HFSUniStr255 *name, char *out);
// The same into a length-prefixed string of at most 255 characters.
[[nodiscard]] OSErr ConvertFromUnicodeToPascalString(TextEncoding encoding, const HFSUniStr255 *name,
                                                     unsigned char *out);
// The name as UTF-8 text, made through the Mac OS Roman length-prefixed form in the program's
// encoding (so characters Mac OS Roman lacks come out as '?'). An empty name leaves out unchanged.
[[nodiscard]] OSErr ConvertFromUnicodeToCFString(TextEncoding encoding, const HFSUniStr255 *name,
                                                 std::string *out);
// text (zero-terminated, in encoding) as a UTF-16 file name of at most 255 units (a surrogate pair
// is never cut in half); length 0 for an empty text. paramErr when out or text is missing.
[[nodiscard]] OSErr HFSNameGetUnicodeName(const char *text, TextEncoding encoding, HFSUniStr255 *out);

// Text measuring, through the platform's font mapping (the DejaVu families).
// The horizontal advance, in user units, of length bytes of Mac OS Roman text drawn in the
// canvas's current path font. Nothing is drawn and the canvas is not changed; 0 without a canvas.
float MeasureTextWitdh(const platform::Canvas *context, const char *text, std::size_t length);
// The UTF-8 text followed by as many '.' as make its width in the face reach at least width
// pixels, and at most 255 characters in all (leader dots of printed data sheets). A text already
// that wide comes back unchanged.
std::string CFStringAddDots(const platform::FontSpec &style, const std::string &text, double width);
