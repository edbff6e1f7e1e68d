// Fonts as the drawing code names them (old font numbers and names, a size in pixels and a style
// bit set), mapped onto the DejaVu families loaded from their files so that text metrics are the
// same on every machine. Text is UTF-8 at this boundary.
#pragma once

#include <cstdint>

namespace platform {

// Font numbers the drawing code uses.
inline constexpr int16_t kSystemFont = 0;      // the system font (DejaVu Sans)
inline constexpr int16_t kApplicationFont = 1; // the application font (DejaVu Sans)
inline constexpr int16_t kNewYorkFont = 2;     // serif (DejaVu Serif)
inline constexpr int16_t kGenevaFont = 3;      // sans serif (DejaVu Sans)
inline constexpr int16_t kMonacoFont = 4;      // monospaced (DejaVu Sans Mono)
inline constexpr int16_t kTimesFont = 20;      // serif (DejaVu Serif)
inline constexpr int16_t kHelveticaFont = 21;  // sans serif (DejaVu Sans)
inline constexpr int16_t kCourierFont = 22;    // monospaced (DejaVu Sans Mono)
inline constexpr int16_t kArialFont = 1024;    // sans serif (DejaVu Sans); had no fixed number

// Style bits.
inline constexpr uint8_t kBold = 1;
inline constexpr uint8_t kItalic = 2;
inline constexpr uint8_t kUnderline = 4;
inline constexpr uint8_t kOutline = 8;   // drawn as plain text
inline constexpr uint8_t kShadow = 16;   // drawn as plain text
inline constexpr uint8_t kCondense = 32; // narrower letter spacing
inline constexpr uint8_t kExtend = 64;   // wider letter spacing

// A text face: font number, size in pixels (one pixel is one point at 72 dpi) and style bits.
struct FontSpec {
    int16_t font = kApplicationFont;
    int16_t size = 12;
    uint8_t style = 0;
};

// The font number of a font name ("Geneva", "Monaco", "Arial", "Helvetica", "Times", "Courier",
// "New York", "System", "Application"; case does not matter); unknown names give the
// application font.
int16_t fontNumber(const char *name);
// The DejaVu family a font number maps to ("DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif").
const char *fontFamily(int16_t font);

// Width in pixels of a UTF-8 text drawn in the face, rounded to the nearest pixel. Invalid UTF-8
// bytes count as replacement characters; nullptr or "" gives 0.
int textWidth(const FontSpec &face, const char *utf8);
// The same unrounded.
double textWidthF(const FontSpec &face, const char *utf8);

// Vertical metrics of a face in whole pixels: ascent above the baseline, descent below it,
// leading between lines, widest character.
struct FontMetrics {
    int ascent;
    int descent;
    int leading;
    int widMax;
};
FontMetrics fontMetrics(const FontSpec &face);

// Loads the DejaVu files once (done on first use as well). Returns false when a file is missing;
// text then falls back to the system's choice of a sans serif font.
bool loadFonts();

} // namespace platform
