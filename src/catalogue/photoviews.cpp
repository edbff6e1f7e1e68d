// The catalogue manager's luminaire fields, small panes and photometric diagrams.
#include "catalogue/photoviews.h"

#include "catalogue/sorgmgr.h"
#include "dialogs/dialogframe.h"
#include "persist/endian.h"
#include "photometry/catalogue_store.h"
#include "photometry/sorgpreview.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/windows.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/units.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Shows the working luminaire smSorg in the catalogue manager's window, as field read-outs, small
// panes and a polar or cartesian intensity diagram. The update routines return at once while
// sorgmgrWind is null. The flux figure comes from pcalc, so pcalc has to be recalculated before
// the fields are refreshed after a change to the intensity table. For the diagram, one scale and
// one plane range are worked out first and handed to the grid and then to the curves, which keeps
// ring labels and curves in agreement. The view mode, the flux choice and the colour table are
// globals that outlive the window until PhotoViews_Reset.
CGDC PrintCol[20] = {
    {1.0f, 0.0f, 0.0f},  {0.8f, 0.2f, 0.2f},  {0.6f, 0.4f, 0.4f},  {0.4f, 0.6f, 0.6f},  {0.2f, 0.8f, 0.8f},
    {0.0f, 1.0f, 1.0f},  {0.0f, 0.75f, 1.0f}, {0.0f, 0.5f, 1.0f},  {0.0f, 0.25f, 1.0f}, {0.0f, 0.0f, 1.0f},
    {0.2f, 0.2f, 0.8f},  {0.4f, 0.4f, 0.6f},  {0.6f, 0.6f, 0.4f},  {0.8f, 0.8f, 0.2f},  {1.0f, 1.0f, 0.0f},
    {0.75f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f},  {0.25f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},  {0.7f, 0.7f, 0.7f},
};
int32_t PhotoViewMode = kPhotoViewPolar;
// The item chosen in the flux pop-up, passed as the choice to SorgMgr_FluxFigure; 1 shows the
// efficiency.
int32_t zonalBut = 1;

namespace {

using platform::controlID;
using platform::ControlID;

// Must equal the initial PrintCol[19], because PhotoViews_Reset puts the grid colour back from
// here.
constexpr CGDC kGridGrey = {0.7f, 0.7f, 0.7f};
constexpr double kRadian = 3.14159265358979323846 / 180.0;
// Planes lie 10 degrees apart, so index 4 is C40.
constexpr int kPlaneC40 = 4;

platform::FColor colourOf(const CGDC &c) {
    return platform::FColor{c.r, c.g, c.b, 1};
}
const platform::FColor kBlack{0, 0, 0, 1};

// A text box of the diagrams: the text's measured width and height, drawn black with its top left
// at (x, y).
struct TextBox {
    std::string text;
    double w = 0;
    double h = 0;
};
// The height comes from the font's ascent and descent, not from the characters, so labels of
// different texts line up.
TextBox box(const std::string &text) {
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    return TextBox{text, platform::textWidthF(kMiniSystemFont, text.c_str()), static_cast<double>(m.ascent + m.descent)};
}
// The canvas places text by its baseline; adding the ascent lets callers give the top edge
// instead.
void showBox(platform::Canvas &c, const TextBox &b, double x, double y) {
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    c.showText(x, y + m.ascent, b.text.c_str());
}

void setNumber(platform::WindowRef w, ControlID c, double value, int decimals) {
    DlgSetFloat(w, c, value, decimals);
}

// Lamp figures: no decimals when whole, else two.
int lampDecimals(double value) {
    // For example 1200 is shown without decimals and 35.5 with two.
    return std::floor(value) == value ? 0 : 2;
}

// Largest finite intensity of the table. Absent planes and non-finite cells are skipped, and a
// table without a positive value gives 0, which SorgMgr_ScaleOf then raises to its minimum.
float tableMaximum(const SORG &s) {
    float m = 0;
    for (int p = 0; p < kCandPlanes; ++p)
        if (const float *row = Sorg_Row(&s, p))
            for (int g = 0; g < kCandGammas; ++g)
                if (std::isfinite(row[g])) m = std::max(m, row[g]);
    return m;
}

// An absent plane or a non-finite cell reads as 0, so curves and beam angles need no checks of
// their own.
float valueAt(const SORG &s, int plane, int gamma) {
    const float *row = Sorg_Row(&s, plane);
    if (row == nullptr || !std::isfinite(row[gamma])) return 0;
    return row[gamma];
}

} // namespace

// ---- fields ----

double SorgMgr_FluxFigure(const PhotometricSummary &p, int32_t choice) {
    if (choice == 1) return p.efficiency;
    // Choice 3 is the first cumulative flux, pctLumFlux[0]. Choice 2, the pop-up's separator, and
    // values past the array fall through to 0.
    if (choice >= 3 && choice - 3 < kCumulativeFluxes) return p.pctLumFlux[choice - 3];
    return 0;
}

// Full beam angles in the C0 and C40 planes. Both are measured against the C0 intensity at gamma
// 0, not against each plane's own peak.
void SorgMgr_BeamAngles(const SORG &s, double *c0, double *c40) {
    const float reference = valueAt(s, 0, 0);
    auto angle = [&](int plane) {
        // The beam ends at the last degree before the intensity drops below half the reference,
        // and is doubled for both sides. If gamma 31 is the first one below half, the result is 2
        // * 31 - 2 = 60. A curve that never drops below half gives -1.
        for (int g = 1; g < kCandGammas; ++g)
            if (valueAt(s, plane, g) < 0.5f * reference) return 2.0 * g - 2.0;
        return -1.0;
    };
    *c0 = angle(0);
    *c40 = angle(kPlaneC40);
}

std::string SorgMgr_BeamText(const SORG &s) {
    double a = -1, b = -1;
    SorgMgr_BeamAngles(s, &a, &b);
    // Both angles must be above 0: an angle of 0, from a drop already at gamma 1, is reported as
    // N.D. just like the -1 of a beam without an end.
    if (a > 0 && b > 0) return FormatFixed(a, 0) + "," + FormatFixed(b, 0);
    return "N.D.";
}

// Kept apart from SorgMgr_UpdateFields so that a new choice in the flux pop-up refreshes this one
// field and leaves text typed elsewhere alone.
void SorgMgr_UpdateFluxField() {
    if (sorgmgrWind == nullptr) return;
    setNumber(sorgmgrWind, controlID("flut", 55), SorgMgr_FluxFigure(pcalc, zonalBut), 2);
}

void SorgMgr_UpdateFields() {
    platform::WindowRef w = sorgmgrWind;
    if (w == nullptr) return;
    const SORG &s = smSorg;
    // One buffer serves the model, picture and 3D model names in turn, so f3Dname must not become
    // shorter than the other two.
    char text[sizeof s.f3Dname + 1] = {};
    CopyTextField(text, s.model, sizeof s.model);
    DlgSetText(w, controlID("modl", 26), text);
    char catalogue[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
    DlgSetText(w, controlID("catn", 30), catalogue);
    CopyTextField(text, s.PICname, sizeof s.PICname);
    DlgSetText(w, controlID("picn", 52), text);
    CopyTextField(text, s.f3Dname, sizeof s.f3Dname);
    DlgSetText(w, controlID("modt", 22), text);
    // Maintenance is stored as a fraction and shown in percent: 0.8 appears as 80.
    // SorgMgr_ReadFields multiplies by 0.01 on the way back.
    setNumber(w, controlID("util", 50), static_cast<double>(s.manut) * 100.0, 0);
    SorgMgr_UpdateFluxField();
    const float body[3] = {s.BsizeX, s.BsizeY, s.BsizeZ};
    const float luminous[3] = {s.lsizeX, s.lsizeY, s.lsizeZ};
    for (int k = 0; k < 3; ++k) {
        // The control numbers run on with k: 7 to 9 for the body and 38 to 40 for the luminous
        // surface, matching kBody and kLuminous in the window code.
        DlgSetLength(w, controlID(k == 0 ? "ingx" : k == 1 ? "ingy" : "ingz", 7 + k), body[k], 1);
        DlgSetLength(w, controlID(k == 0 ? "volx" : k == 1 ? "voly" : "volz", 38 + k), luminous[k], 1);
    }
    setNumber(w, controlID("watt", 17), s.Ewatt, lampDecimals(s.Ewatt));
    setNumber(w, controlID("wtot", 18), s.Ewtot, 0);
    DlgSetLength(w, controlID("sgrd", 42), s.Sgrid[0], 1);
    // One side stands for all four: SorgMgr_ReadFields writes the typed shade height to the left,
    // top, right and bottom entries alike.
    DlgSetLength(w, controlID("hshd", 43), s.Stop[1], 1);
    platform::setControlText(w, controlID("aper", 44), SorgMgr_BeamText(s));
}

void SorgMgr_UpdateColors(int16_t full) {
    platform::WindowRef w = sorgmgrWind;
    if (w == nullptr) return;
    const SORG &s = smSorg;
    // A colour picked by hand sets Ltcol to 0, which is shown as a dash because no colour
    // temperature belongs to it.
    platform::setControlText(w, controlID("kelv", 16), s.Ltcol >= 1 ? std::to_string(s.Ltcol) : std::string("-"));
    platform::setControlValue(w, controlID("spet", 23), s.Lspet);
    // A change of lamp colour stops here, so lamp count, flux, socket and lamp name keep what the
    // user has typed.
    if (full == 0) return;
    DlgSetInt(w, controlID("lnum", 14), s.Lnum);
    setNumber(w, controlID("lumn", 15), s.lumen, lampDecimals(s.lumen));
    char text[sizeof s.Lplug + 1] = {};
    CopyTextField(text, s.Lplug, sizeof s.Lplug);
    DlgSetText(w, controlID("lptl", 21), text);
    CopyTextField(text, s.Lmodel, sizeof s.Lmodel);
    DlgSetText(w, controlID("lnam", 47), text);
}

// ---- panes ----

void SorgMgr_DrawHViews(platform::Canvas &c, const Rect &b, int32_t pane) {
    // The pane argument is the control's number: 35 the luminaire picture, 25 the lamp colour, 56
    // the legend of curve colours. Other numbers draw nothing.
    const double x = b.left, y = b.top, width = b.right - b.left, height = b.bottom - b.top;
    c.save();
    if (pane == 35) {
        Sorg_PictDraw(&smSorg, c, x, y, width, height);
    } else if (pane == 25) {
        RGBColor rgb{smSorg.Lred, smSorg.Lgreen, smSorg.Lblue};
        CGDC colour{};
        RGB2CGDC(&rgb, &colour);
        c.setFillColor(colourOf(colour));
        c.beginPath();
        c.addRect(x, y, width, height);
        c.fillPath();
        c.setStrokeColor(kBlack);
        c.setLineWidth(1);
        c.beginPath();
        // The half unit inset keeps the one unit wide frame wholly inside the pane.
        c.addRect(x + 0.5, y + 0.5, width - 1, height - 1);
        c.strokePath();
    } else if (pane == 56) {
        // Upper half for the plane angles, lower half for their colours. Cell 4, for instance,
        // reads 40 and has the colour of the C40 curve.
        const double half = height / 2;
        const double cell = width / 18;
        c.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
        for (int i = 0; i < 18; ++i) {
            c.setFillColor(colourOf(PrintCol[i]));
            c.beginPath();
            c.addRect(x + i * cell, y + half, cell, half);
            c.fillPath();
            const TextBox t = box(std::to_string(10 * i));
            c.setFillColor(kBlack);
            showBox(c, t, x + i * cell + (cell - t.w) / 2, y + (half - t.h) / 2);
        }
    }
    c.restore();
}

void SorgMgr_DrawHVmain(platform::Canvas &c, const Rect &b) {
    // One unit is left free on every side of the pane.
    const CGRect r{static_cast<float>(b.left + 1), static_cast<float>(b.top + 1),
                   static_cast<float>(b.right - b.left - 2), static_cast<float>(b.bottom - b.top - 2)};
    float scale = 0;
    int16_t first = 0, last = 0, step = 1;
    SorgMgr_DrawPhotometryParam(c, &scale, &first, &last, &step);
    SorgMgr_DrawPhotometryGrid(c, r, scale);
    SorgMgr_DrawPhotometry(c, r, scale, first, last, step);
}

// ---- parameters ----

float SorgMgr_ScaleOf(const std::string &typed, const SORG &s) {
    const double value = ChgVirgola(typed.c_str());
    // A typed scale counts when above 0.1 and is capped at kSorgMaxIntensity. Otherwise the
    // table's peak is used, never less than 0.1, as the curves divide by the scale.
    if (std::isfinite(value) && value > 0.1) return static_cast<float>(std::min(value, kSorgMaxIntensity));
    return std::max(tableMaximum(s), 0.1f);
}

// Turns the curve pop-up's value into a plane loop. Values 1 to 18 select one plane with its
// opposite, 20 all 36 planes, and 21 the four planes 0, 9, 18 and 27; 19 and values above 21 keep
// the defaults, planes 0 to 27 one by one.
void SorgMgr_CurveRange(int32_t v, int16_t *first, int16_t *last, int16_t *step) {
    v = std::max(v, 0);
    int32_t f = 0, l = 27, st = 1;
    if (v <= 18) {
        f = l = v - 1;
    } else if (v == 20) {
        f = 0, l = 35, st = 1;
    } else if (v == 21) {
        f = 0, l = 27, st = 9;
    }
    // A single plane is paired with the one 180 degrees away, 18 indices on. Value 5 gives plane
    // 4, and so first 4, last 22, step 18: C40 and C220.
    if (f == l) {
        st = 18;
        if (l < 18)
            l += 18;
        else
            f -= 18;
    }
    *first = static_cast<int16_t>(f);
    *last = static_cast<int16_t>(l);
    *step = static_cast<int16_t>(st);
}

void SorgMgr_DrawPhotometryParam(platform::Canvas & /*context*/, float *scale, int16_t *first, int16_t *last,
                                 int16_t *step) {
    platform::WindowRef w = sorgmgrWind;
    const std::string typed = w ? platform::controlText(w, controlID("scal", 36)) : std::string();
    *scale = SorgMgr_ScaleOf(typed, smSorg);
    // Without a window, 21 stands in for the pop-up, giving C0, C90, C180 and C270.
    SorgMgr_CurveRange(w ? platform::controlValue(w, controlID("show", 10)) : 21, first, last, step);
}

// ---- diagrams ----

void SorgMgr_DrawPhotometryGrid(platform::Canvas &c, const CGRect &r, float scale) {
    if (PhotoViewMode != kPhotoViewPolar && PhotoViewMode != kPhotoViewCartesian) return;
    c.save();
    c.setStrokeColor(colourOf(PrintCol[19]));
    c.setLineWidth(1);
    c.setFillColor(kBlack);
    c.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
    const double cx = r.x + r.width / 2.0;
    const double cy = r.y + r.height / 2.0;
    if (PhotoViewMode == kPhotoViewPolar) {
        // The 20 units around the outer ring leave room for the angle labels.
        // SorgMgr_DrawPhotometry uses the same radius and must change together with this one, or
        // curves no longer fit the rings.
        const double R = r.height * 0.5 - 20;
        c.beginPath();
        // Eight full diameters make sixteen rays, 22.5 degrees apart.
        for (int k = 0; k < 8; ++k) {
            const double a = 22.5 * k * kRadian;
            c.pathMoveTo(cx - R * std::cos(a), cy - R * std::sin(a));
            c.pathLineTo(cx + R * std::cos(a), cy + R * std::sin(a));
        }
        c.strokePath();
        const double d = 0.71 * R;
        // wk and hk move the label by fractions of its own size: -1 sets it left of or above the
        // point, 0 right of or below it, -0.5 centres it.
        auto put = [&](const char *text, double x, double y, double wk, double hk) {
            const TextBox t = box(text);
            showBox(c, t, x + wk * t.w, y + hk * t.h);
        };
        put("180", cx, cy - R, -1, -1);
        put("135", cx - d, cy - d, -1, -1);
        put("90", cx - R, cy, -1, -0.5);
        put("45", cx - d, cy + d, -1, 0);
        // Gamma 0 points straight down, and positive angles run up the left side, as the curves of
        // planes 0 to 17 do.
        put("0", cx, cy + R, -1, 0);
        put("-45", cx + d, cy + d, 0, 0);
        put("-90", cx + R, cy, 0, -0.5);
        put("-135", cx + d, cy - d, 0, -1);
        // Five rings at 20 to 100 percent of the scale. With a scale of 500, the ring for k = 4 is
        // labelled 200.
        for (int k = 2; k <= 10; k += 2) {
            const double radius = std::trunc(R * k / 10.0);
            c.beginPath();
            c.pathMoveTo(cx + radius, cy);
            // A circle as four cubic arcs.
            const double q = radius * 0.5522847498;
            c.pathCurveTo(cx + radius, cy + q, cx + q, cy + radius, cx, cy + radius);
            c.pathCurveTo(cx - q, cy + radius, cx - radius, cy + q, cx - radius, cy);
            c.pathCurveTo(cx - radius, cy - q, cx - q, cy - radius, cx, cy - radius);
            c.pathCurveTo(cx + q, cy - radius, cx + radius, cy - q, cx + radius, cy);
            c.strokePath();
            const TextBox t = box(FormatFixed(static_cast<double>(scale) * k / 10.0, 0));
            // Each ring is labelled at its top and its bottom, both times just inside the line.
            showBox(c, t, cx - 1, cy - radius);
            showBox(c, t, cx - 1, cy + radius - t.h);
        }
    } else {
        const double W = r.width, H = r.height;
        const double yB = r.y + H, yT = r.y;
        c.beginPath();
        // Half the width covers 180 degrees, so each eighth of the width is 45 degrees.
        for (int j = -4; j <= 4; ++j) {
            c.pathMoveTo(cx + j * W / 8, yT);
            c.pathLineTo(cx + j * W / 8, yB);
        }
        for (int k = 0; k <= 10; k += 2) {
            const double yk = std::trunc(H * k / 10.0);
            c.pathMoveTo(r.x, yB - yk);
            c.pathLineTo(r.x + W, yB - yk);
        }
        c.strokePath();
        static const char *const kAngles[] = {"45", "90", "135", "180"};
        const double h = box("0").h;
        showBox(c, box("0"), cx, yB - h - 1);
        for (int j = 1; j <= 4; ++j) {
            const TextBox pos = box(kAngles[j - 1]);
            // Positive labels end at their line and negative ones start at it, which keeps the
            // outermost pair, 180 and -180, inside the rectangle.
            showBox(c, pos, cx + j * W / 8 - pos.w, yB - h - 1);
            const TextBox neg = box(std::string("-") + kAngles[j - 1]);
            showBox(c, neg, cx - j * W / 8, yB - h - 1);
        }
        for (int k = 0; k <= 10; k += 2) {
            const double yk = std::trunc(H * k / 10.0);
            showBox(c, box(FormatFixed(static_cast<double>(scale) * k / 10.0, 0)), cx, yB - yk);
        }
    }
    c.restore();
}

void SorgMgr_DrawPhotometry(platform::Canvas &c, const CGRect &r, float scale, int16_t first, int16_t last,
                            int16_t step) {
    if (PhotoViewMode != kPhotoViewPolar && PhotoViewMode != kPhotoViewCartesian) return;
    // A step below 1 would keep the plane loop from ending.
    if (Sorg_Row(&smSorg, 0) == nullptr || step < 1) return;
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 0.1f;
    first = std::max<int16_t>(first, 0);
    last = std::min<int16_t>(last, kCandPlanes - 1);
    c.save();
    c.setLineWidth(1.5);
    const double cx = r.x + r.width / 2.0;
    const double cy = r.y + r.height / 2.0;
    // Runs downwards so that lower planes are drawn later and lie on top; where curves coincide,
    // C0 stays visible.
    for (int p = last; p >= first; p -= step) {
        c.setStrokeColor(colourOf(PrintCol[p < 18 ? p : p - 18]));
        c.beginPath();
        // Planes 0 to 17 and their opposites take different sides of the axis, so a pair forms one
        // continuous figure through gamma 0.
        const double side = p < 18 ? -1 : 1;
        if (PhotoViewMode == kPhotoViewPolar) {
            const double R = r.height * 0.5 - 20;
            for (int g = 0; g < kCandGammas; ++g) {
                // An intensity equal to the scale reaches the outer ring. With R = 100 and a scale
                // of 500, 250 lies 50 units from the centre; a value above the scale lands outside
                // the ring.
                const double rho = valueAt(smSorg, p, g) * R / scale;
                const double x = cx - 1 + side * rho * std::sin(g * kRadian);
                const double y = cy + rho * std::cos(g * kRadian);
                if (g == 0)
                    c.pathMoveTo(cx - 1, cy + rho);
                else
                    c.pathLineTo(x, y);
            }
        } else {
            const double yB = r.y + r.height;
            for (int g = 0; g < kCandGammas; ++g) {
                // The sign is the reverse of the polar view's: planes 0 to 17 run to the right
                // here, where the grid has its positive angles. At a width of 400, gamma 90 lies
                // 100 units from the middle.
                const double x = cx - side * g * (r.width / 2.0) / 180.0;
                // The extra unit lifts a zero intensity just clear of the bottom grid line.
                const double y = yB - valueAt(smSorg, p, g) * r.height / scale - 1;
                if (g == 0)
                    c.pathMoveTo(cx, y);
                else
                    c.pathLineTo(x, y);
            }
        }
        c.strokePath();
    }
    c.restore();
}

// The grid colour is restored too, since a picture export may have replaced it; the other PrintCol
// entries are left as they are.
void PhotoViews_Reset() {
    PhotoViewMode = kPhotoViewPolar;
    zonalBut = 1;
    PrintCol[19] = kGridGrey;
}
