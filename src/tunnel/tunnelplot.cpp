// The tunnel's pictures and the two printed picture pages. Map: the y-upwards text helpers; the
// luminance diagram's frame and its five parts; the result-view overlay; the cross-section
// drawing; the approach-view diagram; the printed luminance and entrance pages.
#include "tunnel/tunnelplot.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/maincam.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "results/modemap.h"
#include "results/road.h"
#include "support/strings.h"
#include "tunnel/tdef.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

float TinRad[10] = {};

TunnelTextStyle styleN{{platform::kArialFont, 9, 0}, 0};
TunnelTextStyle styleU{{platform::kArialFont, 9, platform::kUnderline}, 0};
TunnelTextStyle styleB{{platform::kArialFont, 9, platform::kBold}, 0};
TunnelTextStyle styleI{{platform::kArialFont, 9, platform::kItalic}, 0};
TunnelTextStyle styleBI{{platform::kArialFont, 9, platform::kBold | platform::kItalic}, 0};
TunnelTextStyle styleE{{platform::kArialFont, 6, 0}, 3.6f};
TunnelTextStyle styleEU{{platform::kArialFont, 6, platform::kUnderline}, 3.6f};

namespace {

using platform::Canvas;
using platform::FColor;

constexpr double kPi = std::numbers::pi;
constexpr FColor kBlack{0, 0, 0, 1};
constexpr FColor kWhite{1, 1, 1, 1};
constexpr FColor kThresholdBand{0, 1, 1, 0.2f};
constexpr FColor kThresholdLabel{0, 0.5f, 0.5f, 1};
constexpr FColor kInteriorBand{1, 1, 0, 0.2f};
constexpr FColor kInteriorLabel{0.5f, 0.5f, 0, 1};
constexpr FColor kLimitRed{1, 0, 0, 1};
constexpr FColor kProjectBlue{0, 0, 1, 1};
constexpr FColor kAxisMagenta{1, 0, 1, 1};
const std::vector<double> kDash{4, 4};

// Line widths of the diagram, points.
constexpr double kAxisWidth = 1.0;
constexpr double kGridWidth = 0.5;
constexpr double kLimitWidth = 2.8;
constexpr double kProjectWidth = 1.8;
constexpr double kResultWidth = 2.0;
// The distance grid's step is a whole number of this many metres, and never less.
constexpr float kDistanceStepUnit = 10.0f;
// The luminance diagram of the result view: its margin (and font size) and inset from the view.
constexpr int16_t kPlotMargin = 10;
constexpr int kPlotInset = 10;
// The result curves' labels stand this far left of the plot's right edge, points.
constexpr float kResultLabelInset = 100.0f;

// The approach-view diagram: points per metre at scale 1; the outline's proportions (the outer
// circle cut by two chords) as fractions of the outer radius; the opening half-angle of its arcs.
constexpr double kAdrianPointsPerMetre = 475.66291415;
constexpr double kChordHeight = 206.2 / 306.6;
constexpr double kChordHalfWidth = 226.5 / 306.6;
constexpr double kSlantReach = 238.0 / 306.6;
constexpr double kOutlineHalfAngle = 42.316; // degrees
constexpr int kSurfaceKindFirstItem = 3;     // kind c is item c + 3 of the popup (1-based)
constexpr int16_t kMiniFontSize = 9;
// The pane of the entrance page when the dialog is not open, points.
constexpr float kDefaultPaneWidth = 480.0f;
constexpr float kDefaultPaneHeight = 360.0f;
// The diagram takes at most this share of the page each way.
constexpr float kPageShare = 0.7f;
// The legend's right-aligned tab stop, points from its left.
constexpr float kLegendValueStop = 250.0f;

const platform::ControlID kEntrancePane = platform::controlID("tLeq", 1);
const platform::ControlID kLseqLabel = platform::controlID("tLeq", 9);
const platform::ControlID kSurfaceKinds = platform::controlID("tLeq", 11);

// ---- text in a y-upwards user space ----

// Text with its baseline starting at (x, y), upright on the page, or turned by +90 degrees so that
// it reads upwards.
void textAt(Canvas &c, double x, double y, const std::string &text, bool turned = false) {
    c.save();
    c.translate(x, y);
    if (turned) c.rotate(kPi / 2);
    c.scale(1, -1);
    c.showText(0, 0, text.c_str());
    c.restore();
}

void setFace(Canvas &c, const platform::FontSpec &f) {
    c.setPathFont(f.font, f.size, f.style);
}

// One piece of a printed line in its own style.
struct TextRun {
    std::string text;
    const TunnelTextStyle *style;
};

// A tab stop of a printed line: its distance from the line's start and whether the column ends
// there (right-aligned) or starts there.
struct TabStop {
    float at;
    bool right;
};

// Draws the runs as one line from (x, y): a TAB moves to the next stop, text after it aligned on
// it; text past the last stop follows on.
void drawLine(Canvas &c, float x, float y, const std::vector<TextRun> &runs,
              const std::vector<TabStop> &stops) {
    // Split the runs into columns at the tabs.
    std::vector<std::vector<TextRun>> columns(1);
    for (const TextRun &run : runs) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = run.text.find('\t', from);
            const std::string piece =
                run.text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            if (!piece.empty()) columns.back().push_back({piece, run.style});
            if (tab == std::string::npos) break;
            columns.emplace_back();
            from = tab + 1;
        }
    }
    double pen = x;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        double width = 0;
        for (const TextRun &r : columns[k])
            width += platform::textWidthF(r.style->face, r.text.c_str());
        if (k < stops.size()) {
            const double stop = x + stops[k].at;
            pen = stops[k].right ? std::max(pen, stop - width) : std::max(pen, stop);
        }
        for (const TextRun &r : columns[k]) {
            setFace(c, r.style->face);
            textAt(c, pen, y + r.style->rise, r.text);
            pen += platform::textWidthF(r.style->face, r.text.c_str());
        }
    }
}

// "%ld" of a localized text replaced by n.
std::string withNumber(std::string text, long n) {
    const std::size_t at = text.find("%ld");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

// The first character (UTF-8) of a text.
std::string firstCharacter(const std::string &s) {
    if (s.empty()) return s;
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        ++n;
    return s.substr(0, n);
}

// ---- the luminance diagram's frame ----

bool logarithmicAxis() {
    return (ModeMap[kModeMapIsolines] & kIsoLogarithmic) != 0;
}

// Where distances and levels lie in the plot rectangle.
struct Frame {
    float x0, y0; // the origin: the rectangle's corner inset by m
    float sx, sy; // points per metre and per cd/m2
    float ymax;
    bool log;
    bool valid;

    Frame(const TunnelRect &r, int16_t m, float dmax, float ymaxIn)
        : x0(r.x + m), y0(r.y + m), sx(0), sy(0), ymax(ymaxIn),
          // A logarithmic axis needs a top above 1 cd/m2 (log10 ymax divides).
          log(logarithmicAxis() && ymaxIn > 1.0f), valid(false) {
        if (!(dmax > 0.0f) || !std::isfinite(dmax)) return;
        sx = (r.w - m) / dmax;
        if (ymaxIn > 0.0f && std::isfinite(ymaxIn)) sy = (r.h - m) / ymaxIn;
        valid = std::isfinite(sx) && std::isfinite(sy);
    }
    bool levels() const { return valid && sy > 0; }
    float px(float d) const { return x0 + d * sx; }
    // The level as the axis shows it; a level of 0 or less sits on the logarithmic axis's 1.
    float lprime(float L) const {
        if (!log) return L;
        return L > 0.0f ? ymax * std::log10(L) / std::log10(ymax) : 0.0f;
    }
    float py(float L) const { return y0 + lprime(L) * sy; }
};

float stoppingDistance() {
    return TDEF.stoppingDistance;
}
float transitionEnd() {
    return TDEF.stoppingDistance + TDEF.transitionLength;
}
int sectionCount() {
    return std::clamp<int>(TDEF.stepCount, 0, kTunnelSteps - 1);
}

} // namespace

// ---- the five parts of the luminance diagram ----

void Tunnel_DrawAxes(const TunnelRect &r, Canvas &c, int16_t m, float dmax, float ymax, int16_t nx,
                     int16_t /*ny*/) {
    const Frame f(r, m, dmax, ymax);
    if (!f.levels() || nx <= 0) return;
    const float maxX = r.x + r.w, maxY = r.y + r.h;
    float xs = dmax / nx;
    int lines = nx;
    if (xs < kDistanceStepUnit) {
        xs = kDistanceStepUnit;
    } else if (xs > kDistanceStepUnit) {
        xs = kDistanceStepUnit * static_cast<int>(xs / kDistanceStepUnit);
        lines = static_cast<int>(dmax / xs + 1);
    }

    c.setStrokeColor(kBlack);
    c.setLineWidth(kAxisWidth);
    c.beginPath();
    c.pathMoveTo(maxX, f.y0);
    c.pathLineTo(f.x0, f.y0);
    c.pathLineTo(f.x0, maxY);
    c.strokePath();

    c.setLineWidth(kGridWidth);
    c.setLineDash(kDash);
    c.setFillColor(kBlack);
    textAt(c, f.x0, r.y, "m");
    for (int i = 1; i <= lines; ++i) {
        const float d = i * xs;
        const float px = f.px(d);
        if (!(px < maxX)) continue;
        c.beginPath();
        c.pathMoveTo(px, f.y0);
        c.pathLineTo(px, maxY);
        c.strokePath();
        textAt(c, px - m, r.y, FormatFixed(d, 0));
    }

    const float labelX = f.x0 - 2;
    textAt(c, labelX, r.y, "cd/m2", true);
    const auto levelLine = [&](float y) {
        c.beginPath();
        c.pathMoveTo(f.x0, y);
        c.pathLineTo(maxX, y);
        c.strokePath();
    };
    if (!f.log) {
        float q = static_cast<float>(static_cast<int>(0.2f * ymax));
        if (q == 0.0f) q = ymax;
        for (int i = 1; i * q <= ymax; ++i) {
            const float L = i * q;
            textAt(c, labelX, f.py(L), FormatFixed(L, 0), true);
            levelLine(f.py(L));
        }
    } else {
        // Values 2..10 of each decade; the decade lines are solid and labelled, the rest dashed.
        bool done = false;
        for (float decade = 1; decade <= 100 && !done; decade *= 10) {
            for (int k = 2; k <= 10 && !done; ++k) {
                const float V = k * decade;
                const float y = f.py(V);
                if (k == 2) c.setLineDash(kDash);
                if (k == 10) {
                    textAt(c, labelX, y, FormatFixed(V, 0), true);
                    c.setLineDash({});
                }
                levelLine(y);
                done = V > ymax;
            }
        }
    }
    c.setLineDash({});
}

void Tunnel_DrawZones(const TunnelRect &r, Canvas &c, int16_t m, float dmax) {
    const Frame f(r, m, dmax, 1.0f);
    if (!f.valid) return;
    const float sd = stoppingDistance(), end = transitionEnd();
    const float middle = f.y0 + (r.h - m) / 2;

    const float bandW = sd * f.sx;
    c.setFillColor(kThresholdBand);
    c.beginPath();
    c.addRect(f.x0, f.y0, bandW, r.h - m);
    c.fillPath();
    c.setFillColor(kThresholdLabel);
    textAt(c, f.x0 + bandW + m, middle, FormatFixed(sd, 0) + " m", true);

    const float left = f.px(end);
    c.setFillColor(kInteriorBand);
    c.beginPath();
    c.addRect(left, f.y0, r.x + r.w - left, r.y + r.h - f.y0);
    c.fillPath();
    c.setFillColor(kInteriorLabel);
    textAt(c, left, middle, FormatFixed(end, 0) + " m", true);
}

void Tunnel_DrawLimit(const TunnelRect &r, Canvas &c, int16_t m, float dmax, float ymax) {
    const Frame f(r, m, dmax, ymax);
    if (!f.levels()) return;
    const float sd = stoppingDistance(), ltr = TDEF.transitionLength, v = TDEF.speed;
    const float lth = TDEF.lth, lin = TDEF.lin;
    c.setStrokeColor(kLimitRed);
    c.setFillColor(kLimitRed);
    c.setLineWidth(kLimitWidth);
    c.setLineDash({});
    float xe = 0; // where the interior level starts, points from the origin
    if (!TDEF.permanentOnly) {
        textAt(c, f.x0, f.py(lth) + 2, " " + FormatFixed(lth, 0) + " cd/m2");
        c.beginPath();
        c.pathMoveTo(f.px(0), f.py(lth));
        c.pathLineTo(f.px(sd / 2), f.py(lth));
        // The second half of the threshold zone falls linearly.
        for (int i = 0; i < 10; ++i) {
            const float d = sd / 2 + i * sd / 20;
            c.pathLineTo(f.px(d), f.py(lth - TDEF.thresholdSlope * (d - sd / 2)));
        }
        // The transition: L = Lth (1.9 + t)^-1.4 with t the driving time from its start, s
        // (a speed of 0 gives points that are not finite, which the canvas leaves out).
        for (int i = 0; i <= 30; ++i) {
            const float t = i * ltr / 30;
            c.pathLineTo(f.px(sd + t), f.py(lth * std::pow(1.9f + 3.6f * t / v, -1.4f)));
        }
        xe = transitionEnd() * f.sx;
        c.pathLineTo(f.x0 + xe, f.py(lin));
        c.strokePath();
    }
    c.setLineDash(kDash);
    c.beginPath();
    c.pathMoveTo(f.x0 + xe, f.py(lin));
    c.pathLineTo(f.px(dmax), f.py(lin));
    c.strokePath();
    textAt(c, f.px(transitionEnd()), f.py(lin) + 2, " " + FormatFixed(lin, 0) + " cd/m2");
    c.setLineDash({});
}

void Tunnel_DrawProject(const TunnelRect &r, Canvas &c, int16_t m, float dmax, float ymax) {
    const Frame f(r, m, dmax, ymax);
    if (!f.levels()) return;
    c.setStrokeColor(kProjectBlue);
    c.setLineWidth(kProjectWidth);
    c.setLineDash({});
    c.beginPath();
    float level = TDEF.lin;
    if (!TDEF.permanentOnly) {
        // From the portal inwards: section S first, each ending at its xEnd.
        const int S = sectionCount();
        level = TDEF.steps[S].lReq;
        c.pathMoveTo(f.px(0), f.py(level));
        for (int s = S; s >= 1; --s) {
            const float pos = TDEF.steps[s].xEnd;
            c.pathLineTo(f.px(pos), f.py(level));
            level = TDEF.steps[s - 1].lReq;
            c.pathLineTo(f.px(pos), f.py(level));
        }
    } else {
        c.pathMoveTo(f.px(0), f.py(level));
    }
    c.pathLineTo(f.px(dmax), f.py(level));
    c.strokePath();
}

namespace {

// The distance along road face f's own x axis (the driving direction) of world point p, cm.
double alongRoad(const FACE &f, const Point3D &p) {
    return double(p.x) * f.ucs.XX + double(p.y) * f.ucs.XY + double(p.z) * f.ucs.XZ;
}

// Where road face f begins and ends along its x axis (the portal and the exit), cm; false for a
// face without vertices.
bool roadSpan(const FACE &f, double *from, double *to) {
    const int n = std::min<int>(f.vertices[0], 95);
    if (n < 1) return false;
    *from = DBL_MAX;
    *to = -DBL_MAX;
    for (int k = 1; k <= n; ++k) {
        const double u = alongRoad(f, WorldPointOrOrigin(f.vertices[k]));
        *from = std::min(*from, u);
        *to = std::max(*to, u);
    }
    return true;
}

} // namespace

void Tunnel_DrawResult(const TunnelRect &r, Canvas &c, int16_t m, float dmax, float ymax, int16_t /*face*/) {
    const Frame f(r, m, dmax, ymax);
    if (!f.levels()) return;
    // The curves are the profiles of the road face, whichever face the result view shows (none
    // when the diagram is asked for without a face picked).
    const int32_t road = ExistsRoad(nullptr, nullptr);
    double portal = 0, exit = 0;
    if (road < 1 || !roadSpan(Face[road], &portal, &exit)) return;
    std::vector<float> profiles[kRoadObserversMax + 1];
    if (ResultValue_RoadAxLum(profiles) != 0) return;
    // Each column at the distance of its cells' centres from the portal, m; the columns of the
    // grid's margin that lie before the portal or beyond the exit are no part of the road.
    std::vector<std::pair<int32_t, float>> columns;
    for (int32_t col = 1; col <= Face[road].columns; ++col) {
        Point3D centre{};
        PtFromLux(&centre, kCellFull, 1, col, road);
        const double u = alongRoad(Face[road], centre);
        if (u >= portal && u <= exit) columns.emplace_back(col, static_cast<float>((u - portal) / 100));
    }
    const int cameras = std::clamp<int32_t>(NCamr, 0, kRoadObserversMax);
    const int curves = std::min<int>(std::max<int>(TDEF.lanes, 0), cameras);
    const float maxX = r.x + r.w, maxY = r.y + r.h;
    c.setLineWidth(kResultWidth);
    c.setLineDash({});
    for (int k = 0; k <= curves; ++k) {
        const std::vector<float> &p = profiles[k];
        const FColor colour = k == 0 ? kAxisMagenta : FColor{0, static_cast<float>(k) / (cameras + 1), 0, 1};
        c.setStrokeColor(colour);
        c.setFillColor(colour);
        bool first = true;
        for (const auto &[col, d] : columns) {
            if (static_cast<std::size_t>(col) >= p.size()) break;
            if (first) {
                c.beginPath();
                c.pathMoveTo(f.px(d), f.py(p[col]));
                first = false;
            } else {
                c.pathLineTo(f.px(d), f.py(p[col]));
            }
        }
        if (!first) c.strokePath();
        const std::string label = k == 0 ? platform::localizedString("Asse strada")
                                         : withNumber(platform::localizedString("Camera %ld"), k);
        textAt(c, maxX - kResultLabelInset, maxY - m * (2 * k + 4), label);
    }
}

void Tunnel_PlotResults(Canvas &c, uint16_t face) {
    c.save();
    c.setPathFont(platform::kArialFont, kPlotMargin, 0);
    const Rect &v = thePort3D.vRect;
    // y upwards from the view's lower edge.
    c.concat(platform::Affine{1, 0, 0, -1, 0, static_cast<double>(v.bottom)});
    const TunnelRect r{static_cast<float>(v.left + kPlotInset), static_cast<float>(kPlotInset),
                       static_cast<float>(v.right - v.left - 2 * kPlotInset),
                       static_cast<float>(v.bottom - v.top - 2 * kPlotInset)};
    c.clipToRect(r.x, r.y, r.w, r.h);
    c.setFillColor(kWhite);
    c.beginPath();
    c.addRect(r.x, r.y, r.w, r.h);
    c.eoFillPath();
    const float dmax = 1.2f * transitionEnd(), ymax = 1.2f * TDEF.lth;
    Tunnel_DrawAxes(r, c, kPlotMargin, dmax, ymax, 10, 10);
    Tunnel_DrawZones(r, c, kPlotMargin, dmax);
    if (CurvaLimiteON) {
        Tunnel_DrawLimit(r, c, kPlotMargin, dmax, ymax);
        Tunnel_DrawProject(r, c, kPlotMargin, dmax, ymax);
    }
    Tunnel_DrawResult(r, c, kPlotMargin, dmax, ymax, static_cast<int16_t>(face));
    c.restore();
}

// ---- the cross-section ----

namespace {

// A dimension line from (x0, y0) to (x1, y1) with short ticks across its ends.
void dimension(Canvas &c, double x0, double y0, double x1, double y1) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    if (len <= 0) return;
    const double tx = -(y1 - y0) / len * 4, ty = (x1 - x0) / len * 4;
    c.beginPath();
    c.pathMoveTo(x0, y0);
    c.pathLineTo(x1, y1);
    c.pathMoveTo(x0 - tx, y0 - ty);
    c.pathLineTo(x0 + tx, y0 + ty);
    c.pathMoveTo(x1 - tx, y1 - ty);
    c.pathLineTo(x1 + tx, y1 + ty);
    c.strokePath();
}

} // namespace

int16_t Tunnel_DrawGeo(Canvas &c) {
    // The drawing's own proportions (points): the section stands on the road at kRoad between
    // the walls at kLeft and kRight; the bands of the road below it match the printed labels
    // (sidewalks, emergency lanes, two lanes).
    constexpr double kLeft = 50, kRight = 423, kMid = (kLeft + kRight) / 2;
    constexpr double kRoad = 40, kWalkTop = 48, kRectTop = 290, kVaultTop = 340;
    constexpr double kWalk = 50, kEmergency = 30;
    const bool vault = TDEF.tunnelType == 0;
    const double top = vault ? kVaultTop : kRectTop;

    c.save();
    c.setLineDash({});
    // The road and sidewalks.
    c.setFillColor({0.8f, 0.8f, 0.8f, 1});
    c.beginPath();
    c.addRect(kLeft, kRoad - 8, kRight - kLeft, 8);
    c.addRect(kLeft, kRoad, kWalk, kWalkTop - kRoad);
    c.addRect(kRight - kWalk, kRoad, kWalk, kWalkTop - kRoad);
    c.fillPath();

    // The section's outline: walls and ceiling, or walls and the half ellipse of the vault.
    c.setStrokeColor(kBlack);
    c.setLineWidth(2);
    c.beginPath();
    if (vault) {
        constexpr int kSteps = 48;
        for (int i = 0; i <= kSteps; ++i) {
            const double a = kPi * i / kSteps;
            const double x = kMid - (kMid - kLeft) * std::cos(a), y = kRoad + (top - kRoad) * std::sin(a);
            if (i == 0)
                c.pathMoveTo(x, y);
            else
                c.pathLineTo(x, y);
        }
    } else {
        c.pathMoveTo(kLeft, kRoad);
        c.pathLineTo(kLeft, top);
        c.pathLineTo(kRight, top);
        c.pathLineTo(kRight, kRoad);
    }
    c.pathMoveTo(kLeft, kRoad);
    c.pathLineTo(kRight, kRoad);
    c.strokePath();

    // The lane line and the edges of the emergency lanes.
    c.setLineWidth(1);
    c.setLineDash({6, 4});
    c.beginPath();
    c.pathMoveTo(kMid, kRoad);
    c.pathLineTo(kMid, kRoad + 20);
    for (double x : {kLeft + kWalk + kEmergency, kRight - kWalk - kEmergency}) {
        c.pathMoveTo(x, kRoad);
        c.pathLineTo(x, kRoad + 20);
    }
    c.strokePath();
    c.setLineDash({});

    // Dimension lines: the bands along the bottom, the width at the top, the whitened wall zone on
    // the left and the height on the right.
    c.setLineWidth(0.5);
    const double bands[] = {
        kLeft,          kLeft + kWalk, kLeft + kWalk + kEmergency, kMid, kRight - kWalk - kEmergency,
        kRight - kWalk, kRight};
    for (std::size_t i = 0; i + 1 < std::size(bands); ++i)
        dimension(c, bands[i], 14, bands[i + 1], 14);
    dimension(c, kLeft, 355, kRight, 355);
    dimension(c, 22, kRoad, 22, 150);
    dimension(c, 451, kRoad, 451, top);
    c.restore();
    return 0;
}

// ---- the approach-view diagram ----

namespace {

// Adds the arc of radius r about the origin from angle a0 to a1 (degrees, counter-clockwise),
// joined to the path's current point when `join`, as cubic pieces of at most 90 degrees.
void addArc(Canvas &c, double r, double a0, double a1, bool join) {
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / 90.0)));
    const double step = (a1 - a0) / pieces * kPi / 180;
    double a = a0 * kPi / 180;
    if (join)
        c.pathLineTo(r * std::cos(a), r * std::sin(a));
    else
        c.pathMoveTo(r * std::cos(a), r * std::sin(a));
    const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        c.pathCurveTo(r * std::cos(a) - k * std::sin(a), r * std::sin(a) + k * std::cos(a),
                      r * std::cos(b) + k * std::sin(b), r * std::sin(b) - k * std::cos(b), r * std::cos(b),
                      r * std::sin(b));
        a = b;
    }
}

// Text centred on (x, y) in the face, first in white and then in `colour` offset by (-1, +1) so
// that the white gives it a halo.
void haloText(Canvas &c, const platform::FontSpec &face, double x, double y, const std::string &text,
              const FColor &colour) {
    const double w = platform::textWidthF(face, text.c_str());
    const platform::FontMetrics fm = platform::fontMetrics(face);
    const double bx = x - w / 2, by = y - (fm.ascent - fm.descent) / 2.0;
    setFace(c, face);
    c.setFillColor(kWhite);
    textAt(c, bx, by, text);
    c.setFillColor(colour);
    textAt(c, bx - 1, by + 1, text);
}

FColor adrianColour() {
    return {TDEF.adrianColour.r, TDEF.adrianColour.g, TDEF.adrianColour.b, 1};
}

// The item texts of the dialog's surface-kind popup; empty while it is not open.
std::vector<std::string> surfaceKindItems() {
    if (!tunnelWindow || !platform::controlExists(tunnelWindow, kSurfaceKinds)) return {};
    return platform::popupItems(tunnelWindow, kSurfaceKinds);
}

} // namespace

int16_t Tunnel_DrawAdr(Canvas &c, float X, float Y, float w, float h) {
    // A scale of 0 or less (a record never set) is taken as 1.
    const double zoom = TDEF.pictureScale > 0 && std::isfinite(TDEF.pictureScale) ? TDEF.pictureScale : 1.0;
    const double s = zoom * kAdrianPointsPerMetre;
    const FColor colour = adrianColour();
    const platform::FontSpec mini{platform::kSystemFont, kMiniFontSize, 0};

    c.save();
    c.concat(platform::Affine{1, 0, 0, -1, 0, h});
    if (TREF && TREF->width > 0 && TREF->height > 0) {
        // The photograph covers the pane, centred, shifted by the user's offsets.
        const double k = std::max(w / TREF->width, h / TREF->height);
        const double iw = TREF->width * k, ih = TREF->height * k;
        const double px = std::floor((w - iw) / 2) + TDEF.pictureShiftX * iw;
        const double py = std::floor((h - ih) / 2) + TDEF.pictureShiftY * ih;
        c.save();
        c.translate(px, py + ih);
        c.scale(1, -1);
        c.drawImage(TREF, 0, 0, iw, ih);
        c.restore();
    }
    c.translate(w / 2, h / 2);
    c.setLineWidth(2 / s);
    c.setStrokeColor(colour);
    c.setFillColor(colour);

    c.save();
    c.scale(s, s);
    const float sd = stoppingDistance();
    for (int i = 0; i < 10; ++i)
        TinRad[i] = 2 * sd * std::tan(TinTan[i] * static_cast<float>(kPi) / 180);
    for (int i = 0; i < 9; ++i) {
        c.beginPath();
        addArc(c, TinRad[i], 0, 360, false);
        c.closePath();
        c.strokePath();
    }
    const double r9 = TinRad[9];
    c.beginPath();
    addArc(c, r9, -kOutlineHalfAngle, kOutlineHalfAngle, false);
    c.pathLineTo(-r9 * kChordHalfWidth, r9 * kChordHeight);
    addArc(c, r9, 180 - kOutlineHalfAngle, 180 + kOutlineHalfAngle, true);
    c.pathLineTo(r9 * kChordHalfWidth, -r9 * kChordHeight);
    c.closePath();
    c.strokePath();
    c.beginPath();
    for (int j = 0; j < 12; ++j) {
        const double a = 30.0 * j * kPi / 180;
        const double reach = (j == 3 || j == 9)                        ? r9 * kChordHeight
                             : (j == 2 || j == 4 || j == 8 || j == 10) ? r9 * kSlantReach
                                                                       : r9;
        c.pathMoveTo(TinRad[0] * std::cos(a), TinRad[0] * std::sin(a));
        c.pathLineTo(reach * std::cos(a), reach * std::sin(a));
    }
    c.strokePath();
    c.restore();

    const std::vector<std::string> kinds = surfaceKindItems();
    if (!kinds.empty()) {
        for (int j = 0; j < kAdrianSectors; ++j) {
            const double theta = (30.0 * j + 15.0) * kPi / 180;
            for (int k = 0; k < kAdrianRings; ++k) {
                const int code = TDEF.adrian[j][k];
                const std::size_t item = static_cast<std::size_t>(code) + kSurfaceKindFirstItem - 1;
                if (code < 0 || code >= kAdrianUnassigned || item >= kinds.size()) continue;
                const double r = s * (TinRad[k] + TinRad[k + 1]) / 2;
                const double cx = std::clamp<double>(r * std::cos(theta), X - w / 2, X + w / 2);
                const double cy = std::clamp<double>(r * std::sin(theta), Y - h / 2, Y + h / 2);
                haloText(c, mini, cx, cy, firstCharacter(kinds[item]), colour);
            }
        }
    }
    c.setLineWidth(0.75);
    c.beginPath();
    c.pathMoveTo(-s * r9, 0);
    c.pathLineTo(s * r9, 0);
    c.strokePath();
    haloText(c, mini, 0, 0, FormatFixed(TinRad[0], 2) + "m", colour);
    c.restore();
    return 0;
}

// ---- the printed pages ----

namespace {

// Flips the canvas so that the page rectangle (x, y, w, h), given y downwards, is drawn with y
// upwards from its lower left corner, the same numbers naming the same rectangle.
void pageUpwards(Canvas &c, float y, float h) {
    c.concat(platform::Affine{1, 0, 0, -1, 0, 2.0 * y + h});
}

float lineHeight() {
    return 1.5f * styleN.face.size;
}

} // namespace

int16_t Tunnel_PageLumi(Canvas &c, float x, float y, float w, float h, float M) {
    const int16_t fs = styleN.face.size;
    c.save();
    pageUpwards(c, y, h);
    const TunnelRect r{x + 2 * M, y + 2 * M, w - 4 * M, h - 7 * M};
    const float dmax = 1.2f * transitionEnd(), ymax = 1.2f * TDEF.lth;
    c.setPathFont(platform::kArialFont, fs, 0);
    Tunnel_DrawAxes(r, c, fs, dmax, ymax, 10, 10);
    Tunnel_DrawZones(r, c, fs, dmax);
    Tunnel_DrawLimit(r, c, fs, dmax, ymax);
    Tunnel_DrawProject(r, c, fs, dmax, ymax);
    c.setFillColor(kBlack);
    drawLine(c, x + M, y + h - M - lineHeight(), {{platform::localizedString("LUMINANZE"), &styleBI}}, {});
    c.restore();
    return 0;
}

int16_t Tunnel_PageAdrn(Canvas &c, float x, float y, float w, float h, float M) {
    c.save();
    pageUpwards(c, y, h);
    c.setFillColor(kBlack);

    // The diagram at the pane's size, fitted into 70 % of the page each way.
    float vw = kDefaultPaneWidth, vh = kDefaultPaneHeight;
    if (tunnelWindow && platform::controlExists(tunnelWindow, kEntrancePane)) {
        const Rect b = platform::controlBounds(tunnelWindow, kEntrancePane);
        vw = static_cast<float>(b.right - b.left);
        vh = static_cast<float>(b.bottom - b.top);
    }
    if (vw > kPageShare * w) {
        vh = vh * kPageShare * w / vw;
        vw = kPageShare * w;
    }
    if (vh > kPageShare * h) {
        vw = vw * kPageShare * h / vh;
        vh = kPageShare * h;
    }
    if (vw > 0 && vh > 0) {
        c.save();
        c.concat(platform::Affine{1, 0, 0, -1, x + (w - vw) / 2, y + h - 5 * M});
        c.setStrokeColor(kBlack);
        c.setLineWidth(1);
        c.setLineDash({});
        c.beginPath();
        c.addRect(0, 0, vw, vh);
        c.strokePath();
        c.clipToRect(0, 0, vw, vh);
        Tunnel_DrawAdr(c, 0, 0, vw, vh);
        c.restore();
    }

    const std::vector<TabStop> stops{{0, false}, {kLegendValueStop, true}};
    c.setFillColor(kBlack);
    drawLine(c, x + M, y + h - M - lineHeight(), {{platform::localizedString("INGRESSO"), &styleBI}}, {});

    // The legend under the diagram, each line a whole number of points lower.
    const float L = lineHeight();
    float t = std::trunc(y + h - vh - 5 * M);
    const auto down = [&] { t = std::trunc(t - L); };
    down();
    std::string heading = platform::localizedString("Contenuto settore\tklm/m2");
    std::string last;
    if (!heading.empty()) {
        // The last character is the square's exponent.
        std::size_t at = heading.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(heading[at]) & 0xC0) == 0x80)
            --at;
        last = heading.substr(at);
        heading.erase(at);
    }
    drawLine(c, x + M, t, {{heading, &styleU}, {last, &styleEU}}, stops);
    const std::vector<std::string> kinds = surfaceKindItems();
    if (!kinds.empty()) {
        const int direction = std::clamp<int>(TDEF.direction, 0, kDirections - 1);
        for (int kind = 0; kind < kSectorKinds; ++kind) {
            const std::size_t item = static_cast<std::size_t>(kind) + kSurfaceKindFirstItem - 1;
            down();
            const std::string name = item < kinds.size() ? kinds[item] : std::string();
            drawLine(c, x + M, t, {{name + "\t" + FormatFixed(TinLum[direction][kind], 0), &styleN}}, stops);
        }
    }
    down();
    down();
    std::string label = platform::localizedString("TunnelLseqLabel");
    if (tunnelWindow && platform::controlExists(tunnelWindow, kLseqLabel))
        label = platform::controlText(tunnelWindow, kLseqLabel);
    char value[kThousandsFormatSize];
    ThousandsFormat(TDEF.lseq, value, thousandSeparator, decimalPoint);
    drawLine(c, x + M, t, {{label + "\t" + value, TDEF.keepLseq ? &styleI : &styleN}}, stops);
    c.restore();
    return 0;
}
