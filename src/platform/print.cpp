// Printing on QPrinter, kept for the whole run of the program.
#include "platform/print.h"

#include "platform/canvas_qt.h"
#include "platform/windows.h"
#include "platform/windows_internal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTime>

#include <memory>

namespace platform {

namespace {

// One canvas pixel is one point.
constexpr int kPointsPerInch = 72;
// The pages the print dialog offers.
constexpr int kLastPage = 999;

// An empty pdfPath means the real printer and dialogs; any other value makes the dialogs answer
// from the fields below.
struct PrintState {
    std::unique_ptr<QPrinter> printer; // the page format and print settings
    std::string pdfPath;               // tests: jobs go to this PDF file
    bool acceptSetup = true, acceptPrint = true;
    int setups = 0, prints = 0;
    int rangeFirst = 0, rangeLast = 0; // tests: the pages the print dialog answers with (0: all)
};

PrintState &state() {
    static PrintState s;
    return s;
}

// Makes the printer on first use. The PDF path is read only at that moment, so a changed path
// takes effect only once the old printer has been dropped, as printToPdf does.
QPrinter &printer() {
    PrintState &s = state();
    if (!s.printer) {
        s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!s.pdfPath.empty()) {
            s.printer->setOutputFormat(QPrinter::PdfFormat);
            s.printer->setOutputFileName(QString::fromStdString(s.pdfPath));
        }
    }
    return *s.printer;
}

} // namespace

bool pageFormatExists() {
    return state().printer != nullptr;
}

// The printer is made before any answer is known, so pageFormatExists() is true afterwards even
// when the set-up was cancelled. The run is counted in every case too.
bool runPageSetup() {
    PrintState &s = state();
    QPrinter &p = printer();
    ++s.setups;
    if (!s.pdfPath.empty()) return s.acceptSetup;
    if (!interactive()) return false; // nobody could answer the dialog
    QPageSetupDialog dialog(&p, dialogOwner());
    return dialog.exec() == QDialog::Accepted;
}

// first and last are written only when the dialog is accepted; after a cancel the caller's values
// are untouched.
bool runPrintDialog(const std::string &jobName, int *first, int *last) {
    PrintState &s = state();
    QPrinter &p = printer();
    p.setDocName(QString::fromStdString(jobName));
    // The printer outlives the job, so the range of an earlier one is overwritten before the
    // dialog opens.
    p.setFromTo(1, kLastPage);
    ++s.prints;
    bool accepted = s.acceptPrint;
    if (s.pdfPath.empty() && !interactive()) {
        accepted = false; // nobody could answer the dialog
    } else if (s.pdfPath.empty()) {
        QPrintDialog dialog(&p, dialogOwner());
        dialog.setMinMax(1, kLastPage);
        accepted = dialog.exec() == QDialog::Accepted;
    } else if (s.rangeFirst > 0) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(s.rangeFirst, s.rangeLast);
    }
    // Qt reports 0 for a page range that is not set, which becomes the whole range, 1 to 999. With
    // printRange(2, 5) the results are 2 and 5.
    if (!accepted) return false;
    *first = p.fromPage() > 0 ? p.fromPage() : 1;
    *last = p.toPage() > 0 ? p.toPage() : kLastPage;
    return true;
}

bool printPage(const std::string &jobName, const std::function<void(Canvas &, const Rect &)> &draw) {
    // One page whatever range was chosen.
    return printPages(jobName, 1, [&](Canvas &canvas, const Rect &page, int) {
        draw(canvas, page);
        return true;
    });
}

namespace {

// The job of beginDocument: its painter is begun with the first page.
struct DocumentJob {
    // Null until the first page, which is how printDocumentPage tells the first page from later
    // ones.
    std::unique_ptr<QPainter> painter;
    bool open = false;
    // Stays set until the next beginDocument, so that no page follows a failed one.
    bool failed = false;
};

DocumentJob &job() {
    static DocumentJob j;
    return j;
}

} // namespace

bool beginDocument(const std::string &jobName) {
    QPrinter &p = printer();
    DocumentJob &j = job();
    j.painter.reset();
    j.open = true;
    j.failed = false;
    p.setDocName(QString::fromStdString(jobName));
    // The job is made of just the pages the caller sends, so the range left by runPrintDialog is
    // cleared.
    p.setPrintRange(QPrinter::AllPages);
    p.setFromTo(0, 0);
    // At 72 dots per inch one device pixel is one point. Qt wants the resolution set before
    // painting begins, hence here and not at the first page.
    p.setResolution(kPointsPerInch);
    return true;
}

// Starting the painter already opens the first page; newPage() is called only from the second page
// on, or the job would start with a blank sheet.
bool printDocumentPage(const std::function<void(Canvas &, const Rect &)> &draw) {
    DocumentJob &j = job();
    if (!j.open || j.failed) return false;
    QPrinter &p = printer();
    if (!j.painter) {
        j.painter = std::make_unique<QPainter>();
        if (!j.painter->begin(&p)) {
            j.failed = true;
            return false;
        }
    } else if (!p.newPage()) {
        j.failed = true;
        return false;
    }
    const QRectF area = p.pageRect(QPrinter::DevicePixel);
    // Held to the 16-bit range before the cast; fractions are cut, so a height of 841.9 gives 841.
    const Rect page{0, 0, static_cast<int16_t>(std::min(area.height(), 32767.0)),
                    static_cast<int16_t>(std::min(area.width(), 32767.0))};
    // One painter serves the whole job, so its state is put back after each page and the next page
    // does not inherit it.
    j.painter->save();
    {
        // The inner block destroys the canvas before the painter's state is restored.
        std::unique_ptr<Canvas> canvas = makePainterCanvas(*j.painter, page);
        draw(*canvas, page);
    }
    j.painter->restore();
    return true;
}

bool endDocument() {
    DocumentJob &j = job();
    bool ok = j.open && !j.failed;
    // end() stands first in the expression so that it runs even when a page has failed. A job
    // without pages has no painter and still counts as finished.
    if (j.painter && j.painter->isActive()) ok = j.painter->end() && ok;
    j.painter.reset();
    j.open = false;
    return ok;
}

bool printPages(const std::string &jobName, int pageCount,
                const std::function<bool(Canvas &, const Rect &, int k)> &draw) {
    // The caller chose the pages from the print dialog's range already.
    if (!beginDocument(jobName)) return false;
    // Both ways out of the loop reach endDocument: a stop asked for by draw still gives true,
    // while a page that could not be begun has set failed and gives false.
    for (int k = 0; k < pageCount; ++k) {
        bool more = true;
        if (!printDocumentPage([&](Canvas &canvas, const Rect &page) { more = draw(canvas, page, k); }) ||
            !more)
            break;
    }
    return endDocument();
}

std::string shortDateText() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::string shortTimeText() {
    return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
}

// fromSecsSinceEpoch yields local time, so the date is the user's and not that of UTC.
std::string shortDateText(std::time_t t) {
    const QDate date = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t)).date();
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

std::string shortTimeText(std::time_t t) {
    const QTime time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t)).time();
    return QLocale::system().toString(time, QLocale::ShortFormat).toStdString();
}

namespace inject {

// Dropping the printer makes the next use build one for the new path. The counters and the page
// range are cleared too, so printRange must be called after this.
void printToPdf(const std::string &path, bool acceptSetup, bool acceptPrint) {
    PrintState &s = state();
    s.printer.reset();
    s.pdfPath = path;
    s.acceptSetup = acceptSetup;
    s.acceptPrint = acceptPrint;
    s.setups = s.prints = 0;
    s.rangeFirst = s.rangeLast = 0;
}

void printRange(int first, int last) {
    state().rangeFirst = first;
    state().rangeLast = last;
}

int pageSetupsRun() {
    return state().setups;
}

int printDialogsRun() {
    return state().prints;
}

} // namespace inject

} // namespace platform
