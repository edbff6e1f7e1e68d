// Colours and labels of the line, polyline and camera drawing.
#include "elementi/elemdraw.h"

#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "shell/globals.h"
#include "support/strings.h"
#include "view/view.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Colour numbers become palette entries through one shared clamp, and label text is formatted into
// the caller's buffer. DrawElementLabel tests no visibility itself; LabelPixel does that.
constexpr int32_t kPaletteLast = 255;
// Baseline of a label below its point, pixels.
constexpr int kLabelBaselineDrop = 5;

int32_t clampPalette(int64_t index) {
    if (index < 0) return 0;
    if (index > kPaletteLast) return kPaletteLast;
    return static_cast<int32_t>(index);
}

} // namespace

int32_t LinePaletteIndex(int32_t col) {
    // Widened to 64 bits first, so the lowest int32_t overflows neither the subtraction nor the
    // absolute value. Colour 0 gives entry 1, and -3 gives 4.
    return clampPalette(std::llabs(static_cast<int64_t>(col) - 1));
}

int32_t PlinPaletteIndex(int32_t col) {
    // Here 1 comes off after the absolute value: -3 gives entry 2, and 0 gives -1, which the clamp
    // lifts to 0.
    return clampPalette(std::llabs(static_cast<int64_t>(col)) - 1);
}

RGBColor PaletteEntry(int32_t index) {
    return PaletR[clampPalette(index)];
}

void DimensionLabel(float value, char *out) {
    const bool whole = value == std::trunc(value);
    // The size passed leaves one byte for the terminating zero, which to_chars does not write.
    auto r = std::to_chars(out, out + kLabelSize - 1, value, std::chars_format::fixed, whole ? 0 : 2);
    char *end = r.ec == std::errc() ? r.ptr : out;
    *end = '\0';
    point2decimalPoint(out, decimalPoint);
}

void NumberLabel(int32_t n, char *out) {
    auto r = std::to_chars(out, out + kLabelSize - 1, n);
    *r.ptr = '\0';
}

bool LabelPixel(const Point3D &v, Point *out) {
    return ClipPt3D(&v, out) == 0 && v.z > ClipNear;
}

void DrawElementLabel(const char *text, Point at, bool opaque) {
    platform::Canvas &canvas = platform::currentCanvas();
    const int w = canvas.textWidth(text);
    // With at.h 100 and w 25, 86.5 is cut to 86.
    const int left = static_cast<int>(std::trunc(at.h - w / 2.0 - 1.0));
    const int baseline = at.v + kLabelBaselineDrop;
    if (opaque) {
        const platform::FontMetrics m = platform::fontMetrics(canvas.font());
        // The box runs from ascent above the baseline to descent below it, and must be erased
        // before the text is drawn.
        canvas.eraseRect(Rect{PixelToInt16(baseline - m.ascent), PixelToInt16(left),
                              PixelToInt16(baseline + m.descent), PixelToInt16(left + w)});
    }
    canvas.moveTo(left, baseline);
    canvas.drawText(text);
}
