// Helpers of the view tests: the segments a recorded drawing drew, each with its pen colour and
// size, and a perspective view of the plane z = 0 kept as the 3D view's port.
#pragma once

#include "platform/canvas.h"
#include "platform/qdtypes.h"

#include <algorithm>
#include <string>
#include <vector>

struct DrawnSegment {
    Point a, b;
    RGBColor colour;
    int penWidth;
};

inline bool SameColour(const RGBColor &x, const RGBColor &y) {
    return x.red == y.red && x.green == y.green && x.blue == y.blue;
}

// Every pixel line of the list, with the foreground colour and pen width in force.
inline std::vector<DrawnSegment> Segments(const platform::DisplayList &list) {
    std::vector<DrawnSegment> out;
    RGBColor colour{0, 0, 0};
    int width = 1;
    for (const platform::DrawOp &op : list.ops()) {
        switch (op.kind) {
        case platform::OpKind::ForeColor:
            colour = RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])};
            break;
        case platform::OpKind::PenSize:
            width = op.i[0];
            break;
        case platform::OpKind::LineTo:
            out.push_back(DrawnSegment{Point{int16_t(op.i[3]), int16_t(op.i[2])},
                                       Point{int16_t(op.i[1]), int16_t(op.i[0])}, colour, width});
            break;
        default:
            break;
        }
    }
    return out;
}

// The segments drawn in one colour.
inline std::vector<DrawnSegment> SegmentsIn(const platform::DisplayList &list, const RGBColor &c) {
    std::vector<DrawnSegment> all = Segments(list), out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&c](const DrawnSegment &s) { return SameColour(s.colour, c); });
    return out;
}

// The texts drawn, in order.
inline std::vector<std::string> Texts(const platform::DisplayList &list) {
    std::vector<std::string> out;
    for (const platform::DrawOp &op : list.ops())
        if (op.kind == platform::OpKind::DrawText || op.kind == platform::OpKind::ShowText)
            out.push_back(op.text);
    return out;
}

inline std::size_t CountOps(const platform::DisplayList &list, platform::OpKind kind) {
    return static_cast<std::size_t>(
        std::count_if(list.ops().begin(), list.ops().end(),
                      [kind](const platform::DrawOp &op) { return op.kind == kind; }));
}
