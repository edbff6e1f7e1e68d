// quorvel-cli report PROJECT --out FILE.rtf|FILE.txt [--lang en|it]: opens a project and writes
// its report with the report options' start-up choices: RTF (with the pictures of the project's 3D
// view, painted with the results when it has results, of its plan drawing and of its result view)
// or plain text by the extension, in English or
// Italian. Prints "file: PROJECT" and
// "report: FILE", or an "error: ..." line.
#include "app/cli.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "report/reportpictures.h"
#include "report/reportrun.h"
#include "report/reportsettings.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool endsWith(const std::string &s, const char *tail) {
    const std::string t(tail);
    if (s.size() < t.size()) return false;
    std::string end = s.substr(s.size() - t.size());
    for (char &c : end)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return end == t;
}

// What is wrong with the arguments, then the usage, on standard error; the exit code 2.
int usageError(const std::string &what) {
    return cliUsageError("report", what);
}

} // namespace

int cliReport(const CliArgs &args) {
    std::string project, out, lang = "en";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--lang" && hasValue) {
            lang = args[++i];
        } else if (project.empty() && !a.empty() && a[0] != '-') {
            project = a;
        } else {
            return usageError(a == "--out" || a == "--lang" ? a + " needs a value"
                              : a.size() > 1 && a[0] == '-'
                                  ? "unknown option '" + a + "'"
                                  : "one project at a time ('" + a + "' is a second)");
        }
    }
    const bool rtf = endsWith(out, ".rtf");
    if (project.empty()) return usageError("no project given");
    if (out.empty()) return usageError("no report file given (--out FILE.rtf or FILE.txt)");
    if (!rtf && !endsWith(out, ".txt"))
        return usageError("the report file " + out +
                          " must end in .rtf (a report with its pictures) or .txt (plain text)");
    if (lang != "en" && lang != "it") return usageError("no report language '" + lang + "' (en or it)");
    std::printf("file: %s\n", project.c_str());
    if (!cliOutputWritable(out)) return 1;
    std::string why;
    if (OpenProjectFile(project, &why) != 1) {
        std::printf("error: %s\n", why.empty() ? "the project cannot be opened" : why.c_str());
        return 1;
    }
    MaskLayerZone();
    expLanguage = lang == "it" ? 1 : 0;
    ReportOptions options;
    options.rtf = rtf;
    if (rtf) DrawMissingReportPictures(&options, std::filesystem::absolute(out).parent_path().string());
    std::string error;
    if (WriteProjectReport(out, options, &error) != 0) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    std::printf("report: %s\n", out.c_str());
    return 0;
}
