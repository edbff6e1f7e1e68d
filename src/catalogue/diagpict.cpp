/*
 * Draws the photometric diagrams of a luminaire record and writes them as PICT files, one per
 * chosen row. The export loads a row into the shared smSorg, gets its scale, records the drawing
 * in a display list made the current canvas, and saves the encoded result. Each drawing call
 * handles one pair of opposite planes; the first call of a picture must pass a non-zero first,
 * because it draws the grid and sets the legend position that later calls move down from. The
 * options dialog stores its choices in globals the drawing reads, so it runs beforehand.
 */
#include "catalogue/diagpict.h"

#include "catalogue/mgrselection.h"
#include "catalogue/multisel.h"
#include "catalogue/photoviews.h"
#include "dialogs/dialogframe.h"
#include "exchange/pict.h"
#include "exchange/pictwrite.h"
#include "photometry/catalogue_store.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "platform/palette.h"
#include "shell/navdialogs.h"
#include "support/savefile.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

int16_t SorgMgr_curvN = 21;
int32_t SorgMgr_textH = 14;
int16_t SorgMgr_gridT = 1;
int16_t SorgMgr_curvT = 3;
int16_t SorgMgr_gridC = 250;
Rect SorgMgr_DlgExportPICTR = kRectNeverPlaced;
Rect SMprintPagRect = {0, 20, 1100, 980};

namespace {

using platform::controlID;

const platform::ControlID kCurves = controlID("show", 10), kTextSize = controlID("htxt", 4),
                          kGridPen = controlID("gthk", 6), kCurvePen = controlID("cthk", 8),
                          kGridColour = controlID("clup", 3), kPreview = controlID("dwup", 18);

constexpr Rect kPictureFrame = {0, 0, 1100, 1000};
// Rect fields run top, left, bottom, right: this is 960 wide and 1100 high, 20 in from each side
// of the picture frame. It equals the first value of SMprintPagRect, and the two must stay equal.
constexpr Rect kPictDrawRect = {0, 20, 1100, 980};
constexpr CGDC kGridGrey = {0.7f, 0.7f, 0.7f};
// Row of PrintCol that holds the grid colour. Planes use rows 0 to 17 of the same table, so a
// curve colour never collides with it.
constexpr int kGridRow = 19;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Where the next legend line of the picture being drawn goes.
Point legendAt = {0, 0};

// Coordinates are 16-bit. The limit is applied before the cast because casting an out-of-range
// double is undefined; fractions are cut off towards zero.
int16_t clampCoord(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// Maps 0..1 to 0..65535 with rounding, so 0.5 gives 32768; values outside the range are limited
// first.
RGBColor colourOf(const CGDC &c) {
    auto ch = [](float v) { return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); };
    return RGBColor{ch(c.r), ch(c.g), ch(c.b)};
}

void textAt(platform::Canvas &c, int h, int v, const std::string &utf8) {
    c.moveTo(h, v);
    c.drawText(utf8);
}

// Right-aligns by measuring with the font and size now set on the canvas, so these must be chosen
// before the call.
void textRightOf(platform::Canvas &c, int right, int v, const std::string &utf8) {
    textAt(c, right - c.textWidth(utf8.c_str()), v, utf8);
}

// Rounds to a whole number, so the ring labels of a very small scale such as 0.1 all read "0".
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::isfinite(v) ? v : 0.0);
    return buf;
}

// The diagram rectangle of the cartesian form (and of the captions).
Rect diagramRect(platform::Canvas &c) {
    // The side margin is the width of "90" in the current text size, so the result shifts slightly
    // when the caller changes that size. For the export rectangle, top and bottom become 60 and
    // 1040.
    Rect d = SMprintPagRect;
    const int w = c.textWidth("90");
    d.left = clampCoord(d.left - w), d.right = clampCoord(d.right + w);
    d.top = clampCoord(d.top + 60), d.bottom = clampCoord(d.bottom - 60);
    return d;
}

// A missing plane or a non-finite candela value counts as 0, which keeps the curve on the zero
// line or at the centre instead of breaking the polygon.
float value(const SORG &s, int plane, int g) {
    const float *row = Sorg_Row(&s, plane);
    return row != nullptr && std::isfinite(row[g]) ? row[g] : 0.0f;
}

// Intensity grows from the right edge (0) to the left edge (scale), and the angle runs vertically
// from 0 in the middle. The plane fills the lower half, its opposite the upper half. With the
// height running from 60 to 1040, 90 degrees of the plane lies at 550 + 245 = 795.
void cartesian(platform::Canvas &c, int plane, float scale, bool first, const SORG &s) {
    const Rect d = diagramRect(c);
    const double W = d.right - d.left, H = d.bottom - d.top, vc = (d.top + d.bottom) / 2.0;
    const int t = SorgMgr_textH;
    if (first) {
        c.foreColor(colourOf(PrintCol[kGridRow]));
        c.frameRect(d);
        static const char *const labels[7] = {"-135", "-90", "-45", "0", "45", "90", "135"};
        // Half the height stands for 180 degrees, so one step of H / 8 is 45 degrees.
        for (int k = -3; k <= 3; ++k) {
            const int16_t y = clampCoord(vc + k * H / 8);
            c.moveTo(d.right, y);
            c.lineTo(d.left, y);
            if (t != 0) textAt(c, d.left, y, labels[k + 3]);
        }
        // Lines at every fifth of the scale, counted from the right: a scale of 500 is labelled
        // 100, 200 and so on to 500 at the left edge.
        for (int k = 2; k <= 10; k += 2) {
            const int16_t x = clampCoord(d.right - W * k / 10);
            c.moveTo(x, d.bottom);
            c.lineTo(x, d.top);
            if (t != 0) textAt(c, x, clampCoord(vc + t), numberText(scale * k / 10.0));
        }
    }
    c.foreColor(colourOf(PrintCol[plane]));
    c.penSize(SorgMgr_curvT, SorgMgr_curvT);
    std::vector<Point> poly;
    // Walks from the bottom up to the middle, then on to the top with the opposite plane. That
    // second loop starts at 1, so the point at 0 degrees comes from the first plane alone.
    for (int g = 180; g >= 0; --g)
        poly.push_back({clampCoord(vc + g * (H / 2) / 180), clampCoord(d.right - W * value(s, plane, g) / scale)});
    for (int g = 1; g <= 180; ++g)
        poly.push_back(
            {clampCoord(vc - g * (H / 2) / 180), clampCoord(d.right - W * value(s, plane + 18, g) / scale)});
    // Closes the outline from the top end back to the bottom one.
    poly.push_back(poly.front());
    c.framePoly(poly);
}

// Angle 0 points straight down, the plane is drawn to the left and its opposite to the right. For
// the export rectangle R0 is 480, the centre lies at 500 across and 605 down, and the outer ring,
// which stands for scale, has radius 432.
void polar(platform::Canvas &c, int plane, float scale, bool first, const SORG &s) {
    const Rect &p = SMprintPagRect;
    const double width = p.right - p.left, height = p.bottom - p.top;
    const double R0 = width < height ? width / 2 : 0.45 * height;
    const double cx = p.left + R0, cy = p.bottom - R0 - 15;
    const int R = static_cast<int>(0.9 * R0);
    const int t = SorgMgr_textH;
    if (first) {
        c.foreColor(colourOf(PrintCol[kGridRow]));
        // Five rings, one for each fifth of the scale.
        for (int k = 10; k >= 2; k -= 2) {
            const double r = R * k / 10.0;
            c.frameOval(Rect{clampCoord(cy - r), clampCoord(cx - r), clampCoord(cy + r), clampCoord(cx + r)});
        }
        // Eight full diameters 22.5 degrees apart make sixteen rays; only those at multiples of 45
        // degrees get labels.
        for (int k = 0; k < 8; ++k) {
            const double a = k * 22.5 * kDegree;
            c.moveTo(clampCoord(cx - R * std::cos(a)), clampCoord(cy - R * std::sin(a)));
            c.lineTo(clampCoord(cx + R * std::cos(a)), clampCoord(cy + R * std::sin(a)));
        }
        if (t != 0) {
            const double d = 0.707 * R;
            textAt(c, clampCoord(cx + R + 2), clampCoord(cy + 0.42 * t), "90");
            textRightOf(c, clampCoord(cx - R - 2), clampCoord(cy + 0.42 * t), "90");
            textAt(c, clampCoord(cx - 0.2 * t), clampCoord(cy + R + t), "0");
            textAt(c, clampCoord(cx - 0.2 * t), clampCoord(cy - R - 2), "0");
            textAt(c, clampCoord(cx + d), clampCoord(cy + d + 0.65 * t), "45");
            textRightOf(c, clampCoord(cx - d), clampCoord(cy + d + 0.65 * t), "45");
            textAt(c, clampCoord(cx + d), clampCoord(cy - d), "45");
            textRightOf(c, clampCoord(cx - d), clampCoord(cy - d), "45");
        }
    }
    c.foreColor(colourOf(PrintCol[plane]));
    c.penSize(SorgMgr_curvT, SorgMgr_curvT);
    std::vector<Point> poly;
    // Turns a candela value into a point, vertical coordinate first; side is -1 for left and 1 for
    // right. Half the scale at 90 degrees on the left, with radius 432 and centre 500/605, gives
    // rho 216 and a point 283 across, 605 down.
    auto at = [&](int p2, int g, double side) {
        const double rho = R * value(s, p2, g) / scale, a = g * kDegree;
        poly.push_back({clampCoord(cy + rho * std::cos(a)), clampCoord(cx - 1 + side * rho * std::sin(a))});
    };
    // The outline goes down the angles of one plane and back through the opposite one from 180 to
    // 0, so it forms a single loop around the centre. Reversing either loop would make the polygon
    // cross itself.
    at(plane, 0, -1);
    for (int g = 1; g <= 180; ++g)
        at(plane, g, -1);
    for (int g = 180; g >= 0; --g)
        at(plane + 18, g, 1);
    poly.push_back(poly.front());
    c.framePoly(poly);
    // The ring values come after the first curve so that it does not cover them. This needs the
    // grid pen and colour again, since the curve has just changed both. Each value stands just
    // inside its ring, above and below the centre.
    if (first && t != 0) {
        c.penSize(SorgMgr_gridT, SorgMgr_gridT);
        c.foreColor(colourOf(PrintCol[kGridRow]));
        for (int k = 2; k <= 10; k += 2) {
            const double r = R * k / 10.0;
            const std::string label = numberText(scale * k / 10.0);
            textRightOf(c, clampCoord(cx - 2), clampCoord(cy - r + t - 4), label);
            textRightOf(c, clampCoord(cx - 2), clampCoord(cy + r - 6), label);
        }
    }
}

// Plane 9 gives "C = 90°/270°"; the degree sign is written as its two UTF-8 bytes.
std::string legendText(int plane) {
    return "C = " + std::to_string(10 * plane) + "\xC2\xB0/" + std::to_string(10 * plane + 180) + "\xC2\xB0";
}

// Items of the curve pop-up: value v is item v.
std::vector<std::string> curveItems() {
    // The order is fixed by SorgMgr_curvN: items 1 to 18 are planes 0 to 17, 19 is the separator,
    // 20 all pairs and 21 the two main pairs. Inserting an item would shift the meaning of the
    // stored choice.
    std::vector<std::string> items;
    for (int i = 0; i < 18; ++i)
        items.push_back("C " + std::to_string(10 * i) + "-" + std::to_string(10 * i + 180));
    items.push_back("-");
    items.push_back(platform::localizedString("SMcurvesAll"));
    items.push_back("C 0-180, 90-270");
    return items;
}

} // namespace

void SorgMgr_PrintDrawCurve(int32_t plane, float scale, int32_t first, const SORG &record) {
    platform::Canvas &c = platform::currentCanvas();
    // Keeps plane + 18 within 35 and the colour row within the curve rows.
    plane = std::clamp(plane, 0, 17);
    // The negated comparison also catches NaN. The scale is a divisor in both diagram forms, so it
    // must be positive and finite.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 0.1f;
    c.penNormal();
    c.penSize(SorgMgr_gridT, SorgMgr_gridT);
    c.textFont(platform::kHelveticaFont);
    c.textFace(platform::kCondense);
    c.foreColor(RGBColor{0, 0, 0});
    const Rect &p = SMprintPagRect;
    if (first != 0) {
        c.textSize(12);
        std::string head = platform::localizedString("SMprint4");
        // Pads the title with dots until it is at least 150 wide, so that the model name starts at
        // about the same place whatever the language.
        while (c.textWidth(head.c_str()) <= 149)
            head += '.';
        textAt(c, p.left, p.top + 32, head + MacRomanToUtf8(std::string(record.model)));
    }
    c.textSize(static_cast<int16_t>(std::clamp(SorgMgr_textH, 0, 32767)));
    // Set after the header, so from here on curves that exceed the scale are cut at the drawing
    // rectangle.
    c.clipRect(p);
    if (PhotoViewMode == 2)
        cartesian(c, plane, scale, first != 0, record);
    else
        polar(c, plane, scale, first != 0, record);
    c.penSize(SorgMgr_gridT, SorgMgr_gridT);
    c.textSize(12);
    if (first != 0) {
        const Rect d = diagramRect(c);
        c.foreColor(RGBColor{0, 0, 0});
        const std::string caption = platform::localizedString(PhotoViewMode == 2 ? "SMprint43" : "SMprint1");
        textAt(c, d.left + 20, d.top - 12, caption);
        textRightOf(c, d.right - 10, d.top - 12, "[cd/klm]");
        // Start of the legend. With the diagram top at 60 the lines lie at 72, 86, 100 and so on;
        // all eighteen pairs end at 310.
        legendAt = Point{clampCoord(d.top + 12), p.left};
    } else {
        legendAt.v = clampCoord(legendAt.v + 14);
    }
    // The legend line takes the colour of its curve, which is what links the two.
    c.foreColor(colourOf(PrintCol[plane]));
    textAt(c, legendAt.h, legendAt.v, legendText(plane));
    c.textFont(platform::kMonacoFont);
    c.textFace(0);
    c.textSize(8);
    c.foreColor(RGBColor{0, 0, 0});
}

std::string SorgMgr_DiagramPICT(float scale) {
    // The scope makes this list the current canvas, which is where SorgMgr_PrintDrawCurve draws.
    // SMprintPagRect is set each time because it is a shared global, and it keeps this value
    // afterwards.
    platform::DisplayList picture(kPictureFrame);
    platform::CurrentCanvasScope port(picture);
    picture.textFont(platform::kMonacoFont);
    picture.textFace(platform::kCondense);
    picture.eraseRect(kPictureFrame);
    SMprintPagRect = kPictDrawRect;
    const int v = SorgMgr_curvN;
    if (v >= 1 && v <= 18) {
        SorgMgr_PrintDrawCurve(v - 1, scale, 1, smSorg);
    } else if (v == 20) {
        // Plane 17 opens the picture and plane 0 comes last, so C0/C180 lies on top of the other
        // curves. A choice that matches no branch leaves the erased frame without a diagram.
        SorgMgr_PrintDrawCurve(17, scale, 1, smSorg);
        for (int p = 16; p >= 0; --p)
            SorgMgr_PrintDrawCurve(p, scale, 0, smSorg);
    } else if (v == 21) {
        SorgMgr_PrintDrawCurve(0, scale, 1, smSorg);
        SorgMgr_PrintDrawCurve(9, scale, 0, smSorg);
    }
    return PictWrite(picture);
}

std::string SorgMgr_FreeFileName(const std::string &path) {
    std::error_code ec;
    // exists follows links and reports a dangling one as absent, so links are tested separately to
    // count as taken. The error-code forms do not throw; a path whose state cannot be read counts
    // as free.
    if (!std::filesystem::exists(path, ec) && !std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path p(path);
    const std::string stem = p.stem().string(), ext = p.extension().string();
    // Counting starts at 2: "lamp.pct" becomes "lamp 2.pct", then "lamp 3.pct".
    for (int n = 2;; ++n) {
        const std::filesystem::path candidate = p.parent_path() / (stem + " " + std::to_string(n) + ext);
        if (!std::filesystem::exists(candidate, ec) && !std::filesystem::is_symlink(candidate, ec))
            return candidate.string();
    }
}

// error must not be null, since a failure writes through it; written may be null. A single row
// goes to the chosen path unchanged, without a search for a free name.
OSErr SorgMgr_ExportPICTRows(const std::string &file, const std::vector<int32_t> &rows, std::string *error,
                             std::vector<std::string> *written) {
    OSErr result = noErr;
    const std::filesystem::path chosen(file);
    const std::string name = chosen.filename().string();
    for (int32_t row : rows) {
        std::string path = file;
        if (rows.size() > 1) {
            const std::string numbered = SorgMgr_RowFileName(name, row);
            if (numbered.size() >= 256) continue; // no file system takes the name
            path = SorgMgr_FreeFileName((chosen.parent_path() / numbered).string());
        }
        // Rows count from 1, the record index from 0. This load must precede the scale and the
        // drawing, which work on the loaded record.
        OSErr status = SorgMgr_GetSorg(row - 1);
        if (status == noErr) {
            // Run only for the scale of this luminaire; what it draws into scratch and the other
            // results are dropped.
            platform::DisplayList scratch;
            float scale = 0.1f;
            int16_t first = 0, last = 0, step = 1;
            SorgMgr_DrawPhotometryParam(scratch, &scale, &first, &last, &step);
            // A PICT file starts with a header block that readers skip, here zero bytes, before
            // the picture data.
            const std::string data = std::string(kPictFileHeader, '\0') + SorgMgr_DiagramPICT(scale);
            status = SaveFile_WriteBytes(path, data.data(), data.size());
            if (status == noErr && written != nullptr) written->push_back(path);
            if (status != noErr && result == noErr) *error = path + ": " + SaveFile_CauseEnglish(status);
        } else if (result == noErr) {
            *error = path + ": the luminaire of row " + std::to_string(row) + " could not be read";
        }
        // Updated after the message tests above, which rely on result still being noErr to
        // recognise the first failure.
        if (result == noErr) result = status;
    }
    // The loop has replaced the record in smSorg, so the refresh runs whether or not the export
    // succeeded.
    SorgMgr_RefreshShown();
    return result;
}

OSErr SorgMgr_ExportPICT(const std::string &file, std::string *error, std::vector<std::string> *written) {
    // The drawing reads the options OK has stored, so the dialog comes before the rows are drawn.
    if (SorgMgr_DlgExportPICT() != 1) return userCanceledErr;
    return SorgMgr_ExportPICTRows(file, SorgMgr_SelectedRows(), error, written);
}

int32_t SorgMgr_DlgExportPICT_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    if (event.command == platform::fourCharCode("clup")) {
        // Stored at once because the swatch is drawn from this variable; the grid row of PrintCol
        // changes only on OK.
        SorgMgr_gridC = static_cast<int16_t>(std::clamp(DlgGetColourPopup(w, kGridColour), 0, 254));
        platform::invalidateControl(w, kPreview);
        return noErr;
    }
    if (event.command != platform::kCommandOK) return platform::eventNotHandledErr;
    // Limits keep typed values small enough for the 16-bit pen sizes; a text size of 0 is allowed
    // and turns the labels off.
    SorgMgr_textH = std::clamp(DlgGetInt(w, kTextSize), 0, 1000);
    SorgMgr_gridT = static_cast<int16_t>(std::clamp(DlgGetInt(w, kGridPen), 0, 100));
    SorgMgr_curvT = static_cast<int16_t>(std::clamp(DlgGetInt(w, kCurvePen), 0, 100));
    SorgMgr_gridC = static_cast<int16_t>(std::clamp(DlgGetColourPopup(w, kGridColour), 0, 254));
    const RGBColor grid = platform::paletteColor(SorgMgr_gridC);
    // Converts 16-bit components back to the 0..1 form of PrintCol, the reverse of colourOf.
    PrintCol[kGridRow] = CGDC{grid.red / 65535.0f, grid.green / 65535.0f, grid.blue / 65535.0f};
    SorgMgr_curvN = static_cast<int16_t>(platform::controlValue(w, kCurves));
    DlgQuit(w, 1);
    return noErr;
}

void SorgMgr_DlgExportPICT_DrawHViews(platform::Canvas &canvas, const Rect &bounds) {
    DlgDrawColourSwatch(canvas, bounds, SorgMgr_gridC, false);
}

int32_t SorgMgr_DlgExportPICT() {
    DialogSpec dialog;
    dialog.windowName = "SMexportPICT";
    dialog.remembered = &SorgMgr_DlgExportPICTR;
    dialog.handler = SorgMgr_DlgExportPICT_EventHandle;
    dialog.fill = [](platform::WindowRef w) {
        // The items go in before the value, which is a position in that list. Item 19 is the
        // separator and is disabled so that it cannot be chosen.
        platform::setPopupItems(w, kCurves, curveItems());
        platform::setPopupItemEnabled(w, kCurves, 19, false);
        platform::setControlValue(w, kCurves, SorgMgr_curvN);
        DlgSetInt(w, kTextSize, SorgMgr_textH);
        DlgSetInt(w, kGridPen, SorgMgr_gridT);
        DlgSetInt(w, kCurvePen, SorgMgr_curvT);
        DlgFillColourPopup(w, kGridColour, SorgMgr_gridC);
    };
    dialog.views = {{kPreview, SorgMgr_DlgExportPICT_DrawHViews}};
    dialog.focus = kGridPen;
    return DlgRun(dialog);
}

// Repeats the initial values from the top by hand, so a changed default must be changed in both
// places. In PrintCol only the grid row is restored; the curve colours are left alone.
void DiagPict_Reset() {
    SorgMgr_curvN = 21;
    SorgMgr_textH = 14;
    SorgMgr_gridT = 1;
    SorgMgr_curvT = 3;
    SorgMgr_gridC = 250;
    SorgMgr_DlgExportPICTR = kRectNeverPlaced;
    SMprintPagRect = kPictDrawRect;
    PrintCol[kGridRow] = kGridGrey;
    legendAt = Point{0, 0};
}
