// quorvel-cli export PROJECT --out FILE.dxf [--explode] [--scale S]: opens a project (binary or
// plain text) and writes its whole model as a DXF drawing (every object as 3D faces with
// --explode; S drawing units per model centimetre, the preference's scale without it).
//
// quorvel-cli import PROJECT FILE.dxf|FILE.pdf [--save OUT] [--scale S] [--edges N] [--one-object]:
// opens a project (or starts from an empty model when PROJECT is "-"), imports a DXF drawing or
// the paths of a PDF page into it, prints what was made and what was passed over or changed, and
// saves the project to OUT. S is the DXF drawing units per model centimetre (the output names it
// as centimetres per drawing unit, the factor the DXF options dialog shows on import, beside the
// unit the drawing declares). The exit status is 0 only when something was imported.
#include "app/cli.h"
#include "calc/resultgrids.h"
#include "elementi/arcs.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "exchange/dxfexport.h"
#include "exchange/dxfsettings.h"
#include "exchange/importdispatch.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "shell/document.h"
#include "support/savefile.h"
#include "support/textfile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A positive finite number, '.' as its decimal point.
bool parsePositive(const std::string &text, float *out) {
    double v = 0.0;
    const char *end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v) || !(v > 0.0) || v > 1e9) return false;
    *out = static_cast<float>(v);
    return true;
}

const char *const kExportUsage = "usage: quorvel-cli export PROJECT --out FILE.dxf [--explode] [--scale S]\n";

} // namespace

int cliExport(const CliArgs &args) {
    std::string project, out;
    int32_t explode = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue) {
            out = args[++i];
        } else if (a == "--explode") {
            explode = 1;
        } else if (a == "--scale" && hasValue) {
            if (!parsePositive(args[++i], &DXFsca)) {
                std::fprintf(stderr, "quorvel-cli export: --scale needs a number above 0\n%s", kExportUsage);
                return 2;
            }
        } else if (project.empty() && !a.empty() && a[0] != '-') {
            project = a;
        } else {
            std::fputs(kExportUsage, stderr);
            return 2;
        }
    }
    if (project.empty() || out.empty()) {
        std::fputs(kExportUsage, stderr);
        return 2;
    }
    std::printf("file: %s\n", project.c_str());
    if (!cliOutputWritable(out)) return 1;
    std::string why;
    if (OpenProjectFile(project, &why) == 0) {
        std::printf("error: %s\n", why.empty() ? "the project cannot be opened" : why.c_str());
        return 1;
    }
    const OSErr status = ExportAllDXF(out, explode);
    if (status != noErr) {
        std::printf("error: %s\n", SaveFile_FailureEnglish(out, status).c_str());
        return 1;
    }
    std::printf("out: %s\n", out.c_str());
    std::printf("faces: %d\nobjects: %d\nluminaires: %d\nlines: %d\npolylines: %d\n", NFace, NObjt, NSorg,
                NLin_, NPlin);
    std::fflush(stdout);
    return 0;
}

namespace {

const char *const kImportUsage =
    "usage: quorvel-cli import PROJECT|- FILE [--save OUT] [--scale S] [--edges N] "
    "[--one-object]\n";

// The kind of an imported file by its name's ending, else by its first bytes; a DXF text when
// neither tells.
uint32_t kindOf(const std::string &path) {
    const uint32_t kind = ImportKindOfFile(path);
    return kind != 0 ? kind : kKindDXF;
}

} // namespace

int cliImport(const CliArgs &args) {
    std::string project, file, saveTo;
    bool oneObject = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--save" && hasValue) {
            saveTo = args[++i];
        } else if (a == "--scale" && hasValue) {
            if (!parsePositive(args[++i], &DXFsca)) {
                std::fprintf(stderr, "quorvel-cli import: --scale needs a number above 0\n%s", kImportUsage);
                return 2;
            }
        } else if (a == "--edges" && hasValue) {
            float edges = 0;
            if (!parsePositive(args[++i], &edges) || edges < 3 || edges > 92 || edges != std::floor(edges)) {
                std::fprintf(stderr, "quorvel-cli import: --edges needs a whole number from 3 to 92\n%s",
                             kImportUsage);
                return 2;
            }
            PolygonEdgeNum = static_cast<int32_t>(edges);
        } else if (a == "--one-object") {
            oneObject = true;
        } else if (project.empty() && !a.empty() && (a[0] != '-' || a == "-")) {
            project = a;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            std::fputs(kImportUsage, stderr);
            return 2;
        }
    }
    if (project.empty() || file.empty()) {
        std::fputs(kImportUsage, stderr);
        return 2;
    }
    std::printf("file: %s\n", file.c_str());
    if (!saveTo.empty() && !cliOutputWritable(saveTo)) return 1;
    // The drawing is refused before anything is opened when it is no regular file (a pipe would
    // wait for a writer).
    OSErr opened = noErr;
    if (std::FILE *f = OpenRegularFile(file, &opened)) {
        std::fclose(f);
    } else {
        std::printf("error: %s\n", NotReadableReason(file, opened).c_str());
        return 1;
    }
    std::string why;
    if (project != "-" && OpenProjectFile(project, &why) == 0) {
        std::printf("error: %s\n", why.empty() ? "the project cannot be opened" : why.c_str());
        return 1;
    }
    if (ImportKindOfFile(file) == 0) {
        if (const std::string format = ImportPhotometricFormat(file); !format.empty()) {
            std::printf("error: %s is a photometric file (%s): luminaires are imported into a catalogue "
                        "(catalogue import), not into the model\n",
                        file.c_str(), format.c_str());
            return 1;
        }
    }
    // The import changes the model: its results go first, as every edit discards them, and the
    // project asks for the passes of the calculation that made them.
    const bool calculated = NReflex > 0;
    EraseVectors();
    ImportSummary summary;
    const uint32_t kind = kindOf(file);
    const int32_t status = ImportFile(file, kind, oneObject, nullptr, &summary);
    switch (status) {
    case kImportDone:
        break;
    case kImportUnreadable:
        std::printf("error: %s cannot be read\n", file.c_str());
        return 1;
    case kImportBinaryDxf:
        std::printf("error: %s is %s\n", file.c_str(), summary.why.c_str());
        return 1;
    case kImportTooLarge:
        std::printf("error: %s: %s\n", file.c_str(), summary.why.c_str());
        return 1;
    case kImportNoEntities:
        std::printf("error: %s has no ENTITIES section\n", file.c_str());
        return 1;
    case kImportIncomplete:
        // What was read is counted, but an incomplete drawing is not saved.
        ImportFinish();
        std::printf("imported_faces: %d\nimported_objects: %d\nimported_lines: %d\n", summary.faces,
                    summary.objects, summary.lines);
        std::printf("error: %s: %s\n", file.c_str(), summary.why.c_str());
        return 1;
    default:
        std::printf("error: %s\n", summary.why.empty() ? "the import stopped" : summary.why.c_str());
        return 1;
    }
    std::printf("imported_faces: %d\nimported_objects: %d\nimported_lines: %d\n", summary.faces,
                summary.objects, summary.lines);
    if (summary.split > 0) std::printf("split_paths: %d\n", summary.split);
    for (const auto &[key, text] : summary.notes)
        std::printf("%s: %s\n", key.c_str(), text.c_str());
    // Drawings and pages say what they made; a merged project is taken whole.
    const bool drawing = kind == kKindDXF || kind == kKindPDF || kind == kKindPICT;
    if (drawing && !summary.madeSomething()) {
        std::printf("error: nothing was imported from %s\n", file.c_str());
        std::fflush(stdout);
        return 1;
    }
    ImportFinish();
    std::printf("faces: %d\nobjects: %d\nlines: %d\npolylines: %d\n", NFace, NObjt, NLin_, NPlin);
    if (calculated) std::printf("results: discarded, the model changed (calculate it again)\n");
    if (!saveTo.empty()) {
        if (!cliSaveProject(saveTo)) return 1;
        std::printf("saved: %s\n", saveTo.c_str());
    }
    std::fflush(stdout);
    return 0;
}
