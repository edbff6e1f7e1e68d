// quorvel-cli tunnel DEF [--optimise S[,S...]] [--save OUT.qrv]: reads a tunnel definition file over the
// default tunnel, runs the tunnel luminance calculation and prints "key: value" lines: the file, the
// stopping distance and the luminances, the zones, the sections and the required luminance curve.
// With --optimise the spacing of each section given is optimised for its required luminance first,
// in the order given (section 0 first, and its computed luminance counts for the reinforcement
// sections after it, as in the tunnel dialog). With
// --save the tunnel model is built from the definition (the sections' luminaires read from the
// files the definition names; a section whose luminaire cannot be read is left unlit and named)
// on an empty project and saved as a project file, and the elements built are counted. With
// --report the tunnel report is written as plain text (UTF-8). With
// --diagram the printed luminance page (the luminance diagram with its zones, limit and project
// curves) is drawn into a PNG picture or a PDF page, by the file's extension.
#include "app/cli.h"

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "persist/projectfile.h"
#include "shell/document.h"
#include "support/savefile.h"
#include "tunnel/tbuild.h"
#include "tunnel/tdef.h"
#include "tunnel/tdeffile.h"
#include "tunnel/toptim.h"
#include "tunnel/tunnelreport.h"
#include "tunnel/tunnelplot.h"
#include "platform/canvas.h"
#include "support/strings.h"
#include "wizards/wizardmodel.h"
#include "wizards/wizardparams.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds TDEF into an empty model; the elements built and the sections left unlit go into *built.
// false after printing the error (nothing is then built).
bool build(const std::vector<std::string> &files, std::string *built) {
    Wizard_ClearModel();
    std::string why;
    std::vector<std::string> skipped;
    const auto load = [&](int32_t s, SORG *into) {
        const std::string &file = files[static_cast<std::size_t>(s)];
        std::string e = "no section_" + std::to_string(s) + "_luminaire";
        if (!file.empty() && Wizard_LoadLuminaire(file, TDEF.steps[s].row, into, &e)) return true;
        // The build asks for a section's luminaire when it counts and again when it places.
        const std::string line = "section " + std::to_string(s) + ": " + e;
        if (std::find(skipped.begin(), skipped.end(), line) == skipped.end()) skipped.push_back(line);
        return false;
    };
    const int16_t status = Tunnel_Build(load, &why);
    if (status != kTunnelBuilt) {
        std::printf("error: %s\n",
                    status == kTunnelRefused ? why.c_str() : "there is not enough memory for the model");
        Wizard_ClearModel();
        return false;
    }
    *built = "objects: " + std::to_string(NObjt) + "\nfaces: " + std::to_string(NFace) +
             "\nholes: " + std::to_string(NHole) + "\nmarkers: " + std::to_string(NPlin) +
             "\nluminaires: " + std::to_string(NSorg) + "\ncameras: " + std::to_string(NCamr) + "\n";
    for (const std::string &s : skipped)
        *built += "skipped: " + s + "\n";
    return true;
}

// Saves the model built to saveTo and prints what it holds. false after printing the error.
bool save(const std::string &saveTo, const std::string &built) {
    if (!cliSaveProject(saveTo)) return false;
    std::printf("saved: %s\n%s", saveTo.c_str(), built.c_str());
    return true;
}

const char *statusName(TunnelOptimStatus s) {
    switch (s) {
    case TunnelOptimStatus::kAccepted:
        return "accepted";
    case TunnelOptimStatus::kNoRoad:
        return "no road figures";
    case TunnelOptimStatus::kCancelled:
        return "cancelled";
    case TunnelOptimStatus::kExhausted:
        return "target not met in 20 trials";
    case TunnelOptimStatus::kRefused:
        return "the section has no rows, spacing or required luminance";
    case TunnelOptimStatus::kNoMemory:
        return "not enough memory";
    }
    return "";
}

// Optimises the spacing of section s with its luminaire file. false after printing the error.
bool optimise(const std::vector<std::string> &files, int s) {
    const std::string &file = files[static_cast<std::size_t>(s)];
    std::string e = "no section_" + std::to_string(s) + "_luminaire";
    if (file.empty() || !Wizard_LoadLuminaire(file, TDEF.steps[s].row, &tunnel::tSorg, &e)) {
        std::printf("error: section %d: %s\n", s, e.c_str());
        return false;
    }
    const TunnelOptimResult r = Tunnel_RinfOptimize(static_cast<int16_t>(s));
    const TunnelStep &st = TDEF.steps[s];
    std::printf("optimised_section: %d\niterations: %d\n", s, r.iterations);
    if (r.status != TunnelOptimStatus::kAccepted) {
        std::printf("error: section %d: %s\n", s, statusName(r.status));
        return false;
    }
    std::printf("spacing_m: %s\nlcalc_cd_m2: %s\nuo: %s\nul: %s\n", FormatFixed(st.spacing, 2).c_str(),
                FormatFixed(st.lCalc, 2).c_str(), FormatFixed(st.uo, 3).c_str(),
                FormatFixed(st.ul, 3).c_str());
    return true;
}

// Writes the plain tunnel report to path. The sections' luminaires are those of the definition's
// files: for the report's letters a file stands where a catalogue would (the definition itself is
// left as it was). false after printing the error.
bool writeReport(const std::vector<std::string> &files, const std::string &path) {
    const TunnelDef kept = TDEF;
    for (int s = 0; s < kTunnelSteps; ++s) {
        const std::string &file = files[static_cast<std::size_t>(s)];
        if (!file.empty())
            CopyTextField(TDEF.steps[s].catalogue, file.c_str(), sizeof TDEF.steps[s].catalogue);
    }
    const auto load = [&](int32_t s, SORG *into) {
        const std::string &file = files[static_cast<std::size_t>(s)];
        std::string e;
        return !file.empty() && Wizard_LoadLuminaire(file, TDEF.steps[s].row, into, &e);
    };
    std::string text;
    const int32_t status = Tunnel_CopyUtf8(&text, load);
    TDEF = kept;
    if (status != 0) {
        std::printf("error: there is not enough memory for the report\n");
        return false;
    }
    const OSErr saved = SaveFile_WriteBytes(path, text.data(), text.size());
    if (saved != noErr) {
        std::printf("error: %s\n", SaveFile_FailureEnglish(path, saved).c_str());
        return false;
    }
    std::printf("report: %s\n", path.c_str());
    return true;
}

// The printed luminance page, landscape A4 in points, with the print job's margin.
constexpr double kDiagramPageWidth = 842, kDiagramPageHeight = 595;
constexpr float kDiagramPageMargin = 10;

// Draws the luminance page of TDEF into a PNG or PDF file. false after printing the error.
bool writeDiagram(const std::string &path) {
    const auto w = static_cast<float>(kDiagramPageWidth), h = static_cast<float>(kDiagramPageHeight);
    OSErr status = noErr;
    std::string extension = std::filesystem::path(path).extension().string();
    for (char &ch : extension)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (extension == ".pdf") {
        platform::PdfCanvas page(path, kDiagramPageWidth, kDiagramPageHeight, "Tunnel luminances");
        Tunnel_PageLumi(page, 0, 0, w, h, kDiagramPageMargin);
        page.finish();
        status = page.status();
    } else {
        platform::RasterCanvas picture(static_cast<int>(kDiagramPageWidth),
                                       static_cast<int>(kDiagramPageHeight));
        Tunnel_PageLumi(picture, 0, 0, w, h, kDiagramPageMargin);
        picture.savePng(path, &status);
    }
    if (status != noErr) {
        std::printf("error: %s\n", SaveFile_FailureEnglish(path, status).c_str());
        return false;
    }
    std::printf("diagram: %s\n", path.c_str());
    return true;
}

// The sections of "S[,S...]", each 0 to 20, appended to *sections in their order; false for
// anything else.
bool readSections(const std::string &list, std::vector<int> *sections) {
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string n = list.substr(from, comma - from);
        if (n.empty() || n.size() > 2 || !std::all_of(n.begin(), n.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return false;
        const int s = std::stoi(n);
        if (s >= kTunnelSteps) return false;
        sections->push_back(s);
        from = comma + 1;
    }
    return true;
}

} // namespace

int cliTunnel(const CliArgs &args) {
    std::string def, saveTo, reportTo, diagram;
    std::vector<int> sections;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--save" && i + 1 < args.size()) {
            saveTo = args[++i];
            continue;
        }
        if (a == "--report" && i + 1 < args.size()) {
            reportTo = args[++i];
            continue;
        }
        if (a == "--diagram" && i + 1 < args.size()) {
            diagram = args[++i];
            continue;
        }
        if (a == "--optimise" && i + 1 < args.size()) {
            if (!readSections(args[++i], &sections)) {
                std::fprintf(stderr, "quorvel-cli tunnel: --optimise needs section numbers 0 to 20, "
                                     "separated by commas\n");
                return 2;
            }
            continue;
        }
        if (!a.empty() && a[0] == '-') return cliUnknownOption("tunnel", a);
        if (!def.empty()) return cliCommandUsage("tunnel", stderr);
        def = a;
    }
    if (def.empty()) return cliCommandUsage("tunnel", stderr);
    std::printf("file: %s\n", def.c_str());
    for (const std::string *out : {&reportTo, &saveTo, &diagram})
        if (!out->empty() && !cliOutputWritable(*out)) return 1;
    WizardParams p;
    std::string error;
    TunnelDef t = TDEF;
    std::vector<std::string> files;
    if (!WizardParams_Read(def, &p, &error) || !TunnelDef_ReadParams(p, &t, &error, &files)) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    TDEF = t;
    std::fputs(TunnelDef_Summary(t).c_str(), stdout);
    for (const int section : sections)
        if (!optimise(files, section)) return 1;
    // A model that cannot be built is refused before the report or anything else is written.
    if (!saveTo.empty() && !TunnelDef_CheckBuild(p, TDEF, &error)) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    // The model is built (or refused) before any file is written.
    std::string built;
    if (!saveTo.empty() && !build(files, &built)) return 1;
    if (!reportTo.empty() && !writeReport(files, reportTo)) return 1;
    if (!saveTo.empty() && !save(saveTo, built)) return 1;
    if (!diagram.empty() && !writeDiagram(diagram)) return 1;
    return 0;
}
