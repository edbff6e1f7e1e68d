// quorvel-cli report PROJECT --out FILE.rtf|FILE.txt [--lang en|it]: opens a project and writes
// its report with the report options' start-up choices: RTF (with the pictures of the project's 3D
// view, of its plan drawing and of its result view) or plain text by the extension, in English or
// Italian. Prints "file: PROJECT" and
// "report: FILE", or an "error: ..." line.
#include "app/cli.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "report/reportpictures.h"
#include "report/reportrun.h"
#include "report/reportsettings.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewexport.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char *const kUsage = "usage: quorvel-cli report PROJECT --out FILE.rtf|FILE.txt [--lang en|it]\n";
// Size of the project picture of the report, pixels.
constexpr int kPictureWidth = 900;
constexpr int kPictureHeight = 600;

bool endsWith(const std::string &s, const char *tail) {
    const std::string t(tail);
    if (s.size() < t.size()) return false;
    std::string end = s.substr(s.size() - t.size());
    for (char &c : end)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return end == t;
}

// The picture of the project's 3D view (or of standard view 0 when the project has no usable view
// of its own), through a temporary file beside the report; empty when nothing can be drawn.
ReportPicture viewPicture(const std::string &out) {
    Port3D port = (View & (kViewPlan | kViewResult)) ? thePort3D3 : thePort3D;
    if (!ViewPortUsable(port)) {
        port = thePort3D3;
        port.sys = ViewSet[0].sys;
        port.eyeIN = ViewSet[0].eyeIN;
        port.eye = ViewSet[0].eye;
        port.zoom = ViewSet[0].zoom;
    }
    const std::filesystem::path folder = std::filesystem::absolute(out).parent_path();
    const std::string temp = (folder / (".report-picture-" + std::to_string(getpid()) + ".png")).string();
    std::string error;
    ReportPicture pic;
    if (WriteViewPicture(temp, port, kPictureWidth, kPictureHeight, &error)) pic = ReadReportPicture(temp);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return pic;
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
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    const bool rtf = endsWith(out, ".rtf");
    if (project.empty() || out.empty() || (!rtf && !endsWith(out, ".txt")) ||
        (lang != "en" && lang != "it")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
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
    if (rtf) {
        options.view = viewPicture(out);
        DrawMissingReportPictures(&options, std::filesystem::absolute(out).parent_path().string());
    }
    std::string error;
    if (WriteProjectReport(out, options, &error) != 0) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    std::printf("report: %s\n", out.c_str());
    return 0;
}
