// The printed tunnel report (see tunnelreportprint.h).
#include "tunnel/tunnelreportprint.h"

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/print.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "tunnel/tunnelplot.h"
#include "tunnel/tunnelreport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Text size, points, and the line height: 1.5 x the size.
constexpr double kTextSize = 9;
constexpr double kLine = 1.5 * kTextSize;
// Pages of the report; the last page the print dialog may give.
constexpr int kReportPages = 5;

// The text styles are the printed tunnel pages' shared ones (tunnelplot.h), so that a print job
// that sets them styles every page alike.
using Style = TunnelTextStyle;

platform::FontSpec faceOf(const Style &s) { return s.face; }

// pos is measured in points from the line's starting x, not from the page edge. line() takes the
// first stop beyond the pen, so a list of stops must be in ascending order.
struct TabStop {
    double pos;
    bool right;
};
// For rows of the form "label TAB value": the label begins at the line's x and the value ends at x
// + right, whatever its width.
std::vector<TabStop> leftRight(double right) {
    return {{0, false}, {right, true}};
}

// A piece of text in one style. It may contain TABs, so one run can spread over several fields and
// one field can be made of several runs.
struct Run {
    std::string text; // UTF-8
    Style style;
};

// One page: its canvas, height (y grows upwards from the lower edge) and margin.
class Page {
public:
    // Text is drawn in black from here on; dimension() changes the fill colour for its box and
    // must set it back.
    Page(platform::Canvas &c, double h, double m) : c_(c), h_(h), m_(m) {
        c_.setFillColor(platform::FColor{0, 0, 0, 1});
    }
    double margin() const { return m_; }

    // The baseline is one line height below the top margin: on a page 800 high with margin 10 it
    // is 800 - 10 - 13.5 = 776.5.
    void heading(const char *key) { line(m_, h_ - m_ - kLine, {{TunnelReport_Text(key), styleBI}}, {}); }

    // Runs on one baseline from x, a TAB moving to the next stop beyond the pen (right-aligned
    // stops end the text there); without a further stop a TAB is one blank wide.
    void line(double x, double y, const std::vector<Run> &runs, const std::vector<TabStop> &stops) {
        // Each segment is the text between two TABs, kept as runs so that a field can change style
        // midway. A TAB closes the current segment and opens the next, so "a TAB b" gives two
        // segments and a TAB at the end leaves an empty last one.
        std::vector<std::vector<Run>> segments(1);
        for (const Run &r : runs) {
            std::size_t start = 0;
            for (std::size_t tab; (tab = r.text.find('\t', start)) != std::string::npos; start = tab + 1) {
                segments.back().push_back({r.text.substr(start, tab - start), r.style});
                segments.emplace_back();
            }
            segments.back().push_back({r.text.substr(start), r.style});
        }
        double pen = x;
        for (std::size_t k = 0; k < segments.size(); ++k) {
            // The whole field is measured before any of it is drawn, because a right-aligned stop
            // needs the full width to find where the field starts.
            double width = 0;
            for (const Run &r : segments[k])
                width += platform::textWidthF(faceOf(r.style), r.text.c_str());
            double start = pen;
            if (k > 0) {
                // The comparison is strict: after a right-aligned field the pen stands on its
                // stop, and the next TAB must go on to the following one. With x 10, a right stop
                // at 250 and a field 30 wide, the text runs from 230 to 260.
                const auto stop = std::find_if(stops.begin(), stops.end(),
                                               [&](const TabStop &s) { return x + s.pos > pen; });
                if (stop == stops.end())
                    start = pen + platform::textWidthF(faceOf(styleN), " ");
                else
                    start = stop->right ? x + stop->pos - width : x + stop->pos;
            }
            for (const Run &r : segments[k]) {
                show(start, y, r.text, r.style);
                start += platform::textWidthF(faceOf(r.style), r.text.c_str());
            }
            pen = start;
        }
    }
    void line(double y, const std::string &text, const Style &s, const std::vector<TabStop> &stops) {
        line(m_, y, {{text, s}}, stops);
    }

    // A dimension value centred on x, on a white box as wide as the text and as high as its ascent.
    void dimension(double x, double y, float value) {
        // The box goes down before the number, blanking the lines of the drawing beneath it, so
        // the drawing must already be on the canvas when this is called.
        const std::string text = FormatFixed(value, 2);
        const double w = platform::textWidthF(faceOf(styleN), text.c_str());
        const double ascent = platform::fontMetrics(faceOf(styleN)).ascent;
        c_.setFillColor(platform::FColor{1, 1, 1, 1});
        c_.beginPath();
        // The canvas measures y downwards: the baseline lies at h_ - y and the top of the box one
        // ascent above it, which is a smaller y.
        c_.addRect(x - w / 2, h_ - y - ascent, w, ascent);
        c_.fillPath();
        c_.setFillColor(platform::FColor{0, 0, 0, 1});
        show(x - w / 2, y, text, styleN);
    }

private:
    void show(double x, double y, const std::string &text, const Style &s) {
        if (text.empty()) return;
        c_.setPathFont(s.face.font, s.face.size, s.face.style);
        // The one place where text positions are turned from upward to downward y. The rise is
        // added before the turn, so a positive rise lifts the text.
        c_.showText(x, h_ - (y + s.rise), text.c_str());
    }

    platform::Canvas &c_;
    double h_, m_;
};

// y - L truncated toward zero, as a 16-bit baseline.
double down(double y, double lines = 1) {
    // From a whole positive y, one line moves down 14 points, not 13.5: 709 - 13.5 = 695.5 becomes
    // 695. Two lines move exactly 27.
    return static_cast<int16_t>(std::trunc(y - lines * kLine));
}

std::string label(const char *key) {
    return TunnelReport_Text(key) + "\t";
}

// "%3.0f %%": the value right-aligned in three places, a blank and a percent sign.
std::string percent3(double v) {
    // 7 gets two leading blanks and 100 none; longer numbers are kept whole. The size test must
    // come first, since 3 - size is unsigned and would wrap round.
    std::string s = FormatFixed(v, 0);
    if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
    return s + " %";
}

// The runs of a parameter row: the Lv label has the third character from the end of "label TAB"
// (the 2 of m2) raised.
std::vector<Run> rowRuns(TunnelRow row, const TunnelRowText &r, const Style &s) {
    // A label under two bytes has no character to raise, and back() needs an end of at least 1.
    if (row != TunnelRow::Lv || r.label.size() < 2) return {{r.label + "\t" + r.value, s}};
    // Back over the last character, then over the one before it (UTF-8 continuation bytes too).
    const auto back = [&](std::size_t end) {
        std::size_t p = end - 1;
        while (p > 0 && (static_cast<unsigned char>(r.label[p]) & 0xC0) == 0x80)
            --p;
        return p;
    };
    // For a label ending in "m2]", last is the index of "]" and raised that of "2", giving the
    // runs "...m", "2" and "]" with the TAB and value. If last is 0 the label is a single
    // character, and a second step back would pass its beginning.
    const std::size_t last = back(r.label.size());
    if (last == 0) return {{r.label + "\t" + r.value, s}};
    const std::size_t raised = back(last);
    return {{r.label.substr(0, raised), s},
            {r.label.substr(raised, last - raised), styleE},
            {r.label.substr(last) + "\t" + r.value, s}};
}

// The page functions by page number; an empty one is not drawn here.
using PageFunction = std::function<int16_t(platform::Canvas &, float, float, float, float, float)>;
// The numbers are those the user picks in the print dialog. For any other number the null result
// becomes an empty function, which Tunnel_PrintStuff tests for and leaves out.
PageFunction pageFunction(int k) {
    switch (k) {
    case 1:
        return Tunnel_PageGeom;
    case 2:
        return Tunnel_PageAdrn;
    case 3:
        return Tunnel_PageParm;
    case 4:
        return Tunnel_PageLumi;
    case 5:
        return Tunnel_PageSorg;
    default:
        return nullptr;
    }
}

} // namespace

int16_t Tunnel_PageGeom(platform::Canvas &context, float /*x*/, float /*y*/, float W, float H, float m) {
    Page page(context, H, m);
    page.heading("GEOMETRIA");
    const double cx = 0.5 * W;
    // Lower edge of the cross-section. With H 800 and m 10 it is 380, and the four text rows below
    // fall at 353, 339.5, 326 and 312.5.
    const double y0 = H - 370.0 - 5.0 * m;
    const TunnelDef &t = TDEF;
    // The places are fixed offsets in points from cx and y0 and do not move with the values. Only
    // the height's place depends on the tunnel type.
    const struct {
        float value;
        double x, y;
    } dims[] = {
        {t.walkLeft, cx - 162, y0},
        {t.emergencyLeft, cx - 122, y0},
        {t.laneWidth, cx - 60, y0},
        {t.laneWidth, cx + 35, y0},
        {t.emergencyRight, cx + 85, y0},
        {t.walkRight, cx + 150, y0},
        {t.width, cx, y0 + 362},
        {t.whiteWallHeight, cx - 232, y0 + 150},
        {t.height, cx + 232, y0 + (t.tunnelType == 1 ? 200 : 250)},
    };
    // The cross-section, drawn with y upwards from its lower left corner (cx - half its width, y0).
    context.save();
    // The origin is moved first, in the canvas's downward y, and only then is the axis flipped.
    // The state must be restored before the dimensions, because Page does its own turning of y.
    context.translate(cx - 0.5 * kTunnelGeoWidth, H - y0);
    context.scale(1, -1);
    Tunnel_DrawGeo(context);
    context.restore();
    for (const auto &d : dims)
        page.dimension(d.x, d.y, d.value);
    const auto stops = leftRight(250);
    page.line(y0 - 2 * kLine,
              label("Lunghezza totale della galleria [m]") + TunnelReport_TF0(t.length) + " m", styleN,
              stops);
    page.line(y0 - 3 * kLine,
              label("Coefficiente di rinvio della volta") + percent3(TunnelReport_Reflectance(t.vaultColour)),
              styleN, stops);
    page.line(y0 - 4 * kLine,
              label("Coefficiente di rinvio delle pareti") + percent3(TunnelReport_Reflectance(t.wallColour)),
              styleN, stops);
    page.line(y0 - 5 * kLine, label("Numero delle corsie") + std::to_string(t.lanes), styleN, stops);
    return 0;
}

int16_t Tunnel_PageParm(platform::Canvas &context, float /*x*/, float /*y*/, float /*W*/, float H, float m) {
    Page page(context, H, m);
    page.heading("PARAMETRI");
    const TunnelDef &t = TDEF;
    const struct {
        TunnelRow row;
        int16_t keep; // the row is in italics while its value was typed by the user
    } rows[] = {
        {TunnelRow::RoadCondition, 0},
        {TunnelRow::Pavement, 0},
        {TunnelRow::Q0, t.keepQ0},
        {TunnelRow::Gradient, 0},
        {TunnelRow::Speed, 0},
        {TunnelRow::StoppingDistance, t.keepSd},
        {TunnelRow::Lws, 0},
        {TunnelRow::Latm, t.keepLatm},
        {TunnelRow::Lv, 0},
        {TunnelRow::Lth, t.keepLth},
        {TunnelRow::TransitionLength, 0},
        {TunnelRow::Lin, 0},
        {TunnelRow::LtrEnd, 0},
        {TunnelRow::UoRequired, 0},
        {TunnelRow::UlRequired, 0},
        {TunnelRow::Standard, 0},
        {TunnelRow::MinSpacing, 0},
        {TunnelRow::StepCount, 0},
        {TunnelRow::ThresholdSteps, 0},
        {TunnelRow::TransitionExponent, 0},
        {TunnelRow::FirstStepExponent, 0},
        {TunnelRow::Direction, 0},
        {TunnelRow::Visibility, 0},
        {TunnelRow::Place, 0},
        {TunnelRow::LightingSystem, 0},
        {TunnelRow::Qc, t.keepQc},
    };
    const auto stops = leftRight(300);
    // The loop steps down before each row, so the first baseline is a line lower still: with H 800
    // and m 10 this is 723 and the first row stands at 709. The 26 rows then end at 359.
    double y = static_cast<int16_t>(std::trunc(H - 5.0 * m - 2.0 * kLine));
    for (const auto &r : rows) {
        y = down(y);
        page.line(m, y, rowRuns(r.row, TunnelReport_Row(t, r.row), r.keep ? styleI : styleN), stops);
    }
    return 0;
}

int16_t Tunnel_PageSorg(platform::Canvas &context, float /*x*/, float /*y*/, float /*W*/, float H, float m) {
    Page page(context, H, m);
    page.heading("LAYOUT");
    const TunnelDef &t = TDEF;
    double y = static_cast<int16_t>(std::trunc(H - 5.0 * m));
    y = down(y);
    page.line(y, TunnelReport_Text("Posizione degli apparecchi [m]"), styleB, {});
    std::vector<TabStop> stops;
    // The row's name starts at the margin, so the first TAB goes past the stop at 0: the nine
    // values end at 50, 100 and so on to 450.
    for (int k = 0; k < 10; ++k)
        stops.push_back({50.0 * k, true});
    std::string header = TunnelReport_Text("Fila");
    std::string ys = "Y", zs = "Z";
    for (int i = 0; i < 9; ++i) {
        header += "\t" + std::to_string(i + 1);
        ys += "\t" + FormatFixed(t.rows[i].y, 2);
        zs += "\t" + FormatFixed(t.rows[i].z, 2);
    }
    y = down(y);
    page.line(y, header, styleU, stops);
    y = down(y);
    page.line(y, ys, styleN, stops);
    y = down(y);
    page.line(y, zs, styleN, stops);

    // Stops for the section table: length ends at 70, luminaire starts at 80, rows used at 150,
    // and the six figures end at 260 to 460 in steps of 40. The single-TAB rows above the table
    // use them too, each value going to the first stop beyond its label.
    stops = {{0, false}, {70, true}, {80, false}, {150, false}};
    for (int k = 0; k < 10; ++k)
        stops.push_back({260.0 + 40.0 * k, true});
    y = down(y, 2);
    page.line(y,
              label("Disposizione permanente") +
                  TunnelReport_Text(t.permanentLayout == 1 ? "in quinconce" : "affacciati"),
              styleN, stops);
    y = down(y);
    page.line(y, label("Manutenzione apparecchi") + FormatFixed(100.0 * t.maintenance, 1) + "%", styleN,
              stops);
    y = down(y);
    page.line(y, label("Offset X dei rinforzi") + FormatFixed(t.reinfOffsetX, 2) + "m", styleN, stops);

    TunnelLetters letters{};
    FillUniqueSorgOf(t, letters);
    const int last = TunnelReportLastSection(t);
    SORG rec{};
    // Nonzero means the record is ready. Otherwise the list of luminaires is left out, but the
    // section table below is still printed.
    if (Sorg_Init(&rec) != 0) {
        for (int s = 0; s <= last; ++s) {
            // A first byte up to 64 refers to an earlier section, so a shared luminaire is listed
            // once, under its own letter, and is not loaded again. One that fails to load is
            // passed over.
            if (static_cast<unsigned char>(letters[s][0]) <= 64 || !TunnelReport_LoadSorg(s, {}, &rec))
                continue;
            y = down(y);
            page.line(y,
                      TunnelReport_Text("Apparecchi istallati tipo") + " " + std::string(1, letters[s][0]) +
                          "\t" +
                          MacRomanToUtf8(std::string_view(rec.model, strnlen(rec.model, sizeof rec.model))),
                      styleN, stops);
        }
        Sorg_Flush(&rec);
    }

    // The order must match the fields appended to each row below, as only the TAB count ties a
    // value to its heading.
    const char *cells[] = {"Sezione", "Lungh.",  "Apparecchio", "File usate", "Azimut",
                           "Passo X", "L.grad.", "L.calc.",     "Unif.O",     "Unif.L"};
    std::string head;
    for (std::size_t k = 0; k < std::size(cells); ++k)
        head += (k ? "\t" : "") + TunnelReport_Text(cells[k]);
    y = down(y, 2);
    page.line(y, head, styleU, stops);
    for (int s = 0; s <= last; ++s) {
        const TunnelStep &st = t.steps[s];
        std::string row = s == 0 ? TunnelReport_Text("Perman.")
                                 : TunnelReport_Text("Rinf.") + (s < 10 ? " " : "") + std::to_string(s);
        std::string end = FormatFixed(st.xEnd, 1);
        if (end.size() < 5) end.insert(0, 5 - end.size(), ' ');
        row += "\t" + end + "\t" + std::string(1, TunnelSectionLetter(letters, s)) + "\t" +
               TunnelReport_RowsUsed(st);
        for (const double v : {double(st.azimuth), double(st.spacing), double(st.lReq), double(st.lCalc)})
            row += "\t" + FormatFixed(v, 1);
        // The uniformities are held as fractions: 0.4 prints as 40.0%.
        row += "\t" + FormatFixed(100.0 * st.uo, 1) + "%\t" + FormatFixed(100.0 * st.ul, 1) + "%";
        y = down(y);
        page.line(y, row, styleN, stops);
    }
    return 0;
}

int16_t Tunnel_PrintStuff(platform::WindowRef window) {
    (void)window; // the job is named after the tunnel dialog, which may not be open
    if (!platform::runPageSetup()) return 0;
    platform::WindowRef dialog = platform::findWindow("tunnelDlg");
    const std::string job =
        dialog ? platform::windowTitle(dialog) : TunnelReport_Text("Progetto di una galleria");
    int first = 1, last = kReportPages;
    if (!platform::runPrintDialog(job, &first, &last)) return 0;
    last = std::min(last, kReportPages);
    std::vector<PageFunction> pages;
    // A choice of 3 to 9 prints 3, 4 and 5; a first page beyond the last leaves the list empty and
    // no job is started.
    for (int k = std::max(first, 1); k <= last; ++k)
        if (PageFunction f = pageFunction(k)) pages.push_back(f);
    if (pages.empty()) return 0;
    // Here k counts from 0 within the chosen pages and is not a page number: for pages 3 to 5, k 0
    // draws page 3.
    platform::printPages(job, static_cast<int>(pages.size()), [&](platform::Canvas &c, const Rect &r, int k) {
        const float W = static_cast<float>(r.right - r.left);
        const float H = static_cast<float>(r.bottom - r.top);
        return pages[static_cast<std::size_t>(k)](c, 0, 0, W, H, kTunnelPageMargin) == 0;
    });
    return 0;
}
