// Helpers of the view tests: the segments a recorded drawing drew, each with its pen colour and
// size, a perspective view from a point towards another, and a plan port.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/qdtypes.h"

#include <algorithm>
#include <cmath>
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

// A perspective port of the frame's size from eye towards target (model cm), perspective
// constant zoom: view x to the right, y down, z forward; the world z axis stays upright.
inline Port3D PortLookingAt(Point3D eye, Point3D target, const Rect &frame, float zoom) {
    Point3D f{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const float fl = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
    f = Point3D{f.x / fl, f.y / fl, f.z / fl};
    // right = forward x up, down = forward x right.
    Point3D r{f.y, -f.x, 0};
    const float rl = std::sqrt(r.x * r.x + r.y * r.y);
    r = Point3D{r.x / rl, r.y / rl, 0};
    const Point3D d{f.y * r.z - f.z * r.y, f.z * r.x - f.x * r.z, f.x * r.y - f.y * r.x};
    Port3D p{};
    InitGraf3D(&p, &frame);
    p.sys = Sys3D{r.x, d.x, f.x, r.y, d.y, f.y, r.z, d.z, f.z, 0, 0, 0, 0};
    p.eyeIN = Point3D{-(eye.x * r.x + eye.y * r.y + eye.z * r.z), -(eye.x * d.x + eye.y * d.y + eye.z * d.z),
                      -(eye.x * f.x + eye.y * f.y + eye.z * f.z)};
    p.zoom = zoom;
    Set3DSpace(&p);
    return p;
}

// thePort3D as a plan port of 600 x 400 pixels drawn one pixel per centimetre: plan point (x, y)
// at pixel (300 + x, 200 - y).
inline void PlanPort() {
    const Rect frame{0, 0, 400, 600};
    InitGraf3D(&thePort3D, &frame);
    thePort3D.parallel = 1;
    thePort3D.sys.YY = -1;
    thePort3D.sys.ZZ = -1;
    Set3DSpace(&thePort3D);
}
