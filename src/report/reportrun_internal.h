// What the sections of one report share while it is written: the report in memory, its form,
// its pictures and the state of the bill of materials. Only the report writer's own files include
// this header.
#pragma once

#include "report/reportsettings.h"
#include "report/rtf.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Canvas;
}

struct ReportRun {
    ReportFile f;
    bool rtf = true;
    ReportPicture view;   // the template's project picture (#1)
    ReportPicture plan;   // the plan drawing, on the installation page
    ReportPicture result; // the result view, after the quality section

    // Bill of materials: S1 cable-system products, S2 cables, S3 luminaires, S4 other products,
    // G their sum as each table ends; the number of RTF table rows written; cable-system rows.
    double S1 = 0, S2 = 0, S3 = 0, S4 = 0, G = 0;
    int32_t billRow = 0;
    int32_t vargoRows = 0;
    std::string currencyName;

    // The style slot of a heading of level n (one level lower with FilterExpo entry 11).
    int heading(int level) const { return FilterExpo[kExpoLowerHeadings] ? level + 1 : level; }
    // The bill is laid out as RTF tables.
    bool table() const { return rtf && FilterExpo[kExpoBillTable] != 0; }
    // A heading line: style, text (an '@' kept), paragraph end.
    void headingLine(int level, const std::string &text) {
        FSWriteSTYLE(f, heading(level), rtf);
        RTFAppendText(f, text, rtf);
        FSWriteCR(f, rtf);
    }
};

// The surface the quality section reports: the face the result view last showed, whatever its use
// and on the side shown; else the first visible face whose use is above 0, its up side.
struct QualityReference {
    int32_t face = 0;       // 0: none
    int32_t sideOffset = 0; // where the chosen side's results start
};
QualityReference QualityReferenceFace();
// The room a picture paragraph's picture takes at most on the report's page (a landscape A4 page
// within its margins, below a heading and a few lines), twips.
inline constexpr double kReportPictureMaxWidthTwips = 15000;
inline constexpr double kReportPictureMaxHeightTwips = 8000;
// The scale, per cent, at which a picture of one point a pixel fits that room (100 at most).
int32_t ReportPictureScale(const ReportPicture &pic);
// The picture paragraph: the picture at the scale that fits the page, then centred; " \qc PICTURE" without
// one.
void WritePictureParagraph(ReportRun &run, const ReportPicture &pic);

// Steps 1 to 5 of a list section: heading of the level with Text N title, the section's style,
// the underlined column header Text N header ('@' as tabs).
void WriteSectionHead(ReportRun &run, int level, int32_t title, int slot, int32_t header);

// The sections, in the order the report writes them.
void WriteSiteSection(ReportRun &run);
void WriteElementSections(ReportRun &run);
void WriteSorgSection(ReportRun &run);
void WriteQualitySection(ReportRun &run);
// The tunnel report of the tunnel definition, in the report's form.
void WriteTunnelSection(ReportRun &run);
void WriteBill(ReportRun &run);
// The luminaire and cable tables of the bill.
void WriteCableBill(ReportRun &run);
void WriteSorgBill(ReportRun &run);

// One priced row of the bill: cells A to G with their alignments, in the table layout with the
// row definition (bottom-aligned cells, borders per cell as a string of side letters such as
// "rbl", written in that order); in the paragraph
// layout the cells separated by tabs and a tab after the last.
struct BillCell {
    char align;       // 'l', 'c' or 'r'
    std::string text; // RTF text (already escaped)
};
void WriteBillRow(ReportRun &run, const BillCell *cells, int n, const int32_t *edges,
                  const char *const *borders);
// A picture of a bill row (column B): what draw draws on a white square of kBillPictureSide
// pixels (a point each), as PNG; empty when draw draws nothing (returns false) or the picture cannot
// be encoded.
inline constexpr int kBillPictureSide = 80;
ReportPicture BillPicture(const std::function<bool(platform::Canvas &, int side)> &draw);
// The picture file at path (any format the platform reads) fitted into the bill's square, centred;
// empty when it cannot be read.
ReportPicture BillPictureFile(const std::string &path);

// The title row and the header row (cells '@'-separated, centred, right, bottom and left borders)
// of a bill table. In the paragraph layout the title is a heading followed by the bill's style
// and an underline group that the table closes; the header is written with '@' as tabs and a
// paragraph end.
void WriteBillTitle(ReportRun &run, const std::string &title);
void WriteBillHeader(ReportRun &run, const std::string &header);
// An amount as the bill writes it: groups of three and two decimals in the locale's separators.
std::string BillAmount(double v);
// The same without decimals (the integer part truncated).
std::string BillAmountWhole(double v);
