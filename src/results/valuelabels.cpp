// One value label of the result view and the label step of a face.
#include "results/valuelabels.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "fGraf3D/3dClipping.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "results/cellvalues.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The label's baseline lies this far below its point (pixels).
constexpr int kLabelBaselineDrop = 5;
// Room added to the widest text of the vector drawing (units).
constexpr double kLabelRoom = 5.0;

RGBColor labelColour() {
    return PaletR[std::clamp<int32_t>(ValuColor, 0, 255)];
}

} // namespace

int32_t ValueLabelStep(int32_t d, int32_t length) {
    if (d <= 0) return 0;
    if (length <= d) return 1;
    // The smallest k with k d >= length, without summing d step by step.
    return static_cast<int32_t>((static_cast<int64_t>(length) + d - 1) / d);
}

void DrawValuesMap(int32_t cell, int32_t side, int32_t use, float x, float y, float reflectance) {
    if (NReflex == 0) return;
    char text[kValueTextSize] = {};
    Extract4Values(ModeMap, use, cell, side, reflectance, text);
    Point3D v;
    Transform(x, y, 0.0f, &v);
    Point p;
    ClipPt3D(&v, &p);
    platform::Canvas &c = platform::currentCanvas();
    c.foreColor(labelColour());
    c.penMode(platform::PenMode::Or);
    const int w = c.textWidth(text);
    c.moveTo(PixelToInt16(p.h - w / 2.0), PixelToInt16(static_cast<double>(p.v) + kLabelBaselineDrop));
    c.drawText(text);
}

void qzDrawValuesMap(platform::Canvas &context, int32_t cell, int32_t side, int32_t use, float x, float y,
                     float reflectance) {
    Point3D v;
    Transform(x, y, 0.0f, &v);
    float p[2];
    ClipPt3Df(&v, p);
    char text[kValueTextSize] = {};
    Extract4Values(ModeMap, use, cell, side, reflectance, text);
    const double w = platform::textWidthF(kMiniSystemFont, text);
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const double h = m.ascent + m.descent;
    context.setFillColor(ViewFColor(labelColour()));
    context.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    context.showText(p[0] - w / 2.0, p[1] - h / 2.0 + m.ascent, text);
}

int32_t Look4maxStrLenght() {
    return kValueLabelLength;
}

int32_t qzLook4maxStrLenght(int32_t face, int32_t side, int32_t use, float reflectance, int32_t minimum) {
    int32_t widest = 0;
    if (face >= 1 && face <= NFace) {
        const FACE &f = Face[face];
        char text[kValueTextSize];
        for (int32_t row = 1; row <= f.rows; ++row) {
            for (int32_t column = 1; column <= f.columns; ++column) {
                const int64_t c =
                    static_cast<int64_t>(f.offset) + static_cast<int64_t>(row - 1) * f.columns + column;
                if (c < 1 || c >= static_cast<int64_t>(FaceMask.size()) || FaceMask[c] <= 0) continue;
                text[0] = '\0';
                Extract4Values(ModeMap, use, static_cast<int32_t>(c), side, reflectance, text);
                const double w = platform::textWidthF(kMiniSystemFont, text) + kLabelRoom;
                if (w > widest) widest = static_cast<int32_t>(w);
            }
        }
    }
    return std::max(widest, minimum);
}
