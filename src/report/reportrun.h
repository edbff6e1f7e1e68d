// The project report: the report template of the report language with its placeholders filled,
// then the sections chosen in the report options, in a fixed order (site, element lists,
// luminaires with their installation page, road tables, quality, tunnel, bill of materials), then
// the end of the document; and a record appended to the summary file of reports made.
//
// The report is built in memory and saved whole through a temporary file renamed over the target:
// a report that fails leaves no half file. The same run writes RTF (for a word processor) or plain
// text (tabs and line ends, no template).
#pragma once

#include "platform/qdtypes.h"
#include "report/rtf.h"

#include <cstdint>
#include <functional>
#include <string>

struct ReportOptions {
    bool rtf = true;      // RTF, or plain text
    ReportPicture view;   // the template's project picture
    ReportPicture plan;   // the plan drawing (installation page)
    ReportPicture result; // the result view (quality section)
};

// What a built report holds besides its bytes: the grand total of its bill and the currency name.
struct ReportBuilt {
    std::string text;
    double grandTotal = 0;
    std::string currencyName;
};

// Builds the report of the current project with the current options (FilterExpo, expLanguage,
// expCurrency, the project texts), reading the report template, the cable and product files and the
// catalogue price files. Changes nothing in the model but `Agent` ("-" becomes the folder name of
// reportFolder) and `expCurrency` (the report language's column).
ReportBuilt BuildProjectReport(const ReportOptions &options, const std::string &reportFolder);

// Builds the report and saves it to path, then appends the summary record. 0 when the report was
// saved; otherwise the status of the failure, with its words in *error. The summary record is
// written after a saved report only; its failure is not the report's.
int32_t WriteProjectReport(const std::string &path, const ReportOptions &options, std::string *error);

// The report command: designer default, the report options dialog (cancelled: 1, nothing
// written), then prepare (when given) completes the options for the sections chosen, then
// WriteProjectReport. The document is marked changed after a saved report.
int32_t ExportAllTEXT(const std::string &path, ReportOptions options,
                      const std::function<void(ReportOptions *)> &prepare = {});

// Appends one record to the summary file (application folder + preference "F_sumry", created when
// missing): the project file's name, Agent, Customer, Reference and the date, then, when the grand
// total is above 0, the currency name, the total and the total converted by the currency column's
// factor. Fields are tab-separated; a TAB, CR or LF inside a field becomes a blank. noErr, or the
// status of the failure (no preference, no folder, a failed save: the file is then unchanged).
OSErr AppendSummaryRecord(double grandTotal, const std::string &currencyName);

// A picture file (PNG) for the report; empty when it cannot be read, is no PNG or is larger than
// 20000 pixels a side.
ReportPicture ReadReportPicture(const std::string &path);

// The built-in template used when the report language's template cannot be read.
extern const char *const kBuiltinReportTemplate;
