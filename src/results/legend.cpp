// The false-colour legend: its boxes, their texts and colours, and their placement.
#include "results/legend.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/localized.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/mainwindow.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The spectrum at 22 runs in quarters: five range boxes of four entries; the others six of three.
constexpr int32_t kQuarterSpectrum = 22;
// Extra pixels of a box beyond the text size, and between the scale text's baseline and the row.
constexpr int kBoxExtraHeight = 3;
constexpr int kBelowScaleText = 5;
// Pixels a box keeps clear on either side of its text.
constexpr int kBoxTextPad = 2;
// Pixels between the legend row and the note of partial results under it.
constexpr int kNoteBelowLegend = 3;
// "≤ " in UTF-8.
constexpr const char *kAtOrBelow = "\xE2\x89\xA4 ";
// The legend's narrow sans serif.
constexpr int16_t kLegendFont = platform::kHelveticaFont;
constexpr uint8_t kLegendFace = platform::kCondense;

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// A stored value as the whole number the legend shows: cut towards zero, held within the range a
// text of long long can say (a value that is not a number shows 0).
long long wholeNumber(float v) {
    if (!(v == v)) return 0;
    constexpr double kLimit = 9.0e18;
    return static_cast<long long>(std::clamp(static_cast<double>(v), -kLimit, kLimit));
}

// The most decimals a legend shows, and how close below a cut a value may fall and still count
// as reaching it (the steps are summed in single precision).
constexpr int32_t kMostLegendDecimals = 4;
constexpr double kCutTolerance = 1e-3;

// Text that stays legible on its box: black on the light colours, white on the dark ones.
RGBColor textColourOn(const RGBColor &box) {
    const double luminance = (0.3 * box.red + 0.59 * box.green + 0.11 * box.blue) / 65535.0;
    return luminance < 0.45 ? kWhite : kBlack;
}

// Where the legend starts: the view's top left corner, or under the drawing with bounds (the
// smaller x of its projected bottom corners, five pixels below the line of its scale text).
void legendStart(const Point3D *bounds, double *x, double *y) {
    *x = (View & kViewOpenGL) ? 0 : LeftEdge;
    *y = 0;
    if (!bounds) return;
    Point3D a, b;
    float pa[2], pb[2];
    Transform(bounds[0].x, bounds[0].y, 0.0f, &a);
    Transform(bounds[1].x, bounds[0].y, 0.0f, &b);
    ClipPt3Df(&a, pa);
    ClipPt3Df(&b, pb);
    *x = std::min(pa[0], pb[0]);
    *y = pa[1] + 2.0 * myTxSize + kBelowScaleText;
}

Rect resultLegendFrame{0, 0, 0, 0};

std::size_t spectrumEntry(int32_t entry) {
    return static_cast<std::size_t>(std::clamp<int32_t>(entry, 0, kSpectrumCount * kFalseColourSteps - 1));
}

} // namespace

int32_t LegendDecimals(int32_t boxes) {
    const float step = (Saturation - Treshold) / static_cast<float>(std::max(boxes, 1));
    if (!(step > 0.0f) || step >= 1.0f) return 0;
    int32_t decimals = 1;
    double unit = 0.1;
    while (decimals < kMostLegendDecimals && step < unit * (1.0 - kCutTolerance)) {
        ++decimals;
        unit /= 10.0;
    }
    return decimals;
}

std::string LegendNumber(float value, int32_t decimals) {
    if (decimals <= 0) return std::to_string(wholeNumber(value));
    const double scale = std::pow(10.0, decimals);
    double v = static_cast<double>(value) * scale;
    if (!(v == v)) v = 0.0;
    // Cut towards zero, a value a rounding short of the next unit counting as reaching it.
    v = v < 0 ? -std::floor(-v + kCutTolerance) : std::floor(v + kCutTolerance);
    v = std::clamp(v, -9.0e15, 9.0e15) / scale;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(decimals), v == 0.0 ? 0.0 : v);
    return buf;
}

std::vector<LegendBox> FalseColorLegendBoxes() {
    const bool quarters = spectreMap == kQuarterSpectrum;
    const int32_t n = quarters ? 5 : 6;
    const int32_t perBox = quarters ? 4 : 3;
    const float T = Treshold, S = Saturation;
    const float step = (S - T) / static_cast<float>(n);
    const int32_t decimals = LegendDecimals(n);
    // One unit of the last decimal shown: 1 for whole numbers.
    const float unit = static_cast<float>(std::pow(10.0, -decimals));
    std::vector<LegendBox> boxes;
    boxes.reserve(static_cast<std::size_t>(n) + 2);
    boxes.push_back({kAtOrBelow + LegendNumber(T, decimals), spectreMap});
    for (int32_t k = 1; k <= n; ++k) {
        const float low = T + static_cast<float>(k - 1) * step + unit;
        const float high = T + static_cast<float>(k) * step;
        boxes.push_back(
            {LegendNumber(low, decimals) + "-" + LegendNumber(high, decimals), spectreMap + k * perBox});
    }
    boxes.push_back({"> " + LegendNumber(S, decimals), spectreMap + kFalseColourSteps - 1});
    return boxes;
}

Rect ResultLegendFrame() {
    return resultLegendFrame;
}

void ForgetResultLegendFrame() {
    resultLegendFrame = Rect{0, 0, 0, 0};
}

void FalseColorMap(const Point3D *bounds) {
    if (NReflex == 0) return;
    platform::Canvas &c = platform::currentCanvas();

    // The legend may stand outside the view rectangle: clipped to the whole window meanwhile.
    const bool clipped = c.clipping();
    const platform::Region savedClip = c.clip();
    c.clipRect(c.portRect());

    const bool column = (View & kViewOpenGL) != 0;
    double x, y;
    legendStart(bounds, &x, &y);
    int h = PixelToInt16(x), v = PixelToInt16(y);

    c.penNormal();
    c.textFont(kLegendFont);
    c.textFace(kLegendFace);
    const std::vector<LegendBox> boxes = FalseColorLegendBoxes();
    // Every box as wide as the widest text needs: the texts' widths are not the same (a narrow
    // "1" against a wide "4"), and the last range is not always the widest.
    int widest = 0;
    for (const LegendBox &box : boxes)
        widest = std::max(widest, c.textWidth(box.text.c_str()));
    const int W = widest + 2 * kBoxTextPad + 1;
    const int H = myTxSize + kBoxExtraHeight;
    const platform::FontMetrics m = platform::fontMetrics(c.font());
    if (bounds)
        resultLegendFrame = Rect{PixelToInt16(v), PixelToInt16(h), PixelToInt16(v + H), PixelToInt16(h)};
    for (const LegendBox &box : boxes) {
        const RGBColor colour = spectreC[spectrumEntry(box.colourEntry)];
        const Rect r{static_cast<int16_t>(v), static_cast<int16_t>(h), static_cast<int16_t>(v + H),
                     static_cast<int16_t>(h + W)};
        if (bounds) {
            resultLegendFrame.right = std::max(resultLegendFrame.right, r.right);
            resultLegendFrame.bottom = std::max(resultLegendFrame.bottom, r.bottom);
        }
        // The box painted in its colour, its text centred on it, then framed.
        c.backColor(colour);
        c.eraseRect(r);
        c.foreColor(textColourOn(colour));
        const int width = c.textWidth(box.text.c_str());
        c.moveTo(h + (W - width) / 2, v + (H + m.ascent - m.descent) / 2);
        c.drawText(box.text);
        c.foreColor(kBlack);
        c.frameRect(r);
        if (column)
            v += H - 1;
        else
            h += W - 1;
    }

    c.textFont(myTxFont);
    c.textFace(myTxFace);
    c.penNormal();
    c.foreColor(kBlack);
    c.backColor(kWhite);
    if (clipped)
        c.clipRegion(savedClip);
    else
        c.noClip();
}

std::string PartialResultsNote() {
    if (NReflex <= 0 || !CalcResults_Partial()) return {};
    return platform::localizedString("ResPartial");
}

void DrawPartialResultsNote(bool belowLegend) {
    const std::string note = PartialResultsNote();
    if (note.empty()) return;
    platform::Canvas &c = platform::currentCanvas();
    double x, y;
    legendStart(nullptr, &x, &y);
    if (belowLegend) y += myTxSize + kBoxExtraHeight + kNoteBelowLegend;
    c.penNormal();
    c.textFont(kLegendFont);
    c.textFace(kLegendFace);
    const platform::FontMetrics m = platform::fontMetrics(c.font());
    const int left = PixelToInt16(x), top = PixelToInt16(y);
    const Rect box{static_cast<int16_t>(top), static_cast<int16_t>(left),
                   static_cast<int16_t>(top + m.ascent + m.descent + kBoxExtraHeight),
                   static_cast<int16_t>(left + c.textWidth(note.c_str()) + 2 * kBoxTextPad + 1)};
    c.backColor(kWhite);
    c.eraseRect(box);
    c.foreColor(kBlack);
    c.frameRect(box);
    c.moveTo(left + kBoxTextPad + 1, top + (box.bottom - box.top + m.ascent - m.descent) / 2);
    c.drawText(note);
    c.textFont(myTxFont);
    c.textFace(myTxFace);
}

void qzFalseColorMap(platform::Canvas &c, const Point3D *bounds) {
    if (NReflex == 0) return;
    c.save();
    const platform::FColor black{0, 0, 0, 1};
    c.setStrokeColor(black);
    c.setFillColor(black);
    c.setLineWidth(0.5);
    c.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    double x, y;
    legendStart(bounds, &x, &y);
    const std::vector<LegendBox> boxes = FalseColorLegendBoxes();
    double widest = 0;
    for (const LegendBox &box : boxes)
        widest = std::max(widest, platform::textWidthF(kMiniSystemFont, box.text.c_str()));
    const double W = widest + 2 * kBoxTextPad + 1;
    const double H = myTxSize + kBoxExtraHeight;
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const bool column = (View & kViewOpenGL) != 0;
    // Under a drawing the row keeps below the vector page's scale text, which stands lower than
    // the pixel drawing's: its box spans the third line of the small font under the drawing. The
    // row's top lies the pixel drawing's gap below that box.
    if (bounds) y += 3.0 * (m.ascent + m.descent) - 2.0 * myTxSize - H / 2;
    for (const LegendBox &box : boxes) {
        const double left = x + W / 2, top = y + H / 2;
        const CGDC &colour = spectrefC[spectrumEntry(box.colourEntry)];
        c.setFillColor(platform::FColor{colour.r, colour.g, colour.b, 1});
        const double w = platform::textWidthF(kMiniSystemFont, box.text.c_str());
        c.showText(left + (W - w) / 2, top + (H + m.ascent - m.descent) / 2, box.text.c_str());
        c.setLineWidth(1.0);
        c.setStrokeColor(black);
        c.beginPath();
        c.addRect(left, top, W, H);
        c.strokePath();
        if (column)
            y += H - 1;
        else
            x += W - 1;
    }
    c.restore();
}
