/*
 * Writes the working luminaire out in the format picked in the save dialog. SorgMgr_Export first
 * brings the first selected row into smSorg, then calls one writer according to fType2save. The
 * IES and PDF writers make their whole content in memory before they save it, so a luminaire or
 * page that fails leaves the target untouched. The writers return a status with the cause in
 * words, and SorgMgr_Export turns that into a single alert.
 */
#include "catalogue/catexport.h"

#include "catalogue/diagpict.h"
#include "catalogue/mgrselection.h"
#include "catalogue/multisel.h"
#include "catalogue/photoviews.h"
#include "photometry/catalogue_store.h"
#include "photometry/ieswrite.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/navdialogs.h"
#include "support/paths.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char *kEol = "\r\n";
constexpr int kPerLine = 16; // values per line of the angle blocks
constexpr double kPageWidth = 500, kPageHeight = 545;

void angleBlock(std::string *t, int count, int stepDegrees) {
    for (int i = 0; i < count; ++i) {
        IES_AppendFixed(t, i * stepDegrees, 0, 6);
        *t += ' ';
        // Breaks after each 16th value. The 181 gammas give 11 full lines and a last one of 5,
        // which the line end after the loop closes.
        if ((i + 1) % kPerLine == 0) *t += kEol;
    }
    *t += kEol;
}

} // namespace

bool CatExport_IESText(const SORG *s, std::string *text, std::string *error) {
    std::string why;
    // Checked before any text is made; *text is assigned only on success.
    if (!Sorg_CheckPhotometry(s, &why)) {
        *error = "the luminaire cannot be written: " + why;
        return false;
    }
    // The header states the counts of the two angle blocks that follow, and a reader splits the
    // numbers by them. Counts and order (gammas, planes, candelas) must stay in step.
    std::string t = IES_Header(s, kCandGammas, kIesPlanesWritten);
    angleBlock(&t, kCandGammas, 1);
    angleBlock(&t, kIesPlanesWritten, 10);
    IES_AppendCandelaRows(&t, s, true);
    *text = std::move(t);
    return true;
}

OSErr CatExport_WriteIES(const std::string &path, const SORG *s, std::string *error) {
    std::string text;
    if (!CatExport_IESText(s, &text, error)) return paramErr;
    return IES_WriteText(path, text, error);
}

OSErr CatExport_WritePDF(const std::string &path, std::string *error) {
    const std::string title = std::filesystem::path(path).filename().string();
    platform::PdfCanvas page(kPageWidth, kPageHeight, title);
    page.setPathFont(platform::kMonacoFont, 8, 0);
    page.setFillColor({0, 0, 0, 1});
    const std::string caption =
        platform::localizedString("SMprint4") + " " + MacRomanToUtf8(std::string(smSorg.model));
    page.showText(0, 15, caption.c_str());
    float scale = 1;
    int16_t first = 0, last = 0, step = 1;
    // Must come before the drawing: grid and curves share the scale found here.
    SorgMgr_DrawPhotometryParam(page, &scale, &first, &last, &step);
    // The square runs from y 15 to 515, between the caption and the legend, whose cells fill 530
    // to 545, the page's end.
    const CGRect diagram{0, 15, 500, 500};
    SorgMgr_DrawPhotometryGrid(page, diagram, scale);
    SorgMgr_DrawPhotometry(page, diagram, scale, first, last, step);
    // The colour legend: one cell per plane pair, labelled with its C angle.
    constexpr int kCells = 18;
    // About 27.8 points per cell; cell 9 starts at x 250 and is labelled 90.
    const double cell = kPageWidth / kCells;
    for (int i = 0; i < kCells; ++i) {
        const CGDC &c = PrintCol[i];
        page.setFillColor({c.r, c.g, c.b, 1});
        page.beginPath();
        page.addRect(i * cell, 530, cell, 15);
        page.fillPath();
        // Back to black, or the label would take the colour of its own cell.
        page.setFillColor({0, 0, 0, 1});
        page.showText(i * cell + 10, 528, std::to_string(10 * i).c_str());
    }
    std::string bytes;
    if (!page.finish(&bytes)) {
        *error = "the PDF page could not be made";
        return ioErr;
    }
    const OSErr status = SaveFile_WriteBytes(path, bytes.data(), bytes.size());
    if (status != noErr) *error = SaveFile_CauseEnglish(status);
    return status;
}

void SorgMgr_Export() {
    const std::vector<int32_t> rows = SorgMgr_SelectedRows();
    // Selected rows count from 1, records from 0.
    if (!rows.empty() && SorgMgr_GetSorg(rows.front() - 1) == noErr) SorgMgr_RefreshShown();
    std::string file;
    if (Nav_SMexport(MacRomanToUtf8(std::string(smSorg.model)), &file) != 0) return;
    std::string error;
    OSErr status = noErr;
    switch (fType2save) {
    case FourCharCode("PDF "):
        status = CatExport_WritePDF(file, &error);
        break;
    case FourCharCode("PICT"):
        status = SorgMgr_ExportPICT(file, &error);
        break;
    case FourCharCode("IES "):
        status = CatExport_WriteIES(file, &smSorg, &error);
        break;
    default:
        return;
    }
    // A cancelled export is no failure and stays silent.
    if (status != noErr && status != userCanceledErr) StopAlertKeyDetail("SMErrExport", file + ": " + error);
}
