// The legend text of the result view: the three texts from the display words, placed under the
// drawing's right edge.
#include "results/resultlegend.h"

#include "fGraf3D/3dClipping.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/localized.h"
#include "results/labelplacement.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "support/colour.h"
#include "support/units.h"
#include "calc/resultgrids.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <array>

namespace {

// Colour-map words; the luminance map names the unit of the units in force.
constexpr const char *kMapOff = "       ";
constexpr const char *kMapTrueColour = "truecol";
constexpr const char *kMapFalseIlluminance = "lux    ";
constexpr const char *kMapFalseLuminance[2] = {"cd/m2* ", "cd/ft2* "};

// A word with its layer off.
constexpr const char *kIsolinesOff = ",    -   ";
constexpr const char *kValuesOff = ",   -   ";

// One quantity: its bit, then the isoline text and the value-label text, metric and imperial.
struct QuantityText {
    uint32_t bit;
    const char *isolines[2];
    const char *values[2];
};

// In the order that decides a word with several bits: the first one set names it.
constexpr std::array<QuantityText, 22> kQuantityTexts{{
    {kQtyLuminance, {", cd/m2   ", ", cd/ft2  "}, {", cd/m2  ", ", cd/ft2  "}},
    {kQtyColourShares, {", R.G.B.  ", ", R.G.B.  "}, {", R.G.B. ", ", R.G.B. "}},
    {kQtyDaylightFactor, {", d.fact. ", ", d.fact. "}, {", d.fact.", ", d.fact."}},
    {kQtyHorizontal, {", H lux   ", ", H lux   "}, {", H lux  ", ", H lux  "}},
    {kQtyVxPlus, {", Vx+ lux ", ", Vx+ lux "}, {", Vx+ lux", ", Vx+ lux"}},
    {kQtyVyPlus, {", Vy+ lux ", ", Vy+ lux "}, {", Vy+ lux", ", Vy+ lux"}},
    {kQtyVxMinus, {", Vx- lux ", ", Vx- lux "}, {", Vx- lux", ", Vx- lux"}},
    {kQtyVyMinus, {", Vy- lux ", ", Vy- lux "}, {", Vy- lux", ", Vy- lux"}},
    {kQtySemicylindrical, {", Cyl.lux ", ", Cyl.lux "}, {", Cyl.lux", ", Cyl.lux"}},
    {kQtyCGI, {", C.G.I.  ", ", C.G.I.  "}, {", C.G.I. ", ", C.G.I. "}},
    {kQtyUGR, {", U.G.R.  ", ", U.G.R.  "}, {", U.G.R. ", ", U.G.R. "}},
    {kQtyCRF, {", C.R.F.  ", ", C.R.F.  "}, {", C.R.F. ", ", C.R.F. "}},
    {kQtyGR, {", G.R.    ", ", G.R.    "}, {", G.R.   ", ", G.R.   "}},
    {kQtyObserverE, {", C1 lux  ", ", C1 lux  "}, {", C1 lux ", ", C1 lux "}},
    {RoadObserverQuantity(1), {", C1 cd/m2", ", C1cd/ft2"}, {", C1 cd/m2", ", C1cd/ft2"}},
    {RoadObserverQuantity(2), {", C2 cd/m2", ", C2cd/ft2"}, {", C2 cd/m2", ", C2cd/ft2"}},
    {RoadObserverQuantity(3), {", C3 cd/m2", ", C3cd/ft2"}, {", C3 cd/m2", ", C3cd/ft2"}},
    {RoadObserverQuantity(4), {", C4 cd/m2", ", C4cd/ft2"}, {", C4 cd/m2", ", C4cd/ft2"}},
    {RoadObserverQuantity(5), {", C5 cd/m2", ", C5cd/ft2"}, {", C5 cd/m2", ", C5cd/ft2"}},
    {RoadObserverQuantity(6), {", C6 cd/m2", ", C6cd/ft2"}, {", C6 cd/m2", ", C6cd/ft2"}},
    {kQtyRoadRatio, {", cd/m2\u00B7lx", ", cd/ft2lx"}, {", cd/m2\u00B7lx", ", cd/ft2lx"}},
    // The tunnel diagram stands alone in the picture; a word naming it shows no quantity.
    {kQtyTunnel, {",    -   ", ",    -   "}, {",   -   ", ",   -   "}},
}};

const char *mapWord(uint32_t word, int unit) {
    if (!(word & kModeMapOn)) return kMapOff;
    if (!(word & kMapFalseColour)) return kMapTrueColour;
    return (word & kMapFromLuminance) ? kMapFalseLuminance[unit] : kMapFalseIlluminance;
}

// The text of word 1 (isolines) or word 2 (values); a word on without a listed quantity reads as
// off.
const char *quantityWord(uint32_t word, bool isolines, int unit) {
    const char *off = isolines ? kIsolinesOff : kValuesOff;
    if (!(word & kModeMapOn)) return off;
    for (const QuantityText &q : kQuantityTexts)
        if (word & q.bit) return isolines ? q.isolines[unit] : q.values[unit];
    return off;
}

// The pixel corner under the drawing's right end: the larger coordinates of its two projected
// corners, the x held between LeftEdge and the view's right edge.
Point2Df legendCorner(const Point3D *bounds) {
    Point3D a, b;
    Transform(bounds[0].x, bounds[0].y, 0.0f, &a);
    Transform(bounds[1].x, bounds[1].y, 0.0f, &b);
    float pa[2], pb[2];
    ClipPt3Df(&a, pa);
    ClipPt3Df(&b, pb);
    Point2Df p{std::max(pa[0], pb[0]), std::max(pa[1], pb[1])};
    p.x = std::max(p.x, static_cast<float>(LeftEdge));
    p.x = std::min(p.x, static_cast<float>(thePort3D.vRect.right));
    return p;
}

// Pixels between the scale text's baseline and the false-colour legend row, and the row's height
// beyond the text size.
constexpr double kLegendRowDrop = 5.0;
constexpr double kLegendRowExtra = 3.0;

// Whether the false-colour legend row stands under the drawing.
bool legendRowShown() {
    const uint32_t map = ModeMap[kModeMapColour];
    return (map & kModeMapOn) && (map & kMapFalseColour) && NReflex != 0;
}

// Where the line starts (its left end) and its baseline: right-aligned with the drawing on the
// line of the scale text when it fits there; when it would run into the scale text (a narrow
// drawing) or left of LeftEdge, on a line of its own under the false-colour legend row, from the
// drawing's right edge or from LeftEdge, whichever lies further right.
void linePlace(double right, double bottom, double width, double ascent, double descent, double lineHeight,
               double *left, double *baseline) {
    *left = right - width;
    *baseline = bottom;
    LabelPlacement *placement = ResultLabelPlacement();
    const TextBox first{*left, *baseline - ascent, right, *baseline + descent};
    if (*left >= LeftEdge && (placement == nullptr || placement->fits(first))) {
        if (placement) placement->add(first);
        return;
    }
    *baseline += lineHeight;
    if (legendRowShown()) *baseline += kLegendRowDrop + myTxSize + kLegendRowExtra;
    *left = std::max(*left, static_cast<double>(LeftEdge));
    if (placement) placement->add(TextBox{*left, *baseline - ascent, *left + width, *baseline + descent});
}

RGBColor paletteColour(int32_t index) {
    return PaletR[std::clamp<int32_t>(index, 0, 255)];
}

} // namespace

ResultLegendLine ResultLegendTexts(const uint32_t *map, int32_t units) {
    const int unit = units == 1 ? 1 : 0;
    ResultLegendLine line;
    line.map = platform::localizedString("VidLab4") + mapWord(map[kModeMapColour], unit);
    line.isolines = quantityWord(map[kModeMapIsolines], true, unit);
    line.values = quantityWord(map[kModeMapLabels], false, unit);
    return line;
}

void DrawResultLabels(int32_t /*side*/, int32_t /*rotated*/, const Point3D *bounds) {
    platform::Canvas &c = platform::currentCanvas();
    const ResultLegendLine line = ResultLegendTexts(ModeMap, unitActive);
    const Point2Df p = legendCorner(bounds);
    const int w =
        c.textWidth(line.map.c_str()) + c.textWidth(line.isolines.c_str()) + c.textWidth(line.values.c_str());
    const platform::FontMetrics m = platform::fontMetrics(c.font());
    double left, baseline;
    linePlace(p.x, 2.0 * myTxSize + p.y, w, m.ascent, m.descent, m.ascent + m.descent + 1, &left, &baseline);
    c.moveTo(PixelToInt16(left), PixelToInt16(baseline));
    c.foreColor(kViewBlack);
    c.drawText(line.map);
    c.foreColor(paletteColour(CurvColor));
    c.drawText(line.isolines);
    c.foreColor(paletteColour(ValuColor));
    c.drawText(line.values);
}

void qzDrawResultLabels(platform::Canvas &context, int32_t /*side*/, int32_t /*rotated*/,
                        const Point3D *bounds) {
    const ResultLegendLine line = ResultLegendTexts(ModeMap, unitActive);
    const Point2Df p = legendCorner(bounds);
    const double w1 = platform::textWidthF(kMiniSystemFont, line.map.c_str());
    const double w2 = platform::textWidthF(kMiniSystemFont, line.isolines.c_str());
    const double w3 = platform::textWidthF(kMiniSystemFont, line.values.c_str());
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    const double h = m.ascent + m.descent;
    // Each text sits in a box h high whose top lies two text heights below the drawing.
    double left, baseline;
    linePlace(p.x, p.y + 2.0 * h + m.ascent, w1 + w2 + w3, m.ascent, m.descent, h + 1, &left, &baseline);
    context.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    context.setFillColor(ViewFColor(kViewBlack));
    context.showText(left, baseline, line.map.c_str());
    context.setFillColor(ViewFColor(paletteColour(CurvColor)));
    context.showText(left + w1, baseline, line.isolines.c_str());
    context.setFillColor(ViewFColor(paletteColour(ValuColor)));
    context.showText(left + w1 + w2, baseline, line.values.c_str());
}
