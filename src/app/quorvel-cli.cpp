// quorvel-cli: the headless program. Opens, calculates, reports and exports without a display.
//   quorvel-cli <command> [arguments]
//   quorvel-cli --help | --version
// Every command answers --help with its usage; usage errors exit with 2.
#include "app/cli.h"
#include "platform/application.h"
#include "shell/appinfo.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct CliCommand {
    const char *name;
    int (*run)(const CliArgs &);
    const char *synopsis;    // the arguments after the command's name
    const char *description; // what it does, one or more lines
    // It reads files and prints figures, and neither draws nor calculates (whose end redraws the
    // view): it runs without the fonts. The font database would otherwise be loaded at the end
    // only to be torn down, which on a machine short of memory can crash a command that has done
    // (or refused) its work.
    bool drawsNothing = false;
};

const CliCommand kCommands[] = {
    {"info", cliInfo, "FILE...", "what kind of file each one is (by its content) and its key figures", true},
    {"photometry", cliPhotometry, "[--text] FILE... | --ies OUT.ies FILE",
     "photometric figures of IES, TM14 and EULUMDAT files; with --text the readable text block of\n"
     "each luminaire; with --ies the luminaire of FILE written as an IES LM-63-1995 file",
     true},
    {"render", cliRender,
     "PROJECT --out FILE.png|FILE.pdf [--picture KIND] [--size WxH] [--view N] [--face N]",
     "a picture of the project: KIND lines (the 3D view), painted (the 3D view painted with the\n"
     "results; the default once there are results), plan (the plan drawing of the selection, of\n"
     "everything when nothing is selected) or result (the result view of face --face N); --view N\n"
     "shows standard view N (0 to 5) fitted to the model (the plan fitted to its drawing)"},
    {"calc", cliCalc, "PROJECT [--passes N] [--threads N] [--save FILE]",
     "calculates the light of a project and prints it per face"},
    {"report", cliReport, "PROJECT --out FILE.rtf|FILE.txt [--lang en|it]",
     "the project's report (RTF for a word processor, or plain text), in English or Italian"},
    {"export", cliExport, "PROJECT --out FILE.dxf [--explode] [--scale S]",
     "the project's model as a DXF drawing (objects as 3D faces with --explode; S drawing units\n"
     "per centimetre)"},
    {"import", cliImport, "PROJECT|- FILE.dxf|FILE.pdf [--save OUT] [--scale S] [--edges N] [--one-object]",
     "imports a DXF drawing or the paths of a PDF page into the project (- an empty model) and\n"
     "saves it to OUT"},
    {"wizard", cliWizard, "room|road|area|cie PARAMS [--sweep EXPORT [--threads N]] --save FILE",
     "builds a room, a road, an outdoor area or a room sized by utilisation factors from the\n"
     "\"key = value\" lines of PARAMS and saves the project; a road with --sweep is first swept\n"
     "over its ranges, each combination calculated, and the records exported to EXPORT"},
    {"tunnel", cliTunnel,
     "DEF [--optimise S[,S...]] [--report OUT.txt] [--save FILE] [--diagram OUT.png|OUT.pdf]",
     "the required luminances of a road tunnel from the \"key = value\" lines of DEF: stopping\n"
     "distance, veiling and threshold luminances, zones, sections and the required curve; with\n"
     "--optimise the spacings of the sections given are optimised first, in their order (section\n"
     "0's computed luminance counts for the sections after it); with --report the tunnel report\n"
     "is written as plain text; with --save the tunnel model is built and saved as a project;\n"
     "with --diagram the luminance diagram is drawn as a picture or a PDF page"},
    {"catalogue", cliCatalogue,
     "import FOLDER --out CAT.srg | export CAT.srg --rows N[,N...] --ies|--pdf|--pict OUT",
     "import: converts every IES, TM14 and EULUMDAT file of FOLDER into a luminaire of the\n"
     "catalogue CAT.srg (created when missing; names already present get numbered suffixes) and\n"
     "lists the files that could not be read; export: writes the luminaire of the first row given\n"
     "(from 1) as an IES file or a PDF diagram page, or the diagram pictures of every row given\n"
     "(several rows number the files: OUT002.pct ...; a taken name gets the next free one)"},
};

const CliCommand *commandNamed(const char *name) {
    for (const CliCommand &c : kCommands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

// The description's lines, each indented by indent blanks.
void printDescription(FILE *out, const char *text, int indent) {
    const std::string s(text);
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t nl = std::min(s.find('\n', from), s.size());
        std::fprintf(out, "%*s%s\n", indent, "", s.substr(from, nl - from).c_str());
        from = nl + 1;
    }
}

int usage(FILE *out) {
    std::fprintf(out, "usage: quorvel-cli <command> [arguments]\n"
                      "       quorvel-cli --help | --version\n"
                      "commands (each answers --help):\n");
    for (const CliCommand &c : kCommands) {
        std::fprintf(out, "  %s %s\n", c.name, c.synopsis);
        printDescription(out, c.description, 6);
    }
    return 2;
}

} // namespace

int cliCommandUsage(const char *command, FILE *out) {
    const CliCommand *c = commandNamed(command);
    if (!c) return usage(out);
    std::fprintf(out, "usage: quorvel-cli %s %s\n", c->name, c->synopsis);
    printDescription(out, c->description, 2);
    return 2;
}

int cliUnknownOption(const char *command, const std::string &option) {
    return cliUsageError(command, "unknown option '" + option + "'");
}

int cliUsageError(const char *command, const std::string &what) {
    std::fprintf(stderr, "quorvel-cli %s: %s\n", command, what.c_str());
    return cliCommandUsage(command, stderr);
}

int main(int argc, char **argv) {
    if (argc < 2) return usage(stderr);
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") return usage(stdout) - 2;
    if (first == "--version") {
        std::printf("quorvel-cli %s\n", QuorvelVersionString());
        return 0;
    }
    const CliCommand *command = commandNamed(argv[1]);
    if (!command) {
        std::fprintf(stderr, "quorvel-cli: unknown %s '%s'\n", first[0] == '-' ? "option" : "command",
                     argv[1]);
        return usage(stderr);
    }
    const CliArgs args(argv + 2, argv + argc);
    // Help needs no engine: asked anywhere among the command's arguments, it is all that is done.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        cliCommandUsage(command->name, stdout);
        return 0;
    }
    platform::ApplicationScope app(
        argc, argv, command->drawsNothing ? platform::AppKind::NoDrawing : platform::AppKind::Headless);
    Startup_Engine();
    return command->run(args);
}
