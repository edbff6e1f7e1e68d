// Printing: the page format and print settings kept for the whole run, the page set-up and print
// dialogs, and one printed page drawn through a canvas (one canvas pixel is one point, the page's
// printable area starting at (0, 0)). Also the current date and time as the user's locale writes
// them, for the texts printed on a page.
//
// Tests send the jobs to a PDF file instead of a printer and let the dialogs answer by themselves
// (inject::printToPdf).
#pragma once

#include "platform/qdtypes.h"

#include <ctime>
#include <functional>
#include <string>

namespace platform {

class Canvas;

// True once the first page set-up or print has made the page format.
bool pageFormatExists();
// Makes the page format with the printer's defaults when there is none, then runs the page set-up
// dialog on it. True when the user accepted it.
bool runPageSetup();
// The print dialog of a job named jobName, offering the pages 1 to 999; true when accepted, with
// the chosen first and last page.
bool runPrintDialog(const std::string &jobName, int *first, int *last);
// Prints one page: draw gets a canvas on the page and the page's printable rectangle. False when
// the printer (or the PDF file) could not be started or finished.
bool printPage(const std::string &jobName, const std::function<void(Canvas &, const Rect &)> &draw);
// Prints a document of several pages: draw is called for k = 0, 1 ... pageCount - 1, each on a new
// page, and stops the document early by returning false (the pages drawn are kept). False when
// the printer (or the PDF file) could not be started or finished.
bool printPages(const std::string &jobName, int pageCount,
                const std::function<bool(Canvas &, const Rect &, int k)> &draw);

// A job of several pages: begun by beginDocument (nothing reaches the printer before the first
// page), one page per printDocumentPage (draw gets a canvas on the page and its printable
// rectangle; false when the page could not be begun, and nothing is drawn), ended by endDocument
// (false when the job could not be finished). A job with no page prints nothing.
bool beginDocument(const std::string &jobName);
bool printDocumentPage(const std::function<void(Canvas &, const Rect &)> &draw);
bool endDocument();

// The current date (short style, no time) and time (short style, no date) in the user's locale,
// UTF-8.
std::string shortDateText();
std::string shortTimeText();
// The same for the moment t (seconds since 1970), in local time.
std::string shortDateText(std::time_t t);
std::string shortTimeText(std::time_t t);

namespace inject {
// From now on print jobs go to the PDF file path and the page set-up and print dialogs answer by
// themselves (accepted or cancelled); the page format is forgotten. An empty path goes back to
// the printer and the real dialogs.
void printToPdf(const std::string &path, bool acceptSetup = true, bool acceptPrint = true);
// The pages the print dialog answers with (1 and 999, the whole range, until set).
void printRange(int first, int last);
// The page set-up and print dialogs run (or answered) since printToPdf.
int pageSetupsRun();
int printDialogsRun();
} // namespace inject

} // namespace platform
