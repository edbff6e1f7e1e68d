// Line drawings of the object types, drawn with the pixel model of a raster canvas on a 24 x 24
// grid (arcs in degrees clockwise from 12 o'clock).
#include "dialogs/objecticons.h"

#include "elementi/objects.h"
#include "platform/canvas.h"

#include <initializer_list>
#include <utility>

namespace {

using platform::RasterCanvas;

// Draws a small picture for each object type from fixed strokes in grid coordinates, h to the
// right and v downwards. A request for the whole pop-up asks for one icon per type; each icon gets
// its own canvas, a normal pen and a dark grey colour, then the strokes chosen by type, and its
// pixels are returned. Nothing is kept between icons.
void line(RasterCanvas &c, int h0, int v0, int h1, int v1) {
    c.moveTo(h0, v0);
    c.lineTo(h1, v1);
}

// A polyline through points given as (h, v).
void poly(RasterCanvas &c, std::initializer_list<std::pair<int, int>> points) {
    // The first point only places the pen, so n points give n - 1 strokes. The outline is not
    // closed by itself: a closed shape has to repeat its first point, as the table top does with
    // 3, 9.
    bool first = true;
    for (const auto &[h, v] : points) {
        if (first)
            c.moveTo(h, v);
        else
            c.lineTo(h, v);
        first = false;
    }
}

Rect box(int left, int top, int right, int bottom) {
    Rect r{};
    r.left = static_cast<int16_t>(left);
    r.top = static_cast<int16_t>(top);
    r.right = static_cast<int16_t>(right);
    r.bottom = static_cast<int16_t>(bottom);
    return r;
}

void draw(RasterCanvas &c, int32_t type) {
    switch (type) {
    case kObjtTable:
        poly(c, {{3, 9}, {9, 4}, {21, 4}, {15, 9}, {3, 9}}); // the top in perspective
        line(c, 3, 9, 3, 20);                                // the legs
        line(c, 15, 9, 15, 20);
        line(c, 21, 4, 21, 15);
        break;
    case kObjtChair:
        line(c, 7, 3, 7, 20);    // back and rear leg
        line(c, 7, 12, 18, 12);  // seat
        line(c, 18, 12, 18, 20); // front leg
        line(c, 7, 3, 9, 3);
        break;
    case kObjtBox:
        c.frameRect(box(4, 9, 16, 21));
        // Starts at the front face's upper left corner and runs round the top and right side to
        // its lower right corner; the line after it adds the remaining edge between top and side.
        poly(c, {{4, 9}, {9, 4}, {21, 4}, {21, 16}, {16, 21}});
        line(c, 16, 9, 21, 4);
        break;
    case kObjtBed:
        c.frameRect(box(3, 11, 22, 17));
        line(c, 3, 6, 3, 20); // head board
        line(c, 22, 11, 22, 20);
        c.frameRect(box(5, 8, 10, 11)); // pillow
        break;
    case kObjtArmchair:
        c.frameRect(box(5, 4, 19, 13)); // back
        c.frameRect(box(3, 10, 7, 19)); // arms
        c.frameRect(box(17, 10, 21, 19));
        line(c, 7, 15, 17, 15); // seat
        break;
    case kObjtSphere:
        c.frameOval(box(3, 3, 21, 21));
        c.frameOval(box(3, 9, 21, 15));
        break;
    case kObjtBarrel:
        // An arc from 270 over 180 degrees runs from 9 o'clock over the top to 3 o'clock, the
        // upper half of the oval. This oval spans v 8 to 30, so the arch ends at its middle, v 19,
        // where the short upright below begins.
        c.frameArc(box(2, 8, 16, 30), 270, 180); // the front arch
        line(c, 2, 19, 2, 21);
        line(c, 9, 8, 15, 3);
        c.frameArc(box(8, 3, 22, 25), 270, 180); // the back arch
        line(c, 15, 19, 16, 19);
        break;
    case kObjtCone:
        c.frameOval(box(9, 3, 15, 6));
        c.frameOval(box(3, 17, 21, 22));
        line(c, 9, 5, 3, 19);
        line(c, 15, 5, 21, 19);
        break;
    case kObjtAnnulus:
        // Three quarters of a circle, from 12 o'clock clockwise to 9 o'clock, leaving the upper
        // left quarter open. The two lines join the outer and inner arcs at those ends, at h 12
        // and v 12.
        c.frameArc(box(2, 2, 22, 22), 0, 270);
        c.frameArc(box(8, 8, 16, 16), 0, 270);
        line(c, 12, 2, 12, 8);
        line(c, 2, 12, 8, 12);
        break;
    case kObjtCross:
    case kObjtCross2:
        c.frameRect(box(3, 3, 21, 21));
        line(c, 3, 3, 21, 21); // the groins
        line(c, 21, 3, 3, 21);
        // The second cross vault is the first one's plan with two half ovals added, the upper half
        // of one and the right half of the other.
        if (type == kObjtCross2) {
            c.frameArc(box(3, 6, 21, 18), 270, 180);
            c.frameArc(box(6, 3, 18, 21), 0, 180);
        }
        break;
    case kObjtQuadric:
        c.frameOval(box(3, 5, 21, 12));
        c.frameArc(box(3, 2, 21, 22), 90, 180); // the lower rim of a bowl
        break;
    case kObjtFreeMesh:
        poly(c, {{3, 20}, {8, 4}, {14, 18}, {20, 5}, {21, 20}, {3, 20}});
        line(c, 8, 4, 20, 5);
        line(c, 8, 4, 3, 20);
        line(c, 14, 18, 21, 20);
        break;
    case kObjtDish:
        c.frameOval(box(2, 8, 22, 13));
        c.frameArc(box(2, 1, 22, 19), 90, 180);
        break;
    case kObjtPendentive:
        c.frameRect(box(3, 12, 21, 21));
        // The arch springs from v 12, the middle of its oval, which is also the top edge of the
        // rectangle.
        c.frameArc(box(3, 3, 21, 21), 270, 180);
        line(c, 3, 12, 3, 21);
        line(c, 12, 3, 12, 12);
        break;
    case kObjtDome:
        c.frameArc(box(3, 5, 21, 23), 270, 180);
        line(c, 3, 14, 21, 14);
        c.frameOval(box(3, 12, 21, 17));
        break;
    // A type without a drawing leaves the canvas as it was created, which gives the blank icon.
    default:
        break;
    }
}

} // namespace

platform::ImagePixels ObjtDlg_TypeIcon(int32_t type) {
    RasterCanvas canvas(kObjtIconSize, kObjtIconSize);
    canvas.penNormal();
    canvas.foreColor(RGBColor{0x2000, 0x2000, 0x2000});
    draw(canvas, type);
    return canvas.pixels();
}

std::vector<platform::ImagePixels> ObjtDlg_TypeIcons(int32_t count) {
    std::vector<platform::ImagePixels> icons;
    // Types count from 1 but the vector from 0, so type t is at index t - 1. A count of 0 or less
    // gives an empty vector.
    for (int32_t type = 1; type <= count; ++type)
        icons.push_back(ObjtDlg_TypeIcon(type));
    return icons;
}
