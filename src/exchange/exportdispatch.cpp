// The export dispatcher (see exportdispatch.h).
#include "exchange/exportdispatch.h"

#include "elementi/tables.h"
#include "exchange/dxfexport.h"
#include "exchange/dxfiodlg.h"
#include "exchange/dxfresult.h"
#include "exchange/picsequence.h"
#include "exchange/sorgexport.h"
#include "input/selection.h"
#include "persist/textproject.h"
#include "photometry/ieswrite.h"
#include "report/reportpictures.h"
#include "report/reportsettings.h"
#include "report/resulttext.h"
#include "shell/alerts.h"
#include "shell/navdialogs.h"
#include "support/savefile.h"
#include "view/view.h"

namespace {

OSErr exportDXF(const std::string &path) {
    const int32_t answer = DXFioDlg(0);
    if (answer == kDxfIoCancelled) return noErr;
    UpdateMainWindow();
    int32_t kind = 0, number = 0, side = 0;
    // In the result view the answer of the options dialog matters only as cancelled or not; the
    // choice to explode applies to the whole model below.
    if (View & kViewResult) {
        if (!ResultViewSurface(&kind, &number, &side)) return noErr;
        return ExportResultDXF(path, kind, number, side);
    }
    return ExportAllDXF(path, answer == kDxfIoExplode ? 1 : 0);
}

// The result table of the surface the result view shows, as text.
OSErr exportResultTable(const std::string &path) {
    int32_t kind = 0, number = 0, side = 0;
    // With nothing selected the answer is noErr too: no file is written and Export raises no
    // alert.
    if (!ResultViewSurface(&kind, &number, &side)) return noErr;
    std::string text;
    IResult2String(kind, number, side, text, expLanguage);
    return SaveFile_WriteBytes(path, text.data(), text.size());
}

OSErr exportIES(const std::string &path) {
    std::string error;
    const OSErr status = IES_Export(path, &error);
    if (status != noErr && !error.empty()) StopAlertKeyDetail("ExportFailed", error);
    // Reported here with its reason; the dispatcher need not report it again.
    return status != noErr ? paramErr : noErr;
}

// The report writes its own failure.
OSErr exportReport(const std::string &path) {
    ExportReportTo(path);
    return noErr;
}

} // namespace

// side is set before the selection is looked at, so it is filled in even when the answer is false,
// while kind and number then keep the caller's values. A selected face wins over any selected
// object.
bool ResultViewSurface(int32_t *kind, int32_t *number, int32_t *side) {
    *side = (View & kViewOtherSide) ? 1 : 0;
    // The selection lists are read from index 1, and the count test keeps an empty list from being
    // read.
    if (ActiveCount(kKindFace) > 0) {
        *kind = kKindFace, *number = actF[1];
        return true;
    }
    if (ActiveCount(kKindObjt) > 0) {
        *kind = kKindObjt, *number = actO[1];
        return true;
    }
    return false;
}

OSErr ExportTo(const std::string &path, uint32_t format) {
    switch (format) {
    case kFormatDXF:
        return exportDXF(path);
    case kFormatTEXT:
        if (View & kViewResult) return exportResultTable(path);
        return TEXT_Export(path);
    case kFormatRTF:
        return exportReport(path);
    case kFormatIES:
        return exportIES(path);
    case kFormatSORG:
        return ExportSorgCatalog(path);
    case kFormatJPEG:
        return WriteViewJpeg(path);
    // No status is taken from ExportPics, so noErr here says only that it was called, as it does
    // for exportReport.
    case kFormatPICS:
        ExportPics(path);
        return noErr;
    default:
        return paramErr;
    }
}

int32_t Export() {
    std::string path;
    if (NavExport(&path) == 0) return 1;
    // paramErr raises no alert below: exportIES answers it after handling its own failure, and
    // ExportTo answers it for a format it does not know. Give a new writer another status if
    // Export is to report its failure.
    const OSErr status = ExportTo(path, fType2save);
    // The plain-text writer reports its own failure.
    if (status != noErr && status != paramErr && fType2save != kFormatTEXT)
        StopAlertKeyDetail("ExportFailed", SaveFile_Cause(status));
    return 1;
}
