// The canvas's operations described once: for every kind of recorded call, its name in dumps, the
// arguments a dump writes, what it draws (with which shape and fill) and how it is replayed. The
// front end (replay), the display list (extent and dump) and the painter back ends (drawing)
// read this table instead of each switching over the kinds, so a new drawing call is one entry
// here and, when it brings a new shape, one shape function per back end.
// Internal to the platform layer's canvas files.
#pragma once

#include "platform/canvas.h"

#include <cstdint>

namespace platform {

// What a dump writes after the name.
enum class OpArgs : uint8_t {
    None,
    Ints1,     // i0
    Ints2,     // i0 i1
    Mode,      // the pen mode's name
    Rgb,       // i0..i2 as four hexadecimal digits each
    Rect,      // rect (top left bottom right)
    RectInts2, // rect, then i0 i1
    Points,    // the count, then (h v) pairs
    Region,    // the region's rectangles in brackets
    Text,      // the quoted text
    Floats1,   // f0
    Floats2,   // f0 f1
    Floats4,   // f0..f3
    Floats6,   // f0..f5
    PathFont,  // i0 i1 f0
    TextAt,    // f0 f1 and the quoted text
    Image,     // the picture's size and pixel hash, then f0..f3
    Dash,      // f0, then the dash lengths
};

// What a call draws. State changes draw nothing: back ends read the state from the canvas.
enum class OpDraw : uint8_t {
    None,
    PenLine,   // a pen line from (i2, i3) to (i0, i1)
    Frame,     // the shape's outline drawn with the pen
    Fill,      // the shape filled as `fill` says
    PixelText, // text at the pen (i0, i1)
    PathBegin,
    PathMove,  // one point f0 f1
    PathLine,  // one point f0 f1
    PathCurve, // control points f0..f3 and end point f4 f5
    PathClose,
    PathStroke,
    PathFill,   // non-zero winding
    PathEoFill, // even-odd
    PathText,   // text at f0 f1 in user units
    Image,      // a picture into f0..f3 in user units
};

// The pixel-model shape of Frame and Fill calls.
enum class OpShape : uint8_t { None, Rect, RoundRect, Oval, Arc, Poly, Region };

// How a Fill call colours its pixels: paint with the pen, erase with the background, invert.
enum class OpFill : uint8_t { Pen, Background, Invert };

struct OpInfo {
    OpKind kind;
    const char *name;
    OpArgs args;
    OpDraw draw;
    OpShape shape;
    OpFill fill;
    void (*apply)(Canvas &canvas, const DrawOp &op); // performs the call again
};

const OpInfo &opInfo(OpKind kind);

} // namespace platform
