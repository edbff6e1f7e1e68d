// One value label of the result view and the label step of a face.
#include "results/valuelabels.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "fGraf3D/3dClipping.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "results/cellvalues.h"
#include "results/labelplacement.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The label's baseline lies this far below its point (pixels).
constexpr int kLabelBaselineDrop = 5;

RGBColor labelColour(const RGBColor *under) {
    return under ? ValueInkOn(*under) : PaletR[std::clamp<int32_t>(ValuColor, 0, 255)];
}

// Where a label whose box would hit a text already drawn may go instead, as fractions of its
// width and height: half a line up or down, then half its width aside; beyond that it is left
// out rather than printed over the other text.
constexpr std::pair<double, double> kLabelMoves[] = {{0, 0}, {0, -0.5}, {0, 0.5}, {-0.5, 0}, {0.5, 0}};

// The shift (along one axis) that brings the span lo..hi inside from..to when it is no longer;
// none when it runs out on both sides.
double shiftInto(double lo, double hi, double from, double to) {
    if (hi - lo > to - from) return 0.0;
    if (lo < from) return from - lo;
    if (hi > to) return to - hi;
    return 0.0;
}

// The offset the placement in force gives a label box of w x h (none in force: where it is);
// false when every place is taken. With a room set, a label that runs over the room's edge (a
// cell the surface shows only in part, by its edge) is first moved in by as much.
bool labelOffset(const TextBox &box, double *dx, double *dy) {
    *dx = *dy = 0.0;
    LabelPlacement *placement = ResultLabelPlacement();
    if (placement == nullptr) return true;
    const double w = box.right - box.left, h = box.bottom - box.top;
    double inX = 0.0, inY = 0.0;
    if (const TextBox *room = placement->room()) {
        inX = shiftInto(box.left, box.right, room->left, room->right);
        inY = shiftInto(box.top, box.bottom, room->top, room->bottom);
    }
    std::vector<std::pair<double, double>> offsets;
    for (const auto &[fx, fy] : kLabelMoves)
        offsets.emplace_back(inX + std::round(fx * w), inY + std::round(fy * h));
    // Value labels keep a gap even at their own points: two numbers that touch read as one (a cell
    // shown in part by the face's edge has its label moved towards its neighbour's).
    const int k = placement->placeMoved(box, offsets, kTextGap);
    if (k < 0) return false;
    *dx = offsets[static_cast<std::size_t>(k)].first;
    *dy = offsets[static_cast<std::size_t>(k)].second;
    return true;
}

} // namespace

RGBColor ValueInkOn(const RGBColor &under) {
    // The luminance the legend's boxes choose their text colour by.
    const double y = (0.3 * under.red + 0.59 * under.green + 0.11 * under.blue) / 65535.0;
    return y < 0.45 ? RGBColor{0xFFFF, 0xFFFF, 0xFFFF} : RGBColor{0, 0, 0};
}

int32_t ValueLabelStep(int32_t d, int32_t length) {
    if (d <= 0) return 0;
    if (length <= d) return 1;
    // The smallest k with k d >= length, without summing d step by step.
    return static_cast<int32_t>((static_cast<int64_t>(length) + d - 1) / d);
}

void DrawValuesMap(int32_t cell, int32_t side, int32_t use, float x, float y, float reflectance,
                   const RGBColor *under) {
    if (NReflex == 0) return;
    char text[kValueTextSize] = {};
    Extract4Values(ModeMap, use, cell, side, reflectance, text);
    Point3D v;
    Transform(x, y, 0.0f, &v);
    Point p;
    ClipPt3D(&v, &p);
    platform::Canvas &c = platform::currentCanvas();
    const int w = c.textWidth(text);
    const platform::FontMetrics m = platform::fontMetrics(c.font());
    const double left = std::trunc(p.h - w / 2.0), baseline = static_cast<double>(p.v) + kLabelBaselineDrop;
    double dx, dy;
    if (labelOffset(TextBox{left, baseline - m.ascent, left + w, baseline + m.descent}, &dx, &dy)) {
        c.foreColor(labelColour(under));
        // On a painted cell the ink is chosen to read on it, and written over it as it is.
        c.penMode(under ? platform::PenMode::Copy : platform::PenMode::Or);
        c.moveTo(PixelToInt16(left + dx), PixelToInt16(baseline + dy));
        c.drawText(text);
    }
}

void qzDrawValuesMap(platform::Canvas &context, int32_t cell, int32_t side, int32_t use, float x, float y,
                     float reflectance, const RGBColor *under) {
    Point3D v;
    Transform(x, y, 0.0f, &v);
    float p[2];
    ClipPt3Df(&v, p);
    char text[kValueTextSize] = {};
    Extract4Values(ModeMap, use, cell, side, reflectance, text);
    const double w = platform::textWidthF(kMiniSystemFont, text);
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const double h = m.ascent + m.descent;
    const double left = p[0] - w / 2.0, top = p[1] - h / 2.0;
    double dx, dy;
    if (!labelOffset(TextBox{left, top, left + w, top + h}, &dx, &dy)) return;
    context.setFillColor(ViewFColor(labelColour(under)));
    context.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    context.showText(left + dx, top + dy + m.ascent, text);
}

int32_t Look4maxStrLenght() {
    return kValueLabelLength;
}

int32_t qzLook4maxStrLenght(int32_t face, int32_t side, int32_t use, float reflectance, int32_t minimum) {
    const int32_t widest = WidestValueLabel(face, side, use, reflectance, [](const char *text) {
        return platform::textWidthF(kMiniSystemFont, text);
    });
    return std::max(widest, minimum);
}

int32_t WidestValueLabel(int32_t face, int32_t side, int32_t use, float reflectance,
                         const std::function<double(const char *)> &width) {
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
                const double w = width(text) + kLabelRoom;
                if (w > widest) widest = static_cast<int32_t>(w);
            }
        }
    }
    return widest;
}
