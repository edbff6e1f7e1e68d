/*
 * Prints data sheets for the selected luminaires: a page of data, candela tables if wanted, then
 * the diagrams. SorgMgr_PrintStuff asks for the options, the page format and the print settings,
 * opens the document and hands the rows to SorgMgr_PrintSorgRows. That loads each row into smSorg,
 * works out its Sheet and calls printLuminaire, which passes every page as a drawing callback to
 * the platform. The page functions read smSorg and the Pr_ options directly, so both must be set
 * before a page is drawn. A user's break is looked for after each page and ends the job.
 */
#include "catalogue/datasheet.h"

#include "catalogue/diagpict.h"
#include "catalogue/mgrselection.h"
#include "catalogue/photoviews.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "photometry/sorgpreview.h"
#include "photometry/summary.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/localized.h"
#include "platform/print.h"
#include "shell/appinfo.h"
#include "shell/print.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Non-zero adds the candela table pages.
int32_t Pr_NumFields = 0;
// 2 draws the C 0-180 curve, 4 adds C 90-270 on the same page, and 16 prints 18 pages with one
// plane pair each.
int32_t Pr_Curves = 4;
int32_t Pr_Picture = 0;
Rect SorgMgr_PrintDlgR = kRectNeverPlaced;
// The last page number printed. It runs on across all the luminaires of a job.
int32_t SMprintPag = 0;

namespace {

using platform::controlID;

const platform::ControlID kTables = controlID("nume", 2), kCurveChoice = controlID("curn", 4),
                          kPicture = controlID("pict", 7), kTextSize = controlID("fonh", 14);

// Text faces of the sheets: labels and values, block titles and the name line, the page title
// and number, and the candela tables.
constexpr platform::FontSpec kSmall{platform::kSystemFont, 11, 0};
constexpr platform::FontSpec kEmphasized{platform::kSystemFont, 11, platform::kBold};
constexpr platform::FontSpec kDetail{platform::kSystemFont, 10, 0};
constexpr platform::FontSpec kTable{platform::kMonacoFont, 9, 0};
// The dots fill a label up to 145 and the values start at 150, which leaves a gap of 5.
constexpr double kLabelWidth = 145, kValueX = 150;

void useFont(platform::Canvas &c, const platform::FontSpec &f) {
    c.setPathFont(f.font, f.size, f.style);
}

void text(platform::Canvas &c, const platform::FontSpec &f, double x, double y, const std::string &utf8) {
    useFont(c, f);
    c.showText(x, y, utf8.c_str());
}

// Half of the free width goes on the left; a text wider than the space sticks out equally on both
// sides.
void centred(platform::Canvas &c, const platform::FontSpec &f, double x, double width, double y,
             const std::string &utf8) {
    text(c, f, x + (width - platform::textWidthF(f, utf8.c_str())) / 2, y, utf8);
}

std::string key(const char *family, long n) {
    return platform::localizedString(family + std::to_string(n));
}

// A label with its '.' leaders and its value.
void field(platform::Canvas &c, const PrintFrame &F, double y, const std::string &labelKey, const std::string &value,
           const platform::FontSpec &face = kSmall) {
    text(c, face, F.x, y, CFStringAddDots(face, platform::localizedString(labelKey), kLabelWidth));
    // Without a value only the label is drawn, which is how the block titles are made.
    if (!value.empty()) text(c, face, F.x + kValueX, y, value);
}

std::string fixed(double v, int decimals) {
    // NaN and infinity print as 0, and adding 0.0 turns a negative zero into a plain one, so no
    // "-0" comes from it.
    return FormatFixed(std::isfinite(v) ? v + 0.0 : 0.0, decimals);
}

// Whole values without decimals, others with two.
std::string wholeOr2(double v) {
    // 58 prints as "58", 58.5 as "58.50".
    return fixed(v, std::isfinite(v) && v == std::trunc(v) ? 0 : 2);
}

std::string sizeText(double x, double y, double z) {
    return fixed(x, 1) + " x " + fixed(y, 1) + " x " + fixed(z, 1) + " cm";
}

const char *const kDegreeSign = "\xC2\xB0";

// Paper of 595 x 842 gives a frame at 10, 10 with width 585 and height 832.
PrintFrame frameOf(const Rect &paper) {
    return PrintFrame{10, 10, paper.right - paper.left - 10.0, paper.bottom - paper.top - 10.0};
}

// Sets colours, line width and font anew, so a page does not depend on what an earlier one left.
// *y ends on the header's line, 30 below the frame's top.
void beginPage(platform::Canvas &c, const Rect &paper, PrintFrame *F, double *y) {
    *F = frameOf(paper);
    c.setFillColor({0, 0, 0, 1});
    c.setStrokeColor({0, 0, 0, 1});
    c.setLineWidth(1);
    useFont(c, kSmall);
    *y = F->y + 30;
    SorgMgr_PrintHeaders(c, *F, *y);
}

// What is worked out once per luminaire and then shared by its pages.
struct Sheet {
    std::string catalogue; // the catalogue's path relative to the luminaire folder (UTF-8)
    PhotometricSummary summary{};
    float scale = 0.1f;
};

// y is the running line: each field moves it by 15, and by 30 where a new block starts. An added
// field pushes down everything after it.
void firstPage(platform::Canvas &c, const Rect &paper, const Sheet &sheet) {
    const SORG &s = smSorg;
    const PhotometricSummary &p = sheet.summary;
    PrintFrame F;
    double y = 0;
    beginPage(c, paper, &F, &y);
    // Placed from the header's line before y moves on: 200 x 200, with its left side 210 from the
    // frame's right edge, beside the fields.
    if (Pr_Picture != 0) Sorg_PictDraw(&s, c, F.x + F.width - 210, y + 75, 200, 200);
    y += 30;
    field(c, F, y, "SMprint4", MacRomanToUtf8(std::string(s.model)), kEmphasized);
    field(c, F, y += 15, "SMprint3", sheet.catalogue);
    // The class counts from 0 but the text keys from 1, so class 0 reads "CIEtype1".
    field(c, F, y += 30, "SMprint32", key("CIEtype", p.cieClass + 1));
    field(c, F, y += 15, "SMprint5", fixed(s.Ewtot, 0) + " W");
    field(c, F, y += 15, "SMprint6", sizeText(s.BsizeX, s.BsizeY, s.BsizeZ));
    field(c, F, y += 15, "SMprint7", sizeText(s.lsizeX, s.lsizeY, s.lsizeZ));
    field(c, F, y += 15, "SMprint31", fixed(p.efficiency, 2));
    field(c, F, y += 30, "SMprint33", "", kEmphasized);
    const double all = p.cumFlux[kCum0to180];
    for (int z = 0; z < kCumulativeFluxes; ++z) {
        // Shares are of the flux over 0 to 180 degrees: 250 of 1000 prints "250.00 (25.00%)". A
        // luminaire without flux shows 0% instead of dividing by zero.
        const double share = all > 0 ? p.cumFlux[z] * 100.0 / all : 0.0;
        // The labels are consecutive keys from SMprint34 on, in the order of cumFlux. Reordering
        // the fluxes would put them under the wrong labels.
        field(c, F, y += 15, "SMprint" + std::to_string(34 + z), fixed(p.cumFlux[z], 2) + " (" + fixed(share, 2) + "%)");
    }
    field(c, F, y += 30, "SMprint8", "", kEmphasized);
    field(c, F, y += 15, "SMprint9", std::to_string(s.Lnum));
    field(c, F, y += 15, "SMprint10", SorgMgr_SpectrumText(s.Lspet));
    field(c, F, y += 15, "SMprint11", MacRomanToUtf8(std::string(s.Lmodel)));
    field(c, F, y += 15, "SMprint12", MacRomanToUtf8(std::string(s.Lplug)));
    field(c, F, y += 15, "SMprint13", wholeOr2(s.Ewatt) + " W");
    field(c, F, y += 15, "SMprint14", wholeOr2(s.lumen) + " lm");
    // A colour temperature above 0 is printed in kelvin; otherwise the colour is given as parts of
    // 65535, so 65535 reads 1.000.
    if (s.Ltcol > 0)
        field(c, F, y += 15, "SMprint15", std::to_string(s.Ltcol) + " K");
    else
        field(c, F, y += 15, "SMprint16",
              "R=" + fixed(s.Lred / 65535.0, 3) + ", G=" + fixed(s.Lgreen / 65535.0, 3) + ", B=" +
                  fixed(s.Lblue / 65535.0, 3));
    // The block is left out entirely when Stop[1] is not above 0; the grid block below depends on
    // Sgrid[2] in the same way.
    if (s.Stop[1] > 0) {
        field(c, F, y += 30, "SMprint22", "", kEmphasized);
        field(c, F, y += 15, "SMprint23", fixed(s.Stop[1], 1) + " cm");
        field(c, F, y += 15, "SMprint24", fixed(s.Stop[2], 0) + kDegreeSign);
        field(c, F, y += 15, "SMprint25", fixed(s.Sleft[2], 0) + kDegreeSign);
        field(c, F, y += 15, "SMprint26", fixed(s.Sbot[2], 0) + kDegreeSign);
        field(c, F, y += 15, "SMprint27", fixed(s.Srigh[2], 0) + kDegreeSign);
    }
    if (s.Sgrid[2] > 0) {
        field(c, F, y += 30, "SMprint28", "", kEmphasized);
        field(c, F, y += 15, "SMprint29", fixed(s.Sgrid[0], 1) + " x " + fixed(s.Sgrid[1], 1) + " cm");
        field(c, F, y += 15, "SMprint30", fixed(s.Sgrid[2], 1) + " cm");
    }
    // Counted up before printing, so the first page is number 1.
    SMprintPag += 1;
    SorgMgr_PrintPage(c, F, SMprintPag);
}

// One page of the table block of planes j .. j + 11 from gamma *g on; *g moves past the rows
// drawn. True when the page filled up (the block goes on on a new page, even after gamma 180).
bool tablePage(platform::Canvas &c, const Rect &paper, int j, int *g) {
    PrintFrame F;
    double y = 0;
    SorgMgr_PrintPageInit(c, paper, &F, &y);
    field(c, F, y += 15, "SMprint17", "");
    y += 30;
    text(c, kTable, F.x, y,
         "     |                                               C                                               |");
    std::string columns = "gamma|";
    char cell[32];
    for (int k = 0; k < 12; ++k) {
        // Seven digits and a bar, the same eight characters as each value below; the two widths
        // must change together.
        std::snprintf(cell, sizeof cell, "%7d|", 10 * (j + k));
        columns += cell;
    }
    text(c, kTable, F.x, y += 15, columns);
    bool full = false;
    // The increment still runs after the row that fills the page, so *g already points at the next
    // page's first row.
    for (; *g < kCandGammas && !full; ++*g) {
        // Four digits, the degree sign and the bar take six characters, as "gamma|" does in the
        // heading.
        std::snprintf(cell, sizeof cell, "%4d", *g);
        std::string row = std::string(cell) + kDegreeSign + "|";
        for (int k = 0; k < 12; ++k) {
            // A plane without a row prints as zeros, which keeps the columns in place.
            const float *plane = Sorg_Row(&smSorg, j + k);
            std::string v = fixed(plane != nullptr ? plane[*g] : 0.0f, 1);
            if (v.size() < 7) v.insert(0, 7 - v.size(), ' ');
            row += v + "|";
        }
        text(c, kTable, F.x, y += 15, row);
        // Stops 75 before the frame's end, clear of the page number. On 842 high paper the rows
        // start at y 145 and the one at 775 is the last: 43 rows a page, so the 181 gammas take
        // five pages.
        full = y >= F.y + F.height - 75;
    }
    SMprintPag += 1;
    SorgMgr_PrintPage(c, F, SMprintPag);
    return full;
}

void diagramPage(platform::Canvas &c, const Rect &paper, float scale, int firstPlane, int lastPlane, int step,
                 const std::vector<std::pair<std::string, int>> &captions) {
    PrintFrame F;
    double y = 0;
    SorgMgr_PrintPageInit(c, paper, &F, &y);
    // The largest square that both frame dimensions allow, so the diagram is not stretched.
    const double side = std::min(F.width, F.height);
    const double sx = F.x, sy = F.y + y;
    const CGRect square{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(side),
                        static_cast<float>(side)};
    SorgMgr_DrawPhotometryGrid(c, square, scale);
    SorgMgr_DrawPhotometry(c, square, scale, static_cast<int16_t>(firstPlane),
                           static_cast<int16_t>(lastPlane), static_cast<int16_t>(step));
    const double h = kSmall.size;
    // Captions are stacked upwards from the square's lower edge. With two, the first stands 22
    // above it and the second 11; the single caption of the 16 setting also starts at 22.
    double below = captions.size() > 1 || Pr_Curves == 16 ? 2 * h : h;
    for (const auto &[caption, colourRow] : captions) {
        // A row of PrintCol gives the caption that colour; -1 means black.
        const CGDC &col = colourRow >= 0 ? PrintCol[colourRow] : CGDC{0, 0, 0};
        c.setFillColor({col.r, col.g, col.b, 1});
        text(c, kSmall, sx, sy + side - below, caption);
        below -= h;
    }
    c.setFillColor({0, 0, 0, 1});
}

// Every page of one luminaire; false when the user's break ended the job.
bool printLuminaire(const Sheet &sheet) {
    // Prints one page and answers false once the user has broken off, which each caller passes
    // straight up.
    auto page = [](const std::function<void(platform::Canvas &, const Rect &)> &draw) {
        platform::printDocumentPage(draw);
        return CheckPrintBreak() == 0;
    };
    if (!page([&](platform::Canvas &c, const Rect &paper) { firstPage(c, paper, sheet); })) return false;
    if (Pr_NumFields != 0) {
        // Three blocks of 12 planes, starting at C 0, C 120 and C 240.
        for (int j = 0; j < kCandPlanes; j += 12) {
            int g = 0;
            bool more = true;
            // The callback itself sets more and moves g on, so this loop relies on each page being
            // drawn exactly once before printDocumentPage returns.
            while (more)
                if (!page([&](platform::Canvas &c, const Rect &paper) { more = tablePage(c, paper, j, &g); }))
                    return false;
        }
    }
    if (Pr_Curves == 16) {
        for (int i = 0; i < 18; ++i) {
            const std::string caption =
                "C = " + std::to_string(10 * i) + "-" + std::to_string(10 * i + 180);
            // Planes i and i + 18 lie half a turn apart: i = 3 draws planes 3 and 21 under "C =
            // 30-210".
            if (!page([&](platform::Canvas &c, const Rect &paper) {
                    diagramPage(c, paper, sheet.scale, i, i + 18, 18, {{caption, -1}});
                }))
                return false;
        }
        return true;
    }
    return page([&](platform::Canvas &c, const Rect &paper) {
        if (Pr_Curves == 4) {
            // From plane 0 to 27 in steps of 9: C 0, 90, 180 and 270. The captions use colour rows
            // 9 and 0.
            diagramPage(c, paper, sheet.scale, 0, 27, 9, {{"C = 90-270", 9}, {"C = 0-180", 0}});
        } else {
            diagramPage(c, paper, sheet.scale, 0, 18, 18, {{"C = 0-180", 0}});
        }
    });
}

} // namespace

void SorgMgr_PrintHeaders(platform::Canvas &context, const PrintFrame &F, double y) {
    centred(context, kDetail, F.x, F.width, y, platform::localizedString("SMprint18"));
}

void SorgMgr_PrintPage(platform::Canvas &context, const PrintFrame &F, int32_t page) {
    // 20 above the frame's end: with the frame at 10 and 832 high, the number stands at 822.
    const double bottom = F.y + F.height - 2 * F.y;
    centred(context, kDetail, F.x, F.width, bottom, "- " + std::to_string(page) + " -");
}

// The start of every page after a luminaire's first: it repeats the model name, so loose sheets
// can be told apart, and leaves *y on that line.
int32_t SorgMgr_PrintPageInit(platform::Canvas &context, const Rect &paper, PrintFrame *F, double *y) {
    beginPage(context, paper, F, y);
    *y += 30;
    // The label is bold and the name is not. field() uses one face for both, so the name is drawn
    // separately.
    field(context, *F, *y, "SMprint4", "", kEmphasized);
    text(context, kSmall, F->x + kValueX, *y, MacRomanToUtf8(std::string(smSorg.model)));
    return 0;
}

OSErr SorgMgr_PrintSorgRows(const std::vector<int32_t> &rows) {
    SMprintPag = 0;
    char relative[kPathSize] = "";
    // Sorg_Load is given the catalogue relative to the luminaire folder. When no such path can be
    // made, nothing is printed and 1 is returned.
    if (PathAfterMainDirC((std::string(MainDirC) + SorgDirC).c_str(), FileIllum, relative) == 0) return 1;
    for (int32_t row : rows) {
        // Rows count from 1, records from 0. Each load replaces the working luminaire, and the
        // last one stays in smSorg afterwards. A failed load ends the run, but pages already
        // printed remain.
        const OSErr status = Sorg_Load(relative, row - 1, &smSorg);
        if (status != noErr) return status;
        Sheet sheet;
        sheet.catalogue = MacRomanToUtf8(relative);
        Sorg_CalcData(&smSorg, &sheet.summary);
        int16_t first = 0, last = 0, step = 1;
        // Only the scale is wanted here, so anything drawn goes to a list that is dropped. The
        // plane range is not used either, since the diagram pages choose their planes by
        // Pr_Curves.
        platform::DisplayList scratch;
        SorgMgr_DrawPhotometryParam(scratch, &sheet.scale, &first, &last, &step);
        // A break ends the remaining rows too, yet still returns noErr.
        if (!printLuminaire(sheet)) break;
    }
    return noErr;
}

void SorgMgr_PrintSorg() {
    (void)SorgMgr_PrintSorgRows(SorgMgr_SelectedRows());
}

int32_t SorgMgr_PrintDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command || event.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    Pr_NumFields = platform::controlValue(w, kTables);
    Pr_Picture = platform::controlValue(w, kPicture);
    const int32_t choice = platform::controlValue(w, kCurveChoice);
    // Choices 1, 2 and 3 stand for 2, 4 and 16; the dialog's fill makes the reverse step, so both
    // must change together.
    Pr_Curves = choice == 1 ? 2 : choice == 2 ? 4 : 16;
    const float size = DlgGetFloat(w, kTextSize);
    // Cut to a whole number and limited before the cast: 12.7 gives 12, 5000 gives 1000, and
    // anything below 2 or not finite gives 14.
    const double whole = std::isfinite(size) ? std::trunc(static_cast<double>(size)) : 0.0;
    SorgMgr_textH = whole < 2 ? 14 : static_cast<int32_t>(std::min(whole, 1000.0));
    DlgQuit(w, 1);
    return noErr;
}

int32_t SorgMgr_PrintDlg() {
    DialogSpec dialog;
    dialog.windowName = "SMprint";
    dialog.remembered = &SorgMgr_PrintDlgR;
    dialog.handler = SorgMgr_PrintDlg_EventHandle;
    dialog.fill = [](platform::WindowRef w) {
        platform::setControlValue(w, kTables, Pr_NumFields != 0 ? 1 : 0);
        platform::setControlValue(w, kCurveChoice, Pr_Curves == 2 ? 1 : Pr_Curves == 4 ? 2 : 3);
        platform::setControlValue(w, kPicture, Pr_Picture != 0 ? 1 : 0);
        DlgSetInt(w, kTextSize, SorgMgr_textH);
    };
    dialog.focus = kTextSize;
    return DlgRun(dialog);
}

int32_t SorgMgr_PrintStuff(int32_t) {
    // Only a result of 2 stops here; the options were already stored by the dialog's handler.
    if (SorgMgr_PrintDlg() == 2) return 0;
    SMprintPag = 0;
    // Page setup is shown only when no page format exists yet, and not completing it ends the
    // command.
    if (!platform::pageFormatExists() && DoPageSetup() != 1) return 0;
    const std::vector<int32_t> rows = SorgMgr_SelectedRows();
    // The job is named after the first selected row, or after the window when nothing is selected.
    const std::string jobName =
        rows.empty() ? SorgMgr_WindowTitle() : MacRomanToUtf8(ListDB_Text(rows.front()));
    int first = 1, last = 999;
    if (!platform::runPrintDialog(jobName, &first, &last)) return 0;
    if (!platform::beginDocument(jobName)) return 0;
    (void)SorgMgr_PrintSorgRows(rows);
    // Reached whatever the rows returned, so an opened document is closed even after a break or a
    // failed load.
    platform::endDocument();
    return 0;
}

void DataSheet_Reset() {
    Pr_NumFields = 0;
    Pr_Curves = 4;
    Pr_Picture = 0;
    SorgMgr_PrintDlgR = kRectNeverPlaced;
    SMprintPag = 0;
}
