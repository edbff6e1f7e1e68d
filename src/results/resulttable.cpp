// The result table: its lines and clipboard text for each kind of surface, and their drawing.
#include "results/resulttable.h"

#include "calc/resultgrids.h"
#include "calc/roadglare.h"
#include "elementi/faces.h"
#include "elementi/maincam.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/localized.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The table's text: the monospaced font, 9 points, condensed.
constexpr int16_t kTableFont = 4;
constexpr int16_t kTableSize = 9;
constexpr uint8_t kTableFace = 0x20;
// The prompt strip's bands: 13 pixels high, 12 pixels apart (neighbours share their border row).
constexpr int kBandHeight = 13;
constexpr int kBandStep = 12;
// The gap between the result view's legend and a band of the table beside it, pixels.
constexpr int kBesideLegend = 6;

std::string pad(std::string s, int width) {
    // The width counts bytes. "12.5" at width 6 gets two leading spaces, while a longer text is
    // returned whole and pushes the cells after it to the right.
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// "%w.df"
std::string fixed(double v, int decimals, int width) {
    return pad(FormatFixed(v, decimals), width);
}

// "%5.1f%%"
std::string pc(double v) {
    // Five places and the percent sign make six characters, the width of a caption cell: 45.3
    // gives " 45.3%" and 100 gives "100.0%".
    return fixed(v, 1, 5) + "%";
}

// "%.1f%%"
std::string pcText(double v) {
    return FormatFixed(v, 1) + "%";
}

float val(const ResultFigure &f) {
    // A figure that was not derived reads as 0, so the table cannot tell it from a true zero.
    return f.value_or(0.0f);
}

// An illuminance for the clipboard: "%.Nf lux".
std::string lux(float v) {
    return FormatFixed(v, RoadIlluminanceDecimals(v)) + " lux";
}

float area() {
    // The divisor for luminances. The fallback to 1 keeps the divisions by it defined when mq2unit
    // is zero or negative.
    return mq2unit > 0.0f ? mq2unit : 1.0f;
}

const char *luminanceUnit() {
    return unitActive != 0 ? " cd/ft2" : " cd/m2";
}

// A caption line kept in the preferences; the built-in caption when the preferences have none.
std::string caption(const char *key, const char *fallback) {
    char text[kPrefValueSize] = "";
    // A stored but empty caption counts as none. The stored text is used as it is, so its columns
    // must match the fixed order of the value cells below it.
    if (GetPrefString(key, text, sizeof text) == 0 && text[0] != '\0') return text;
    return fallback;
}

void setLine(ResultTable *t, std::size_t n, std::string text, bool red) {
    if (t->lines.size() <= n) t->lines.resize(n + 1);
    t->lines[n] = ResultTableLine{std::move(text), red};
}

// The three illuminance ratios of the lines and of the text.
std::string ratioCells(const ResultFigures &f) {
    // The string opens with the bar that illuminanceCells leaves off at its end, so the two can be
    // joined directly.
    return "|" + pc(val(f.minOverMean)) + "|" + pc(val(f.minOverMax)) + "|" + pc(val(f.meanOverMax)) + "|";
}
std::string ratioText(const ResultFigures &f) {
    return pcText(val(f.minOverMean)) + "\t" + pcText(val(f.minOverMax)) + "\t" + pcText(val(f.meanOverMax)) +
           "\t";
}

// Em, Emin, Emax of a value line, each with a leading bar unless the first is to have none.
std::string illuminanceCells(const ResultFigures &f, bool firstBar) {
    return (firstBar ? "|" : "") + ResultTableNumber(val(f.Em), 6) + "|" + ResultTableNumber(val(f.Emin), 6) +
           "|" + ResultTableNumber(val(f.Emax), 6);
}

// The minimum and maximum pieces of the text.
std::string extremesText(const ResultFigures &f) {
    return lux(val(f.Emin)) + "\t" + lux(val(f.Emax)) + "\t";
}

void gridTable(const ResultFigures &f, ResultTable *t) {
    setLine(t, 3, caption("Result2", "|  Em  | Emin | Emax | m/Em | m/M  | Em/M |"), false);
    setLine(t, 2, illuminanceCells(f, true) + ratioCells(f), true);
    setLine(t, 1,
            caption("Result3",
                    "| Vx+  | Vy+  | Vx-  | Vy-  |Vxm/M | Sx+  |Sxm/M |Em/Vx |  Eo  | CGI  | UGR  | CRF  |"),
            false);
    const auto whole = [](const ResultFigure &v) { return fixed(val(v), 0, 6) + "|"; };
    const auto ratio = [](const ResultFigure &v) { return pc(val(v)) + "|"; };
    setLine(t, 0,
            "|" + whole(f.VxPlus) + whole(f.VyPlus) + whole(f.VxMinus) + whole(f.VyMinus) +
                ratio(f.VxMinOverMax) + whole(f.SxPlus) + ratio(f.SxMinOverMax) + ratio(f.EmOverVx) +
                whole(f.Eo) + whole(f.CGI) + whole(f.UGR) + whole(f.CRF),
            true);

    const auto w = [](const ResultFigure &v) { return FormatFixed(val(v), 0); };
    // A tab parts the columns and a carriage return starts each further row. The runs of empty
    // tabs hold the columns: Sx+m/M lands in column 5, under Vx+m/M of the row above.
    std::string &c = t->clipboard;
    c = platform::localizedString("ProbeIllumHorizontal") + "\tEm=" + lux(val(f.Em)) + "\t" +
        extremesText(f) + ratioText(f);
    c += "\r" + platform::localizedString("ProbeIllumVertical") + "\tVx+=" + w(f.VxPlus) +
         " lux\tVy+=" + w(f.VyPlus) + " lux\tVx-=" + w(f.VxMinus) + " lux\tVy-=" + w(f.VyMinus) +
         " lux\tVx+m/M=" + pcText(val(f.VxMinOverMax)) + "\tEm/Vx+=" + pcText(val(f.EmOverVx)) + "\t";
    c += "\r" + platform::localizedString("ProbeIllumSemicylindrical") + "\tSx+=" + w(f.SxPlus) +
         " lux\t\t\t\tSx+m/M=" + pcText(val(f.SxMinOverMax)) + "\t\t";
    c += "\r" + platform::localizedString("ProbeIllumObserver") + "\tEo=" + w(f.Eo) +
         " lux\t\t\tCGI=" + w(f.CGI) + "\tUGR=" + w(f.UGR) + "\tCRF=" + w(f.CRF) + "\t";
}

// The observers' figures of a road line pair.
struct ObserverFigures {
    float Lm = 0, Lmin = 0, Lmax = 0, Uo = 0, Ul = 0, TI = 0;
};

void roadTable(const ResultFigures &f, const std::vector<RoadLaneAxis> *axes, ResultTable *t) {
    // The clamp keeps every observer index used below within 0 to kRoadObserversMax, whatever
    // NCamr holds.
    const int32_t n = std::clamp<int32_t>(NCamr, 0, kRoadObserversMax);
    const RoadFigures &r0 = f.road[0];
    // These shared values are set as a side effect and hold the luminances before the division by
    // area(). The table and the clipboard show the divided ones.
    LumMed = val(r0.Lm), LumMin = val(r0.Lmin), LumMax = val(r0.Lmax);
    const double a = area();
    const float lm = static_cast<float>(LumMed / a), lmin = static_cast<float>(LumMin / a),
                lmax = static_cast<float>(LumMax / a);
    const auto n2 = static_cast<std::size_t>(n);
    setLine(t, n2 + 2, "  Hµ  |  Hm  |  HM  |  m/µ |  m/M |  µ/M |  lµ  |  lm  |  lM  |  m/µ |  m/M |  µ/M |",
            false);
    setLine(t, n2 + 1,
            illuminanceCells(f, false) + ratioCells(f) + fixed(lm, 2, 6) + "|" + fixed(lmin, 2, 6) + "|" +
                fixed(lmax, 2, 6) + "|" + pc(val(r0.minOverMean)) + "|" + pc(val(r0.minOverMax)) + "|" +
                pc(val(r0.meanOverMax)) + "|",
            true);

    // Each observer's glare on the first selected face, and its luminance figures.
    const int32_t face = ActiveCount(kKindFace) > 0 ? actF[1] : 0;
    std::vector<ObserverFigures> obs(n2 + 1);
    for (int32_t k = 1; k <= n; ++k) {
        // Observers count from 1. The reference matters: CalGlareTI gets the shared camera record
        // itself, and TI is read from it afterwards. With no valid face selected, TI is whatever
        // the record already held.
        CAMR &cam = Camr[static_cast<std::size_t>(k)];
        if (face >= 1 && face <= NFace) CalGlareTI(face, &cam);
        const RoadFigures &rk = f.road[k];
        ObserverFigures &o = obs[static_cast<std::size_t>(k)];
        o.Lm = static_cast<float>(val(rk.Lm) / a);
        o.Lmin = static_cast<float>(val(rk.Lmin) / a);
        o.Lmax = static_cast<float>(val(rk.Lmax) / a);
        o.Uo = val(rk.minOverMean);
        o.Ul = val(rk.meanOverMax);
        if (axes && !axes->empty()) {
            const std::vector<float> &v = axes->front().values;
            // The first axis holds three values for each observer, so observer 2 starts at index
            // 3. Ul is then the first over the third in percent: 0.8 and 1.6 give 50. A missing
            // triple or a third value not above 0 gives 0. Without axes Ul stays at meanOverMax.
            const auto at = static_cast<std::size_t>(3 * (k - 1));
            o.Ul =
                at + 2 < v.size() && v[at + 2] > 0.0f ? static_cast<float>(100.0 * v[at] / v[at + 2]) : 0.0f;
        }
        o.TI = cam.TI;
    }
    for (int32_t k = 1; k <= n; k += 2) {
        std::string head, values;
        for (int32_t j = k; j <= std::min(k + 1, n); ++j) {
            const ObserverFigures &o = obs[static_cast<std::size_t>(j)];
            head += " o" + std::to_string(j) + ":lµ|  lm  |  lM  |  m/µ |  µ/M |  TI  |";
            values += fixed(o.Lm, 2, 6) + "|" + fixed(o.Lmin, 2, 6) + "|" + fixed(o.Lmax, 2, 6) + "|" +
                      pc(o.Uo) + "|" + pc(o.Ul) + "|" + fixed(o.TI, 2, 5) + "%|";
        }
        setLine(t, static_cast<std::size_t>(n - k + 1), head, false);
        setLine(t, static_cast<std::size_t>(n - k), values, true);
    }

    const std::string unit = luminanceUnit();
    const auto l2 = [&unit](float v) { return FormatFixed(v, 2) + unit; };
    std::string &c = t->clipboard;
    // The clipboard gives each observer a row of its own instead of pairing them. The luminances
    // were already divided by area() above, so l2 only formats and adds the unit.
    c = platform::localizedString("illuminamenti") + "\tEm=" + lux(val(f.Em)) + "\t" + extremesText(f) +
        ratioText(f) + "\r";
    c += platform::localizedString("luminanze") + "\tLm=" + l2(lm) + "\t" + l2(lmin) + "\t" + l2(lmax) +
         "\tUo=" + pcText(val(r0.minOverMean)) + "\t" + pcText(val(r0.minOverMax)) +
         "\tUl=" + pcText(val(r0.meanOverMax)) + "\t";
    for (int32_t k = 1; k <= n; ++k) {
        const ObserverFigures &o = obs[static_cast<std::size_t>(k)];
        c += "\r" + platform::localizedString("osservatore") + " " + std::to_string(k) + "\tLm=" + l2(o.Lm) +
             "\t" + l2(o.Lmin) + "\t" + l2(o.Lmax) + "\tUo=" + pcText(o.Uo) + "\tTI=" + pcText(o.TI) +
             "\tUl=" + pcText(o.Ul) + "\t";
    }
}

// The localized text of key with its "%d" replaced by n.
std::string textWithCount(const char *key, int64_t n) {
    std::string text = platform::localizedString(key);
    const std::size_t at = text.find("%d");
    // Only the first "%d" is replaced, as plain text, so other percent signs in the localized
    // string are harmless. A string without it comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

void ordinaryTable(const ResultFigures &f, ResultTable *t) {
    // As in roadTable, the shared values keep the undivided luminances, and only the local copies
    // are divided for display.
    LumMed = val(f.L), LumMin = val(f.Lmin), LumMax = val(f.Lmax);
    const double a = area();
    const float l = static_cast<float>(LumMed / a), lmin = static_cast<float>(LumMin / a),
                lmax = static_cast<float>(LumMax / a);
    setLine(t, 1, caption("Result1", "|  Em  | Emin | Emax | m/Em | m/M  | Em/M |  Lm  | Lmin | Lmax |"),
            false);
    // The drawn line shows luminances with one decimal, the clipboard below with two.
    setLine(t, 0,
            illuminanceCells(f, true) + ratioCells(f) + fixed(l, 1, 6) + "|" + fixed(lmin, 1, 6) + "|" +
                fixed(lmax, 1, 6) + "|",
            true);
    const std::string unit = luminanceUnit();
    t->clipboard = "\t" + lux(val(f.Em)) + "\t" + extremesText(f) + ratioText(f) + "\r\t" +
                   FormatFixed(l, 2) + unit + "\t" + FormatFixed(lmin, 2) + unit + "\t" +
                   FormatFixed(lmax, 2) + unit;
}

} // namespace

std::string ResultTableNumber(float v, int width) {
    // The number of decimals follows the size of the value, so it may differ from cell to cell.
    // The width keeps the columns aligned.
    return fixed(v, RoadIlluminanceDecimals(v), width);
}

std::string ResultTableDecimalSeparator(std::string text, char separator) {
    if (separator == '.') return text;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Only a point between two digits changes: with a comma, "Em=12.5" becomes "Em=12,5", while a
    // point next to a letter or a space stays. The bounds leave out the first and last characters,
    // so both neighbours exist, and texts shorter than three characters skip the loop.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && digit(text[i - 1]) && digit(text[i + 1])) text[i] = separator;
    return text;
}

void BuildResultTable(int32_t use, const ResultArray &stats, int32_t cells, float reflectance,
                      const std::vector<RoadLaneAxis> *axes, ResultTable *out) {
    *out = ResultTable{};
    ResultFigures f;
    // The table was emptied first, so when no figures can be derived the caller gets one without
    // lines or clipboard text, not the previous one.
    if (DeriveResultFigures(use, &stats, cells, reflectance, &f) < 1) return;
    if (IsCalcGridUse(use))
        gridTable(f, out);
    else if (IsRoadUse(use))
        roadTable(f, axes, out);
    else
        ordinaryTable(f, out);
    if (f.daylightFactor) {
        // The ordinary surface's text ends without a tab: the factor gets its own column.
        if (!out->clipboard.ends_with('\t')) out->clipboard += '\t';
        out->clipboard += pcText(*f.daylightFactor) + "\t";
    }
    // This comes last so that the daylight factor gets the separator too. Only the clipboard text
    // is converted; the drawn lines keep the point.
    out->clipboard = ResultTableDecimalSeparator(std::move(out->clipboard), decimalPoint);
}

bool BuildWholeRoadTable(int32_t face, ResultTable *out) {
    *out = ResultTable{};
    // Index 0 holds the figures of the whole road and 1 to n those of the observers.
    float Em[kRoadObserversMax + 1] = {}, Lm[kRoadObserversMax + 1] = {}, Uo[kRoadObserversMax + 1] = {},
                                 Ul[kRoadObserversMax + 1] = {}, TI[kRoadObserversMax + 1] = {};
    float Emin = 0, Emax = 0, Lmin = 0, Lmax = 0;
    // On failure the table stays empty, since it was reset before the call.
    if (ResultValue_RoadCalc(face, Em, &Emin, &Emax, Lm, &Lmin, &Lmax, Uo, Ul, TI) != 0) return false;
    const int32_t n = std::clamp<int32_t>(NCamr, 0, kRoadObserversMax);
    const float k = resultMULT;
    // Illuminances and luminances are scaled by resultMULT, while Uo, Ul and TI are left as they
    // came. The loop below starts at 1 because index 0 is scaled here and must not be scaled
    // twice.
    Em[0] *= k, Emin *= k, Emax *= k, Lm[0] *= k, Lmin *= k, Lmax *= k;
    for (int32_t j = 1; j <= n; ++j)
        Em[j] *= k, Lm[j] *= k;
    const double a = area();
    // A zero divisor gives 0 instead of an infinite or undefined percentage; 5 over 10 gives 50.
    const auto ratio = [](float x, float y) { return y != 0.0f ? 100.0 * x / y : 0.0; };

    const auto n2 = static_cast<std::size_t>(n);
    // The lines are numbered as in roadTable: the whole road at n + 2 and n + 1, the observer
    // pairs from n downwards.
    setLine(out, n2 + 2,
            "  Hµ  |  Hm  |  HM  |  m/µ |  m/M |  µ/M |  lµ  |  lm  |  lM  |  Uo  |  Ul  |   -  |", false);
    setLine(out, n2 + 1,
            ResultTableNumber(Em[0], 6) + "|" + ResultTableNumber(Emin, 6) + "|" +
                ResultTableNumber(Emax, 6) + "|" + pc(ratio(Emin, Em[0])) + "|" + pc(ratio(Emin, Emax)) +
                "|" + pc(ratio(Em[0], Emax)) + "|" + fixed(Lm[0] / a, 2, 6) + "|" + fixed(Lmin / a, 2, 6) +
                "|" + fixed(Lmax / a, 2, 6) + "|" + pc(Uo[0]) + "|" + pc(Ul[0]) + "|      |",
            true);
    for (int32_t j = 1; j <= n; j += 2) {
        std::string head, values;
        for (int32_t i = j; i <= std::min(j + 1, n); ++i) {
            head += " o" + std::to_string(i) + ":lµ|  --  |  --  |  Uo  |  Ul  |  TI  |";
            // The two blank cells stand under the "--" captions, as only one luminance per
            // observer is shown. They are six wide to hold the later columns in place.
            values += fixed(Lm[i] / a, 2, 6) + "|      |      |" + pc(Uo[i]) + "|" + pc(Ul[i]) + "|" +
                      fixed(TI[i], 2, 5) + "%|";
        }
        setLine(out, static_cast<std::size_t>(n - j + 1), head, false);
        setLine(out, static_cast<std::size_t>(n - j), values, true);
    }
    // The text gets the values already scaled by resultMULT but not divided by area(), unlike the
    // cells above.
    ResultValue_RoadToCString(face, Em, Emin, Emax, Lm, Lmin, Lmax, Uo, Ul, TI, &out->clipboard, 0);
    out->clipboard = ResultTableDecimalSeparator(std::move(out->clipboard), decimalPoint);
    // The caption is added after all lines are set, because it takes the first free line above
    // them, and after the separator change, so its text is left as localized.
    AddResultTableCaption(out, textWithCount("ProbeRoadWhole", ResultValue_RoadCells(face, nullptr, nullptr,
                                                                                     nullptr, nullptr)));
    return true;
}

void AddResultTableCaption(ResultTable *table, const std::string &caption) {
    // Above the highest line in use.
    std::size_t top = table->lines.size();
    while (top > 0 && table->lines[top - 1].text.empty())
        --top;
    setLine(table, top, caption, false);
    // The caption becomes a row of its own at the head of the clipboard text, which is therefore
    // no longer empty even for an empty table.
    table->clipboard = caption + "\r" + table->clipboard;
}

std::string RoadPickCaption(int32_t cells) {
    return textWithCount("ProbeRoadPicked", cells);
}

namespace {

// The lines of a table in the prompt strip of the current canvas, over what is there.
void drawTableLines(const ResultTable &table) {
    platform::Canvas &c = platform::currentCanvas();
    const Rect view = thePort3D.vRect;
    c.clipRect(view);
    c.penNormal();
    // The table's font settings are set on the shared canvas, so they are put back to myTxFont,
    // myTxSize and myTxFace at the end, with black as the foreground.
    c.textFont(kTableFont);
    c.textSize(kTableSize);
    c.textFace(kTableFace);
    c.backColor(kViewWhite);
    // A band that would cover the result view's legend starts to the right of it.
    const Rect legend = (View & kViewResult) ? ResultLegendFrame() : Rect{0, 0, 0, 0};
    for (std::size_t n = 0; n < table.lines.size(); ++n) {
        if (table.lines[n].text.empty()) continue; // a line the layout does not use
        const int bottom = view.bottom + 1 - kBandStep * static_cast<int>(n);
        Rect band{static_cast<int16_t>(bottom - kBandHeight), view.left, static_cast<int16_t>(bottom), view.right};
        // The band moves only on a real overlap in both directions; touching edges do not count.
        // The empty rectangle used outside the result view fails the first test. A legend ending
        // at 200 makes the band start at 206.
        if (legend.right > legend.left && legend.bottom > band.top && legend.top < band.bottom &&
            legend.right > band.left && legend.left < band.right)
            band.left = PixelToInt16(legend.right + kBesideLegend);
        // Erasing comes before the frame and the text, so the picture does not show through the
        // band.
        c.eraseRect(band);
        c.foreColor(kViewBlack);
        c.frameRect(band);
        c.foreColor(table.lines[n].red ? kViewRed : kViewBlack);
        c.moveTo(band.left + 3, band.bottom - 3);
        c.drawText(table.lines[n].text);
    }
    c.textFont(myTxFont);
    c.textSize(myTxSize);
    c.textFace(myTxFace);
    c.foreColor(kViewBlack);
}

} // namespace

void DrawResultTable(const ResultTable &table) {
    platform::Canvas &c = platform::currentCanvas();
    // The cached picture first: it removes an earlier table and the frames of an earlier pick.
    if (WPic2) WPic2->replay(c);
    drawTableLines(table);
    // A table without clipboard text leaves the user's clipboard as it was.
    if (!table.clipboard.empty()) {
        // Lines end the platform's way on the clipboard.
        std::string text = table.clipboard;
        std::replace(text.begin(), text.end(), '\r', '\n');
        platform::setClipboardText(text);
    }
}

void DrawResultPrompt(const std::string &text) {
    // The prompt takes the lowest band only. It neither replays the cached picture nor touches the
    // clipboard, so whatever stands above that band remains.
    ResultTable prompt;
    prompt.lines.push_back(ResultTableLine{text, false});
    drawTableLines(prompt);
}
