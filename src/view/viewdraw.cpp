// Drawing pieces shared by the view's symbols and grid.
#include "view/viewdraw.h"

platform::FColor ViewFColor(const RGBColor &c) {
    // Scales 0 to 0 and 0xFFFF to 1.
    constexpr float k = 1.0f / 65535.0f;
    return platform::FColor{c.red * k, c.green * k, c.blue * k, 1.0f};
}

void ViewVectorLine(platform::Canvas &c, float x0, float y0, float x1, float y1) {
    c.beginPath();
    c.pathMoveTo(x0, y0);
    c.pathLineTo(x1, y1);
    c.strokePath();
}

void ViewVectorEllipse(platform::Canvas &c, double x, double y, double w, double h) {
    constexpr double kArc = 0.5522847498; // control distance of a quarter circle, radius 1
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    const double kx = kArc * rx, ky = kArc * ry;
    // The path is neither begun nor stroked here, which is left to the caller. The arcs run from
    // the rightmost point through (cx, cy + ry), the leftmost and (cx, cy - ry), each starting
    // where the last ended.
    c.pathMoveTo(cx + rx, cy);
    c.pathCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    c.pathCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    c.pathCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    c.pathCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    c.closePath();
}

void ViewVectorLabel(platform::Canvas &c, const char *text, float x, float y, bool centred) {
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const double width = platform::textWidthF(kMiniSystemFont, text);
    const double box = centred ? platform::textWidthF(kMiniSystemFont, "X") : width;
    c.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    // Text wider than the box gets a negative offset and overhangs both sides equally: a width of
    // 10 in a box of 6 starts 2 left of x. Uncentred, the offset is 0. The ascent leads from the
    // top edge to the baseline.
    c.showText(x + (box - width) / 2.0, y + m.ascent, text);
}

void ViewOpaqueLabel(platform::Canvas &c, const char *text) {
    const Point at = c.penLocation();
    const platform::FontMetrics m = platform::fontMetrics(c.font());
    const int width = c.textWidth(text);
    // The box must be erased before the text is drawn, or it would wipe it out.
    c.eraseRect(Rect{static_cast<int16_t>(at.v - m.ascent), at.h, static_cast<int16_t>(at.v + m.descent),
                     static_cast<int16_t>(at.h + width)});
    c.drawText(text);
}
