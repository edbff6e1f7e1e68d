// Pixel-model value types shared by the engine and the platform layer: the 16-bit point and
// rectangle and the 16-bit-per-channel colour that the drawing code and the stored records use.
// Plain structs of fixed layout; no Qt here.
#pragma once

#include <cstdint>

// Status of an operation: 0 success, negative codes for failures.
using OSErr = int16_t;
inline constexpr OSErr noErr = 0;
inline constexpr OSErr ioErr = -36;       // read or write failed
inline constexpr OSErr eofErr = -39;      // end of file reached
inline constexpr OSErr fnfErr = -43;      // file not found
inline constexpr OSErr paramErr = -50;    // bad argument
inline constexpr OSErr memFullErr = -108; // out of memory

// A pixel position: vertical first, as the records store it.
struct Point {
    int16_t v;
    int16_t h;
};
static_assert(sizeof(Point) == 4);

// A pixel rectangle: top, left, bottom, right (the right and bottom edges are exclusive).
struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
static_assert(sizeof(Rect) == 8);

// A colour with 16 bits per channel, 0..65535.
struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
static_assert(sizeof(RGBColor) == 6);
